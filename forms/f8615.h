// Form 8615 for 1993, tax for children under age 14 with investment income
// of more than 1,200, on the child's return: record "8615A" (screens 8615,
// 8615B and 8615C), one handler. Line 18 becomes the tax of Form 1040 line
// 38 through the return total totals::form8615_tax.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of record "8615A" are named in
// data/schemas/8615A.sch (rec8615A of schema.h). They are stored in every
// return file and are the print variables of the form: they must not change.

// The tax on a taxable amount at filing status 1-5 as Form 1040 line 38
// figures it: the capital gain tax worksheet when it applies to the amount
// and the net capital gain, else the Tax Table or Tax Rate Schedules.
// worksheet tells which gave the tax.
struct TaxFigured {
    int32_t tax;
    bool worksheet;
};
TaxFigured taxWithWorksheet(int status, int32_t taxable, int32_t gain);

// The one field the handler checks: the parent's filing status.
constexpr int Form8615CheckParentStatus = 1;

uint16_t form8615Handler(TaxReturn &r, uint16_t event);  // record "8615A", screens 8615 to 8615C

// Form 8615, print entry 28 (forms/f8615_print.cpp).
void printForm8615(TaxReturn &r);

inline constexpr FormRecord Form8615Records[] = {{"8615A", Selector::Single}};
inline constexpr FormRow Form8615Rows[] = {
    {"8615", 'S', 'A', form8615Handler}, {"8615B", 'S', 'A', form8615Handler},
    {"8615C", 'S', 'A', form8615Handler},
};
inline constexpr FormMenuItem Form8615Menu[] = {
    {FormMenu::Forms, "8615 - |I) Under Age 14 Investmt Income", "8615"},
};
inline constexpr FormPage Form8615Pages[] = {{"8615", PE_CALC, "", printForm8615}};
inline constexpr FormDescriptor Form8615 = {"Form 8615", Form8615Records, Form8615Rows, Form8615Pages,
                                            Form8615Menu};
