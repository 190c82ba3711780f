// Schedule B for 1993: interest by payer with its tax-exempt part and the
// savings bond exclusion (Part I), dividends by payer with capital gain and
// nontaxable distributions (Part II), and the foreign account and trust
// questions that must be answered over $400 of either (Part III).
//
// The slots and text fields of records "B010" (screen BI), "B020" (screen
// BD) and "B030" (screen BF) are named in data/schemas/B010.sch, B020.sch
// and B030.sch; each part's code below reads its record's names
// unqualified. They are stored in every return file and must not change.
// Example, Part I: one payer with interest 1,000 of which 300 tax-exempt:
// line1_subtotal = 1,000, less_tax_exempt = -300, line2 = 700; with an
// exclusion of 200 (line3) line4 = 500. The return totals gross_interest =
// 1,000, tax_exempt_interest = 300, taxable_interest = 500.
// Example, Part II: dividends of 900 and 600, of which 100 nontaxable, and
// capital gain distributions of 250: line6 = 1,500, line8 = 100, line9 =
// 350, line10 = 1,150.
#include "forms/schb.h"

#include <initializer_list>

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "schema.h"
#include "storage/records.h"

namespace {

// ------------------------------------------------------- the 1993 constants

struct ScheduleBYear {
    int32_t partIIIAbove;  // interest or dividends over this must answer Part III
};
constexpr ScheduleBYear Year1993 = {400};

// ------------------------------------------------------------- record access

// A form record: every slot and text field of the schedule lies in it.
bool recordUsable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= RecordSlots && CurrentRecord->stringSize >= RecordTextSize;
}

int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
char text(TextField f) { return CurrentRecord->strings[f.index()]; }
int32_t add(std::initializer_list<int64_t> amounts) {
    int64_t sum = 0;
    for (int64_t a : amounts) sum += a;
    return clampAmount(sum);
}

// ------------------------------------------------------------------ Part I

namespace interest {
using namespace recB010;

// 1-2: interest by payer less its tax-exempt part (Form 1040 line 8b).
void interestLines1And2() {
    slot(line1_subtotal) = sumSlots(line1_amount);
    int32_t taxExempt = sumSlots(line1_tax_exempt);
    slot(less_tax_exempt) = clampAmount(-int64_t{taxExempt});
    slot(line2) = add({slot(line1_subtotal), slot(less_tax_exempt)});
    ReturnTotals[totals::gross_interest] = slot(line1_subtotal);
    ReturnTotals[totals::tax_exempt_interest] = taxExempt;
}

// 3-4: the savings bond exclusion cannot take more than the interest there
// is: line 4 goes no lower than zero, so an exclusion typed too large never
// lowers the other income of Form 1040.
void taxableInterestLines3And4() {
    slot(line4) = notNegative(add({slot(line2), -int64_t{slot(line3)}}));
    ReturnTotals[totals::taxable_interest] = slot(line4);
}

}  // namespace interest

// ----------------------------------------------------------------- Part II

namespace dividends {
using namespace recB020;

// 5-6: dividends by payer.
void dividendLines5And6() { slot(line6) = sumSlots(line5_amount); }

// 7-10: capital gain and nontaxable distributions leave the dividends of
// line 10 (Form 1040 line 9); line 7 goes to Schedule D or line 14.
void distributionLines7To10() {
    slot(line8) = sumSlots(line5_nontaxable);
    slot(line9) = add({slot(line7), slot(line8)});
    slot(line10) = add({slot(line6), -int64_t{slot(line9)}});
    ReturnTotals[totals::gross_dividends] = slot(line6);
    bool kept = CurrentRecord->exists || CurrentRecord->modified;
    ReturnTotals[totals::dividends] = kept ? slot(line10) : 0;
    ReturnTotals[totals::capital_gain_distributions] = slot(line7);
}

}  // namespace dividends

// ---------------------------------------------------------------- Part III

namespace foreign {
using namespace recB030;

// 11a and 12 must be answered when interest or dividends pass $400.
void foreignAccountsLines11And12() {
    bool unanswered = text(line11a) == ' ' || text(line12) == ' ';
    bool over = ReturnTotals[totals::gross_interest] > Year1993.partIIIAbove ||
                ReturnTotals[totals::gross_dividends] > Year1993.partIIIAbove;
    if (unanswered && over) addDiagnostic(diag::sched_b_part3);
}

}  // namespace foreign

}  // namespace

uint16_t scheduleBInterestHandler(uint16_t event) {
    if (event == EV_RECALC && recordUsable()) {
        interest::interestLines1And2();
        interest::taxableInterestLines3And4();
    }
    return 1;
}

uint16_t scheduleBDividendHandler(uint16_t event) {
    if (event == EV_RECALC && recordUsable()) {
        dividends::dividendLines5And6();
        dividends::distributionLines7To10();
    }
    return 1;
}

uint16_t scheduleBPart3Handler(uint16_t event) {
    if (event == EV_RECALC && recordUsable()) foreign::foreignAccountsLines11And12();
    return 1;
}
