// The order of the program's tables and the fixed figures they must hold, in
// one place: the screen rows in PGUP/PGDN order, the print layouts in entry
// order (entry number = position) and the pages of a full return in filing
// order. Everything else about a row or a page is declared by its form (the
// FormDescriptor in its header, listed in shell/registry.h); the counts of
// the tables are the lengths of these lists. The screen and layout
// compilers (tools/screenc, tools/layoutc) read this file too.
#pragma once
#include <cstdint>

// ---------------------------------------------------------------------------
// Screen rows, in PGUP/PGDN order (row index = position, 0 first). Per row:
// its name (5 characters, blank-padded), the record its image header names
// and the number of fields of its finished screen; the screen compiler
// refuses a source of another record or count with its file and line.
struct ScreenRowDef {
    char name[6];        // 5 characters, blank-padded, + NUL
    char record[6];      // record name of the image header (5 characters + NUL)
    uint8_t fieldCount;  // field descriptors of the finished screen
};

inline constexpr ScreenRowDef ScreenRowDefs[] = {
    {"SIGN ", "H010 ", 0},      // 0
    {"DISCL", "H012 ", 0},
    {"LIC  ", "H040 ", 0},
    {"SUPP ", "     ", 0},
    {"COLOR", "     ", 11},
    {"PRSU ", "xxxx ", 6},
    {"PRSU2", "xxxx ", 5},
    {"ORDER", "O010 ", 12},
    {"ORD2 ", "O010 ", 16},
    {"PREP ", "     ", 8},
    {"W2   ", "W010 ", 22},     // 10
    {"W2T  ", "W012 ", 39},
    {"W2X  ", "W012 ", 27},
    {"OI   ", "W020 ", 17},
    {"EIC  ", "W030 ", 5},
    {"EIC2 ", "W030 ", 15},
    {"EIC3 ", "W030 ", 12},
    {"EIC4 ", "W030 ", 9},
    {"WP   ", "W040 ", 39},
    {"WP2  ", "W040 ", 12},
    {"WS   ", "W050 ", 21},     // 20
    {"WI   ", "W060 ", 26},
    {"WI1  ", "W060 ", 16},
    {"WI2  ", "W060 ", 24},
    {"WI2N ", "W060 ", 12},
    {"TPI  ", "0010 ", 17},
    {"E    ", "1040A", 38},
    {"I    ", "1040A", 25},
    {"A    ", "1040A", 17},
    {"T    ", "1040B", 30},
    {"C    ", "1040B", 14},     // 30
    {"O    ", "1040B", 15},
    {"P    ", "1040B", 20},
    {"AM   ", "A010 ", 12},
    {"AT   ", "A010 ", 7},
    {"AI   ", "A010 ", 8},
    {"AC   ", "A010 ", 37},
    {"AO   ", "A010 ", 24},
    {"AW   ", "A010 ", 10},
    {"BI   ", "B010 ", 38},
    {"BD   ", "B020 ", 44},     // 40
    {"BF   ", "B030 ", 3},
    {"CN   ", "C010 ", 17},
    {"CI   ", "C010 ", 10},
    {"CD   ", "C010 ", 29},
    {"CC   ", "C010 ", 18},
    {"CV   ", "C010 ", 10},
    {"CO   ", "C010 ", 23},
    {"DS   ", "D010 ", 41},
    {"DL   ", "D020 ", 44},
    {"DSUM ", "D030 ", 2},      // 50
    {"DS2  ", "D010 ", 87},
    {"DL2  ", "D020 ", 87},
    {"DW   ", "D060 ", 15},
    {"ER   ", "E010 ", 35},
    {"ET   ", "E020 ", 3},
    {"EP   ", "E030 ", 63},
    {"EE   ", "E040 ", 25},
    {"ES   ", "E050 ", 9},
    {"FN   ", "F010 ", 9},
    {"FI   ", "F010 ", 21},     // 60
    {"FE   ", "F010 ", 40},
    {"FT   ", "F010 ", 8},
    {"FA   ", "F010 ", 20},
    {"RQ   ", "R010 ", 9},
    {"RC   ", "R010 ", 17},
    {"RW   ", "R010 ", 10},
    {"SE   ", "S010 ", 12},
    {"ST   ", "S010 ", 21},
    {"SO   ", "S010 ", 15},
    {"2106 ", "2106A", 9},      // 70
    {"2106B", "2106A", 12},
    {"2106C", "2106A", 19},
    {"2106D", "2106A", 22},
    {"2106E", "2106A", 21},
    {"2119 ", "2119A", 9},
    {"2119B", "2119A", 9},
    {"2119C", "2119A", 12},
    {"2441 ", "2441A", 16},
    {"2441B", "2441A", 21},
    {"2441C", "2441A", 15},     // 80
    {"2441D", "2441A", 5},
    {"2441E", "2441A", 16},
    {"3903 ", "3903A", 8},
    {"3903B", "3903A", 5},
    {"3903C", "3903A", 9},
    {"4137 ", "4137A", 17},
    {"4137B", "4137A", 9},
    {"4562 ", "4562A", 21},
    {"4562B", "4562A", 56},
    {"4562C", "4562A", 8},      // 90
    {"4562D", "4562B", 56},
    {"4562E", "4562C", 48},
    {"4562F", "4562C", 15},
    {"6251 ", "6251A", 18},
    {"6251B", "6251A", 15},
    {"6251C", "6251A", 18},
    {"8606 ", "8606A", 19},
    {"8615 ", "8615A", 17},
    {"8615B", "8615A", 11},
    {"8615C", "8615A", 7},      // 100
    {"8829 ", "8829A", 13},
    {"8829B", "8829A", 29},
    {"8829C", "8829A", 19},
    {"8829D", "8829A", 11},
    {"SS   ", "W090 ", 40},
    {"INV  ", "W080 ", 15},
    {"CALC ", "CALC ", 0},
    {"EXIT ", "H090 ", 0},      // 108
};
constexpr int ScreenCount = sizeof ScreenRowDefs / sizeof ScreenRowDefs[0];

