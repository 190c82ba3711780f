// The order blank: screens ORDER and ORD2 on the record "O010", kept in its
// own block file TMISC.DAT (opened in place of the return, created when
// missing, readable by its owner only), its prices, shipping and Texas
// sales tax, and the printed order form (print entry 1). The credit card
// number and its expiration date are kept in memory for the run only: they
// print on the order form but never reach the file.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "schema.h"

inline constexpr char OrderFileName[] = "TMISC.DAT";

// The 1994 edition's prices in cents: items a to d, an earlier edition,
// shipping and handling; Texas sales tax in parts of 10,000.
inline constexpr int32_t OrderItemPrices[recO010::quantity.count] = {750, 1900, 2300, 3500};
constexpr int32_t OrderEditionPrice = 2000;
constexpr int32_t OrderShipping = 200;
constexpr int32_t OrderTaxRate = 725, OrderTaxBase = 10000;

// Special codes of the checked fields of ORDER.
constexpr int OrderCheckDiskette = 2;  // field 10: 1 or 2
constexpr int OrderCheckPayment = 4;   // field 7: 1 to 4

// The card number and its expiration date as typed in this run (blanks
// when none); the record written to TMISC.DAT holds blanks in their place.
extern char OrderCardNumber[recO010::card_number.width];
extern char OrderCardExpiry[recO010::card_expiry.width];
void forgetOrderCard();
// Zeroes the card number, its expiry and the record buffers: at the end of the run.
void wipeOrderCard();

uint16_t orderHandler(TaxReturn &, uint16_t event);  // screens ORDER and ORD2
void printOrderForm(TaxReturn &r);                  // print entry 1

inline constexpr FormRecord OrderRecords[] = {{"O010 ", Selector::Single}};
inline constexpr FormRow OrderRows[] = {{"ORDER", 'O', ' ', orderHandler}, {"ORD2", 'O', ' ', orderHandler}};
inline constexpr FormPage OrderPages[] = {{"ORDER", 0, "", printOrderForm}};
inline constexpr FormDescriptor OrderBlank = {"Order blank", OrderRecords, OrderRows, OrderPages};
