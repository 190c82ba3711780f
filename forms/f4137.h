// Form 4137 for 1993, social security and Medicare tax on unreported tip
// income, one record per person ("4137A" + "T" or "S", screens 4137 and
// 4137B): 6.2 % up to the $57,600 wage base and 1.45 % up to $135,000. The
// unreported tips are added to wages (through the W-2 totals), the taxes go
// to Form 1040 line 50, and the taxable tips reduce the Schedule SE bases.
// The complete calculation runs it for T and S inside the W-2 pass.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of record "4137A" are named in
// data/schemas/4137A.sch (rec4137A of schema.h). They are stored in every
// return file and are the print variables of the form: they must not
// change.

uint16_t f4137Handler(TaxReturn &r, uint16_t event);

void printForm4137(TaxReturn &r);  // entry 23 (forms/f4137_print.cpp)

inline constexpr FormRecord Form4137Records[] = {{"4137A", Selector::Person}};
inline constexpr FormRow Form4137Rows[] = {{"4137", 'S', 'T', f4137Handler}, {"4137B", 'S', 'T', f4137Handler}};
inline constexpr FormMenuItem Form4137Menu[] = {
    {FormMenu::Forms, "4137 - |E) SS Tax on Unreported Tips", "4137"},
};
inline constexpr FormPage Form4137Pages[] = {{"4137", PE_CALC, "4137A", printForm4137}};
inline constexpr FormDescriptor Form4137 = {"Form 4137", Form4137Records, Form4137Rows, Form4137Pages,
                                            Form4137Menu};
