// The pensions and annuities worksheet as printed (print entry 34), with
// the three columns' answers as YES or NO.
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "worksheets/pension.h"

void printPensionWorksheet(TaxReturn &r) {
    if (!r.get(*r.main, "W040  ")) return;
    for (int k = 0; k < recW040::not_limited.count; k++)
        YesNoWord(3 * k, r.main->strings[recW040::not_limited[k].index()]);
    PrintSection(0);
}
