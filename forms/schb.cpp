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

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "schema.h"

namespace {

// ------------------------------------------------------- the 1993 constants

struct ScheduleBYear {
    int32_t partIIIAbove;  // interest or dividends over this must answer Part III
};
constexpr ScheduleBYear Year1993 = {400};

// ------------------------------------------------------------------ Part I

namespace interest {
using namespace recB010;

// 1-2: interest by payer less its tax-exempt part (Form 1040 line 8b).
void interestLines1And2(TaxReturn &r, const RecordLines &f) {
    f[line1_subtotal] = f.sum(line1_amount);
    int32_t taxExempt = f.sum(line1_tax_exempt);
    f[less_tax_exempt] = clampAmount(-int64_t{taxExempt});
    f[line2] = add({f[line1_subtotal], f[less_tax_exempt]});
    r.total(totals::gross_interest) = f[line1_subtotal];
    r.total(totals::tax_exempt_interest) = taxExempt;
}

// 3-4: the savings bond exclusion cannot take more than the interest there
// is: line 4 goes no lower than zero, so an exclusion typed too large never
// lowers the other income of Form 1040.
void taxableInterestLines3And4(TaxReturn &r, const RecordLines &f) {
    f[line4] = notNegative(add({f[line2], -int64_t{f[line3]}}));
    r.total(totals::taxable_interest) = f[line4];
}

}  // namespace interest

// ----------------------------------------------------------------- Part II

namespace dividends {
using namespace recB020;

// 5-6: dividends by payer.
void dividendLines5And6(const RecordLines &f) { f[line6] = f.sum(line5_amount); }

// 7-10: capital gain and nontaxable distributions leave the dividends of
// line 10 (Form 1040 line 9); line 7 goes to Schedule D or line 14.
void distributionLines7To10(TaxReturn &r, const RecordLines &f) {
    f[line8] = f.sum(line5_nontaxable);
    f[line9] = add({f[line7], f[line8]});
    f[line10] = add({f[line6], -int64_t{f[line9]}});
    r.total(totals::gross_dividends) = f[line6];
    bool kept = f.buffer().exists || f.buffer().modified;
    r.total(totals::dividends) = kept ? f[line10] : 0;
    r.total(totals::capital_gain_distributions) = f[line7];
}

}  // namespace dividends

// ---------------------------------------------------------------- Part III

namespace foreign {
using namespace recB030;

// 11a and 12 must be answered when interest or dividends pass $400.
void foreignAccountsLines11And12(TaxReturn &r, const RecordLines &f) {
    bool unanswered = f.text(line11a) == ' ' || f.text(line12) == ' ';
    bool over = r.total(totals::gross_interest) > Year1993.partIIIAbove ||
                r.total(totals::gross_dividends) > Year1993.partIIIAbove;
    if (unanswered && over) addDiagnostic(r, diag::sched_b_part3);
}

}  // namespace foreign

}  // namespace

uint16_t scheduleBInterestHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_RECALC) {
        RecordLines f(r.record());
        if (f.usable()) {
            interest::interestLines1And2(r, f);
            interest::taxableInterestLines3And4(r, f);
        }
    }
    return 1;
}

uint16_t scheduleBDividendHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_RECALC) {
        RecordLines f(r.record());
        if (f.usable()) {
            dividends::dividendLines5And6(f);
            dividends::distributionLines7To10(r, f);
        }
    }
    return 1;
}

uint16_t scheduleBPart3Handler(TaxReturn &r, uint16_t event) {
    if (event == EV_RECALC) {
        RecordLines f(r.record());
        if (f.usable()) foreign::foreignAccountsLines11And12(r, f);
    }
    return 1;
}
