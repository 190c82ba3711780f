// The other income worksheet (record "W020"): the total of its eight lines
// in whole dollars goes to Form 1040 line 22 (totals::other_income), and the
// line's 21-character description through status::other_income_description.
//
// Record "W020" is named in data/schemas/W020.sch; stored in every return
// file, its places must not change.
// Example: line 1 "JURY DUTY" 150.00 alone: total = 150 and line 22 reads
// "JURY DUTY"; with line 2 "PRIZE" 25.49 as well, total = 175 (175.49)
// and line 22 reads "SCHEDULE ATTACHED".
#include "worksheets/otherinc.h"

#include <cstring>

#include "calc/lines.h"
#include "core/protocol.h"
#include "schema.h"
#include "worksheets/w2.h"

using namespace recW020;

namespace {

constexpr SlotRun Line22Text = status::other_income_description;  // 21 characters

}  // namespace

bool recalcOtherIncome(TaxReturn &r, const RecordLines &f) {
    if (!f.usable()) return false;
    // Line 1's description, unless it is too long for the line of the form.
    const char *first = &f.text(description[0]);
    int length = description.width;
    while (length > 0 && first[length - 1] == ' ') length--;
    bool attached = length > Line22Text.count;
    for (int k = 1; k < description.count; k++)
        if (!f.blank(description[k]) || f[amount[k]] != 0) attached = true;
    const char *note = "SCHEDULE ATTACHED";
    size_t noteLength = strlen(note);
    for (int i = 0; i < Line22Text.count; i++) {
        char c = i < length ? first[i] : ' ';
        if (attached) c = static_cast<size_t>(i) < noteLength ? note[i] : ' ';
        r.status(Line22Text[i]) = c;
    }
    // The lines hold cents: summed in 64 bits, rounded once to dollars.
    int64_t cents = 0;
    for (int k = 0; k < amount.count; k++) cents += f[amount[k]];
    f[total] = centsToDollars(cents);
    r.total(totals::other_income) = f[total];
    return attached;
}

uint16_t otherIncomeHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_RECALC) recalcOtherIncome(r, RecordLines(r.record()));
    return 1;
}
