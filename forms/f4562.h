// Form 4562 for 1993, depreciation and amortization: one instance per
// business or activity (letters A-Z), each made of three records with that
// letter: "4562A" (screens 4562, 4562B, 4562C: section 179, MACRS, other
// depreciation and the summary), "4562B" (screen 4562D: listed property,
// whose totals are carried to the front record) and "4562C" (screens 4562E
// and 4562F: vehicle information and amortization). Nothing goes to
// the return totals: they are printed and typed where they belong.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of records "4562A", "4562B" and "4562C" are
// named in data/schemas/4562A.sch, 4562B.sch and 4562C.sch (rec4562A,
// rec4562B and rec4562C of schema.h). They are stored in every return file
// and are the print variables of the form: they must not change.

uint16_t form4562FrontHandler(TaxReturn &r, uint16_t event);    // record "4562A", screens 4562, 4562B, 4562C
uint16_t form4562ListedHandler(TaxReturn &r, uint16_t event);   // record "4562B", screen 4562D
uint16_t form4562VehicleHandler(TaxReturn &r, uint16_t event);  // record "4562C", screens 4562E, 4562F

// The printed pages (forms/f4562_print.cpp).
void printForm4562Page1(TaxReturn &r);  // entry 24
void printForm4562Page2(TaxReturn &r);  // entry 25

inline constexpr FormRecord Form4562Records[] = {
    {"4562A", Selector::Multi}, {"4562B", Selector::Multi}, {"4562C", Selector::Multi}};
inline constexpr FormRow Form4562Rows[] = {
    {"4562", 'S', '4', form4562FrontHandler}, {"4562B", 'S', '4', form4562FrontHandler},
    {"4562C", 'S', '4', form4562FrontHandler}, {"4562D", 'S', '4', form4562ListedHandler},
    {"4562E", 'S', '4', form4562VehicleHandler}, {"4562F", 'S', '4', form4562VehicleHandler},
};
inline constexpr FormMenuItem Form4562Menu[] = {
    {FormMenu::Forms, "4562 - |F) Depreciation and Amortization", "4562"},
};
inline constexpr FormPage Form4562Pages[] = {
    {"4562P1", 0, "4562A", printForm4562Page1},
    {"4562P2", 0, "4562A", printForm4562Page2},
};
inline constexpr FormDescriptor Form4562 = {"Form 4562", Form4562Records, Form4562Rows, Form4562Pages,
                                            Form4562Menu};
