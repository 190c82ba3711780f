// Schedule SE for 1993 (Section B, the long schedule), self-employment tax:
// one instance per person (record "S010" + "T" taxpayer or "S" spouse,
// screens SE, ST, SO) from that person's Schedules C and F, with the 1993
// bases (57,600 for social security, 135,000 for Medicare) less the wages
// already taxed, the farm and nonfarm optional methods, and the tax with
// its half for Form 1040 lines 47 and 25.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of record "S010" are named in
// data/schemas/S010.sch (recS010 of schema.h). They are stored in every
// return file and are the print variables of the form: they must not change.

uint16_t scheduleSEHandler(TaxReturn &r, uint16_t event);  // record "S010", screens SE, ST, SO

// The printed schedule (forms/schse_print.cpp).
void printScheduleSE(TaxReturn &r);  // entry 16

inline constexpr FormRecord ScheduleSERecords[] = {{"S010 ", Selector::Person}};
inline constexpr FormRow ScheduleSERows[] = {
    {"SE", 'S', 'T', scheduleSEHandler}, {"ST", 'S', 'T', scheduleSEHandler},
    {"SO", 'S', 'T', scheduleSEHandler},
};
inline constexpr FormMenuItem ScheduleSEMenu[] = {{FormMenu::Schedules, "Sch |SE - Self-Employment Tax", "SE"}};
inline constexpr FormPage ScheduleSEPages[] = {{"SCHSE", PE_CALC, "S010 ", printScheduleSE}};
inline constexpr FormDescriptor ScheduleSE = {"Schedule SE", ScheduleSERecords, ScheduleSERows, ScheduleSEPages,
                                              ScheduleSEMenu};
