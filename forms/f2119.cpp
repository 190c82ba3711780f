// Form 2119 for 1993. Recalculated on its screens, and by the complete
// calculation only after the filing status changed (the exclusion limit
// depends on it). Differences of large amounts are taken in 64 bits and
// kept within 32.
//
// The slots and text fields of record "2119A" (selector blank) are named in
// data/schemas/2119A.sch; the code below reads them unqualified.
// Example: selling price 150,000, expense of sale 10,000, basis 100,000,
// no new home: amount_realized = 140,000, gain = 40,000, line15 = 40,000,
// and the return total form2119_long_term = 40,000; with use_test "Y" the
// exclusion of 40,000 takes it all and nothing is carried.
#include "forms/f2119.h"

#include <initializer_list>

#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "schema.h"

namespace {

using namespace rec2119A;

// The 1993 limits of the one-time exclusion.
constexpr int32_t ExclusionLimit = 125000;
constexpr int32_t ExclusionLimitSeparate = 62500;

// The exclusion is taken when the ownership and use test of line 11 is met
// (the printed form sends a "No" there past Part II).
bool exclusionApplies(const RecordLines &f) { return f.yes(use_test); }

// Lines 16 to 23: the adjusted sales price against the cost of the new
// home. Answers the taxable gain.
int32_t newHomeLines16To23(const RecordLines &f) {
    f[line17] = add({f[exclusion], f[fixing_up]});
    f[adjusted_sales_price] = subtract(f[amount_realized], f[line17]);
    f[line20] = notNegative(subtract(f[adjusted_sales_price], f[new_home_cost]));
    f[taxable_gain] = minAmount(f[line20], f[line15]);
    f[postponed_gain] = subtract(f[line15], f[taxable_gain]);
    f[new_home_basis] = subtract(f[new_home_cost], f[postponed_gain]);
    return f[taxable_gain];
}

void recalc(TaxReturn &r, const RecordLines &f) {
    r.total(totals::form2119_short_term) = 0;
    r.total(totals::form2119_long_term) = 0;
    for (int line : {exclusion, line15, adjusted_sales_price, line17, line20, taxable_gain, postponed_gain,
                     new_home_basis})
        f[line] = 0;
    // Part I: the gain.
    f[amount_realized] = subtract(f[selling_price], f[sale_expense]);
    f[gain] = notNegative(subtract(f[amount_realized], f[basis]));
    if (f[gain] == 0) return;
    // No new home yet, but one is planned: the form stops at line 9.
    if (!f.yes(new_home) && f.yes(plan_to_replace)) return;
    // Part II: the exclusion, a long-term gain from then on.
    if (exclusionApplies(f)) {
        f[exclusion] = minAmount(f[gain], r.filing.separate ? ExclusionLimitSeparate : ExclusionLimit);
        f.text(short_term) = 'N';
    }
    // Part III: the gain left, postponed into a new home.
    int32_t carried = f[line15] = subtract(f[gain], f[exclusion]);
    if (f[line15] > 0 && f.yes(new_home)) carried = newHomeLines16To23(f);
    if (f.yes(installment)) return;
    r.total(f.yes(short_term) ? totals::form2119_short_term : totals::form2119_long_term) = carried;
}

}  // namespace

uint16_t f2119Handler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF FORM 2119";
        return 1;
    case EV_RECALC: {
        RecordLines f(r.record());
        if (f.usable()) recalc(r, f);
        return 1;
    }
    default:
        return 1;
    }
}
