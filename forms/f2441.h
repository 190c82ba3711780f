// Form 2441 for 1993, child and dependent care expenses: record "2441A" on
// screens 2441 (Part I, the care providers), 2441B (Part II, the credit),
// 2441C and 2441D (Part III, dependent care benefits) and 2441E (the
// worksheet that limits the credit with Form 6251). The credit goes to Form
// 1040 line 41, the taxable benefits to line 7.
#pragma once
#include <cstdint>

#include "core/form.h"

// The slots and text fields of record "2441A" are named in
// data/schemas/2441A.sch (rec2441A of schema.h), by the lines of the 1993
// form.

// The percentage of line 9 for an adjusted gross income: 30 up to 10,000,
// one less for each further 2,000 or part of it, 20 above 28,000; 0 for an
// income of 0 or less.
int32_t creditPercent(int32_t adjustedGrossIncome);

uint16_t f2441Handler(TaxReturn &r, uint16_t event);  // record "2441A", screens 2441 to 2441E

void printForm2441Page1(TaxReturn &r);  // print entries 20 and 21 (forms/f2441_print.cpp)
void printForm2441Page2(TaxReturn &r);

inline constexpr FormRecord Form2441Records[] = {{"2441A", Selector::Single}};
inline constexpr FormRow Form2441Rows[] = {
    {"2441", 'S', 'A', f2441Handler}, {"2441B", 'S', 'A', f2441Handler}, {"2441C", 'S', 'A', f2441Handler},
    {"2441D", 'S', 'A', f2441Handler}, {"2441E", 'S', 'A', f2441Handler},
};
inline constexpr FormMenuItem Form2441Menu[] = {
    {FormMenu::Forms, "2441 - |C) Child/Dependent Care Exp", "2441"},
};
inline constexpr FormPage Form2441Pages[] = {
    {"2441P1", PE_CALC, "", printForm2441Page1},
    {"2441P2", PE_CALC, "", printForm2441Page2},
};
inline constexpr FormDescriptor Form2441 = {"Form 2441", Form2441Records, Form2441Rows, Form2441Pages,
                                            Form2441Menu};
