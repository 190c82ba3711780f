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

#include "core/protocol.h"
#include "core/state.h"
#include "display/number.h"
#include "manage/instances.h"
#include "recio/records.h"
#include "schema.h"
#include "worksheets/record_lines.h"

using namespace recordlines;
using namespace rec8606A;

namespace {

constexpr uint32_t Form8606Present = 0x10000000u;
constexpr int32_t WholeRatio = 100;  // 1.00

// Bit 28 stands for a Form 8606 of either person: this record counts while
// it is stored or being entered, and the other person's while it is stored.
void presenceBit(int p) {
    setPresenceBits(totals::presence_bits, Form8606Present);
    uint32_t bits = static_cast<uint32_t>(ReturnTotals[totals::presence_bits]);
    if ((bits & Form8606Present) || !ReturnOpen) return;
    char selectors[32] = {};
    listSelectors(selectors, "8606A");
    char other = p == person::spouse ? 'T' : 'S';
    for (const char *s = selectors; *s; s++)
        if (*s == other) ReturnTotals[totals::presence_bits] = static_cast<int32_t>(bits | Form8606Present);
}

void recalc8606() {
    if (!usable()) return;
    int p = selectPerson(text(selector));
    slot(line1) = rt(totals::nondeductible_ira[p]);
    slot(line3) = add({slot(line1), slot(line2)});
    slot(line7) = notNegative(subtract(slot(received), slot(rolled_over)));
    if (slot(line7) == 0) {
        for (int s : {line5, line10, line11, line6, line8, line9}) slot(s) = 0;
        slot(line12) = slot(line3);
    } else {
        slot(line5) = subtract(slot(line3), slot(line4));
        slot(line6) = add({slot(value), slot(outstanding_rollovers)});
        slot(line8) = add({slot(line6), slot(line7)});
        slot(line9) = minAmount(mulDivRound(WholeRatio, slot(line5), slot(line8)), WholeRatio);
        slot(line10) = mulDivRound(slot(line7), slot(line9), WholeRatio);
        slot(line11) = subtract(slot(line5), slot(line10));
        slot(line12) = add({slot(line4), slot(line11)});
    }
    slot(line13) = notNegative(subtract(slot(line7), slot(line10)));
    // Line 16a takes the whole distribution, rollovers included; 16b the
    // taxable part.
    slot(total_distributions) = slot(received);
    ReturnTotals[totals::ira_distributions_taxable[p]] = slot(line13);
    ReturnTotals[totals::ira_distributions[p]] = slot(total_distributions);
    // What the IRA worksheet needs to work this form with the year's
    // contributions before it knows how much of them is deductible.
    ReturnTotals[totals::ira_basis_before_1993[p]] = slot(line2);
    ReturnTotals[totals::ira_value[p]] = add({slot(value), slot(outstanding_rollovers)});
    ReturnTotals[totals::ira_distributions_counted[p]] = slot(line7);
    presenceBit(p);
}

}  // namespace

uint16_t f8606Handler(uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF FORM 8606";
        setInstanceNameField(0, 0);
        return multiInstanceEvent(EV_OPEN, 1);
    case EV_PICK_INSTANCE:
    case EV_LOADED:
        return multiInstanceEvent(event, 1);
    case EV_RECALC:
        recalc8606();
        return 1;
    default:
        return 1;
    }
}
