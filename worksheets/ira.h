// The IRA deduction worksheets, record "W060" (screens WI, WI1, WI2 and
// WI2N): the 1993 IRA deduction and nondeductible contributions of the
// taxpayer and the spouse, with the spousal IRA and the limits for active
// participants in a retirement plan. Passes Form 1040 lines 24a and 24b
// and Form 8606 line 1.
#pragma once
#include <cstdint>

#include "core/form.h"

// The slots and text fields of record "W060" are named in
// data/schemas/W060.sch (recW060 of schema.h); each person's column is a
// pair, the spouse's 30 slots after the taxpayer's.

uint16_t iraHandler(TaxReturn &r, uint16_t event);  // record "W060", screens WI, WI1, WI2, WI2N

void printIraWorksheet(TaxReturn &r);  // print entry 36 (worksheets/ira_print.cpp)

inline constexpr FormRecord IraRecords[] = {{"W060 ", Selector::Single}};
inline constexpr FormRow IraRows[] = {
    {"WI", 'S', 'A', iraHandler}, {"WI1", 'S', 'A', iraHandler}, {"WI2", 'S', 'A', iraHandler},
    {"WI2N", 'S', 'A', iraHandler},
};
inline constexpr FormMenuItem IraMenu[] = {{FormMenu::Worksheets, "|IRA's", "WI"}};
inline constexpr FormPage IraPages[] = {{"IRA", PE_CALC, "", printIraWorksheet}};
inline constexpr FormDescriptor IraWorksheets = {"IRA worksheets", IraRecords, IraRows, IraPages, IraMenu};
