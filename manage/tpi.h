// The taxpayer information screen TPI: its handler edits the return header
// record "0010" in place (HeaderRecord), checks the filing status, the
// required names and numbers and the preparer number, and shows the
// preparer's name beside that number. Field numbers count from 1.
#pragma once
#include <cstdint>

#include "core/form.h"

// The TPI fields the handler names (their order on the screen).
enum : int {
    TPI_NAME_LINE = 1,
    TPI_TAXPAYER_SSN = 2,
    TPI_SPOUSE_SSN = 4,
    TPI_TAXPAYER_NAME = 8,
    TPI_SPOUSE_NAME = 10,
    TPI_FILING_STATUS = 12,
    TPI_PREPARER = 16,
};

// Special codes of the screen's handler fields.
constexpr int TpiCheckFilingStatus = 1;  // field 12
constexpr int TpiCheckPreparer = 2;      // field 16

// The preparer's name is drawn this many columns right of the number's field.
constexpr int TpiPreparerNameOffset = 5;
constexpr int TpiPreparerNameWidth = 25;  // preparer text positions 115-139
constexpr int TpiPreparerNamePosition = 115;

uint16_t tpiHandler(TaxReturn &, uint16_t event);

// The screen prints the return's Form 1040 (F4).
inline constexpr FormRecord TaxpayerInfoRecords[] = {{"0010 ", Selector::Single}};
inline constexpr FormRow TaxpayerInfoRows[] = {{"TPI", 'S', 'A', tpiHandler}};
inline constexpr FormMenuItem TaxpayerInfoMenu[] = {{FormMenu::Form1040, "Taxpayer |Name/address", "TPI"}};
inline constexpr const char *TaxpayerInfoPrints[] = {"1040P1", "1040P2"};
inline constexpr FormDescriptor TaxpayerInfo = {"Taxpayer information", TaxpayerInfoRecords, TaxpayerInfoRows,
                                                {}, TaxpayerInfoMenu, TaxpayerInfoPrints};
