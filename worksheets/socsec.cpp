// The social security benefits worksheet for 1993 (record "W050"): one
// half of the benefits plus the other income, the tax-exempt interest
// included and the adjustments taken off, is compared with the base amount
// of the filing status; one half of the excess is taxable, at most one
// half of the benefits. Passes totals::ss_benefits (line 21a) and
// ss_benefits_taxable (21b), and status::line21a_marker, the "D" of a
// married person filing separately who lived apart all year.
//
// Record "W050" is named in data/schemas/W050.sch; stored in every return
// file, its places must not change.
// Example: single, benefits 10,000, other income 30,000: line 7 35,000,
// 10,000 over the base of 25,000, half 5,000, taxable 5,000.
#include "worksheets/socsec.h"

#include "core/protocol.h"
#include "schema.h"
#include "worksheets/record_lines.h"

using namespace recordlines;
using namespace recW050;

namespace {

// Base amounts of 1993 by filing status 1-5; a married person filing
// separately who lived apart from the spouse all year has the single one.
constexpr int32_t BaseAmount1993[5] = {25000, 32000, 0, 25000, 25000};
constexpr int32_t BaseLivedApart1993 = 25000;


void recalcSocialSecurity() {
    if (!usable()) return;
    slot(benefits) = sumSlots(benefit);
    slot(half_benefits) = applyRate(500, slot(benefits));
    slot(other_income) = subtract(rt(totals::income_for_ss_benefits), rt(totals::tax_exempt_interest));
    slot(tax_exempt_interest) = rt(totals::tax_exempt_interest);
    slot(line5) = add({slot(half_benefits), slot(other_income), slot(tax_exempt_interest)});
    slot(adjustments) = subtract(rt(totals::total_income), rt(totals::agi));
    slot(line7) = subtract(slot(line5), slot(adjustments));
    int32_t base = BaseAmount1993[statusIndex()];
    bool apart = separateReturn() && yes(lived_apart);
    if (apart) base = BaseLivedApart1993;
    ReturnStatus[status::line21a_marker] = apart ? 'D' : ' ';
    text(base_mark) = ReturnStatus[status::line21a_marker];
    slot(base_amount) = base;
    slot(over_base) = notNegative(subtract(slot(line7), slot(base_amount)));
    slot(half_over_base) = applyRate(500, slot(over_base));
    slot(taxable_benefits) = minAmount(slot(half_benefits), slot(half_over_base));
    ReturnTotals[totals::ss_benefits] = slot(benefits);
    ReturnTotals[totals::ss_benefits_taxable] = slot(taxable_benefits);
}

}  // namespace

uint16_t socialSecurityHandler(uint16_t event) {
    if (event == EV_RECALC) recalcSocialSecurity();
    return 1;
}
