// The printed supplemental schedule (print entry 37, once per instance) and
// client invoice (entry 38). Text positions of the work area count from 0.
#include <cstring>

#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "worksheets/invoice.h"

namespace {

constexpr int LetterAt = 0;       // w[0]: the schedule's letter
constexpr int LineTextAt = 20;    // w[20..44]: the description of the line printed
constexpr int LineAmountAt = 0;   // W[0]: its amount in cents

bool blank(const char *p, int n) {
    for (int i = 0; i < n; i++)
        if (p[i] != ' ' && p[i] != 0) return false;
    return true;
}

}  // namespace

// The lines up to the last one that holds a description or an amount (line
// 1 at least); the empty ones between print blank.
void printSupplementalSchedule(TaxReturn &r) {
    char key[7];
    InstanceKey(key, "W090", CurrentJob.instance);
    r.get(*r.main, key);
    const int32_t *F = r.main->numbers;
    auto lineText = [&r](int k) { return r.main->strings + recW090::line_text[k].index(); };
    int count = 1;
    for (int k = recW090::amount.count - 1; k >= 1; k--)
        if (!blank(lineText(k), recW090::line_text.width) || F[recW090::amount[k]] != 0) {
            count = k + 1;
            break;
        }
    WorkText[LetterAt] = CurrentJob.instance;
    PrintSection(0);
    for (int k = 0; k < count; k++) {
        memcpy(WorkText + LineTextAt, lineText(k), recW090::line_text.width);
        WorkNumbers[LineAmountAt] = F[recW090::amount[k]];
        PrintSection(1);
    }
    PrintSection(2);
}

void printClientInvoice(TaxReturn &r) {
    if (r.get(*r.main, "W080  ")) PrintSection(0);
}
