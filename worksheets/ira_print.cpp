// The IRA contributions worksheet as printed (print entry 36): the entries
// and results (section 0), then the worksheet that applies: worksheet 1
// (section 1) or worksheet 2 (section 2).
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/records.h"
#include "schema.h"
#include "worksheets/ira.h"

void printIraWorksheet(TaxReturn &r) {
    if (!GetRec(&MainRecord, "W060  ")) return;
    using namespace recW060;
    const char *f = MainRecord.strings;
    YesNoWord(0, f[active_participant.index()]);
    YesNoWord(3, f[spousal_ira.index()]);
    YesNoWord(6, f[lived_apart.index()]);
    PrintSection(0);
    if (MainRecord.numbers[code] == 1) PrintSection(1);
    if (MainRecord.numbers[code] == 2) PrintSection(2);
}
