// Form 4137 for 1993, per person. The W-2 amounts (social security wages
// and tips, Medicare wages) come from the person's return totals; the tips
// and taxes go back to the return totals for the W-2 totals, Form 1040 and
// Schedule SE.
//
// The slots and text fields of record "4137A" + "T" or "S" are named in
// data/schemas/4137A.sch; the code below reads them unqualified.
// Example: tips received 5,000, reported 1,000, 200 not required to be
// reported, no wages: line3 = 4,000 (to wages), line5 = 3,800, line9 =
// 3,800, line10 = 236 (235.60), line14 = 3,800, line15 = 55 (55.10),
// line16 = 291.
#include "forms/f4137.h"

#include <initializer_list>

#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "display/number.h"
#include "manage/instances.h"
#include "schema.h"

namespace {

using namespace rec4137A;

// The 1993 figures.
constexpr int32_t SocialSecurityBase = 57600;
constexpr int32_t SocialSecurityRate = 62;  // tenths of a percent: 6.2 %
constexpr int32_t MedicareBase = 135000;
constexpr int32_t MedicareRate = 145;        // hundredths of a percent: 1.45 %
constexpr int32_t HundredthsPerWhole = 10000;

void recalc(TaxReturn &r, const RecordLines &f) {
    int p = selectPerson(r, f.text(selector));
    // Lines 1 to 5: the tips not reported to the employer.
    f[line3] = subtract(f[tips_received], f[tips_reported]);
    f[line5] = subtract(f[line3], f[tips_not_required]);
    // Lines 6 to 10: social security tax up to the wage base.
    f[ss_base] = SocialSecurityBase;
    f[w2_ss_wages] = r.total(totals::ss_wages[p]);
    f[line7] = add({f[w2_ss_wages], f[other_ss_wages]});
    f[line8] = notNegative(subtract(f[ss_base], f[line7]));
    f[line9] = notNegative(minAmount(f[line5], f[line8]));
    f[line10] = applyRate(SocialSecurityRate, f[line9]);
    // Lines 11 to 15: Medicare tax up to its base.
    f[medicare_base] = MedicareBase;
    f[w2_medicare_wages] = r.total(totals::medicare_wages[p]);
    f[line12] = add({f[w2_medicare_wages], f[other_medicare_wages]});
    f[line13] = notNegative(subtract(f[medicare_base], f[line12]));
    f[line14] = notNegative(minAmount(f[line5], f[line13]));
    f[line15] = mulDivRound(MedicareRate, f[line14], HundredthsPerWhole);
    // Line 16: both taxes, for Form 1040 line 50.
    f[line16] = add({f[line10], f[line15]});
    r.total(totals::unreported_tips[p]) = f[line3];
    r.total(totals::tips_for_ss[p]) = f[line9];
    r.total(totals::tip_ss_tax[p]) = f[line10];
    r.total(totals::tips_for_medicare[p]) = f[line14];
    r.total(totals::tip_medicare_tax[p]) = f[line15];
}

}  // namespace

uint16_t f4137Handler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        setInstanceNameField(0, 0);
        return multiInstanceEvent(r, EV_OPEN, 1);
    case EV_PICK_INSTANCE:
    case EV_LOADED:
        return multiInstanceEvent(r, event, 1);
    case EV_RECALC: {
        RecordLines f(r.record());
        if (f.usable()) recalc(r, f);
        return 1;
    }
    default:
        return 1;
    }
}
