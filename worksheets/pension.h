// The pensions and annuities worksheet, record "W040" (screens WP and WP2):
// the taxable part of up to three annuities by the 1993 simplified general
// rule, with further amounts, for Form 1040 lines 17a and 17b.
#pragma once
#include <cstdint>

#include "core/form.h"

// The slots and text fields of record "W040" are named in
// data/schemas/W040.sch (recW040 of schema.h): the three annuity columns are
// the runs over recW040::annuity.

// Monthly payments of the simplified general rule by the age at the
// annuity starting date (0, not entered, and less give 0).
int32_t paymentsByAge(int32_t age);

uint16_t pensionHandler(TaxReturn &r, uint16_t event);  // record "W040", screens WP and WP2

void printPensionWorksheet(TaxReturn &r);  // print entry 34 (worksheets/pension_print.cpp)

inline constexpr FormRecord PensionRecords[] = {{"W040 ", Selector::Single}};
inline constexpr FormRow PensionRows[] = {{"WP", 'S', 'A', pensionHandler}, {"WP2", 'S', 'A', pensionHandler}};
inline constexpr FormMenuItem PensionMenu[] = {{FormMenu::Worksheets, "|Pensions & Annuities", "WP"}};
inline constexpr FormPage PensionPages[] = {{"PENSION", 0, "", printPensionWorksheet}};
inline constexpr FormDescriptor PensionWorksheet = {"Pensions and annuities worksheet", PensionRecords,
                                                    PensionRows, PensionPages, PensionMenu};
