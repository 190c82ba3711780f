// W-2 forms and their totals. Each W-2 is record "W010" under a selector
// letter A-Z, its amounts in cents; it passes per-person sums in whole
// dollars to ReturnTotals. Record "W012" (screens W2T and W2X, whole
// dollars) shows those sums and works out the excess social security and
// Medicare tax withheld.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "print/printlists.h"

// The ten amounts a W-2 passes on are its slots 10-19; slot 10 + j goes to
// ReturnTotals[W2Targets[j] + p] for person p (0 taxpayer, 1 spouse).
constexpr int W2PassedFirst = 10;
constexpr int W2PassedCount = 10;
extern const int W2Targets[W2PassedCount];

// Per-person sums in cents of the passed amounts. While a W-2 is edited they
// hold the totals of every other W-2; during the complete calculation they
// are rebuilt from zero. 64-bit, so no number of W-2 forms can overflow them;
// what reaches ReturnTotals is clamped to 32 bits.
extern int64_t W2Accumulators[W2PassedCount][2];

// Cents to whole dollars, halves away from zero, clamped to 32 bits.
int32_t centsToDollars(int64_t cents);

uint16_t w2Handler(uint16_t event);        // record "W010", screen W2
uint16_t w2TotalsHandler(uint16_t event);  // record "W012", screens W2T and W2X

// The W-2 wage worksheet, print entry 30 (worksheets/w2_print.cpp).
void printW2Worksheet();

inline constexpr FormRecord W2Records[] = {{"W010 ", Selector::Multi}, {"W012 ", Selector::Single}};
inline constexpr FormHandler W2Handlers[] = {
    {SH_W2, w2Handler},
    {SH_W2_SUMMARY, w2TotalsHandler},
};
inline constexpr FormPage W2Pages[] = {{30, "W2WS", printW2Worksheet}};
inline constexpr FormDescriptor W2Forms = {"W-2 forms", W2Records, W2Handlers, W2Pages, W2WorksheetList};
