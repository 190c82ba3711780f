// Households in the rows of a TAXSIM 35 input file made into returns: the
// columns found by name in the CSV header, each row's fields read as the
// amounts they stand for, the row entered as a return in memory would be
// on the screens (the forms it needs and nothing else), the complete
// calculation run on it, and the lines of Form 1040 it gives as a CSV row.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recio/taxreturn.h"

// The columns read; any other column of the file is passed over.
enum class TaxsimColumn : uint8_t {
    taxsimid, year, mstat, page, sage, depx, age1, age2, age3,
    pwages, swages, psemp, ssemp, intrec, dividends, stcg, ltcg,
    pensions, gssi, ui, proptax, mortgage, otheritem, childcare,
};
constexpr int TaxsimColumns = static_cast<int>(TaxsimColumn::childcare) + 1;
// The column's name as the header spells it.
const char *taxsimColumnName(TaxsimColumn c);

// Where each column is among a row's fields, from the header line.
struct TaxsimLayout {
    int field[TaxsimColumns];  // -1: not in the file, read as 0
    int fields = 0;            // the header's fields; every row has as many
};
// Reads the header: names compared without case, blanks and quotes around
// them dropped. False with the reason when a name comes twice, there is no
// taxsimid column or there are more than 512 columns.
bool readTaxsimHeader(std::string_view line, TaxsimLayout &layout, std::string &error);

// One row as read: every column in cents (missing or empty: 0), the
// taxsimid as written.
struct TaxsimRow {
    std::string id;
    int64_t cents[TaxsimColumns];
    int64_t operator[](TaxsimColumn c) const { return cents[static_cast<int>(c)]; }
};
// Splits a row into its fields and reads the numbers. False with the
// reason for a row of another number of fields or a field that is not a
// number (row.id is then what the taxsimid field held, possibly "").
bool readTaxsimRow(std::string_view line, const TaxsimLayout &layout, TaxsimRow &row, std::string &error);

// The figures a row gives: Form 1040 lines after the complete calculation.
struct TaxsimFigures {
    int32_t agi, deduction, exemptions, taxable, tax, credits, seTax, amt, totalTax, eic;  // 31 34 36 37 38 45 47 48 53 56
    int32_t wages, totalIncome, childCare, elderly, afterCredits;                         // 7 23 41 42 46
};

// The header of the figures and one row of them, each line with its "\n".
extern const char TaxsimFiguresHeader[];
void appendTaxsimFigures(std::string &out, const std::string &id, const TaxsimFigures &f);

// Works the rows one after another on one return in memory kept for them
// all (cleared before each row).
class TaxsimCalculator {
  public:
    // The row's return entered and calculated. False with the reason for a
    // row that cannot be a 1993 return (another year, an mstat that is not
    // 1, 2, 6 or 8, a negative or too large amount, a spouse on a return
    // that is not joint, more ages than dependents).
    bool calculate(const TaxsimRow &row, TaxsimFigures &figures, std::string &error);
    // The return of the last row, as the calculation left it.
    TaxReturn &lastReturn() { return m_.r; }

  private:
    MemoryReturn m_;
};

// A line of the input (its "\n" and any "\r" already cut) to its line of
// figures, appended to out; false with the reason (and the taxsimid, or ""
// when the row has none to read) for a row that gives none.
bool taxsimLine(TaxsimCalculator &calc, const TaxsimLayout &layout, std::string_view line, std::string &out,
                std::string &id, std::string &error);
