// Where the user manual describes each screen: the heading of its section
// in ORVA93.MAN and, where the section names the screen at the start of a
// paragraph, how that paragraph begins. F1 opens the manual there.
#pragma once

#include "core/screentable.h"

struct ManualPlace {
    const char *screen;     // the screen's name, without its padding
    const char *heading;    // a heading line of the manual (underlined with "-" or "=")
    const char *paragraph;  // the start of a line within that section, or null
};

inline constexpr ManualPlace ManualPlaces[] = {
    {"COLOR", "Screen colours: COLOR", nullptr},
    {"PRSU", "The printer: PRSU", nullptr},
    {"PRSU2", "Custom printer codes: PRSU2", nullptr},
    {"ORDER", "The setup screens and the order blank", nullptr},
    {"ORD2", "The setup screens and the order blank", nullptr},
    {"PREP", "Paid preparers: PREP", nullptr},
    {"W2", "W-2 forms: W2, W2T and W2X", "Each Form W-2"},
    {"W2T", "W-2 forms: W2, W2T and W2X", nullptr},
    {"W2X", "W-2 forms: W2, W2T and W2X", nullptr},
    {"OI", "Worksheets: OI, EIC, WP, WS and WI", "OI "},
    {"EIC", "Worksheets: OI, EIC, WP, WS and WI", "EIC "},
    {"EIC2", "Worksheets: OI, EIC, WP, WS and WI", "EIC "},
    {"EIC3", "Worksheets: OI, EIC, WP, WS and WI", "EIC "},
    {"EIC4", "Worksheets: OI, EIC, WP, WS and WI", "EIC "},
    {"WP", "Worksheets: OI, EIC, WP, WS and WI", "WP "},
    {"WP2", "Worksheets: OI, EIC, WP, WS and WI", "WP "},
    {"WS", "Worksheets: OI, EIC, WP, WS and WI", "WS "},
    {"WI", "Worksheets: OI, EIC, WP, WS and WI", "WI "},
    {"WI1", "Worksheets: OI, EIC, WP, WS and WI", "WI "},
    {"WI2", "Worksheets: OI, EIC, WP, WS and WI", "WI "},
    {"WI2N", "Worksheets: OI, EIC, WP, WS and WI", "WI "},
    {"TPI", "Taxpayer information: TPI", nullptr},
    {"E", "Form 1040 page 1: screens E, I and A", "E, "},
    {"I", "Form 1040 page 1: screens E, I and A", "I, "},
    {"A", "Form 1040 page 1: screens E, I and A", "A, "},
    {"T", "Form 1040 page 2: screens T, C, O and P", "T, "},
    {"C", "Form 1040 page 2: screens T, C, O and P", "C, "},
    {"O", "Form 1040 page 2: screens T, C, O and P", "O, "},
    {"P", "Form 1040 page 2: screens T, C, O and P", "P, "},
    {"AM", "Schedule A: AM to AW", "AM "},
    {"AT", "Schedule A: AM to AW", "AT "},
    {"AI", "Schedule A: AM to AW", "AI "},
    {"AC", "Schedule A: AM to AW", "AC "},
    {"AO", "Schedule A: AM to AW", "AO "},
    {"AW", "Schedule A: AM to AW", "AW "},
    {"BI", "Schedule B: BI, BD and BF", "BI "},
    {"BD", "Schedule B: BI, BD and BF", "BD "},
    {"BF", "Schedule B: BI, BD and BF", "BF "},
    {"CN", "Other schedules", "- Schedule C "},
    {"CI", "Other schedules", "- Schedule C "},
    {"CD", "Other schedules", "- Schedule C "},
    {"CC", "Other schedules", "- Schedule C "},
    {"CV", "Other schedules", "- Schedule C "},
    {"CO", "Other schedules", "- Schedule C "},
    {"DS", "Schedule D: DS to DW", nullptr},
    {"DL", "Schedule D: DS to DW", nullptr},
    {"DSUM", "Schedule D: DS to DW", "DSUM "},
    {"DS2", "Schedule D: DS to DW", nullptr},
    {"DL2", "Schedule D: DS to DW", nullptr},
    {"DW", "Schedule D: DS to DW", "DW "},
    {"ER", "Other schedules", "- Schedule E "},
    {"ET", "Other schedules", "- Schedule E "},
    {"EP", "Other schedules", "- Schedule E "},
    {"EE", "Other schedules", "- Schedule E "},
    {"ES", "Other schedules", "- Schedule E "},
    {"FN", "Other schedules", "- Schedule F "},
    {"FI", "Other schedules", "- Schedule F "},
    {"FE", "Other schedules", "- Schedule F "},
    {"FT", "Other schedules", "- Schedule F "},
    {"FA", "Other schedules", "- Schedule F "},
    {"RQ", "Other schedules", "- Schedule R "},
    {"RC", "Other schedules", "- Schedule R "},
    {"RW", "Other schedules", "- Schedule R "},
    {"SE", "Other schedules", "- Schedule SE "},
    {"ST", "Other schedules", "- Schedule SE "},
    {"SO", "Other schedules", "- Schedule SE "},
    {"2106", "Supporting forms", "- Form 2106"},
    {"2106B", "Supporting forms", "- Form 2106"},
    {"2106C", "Supporting forms", "- Form 2106"},
    {"2106D", "Supporting forms", "- Form 2106"},
    {"2106E", "Supporting forms", "- Form 2106"},
    {"2119", "Supporting forms", "- Form 2119"},
    {"2119B", "Supporting forms", "- Form 2119"},
    {"2119C", "Supporting forms", "- Form 2119"},
    {"2441", "Supporting forms", "- Form 2441"},
    {"2441B", "Supporting forms", "- Form 2441"},
    {"2441C", "Supporting forms", "- Form 2441"},
    {"2441D", "Supporting forms", "- Form 2441"},
    {"2441E", "Supporting forms", "- Form 2441"},
    {"3903", "Supporting forms", "- Form 3903"},
    {"3903B", "Supporting forms", "- Form 3903"},
    {"3903C", "Supporting forms", "- Form 3903"},
    {"4137", "Supporting forms", "- Form 4137"},
    {"4137B", "Supporting forms", "- Form 4137"},
    {"4562", "Supporting forms", "- Form 4562"},
    {"4562B", "Supporting forms", "- Form 4562"},
    {"4562C", "Supporting forms", "- Form 4562"},
    {"4562D", "Supporting forms", "- Form 4562"},
    {"4562E", "Supporting forms", "- Form 4562"},
    {"4562F", "Supporting forms", "- Form 4562"},
    {"6251", "Form 6251: 6251, 6251B and 6251C", "6251 "},
    {"6251B", "Form 6251: 6251, 6251B and 6251C", "6251B "},
    {"6251C", "Form 6251: 6251, 6251B and 6251C", "6251C "},
    {"8606", "Supporting forms", "- Form 8606"},
    {"8615", "Form 8615: 8615, 8615B and 8615C", nullptr},
    {"8615B", "Form 8615: 8615, 8615B and 8615C", nullptr},
    {"8615C", "Form 8615: 8615, 8615B and 8615C", nullptr},
    {"8829", "Supporting forms", "- Form 8829"},
    {"8829B", "Supporting forms", "- Form 8829"},
    {"8829C", "Supporting forms", "- Form 8829"},
    {"8829D", "Supporting forms", "- Form 8829"},
    {"SS", "Supplemental schedules and the client invoice", "SS: "},
    {"INV", "Supplemental schedules and the client invoice", nullptr},
    {"CALC", "The messages of the calculation", nullptr},
};

