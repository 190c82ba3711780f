// The pensions and annuities worksheet for 1993 (record "W040"), by the
// simplified general rule: the cost is recovered in equal monthly amounts
// over a number of payments fixed by the age at the starting date, never
// more in all than the cost. Passes lines 17a and 17b of Form 1040 through
// totals::pensions and pensions_taxable.
//
// Record "W040" is named in data/schemas/W040.sch; stored in every return
// file, its places must not change.
// Example: cost 24,000, age 62, 12 months, received 18,000: 240 payments,
// monthly exclusion 10,000 cents (100.00), exclusion 1,200, taxable 16,800.
#include "worksheets/pension.h"

#include "core/protocol.h"
#include "display/number.h"
#include "schema.h"
#include "worksheets/record_lines.h"

using namespace recordlines;
using namespace recW040;

namespace {

// The 1993 table of the simplified general rule.
struct AgeRow {
    int32_t upToAge;   // this age and under
    int32_t payments;
};
constexpr AgeRow Payments1993[] = {{55, 300}, {60, 260}, {65, 240}, {70, 170}, {INT32_MAX, 120}};


void recalcColumn(int k) {
    slot(payments[k]) = paymentsByAge(slot(age[k]));
    slot(monthly_cents[k]) = mulDivRound(100, slot(cost[k]), slot(payments[k]));
    slot(exclusion[k]) = mulDivRound(slot(monthly_cents[k]), slot(months[k]), 100);
    slot(cost_left[k]) = 0;
    slot(tax_free[k]) = 0;
    if (yes(not_limited[k])) {
        slot(tax_free[k]) = slot(exclusion[k]);
    } else {
        slot(cost_left[k]) = subtract(slot(cost[k]), slot(excluded_before[k]));
        slot(tax_free[k]) = minAmount(slot(exclusion[k]), slot(cost_left[k]));
    }
    slot(taxable[k]) = subtract(slot(received[k]), slot(tax_free[k]));
}

void recalcPensions() {
    if (!usable()) return;
    int64_t receivedSum = 0, taxableSum = 0;
    for (int k = 0; k < received.count; k++) {
        recalcColumn(k);
        receivedSum += slot(received[k]);
        taxableSum += slot(taxable[k]);
    }
    slot(received_annuities) = clampAmount(receivedSum);
    slot(taxable_annuities) = clampAmount(taxableSum);
    slot(total) = add({slot(received_annuities), slot(further_received[0]), slot(further_received[1])});
    slot(total_taxable) = add({slot(taxable_annuities), slot(further_taxable[0]), slot(further_taxable[1])});
    ReturnTotals[totals::pensions] = slot(total);
    ReturnTotals[totals::pensions_taxable] = slot(total_taxable);
}

}  // namespace

int32_t paymentsByAge(int32_t age) {
    if (age <= 0) return 0;  // not entered
    for (const AgeRow &r : Payments1993)
        if (age <= r.upToAge) return r.payments;
    return 0;
}

uint16_t pensionHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_RECALC) recalcPensions();
    return 1;
}
