// The earned income credit worksheet for 1993 (record "W030"). The credit is
// read from the 1993 EIC Table, which gives each credit by rows of $50: the
// credit at the middle of the row, rising by the phase-in rate up to 7,750,
// the maximum up to 12,200, then falling to a few dollars in the last row
// (23,000 to 23,049) and nothing from 23,050. The table below holds those
// rows as their rates and constants; the build checks that they agree.
//
// Record "W030" is named in data/schemas/W030.sch; the code below reads its
// names unqualified. They are stored in every return file and must not
// change.
// Example: two children, wages 10,000, AGI 10,000: earned_income 10,000,
// the plateau of the two-children row: basic_on_earned = basic_credit =
// total_credit = 1,511.
#include "worksheets/eic.h"

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "display/number.h"
#include "schema.h"

using namespace recW030;

namespace {

// ------------------------------------------------------- the 1993 EIC Table

struct EicTableRow {
    int32_t rate;         // phase-in rate in hundred-thousandths
    int32_t maximum;      // credit from 7,750 to 12,200
    int32_t lastBracket;  // credit from 23,000 to 23,049
    int32_t k, d;         // phase-out: (k - 100 m) x 10,000 / (10 d) at the row middle m
    int32_t phaseOutRate; // the fall per dollar above 12,200, hundred-thousandths
};

constexpr EicTableRow EicTable1993[4] = {
    {18500, 1434, 4, 2305349, 756999, 13210},   // basic credit, one child: 18.5 %, 13.21 %
    {19500, 1511, 3, 2304888, 717875, 13930},   // basic credit, two or more children: 19.5 %, 13.93 %
    {6000, 465, 1, 2305164, 2333301, 4285},     // health insurance credit: 6 %, 4.285 %
    {5000, 388, 1, 2305456, 2801214, 3570},     // extra credit for a child born in 1993: 5 %, 3.57 %
};

struct EicRows {
    int32_t width;           // of a table row
    int32_t phaseInEnd;      // the maximum from here
    int32_t phaseOutFrom;    // the phase-out from here
    int32_t lastRow;         // the last row with a credit starts here
    int32_t limit;           // no credit from here
};
constexpr EicRows Rows1993 = {50, 7750, 12200, 23000, 23050};

// Positive a x b / c rounded half up, as mulDivRound rounds positive amounts.
constexpr int64_t rounded(int64_t a, int64_t b, int64_t c) { return (2 * a * b + c) / (2 * c); }
constexpr int64_t phaseOutAt(const EicTableRow &t, int64_t middle) {
    return rounded(t.k - 100 * middle, 10000, 10 * int64_t{t.d});
}

// Every row of the table is checked against its rates: the maximum is the
// phase-in rate of 7,750; the phase-out starts within a dollar of the
// maximum at 12,200 and falls at the stated rate; the last row's credit is
// the phase-out at that row's middle, and the row after it has none.
constexpr bool tableAgreesWithRates() {
    const EicRows &r = Rows1993;
    for (const EicTableRow &t : EicTable1993) {
        if (rounded(t.rate, r.phaseInEnd, 100000) != t.maximum) return false;
        int64_t atStart = phaseOutAt(t, r.phaseOutFrom);
        if (atStart > t.maximum + 1 || atStart < t.maximum - 1) return false;
        // 100,000 / d per dollar is the phase-out rate (to 0.05 %).
        int64_t product = int64_t{t.d} * t.phaseOutRate, exact = int64_t{100000} * 100000;
        if (product - exact > exact / 2000 || exact - product > exact / 2000) return false;
        if (phaseOutAt(t, r.lastRow + r.width / 2) != t.lastBracket) return false;
        if (t.k - 100 * int64_t{r.limit + r.width / 2} >= 0) return false;
    }
    return true;
}
static_assert(tableAgreesWithRates(), "the 1993 EIC Table rows do not agree with their rates");
static_assert(phaseOutAt(EicTable1993[EIC_ONE_CHILD], 20025) == 400, "one child, 20,000 to 20,049: 400");
static_assert(rounded(EicTable1993[EIC_ONE_CHILD].rate, 5025, 100000) == 930, "one child, 5,000 to 5,049: 930");

// Filing status test by filing status 1-5: married filing separately does
// not qualify.
constexpr char StatusTest[5] = {'Y', 'Y', 'N', 'Y', 'Y'};

constexpr int ChildNameCounted = 10;  // a child counts when these characters of the name are not all blank

// A credit from the earned income and, when the AGI is 12,200 or more, also
// from the AGI: the smaller. Answers the credit; the three slots get the
// two lookups and the result.
int32_t creditOnBoth(const RecordLines &f, EicCredit credit, int onEarned, int onAgi, int result) {
    f[onEarned] = eicFromTable(credit, f[earned_income]);
    if (f[agi] < Rows1993.phaseOutFrom) {
        f[result] = f[onEarned];
    } else {
        f[onAgi] = eicFromTable(credit, f[agi]);
        f[result] = minAmount(f[onEarned], f[onAgi]);
    }
    return f[result];
}

bool bornIn1993(const RecordLines &f, const TextField &year) {
    return f.at(year.position) == '9' && f.at(year.position + 1) == '3';
}

// Earned income and AGI from the return.
void incomeLines(TaxReturn &r, const RecordLines &f) {
    f[wages] = r.total(totals::line7_wages);
    f[wages_earned] = subtract(f[wages], f[not_earned]);
    int32_t halfSeTax = applyRate(500, add({both(r, totals::se_tax)}));
    f[self_employment] = add({both(r, totals::se_earnings), -int64_t{halfSeTax}, both(r, totals::sched_c_statutory)});
    f[earned_income] = add({f[wages_earned], f[nontaxable_earned], f[self_employment]});
    f[agi] = r.total(totals::agi);
}

void eligibilityAnswers(TaxReturn &r, const RecordLines &f) {
    f.setYesNo(earned_income_test, f[earned_income] > 0 && f[earned_income] < Rows1993.limit);
    f.setYesNo(agi_test, f[agi] < Rows1993.limit);
    f.text(filing_status_test) = StatusTest[filingStatus(r) - 1];
}

void recalcEic(TaxReturn &r, const RecordLines &f) {
    r.total(totals::eic) = 0;
    f.clear(worksheet_lines);
    int children = 0;
    for (int k = 0; k < child_name.count; k++)
        if (!f.blank(child_name[k], ChildNameCounted)) children++;
    incomeLines(r, f);
    eligibilityAnswers(r, f);

    bool qualifies = true, answered = true;
    for (const TextField &answer : {earned_income_test, agi_test, filing_status_test, qualifying_child,
                                    not_a_qualifying_child}) {
        if (!f.yes(answer)) qualifies = false;
        if (f.no(answer)) answered = false;
    }
    if (!qualifies) {
        // Nothing says no, but something is unanswered.
        if (answered) addDiagnostic(r, diag::may_qualify_eic);
        return;
    }
    int32_t basic = creditOnBoth(f, children == 2 ? EIC_TWO_CHILDREN : EIC_ONE_CHILD, basic_on_earned, basic_on_agi,
                                    basic_credit);
    creditOnBoth(f, EIC_HEALTH, health_on_earned, health_on_agi, health_smaller);
    f[health_credit] = minAmount(f[health_smaller], f[premiums]);
    int32_t extra = 0;
    if (!f.yes(born_1993_on_form2441) && (bornIn1993(f, birth_year[0]) || bornIn1993(f, birth_year[1])))
        extra = creditOnBoth(f, EIC_BORN_1993, extra_on_earned, extra_on_agi, extra_credit);
    f[total_credit] = add({basic, f[health_credit], extra});
    r.total(totals::eic) = f[total_credit];
}

}  // namespace

int32_t eicFromTable(EicCredit credit, int32_t income) {
    const EicRows &r = Rows1993;
    const EicTableRow &t = EicTable1993[credit];
    if (income <= 0) return 0;
    int32_t middle = income / r.width * r.width + r.width / 2;
    if (income < r.phaseInEnd) return mulDivRound(t.rate, middle, 100000);
    if (income < r.phaseOutFrom) return t.maximum;
    if (income < r.lastRow) return mulDivRound(t.k - 100 * middle, 10000, 10 * t.d);
    if (income < r.limit) return t.lastBracket;
    return 0;
}

uint16_t eicHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF EIC WORKSHEET";
        return 1;
    case EV_RECALC: {
        RecordLines f(r.record());
        if (f.usable()) recalcEic(r, f);
        return 1;
    }
    default:
        return 1;
    }
}
