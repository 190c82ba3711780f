// The social security benefits worksheet as printed (print entry 35), with
// the mark beside its base amount.
#include "print/layout.h"
#include "print/printcmd.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "worksheets/socsec.h"

void printSocialSecurityWorksheet(TaxReturn &r) {
    if (!r.get(*r.main, "W050  ")) return;
    WorkText[0] = r.main->strings[recW050::base_mark.index()];
    PrintSection(0);
}
