// Schedule SE for 1993 (Section B, the long schedule), self-employment tax:
// one instance per person (record "S010" + "T" taxpayer or "S" spouse,
// screens SE, ST, SO) from that person's Schedules C and F, with the 1993
// bases (57,600 for social security, 135,000 for Medicare) less the wages
// already taxed, the farm and nonfarm optional methods, and the tax with
// its half for Form 1040 lines 47 and 25.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "print/printlists.h"

// Slots of record "S010": the lines of the 1993 form. Stored in every
// return file and printed by the layout: they must not change.
enum : int {
    SE_GROSS_FARM = 6,       // gross farm income (Schedules F and other)
    SE_GROSS_NONFARM = 7,    // gross nonfarm income (Schedules C and other)
    SE_LINE16 = 10,          // optional-method maximum, 1,600
    SE_LINE17 = 11,          // farm optional amount
    SE_LINE18 = 12,
    SE_LINE19 = 13,          // nonfarm optional amount
    SE_FARM_SCHEDULES = 21,  // net farm profit of the person's Schedules F
    SE_FARM_OTHER = 22,      // other net farm earnings, partnerships (entered)
    SE_NONFARM_SCHEDULES = 23,  // net profit of the person's Schedules C
    SE_NONFARM_OTHER = 24,   // other nonfarm earnings (entered)
    SE_LINE1 = 30,
    SE_LINE2 = 31,
    SE_LINE3 = 32,
    SE_LINE4A = 33,
    SE_LINE4B = 34,
    SE_LINE4C = 35,
    SE_GROSS_FARM_SCHEDULES = 42,
    SE_GROSS_FARM_OTHER = 43,     // (entered)
    SE_GROSS_NONFARM_SCHEDULES = 44,
    SE_GROSS_NONFARM_OTHER = 45,  // (entered)
    SE_LINE6 = 60,           // net earnings from self-employment
    SE_LINE7 = 61,           // 57,600
    SE_LINE8C = 62,
    SE_LINE9 = 63,
    SE_LINE10 = 64,          // social security part, 12.4 %
    SE_LINE11 = 65,          // 135,000
    SE_LINE12C = 66,
    SE_LINE13 = 67,
    SE_LINE14 = 68,          // Medicare part, 2.9 %
    SE_LINE15 = 70,          // self-employment tax
    SE_LINE5A = 71,          // church employee income (W-2)
    SE_LINE5B = 72,
    SE_LINE8A = 73,
    SE_LINE8B = 74,          // Form 4137 tips subject to social security tax
    SE_LINE12A = 75,
    SE_LINE12B = 76,         // Form 4137 tips subject to Medicare tax
    SE_SS_WAGES = 77,        // W-2 social security wages and tips
    SE_MEDICARE_WAGES = 78,  // W-2 Medicare wages
    SE_RAILROAD_AGAIN = 79,  // slot 80 on line 12a
    SE_RAILROAD = 80,        // railroad retirement (tier 1) compensation (entered)
};

uint16_t scheduleSEHandler(uint16_t event);  // record "S010", screens SE, ST, SO

// The printed schedule (forms/schse_print.cpp).
void printScheduleSE();  // entry 16

inline constexpr FormRecord ScheduleSERecords[] = {{"S010 ", Selector::Person}};
inline constexpr FormHandler ScheduleSEHandlers[] = {{SH_SCHED_SE, scheduleSEHandler}};
inline constexpr FormPage ScheduleSEPages[] = {{16, "SCHSE", printScheduleSE}};
inline constexpr FormDescriptor ScheduleSE = {"Schedule SE", ScheduleSERecords, ScheduleSEHandlers, ScheduleSEPages,
                                              ScheduleSEList};
