// Schedule B for 1993: interest by payer with its tax-exempt part and the
// savings bond exclusion (Part I), dividends by payer with capital gain and
// nontaxable distributions (Part II), and the foreign account and trust
// questions that must be answered over $400 of either (Part III).
//
// Record "B010" (screen BI). Slots are listed in schb.h. Text positions,
// stored in every return file, must not change:
//   46 + 35k, 35   payer k+1 (k = 0-10): name
// Example: one payer with interest 1,000 of which 300 tax-exempt: slot 17 =
// 1,000, slot 39 = -300, slot 18 = 700; with an exclusion of 200 (slot 19)
// slot 20 = 500. ReturnTotals[50] = 1,000, [47] = 300, [46] = 500.
//
// Record "B020" (screen BD):
//   11 + 35k, 35   payer k+1 (k = 0-12): name
// Example: dividends of 900 and 600, of which 100 nontaxable (slots 31-43),
// and capital gain distributions of 250: slot 20 = 1,500, slot 22 = 100,
// slot 23 = 350, slot 24 = 1,150.
//
// Record "B030" (screen BF): position 1 question 11a, position 2 question
// 12 ("Y" or "N"), positions 21-46 the foreign country of 11b.
#include "forms/schb.h"

#include <initializer_list>

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "storage/records.h"

namespace {

// ------------------------------------------------------- the 1993 constants

struct ScheduleBYear {
    int32_t partIIIAbove;  // interest or dividends over this must answer Part III
};
constexpr ScheduleBYear Year1993 = {400};

constexpr int RtTaxableInterest = 46, RtTaxExemptInterest = 47, RtDividends = 48, RtDistributions = 49;
constexpr int RtGrossInterest = 50, RtGrossDividends = 51;
constexpr int DiagnosticPartIII = 26;

// ------------------------------------------------------------- record access

constexpr int SlotsNeeded = 200, TextNeeded = 467;  // dividend payer 13 ends at position 465

bool recordUsable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= SlotsNeeded && CurrentRecord->stringSize > TextNeeded;
}

int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
char text(int position) { return CurrentRecord->strings[position - 1]; }
int32_t add(std::initializer_list<int64_t> amounts) {
    int64_t sum = 0;
    for (int64_t a : amounts) sum += a;
    return clampAmount(sum);
}

// ------------------------------------------------------------------ Part I

// 1-2: interest by payer less its tax-exempt part (Form 1040 line 8b).
void interestLines1And2() {
    slot(SB_TOTAL_INTEREST) = sumSlots(SB_INTEREST, SB_INTEREST + InterestPayers - 1);
    int32_t taxExempt = sumSlots(SB_TAX_EXEMPT, SB_TAX_EXEMPT + InterestPayers - 1);
    slot(SB_LESS_TAX_EXEMPT) = clampAmount(-int64_t{taxExempt});
    slot(SB_LINE2) = add({slot(SB_TOTAL_INTEREST), slot(SB_LESS_TAX_EXEMPT)});
    ReturnTotals[RtGrossInterest] = slot(SB_TOTAL_INTEREST);
    ReturnTotals[RtTaxExemptInterest] = taxExempt;
}

// 3-4: the savings bond exclusion cannot take more than the interest there
// is: line 4 goes no lower than zero, so an exclusion typed too large never
// lowers the other income of Form 1040.
void taxableInterestLines3And4() {
    slot(SB_LINE4) = notNegative(add({slot(SB_LINE2), -int64_t{slot(SB_LINE3)}}));
    ReturnTotals[RtTaxableInterest] = slot(SB_LINE4);
}

// ----------------------------------------------------------------- Part II

// 5-6: dividends by payer.
void dividendLines5And6() { slot(SB_LINE6) = sumSlots(SB_DIVIDENDS, SB_DIVIDENDS + DividendPayers - 1); }

// 7-10: capital gain and nontaxable distributions leave the dividends of
// line 10 (Form 1040 line 9); line 7 goes to Schedule D or line 14.
void distributionLines7To10() {
    slot(SB_LINE8) = sumSlots(SB_NONTAXABLE, SB_NONTAXABLE + DividendPayers - 1);
    slot(SB_LINE9) = add({slot(SB_LINE7), slot(SB_LINE8)});
    slot(SB_LINE10) = add({slot(SB_LINE6), -int64_t{slot(SB_LINE9)}});
    ReturnTotals[RtGrossDividends] = slot(SB_LINE6);
    bool kept = CurrentRecord->exists || CurrentRecord->modified;
    ReturnTotals[RtDividends] = kept ? slot(SB_LINE10) : 0;
    ReturnTotals[RtDistributions] = slot(SB_LINE7);
}

// ---------------------------------------------------------------- Part III

// 11a and 12 must be answered when interest or dividends pass $400.
void foreignAccountsLines11And12() {
    bool unanswered = text(SbPos11a) == ' ' || text(SbPos12) == ' ';
    bool over = ReturnTotals[RtGrossInterest] > Year1993.partIIIAbove ||
                ReturnTotals[RtGrossDividends] > Year1993.partIIIAbove;
    if (unanswered && over) addDiagnostic(DiagnosticPartIII);
}

}  // namespace

uint16_t scheduleBInterestHandler(uint16_t event) {
    if (event == EV_RECALC && recordUsable()) {
        interestLines1And2();
        taxableInterestLines3And4();
    }
    return 1;
}

uint16_t scheduleBDividendHandler(uint16_t event) {
    if (event == EV_RECALC && recordUsable()) {
        dividendLines5And6();
        distributionLines7To10();
    }
    return 1;
}

uint16_t scheduleBPart3Handler(uint16_t event) {
    if (event == EV_RECALC && recordUsable()) foreignAccountsLines11And12();
    return 1;
}
