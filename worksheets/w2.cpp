// W-2 forms (record "W010", one per employer, amounts in cents) with their
// running per-person totals, and the W-2 totals record "W012" (whole
// dollars) with the excess social security and Medicare tax withheld.
//
// The slots and text fields of records "W010" (one per W-2, selectors A-Z)
// and "W012" (the totals) are named in data/schemas/W010.sch and W012.sch;
// they are stored in every return file and must not change. The ten
// amounts a W-2 passes on and their return totals are W2Passed (w2.h).
// Example: a taxpayer's W-2 with wages 23,456.78 and 3,600.00 social
// security tax holds wages = 2345678, ss_withheld = 360000, ss_max = 357120
// and ss_counted = 357120; alone on the return it gives
// the return totals totals::w2_wages[0] = 23457 and totals::ss_withheld[0] = 3571.
//
// Record "W012" keeps each row in three columns, the total, the taxpayer's
// and the spouse's; the total column is the sum of the other two. Only
// ss_other and medicare_other are entered.
#include "worksheets/w2.h"

#include <cstring>

#include "calc/complete.h"
#include "calc/lines.h"
#include "manage/instances.h"
#include "core/protocol.h"
#include "recio/taxreturn.h"
#include "schema.h"

namespace {

// The 1993 figures of the W-2 and its totals.
struct W2Year {
    int32_t socialSecurityMaxCents;  // 6.2 % of 57,600.00 per employer
    int32_t medicareMaxCents;        // 1.45 % of 135,000.00 per employer
    int32_t socialSecurityMax;       // the same in whole dollars
    int32_t medicareMax;
};
constexpr W2Year Year1993 = {357120, 195750, 3571, 1958};

constexpr int32_t roundCents(int64_t cents) {
    return static_cast<int32_t>(cents >= 0 ? (cents + 50) / 100 : -((-cents + 50) / 100));
}
static_assert(roundCents(Year1993.socialSecurityMaxCents) == Year1993.socialSecurityMax, "3571.20 is 3571");
static_assert(roundCents(Year1993.medicareMaxCents) == Year1993.medicareMax, "1957.50 is 1958");

int64_t notNegative64(int64_t a) { return a < 0 ? 0 : a; }

// Steps of the recalculation that touch only this W-2: the owner's social
// security number and the capped amounts. Answers the owner.
int recalcThisW2(TaxReturn &r, const RecordLines &f) {
    using namespace recW010;
    int owner = selectPerson(r, f.text(whose));
    TextField from = rec0010::ssn[owner];
    const RecordBuffer &header = *r.header;
    if (header.strings && from.position + ssn.width - 1 <= header.stringSize - 1)
        memcpy(f.buffer().strings + ssn.index(), header.strings + from.index(), ssn.width);
    f[ss_max] = Year1993.socialSecurityMaxCents;
    f[ss_counted] = minAmount(f[ss_withheld], f[ss_max]);
    f[medicare_max] = Year1993.medicareMaxCents;
    f[medicare_counted] = minAmount(f[medicare_withheld], f[medicare_max]);
    f[ss_wages_tips] = clampAmount(static_cast<int64_t>(f[ss_wages]) + f[ss_tips]);
    return owner;
}

using W2Sums = int64_t[W2PassedCount][2];

// What a return keeps of its W-2 forms, per person in cents of the passed
// amounts (64-bit, so no number of W-2 forms can overflow them; what reaches
// the return's totals is clamped to 32 bits).
struct W2State {
    // While a W-2 is edited: the totals of every other W-2.
    W2Sums accumulators = {};
    // The complete calculation's pass, built from zero and kept apart from
    // the accumulators of the W-2 on the screen.
    W2Sums calcSums = {};
};

// The totals from the sums, plus this W-2's amounts for its owner (owner
// -1: no current W-2), and the wages per person.
void publishTotals(TaxReturn &r, const RecordLines &f, const W2Sums &sums, int owner) {
    for (int p = 0; p < 2; p++) {
        for (int j = 0; j < W2PassedCount; j++) {
            int64_t cents = sums[j][p];
            if (p == owner) cents += f[W2Passed[j].slot];
            r.total(W2Passed[j].total[p]) = centsToDollars(cents);
        }
        int64_t wages = static_cast<int64_t>(r.total(totals::w2_wages[p])) + r.total(totals::reimbursements[p]) +
                        r.total(totals::unreported_tips[p]);
        r.total(totals::wages[p]) = clampAmount(wages);
    }
}

bool differsFromSnapshot(const RecordBuffer *r) {
    if (!r->savedNumbers || !r->savedStrings) return false;
    return memcmp(r->savedNumbers, r->numbers, sizeof(int32_t) * r->numberCount) != 0 ||
           memcmp(r->savedStrings, r->strings, r->stringSize) != 0;
}

}  // namespace

int32_t centsToDollars(int64_t cents) {
    // Halves away from zero; beyond the 32-bit range the clamp takes over.
    if (cents > INT64_MAX - 50 || cents < INT64_MIN + 50) return cents > 0 ? INT32_MAX : INT32_MIN;
    int64_t dollars = cents >= 0 ? (cents + 50) / 100 : -((-cents + 50) / 100);
    return clampAmount(dollars);
}

