// Schedule A for 1993, itemized deductions: record "A010" (screens AM, AT,
// AI, AC, AO and the limitation worksheet AW), one handler for all six.
// Amounts are whole dollars; the result reaches Form 1040 line 34 through
// the return total itemized_deductions.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of record "A010" are named in
// data/schemas/A010.sch (recA010 of schema.h). They are stored in every
// return file and are the print variables of the form: they must not change.

// The limitation worksheet (worksheet_line1-10) from the total before the
// limitation (before_limitation) of the Schedule A record f of return r:
// answers line 26 and puts the reduction into r's total sched_a_reduction.
class RecordLines;
int32_t itemizedLimit(TaxReturn &r, const RecordLines &f);

uint16_t scheduleAHandler(TaxReturn &r, uint16_t event);  // record "A010", screens AM to AW

// Schedule A, print entry 4 (forms/scha_print.cpp).
void printScheduleA(TaxReturn &r);

inline constexpr FormRecord ScheduleARecords[] = {{"A010 ", Selector::Single}};
inline constexpr FormRow ScheduleARows[] = {
    {"AM", 'S', 'A', scheduleAHandler}, {"AT", 'S', 'A', scheduleAHandler}, {"AI", 'S', 'A', scheduleAHandler},
    {"AC", 'S', 'A', scheduleAHandler}, {"AO", 'S', 'A', scheduleAHandler}, {"AW", 'S', 'A', scheduleAHandler},
};
inline constexpr FormMenuItem ScheduleAMenu[] = {{FormMenu::Schedules, "Sch |A - Itemized Deductions", "AM"}};
inline constexpr FormPage ScheduleAPages[] = {{"SCHA", PE_CALC, "", printScheduleA}};
inline constexpr FormDescriptor ScheduleA = {"Schedule A", ScheduleARecords, ScheduleARows, ScheduleAPages,
                                             ScheduleAMenu};
