// Schedule E for 1993: rental real estate and royalty properties (record
// "E010" under the property letter, screen ER, three properties to a printed
// page), the Part I totals ("E020", ET), partnerships and S corporations
// ("E030", EP), estates and trusts ("E040", EE), REMICs and the summary
// ("E050", ES). Line 40 reaches Form 1040 line 18 through the return total
// sched_e_result.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The slots and text fields of records "E010" (a property, screen ER),
// "E020" (ET), "E030" (EP), "E040" (EE) and "E050" (ES) are named in
// data/schemas/E010.sch to E050.sch (recE010 to recE050 of schema.h). They
// are stored in every return file and are the print variables of the
// schedule: they must not change.

// Special code of the line 18 description fields: typed once per printed
// page and shown, read-only, on the page's other properties.
constexpr int ErSharedDescription = 9;
constexpr int EpKindCheck = 1;  // special code of the "P"/"S" fields of screen EP

// The presence word of the return totals: bit q for property "A" + q, and
// these for the other records.
constexpr int ScheduleEPropertyLetters = totals::sched_e_property.count;
constexpr uint32_t ScheduleEBitE020 = 1u << 27, ScheduleEBitE030 = 1u << 28, ScheduleEBitE040 = 1u << 29,
                   ScheduleEBitE050 = 1u << 30;

uint16_t schedEPropertyHandler(TaxReturn &r, uint16_t event);  // "E010", screen ER
uint16_t schedETotalsHandler(TaxReturn &r, uint16_t event);    // "E020", screen ET
uint16_t schedEPartnershipHandler(TaxReturn &r, uint16_t event); // "E030", screen EP
uint16_t schedEEstateHandler(TaxReturn &r, uint16_t event);    // "E040", screen EE
uint16_t schedESummaryHandler(TaxReturn &r, uint16_t event);   // "E050", screen ES

// The printed pages (forms/sched_e_print.cpp).
void printScheduleEPage1(TaxReturn &r);  // entry 10, one sheet per group of three properties
void printScheduleEPage2(TaxReturn &r);  // entry 11

inline constexpr FormRecord ScheduleERecords[] = {
    {"E010 ", Selector::Groups}, {"E020 ", Selector::Single}, {"E030 ", Selector::Single},
    {"E040 ", Selector::Single}, {"E050 ", Selector::Single},
};
inline constexpr FormRow ScheduleERows[] = {
    {"ER", 'S', 'E', schedEPropertyHandler}, {"ET", 'S', 'A', schedETotalsHandler},
    {"EP", 'S', 'A', schedEPartnershipHandler}, {"EE", 'S', 'A', schedEEstateHandler},
    {"ES", 'S', 'A', schedESummaryHandler},
};
inline constexpr FormMenuItem ScheduleEMenu[] = {
    {FormMenu::Schedules, "Sch |E - Supplemental Income and Loss", "ER"},
};
inline constexpr FormPage ScheduleEPages[] = {
    {"SCHE1", 0, "E010 ", printScheduleEPage1},
    {"SCHE2", 0, "", printScheduleEPage2},
};
inline constexpr FormDescriptor ScheduleE = {"Schedule E", ScheduleERecords, ScheduleERows, ScheduleEPages,
                                             ScheduleEMenu};
