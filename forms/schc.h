// Schedule C for 1993, profit or loss from business: one instance per
// business (record "C010" + letter A-Z, screens CN, CI, CD, CC, CV, CO), each
// the taxpayer's or the spouse's, with the per-person sums of every
// business in ReturnTotals 120-129 and line 30 taken from the Form 8829 of
// the same letter.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "print/printlists.h"

// Slots of record "C010": the lines of the 1993 form. Stored in every
// return file and printed by the layouts: they must not change.
enum : int {
    SC_LINE1 = 5,          // gross receipts or sales (entered)
    SC_LINE2 = 6,          // returns and allowances (entered)
    SC_LINE3 = 7,
    SC_LINE4 = 8,          // cost of goods sold, from line 40
    SC_LINE5 = 9,          // gross profit
    SC_LINE6 = 10,         // other income (entered)
    SC_LINE7 = 11,         // gross income
    SC_LINE8 = 15,         // 8 advertising to 26 wages (entered), except 24c, 24d
    SC_LINE9 = 16,
    SC_LINE10 = 17,
    SC_LINE11 = 18,
    SC_LINE12 = 19,
    SC_LINE13 = 20,
    SC_LINE14 = 21,
    SC_LINE15 = 22,
    SC_LINE16A = 23,
    SC_LINE16B = 24,
    SC_LINE17 = 25,
    SC_LINE18 = 26,
    SC_LINE19 = 27,
    SC_LINE20A = 28,
    SC_LINE20B = 29,
    SC_LINE21 = 30,
    SC_LINE22 = 31,
    SC_LINE23 = 32,
    SC_LINE24A = 33,
    SC_LINE24D = 34,
    SC_LINE25 = 35,
    SC_LINE26 = 36,
    SC_LINE27 = 37,        // other expenses, from line 46
    SC_MEALS_FURTHER = 46, // meals and entertainment added to 24d without the 20 % cut (entered)
    SC_LINE24B = 47,       // meals and entertainment (entered)
    SC_LINE24C = 48,       // 20 % of 24b
    SC_LINE28 = 51,        // total expenses
    SC_LINE31 = 52,        // net profit or loss
    SC_NOT_ALLOWED = 53,   // loss not allowed (entered; kept as its magnitude)
    SC_NET = 54,           // net profit or loss carried to Form 1040 line 12
    SC_LINE29 = 55,        // tentative profit or loss
    SC_LINE30 = 56,        // business use of home, line 34 of Form 8829
    SC_LINE33 = 60,        // 33-37 cost of goods sold (entered)
    SC_LINE34 = 61,
    SC_LINE35 = 62,
    SC_LINE36 = 63,
    SC_LINE37 = 64,
    SC_LINE38 = 65,
    SC_LINE39 = 66,        // closing inventory (entered)
    SC_LINE40 = 68,        // cost of goods sold
    SC_OTHER_FIRST = 70,   // line 46 amounts, ten items (entered)
    SC_OTHER_LAST = 79,
    SC_MILES_BUSINESS = 80, // 42a-42c (entered)
    SC_MILES_COMMUTING = 81,
    SC_MILES_OTHER = 82,
    SC_SE_GROSS = 90,      // gross income counted for self-employment
    SC_SE_NET = 91,        // net profit counted for self-employment
};

uint16_t scheduleCHandler(uint16_t event);  // record "C010", screens CN to CO

// The printed pages (forms/schc_print.cpp).
void printScheduleCPage1();  // entry 6
void printScheduleCPage2();  // entry 7

inline constexpr FormRecord ScheduleCRecords[] = {{"C010 ", Selector::Multi}};
inline constexpr FormHandler ScheduleCHandlers[] = {{SH_SCHED_C, scheduleCHandler}};
inline constexpr FormPage ScheduleCPages[] = {
    {6, "SCHC1", printScheduleCPage1},
    {7, "SCHC2", printScheduleCPage2},
};
inline constexpr FormDescriptor ScheduleC = {"Schedule C", ScheduleCRecords, ScheduleCHandlers, ScheduleCPages,
                                             ScheduleCList};
