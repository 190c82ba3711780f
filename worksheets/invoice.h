// The client invoice (record "W080", screen INV) and the supplemental
// schedules (record "W090" under the letters A-Z, screen SS): free-form
// pages a paid preparer attaches to a return. Both only add up their
// amounts and print them; they pass nothing to other forms.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "print/printlists.h"

uint16_t invoiceHandler(TaxReturn &r, uint16_t event);      // record "W080", screen INV
uint16_t supplementalHandler(TaxReturn &r, uint16_t event);  // record "W090", screen SS

// The printed pages (worksheets/invoice_print.cpp): the supplemental
// schedule of the job's instance (entry 37) and the client invoice (38).
void printSupplementalSchedule(TaxReturn &r);
void printClientInvoice(TaxReturn &r);

inline constexpr FormRecord InvoiceRecords[] = {{"W080 ", Selector::Single}};
inline constexpr FormHandler InvoiceHandlers[] = {{SH_INVOICE, invoiceHandler}};
inline constexpr FormPage InvoicePages[] = {{38, "INVOICE", printClientInvoice}};
inline constexpr FormDescriptor ClientInvoice = {"Client invoice", InvoiceRecords, InvoiceHandlers, InvoicePages,
                                                 InvoiceList};

inline constexpr FormRecord SupplementalRecords[] = {{"W090 ", Selector::Multi}};
inline constexpr FormHandler SupplementalHandlers[] = {{SH_SUPP_SCHED, supplementalHandler}};
inline constexpr FormPage SupplementalPages[] = {{37, "SUPP", printSupplementalSchedule}};
inline constexpr FormDescriptor SupplementalSchedules = {"Supplemental schedules", SupplementalRecords,
                                                         SupplementalHandlers, SupplementalPages, SupplementalList};