// ---------------------------------------------------------------------------
// Print layouts, index = print entry number (1 first); row 0 is the
// interpreter's test page, which no form prints. Per layout: its source
// data/layouts/<name>.lay, its lines (the end mark not counted) and its last
// section (sections are 0 .. lastSection); the layout compiler refuses a
// source whose line or section count differs.
struct LayoutDef {
    char name[8];         // source file name without ".lay"
    uint8_t lines;        // layout lines, the end mark not counted
    uint8_t lastSection;  // sections are 0 .. lastSection
};

inline constexpr LayoutDef LayoutDefs[] = {
    {"TEST", 14, 3},          // 0: test page of the layout tests
    {"ORDER", 50, 0},         // 1: order form
    {"1040P1", 60, 0},        // 2: Form 1040 page 1
    {"1040P2", 60, 2},        // 3: Form 1040 page 2
    {"SCHA", 58, 2},          // 4: Schedule A
    {"SCHB", 55, 4},          // 5: Schedule B
    {"SCHC1", 55, 0},         // 6: Schedule C page 1
    {"SCHC2", 59, 0},         // 7: Schedule C page 2
    {"SCHD1", 54, 4},         // 8: Schedule D page 1
    {"SCHD2", 48, 1},         // 9: Schedule D page 2
    {"SCHE1", 50, 6},         // 10: Schedule E page 1
    {"SCHE2", 58, 5},         // 11: Schedule E page 2
    {"SCHF1", 56, 2},         // 12: Schedule F page 1
    {"SCHF2", 34, 0},         // 13: Schedule F page 2
    {"SCHR1", 59, 0},         // 14: Schedule R page 1
    {"SCHR2", 50, 0},         // 15: Schedule R page 2
    {"SCHSE", 55, 0},         // 16: Schedule SE
    {"2106P1", 46, 0},        // 17: Form 2106 page 1
    {"2106P2", 50, 0},        // 18: Form 2106 page 2
    {"2119", 57, 0},          // 19: Form 2119
    {"2441P1", 49, 0},        // 20: Form 2441 page 1
    {"2441P2", 48, 0},        // 21: Form 2441 page 2
    {"3903", 57, 0},          // 22: Form 3903
    {"4137", 59, 0},          // 23: Form 4137
    {"4562P1", 58, 0},        // 24: Form 4562 page 1
    {"4562P2", 57, 1},        // 25: Form 4562 page 2
    {"6251", 57, 0},          // 26: Form 6251
    {"8606", 57, 0},          // 27: Form 8606
    {"8615", 59, 0},          // 28: Form 8615
    {"8829", 59, 0},          // 29: Form 8829
    {"W2WS", 44, 3},          // 30: W-2 wage worksheet
    {"OTHINC", 20, 0},        // 31: other income worksheet
    {"EIC1", 51, 0},          // 32: Schedule EIC page 1
    {"EIC2", 48, 0},          // 33: Schedule EIC page 2
    {"PENSION", 40, 0},       // 34: pensions and annuities worksheet
    {"SOCSEC", 36, 0},        // 35: social security benefits worksheet
    {"IRA", 85, 2},           // 36: IRA contributions worksheet
    {"SUPP", 16, 2},          // 37: supplemental schedule
    {"INVOICE", 26, 0},       // 38: client invoice
    {"EXCEPT", 9, 2},         // 39: exception report
};
constexpr int LayoutCount = sizeof LayoutDefs / sizeof LayoutDefs[0];
constexpr int PrintEntryCount = LayoutCount - 1;  // entries 1 .. PrintEntryCount

// ---------------------------------------------------------------------------
// The pages of a full return in filing order, by layout name: Form 1040, the
// schedules, the forms in attachment order (every instance), the worksheets,
// the supplemental schedules, the invoice and the exception report. Every
// page but the order form is here once.
inline constexpr const char *FullReturnOrder[] = {
    "1040P1", "1040P2", "SCHA", "SCHB", "SCHC1", "SCHC2", "SCHD1", "SCHD2", "SCHE1", "SCHE2",
    "SCHF1", "SCHF2", "SCHR1", "SCHR2", "SCHSE", "2119", "2441P1", "2441P2", "4137", "6251", "8615",
    "EIC1", "EIC2", "8606", "2106P1", "2106P2", "3903", "8829", "4562P1", "4562P2", "W2WS",
    "OTHINC", "PENSION", "SOCSEC", "IRA", "SUPP", "INVOICE", "EXCEPT",
};

// The pages that never print with a return: the order form.
inline constexpr const char *PrintedAlone[] = {"ORDER"};
