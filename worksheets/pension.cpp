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

#include "calc/lines.h"
#include "core/protocol.h"
#include "display/number.h"
#include "schema.h"

using namespace recW040;

namespace {

// The 1993 table of the simplified general rule.
struct AgeRow {
    int32_t upToAge;   // this age and under
    int32_t payments;
};
constexpr AgeRow Payments1993[] = {{55, 300}, {60, 260}, {65, 240}, {70, 170}, {INT32_MAX, 120}};


// The form on one return: its record and the return's totals.
struct Form {
    TaxReturn &r;
    RecordLines f;

    void recalcColumn(int k) {
        f[payments[k]] = paymentsByAge(f[age[k]]);
        f[monthly_cents[k]] = mulDivRound(100, f[cost[k]], f[payments[k]]);
        f[exclusion[k]] = mulDivRound(f[monthly_cents[k]], f[months[k]], 100);
        f[cost_left[k]] = 0;
        f[tax_free[k]] = 0;
        if (f.yes(not_limited[k])) {
            f[tax_free[k]] = f[exclusion[k]];
        } else {
            f[cost_left[k]] = subtract(f[cost[k]], f[excluded_before[k]]);
            f[tax_free[k]] = minAmount(f[exclusion[k]], f[cost_left[k]]);
        }
        f[taxable[k]] = subtract(f[received[k]], f[tax_free[k]]);
    }

    void recalcPensions() {
        int64_t receivedSum = 0, taxableSum = 0;
        for (int k = 0; k < received.count; k++) {
            recalcColumn(k);
            receivedSum += f[received[k]];
            taxableSum += f[taxable[k]];
        }
        f[received_annuities] = clampAmount(receivedSum);
        f[taxable_annuities] = clampAmount(taxableSum);
        f[total] = add({f[received_annuities], f[further_received[0]], f[further_received[1]]});
        f[total_taxable] = add({f[taxable_annuities], f[further_taxable[0]], f[further_taxable[1]]});
        r.total(totals::pensions) = f[total];
        r.total(totals::pensions_taxable) = f[total_taxable];
    }
};

}  // namespace

int32_t paymentsByAge(int32_t age) {
    if (age <= 0) return 0;  // not entered
    for (const AgeRow &r : Payments1993)
        if (age <= r.upToAge) return r.payments;
    return 0;
}

uint16_t pensionHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_RECALC) {
        RecordLines f(r.record());
        if (f.usable()) Form{r, f}.recalcPensions();
    }
    return 1;
}
