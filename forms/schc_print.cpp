// The printed Schedule C, one business after another: page 1 (print entry
// 6: identification, income, expenses) and page 2 (entry 7: cost of goods
// sold, vehicle, other expenses) of record "C010" + the job's letter, under
// the heading of the person whose business it is. Text positions count from
// 0; w and W are the print work areas, f and F the record in the printing
// return's main buffer.
#include <cstring>

#include "calc/lines.h"
#include "forms/schc.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

using namespace recC010;

namespace {

bool blankText(const char *s, int n) {
    for (int i = 0; i < n; i++)
        if (s[i] != ' ') return false;
    return true;
}

void readBusiness(TaxReturn &r) {
    char key[7];
    InstanceKey(key, "C010", CurrentJob.instance);
    r.get(*r.main, key);
    PersonHeading(r.main->strings[whose.index()]);
}

}  // namespace

void printScheduleCPage1(TaxReturn &r) {
    readBusiness(r);
    const char *f = r.main->strings;
    MarkBox(0, method_cash.index());  // F accounting method: cash
    MarkBox(1, method_accrual.index());
    WorkText[2] = blankText(f + method_other.index(), method_other.width) ? ' ' : 'X';
    MarkBox(3, inventory_cost.index());  // G closing inventory: cost
    MarkBox(4, inventory_lower.index());  // lower of cost or market
    WorkText[5] = blankText(f + inventory_other.index(), inventory_other.width) ? ' ' : 'X';
    WorkText[6] = blankText(WorkText + 3, 3) ? 'X' : ' ';  // does not apply
    YesNoWord(7, f[inventory_change.index()]);         // H
    YesNoWord(10, f[material_participation.index()]);  // I
    MarkBox(13, first_schedule_c.index());  // J
    MarkBox(14, statutory_employee.index());
    MarkBox(15, all_at_risk.index());       // 32a
    MarkBox(16, some_not_at_risk.index());  // 32b
    // Line 24b shows every meal and entertainment amount; 24c is 20 % of the
    // part that the limit reaches.
    int32_t *F = r.main->numbers;
    F[line24b] = clampAmount(int64_t{F[line24b]} + F[meals_not_limited]);
    PrintSection(0);
}

void printScheduleCPage2(TaxReturn &r) {
    readBusiness(r);
    MarkPair(0, another_vehicle.index());  // 43: yes, no
    MarkPair(2, off_duty_use.index());     // 44
    MarkPair(4, evidence.index());         // 45a
    MarkPair(6, evidence_written.index()); // 45b
    PrintSection(0);
}
