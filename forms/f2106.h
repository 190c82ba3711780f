// Form 2106 for 1993, employee business expenses: one record per person
// ("2106A" + "T" or "S", screens 2106 to 2106E). Vehicles by the 28-cent
// standard mileage rate or by actual expenses with depreciation, the
// reimbursements, the 20 % cut of meals and entertainment. The result goes
// to Schedule A line 19, to Schedule A line 25 (impairment-related work
// expenses) or to Form 1040 line 30 (qualified performing artists); excess
// reimbursements go to wages.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of record "2106A" are named in
// data/schemas/2106A.sch (rec2106A of schema.h); vehicle (b) is element 1
// of the runs of two. They are stored in every return file and are the
// print variables of the form: they must not change.

uint16_t f2106Handler(TaxReturn &r, uint16_t event);

// The printed pages (forms/f2106_print.cpp).
void printForm2106Page1(TaxReturn &r);  // entry 17
void printForm2106Page2(TaxReturn &r);  // entry 18

inline constexpr FormRecord Form2106Records[] = {{"2106A", Selector::Person}};
inline constexpr FormRow Form2106Rows[] = {
    {"2106", 'S', 'T', f2106Handler}, {"2106B", 'S', 'T', f2106Handler}, {"2106C", 'S', 'T', f2106Handler},
    {"2106D", 'S', 'T', f2106Handler}, {"2106E", 'S', 'T', f2106Handler},
};
inline constexpr FormMenuItem Form2106Menu[] = {
    {FormMenu::Forms, "2106 - |A) Employee Business Expense", "2106"},
};
inline constexpr FormPage Form2106Pages[] = {
    {"2106P1", 0, "2106A", printForm2106Page1},
    {"2106P2", 0, "2106A", printForm2106Page2},
};
inline constexpr FormDescriptor Form2106 = {"Form 2106", Form2106Records, Form2106Rows, Form2106Pages,
                                            Form2106Menu};
