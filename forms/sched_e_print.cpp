// The printed Schedule E: page 1 once per group of three properties (A-C,
// D-F, ...), the first sheet with the form's title, later ones numbered as
// continuation pages, the last carrying the totals of every property and
// lines 24-26; page 2 (Parts II-V) once, numbered after the page-1 sheets.
#include <cstring>

#include "calc/lines.h"
#include "core/protocol.h"
#include "forms/sched_e.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

namespace {

constexpr uint32_t PageTwoParts = ScheduleEBitE030 | ScheduleEBitE040 | ScheduleEBitE050;
constexpr int GroupCount = 9;  // groups of three letters starting at A, D, ..., Y

uint32_t presenceWord(const TaxReturn &r) { return static_cast<uint32_t>(r.total(totals::sched_e_presence_bits)); }

// A group of three properties is on paper when one of its presence bits is
// set, or when the print command found one of its records stored (the job
// list holds a job for it), so a sheet is never numbered 0.
bool groupPresent(const TaxReturn &r, int group) {
    if ((presenceWord(r) >> (3 * group)) & 7u) return true;
    const InstanceSelector *s = instanceSelector("E010");
    if (!s || !(s->flags & SEL_FILLED)) return false;
    return strchr(s->instances, 'A' + 3 * group) != nullptr;
}

// The number of page-1 sheets, and the rank (from 1) of the sheet of group
// (0 when that group is not on paper). A return whose only Part I record is
// the totals record prints one sheet.
int sheets(const TaxReturn &r, int group, int *rank) {
    int count = 0;
    *rank = 0;
    for (int g = 0; g < GroupCount; g++)
        if (groupPresent(r, g)) {
            count++;
            if (g == group) *rank = count;
        }
    if (count == 0 && (presenceWord(r) & ScheduleEBitE020)) *rank = count = 1;
    return count;
}

// Reads property letter 'A' + q into buffer (cleared past Z).
void readProperty(const TaxReturn &r, RecordBuffer &buffer, int q) {
    if (q >= ScheduleEPropertyLetters) {
        clearRecord(&buffer);
        return;
    }
    char key[7];
    InstanceKey(key, "E010", static_cast<char>('A' + q));
    r.get(buffer, key);
}

bool blankText(const char *t, int width) {
    for (int i = 0; i < width; i++)
        if (t[i] != ' ' && t[i] != 0) return false;
    return true;
}

}  // namespace

void printScheduleEPage1(TaxReturn &r) {
    char letter = CurrentJob.instance;
    if (letter < 'A' || letter > 'Z') return;
    int b = (letter - 'A') / 3 * 3;
    int p = 0;
    int i = sheets(r, b / 3, &p);
    if (p == 0) return;

    if (p == 1) {
        PrintSection(0);
    } else {
        PrintSection(-1);
        PlaceNumber(0, p);
        PrintSection(1);
    }
    readProperty(r, *r.main, b);
    readProperty(r, *r.second, b + 1);
    readProperty(r, *r.third, b + 2);
    if (p == i)
        for (int k = 0; k < 5; k++) WorkNumbers[k] = ScheduleETotals[k];
    // The column letters: beside line 1, before the line 2 answers, over the amounts.
    const int at[3][3] = {{2, 3, 17}, {7, 8, 18}, {12, 13, 19}};
    for (int c = 0; c < 3; c++)
        for (int k : at[c]) WorkText[k] = static_cast<char>('A' + b + c);
    const int answer = recE010::personal_use.index();
    YesNoWord(4, r.main->strings[answer]);
    YesNoWord(9, r.second->strings[answer]);
    YesNoWord(14, r.third->strings[answer]);
    // A line 18 description is typed on one property of the page: the first
    // column prints it for the whole page.
    for (int k = 0; k < recE010::other_description.count; k++) {
        TextField d = recE010::other_description[k];
        char *f = r.main->strings + d.index();
        if (blankText(f, d.width)) memcpy(f, r.second->strings + d.index(), static_cast<size_t>(d.width));
        if (blankText(f, d.width)) memcpy(f, r.third->strings + d.index(), static_cast<size_t>(d.width));
    }
    PrintSection(2);
    if (p == i) {
        r.get(*r.main, "E020");
        r.use(*r.main);
        schedETotalsHandler(r, EV_RECALC);
        PrintSection(3);
    }
    PrintSection(4);
    if (p < i || (presenceWord(r) & PageTwoParts)) {
        PlaceNumber(20, p + 1);
        PrintSection(5);
    }
    if (p == 1) PrintSection(6);
}

void printScheduleEPage2(TaxReturn &r) {
    if (!(presenceWord(r) & PageTwoParts)) return;
    int rank;
    int i = sheets(r, -1, &rank);
    if (i > 0) {
        PrintSection(-1);
        PlaceNumber(0, i + 1);
        PrintSection(1);
    } else {
        PrintSection(0);
    }
    r.get(*r.main, "E030");
    for (int k = 0; k < recE030::kind.count; k++) {
        const char *f = r.main->strings;
        WorkText[2 + 10 * k] = f[recE030::kind[k].index()];
        YesNoWord(3 + 10 * k, f[recE030::foreign[k].index()]);
        YesNoWord(6 + 10 * k, f[recE030::all_at_risk[k].index()]);
        YesNoWord(9 + 10 * k, f[recE030::some_not_at_risk[k].index()]);
    }
    PrintSection(2);
    r.get(*r.main, "E040");
    PrintSection(3);
    r.get(*r.main, "E050");
    r.use(*r.main);
    schedESummaryHandler(r, EV_RECALC);
    PrintSection(4);
    if (i == 0) PrintSection(5);
}
