// The printed Schedule F, one farm after another: page 1 (print entry 12:
// identification, Part I cash-method income, Part II expenses) and page 2
// (entry 13: Part III accrual-method income, only for that method) of
// record "F010" + the job's letter under its person's heading. Text
// positions count from 0; w is the print work area, f the record in the
// printing return's main buffer.
#include "forms/schf.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

using namespace recF010;

namespace {

void readFarm(TaxReturn &r) {
    char key[7];
    InstanceKey(key, "F010", CurrentJob.instance);
    r.get(*r.main, key);
    PersonHeading(r.main->strings[whose.index()]);
}

bool accrual(const TaxReturn &r) { return r.main->strings[method_accrual.index()] == 'Y'; }

}  // namespace

void printScheduleFPage1(TaxReturn &r) {
    readFarm(r);
    const char *f = r.main->strings;
    MarkBox(0, method_cash.index());  // C
    MarkBox(1, method_accrual.index());
    YesNoWord(2, f[material_participation.index()]);  // E
    MarkBox(5, crop_insurance_deferred.index());      // 8c
    MarkBox(6, all_at_risk.index());                  // 37a
    MarkBox(7, some_not_at_risk.index());             // 37b
    PrintSection(0);
    if (accrual(r)) PrintSection(1);
    PrintSection(2);
}

void printScheduleFPage2(TaxReturn &r) {
    readFarm(r);
    if (accrual(r)) PrintSection(0);
}
