// Schedule D for 1993, capital gains and losses, and the capital gain tax
// worksheet of Form 1040 line 38: records "D010" (short-term part, screens
// DS and DS2), "D020" (long-term part, screens DL and DL2), "D030" (the
// summary with the loss limit, screen DSUM) and "D060" (the worksheet,
// screen DW), each with its handler. Which parts are stored is published in
// bits 0x10, 0x20 and 0x40 of ReturnTotals[45].
#pragma once
#include <cstdint>

#include "core/form.h"
#include "print/printlists.h"

// Slots of records "D010" and "D020", which share one layout: the line
// numbers are those of the short-term part, the long-term part's follow in
// brackets. Stored, must not change.
enum : int {
    SD_LINE3 = 10,             // 3 [11] total sales price amounts, column (d)
    SD_LINE4_LOSSES = 12,      // 4 [12] losses of the forms, column (f)
    SD_LINE4_GAINS = 13,       // 4 [12] gains of the forms, column (g)
    SD_LINE5_LOSS = 14,        // 5 [13] partnerships, S corporations, fiduciaries (entered, negative)
    SD_LINE5_GAIN = 15,        // 5 [13] (entered)
    SD_DISTRIBUTIONS = 17,     // [14] capital gain distributions (long-term only)
    SD_CARRYOVER = 18,         // 6 [15] loss carryover from 1992 (entered, negative)
    SD_FORM_GAIN = 20,         // Form 6252 [Form 4797] gain (entered)
    SD_FORM2119 = 21,          // Form 2119 gain
    SD_FORM2439 = 22,          // [Form 2439] gain (entered)
    SD_FORM6252_LONG = 23,     // [Form 6252] gain (entered)
    SD_GAIN_4684 = 24,         // 24-26 gains from Forms 4684, 6781, 8824 (entered)
    SD_LOSS_4684 = 27,         // 27-29 losses from Forms 4684, 6781, 8824 (entered, negative)
    SD_LINE7_F = 30,           // 7 [16] column (f) total
    SD_LINE7_G = 31,           // 7 [16] column (g) total
    SD_LINE8 = 32,             // 8 [17] net short-term [long-term] gain or loss
    SD_SALES = 40,             // 40-42 rows 1-3: (d) sales price (entered)
    SD_CONT_TOTAL_SALES = 43,  // 2 [10] line 21 [23]: continuation total of (d)
    SD_CONT_SALES = 45,        // 45-56 continuation rows 1-12: (d) (entered)
    SD_BASIS = 60,             // 60-62 rows 1-3: (e) cost or other basis (entered)
    SD_CONT_BASIS = 65,        // 65-76 continuation rows: (e) (entered)
    SD_LOSS = 80,              // 80-82 rows 1-3: (f) loss
    SD_CONT_TOTAL_LOSS = 83,   // 2 [10] line 21 [23]: continuation total of (f)
    SD_CONT_LOSS = 85,         // 85-96 continuation rows: (f)
    SD_GAIN = 100,             // 100-102 rows 1-3: (g) gain
    SD_CONT_TOTAL_GAIN = 103,  // 2 [10] line 21 [23]: continuation total of (g)
    SD_CONT_GAIN = 105,        // 105-116 continuation rows: (g)
};
constexpr int FirstRows = 3, ContinuationRows = 12;
// Text positions (from 1) of the rows: description 13, dates 8 characters.
constexpr int SdPosContinuationUsed = 10;  // "Y" when a continuation row is used, else "N"
constexpr int SdPosDescription = 30, SdPosAcquired = 44, SdPosSold = 52, SdRowStep = 30;
constexpr int SdPosContDescription = 180, SdPosContAcquired = 194, SdPosContSold = 202;

// Slots of record "D030".
enum : int {
    SD_LINE18 = 1,  // 18 net gain or loss of both parts
    SD_LINE19 = 2,  // 19 the loss allowed
};

// Slots of record "D060", the capital gain tax worksheet: line n in slot n,
// but line 3 (the amount of Form 4952 line 4e) is entered in slot 15; slot 3
// holds the taxable income above which the worksheet is used.
enum : int {
    SW_APPLIES = 0,      // 1 when the worksheet gives the tax
    SW_LINE1 = 1,        // taxable income
    SW_LINE2 = 2,        // net capital gain
    SW_THRESHOLD = 3,
    SW_LINE4 = 4,
    SW_LINE5 = 5,
    SW_LINE6 = 6,        // the floor of the 28 % bracket
    SW_LINE7 = 7,
    SW_LINE8 = 8,
    SW_LINE9 = 9,
    SW_LINE10 = 10,
    SW_LINE11 = 11,
    SW_LINE12 = 12,
    SW_LINE13 = 13,      // the tax for Form 1040 line 38
    SW_FORM4952 = 15,    // line 3 (entered)
    SW_TAXABLE = 40,     // Form 1040 line 37
};

// The worksheet into slots 0-13 of the current record, for taxable income,
// net capital gain and filing status 1-5 (another status counts as single).
void capitalGainWorksheet(int32_t taxable, int32_t gain, int status);

uint16_t scheduleDShortHandler(uint16_t event);      // record "D010", screens DS, DS2
uint16_t scheduleDLongHandler(uint16_t event);       // record "D020", screens DL, DL2
uint16_t scheduleDSummaryHandler(uint16_t event);    // record "D030", screen DSUM
uint16_t scheduleDWorksheetHandler(uint16_t event);  // record "D060", screen DW

// Schedule D pages 1 and 2, print entries 8 and 9 (forms/schd_print.cpp).
void printScheduleDPage1();
void printScheduleDPage2();

inline constexpr FormRecord ScheduleDRecords[] = {
    {"D010 ", Selector::Single}, {"D020 ", Selector::Single}, {"D030 ", Selector::Single}, {"D060 ", Selector::Single}};
inline constexpr FormHandler ScheduleDHandlers[] = {
    {SH_SCHED_D_SHORT, scheduleDShortHandler},
    {SH_SCHED_D_LONG, scheduleDLongHandler},
    {SH_SCHED_D_SUM, scheduleDSummaryHandler},
    {SH_SCHED_D_WS, scheduleDWorksheetHandler},
};
inline constexpr FormPage ScheduleDPages[] = {{8, "SCHD1", printScheduleDPage1}, {9, "SCHD2", printScheduleDPage2}};
inline constexpr FormDescriptor ScheduleD = {"Schedule D", ScheduleDRecords, ScheduleDHandlers, ScheduleDPages,
                                             ScheduleDList};
