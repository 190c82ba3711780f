// The printed Schedule F, one farm after another: page 1 (print entry 12:
// identification, Part I cash-method income, Part II expenses) and page 2
// (entry 13: Part III accrual-method income, only for that method) of
// record "F010" + the job's letter under its person's heading. Text
// positions count from 0; w is the print work area, f the record in
// MainRecord.
#include "forms/schf.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/records.h"

namespace {

void readFarm() {
    char key[7];
    InstanceKey(key, "F010", CurrentJob.instance);
    GetRec(&MainRecord, key);
    PersonHeading(MainRecord.strings[1]);
}

bool accrual() { return MainRecord.strings[3] == 'Y'; }

}  // namespace

void printScheduleFPage1() {
    readFarm();
    const char *f = MainRecord.strings;
    MarkBox(0, 2);       // C cash
    MarkBox(1, 3);       // accrual
    YesNoWord(2, f[4]);  // E material participation
    MarkBox(5, 10);      // 8c election to defer
    MarkBox(6, 12);      // 37a all investment at risk
    MarkBox(7, 13);      // 37b some not at risk
    PrintSection(0);
    if (accrual()) PrintSection(1);
    PrintSection(2);
}

void printScheduleFPage2() {
    readFarm();
    if (accrual()) PrintSection(0);
}
