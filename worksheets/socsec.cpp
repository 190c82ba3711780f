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

#include "calc/lines.h"
#include "core/protocol.h"
#include "schema.h"

using namespace recW050;

namespace {

// Base amounts of 1993 by filing status 1-5; a married person filing
// separately who lived apart from the spouse all year has the single one.
constexpr int32_t BaseAmount1993[5] = {25000, 32000, 0, 25000, 25000};
constexpr int32_t BaseLivedApart1993 = 25000;

void recalcSocialSecurity(TaxReturn &r, const RecordLines &f) {
    f[benefits] = f.sum(benefit);
    f[half_benefits] = applyRate(500, f[benefits]);
    f[other_income] = subtract(r.total(totals::income_for_ss_benefits), r.total(totals::tax_exempt_interest));
    f[tax_exempt_interest] = r.total(totals::tax_exempt_interest);
    f[line5] = add({f[half_benefits], f[other_income], f[tax_exempt_interest]});
    f[adjustments] = subtract(r.total(totals::total_income), r.total(totals::agi));
    f[line7] = subtract(f[line5], f[adjustments]);
    int32_t base = BaseAmount1993[filingStatus(r) - 1];
    bool apart = filingStatus(r) == 3 && f.yes(lived_apart);
    if (apart) base = BaseLivedApart1993;
    r.status(status::line21a_marker) = apart ? 'D' : ' ';
    f.text(base_mark) = r.status(status::line21a_marker);
    f[base_amount] = base;
    f[over_base] = notNegative(subtract(f[line7], f[base_amount]));
    f[half_over_base] = applyRate(500, f[over_base]);
    f[taxable_benefits] = minAmount(f[half_benefits], f[half_over_base]);
    r.total(totals::ss_benefits) = f[benefits];
    r.total(totals::ss_benefits_taxable) = f[taxable_benefits];
}

}  // namespace

uint16_t socialSecurityHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_RECALC) {
        RecordLines f(r.record());
        if (f.usable()) recalcSocialSecurity(r, f);
    }
    return 1;
}
