// Form 2106 for 1993: one record per person, recalculated on its screens
// (the complete calculation does not visit it; its return totals stand as
// the screens left them). Whole dollars; percentages in hundredths of a
// percent (7,500 is 75.00 %).
//
// The slots and text fields of record "2106A" + "T" or "S" are named in
// data/schemas/2106A.sch; the code below reads them unqualified.
// Example: 10,000 business miles of 12,500 by the standard rate:
// business_percent.0 = 8,000 (80.00 %), line22 = 2,800 = line1; with
// travel 500 and meals 1,000 unreimbursed: line6 = 3,300, line6_meals =
// 1,000, line9 = 200, line11 = 4,100 = unreimbursed_expenses.taxpayer.
#include "forms/f2106.h"

#include <initializer_list>

#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "display/number.h"
#include "manage/instances.h"
#include "schema.h"

namespace {

using namespace rec2106A;

// The 1993 figures.
constexpr int32_t StandardMileageRate = 280;  // tenths of a cent a mile: 28 cents
constexpr int32_t MealsNotDeductible = 200;   // tenths of a percent: 20 %
constexpr int32_t WholePercent = 10000;       // 100.00 % in hundredths
constexpr int Vehicles = 2;
static_assert(total_miles.count == Vehicles && actual_expenses.count == Vehicles, "two vehicles");

// amount x percent (hundredths), rounded.
int32_t percentOf(int32_t amount, int32_t percent) { return mulDivRound(amount, percent, WholePercent); }

// One person's Form 2106 of the return r.
struct Form {
    TaxReturn &r;
    RecordLines f;

    // 13 to 18: the business percentage and the other personal miles.
    void milesLines13To18(int v) const {
        f[business_percent[v]] =
            f[total_miles[v]] > 0 ? mulDivRound(WholePercent, f[business_miles[v]], f[total_miles[v]]) : 0;
        f[personal_miles[v]] =
            subtract(f[total_miles[v]], int64_t{f[business_miles[v]]} + f[commuting_miles[v]]);
    }

    // 30 to 38: depreciation of an owned vehicle.
    void depreciationLines30To38(int v) const {
        f[line32[v]] = subtract(percentOf(f[basis[v]], f[business_percent[v]]), f[section179[v]]);
        f[line34[v]] = percentOf(f[line32[v]], f[depreciation_percent[v]]);
        f[line35[v]] = add({f[section179[v]], f[line34[v]]});
        f[line37[v]] = percentOf(f[limitation[v]], f[business_percent[v]]);
        f[line38[v]] = notNegative(minAmount(f[line35[v]], f[line37[v]]));
    }

    // 23 to 29: actual expenses, the business part, with depreciation.
    void actualExpensesLines23To29(int v) const {
        f[line24c[v]] = subtract(f[rentals[v]], f[inclusion[v]]);
        f[line26[v]] = add({f[running_costs[v]], f[line24c[v]], f[employer_vehicle[v]]});
        f[line27[v]] = percentOf(f[line26[v]], f[business_percent[v]]);
        f[line28[v]] = f[line38[v]];
        f[line29[v]] = add({f[line27[v]], f[line28[v]]});
    }

    void clearActualExpenses(int v) const {
        for (SlotRun line : {line26, line27, line28, line29, line24c, line32, line34, line35, line37, line38})
            f[line[v]] = 0;
    }

    // Part II for both vehicles; line 22 adds the standard mileage amounts.
    void vehicleLines12To38() const {
        int64_t standard = 0;
        for (int v = 0; v < Vehicles; v++) {
            milesLines13To18(v);
            if (f.text(actual_expenses[v]) == 'Y') {
                depreciationLines30To38(v);
                actualExpensesLines23To29(v);
            } else {
                standard += applyRate(StandardMileageRate, f[business_miles[v]]);
                clearActualExpenses(v);
            }
        }
        f[line22] = clampAmount(standard);
    }

    // Part I, lines 1 to 11.
    void expenseLines1To11() const {
        f[line1] = add({f[line22], f[line29[0]], f[line29[1]]});
        f[line6] = f.sum(line6_terms);
        f[line6_meals] = f[meals];
        f[line8] = subtract(f[line6], f[reimbursed]);
        f[excess_reimbursement] = notNegative(subtract(f[reimbursed], f[line6]));
        f[line10] = notNegative(f[line8]);
        f[line8_meals] = notNegative(subtract(f[line6_meals], f[reimbursed_meals]));
        f[line9] = applyRate(MealsNotDeductible, f[line8_meals]);
        f[line10_meals] = subtract(f[line8_meals], f[line9]);
        f[line11] = add({f[line10], f[line10_meals]});
    }

    // The excess reimbursement to wages; line 11 to exactly one place: Form
    // 1040 line 30 for a performing artist, else Schedule A line 25 for
    // impairment-related work expenses, else Schedule A line 19.
    void passTotals(int p) const {
        r.total(totals::reimbursements[p]) = f[excess_reimbursement];
        r.total(totals::performing_artist[p]) = 0;
        r.total(totals::impairment_expenses[p]) = 0;
        r.total(totals::unreimbursed_expenses[p]) = 0;
        SlotRun target = f.text(performing_artist) == 'Y' ? totals::performing_artist
                         : f.text(impairment) == 'Y'      ? totals::impairment_expenses
                                                           : totals::unreimbursed_expenses;
        r.total(target[p]) = f[line11];
    }

    void recalc() const {
        int p = selectPerson(r, f.text(selector));
        vehicleLines12To38();
        expenseLines1To11();
        passTotals(p);
    }
};

}  // namespace

uint16_t f2106Handler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF THIS FORM 2106";
        setInstanceNameField(0, 0);
        return multiInstanceEvent(r, EV_OPEN, 1);
    case EV_PICK_INSTANCE:
    case EV_LOADED:
        return multiInstanceEvent(r, event, 1);
    case EV_RECALC: {
        Form form{r, RecordLines(r.record())};
        if (form.f.usable()) form.recalc();
        return 1;
    }
    default:
        return 1;
    }
}