uint16_t w2Handler(TaxReturn &r, uint16_t event) {
    W2State &state = r.state<W2State>();
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE THIS W-2";
        setInstanceNameField(recW010::employer_name.position, recW010::employer_name.width);
        return multiInstanceEvent(r, EV_OPEN, 0);
    case EV_PICK_INSTANCE:
        return multiInstanceEvent(r, EV_PICK_INSTANCE, 0);
    case EV_LOADED: {
        multiInstanceEvent(r, EV_LOADED, 0);  // the selector into text position 1
        // What the other W-2 forms add up to: the totals less this one.
        RecordLines f(r.record());
        int owner = f.personIn(recW010::whose);
        for (int j = 0; j < W2PassedCount; j++)
            for (int p = 0; p < 2; p++) {
                int64_t cents = static_cast<int64_t>(r.total(W2Passed[j].total[p])) * 100;
                if (p == owner) cents -= f[W2Passed[j].slot];
                state.accumulators[j][p] = cents;
            }
        return 1;
    }
    case EV_RECALC: {
        RecordLines f(r.record());
        publishTotals(r, f, state.accumulators, recalcThisW2(r, f));
        return 1;
    }
    case EV_MAY_ERASE:
        // The erased W-2 leaves the totals now, not only at the next
        // complete calculation: the accumulators already hold the others.
        publishTotals(r, RecordLines(r.record()), state.accumulators, -1);
        return 1;
    case EV_CALC_BEGIN:
        memset(state.calcSums, 0, sizeof state.calcSums);
        r.calc.w2SpouseNonJoint = false;
        return 1;
    case EV_CALC_INSTANCE: {
        RecordLines f(r.record());
        int owner = recalcThisW2(r, f);
        if (r.filing.spouseNonJoint) r.calc.w2SpouseNonJoint = true;
        for (int j = 0; j < W2PassedCount; j++) state.calcSums[j][owner] += f[W2Passed[j].slot];
        if (f[recW010::ss_withheld] > f[recW010::ss_max] ||
            f[recW010::medicare_withheld] > f[recW010::medicare_max])
            addDiagnostic(r, diag::excess_fica_one_employer);
        RecordBuffer &w2 = f.buffer();
        if (w2.exists && differsFromSnapshot(&w2)) w2.modified = 1;
        r.put(w2, 0);
        return 1;
    }
    case EV_CALC_END:
        publishTotals(r, RecordLines(r.record()), state.calcSums, -1);
        return 1;
    default:
        return 1;
    }
}

uint16_t w2TotalsHandler(TaxReturn &r, uint16_t event) {
    if (event != EV_RECALC) return 1;
    using namespace recW012;
    RecordLines f(r.record());
    for (int p = 0; p < 2; p++) {
        // The person's column of a row: the taxpayer's, then the spouse's.
        auto at = [p, &f](const SlotRun &row) -> int32_t & { return f[row[column::taxpayer + p]]; };
        at(w2_wages) = r.total(totals::w2_wages[p]);
        at(reimbursements) = r.total(totals::reimbursements[p]);
        at(unreported_tips) = r.total(totals::unreported_tips[p]);
        at(wages) = clampAmount(static_cast<int64_t>(at(w2_wages)) + at(reimbursements) + at(unreported_tips));
        at(advance_eic) = r.total(totals::advance_eic[p]);
        at(fed_withheld) = r.total(totals::fed_withheld[p]);
        at(church_income) = r.total(totals::church_income[p]);
        at(ss_withheld) = r.total(totals::ss_withheld[p]);
        at(ss_wages) = r.total(totals::ss_wages[p]);
        at(medicare_wages) = r.total(totals::medicare_wages[p]);
        at(medicare_withheld) = r.total(totals::medicare_withheld[p]);
        at(state_withheld) = r.total(totals::state_withheld[p]);
        at(local_withheld) = r.total(totals::local_withheld[p]);
        at(tip_ss_tax) = r.total(totals::tip_ss_tax[p]);
        at(tip_medicare_tax) = r.total(totals::tip_medicare_tax[p]);
        at(ss_max) = Year1993.socialSecurityMax;
        at(medicare_max) = Year1993.medicareMax;
        at(ss_total) = clampAmount(static_cast<int64_t>(at(ss_withheld)) + at(tip_ss_tax) + at(ss_other));
        at(ss_excess) = clampAmount(notNegative64(static_cast<int64_t>(at(ss_total)) - at(ss_max)));
        at(medicare_total) =
            clampAmount(static_cast<int64_t>(at(medicare_withheld)) + at(tip_medicare_tax) + at(medicare_other));
        at(medicare_excess) = clampAmount(notNegative64(static_cast<int64_t>(at(medicare_total)) - at(medicare_max)));
        at(excess_withheld) = clampAmount(static_cast<int64_t>(at(ss_excess)) + at(medicare_excess));
    }
    for (int i = 0; i < total_column.count; i++)
        f[total_column[i]] = clampAmount(static_cast<int64_t>(f[taxpayer_column[i]]) + f[spouse_column[i]]);
    r.total(totals::excess_ss_withheld) = f[excess_withheld[column::total]];
    return 1;
}
