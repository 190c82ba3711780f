// The social security benefits worksheet as printed (print entry 35), with
// the mark beside its base amount.
#include "print/layout.h"
#include "print/printcmd.h"
#include "recio/records.h"
#include "schema.h"
#include "worksheets/socsec.h"

void printSocialSecurityWorksheet(TaxReturn &r) {
    if (!GetRec(&MainRecord, "W050  ")) return;
    WorkText[0] = MainRecord.strings[recW050::base_mark.index()];
    PrintSection(0);
}
