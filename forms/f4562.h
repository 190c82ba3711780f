// Form 4562 for 1993, depreciation and amortization: one instance per
// business or activity (letters A-Z), each made of three records with that
// letter: "4562A" (screens 4562, 4562B, 4562C: section 179, MACRS, other
// depreciation and the summary), "4562B" (screen 4562D: listed property,
// whose totals are carried to the front record) and "4562C" (screens 4562E
// and 4562F: vehicle information and amortization). Nothing goes to
// ReturnTotals: the totals are printed and typed where they belong.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "print/printlists.h"

// Slots of record "4562A" (Parts I to IV). Stored in every return file and
// printed by the layouts: they must not change.
enum : int {
    FD_LINE6_COST = 1,       // 6 two items: cost (1, 2), elected cost (3, 4) (entered)
    FD_LINE6_ELECTED = 3,
    FD_LINE14_BASIS = 10,    // 14a-14f basis (10-15); 14g 16, 17; 14h 18, 19 (entered)
    FD_LINE14G_BASIS = 16,
    FD_LINE14H_BASIS = 18,
    FD_LINE14_DEDUCTION = 20,  // 14a-14f deduction (20-25); 14g 26, 27; 14h 28, 29 (entered)
    FD_LINE14G_DEDUCTION = 26,
    FD_LINE14H_DEDUCTION = 28,
    FD_LINE15A = 30,         // 15a-15c deduction (30-32) (entered)
    FD_LINE15C = 32,
    FD_LINE19 = 33,          // listed property, line 25 of record "4562B"
    FD_LINE16 = 34,          // 16-18 (entered)
    FD_LINE18 = 36,
    FD_LINE20 = 43,          // total
    FD_LINE21 = 44,          // part attributable to section 263A (entered)
    FD_LINE15A_BASIS = 60,   // 15a-15c basis (entered)
    FD_LINE15B_BASIS = 61,
    FD_LINE15C_BASIS = 62,
    FD_LINE1 = 70,           // maximum dollar limitation, 17,500
    FD_LINE2 = 71,           // cost of section 179 property (entered)
    FD_LINE3 = 72,           // threshold, 200,000
    FD_LINE4 = 73,
    FD_LINE5 = 74,
    FD_LINE7 = 75,           // listed property elected cost, line 26 of record "4562B"
    FD_LINE9 = 76,
    FD_LINE11 = 77,
    FD_LINE10 = 78,          // carryover from 1992 (entered)
    FD_LINE12 = 79,          // section 179 expense deduction
    FD_LINE13 = 80,          // carryover to 1994
    FD_INCOME = 81,          // business income for the line 11 limit (entered)
    FD_LINE8 = 82,
};

// Slots of record "4562B" (Part V, Section A: listed property), rows 1-6.
enum : int {
    FL_COST = 0,        // (d) cost or other basis, rows 1-6 (entered)
    FL_BASIS = 10,      // (e) basis for depreciation
    FL_DEDUCTION = 20,  // (h) depreciation deduction
    FL_ELECTED = 30,    // (i) elected section 179 cost, rows 1-3
    FL_LINE25 = 40,     // total of (h), to line 19
    FL_LINE26 = 41,     // total of (i), to line 7
};

// Slots of record "4562C": vehicles 1-6 from slot 1 + 4k (total miles, then
// business, commuting and other miles) and Part VI, amortization.
enum : int {
    FV_TOTAL = 1,        // line 30 of vehicle 1 (+ 4k)
    FV_BUSINESS = 2,     // line 27 (entered)
    FV_COMMUTING = 3,    // line 28 (entered)
    FV_OTHER = 4,        // line 29 (entered)
    FV_AMOUNT = 45,      // 39 (c) amortizable amount, two rows (entered)
    FV_AMORTIZATION = 47,  // 39 (f), two rows (entered)
    FV_LINE40 = 49,      // costs begun before 1993 (entered)
    FV_LINE41 = 50,      // total
};

uint16_t form4562FrontHandler(uint16_t event);    // record "4562A", screens 4562, 4562B, 4562C
uint16_t form4562ListedHandler(uint16_t event);   // record "4562B", screen 4562D
uint16_t form4562VehicleHandler(uint16_t event);  // record "4562C", screens 4562E, 4562F

// The printed pages (forms/f4562_print.cpp).
void printForm4562Page1();  // entry 24
void printForm4562Page2();  // entry 25

inline constexpr FormRecord Form4562Records[] = {
    {"4562A", Selector::Multi}, {"4562B", Selector::Multi}, {"4562C", Selector::Multi}};
inline constexpr FormHandler Form4562Handlers[] = {
    {SH_4562_A, form4562FrontHandler},
    {SH_4562_B, form4562ListedHandler},
    {SH_4562_C, form4562VehicleHandler},
};
inline constexpr FormPage Form4562Pages[] = {
    {24, "4562P1", printForm4562Page1},
    {25, "4562P2", printForm4562Page2},
};
inline constexpr FormDescriptor Form4562 = {"Form 4562", Form4562Records, Form4562Handlers, Form4562Pages,
                                            Form4562List};
