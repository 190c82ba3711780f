// W-2 forms and their totals. Each W-2 is record "W010" under a selector
// letter A-Z, its amounts in cents; it passes per-person sums in whole
// dollars to the return's totals. Record "W012" (screens W2T and W2X, whole
// dollars) shows those sums and works out the excess social security and
// Medicare tax withheld.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

// The ten amounts a W-2 passes on: amount j of the W-2 (its slot) goes, in
// whole dollars, to the return total W2Passed[j].total[p] for its person p
// (person::taxpayer or person::spouse).
struct W2PassedAmount {
    int slot;       // of record "W010"
    SlotRun total;  // the pair of return totals
};
constexpr int W2PassedCount = 10;
inline constexpr W2PassedAmount W2Passed[W2PassedCount] = {
    {recW010::advance_eic, totals::advance_eic},
    {recW010::fed_withheld, totals::fed_withheld},
    {recW010::wages, totals::w2_wages},
    {recW010::church_income, totals::church_income},
    {recW010::ss_counted, totals::ss_withheld},
    {recW010::ss_wages_tips, totals::ss_wages},
    {recW010::medicare_wages, totals::medicare_wages},
    {recW010::medicare_counted, totals::medicare_withheld},
    {recW010::state_withheld, totals::state_withheld},
    {recW010::local_withheld, totals::local_withheld},
};

// Cents to whole dollars, halves away from zero, clamped to 32 bits.
int32_t centsToDollars(int64_t cents);

uint16_t w2Handler(TaxReturn &r, uint16_t event);        // record "W010", screen W2
uint16_t w2TotalsHandler(TaxReturn &r, uint16_t event);  // record "W012", screens W2T and W2X

// The W-2 wage worksheet, print entry 30 (worksheets/w2_print.cpp).
void printW2Worksheet(TaxReturn &r);

inline constexpr FormRecord W2Records[] = {{"W010 ", Selector::Multi}, {"W012 ", Selector::Single}};
inline constexpr FormRow W2Rows[] = {
    {"W2", 'S', 'W', w2Handler}, {"W2T", 'S', 'A', w2TotalsHandler}, {"W2X", 'S', 'A', w2TotalsHandler},
};
inline constexpr FormMenuItem W2Menu[] = {{FormMenu::Worksheets, "|W-2 Forms", "W2"}};
inline constexpr FormPage W2Pages[] = {{"W2WS", PE_CALC, "", printW2Worksheet}};
inline constexpr FormDescriptor W2Forms = {"W-2 forms", W2Records, W2Rows, W2Pages, W2Menu};
