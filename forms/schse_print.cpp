// The printed Schedule SE, Section B (print entry 16), the taxpayer's
// before the spouse's: record "S010" + the job's person under that
// person's heading. Text positions count from 0; w is the print work area,
// f and F the record in the printing return's main buffer.
#include "calc/lines.h"
#include "forms/schse.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

using namespace recS010;

void printScheduleSE(TaxReturn &r) {
    char key[7];
    InstanceKey(key, "S010", CurrentJob.instance);
    r.get(*r.main, key);
    PersonHeading(r.main->strings[selector.index()]);
    int32_t *F = r.main->numbers;
    F[nonfarm_other] = clampAmount(int64_t{F[nonfarm_other]} + F[nonfarm_more]);
    MarkBox(0, minister.index());  // A: minister with Form 4361
    PrintSection(0);
}
