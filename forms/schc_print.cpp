// The printed Schedule C, one business after another: page 1 (print entry
// 6: identification, income, expenses) and page 2 (entry 7: cost of goods
// sold, vehicle, other expenses) of record "C010" + the job's letter, under
// the heading of the person whose business it is. Text positions count from
// 0; w and W are the print work areas, f and F the record in MainRecord.
#include <cstring>

#include "calc/lines.h"
#include "forms/schc.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/records.h"

namespace {

bool blankText(const char *s, int n) {
    for (int i = 0; i < n; i++)
        if (s[i] != ' ') return false;
    return true;
}

void readBusiness() {
    char key[7];
    InstanceKey(key, "C010", CurrentJob.instance);
    GetRec(&MainRecord, key);
    PersonHeading(MainRecord.strings[1]);
}

}  // namespace

void printScheduleCPage1() {
    readBusiness();
    const char *f = MainRecord.strings;
    MarkBox(0, 2);  // F accounting method: cash
    MarkBox(1, 3);  // accrual
    WorkText[2] = blankText(f + 219, 20) ? ' ' : 'X';  // other, as described
    MarkBox(3, 4);  // G inventory: cost
    MarkBox(4, 5);  // lower of cost or market
    WorkText[5] = blankText(f + 239, 20) ? ' ' : 'X';  // other
    WorkText[6] = blankText(WorkText + 3, 3) ? 'X' : ' ';  // does not apply
    YesNoWord(7, f[6]);   // H
    YesNoWord(10, f[7]);  // I
    MarkBox(13, 8);   // J first Schedule C for this business
    MarkBox(14, 14);  // statutory employee
    MarkBox(15, 18);  // 32a all investment at risk
    MarkBox(16, 19);  // 32b some investment not at risk
    // Line 24b shows every meal and entertainment amount; 24c is 20 % of the
    // part that the limit reaches.
    int32_t *F = MainRecord.numbers;
    F[SC_LINE24B] = clampAmount(int64_t{F[SC_LINE24B]} + F[SC_MEALS_FURTHER]);
    PrintSection(0);
}

void printScheduleCPage2() {
    readBusiness();
    MarkPair(0, 24);  // 43 another vehicle: yes, no
    MarkPair(2, 25);  // 44 available off duty
    MarkPair(4, 26);  // 45a evidence
    MarkPair(6, 27);  // 45b written evidence
    PrintSection(0);
}
