// The other income worksheet as printed (print entry 31): only when Form
// 1040 line 22 reads "SCHEDULE ATTACHED", that is when the return needs it.
#include "calc/lines.h"
#include "core/protocol.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "recio/taxreturn.h"
#include "worksheets/otherinc.h"

void printOtherIncomeWorksheet(TaxReturn &r) {
    if (!r.get(*r.main, "W020  ")) return;
    if (recalcOtherIncome(r, RecordLines(*r.main))) PrintSection(0);
}
