// The printed Schedule SE, Section B (print entry 16), the taxpayer's
// before the spouse's: record "S010" + the job's person under that
// person's heading. Text positions count from 0; w is the print work area,
// f and F the record in MainRecord.
#include "calc/lines.h"
#include "forms/schse.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/records.h"

void printScheduleSE() {
    char key[7];
    InstanceKey(key, "S010", CurrentJob.instance);
    GetRec(&MainRecord, key);
    PersonHeading(MainRecord.strings[0]);
    int32_t *F = MainRecord.numbers;
    F[SE_NONFARM_OTHER] = clampAmount(int64_t{F[SE_NONFARM_OTHER]} + F[25]);
    MarkBox(0, 4);  // A: minister with Form 4361
    PrintSection(0);
}
