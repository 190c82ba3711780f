// Schedule A printed (print entry 4, layout SCHA): record "A010" read into
// the printing return's main buffer (recA010 of schema.h); the
// impairment-related work expenses of line 25 print only when there are
// any. Nothing prints for a return without Schedule A.
#include "forms/scha.h"

#include "print/layout.h"
#include "print/printcmd.h"
#include "recio/taxreturn.h"
#include "schema.h"

void printScheduleA(TaxReturn &r) {
    if (!r.get(*r.main, "A010  ")) return;
    PrintSection(0);
    if (r.main->numbers[recA010::impairment_expenses] != 0) PrintSection(1);
    PrintSection(2);
}
