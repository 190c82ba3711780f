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
#include "storage/records.h"

namespace {

using namespace rec4137A;

// The 1993 figures.
constexpr int32_t SocialSecurityBase = 57600;
constexpr int32_t SocialSecurityRate = 62;  // tenths of a percent: 6.2 %
constexpr int32_t MedicareBase = 135000;
constexpr int32_t MedicareRate = 145;        // hundredths of a percent: 1.45 %
constexpr int32_t HundredthsPerWhole = 10000;

// A form record: every slot and text field of the form lies in it.
bool recordUsable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= RecordSlots && CurrentRecord->stringSize >= RecordTextSize;
}

int32_t &slot(int i) { return CurrentRecord->numbers[i]; }

void recalc() {
    int p = selectPerson(CurrentRecord->strings[selector.index()]);
    // Lines 1 to 5: the tips not reported to the employer.
    slot(line3) = subtract(slot(tips_received), slot(tips_reported));
    slot(line5) = subtract(slot(line3), slot(tips_not_required));
    // Lines 6 to 10: social security tax up to the wage base.
    slot(ss_base) = SocialSecurityBase;
    slot(w2_ss_wages) = ReturnTotals[totals::ss_wages[p]];
    slot(line7) = add({slot(w2_ss_wages), slot(other_ss_wages)});
    slot(line8) = notNegative(subtract(slot(ss_base), slot(line7)));
    slot(line9) = notNegative(minAmount(slot(line5), slot(line8)));
    slot(line10) = applyRate(SocialSecurityRate, slot(line9));
    // Lines 11 to 15: Medicare tax up to its base.
    slot(medicare_base) = MedicareBase;
    slot(w2_medicare_wages) = ReturnTotals[totals::medicare_wages[p]];
    slot(line12) = add({slot(w2_medicare_wages), slot(other_medicare_wages)});
    slot(line13) = notNegative(subtract(slot(medicare_base), slot(line12)));
    slot(line14) = notNegative(minAmount(slot(line5), slot(line13)));
    slot(line15) = mulDivRound(MedicareRate, slot(line14), HundredthsPerWhole);
    // Line 16: both taxes, for Form 1040 line 50.
    slot(line16) = add({slot(line10), slot(line15)});
    ReturnTotals[totals::unreported_tips[p]] = slot(line3);
    ReturnTotals[totals::tips_for_ss[p]] = slot(line9);
    ReturnTotals[totals::tip_ss_tax[p]] = slot(line10);
    ReturnTotals[totals::tips_for_medicare[p]] = slot(line14);
    ReturnTotals[totals::tip_medicare_tax[p]] = slot(line15);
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
    case EV_RECALC:
        if (recordUsable()) recalc();
        return 1;
    default:
        return 1;
    }
}
