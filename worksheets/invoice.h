// The client invoice (record "W080", screen INV) and the supplemental
// schedules (record "W090" under the letters A-Z, screen SS): free-form
// pages a paid preparer attaches to a return. Both only add up their
// amounts and print them; they pass nothing to other forms.
#pragma once
#include <cstdint>

#include "core/form.h"

uint16_t invoiceHandler(TaxReturn &r, uint16_t event);      // record "W080", screen INV
uint16_t supplementalHandler(TaxReturn &r, uint16_t event);  // record "W090", screen SS

// The printed pages (worksheets/invoice_print.cpp): the supplemental
// schedule of the job's instance (entry 37) and the client invoice (38).
void printSupplementalSchedule(TaxReturn &r);
void printClientInvoice(TaxReturn &r);

inline constexpr FormRecord InvoiceRecords[] = {{"W080 ", Selector::Single}};
inline constexpr FormRow InvoiceRows[] = {{"INV", 'S', 'A', invoiceHandler}};
inline constexpr const char *InvoiceMenuHelp[] = {"The Client Invoice is designed for the paid preparer."};
inline constexpr FormMenuItem InvoiceMenu[] = {{FormMenu::Worksheets, "|Client Invoice", "INV", InvoiceMenuHelp}};
inline constexpr FormPage InvoicePages[] = {{"INVOICE", 0, "", printClientInvoice}};
inline constexpr FormDescriptor ClientInvoice = {"Client invoice", InvoiceRecords, InvoiceRows, InvoicePages,
                                                 InvoiceMenu};

inline constexpr FormRecord SupplementalRecords[] = {{"W090 ", Selector::Multi}};
inline constexpr FormRow SupplementalRows[] = {{"SS", 'S', 'S', supplementalHandler}};
inline constexpr FormMenuItem SupplementalMenu[] = {{FormMenu::Worksheets, "S|upplemental Schedules", "SS"}};
inline constexpr FormPage SupplementalPages[] = {{"SUPP", 0, "W090 ", printSupplementalSchedule}};
inline constexpr FormDescriptor SupplementalSchedules = {"Supplemental schedules", SupplementalRecords,
                                                         SupplementalRows, SupplementalPages, SupplementalMenu};
