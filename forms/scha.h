// Schedule A for 1993, itemized deductions: record "A010" (screens AM, AT,
// AI, AC, AO and the limitation worksheet AW), one handler for all six.
// Amounts are whole dollars; the result reaches Form 1040 line 34 through
// ReturnTotals[44].
#pragma once
#include <cstdint>

#include "core/form.h"
#include "print/printlists.h"

// Slots of record "A010". They are stored in every return file and are the
// print variables of the form: they must not change.
enum : int {
    SA_LINE2 = 0,             // 2 (and 22) adjusted gross income, Form 1040 line 32
    SA_MEDICAL_ITEM = 1,      // 1-4 the medical items (entered)
    SA_LINE1 = 5,             // 1 medical and dental expenses
    SA_LINE3 = 6,             // 3 7.5 % of line 2
    SA_LINE4 = 7,             // 4 medical deduction
    SA_LINE5 = 8,             // 5 state and local income taxes
    SA_LINE6 = 9,             // 6 real estate taxes (entered)
    SA_LINE7 = 10,            // 7 other taxes (entered)
    SA_LINE8 = 11,            // 8 taxes
    SA_LINE9A = 14,           // 9a mortgage interest on Form 1098 (entered)
    SA_LINE9B = 15,           // 9b mortgage interest not on Form 1098 (entered)
    SA_LINE10 = 16,           // 10 points (entered)
    SA_LINE11 = 17,           // 11 investment interest (entered)
    SA_LINE12 = 20,           // 12 interest
    SA_GIFTS_ENTERED = 23,    // the gift amounts as entered
    SA_LINE13 = 24,           // 13 gifts by cash or check, as allowed
    SA_LINE14 = 25,           // 14 other than by cash or check, as allowed
    SA_LINE15 = 26,           // 15 carryover from the prior year, as allowed
    SA_GIFTS_DISALLOWED = 27, // cut by the limits of adjusted gross income
    SA_LINE16 = 32,           // 16 gifts
    SA_LINE19 = 33,           // 19 unreimbursed employee expenses
    SA_LINE20 = 34,           // 20 other expenses
    SA_LINE17 = 35,           // 17 casualty or theft losses (entered)
    SA_LINE18 = 36,           // 18 moving expenses, Form 3903
    SA_LINE21 = 39,           // 21 lines 19 + 20
    SA_LINE23 = 40,           // 23 2 % of line 22
    SA_LINE24 = 41,           // 24 miscellaneous deduction
    SA_IMPAIRMENT = 42,       // impairment-related work expenses, Form 2106
    SA_LINE25_OTHER = 43,     // other line 25 item (entered)
    SA_GAMBLING = 44,         // gambling losses (entered)
    SA_LINE25 = 47,           // 25 other miscellaneous deductions
    SA_BEFORE_LIMIT = 48,     // total before the limitation
    SA_LINE26 = 50,           // 26 total itemized deductions
    SA_FORM2106 = 51,         // line 19: Form 2106 unreimbursed expenses
    SA_LINE19_ITEM = 52,      // 52, 53 other line 19 items (entered)
    SA_LINE20_ITEM = 54,      // 54, 55 line 20 items (entered)
    SA_W2_TAXES = 60,         // line 5: state and local tax withheld on the W-2 forms
    SA_OTHER_INCOME_TAX = 61, // line 5: other state and local income taxes (entered)
    SA_GIFT_KIND = 70,        // 70-75 gift items: 1 cash or check, 2 other, 3 carryover
    SA_GIFT_LIMIT = 76,       // 76-81 gift items: 20, 30 or 50 % of adjusted gross income
    SA_GIFT_AMOUNT = 82,      // 82-87 gift items: amount (entered)
    SA_GIFT_ALLOWED = 88,     // 88-93 gift items: amount allowed
    SA_WORKSHEET = 101,       // 101-110 limitation worksheet lines 1-10
};
constexpr int MedicalItems = 4, GiftItems = 6;
constexpr int SA_WS_LINE1 = SA_WORKSHEET, SA_WS_LINE10 = SA_WORKSHEET + 9;

// The limitation worksheet (slots 101-110) from the total before the
// limitation (slot 48) of the current record: answers line 26 and puts the
// reduction into ReturnTotals[41].
int32_t itemizedLimit();

uint16_t scheduleAHandler(uint16_t event);  // record "A010", screens AM to AW

// Schedule A, print entry 4 (forms/scha_print.cpp).
void printScheduleA();

inline constexpr FormRecord ScheduleARecords[] = {{"A010 ", Selector::Single}};
inline constexpr FormHandler ScheduleAHandlers[] = {{SH_SCHED_A, scheduleAHandler}};
inline constexpr FormPage ScheduleAPages[] = {{4, "SCHA", printScheduleA}};
inline constexpr FormDescriptor ScheduleA = {"Schedule A", ScheduleARecords, ScheduleAHandlers, ScheduleAPages,
                                             ScheduleAList};
