// The other income worksheet as printed (print entry 31): only when Form
// 1040 line 22 reads "SCHEDULE ATTACHED", that is when the return needs it.
#include "core/protocol.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "recio/records.h"
#include "worksheets/otherinc.h"

void printOtherIncomeWorksheet(TaxReturn &r) {
    if (!GetRec(&MainRecord, "W020  ")) return;
    setCurrentRecord(&MainRecord);
    if (recalcOtherIncome()) PrintSection(0);
}
