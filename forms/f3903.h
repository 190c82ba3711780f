// Form 3903 for 1993, moving expenses: direct moving costs, travel with 80 %
// of meals, and the indirect costs (house hunting, temporary quarters, sale
// and purchase of homes) within their dollar limits. Record "3903A"
// (selector blank), screens 3903, 3903B and 3903C; the deduction goes to
// Schedule A line 18 through the return total moving_expenses.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of record "3903A" are named in
// data/schemas/3903A.sch (rec3903A of schema.h). They are stored in every
// return file and are the print variables of the form: they must not
// change.

uint16_t f3903Handler(TaxReturn &r, uint16_t event);

void printForm3903(TaxReturn &r);  // entry 22 (forms/f3903_print.cpp)

inline constexpr FormRecord Form3903Records[] = {{"3903A", Selector::Single}};
inline constexpr FormRow Form3903Rows[] = {
    {"3903", 'S', 'A', f3903Handler}, {"3903B", 'S', 'A', f3903Handler}, {"3903C", 'S', 'A', f3903Handler},
};
inline constexpr FormMenuItem Form3903Menu[] = {{FormMenu::Forms, "3903 - |D) Moving Expenses", "3903"}};
inline constexpr FormPage Form3903Pages[] = {{"3903", 0, "", printForm3903}};
inline constexpr FormDescriptor Form3903 = {"Form 3903", Form3903Records, Form3903Rows, Form3903Pages,
                                            Form3903Menu};
