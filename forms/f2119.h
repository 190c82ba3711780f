// Form 2119 for 1993, sale of your home: the gain on the sale of a main
// home, the one-time exclusion for people 55 or older ($125,000; $62,500
// married filing separately), the gain postponed into a new home and the
// taxable gain, passed to Schedule D as a short-term or long-term gain.
// Record "2119A" (selector blank), screens 2119, 2119B and 2119C.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of record "2119A" are named in
// data/schemas/2119A.sch (rec2119A of schema.h). They are stored in every
// return file and are the print variables of the form: they must not
// change.

uint16_t f2119Handler(TaxReturn &r, uint16_t event);

void printForm2119(TaxReturn &r);  // entry 19 (forms/f2119_print.cpp)

inline constexpr FormRecord Form2119Records[] = {{"2119A", Selector::Single}};
inline constexpr FormRow Form2119Rows[] = {
    {"2119", 'S', 'A', f2119Handler}, {"2119B", 'S', 'A', f2119Handler}, {"2119C", 'S', 'A', f2119Handler},
};
inline constexpr FormMenuItem Form2119Menu[] = {
    {FormMenu::Forms, "2119 - |B) Sale/Exchange of Residence", "2119"},
};
inline constexpr FormPage Form2119Pages[] = {{"2119", PE_CALC, "", printForm2119}};
inline constexpr FormDescriptor Form2119 = {"Form 2119", Form2119Records, Form2119Rows, Form2119Pages,
                                            Form2119Menu};
