// The fixed table of the 109 screens, in PGUP/PGDN order: each row's packed
// image, field table, handler, print list, type, class, name, and the
// selector letter last used on it (the only part that changes at run time).
// Row indexes are 0-108; names are 5 characters padded with blanks.
#pragma once
#include <cstdint>

#include "core/protocol.h"

struct FieldDesc;
struct PrintList;

struct ScreenEntry {
    const uint8_t *image;         // 8-byte header, then the packed stream
    const FieldDesc *fields;      // as many as image[0]
    HandlerFn handler;
    const PrintList *printList;   // null when the screen prints nothing
    char type;                    // 'H', 'S', 'C', 'O' or ' '
    char cls;                     // class letter, ' ' for screens without records
    char name[6];                 // 5 characters, blank-padded, + NUL
    char lastSelector;            // 0 when none
    uint16_t imageSize;           // readable bytes from image[0]: header, stream and its padding byte
    uint8_t printCount;           // number of form pages the print list will hold
};

constexpr int ScreenCount = 109;
constexpr int LastScreen = ScreenCount - 1;
// Filled by the shell's bindForms() from ScreenRowDefs, the compiled images
// and the forms' descriptors, before the first screen is shown.
extern ScreenEntry ScreenTable[ScreenCount];

// Moves CurrentScreen to the row named name ("%-5.5s", exact case).
bool findScreen(const char *name);

// Forgets every row's remembered selector letter (start of a run).
void clearLastSelectors();

// ---------------------------------------------------------------------------
// The constant part of every row. The screen compiler (tools/screenc) reads
// this same table to check each screen source against its row: the record
// name written into the image header and the number of fields.

// Which handler serves a row: an index into the handler binding table of
// screentable.cpp. Rows of one form share one handler.
enum ScreenHandlerId : uint8_t {
    SH_INFO,          // information screens: the shell's own loop
    SH_COLOR,         // screen colour setup
    SH_PRINTER,       // printer setup, custom printer
    SH_ORDER,         // order blank
    SH_PREPARER,      // preparer setup
    SH_W2,            // one W-2 form
    SH_W2_SUMMARY,    // W-2 summary record
    SH_OTHER_INCOME,  // other income worksheet
    SH_EIC,           // earned income credit worksheet
    SH_PENSION,       // pensions and annuities worksheet
    SH_SOCIAL_SEC,    // social security benefits worksheet
    SH_IRA,           // IRA worksheets
    SH_TPI,           // taxpayer information
    SH_1040_FRONT,    // Form 1040 front page
    SH_1040_BACK,     // Form 1040 back page
    SH_SCHED_A,
    SH_SCHED_B_INT,   // Schedule B interest
    SH_SCHED_B_DIV,   // Schedule B dividends
    SH_SCHED_B_3,     // Schedule B third screen
    SH_SCHED_C,
    SH_SCHED_D_SHORT, // Schedule D short-term part
    SH_SCHED_D_LONG,  // Schedule D long-term part
    SH_SCHED_D_SUM,   // Schedule D summary
    SH_SCHED_D_WS,    // Schedule D tax worksheet
    SH_SCHED_E_E010,  // Schedule E, one record each
    SH_SCHED_E_E020,
    SH_SCHED_E_E030,
    SH_SCHED_E_E040,
    SH_SCHED_E_E050,
    SH_SCHED_F,
    SH_SCHED_R,
    SH_SCHED_SE,
    SH_2106,
    SH_2119,
    SH_2441,
    SH_3903,
    SH_4137,
    SH_4562_A,        // Form 4562 front, record "4562A"
    SH_4562_B,        // record "4562B"
    SH_4562_C,        // record "4562C"
    SH_6251,
    SH_8606,
    SH_8615,
    SH_8829,
    SH_SUPP_SCHED,    // supplemental schedules
    SH_INVOICE,       // client invoice
    SH_CALC,          // complete calculation
    SH_EXIT,          // exit to the operating system: the shell's exit routine
    SH_COUNT
};

