// Schedule F for 1993, profit or loss from farming: one instance per farm
// (record "F010" + letter A-Z, screens FN, FI, FE, FT, FA), each the
// taxpayer's or the spouse's, by the cash or the accrual method, with the
// per-person sums of every farm in the return totals sched_f_*.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of record "F010" are named in
// data/schemas/F010.sch (recF010 of schema.h). They are stored in every
// return file and are the print variables of the form: they must not change.

uint16_t scheduleFHandler(TaxReturn &r, uint16_t event);  // record "F010", screens FN to FA

// The printed pages (forms/schf_print.cpp).
void printScheduleFPage1(TaxReturn &r);  // entry 12
void printScheduleFPage2(TaxReturn &r);  // entry 13

inline constexpr FormRecord ScheduleFRecords[] = {{"F010 ", Selector::Multi}};
inline constexpr FormRow ScheduleFRows[] = {
    {"FN", 'S', 'F', scheduleFHandler}, {"FI", 'S', 'F', scheduleFHandler}, {"FE", 'S', 'F', scheduleFHandler},
    {"FT", 'S', 'F', scheduleFHandler}, {"FA", 'S', 'F', scheduleFHandler},
};
inline constexpr FormMenuItem ScheduleFMenu[] = {
    {FormMenu::Schedules, "Sch |F - Profit or Loss from Farming", "FN"},
};
inline constexpr FormPage ScheduleFPages[] = {
    {"SCHF1", 0, "F010 ", printScheduleFPage1},
    {"SCHF2", 0, "F010 ", printScheduleFPage2},
};
inline constexpr FormDescriptor ScheduleF = {"Schedule F", ScheduleFRecords, ScheduleFRows, ScheduleFPages,
                                             ScheduleFMenu};
