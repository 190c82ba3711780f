// The IRA contributions worksheet as printed (print entry 36): the entries
// and results (section 0), then the worksheet that applies: worksheet 1
// (section 1) or worksheet 2 (section 2).
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "worksheets/ira.h"

void printIraWorksheet(TaxReturn &r) {
    if (!r.get(*r.main, "W060  ")) return;
    using namespace recW060;
    const char *f = r.main->strings;
    YesNoWord(0, f[active_participant.index()]);
    YesNoWord(3, f[spousal_ira.index()]);
    YesNoWord(6, f[lived_apart.index()]);
    PrintSection(0);
    if (r.main->numbers[code] == 1) PrintSection(1);
    if (r.main->numbers[code] == 2) PrintSection(2);
}
