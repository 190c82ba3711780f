// Schedule C for 1993, profit or loss from business: one instance per
// business (record "C010" + letter A-Z, screens CN, CI, CD, CC, CV, CO), each
// the taxpayer's or the spouse's, with the per-person sums of every
// business in the return totals sched_c_* and line 30 taken from the Form
// 8829 of the same letter.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of record "C010" are named in
// data/schemas/C010.sch (recC010 of schema.h). They are stored in every
// return file and are the print variables of the form: they must not change.

uint16_t scheduleCHandler(TaxReturn &r, uint16_t event);  // record "C010", screens CN to CO

// The printed pages (forms/schc_print.cpp).
void printScheduleCPage1(TaxReturn &r);  // entry 6
void printScheduleCPage2(TaxReturn &r);  // entry 7

inline constexpr FormRecord ScheduleCRecords[] = {{"C010 ", Selector::Multi}};
inline constexpr FormRow ScheduleCRows[] = {
    {"CN", 'S', 'C', scheduleCHandler}, {"CI", 'S', 'C', scheduleCHandler}, {"CD", 'S', 'C', scheduleCHandler},
    {"CC", 'S', 'C', scheduleCHandler}, {"CV", 'S', 'C', scheduleCHandler}, {"CO", 'S', 'C', scheduleCHandler},
};
inline constexpr FormMenuItem ScheduleCMenu[] = {
    {FormMenu::Schedules, "Sch |C - Profit or Loss from Business", "CN"},
};
inline constexpr FormPage ScheduleCPages[] = {
    {"SCHC1", PE_CALC, "C010 ", printScheduleCPage1},
    {"SCHC2", PE_CALC, "C010 ", printScheduleCPage2},
};
inline constexpr FormDescriptor ScheduleC = {"Schedule C", ScheduleCRecords, ScheduleCRows, ScheduleCPages,
                                             ScheduleCMenu};
