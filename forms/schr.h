// Schedule R for 1993, credit for the elderly or the disabled: record
// "R010" on screens RQ (the questions and the box of Part I), RC (the credit,
// Part III) and RW (the worksheet that limits the credit with Form 6251).
// The credit goes to Form 1040 line 42.
#pragma once
#include <cstdint>

#include "core/form.h"

// The slots and text fields of record "R010" are named in
// data/schemas/R010.sch (recR010 of schema.h), by the lines of the 1993
// schedule.

uint16_t scheduleRHandler(TaxReturn &r, uint16_t event);  // record "R010", screens RQ, RC, RW

void printScheduleRPage1(TaxReturn &r);  // print entries 14 and 15 (forms/schr_print.cpp)
void printScheduleRPage2(TaxReturn &r);

inline constexpr FormRecord ScheduleRRecords[] = {{"R010 ", Selector::Single}};
inline constexpr FormRow ScheduleRRows[] = {
    {"RQ", 'S', 'A', scheduleRHandler}, {"RC", 'S', 'A', scheduleRHandler}, {"RW", 'S', 'A', scheduleRHandler},
};
inline constexpr FormMenuItem ScheduleRMenu[] = {
    {FormMenu::Schedules, "Sch |R - Credit for Elderly/Disabled", "RQ"},
};
inline constexpr FormPage ScheduleRPages[] = {
    {"SCHR1", PE_CALC, "", printScheduleRPage1},
    {"SCHR2", PE_CALC, "", printScheduleRPage2},
};
inline constexpr FormDescriptor ScheduleR = {"Schedule R", ScheduleRRecords, ScheduleRRows, ScheduleRPages,
                                             ScheduleRMenu};
