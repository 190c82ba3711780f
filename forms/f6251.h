// Form 6251 for 1993, alternative minimum tax: record "6251A" (screens 6251,
// 6251B and 6251C), one handler. The tax reaches Form 1040 line 48 through
// the return total totals::amt; lines 13, 17 and 24 are left in the return
// totals for the minimum-tax worksheets of Form 2441 and Schedule R.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots of record "6251A" are named in data/schemas/6251A.sch (rec6251A
// of schema.h). They are stored in every return file and are the print
// variables of the form: they must not change.

// Line 22 before any limit for a child: the exemption of filing status 1-5
// (another status counts as single), less 25 % of the amount by which the
// alternative minimum taxable income passes the status's threshold.
int32_t amtExemption(int32_t income, int status);
// Line 24: 26 % of the amount up to 175,000 (87,500 married filing
// separately), 28 % of the rest.
int32_t amtRate(int32_t amount, int status);

uint16_t form6251Handler(TaxReturn &r, uint16_t event);  // record "6251A", screens 6251 to 6251C

// Form 6251, print entry 26 (forms/f6251_print.cpp).
void printForm6251(TaxReturn &r);

inline constexpr FormRecord Form6251Records[] = {{"6251A", Selector::Single}};
inline constexpr FormRow Form6251Rows[] = {
    {"6251", 'S', 'A', form6251Handler}, {"6251B", 'S', 'A', form6251Handler},
    {"6251C", 'S', 'A', form6251Handler},
};
inline constexpr FormMenuItem Form6251Menu[] = {{FormMenu::Forms, "6251 - |G) Alternative Minimum Tax", "6251"}};
inline constexpr FormPage Form6251Pages[] = {{"6251", PE_CALC, "", printForm6251}};
inline constexpr FormDescriptor Form6251 = {"Form 6251", Form6251Records, Form6251Rows, Form6251Pages,
                                            Form6251Menu};