struct ScreenRowDef {
    char name[6];        // as in ScreenEntry
    char type;
    char cls;
    char record[6];      // record name of the image header (5 characters + NUL)
    uint8_t fieldCount;  // number of field descriptors of the finished screen
    uint8_t printCount;  // number of print form pages
    ScreenHandlerId handler;
};

inline constexpr ScreenRowDef ScreenRowDefs[ScreenCount] = {
    {"SIGN ", 'H', ' ', "H010 ", 0, 0, SH_INFO},
    {"DISCL", 'H', ' ', "H012 ", 0, 0, SH_INFO},
    {"LIC  ", 'H', ' ', "H040 ", 0, 0, SH_INFO},
    {"SUPP ", 'H', ' ', "     ", 0, 0, SH_INFO},
    {"COLOR", ' ', ' ', "     ", 11, 0, SH_COLOR},
    {"PRSU ", ' ', ' ', "xxxx ", 6, 0, SH_PRINTER},
    {"PRSU2", ' ', ' ', "xxxx ", 5, 0, SH_PRINTER},
    {"ORDER", 'O', ' ', "O010 ", 12, 1, SH_ORDER},
    {"ORD2 ", 'O', ' ', "O010 ", 16, 1, SH_ORDER},
    {"PREP ", ' ', ' ', "     ", 8, 0, SH_PREPARER},
    {"W2   ", 'S', 'W', "W010 ", 22, 1, SH_W2},                   // 10
    {"W2T  ", 'S', 'A', "W012 ", 39, 1, SH_W2_SUMMARY},
    {"W2X  ", 'S', 'A', "W012 ", 27, 1, SH_W2_SUMMARY},
    {"OI   ", 'S', 'A', "W020 ", 17, 1, SH_OTHER_INCOME},
    {"EIC  ", 'S', 'A', "W030 ", 5, 2, SH_EIC},
    {"EIC2 ", 'S', 'A', "W030 ", 15, 2, SH_EIC},
    {"EIC3 ", 'S', 'A', "W030 ", 12, 2, SH_EIC},
    {"EIC4 ", 'S', 'A', "W030 ", 9, 2, SH_EIC},
    {"WP   ", 'S', 'A', "W040 ", 39, 1, SH_PENSION},
    {"WP2  ", 'S', 'A', "W040 ", 12, 1, SH_PENSION},
    {"WS   ", 'S', 'A', "W050 ", 21, 1, SH_SOCIAL_SEC},           // 20
    {"WI   ", 'S', 'A', "W060 ", 26, 1, SH_IRA},
    {"WI1  ", 'S', 'A', "W060 ", 16, 1, SH_IRA},
    {"WI2  ", 'S', 'A', "W060 ", 24, 1, SH_IRA},
    {"WI2N ", 'S', 'A', "W060 ", 12, 1, SH_IRA},
    {"TPI  ", 'S', 'A', "0010 ", 17, 2, SH_TPI},
    {"E    ", 'S', 'A', "1040A", 38, 2, SH_1040_FRONT},
    {"I    ", 'S', 'A', "1040A", 25, 2, SH_1040_FRONT},
    {"A    ", 'S', 'A', "1040A", 17, 2, SH_1040_FRONT},
    {"T    ", 'S', 'A', "1040B", 30, 2, SH_1040_BACK},
    {"C    ", 'S', 'A', "1040B", 14, 2, SH_1040_BACK},            // 30
    {"O    ", 'S', 'A', "1040B", 15, 2, SH_1040_BACK},
    {"P    ", 'S', 'A', "1040B", 20, 2, SH_1040_BACK},
    {"AM   ", 'S', 'A', "A010 ", 12, 1, SH_SCHED_A},
    {"AT   ", 'S', 'A', "A010 ", 7, 1, SH_SCHED_A},
    {"AI   ", 'S', 'A', "A010 ", 8, 1, SH_SCHED_A},
    {"AC   ", 'S', 'A', "A010 ", 37, 1, SH_SCHED_A},
    {"AO   ", 'S', 'A', "A010 ", 24, 1, SH_SCHED_A},
    {"AW   ", 'S', 'A', "A010 ", 10, 1, SH_SCHED_A},
    {"BI   ", 'S', 'A', "B010 ", 38, 1, SH_SCHED_B_INT},
    {"BD   ", 'S', 'A', "B020 ", 44, 1, SH_SCHED_B_DIV},          // 40
    {"BF   ", 'S', 'A', "B030 ", 3, 1, SH_SCHED_B_3},
    {"CN   ", 'S', 'C', "C010 ", 17, 2, SH_SCHED_C},
    {"CI   ", 'S', 'C', "C010 ", 10, 2, SH_SCHED_C},
    {"CD   ", 'S', 'C', "C010 ", 29, 2, SH_SCHED_C},
    {"CC   ", 'S', 'C', "C010 ", 18, 2, SH_SCHED_C},
    {"CV   ", 'S', 'C', "C010 ", 10, 2, SH_SCHED_C},
    {"CO   ", 'S', 'C', "C010 ", 23, 2, SH_SCHED_C},
    {"DS   ", 'S', 'A', "D010 ", 41, 2, SH_SCHED_D_SHORT},
    {"DL   ", 'S', 'A', "D020 ", 44, 2, SH_SCHED_D_LONG},
    {"DSUM ", 'S', 'A', "D030 ", 2, 2, SH_SCHED_D_SUM},           // 50
    {"DS2  ", 'S', 'A', "D010 ", 87, 2, SH_SCHED_D_SHORT},
    {"DL2  ", 'S', 'A', "D020 ", 87, 2, SH_SCHED_D_LONG},
    {"DW   ", 'S', 'A', "D060 ", 15, 2, SH_SCHED_D_WS},
    {"ER   ", 'S', 'E', "E010 ", 35, 2, SH_SCHED_E_E010},
    {"ET   ", 'S', 'A', "E020 ", 3, 2, SH_SCHED_E_E020},
    {"EP   ", 'S', 'A', "E030 ", 63, 2, SH_SCHED_E_E030},
    {"EE   ", 'S', 'A', "E040 ", 25, 2, SH_SCHED_E_E040},
    {"ES   ", 'S', 'A', "E050 ", 9, 2, SH_SCHED_E_E050},
    {"FN   ", 'S', 'F', "F010 ", 9, 2, SH_SCHED_F},
    {"FI   ", 'S', 'F', "F010 ", 21, 2, SH_SCHED_F},              // 60
    {"FE   ", 'S', 'F', "F010 ", 40, 2, SH_SCHED_F},
    {"FT   ", 'S', 'F', "F010 ", 8, 2, SH_SCHED_F},
    {"FA   ", 'S', 'F', "F010 ", 20, 2, SH_SCHED_F},
    {"RQ   ", 'S', 'A', "R010 ", 9, 2, SH_SCHED_R},
    {"RC   ", 'S', 'A', "R010 ", 17, 2, SH_SCHED_R},
    {"RW   ", 'S', 'A', "R010 ", 10, 2, SH_SCHED_R},
    {"SE   ", 'S', 'T', "S010 ", 12, 1, SH_SCHED_SE},
    {"ST   ", 'S', 'T', "S010 ", 21, 1, SH_SCHED_SE},
    {"SO   ", 'S', 'T', "S010 ", 15, 1, SH_SCHED_SE},
    {"2106 ", 'S', 'T', "2106A", 9, 2, SH_2106},                  // 70
    {"2106B", 'S', 'T', "2106A", 12, 2, SH_2106},
    {"2106C", 'S', 'T', "2106A", 19, 2, SH_2106},
    {"2106D", 'S', 'T', "2106A", 22, 2, SH_2106},
    {"2106E", 'S', 'T', "2106A", 21, 2, SH_2106},
    {"2119 ", 'S', 'A', "2119A", 9, 1, SH_2119},
    {"2119B", 'S', 'A', "2119A", 9, 1, SH_2119},
    {"2119C", 'S', 'A', "2119A", 12, 1, SH_2119},
    {"2441 ", 'S', 'A', "2441A", 16, 2, SH_2441},
    {"2441B", 'S', 'A', "2441A", 21, 2, SH_2441},
    {"2441C", 'S', 'A', "2441A", 15, 2, SH_2441},                 // 80
    {"2441D", 'S', 'A', "2441A", 5, 2, SH_2441},
    {"2441E", 'S', 'A', "2441A", 16, 2, SH_2441},
    {"3903 ", 'S', 'A', "3903A", 8, 1, SH_3903},
    {"3903B", 'S', 'A', "3903A", 5, 1, SH_3903},
    {"3903C", 'S', 'A', "3903A", 9, 1, SH_3903},
    {"4137 ", 'S', 'T', "4137A", 17, 1, SH_4137},
    {"4137B", 'S', 'T', "4137A", 9, 1, SH_4137},
    {"4562 ", 'S', '4', "4562A", 21, 2, SH_4562_A},
    {"4562B", 'S', '4', "4562A", 56, 2, SH_4562_A},
    {"4562C", 'S', '4', "4562A", 8, 2, SH_4562_A},                // 90
    {"4562D", 'S', '4', "4562B", 56, 2, SH_4562_B},
    {"4562E", 'S', '4', "4562C", 48, 2, SH_4562_C},
    {"4562F", 'S', '4', "4562C", 15, 2, SH_4562_C},
    {"6251 ", 'S', 'A', "6251A", 18, 1, SH_6251},
    {"6251B", 'S', 'A', "6251A", 15, 1, SH_6251},
    {"6251C", 'S', 'A', "6251A", 18, 1, SH_6251},
    {"8606 ", 'S', 'T', "8606A", 19, 1, SH_8606},
    {"8615 ", 'S', 'A', "8615A", 17, 1, SH_8615},
    {"8615B", 'S', 'A', "8615A", 11, 1, SH_8615},
    {"8615C", 'S', 'A', "8615A", 7, 1, SH_8615},                  // 100
    {"8829 ", 'S', 'C', "8829A", 13, 1, SH_8829},
    {"8829B", 'S', 'C', "8829A", 29, 1, SH_8829},
    {"8829C", 'S', 'C', "8829A", 19, 1, SH_8829},
    {"8829D", 'S', 'C', "8829A", 11, 1, SH_8829},
    {"SS   ", 'S', 'S', "W090 ", 40, 1, SH_SUPP_SCHED},
    {"INV  ", 'S', 'A', "W080 ", 15, 1, SH_INVOICE},
    {"CALC ", 'C', ' ', "CALC ", 0, 1, SH_CALC},
    {"EXIT ", ' ', ' ', "H090 ", 0, 0, SH_EXIT},                  // 108
};

// Sizes of the records the fields address: numeric slots and text area
// characters. Every record has 200 slots and 1001 characters except the
// return header "0010 " (310 and 513).
constexpr int RecordSlots = 200, RecordTextSize = 1001;
constexpr int HeaderSlots = 310, HeaderTextSize = 513;

// The compiled images and field tables, in table order (generated by the
// screen compiler from data/screens/<NAME>.scr).
struct ScreenImageData {
    const uint8_t *image;      // header, packed stream, one padding byte
    uint16_t size;             // bytes of image[], padding byte included
    const FieldDesc *fields;   // image[0] descriptors, null when there are none
    bool placeholder;          // the source is a placeholder (no fields yet)
};
extern const ScreenImageData ScreenImages[ScreenCount];

// handlerNone answers 1 to every event; it stands for the handler of every
// row whose form is not registered.
uint16_t handlerNone(TaxReturn &r, uint16_t event);

// The handler of a group of rows: the one bound to the first row of the
// table with that handler id, handlerNone while none is bound.
HandlerFn formHandler(ScreenHandlerId id);
