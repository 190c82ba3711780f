// Schedule F for 1993, profit or loss from farming: one instance per farm
// (record "F010" + letter A-Z, screens FN, FI, FE, FT, FA), each the
// taxpayer's or the spouse's, by the cash or the accrual method, with the
// per-person sums of every farm in ReturnTotals 130-133.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "print/printlists.h"

// Slots of record "F010": the lines of the 1993 form. Stored in every
// return file and printed by the layouts: they must not change.
enum : int {
    SF_LINE3 = 1,          // line 1 less line 2
    SF_LINE4 = 2,          // sales of products raised (entered)
    SF_LINE5B = 3,         // 5b-10: the taxable amounts of Part I (entered)
    SF_LINE6B = 4,
    SF_LINE7A = 5,
    SF_LINE7C = 6,
    SF_LINE8B = 7,
    SF_LINE8D = 8,
    SF_LINE9 = 9,
    SF_LINE10 = 10,
    SF_CASH_GROSS = 11,    // gross income by the cash method
    SF_LINE11 = 12,        // gross income
    SF_LINE1 = 13,         // sales of items bought for resale (entered)
    SF_LINE2 = 14,         // their cost or basis (entered)
    SF_LINE5A = 15,        // 5a-8a totals (entered)
    SF_LINE6A = 16,
    SF_LINE7B = 17,
    SF_LINE8A = 18,
    SF_ATTACHED = 19,      // other expenses listed on an attachment (entered)
    SF_LINE12 = 20,        // 12 car and truck to 33 veterinary (entered)
    SF_LINE33 = 43,
    SF_LINE34A = 44,       // 34a-34e; 34f is slot 80 (entered)
    SF_LINE34E = 48,
    SF_LINE35 = 49,        // total expenses
    SF_LINE36 = 52,        // net farm profit or loss
    SF_NOT_ALLOWED = 53,   // loss not allowed (entered; kept as its magnitude)
    SF_NET = 54,           // net farm profit or loss carried to Form 1040 line 19
    SF_LINE38 = 60,        // 38, 39b, 40b, 41a, 41c, 42-44 (entered)
    SF_LINE39B = 61,
    SF_LINE40B = 62,
    SF_LINE41A = 63,
    SF_LINE41C = 64,
    SF_LINE44 = 67,
    SF_LINE45 = 68,
    SF_LINE50 = 69,        // cost of items sold
    SF_LINE51 = 70,        // gross income by the accrual method
    SF_LINE39A = 71,       // 39a, 40a, 41b totals (entered)
    SF_LINE40A = 72,
    SF_LINE41B = 73,
    SF_LINE46 = 75,        // beginning inventory (entered)
    SF_LINE47 = 76,        // cost of items bought (entered)
    SF_LINE48 = 77,
    SF_LINE49 = 78,        // ending inventory (entered)
    SF_LINE34F = 80,
};

uint16_t scheduleFHandler(uint16_t event);  // record "F010", screens FN to FA

// The printed pages (forms/schf_print.cpp).
void printScheduleFPage1();  // entry 12
void printScheduleFPage2();  // entry 13

inline constexpr FormRecord ScheduleFRecords[] = {{"F010 ", Selector::Multi}};
inline constexpr FormHandler ScheduleFHandlers[] = {{SH_SCHED_F, scheduleFHandler}};
inline constexpr FormPage ScheduleFPages[] = {
    {12, "SCHF1", printScheduleFPage1},
    {13, "SCHF2", printScheduleFPage2},
};
inline constexpr FormDescriptor ScheduleF = {"Schedule F", ScheduleFRecords, ScheduleFHandlers, ScheduleFPages,
                                             ScheduleFList};
