// The table of the 39 printable pages (routine, layout, instance selector,
// flags) and the print routines written so far: Form 1040 pages 1 and 2, the
// W-2 wage worksheet and the exception report. Text positions count from 0;
// w and W are the print work areas, f and F the record in MainRecord.
#include "print/routines.h"

#include <cstdio>
#include <cstring>

#include "calc/complete.h"
#include "display/number.h"
#include "print/dest.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "recio/prefs.h"
#include "recio/records.h"
#include "shell/protocol.h"
#include "shell/shell.h"
#include "worksheets/w2.h"

namespace {

// The selectors by record name, in the order of InstanceSelectors.
enum : int { S_C010, S_W090, S_E010, S_F010, S_S010, S_2106A, S_4137A, S_4562A, S_8606A, S_8829A };
constexpr uint8_t C = PE_CALC, F1040 = PE_CALC | PE_1040;

}  // namespace

PrintEntry PrintEntries[PrintEntryCount + 1] = {
    {nullptr, nullptr, nullptr, 0},                                         // (no entry 0)
    {nullptr, &Layouts[1], nullptr, 0},                                     // 1 order form
    {printForm1040Page1, &Layouts[2], nullptr, F1040},                      // 2 Form 1040 page 1
    {printForm1040Page2, &Layouts[3], nullptr, F1040},                      // 3 Form 1040 page 2
    {nullptr, &Layouts[4], nullptr, C},                                     // 4 Schedule A
    {nullptr, &Layouts[5], nullptr, C},                                     // 5 Schedule B
    {nullptr, &Layouts[6], &InstanceSelectors[S_C010], C},                  // 6 Schedule C page 1
    {nullptr, &Layouts[7], &InstanceSelectors[S_C010], C},                  // 7 Schedule C page 2
    {nullptr, &Layouts[8], nullptr, C},                                     // 8 Schedule D page 1
    {nullptr, &Layouts[9], nullptr, C},                                     // 9 Schedule D page 2
    {nullptr, &Layouts[10], &InstanceSelectors[S_E010], 0},                 // 10 Schedule E page 1
    {nullptr, &Layouts[11], nullptr, 0},                                    // 11 Schedule E page 2
    {nullptr, &Layouts[12], &InstanceSelectors[S_F010], 0},                 // 12 Schedule F page 1
    {nullptr, &Layouts[13], &InstanceSelectors[S_F010], 0},                 // 13 Schedule F page 2
    {nullptr, &Layouts[14], nullptr, C},                                    // 14 Schedule R page 1
    {nullptr, &Layouts[15], nullptr, C},                                    // 15 Schedule R page 2
    {nullptr, &Layouts[16], &InstanceSelectors[S_S010], C},                 // 16 Schedule SE
    {nullptr, &Layouts[17], &InstanceSelectors[S_2106A], 0},                // 17 Form 2106 page 1
    {nullptr, &Layouts[18], &InstanceSelectors[S_2106A], 0},                // 18 Form 2106 page 2
    {nullptr, &Layouts[19], nullptr, C},                                    // 19 Form 2119
    {nullptr, &Layouts[20], nullptr, C},                                    // 20 Form 2441 page 1
    {nullptr, &Layouts[21], nullptr, C},                                    // 21 Form 2441 page 2
    {nullptr, &Layouts[22], nullptr, 0},                                    // 22 Form 3903
    {nullptr, &Layouts[23], &InstanceSelectors[S_4137A], C},                // 23 Form 4137
    {nullptr, &Layouts[24], &InstanceSelectors[S_4562A], 0},                // 24 Form 4562 page 1
    {nullptr, &Layouts[25], &InstanceSelectors[S_4562A], 0},                // 25 Form 4562 page 2
    {nullptr, &Layouts[26], nullptr, C},                                    // 26 Form 6251
    {nullptr, &Layouts[27], &InstanceSelectors[S_8606A], C},                // 27 Form 8606
    {nullptr, &Layouts[28], nullptr, C},                                    // 28 Form 8615
    {nullptr, &Layouts[29], &InstanceSelectors[S_8829A], C},                // 29 Form 8829
    {printW2Worksheet, &Layouts[30], nullptr, C},                           // 30 W-2 wage worksheet
    {nullptr, &Layouts[31], nullptr, 0},                                    // 31 other income worksheet
    {nullptr, &Layouts[32], nullptr, C},                                    // 32 Schedule EIC page 1
    {nullptr, &Layouts[33], nullptr, C},                                    // 33 Schedule EIC page 2
    {nullptr, &Layouts[34], nullptr, 0},                                    // 34 pensions and annuities
    {nullptr, &Layouts[35], nullptr, C},                                    // 35 social security benefits
    {nullptr, &Layouts[36], nullptr, C},                                    // 36 IRA contributions
    {nullptr, &Layouts[37], &InstanceSelectors[S_W090], 0},                 // 37 supplemental schedule
    {nullptr, &Layouts[38], nullptr, 0},                                    // 38 client invoice
    {printExceptionReport, &Layouts[39], nullptr, C},                       // 39 exception report
};

