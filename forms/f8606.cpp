// Form 8606 for 1993 (record "8606A" + "T" or "S", one per person). Line 1
// comes from the IRA worksheet through totals::nondeductible_ira; the total
// (rollovers included) and the taxable distributions go to Form 1040 lines
// 16a and 16b through totals::ira_distributions and
// ira_distributions_taxable. The basis of earlier years, the year-end value
// and the distributions counted go back to the IRA worksheet
// (ira_basis_before_1993, ira_value, ira_distributions_counted) for its
// modified AGI. Bit 28 of the presence bits tells the IRA worksheet that a
// Form 8606 is on file.
//
// Record "8606A" is named in data/schemas/8606A.sch, by the lines of the
// 1993 form; stored in every return file, its places must not change.
// Example: basis 2,000, value at year end 6,000, distributions 2,000: line 8
// 8,000, ratio .25, nontaxable 500, taxable 1,500, basis left 1,500.
#include "forms/f8606.h"

#include "calc/lines.h"
#include "core/protocol.h"
#include "display/number.h"
#include "manage/instances.h"
#include "schema.h"

using namespace rec8606A;

namespace {

constexpr uint32_t Form8606Present = 0x10000000u;
constexpr int32_t WholeRatio = 100;  // 1.00

// Bit 28 stands for a Form 8606 of either person: this record counts while
// it is stored or being entered, and the other person's while it is stored.
void presenceBit(TaxReturn &r, int p) {
    setPresenceBits(r, totals::presence_bits, Form8606Present);
    uint32_t bits = static_cast<uint32_t>(r.total(totals::presence_bits));
    if ((bits & Form8606Present) || !r.isOpen()) return;
    char selectors[32] = {};
    r.selectors(selectors, "8606A");
    char other = p == person::spouse ? 'T' : 'S';
    for (const char *s = selectors; *s; s++)
        if (*s == other) r.total(totals::presence_bits) = static_cast<int32_t>(bits | Form8606Present);
}

void recalc8606(TaxReturn &r, const RecordLines &f) {
    int p = selectPerson(r, f.text(selector));
    f[line1] = r.total(totals::nondeductible_ira[p]);
    f[line3] = add({f[line1], f[line2]});
    f[line7] = notNegative(subtract(f[received], f[rolled_over]));
    if (f[line7] == 0) {
        for (int s : {line5, line10, line11, line6, line8, line9}) f[s] = 0;
        f[line12] = f[line3];
    } else {
        f[line5] = subtract(f[line3], f[line4]);
        f[line6] = add({f[value], f[outstanding_rollovers]});
        f[line8] = add({f[line6], f[line7]});
        f[line9] = minAmount(mulDivRound(WholeRatio, f[line5], f[line8]), WholeRatio);
        f[line10] = mulDivRound(f[line7], f[line9], WholeRatio);
        f[line11] = subtract(f[line5], f[line10]);
        f[line12] = add({f[line4], f[line11]});
    }
    f[line13] = notNegative(subtract(f[line7], f[line10]));
    // Line 16a takes the whole distribution, rollovers included; 16b the
    // taxable part.
    f[total_distributions] = f[received];
    r.total(totals::ira_distributions_taxable[p]) = f[line13];
    r.total(totals::ira_distributions[p]) = f[total_distributions];
    // What the IRA worksheet needs to work this form with the year's
    // contributions before it knows how much of them is deductible.
    r.total(totals::ira_basis_before_1993[p]) = f[line2];
    r.total(totals::ira_value[p]) = add({f[value], f[outstanding_rollovers]});
    r.total(totals::ira_distributions_counted[p]) = f[line7];
    presenceBit(r, p);
}

}  // namespace

uint16_t f8606Handler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF FORM 8606";
        setInstanceNameField(0, 0);
        return multiInstanceEvent(r, EV_OPEN, 1);
    case EV_PICK_INSTANCE:
    case EV_LOADED:
        return multiInstanceEvent(r, event, 1);
    case EV_RECALC: {
        RecordLines f(r.record());
        if (f.usable()) recalc8606(r, f);
        return 1;
    }
    default:
        return 1;
    }
}
