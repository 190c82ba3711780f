// The social security benefits worksheet, record "W050" (screen WS): the
// taxable part of the benefits under the 1993 rules (at most one half of
// them, above the base amount), for Form 1040 lines 21a and 21b.
#pragma once
#include <cstdint>

#include "core/form.h"

// The slots and text fields of record "W050" are named in
// data/schemas/W050.sch (recW050 of schema.h).

uint16_t socialSecurityHandler(TaxReturn &r, uint16_t event);  // record "W050", screen WS

void printSocialSecurityWorksheet(TaxReturn &r);  // print entry 35 (worksheets/socsec_print.cpp)

inline constexpr FormRecord SocialSecurityRecords[] = {{"W050 ", Selector::Single}};
inline constexpr FormRow SocialSecurityRows[] = {{"WS", 'S', 'A', socialSecurityHandler}};
inline constexpr FormMenuItem SocialSecurityMenu[] = {{FormMenu::Worksheets, "|Social Security", "WS"}};
inline constexpr FormPage SocialSecurityPages[] = {{"SOCSEC", PE_CALC, "", printSocialSecurityWorksheet}};
inline constexpr FormDescriptor SocialSecurityWorksheet = {"Social security benefits worksheet",
                                                           SocialSecurityRecords, SocialSecurityRows,
                                                           SocialSecurityPages, SocialSecurityMenu};