// ---------------------------------------------------------------- shared operations

void MarkBox(int k, int j, const char *text) {
    char c = (text ? text : MainRecord.strings)[j];
    WorkText[k] = c == 'Y' ? 'X' : ' ';
}

void MarkPair(int k, int j, const char *text) {
    char c = (text ? text : MainRecord.strings)[j];
    WorkText[k] = c == 'Y' ? 'X' : ' ';
    WorkText[k + 1] = c == 'N' ? 'X' : ' ';
}

void YesNoWord(int k, char c) { memcpy(WorkText + k, c == 'Y' ? "YES" : c == 'N' ? "NO " : "   ", 3); }

void InstanceKey(char key[7], const char *name, char letter) {
    snprintf(key, 7, "%-5.5s%c", name, letter);
}

void PersonHeading(char c) {
    memset(PageHeading + 21, ' ', 55);
    const char *a = HeaderRecord.strings;
    bool spouse = c == 'S';
    memcpy(PageHeading + 10, a + (spouse ? 201 : 190), 11);
    memcpy(PageHeading + 21, a + (spouse ? 370 : 330), 40);
}

void PlaceAmount(int end, const char *prefix, const char *picture, int32_t value) {
    char text[128];
    snprintf(text, sizeof text, "%s%s", prefix, formatPicture(picture, value));
    char cut[128];
    int n = 0;
    for (const char *p = text; *p; p++)
        if (*p != ' ' || n == 0 || cut[n - 1] != ' ') cut[n++] = *p;
    int start = end - n;
    for (int i = 0; i < n; i++)
        if (start + i >= 0 && start + i < WorkTextSize) WorkText[start + i] = cut[i];
}

void PlaceNumber(int k, int value) {
    char text[16];
    snprintf(text, sizeof text, "%2d", value);
    WorkText[k] = static_cast<char>(text[0] | 0x80);
    WorkText[k + 1] = static_cast<char>(text[1] | 0x80);
}

// ---------------------------------------------------------------- Form 1040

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

// ---------------------------------------------------------------- worksheets

void printW2Worksheet() {
    char letters[32] = {};
    listSelectors(letters, "W010");
    if (!letters[0]) return;
    PrintSection(0);
    for (int count = 0; letters[count] && !StopRequested; count++) {
        char key[7];
        InstanceKey(key, "W010", letters[count]);
        GetRec(&MainRecord, key);
        memcpy(WorkText, MainRecord.strings, 3);  // letter, whose W-2, position 3
        PrintSection(1);
        if (count % 2 == 1) {  // two W-2 forms to a page
            PrintSection(3);
            routinePageBreak();
            PrintSection(0);
        }
    }
    GetRec(&MainRecord, "W012  ");
    setCurrentRecord(&MainRecord);
    w2TotalsHandler(EV_RECALC);
    PrintSection(2);
    PrintSection(3);
}

void printExceptionReport() {
    GetRec(&MainRecord, "CALC  ");
    const int32_t *F = MainRecord.numbers;
    // A calculation stores at most MaxDiagnostics codes; a code this program
    // does not know is passed over. With no message to list, nothing prints.
    const char *messages[MaxDiagnostics];
    int n = 0;
    for (int k = 0; k < MaxDiagnostics && F[k] != 0; k++)
        if (const char *m = diagnosticMessage(F[k])) messages[n++] = m;
    if (n == 0) return;
    PrintSection(0);
    for (int k = 0; k < n; k++) {
        fill(10, 72, ' ');
        size_t len = strlen(messages[k]);
        memcpy(WorkText + 10, messages[k], len < 72 ? len : 72);
        PrintSection(1);
    }
    PrintSection(2);
}
