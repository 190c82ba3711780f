// Form 1040 for 1993: the front page (record "1040A", screens E, I, A) and
// the back page (record "1040B", screens T, C, O, P), the Tax Table and Tax
// Rate Schedules, the exemption amount and the standard deduction. Amounts
// are whole dollars; the tax schedules work in cents.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of records "1040A" (the front page) and "1040B"
// (the back page) are named in data/schemas/1040A.sch and 1040B.sch
// (rec1040A and rec1040B of schema.h). They are stored in every return file
// and are the print variables of the form: they must not change.

// Tax in whole dollars on taxable income for filing status 1-5: the Tax
// Table below 100,000 (the tax at the midpoint of the income's $25 or $50
// row), the Tax Rate Schedules from there. A status outside 1-5 is taxed as
// single.
int32_t taxFromTable(int32_t income, int status);

// Line 36: 2,350 for each exemption of the return total
// totals::total_exemptions, less 2 % for each 2,500 (1,250 when filing
// separately) or part of it by which the adjusted gross income totals::agi
// passes the threshold of the return's filing status.
int32_t exemptionAmount(const TaxReturn &r);

uint16_t f1040FrontHandler(TaxReturn &r, uint16_t event);  // record "1040A", screens E, I, A
uint16_t f1040BackHandler(TaxReturn &r, uint16_t event);   // record "1040B", screens T, C, O, P

// The printed pages (forms/f1040_print.cpp).
void printForm1040Page1(TaxReturn &r);  // entry 2, record "1040A"
void printForm1040Page2(TaxReturn &r);  // entry 3, record "1040B" and the preparer

inline constexpr FormRecord Form1040Records[] = {{"1040A", Selector::Single}, {"1040B", Selector::Single}};
inline constexpr FormRow Form1040Rows[] = {
    {"E", 'S', 'A', f1040FrontHandler}, {"I", 'S', 'A', f1040FrontHandler}, {"A", 'S', 'A', f1040FrontHandler},
    {"T", 'S', 'A', f1040BackHandler}, {"C", 'S', 'A', f1040BackHandler}, {"O", 'S', 'A', f1040BackHandler},
    {"P", 'S', 'A', f1040BackHandler},
};
inline constexpr FormMenuItem Form1040Menu[] = {
    {FormMenu::Form1040, "|Exemptions", "E"},
    {FormMenu::Form1040, "|Income", "I"},
    {FormMenu::Form1040, "|Adjustments", "A"},
    {FormMenu::Form1040, "|Tax Computation", "T"},
    {FormMenu::Form1040, "|Credits", "C"},
    {FormMenu::Form1040, "|Other Taxes", "O"},
    {FormMenu::Form1040, "|Payments, Refund/Amt Due", "P"},
};
inline constexpr FormPage Form1040Pages[] = {
    {"1040P1", PE_CALC | PE_1040, "", printForm1040Page1},
    {"1040P2", PE_CALC | PE_1040, "", printForm1040Page2},
};
inline constexpr FormDescriptor Form1040 = {"Form 1040", Form1040Records, Form1040Rows, Form1040Pages,
                                            Form1040Menu};
