// Schedule B for 1993, interest and dividend income: record "B010" (screen
// BI, Part I interest), "B020" (screen BD, Part II dividends) and "B030"
// (screen BF, Part III foreign accounts and trusts), each with its handler.
// The totals reach Form 1040 lines 8a, 8b and 9, and capital gain
// distributions line 14 or Schedule D, through ReturnTotals.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "print/printlists.h"

// Slots of record "B010"; stored, must not change.
enum : int {
    SB_INTEREST = 2,          // 2-12 interest of payers 1-11 (entered)
    SB_TOTAL_INTEREST = 17,   // total of the interest column
    SB_LINE2 = 18,            // 2 taxable interest before the exclusion
    SB_LINE3 = 19,            // 3 excludable savings bond interest, Form 8815 (entered)
    SB_LINE4 = 20,            // 4 taxable interest, Form 1040 line 8a
    SB_TAX_EXEMPT = 22,       // 22-32 tax-exempt part of payers 1-11 (entered)
    SB_LESS_TAX_EXEMPT = 39,  // the tax-exempt interest, subtracted (negative)
};
constexpr int InterestPayers = 11;

// Slots of record "B020"; stored, must not change.
enum : int {
    SB_DIVIDENDS = 1,         // 1-13 dividends of payers 1-13 (entered)
    SB_LINE6 = 20,            // 6 total dividends
    SB_LINE7 = 21,            // 7 capital gain distributions (entered)
    SB_LINE8 = 22,            // 8 nontaxable distributions
    SB_LINE9 = 23,            // 9 lines 7 + 8
    SB_LINE10 = 24,           // 10 dividends, Form 1040 line 9
    SB_NONTAXABLE = 31,       // 31-43 nontaxable part of payers 1-13 (entered)
};
constexpr int DividendPayers = 13;

// Text positions of record "B030"; stored, must not change.
constexpr int SbPos11a = 1, SbPos12 = 2, SbPosCountry = 21, SbCountryWidth = 26;

uint16_t scheduleBInterestHandler(uint16_t event);  // record "B010", screen BI
uint16_t scheduleBDividendHandler(uint16_t event);  // record "B020", screen BD
uint16_t scheduleBPart3Handler(uint16_t event);     // record "B030", screen BF

// Schedule B, print entry 5 (forms/schb_print.cpp).
void printScheduleB();

inline constexpr FormRecord ScheduleBRecords[] = {
    {"B010 ", Selector::Single}, {"B020 ", Selector::Single}, {"B030 ", Selector::Single}};
inline constexpr FormHandler ScheduleBHandlers[] = {
    {SH_SCHED_B_INT, scheduleBInterestHandler},
    {SH_SCHED_B_DIV, scheduleBDividendHandler},
    {SH_SCHED_B_3, scheduleBPart3Handler},
};
inline constexpr FormPage ScheduleBPages[] = {{5, "SCHB", printScheduleB}};
inline constexpr FormDescriptor ScheduleB = {"Schedule B", ScheduleBRecords, ScheduleBHandlers, ScheduleBPages,
                                             ScheduleBList};
