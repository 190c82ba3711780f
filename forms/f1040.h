// Form 1040 for 1993: the front page (record "1040A", screens E, I, A) and
// the back page (record "1040B", screens T, C, O, P), the Tax Table and Tax
// Rate Schedules, the exemption amount and the standard deduction. Amounts
// are whole dollars; the tax schedules work in cents.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "print/printlists.h"

// Slots of record "1040A" (the front page). They are stored in every return
// file and are the print variables of the form: they must not change.
enum : int {
    FA_LINE7 = 1,             // 7 wages, salaries, tips
    FA_LINE8A = 2,            // 8a taxable interest
    FA_LINE9 = 3,             // 9 dividends
    FA_LINE10 = 4,            // 10 state and local refunds (entered)
    FA_LINE11 = 5,            // 11 alimony received (entered)
    FA_LINE12 = 6,            // 12 business income
    FA_LINE13 = 7,            // 13 capital gain or loss
    FA_LINE15 = 8,            // 15 other gains (entered)
    FA_LINE17B = 9,           // 17b taxable pensions
    FA_LINE18 = 10,           // 18 Schedule E
    FA_LINE19 = 11,           // 19 farm income
    FA_LINE20 = 12,           // 20 unemployment compensation (entered)
    FA_LINE21B = 13,          // 21b taxable social security benefits
    FA_LINE22 = 14,           // 22 other income
    FA_LINE14 = 16,           // 14 capital gain distributions
    FA_LINE8B = 17,           // 8b tax-exempt interest
    FA_LINE17A = 18,          // 17a pensions and annuities
    FA_LINE21A = 19,          // 21a social security benefits
    FA_LINE23 = 20,           // 23 total income
    FA_OTHER_ADJUSTMENTS = 21,  // entered, written beside line 30
    FA_PERFORMING_ARTIST = 22,  // Form 2106 qualified performing artist
    FA_LINE24A = 23,          // 24a your IRA deduction
    FA_LINE24B = 24,          // 24b spouse's IRA deduction
    FA_LINE26 = 25,           // 26 self-employed health insurance (entered)
    FA_LINE27 = 26,           // 27 Keogh and SEP deduction
    FA_LINE28 = 27,           // 28 penalty on early withdrawal (entered)
    FA_LINE29 = 28,           // 29 alimony paid (entered)
    FA_LINE30_WRITTEN = 29,   // the amount written beside line 30
    FA_LINE30 = 30,           // 30 total adjustments
    FA_LINE31 = 31,           // 31 adjusted gross income
    FA_KEOGH_TAXPAYER = 40,   // entered
    FA_KEOGH_SPOUSE = 41,     // entered
    FA_LINE25 = 42,           // 25 one-half of self-employment tax
    FA_BOXES_6A_6B = 51,      // boxes checked on 6a and 6b
    FA_CHILDREN_WITH = 52,    // 6c children who lived with you (entered)
    FA_CHILDREN_AWAY = 53,    // 6c children who did not (entered)
    FA_OTHER_DEPENDENTS = 54, // 6c other dependents (entered)
    FA_W2_WAGES = 57,
    FA_CARE_BENEFITS = 58,    // Form 2441 taxable benefits
    FA_LINE6E = 59,           // 6e total exemptions
    FA_LINE16A = 60,          // 16a IRA distributions
    FA_LINE16B = 61,          // 16b taxable IRA distributions
};

// Slots of record "1040B" (the back page); stored, must not change.
enum : int {
    FB_LINE32 = 0,            // 32 adjusted gross income
    FB_LINE33A = 1,           // 33a number of boxes checked
    FB_ITEMIZED = 2,          // Schedule A line 26
    FB_STANDARD = 3,          // standard deduction
    FB_LINE35 = 4,
    FB_LINE36 = 5,            // exemption amount
    FB_LINE37 = 6,            // taxable income
    FB_LINE38 = 7,            // tax
    FB_FORM8814 = 8,          // entered
    FB_FORM8615 = 9,
    FB_FORM4970 = 10,         // entered
    FB_FORM4972 = 11,         // entered
    FB_LINE34 = 13,
    FB_LINE39 = 14,
    FB_LINE40 = 15,
    FB_EARNED_FORMS = 16,     // dependent's earned income from the forms
    FB_EARNED_OTHER = 18,     // entered
    FB_EARNED_TOTAL = 19,
    FB_LINE41 = 20,
    FB_LINE42 = 21,
    FB_LINE43 = 22,           // entered
    FB_LINE44 = 23,
    FB_FORM3800 = 24,         // entered, 24-27 the other credits
    FB_FORM8396 = 25,
    FB_FORM8801 = 26,
    FB_OTHER_CREDIT = 27,
    FB_LINE45 = 32,
    FB_LINE46 = 33,
    FB_LINE47 = 34,
    FB_LINE48 = 35,
    FB_LINE49 = 36,
    FB_LINE50 = 37,
    FB_LINE51 = 38,           // entered
    FB_LINE53 = 39,
    FB_LINE52 = 40,
    FB_LINE54 = 41,
    FB_LINE55 = 42,           // entered
    FB_LINE56 = 43,
    FB_LINE57 = 44,           // entered
    FB_LINE58A = 45,
    FB_LINE59 = 46,
    FB_LINE58B = 47,          // entered
    FB_W2_WITHHELD = 48,
    FB_OTHER_WITHHELD = 49,   // entered
    FB_LINE60 = 51,
    FB_LINE61 = 52,
    FB_LINE62 = 53,
    FB_LINE63 = 54,
    FB_LINE64 = 55,
    FB_LINE65 = 56,           // entered
    FB_FORM4137_TAX = 70,
    FB_OTHER_TIP_TAX = 71,    // entered
    FB_FORM4255 = 74,         // entered, 74-76 the recapture taxes
    FB_FORM8611 = 75,
    FB_FORM8828 = 76,
    FB_OTHER_TAX = 77,        // entered, written into the line 53 description
    FB_APPLY_REQUEST = 82,    // entered: amount to apply to 1994
    FB_FORM2439 = 83,         // entered
    FB_FORM4136 = 84,         // entered
};

// Tax in whole dollars on taxable income for filing status 1-5: the Tax
// Table below 100,000 (the tax at the midpoint of the income's $25 or $50
// row), the Tax Rate Schedules from there. A status outside 1-5 is taxed as
// single.
int32_t taxFromTable(int32_t income, int status);

// Line 36: 2,350 for each exemption of ReturnTotals[20], less 2 % for each
// 2,500 (1,250 when filing separately) or part of it by which the adjusted
// gross income ReturnTotals[26] passes the threshold of the filing status.
int32_t exemptionAmount();

uint16_t f1040FrontHandler(uint16_t event);  // record "1040A", screens E, I, A
uint16_t f1040BackHandler(uint16_t event);   // record "1040B", screens T, C, O, P

// The printed pages (forms/f1040_print.cpp).
void printForm1040Page1();  // entry 2, record "1040A"
void printForm1040Page2();  // entry 3, record "1040B" and the preparer

inline constexpr FormRecord Form1040Records[] = {{"1040A", Selector::Single}, {"1040B", Selector::Single}};
inline constexpr FormHandler Form1040Handlers[] = {
    {SH_1040_FRONT, f1040FrontHandler},
    {SH_1040_BACK, f1040BackHandler},
};
inline constexpr FormPage Form1040Pages[] = {
    {2, "1040P1", printForm1040Page1},
    {3, "1040P2", printForm1040Page2},
};
inline constexpr FormDescriptor Form1040 = {"Form 1040", Form1040Records, Form1040Handlers, Form1040Pages,
                                            Form1040List};