namespace manual_index_detail {
// The screen table's names are padded to five characters with blanks.
constexpr bool sameScreenName(const char *padded, const char *name) {
    int i = 0;
    for (; name[i]; i++)
        if (i >= 5 || padded[i] != name[i]) return false;
    for (; i < 5; i++)
        if (padded[i] != ' ') return false;
    return true;
}
}  // namespace manual_index_detail

// The index in ManualPlaces of the screen named (padded or not), or -1
// when it has no place.
constexpr int manualPlaceIndex(const char *screenName) {
    char padded[6] = {' ', ' ', ' ', ' ', ' ', 0};
    for (int i = 0; i < 5 && screenName[i]; i++) padded[i] = screenName[i];
    int index = 0;
    for (const ManualPlace &p : ManualPlaces) {
        if (manual_index_detail::sameScreenName(padded, p.screen)) return index;
        index++;
    }
    return -1;
}

inline const ManualPlace *manualPlaceOf(const char *screenName) {
    int i = manualPlaceIndex(screenName);
    return i < 0 ? nullptr : &ManualPlaces[i];
}

// Each place names a row of the screen table once; shell/registry.cpp checks
// that every screen a return is typed into (types S and O) and the complete
// calculation have their place and no other screen has one.
constexpr bool everyPlaceNamesOneRow() {
    int index = 0;
    for (const ManualPlace &p : ManualPlaces) {
        int rows = 0;
        for (const ScreenRowDef &row : ScreenRowDefs)
            if (manual_index_detail::sameScreenName(row.name, p.screen)) rows++;
        if (rows != 1) return false;                        // a name the screen table does not have
        if (manualPlaceIndex(p.screen) != index) return false;  // a screen named twice
        index++;
    }
    return true;
}
static_assert(everyPlaceNamesOneRow(), "every place in the manual names one row of the screen table, once");
