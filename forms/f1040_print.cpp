// The printed Form 1040: page 1 (print entry 2, record "1040A") and page 2
// (entry 3, record "1040B" and the return's preparer). Text positions count
// from 0; w and W are the print work areas, f and F the record in MainRecord.
#include <cstring>

#include "core/state.h"
#include "forms/f1040.h"
#include "print/dest.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/prefs.h"
#include "recio/records.h"

namespace {

void fill(int from, int count, char c) { memset(WorkText + from, c, static_cast<size_t>(count)); }
bool blank(const char *s, int n) {
    for (int i = 0; i < n; i++)
        if (s[i] != ' ') return false;
    return true;
}

}  // namespace

void printForm1040Page1() {
    GetRec(&MainRecord, "1040A ");
    const char *a = HeaderRecord.strings;
    const char *f = MainRecord.strings;
    char status = a[8];  // filing status digit '1'-'5'
    if (status == '2') memcpy(WorkText + 48, a + 370, 40);  // spouse's name, joint return
    if (status == '2' || status == '3') memcpy(WorkText + 88, a + 201, 11);  // spouse's number
    MarkPair(0, 6, a);  // presidential campaign fund: you
    MarkPair(2, 7, a);  // and your spouse
    if (status >= '1' && status <= '5') WorkText[3 + (status - '0')] = 'X';
    WorkText[9] = a[9];  // year the spouse died
    WorkText[10] = a[10];
    for (int i = 0; i <= 8; i++) MarkBox(11 + i, i);  // 6a, 6b, under-age-1 boxes, 6d
    // Line 7: "DCB" when dependent care benefits are included, else the leader.
    if (MainRecord.numbers[58] != 0)
        memcpy(WorkText + 20, "DCB", 3);
    else
        fill(20, 3, DotFill);
    WorkText[23] = f[10] == 'D' ? 'D' : DotFill;  // the mark beside line 21a
    PrintSection(0);
}

void printForm1040Page2() {
    fill(30, 99, DotFill);
    GetRec(&MainRecord, "1040B ");
    char *f = MainRecord.strings;
    int32_t *F = MainRecord.numbers;
    for (int i = 0; i <= 5; i++) MarkBox(i, i);  // 33a boxes, 33b, 33c
    if (f[6] == 'Y' && f[7] == 'Y') memcpy(WorkText + 6, "IE", 2);  // itemizing by election
    F[7] += F[8];  // line 38 includes the tax of Form(s) 8814
    for (int i = 8; i <= 11; i++) MarkBox(i, i);  // line 38: Tax Table, Rate Schedules, worksheet, 8615
    if (F[10] != 0) WorkText[12] = 'X';  // line 39: Form 4970
    if (F[11] != 0) WorkText[13] = 'X';  // and Form 4972
    PrintSection(0);

    // Lines 41 and 42: "AMT" when the credit is figured for the minimum tax.
    if (!blank(f + 50, 3))
        memcpy(f, f + 50, 3);
    else
        memset(f, BlankFill, 3);
    if (f[53] == ' ') memset(f + 53, DotFill, 3);
    for (int i = 0; i <= 3; i++) WorkText[14 + i] = F[24 + i] != 0 ? 'X' : ' ';  // line 44 forms
    for (int i = 0; i <= 2; i++) WorkText[18 + i] = F[74 + i] != 0 ? 'X' : ' ';  // line 49 forms
    if (F[71] != 0) memcpy(WorkText + 68, "RRTA", 4);  // line 50: railroad tips
    MarkBox(21, 14);  // line 54: withholding from Form(s) 1099
    for (int i = 0; i <= 1; i++) WorkText[22 + i] = F[83 + i] != 0 ? 'X' : ' ';  // line 59 forms
    PrintSection(1);

    // The signature lines: the proof copy says it may not be filed.
    fill(30, 105, ' ');
    if (!DataOnly) {
        memcpy(WorkText + 30, "THIS PRINTOUT OF FORM 1040 IS NOT", 33);
        memcpy(WorkText + 65, "ACCEPTABLE TO THE IRS.  SEE \"IRS", 32);
        memcpy(WorkText + 100, "REQUIREMENTS\" IN USER MANUAL.", 29);
    }
    // The return's preparer. The record is read into the preparer in memory
    // and put back afterwards: the setup and TPI screens keep showing theirs.
    PreparerRecord shown = Preparer;
    int32_t shownNumber = PreparerNumber;
    int32_t number = HeaderRecord.numbers[1];
    bool read = GetPrp(number) && number >= 1 && number <= PreparerCount;
    if (read) {
        memcpy(WorkText + 150, TodayText, 8);
        if (Preparer.text[0] == 'Y') WorkText[24] = 'X';  // self-employed
        // The official form is signed by the preparer: no name on it.
        if (DataOnly) memset(Preparer.text + 114, ' ', 25);
    }
    PrintSection(2);
    Preparer = shown;
    PreparerNumber = shownNumber;
}

