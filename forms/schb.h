// Schedule B for 1993, interest and dividend income: record "B010" (screen
// BI, Part I interest), "B020" (screen BD, Part II dividends) and "B030"
// (screen BF, Part III foreign accounts and trusts), each with its handler.
// The totals reach Form 1040 lines 8a, 8b and 9, and capital gain
// distributions line 14 or Schedule D, through the return totals.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of records "B010", "B020" and "B030" are named
// in data/schemas/B010.sch, B020.sch and B030.sch (recB010, recB020 and
// recB030 of schema.h). They are stored in every return file and are the
// print variables of the form: they must not change.

uint16_t scheduleBInterestHandler(TaxReturn &r, uint16_t event);  // record "B010", screen BI
uint16_t scheduleBDividendHandler(TaxReturn &r, uint16_t event);  // record "B020", screen BD
uint16_t scheduleBPart3Handler(TaxReturn &r, uint16_t event);     // record "B030", screen BF

// Schedule B, print entry 5 (forms/schb_print.cpp).
void printScheduleB(TaxReturn &r);

inline constexpr FormRecord ScheduleBRecords[] = {
    {"B010 ", Selector::Single}, {"B020 ", Selector::Single}, {"B030 ", Selector::Single}};
inline constexpr FormRow ScheduleBRows[] = {
    {"BI", 'S', 'A', scheduleBInterestHandler}, {"BD", 'S', 'A', scheduleBDividendHandler},
    {"BF", 'S', 'A', scheduleBPart3Handler},
};
inline constexpr FormMenuItem ScheduleBMenu[] = {
    {FormMenu::Schedules, "Sch |B - Interest & Dividend Income", "BI"},
};
inline constexpr FormPage ScheduleBPages[] = {{"SCHB", PE_CALC, "", printScheduleB}};
inline constexpr FormDescriptor ScheduleB = {"Schedule B", ScheduleBRecords, ScheduleBRows, ScheduleBPages,
                                             ScheduleBMenu};
