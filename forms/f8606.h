// Form 8606 for 1993, nondeductible IRA contributions and IRA basis: one
// record "8606A" per person (selector "T" or "S"), screen 8606. Splits the
// year's IRA distributions into the nontaxable part (in proportion to the
// basis) and the taxable part, for Form 1040 lines 16a and 16b.
#pragma once
#include <cstdint>

#include "core/form.h"

// The slots of record "8606A" are named in data/schemas/8606A.sch
// (rec8606A of schema.h), by the lines of the 1993 form.

uint16_t f8606Handler(TaxReturn &r, uint16_t event);  // record "8606A" + T or S, screen 8606

void printForm8606(TaxReturn &r);  // print entry 27, per person (forms/f8606_print.cpp)

inline constexpr FormRecord Form8606Records[] = {{"8606A", Selector::Person}};
inline constexpr FormRow Form8606Rows[] = {{"8606", 'S', 'T', f8606Handler}};
inline constexpr FormMenuItem Form8606Menu[] = {
    {FormMenu::Forms, "8606 - |H) Nondeductible IRA Contrib", "8606"},
};
inline constexpr FormPage Form8606Pages[] = {{"8606", PE_CALC, "8606A", printForm8606}};
inline constexpr FormDescriptor Form8606 = {"Form 8606", Form8606Records, Form8606Rows, Form8606Pages,
                                            Form8606Menu};
