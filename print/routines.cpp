// The table of the 39 printable pages (routine, layout, instance selector,
// flags) and the operations the print routines share. Each routine lives
// beside its form and is bound into the table from the form's descriptor.
// Text positions count from 0; w and W are the print work areas, f and F the
// record in MainRecord.
#include "print/routines.h"

#include <cstdio>
#include <cstring>

#include "display/number.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "recio/records.h"
#include "recio/prefs.h"

namespace {

// The selectors by record name, in the order of InstanceSelectors.
enum : int { S_C010, S_W090, S_E010, S_F010, S_S010, S_2106A, S_4137A, S_4562A, S_8606A, S_8829A };
constexpr uint8_t C = PE_CALC, F1040 = PE_CALC | PE_1040;

}  // namespace

PrintEntry PrintEntries[PrintEntryCount + 1] = {
    {nullptr, nullptr, nullptr, 0},                                         // (no entry 0)
    {nullptr, &Layouts[1], nullptr, 0},                                     // 1 order form
    {nullptr, &Layouts[2], nullptr, F1040},                      // 2 Form 1040 page 1
    {nullptr, &Layouts[3], nullptr, F1040},                      // 3 Form 1040 page 2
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
    {nullptr, &Layouts[30], nullptr, C},                           // 30 W-2 wage worksheet
    {nullptr, &Layouts[31], nullptr, 0},                                    // 31 other income worksheet
    {nullptr, &Layouts[32], nullptr, C},                                    // 32 Schedule EIC page 1
    {nullptr, &Layouts[33], nullptr, C},                                    // 33 Schedule EIC page 2
    {nullptr, &Layouts[34], nullptr, 0},                                    // 34 pensions and annuities
    {nullptr, &Layouts[35], nullptr, C},                                    // 35 social security benefits
    {nullptr, &Layouts[36], nullptr, C},                                    // 36 IRA contributions
    {nullptr, &Layouts[37], &InstanceSelectors[S_W090], 0},                 // 37 supplemental schedule
    {nullptr, &Layouts[38], nullptr, 0},                                    // 38 client invoice
    {nullptr, &Layouts[39], nullptr, C},                       // 39 exception report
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
