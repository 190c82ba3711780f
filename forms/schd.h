// Schedule D for 1993, capital gains and losses, and the capital gain tax
// worksheet of Form 1040 line 38: records "D010" (short-term part, screens
// DS and DS2), "D020" (long-term part, screens DL and DL2), "D030" (the
// summary with the loss limit, screen DSUM) and "D060" (the worksheet,
// screen DW), each with its handler. Which parts are stored is published in
// bits 0x10, 0x20 and 0x40 of the return total presence_bits.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of records "D010" (short-term part), "D020"
// (long-term part), "D030" (summary) and "D060" (the capital gain tax
// worksheet) are named in data/schemas/D010.sch to D060.sch (recD010 to
// recD060 of schema.h). "D010" and "D020" share one layout, each named by
// its own lines. They are stored in every return file and are the print
// variables of the form: they must not change.

// The worksheet into record f, laid out as "D060" (applies, threshold and
// its lines; line 3 is entered), for taxable income, net capital gain and
// filing status 1-5 (another status counts as single).
class RecordLines;
void capitalGainWorksheet(const RecordLines &f, int32_t taxable, int32_t gain, int status);

uint16_t scheduleDShortHandler(TaxReturn &r, uint16_t event);      // record "D010", screens DS, DS2
uint16_t scheduleDLongHandler(TaxReturn &r, uint16_t event);       // record "D020", screens DL, DL2
uint16_t scheduleDSummaryHandler(TaxReturn &r, uint16_t event);    // record "D030", screen DSUM
uint16_t scheduleDWorksheetHandler(TaxReturn &r, uint16_t event);  // record "D060", screen DW

// Schedule D pages 1 and 2, print entries 8 and 9 (forms/schd_print.cpp).
void printScheduleDPage1(TaxReturn &r);
void printScheduleDPage2(TaxReturn &r);

inline constexpr FormRecord ScheduleDRecords[] = {
    {"D010 ", Selector::Single}, {"D020 ", Selector::Single}, {"D030 ", Selector::Single}, {"D060 ", Selector::Single}};
inline constexpr FormRow ScheduleDRows[] = {
    {"DS", 'S', 'A', scheduleDShortHandler}, {"DL", 'S', 'A', scheduleDLongHandler},
    {"DSUM", 'S', 'A', scheduleDSummaryHandler}, {"DS2", 'S', 'A', scheduleDShortHandler},
    {"DL2", 'S', 'A', scheduleDLongHandler}, {"DW", 'S', 'A', scheduleDWorksheetHandler},
};
inline constexpr FormMenuItem ScheduleDMenu[] = {
    {FormMenu::Schedules, "Sch |D - Capital Gains and Losses", "DS"},
};
inline constexpr FormPage ScheduleDPages[] = {
    {"SCHD1", PE_CALC, "", printScheduleDPage1},
    {"SCHD2", PE_CALC, "", printScheduleDPage2},
};
inline constexpr FormDescriptor ScheduleD = {"Schedule D", ScheduleDRecords, ScheduleDRows, ScheduleDPages,
                                             ScheduleDMenu};
