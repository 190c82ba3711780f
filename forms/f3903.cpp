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

#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "schema.h"

namespace {

using namespace rec3903A;

// The 1993 figures.
constexpr int32_t MealsDeductible = 800;  // tenths of a percent: 80 %
constexpr int32_t IndirectLimit = 1500, IndirectLimitSeparate = 750;        // line 16
constexpr int32_t RealEstateLimit = 3000, RealEstateLimitSeparate = 1500;   // line 18

void recalc(TaxReturn &r, const RecordLines &f) {
    // Part I: distance test.
    f[distance] = notNegative(clampAmount(int64_t{f[new_workplace_miles]} - f[old_workplace_miles]));
    // Part II, section B: travel from the old home to the new, 80 % of meals.
    f[line7] = applyRate(MealsDeductible, f[meals]);
    f[line8] = add({f[travel], f[line7]});
    // Section C: house hunting and temporary quarters.
    f[line12] = applyRate(MealsDeductible, f[hunting_meals]);
    f[line13] = add({f[house_hunting], f[temporary_quarters], f[line12]});
    // Part III: dollar limits, halved for a separate return of a spouse who
    // lived with a spouse who also started work.
    bool halved = r.filing.separate && f.text(spouse_started_work) == 'Y';
    f[line16] = minAmount(halved ? IndirectLimitSeparate : IndirectLimit, f[line13]);
    f[line17] = add({f[old_home], f[new_home], f[line16]});
    f[line18] = minAmount(halved ? RealEstateLimitSeparate : RealEstateLimit, f[line17]);
    f[deduction] = add({f[transport], f[line8], f[line18]});
    r.total(totals::moving_expenses) = f[deduction];
}

}  // namespace

uint16_t f3903Handler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF FORM 3903";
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
