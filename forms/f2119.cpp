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
#include "storage/records.h"

namespace {

using namespace rec2119A;

// The 1993 limits of the one-time exclusion.
constexpr int32_t ExclusionLimit = 125000;
constexpr int32_t ExclusionLimitSeparate = 62500;

// A form record: every slot and text field of the form lies in it.
bool recordUsable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= RecordSlots && CurrentRecord->stringSize >= RecordTextSize;
}

int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
char &text(TextField f) { return CurrentRecord->strings[f.index()]; }
bool yes(TextField f) { return text(f) == 'Y'; }

// The exclusion is taken when the ownership and use test of line 11 is met
// (the printed form sends a "No" there past Part II).
bool exclusionApplies() { return yes(use_test); }

// Lines 16 to 23: the adjusted sales price against the cost of the new
// home. Answers the taxable gain.
int32_t newHomeLines16To23() {
    slot(line17) = add({slot(exclusion), slot(fixing_up)});
    slot(adjusted_sales_price) = subtract(slot(amount_realized), slot(line17));
    slot(line20) = notNegative(subtract(slot(adjusted_sales_price), slot(new_home_cost)));
    slot(taxable_gain) = minAmount(slot(line20), slot(line15));
    slot(postponed_gain) = subtract(slot(line15), slot(taxable_gain));
    slot(new_home_basis) = subtract(slot(new_home_cost), slot(postponed_gain));
    return slot(taxable_gain);
}

void recalc() {
    ReturnTotals[totals::form2119_short_term] = 0;
    ReturnTotals[totals::form2119_long_term] = 0;
    for (int line : {exclusion, line15, adjusted_sales_price, line17, line20, taxable_gain, postponed_gain,
                     new_home_basis})
        slot(line) = 0;
    // Part I: the gain.
    slot(amount_realized) = subtract(slot(selling_price), slot(sale_expense));
    slot(gain) = notNegative(subtract(slot(amount_realized), slot(basis)));
    if (slot(gain) == 0) return;
    // No new home yet, but one is planned: the form stops at line 9.
    if (!yes(new_home) && yes(plan_to_replace)) return;
    // Part II: the exclusion, a long-term gain from then on.
    if (exclusionApplies()) {
        slot(exclusion) = minAmount(slot(gain), Separate ? ExclusionLimitSeparate : ExclusionLimit);
        text(short_term) = 'N';
    }
    // Part III: the gain left, postponed into a new home.
    int32_t carried = slot(line15) = subtract(slot(gain), slot(exclusion));
    if (slot(line15) > 0 && yes(new_home)) carried = newHomeLines16To23();
    if (yes(installment)) return;
    ReturnTotals[yes(short_term) ? totals::form2119_short_term : totals::form2119_long_term] = carried;
}

}  // namespace

uint16_t f2119Handler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF FORM 2119";
        return 1;
    case EV_RECALC:
        if (recordUsable()) recalc();
        return 1;
    default:
        return 1;
    }
}
