// Schedule C for 1993, profit or loss from business: one instance per
// business (record "C010" + letter A-Z, screens CN, CI, CD, CC, CV, CO), each
// the taxpayer's or the spouse's, with the per-person sums of every
// business in the return totals sched_c_* and line 30 taken from the Form
// 8829 of the same letter.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "print/printlists.h"
#include "schema.h"

// The slots and text fields of record "C010" are named in
// data/schemas/C010.sch (recC010 of schema.h). They are stored in every
// return file and are the print variables of the form: they must not change.

uint16_t scheduleCHandler(TaxReturn &r, uint16_t event);  // record "C010", screens CN to CO

// The printed pages (forms/schc_print.cpp).
void printScheduleCPage1(TaxReturn &r);  // entry 6
void printScheduleCPage2(TaxReturn &r);  // entry 7

inline constexpr FormRecord ScheduleCRecords[] = {{"C010 ", Selector::Multi}};
inline constexpr FormHandler ScheduleCHandlers[] = {{SH_SCHED_C, scheduleCHandler}};
inline constexpr FormPage ScheduleCPages[] = {
    {6, "SCHC1", printScheduleCPage1},
    {7, "SCHC2", printScheduleCPage2},
};
inline constexpr FormDescriptor ScheduleC = {"Schedule C", ScheduleCRecords, ScheduleCHandlers, ScheduleCPages,
                                             ScheduleCList};
