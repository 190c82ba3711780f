// Form 3903 for 1993. Recalculated on its screens only (the complete
// calculation does not visit it): the deduction in the return totals stands
// as the screens left it. The distance test of line 3 is shown; it does not
// stop the deduction.
//
// The slots and text fields of record "3903A" (selector blank) are named in
// data/schemas/3903A.sch; the code below reads them unqualified.
// Example: house hunting 1,000, temporary quarters 800, their meals 500:
// line12 = 400, line13 = 2,200, line16 = 1,500; with 2,500 for the sale of
// the old home line17 = 4,000 and line18 = 3,000; with 1,200 for the movers
// the deduction is 4,200 = the return total moving_expenses.
#include "forms/f3903.h"

#include <initializer_list>

#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "schema.h"
#include "storage/records.h"

namespace {

using namespace rec3903A;

// The 1993 figures.
constexpr int32_t MealsDeductible = 800;  // tenths of a percent: 80 %
constexpr int32_t IndirectLimit = 1500, IndirectLimitSeparate = 750;        // line 16
constexpr int32_t RealEstateLimit = 3000, RealEstateLimitSeparate = 1500;   // line 18

// A form record: every slot and text field of the form lies in it.
bool recordUsable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= RecordSlots && CurrentRecord->stringSize >= RecordTextSize;
}

int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
char text(TextField f) { return CurrentRecord->strings[f.index()]; }

void recalc() {
    // Part I: distance test.
    slot(distance) = notNegative(clampAmount(int64_t{slot(new_workplace_miles)} - slot(old_workplace_miles)));
    // Part II, section B: travel from the old home to the new, 80 % of meals.
    slot(line7) = applyRate(MealsDeductible, slot(meals));
    slot(line8) = add({slot(travel), slot(line7)});
    // Section C: house hunting and temporary quarters.
    slot(line12) = applyRate(MealsDeductible, slot(hunting_meals));
    slot(line13) = add({slot(house_hunting), slot(temporary_quarters), slot(line12)});
    // Part III: dollar limits, halved for a separate return of a spouse who
    // lived with a spouse who also started work.
    bool halved = Separate && text(spouse_started_work) == 'Y';
    slot(line16) = minAmount(halved ? IndirectLimitSeparate : IndirectLimit, slot(line13));
    slot(line17) = add({slot(old_home), slot(new_home), slot(line16)});
    slot(line18) = minAmount(halved ? RealEstateLimitSeparate : RealEstateLimit, slot(line17));
    slot(deduction) = add({slot(transport), slot(line8), slot(line18)});
    ReturnTotals[totals::moving_expenses] = slot(deduction);
}

}  // namespace

uint16_t f3903Handler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF FORM 3903";
        return 1;
    case EV_RECALC:
        if (recordUsable()) recalc();
        return 1;
    default:
        return 1;
    }
}
