// Form 8829 for 1993, expenses for business use of your home: one instance
// per business (record "8829A" + letter A-Z, screens 8829 to 8829D), tied to
// the Schedule C of the same letter: it takes that business's name, owner
// and line 29, and its line 34 becomes that Schedule C's line 30.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of record "8829A" are named in
// data/schemas/8829A.sch (rec8829A of schema.h): percentages hold two
// decimals (10,000 is 100.00 %), line 6 four (10,000 is 1.0000), the
// depreciation percentage three (3,175 is 3.175 %). They are stored in every
// return file and printed by the layout: they must not change.

uint16_t form8829Handler(TaxReturn &r, uint16_t event);  // record "8829A", screens 8829 to 8829D

// The printed form (forms/f8829_print.cpp).
void printForm8829(TaxReturn &r);  // entry 29

inline constexpr FormRecord Form8829Records[] = {{"8829A", Selector::Multi}};
inline constexpr FormRow Form8829Rows[] = {
    {"8829", 'S', 'C', form8829Handler}, {"8829B", 'S', 'C', form8829Handler},
    {"8829C", 'S', 'C', form8829Handler}, {"8829D", 'S', 'C', form8829Handler},
};
inline constexpr FormMenuItem Form8829Menu[] = {{FormMenu::Forms, "8829 - |J) Business Use of Home", "8829"}};
inline constexpr FormPage Form8829Pages[] = {{"8829", PE_CALC, "8829A", printForm8829}};
inline constexpr FormDescriptor Form8829 = {"Form 8829", Form8829Records, Form8829Rows, Form8829Pages,
                                            Form8829Menu};
