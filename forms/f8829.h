// Form 8829 for 1993, expenses for business use of your home: one instance
// per business (record "8829A" + letter A-Z, screens 8829 to 8829D), tied to
// the Schedule C of the same letter: it takes that business's name, owner
// and line 29, and its line 34 becomes that Schedule C's line 30.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "print/printlists.h"

// Slots of record "8829A": the lines of the 1993 form. Percentages hold two
// decimals (10,000 is 100.00 %), line 6 four (10,000 is 1.0000), the
// depreciation percentage three (3,175 is 3.175 %). Stored in every return
// file and printed by the layout: they must not change.
enum : int {
    F8_MONTH = 1,          // month the home was first used for business, 1-12 (entered)
    F8_LINE39 = 2,         // depreciation percentage (entered, or from the month)
    F8_LINE1 = 10,         // area used for business (entered)
    F8_LINE2 = 11,         // total area of home (entered)
    F8_LINE3 = 12,
    F8_LINE7 = 13,         // business percentage
    F8_LINE8 = 15,
    F8_LINE14 = 16,
    F8_LINE15 = 17,
    F8_LINE24 = 20,
    F8_LINE25 = 21,
    F8_LINE26 = 22,
    F8_LINE30 = 24,
    F8_LINE31 = 25,
    F8_LINE32 = 26,
    F8_LINE33 = 27,
    F8_LINE34 = 29,        // to Schedule C line 30
    F8_LINE35 = 30,        // smaller of adjusted basis or fair market value (entered)
    F8_LINE36 = 31,        // value of land (entered)
    F8_LINE37 = 32,
    F8_LINE38 = 33,
    F8_LINE40 = 35,        // depreciation allowable, also line 28
    F8_LINE41 = 38,
    F8_LINE42 = 39,
    F8_CARE_DAYS = 40,     // days used for day care (entered)
    F8_CARE_HOURS = 41,    // hours used per day (entered)
    F8_YEAR_DAYS = 42,     // days in the year (entered; 365 when 0 or more)
    F8_LINE4 = 43,
    F8_LINE5 = 44,
    F8_LINE6 = 45,
    F8_SCHEDULE_C_29 = 49, // line 29 of the Schedule C of the same letter
    F8_SUBTRACTED = 50,    // part of line 29 not from the business use of the home (entered)
    F8_GAIN = 51,          // gain or loss from the home on Schedule D or Form 4797 (entered)
    F8_LINE9A = 52,        // 9-11 direct (column a): casualty, mortgage interest, taxes (entered)
    F8_LINE10A = 53,
    F8_LINE11A = 54,
    F8_LINE12A = 55,
    F8_LINE9B = 56,        // 9-11 indirect (column b) (entered)
    F8_LINE10B = 57,
    F8_LINE11B = 58,
    F8_LINE12B = 59,
    F8_LINE13 = 60,
    F8_LINE16A = 62,       // 16-20 direct (entered)
    F8_LINE20A = 66,
    F8_LINE21A = 67,
    F8_LINE16B = 68,       // 16-20 indirect (entered)
    F8_LINE20B = 72,
    F8_LINE21B = 73,
    F8_LINE22 = 80,
    F8_LINE23 = 82,        // operating expenses carried from 1992 (entered)
    F8_CASUALTY = 84,      // total casualty losses (entered)
    F8_CASUALTY_PERCENT = 85,  // percentage for line 27, 0.01 % to 100.00 % (entered)
    F8_LINE27 = 86,
    F8_LINE29 = 88,        // casualty losses and depreciation carried from 1992 (entered)
};

uint16_t form8829Handler(uint16_t event);  // record "8829A", screens 8829 to 8829D

// The printed form (forms/f8829_print.cpp).
void printForm8829();  // entry 29

inline constexpr FormRecord Form8829Records[] = {{"8829A", Selector::Multi}};
inline constexpr FormHandler Form8829Handlers[] = {{SH_8829, form8829Handler}};
inline constexpr FormPage Form8829Pages[] = {{29, "8829", printForm8829}};
inline constexpr FormDescriptor Form8829 = {"Form 8829", Form8829Records, Form8829Handlers, Form8829Pages,
                                            Form8829List};
