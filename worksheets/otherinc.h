// The other income worksheet, record "W020" (screen OI): eight kinds of
// other income with their amounts in cents, added up for Form 1040 line 22
// with the description printed on that line (one kind as typed, or
// "SCHEDULE ATTACHED" when the worksheet must go with the return).
#pragma once
#include <cstdint>

#include "core/form.h"

// The slots and text fields of record "W020" are named in
// data/schemas/W020.sch (recW020 of schema.h).

// Recomputes the "W020" record f of return r and what it passes to Form
// 1040; answers whether the worksheet is to be attached to the return.
class RecordLines;
bool recalcOtherIncome(TaxReturn &r, const RecordLines &f);

uint16_t otherIncomeHandler(TaxReturn &r, uint16_t event);  // record "W020", screen OI

void printOtherIncomeWorksheet(TaxReturn &r);  // print entry 31 (worksheets/otherinc_print.cpp)

inline constexpr FormRecord OtherIncomeRecords[] = {{"W020 ", Selector::Single}};
inline constexpr FormRow OtherIncomeRows[] = {{"OI", 'S', 'A', otherIncomeHandler}};
inline constexpr FormMenuItem OtherIncomeMenu[] = {{FormMenu::Worksheets, "|Other Income", "OI"}};
inline constexpr FormPage OtherIncomePages[] = {{"OTHINC", 0, "", printOtherIncomeWorksheet}};
inline constexpr FormDescriptor OtherIncome = {"Other income worksheet", OtherIncomeRecords, OtherIncomeRows,
                                               OtherIncomePages, OtherIncomeMenu};
