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
#include "storage/records.h"

namespace {

using namespace rec2106A;

// The 1993 figures.
constexpr int32_t StandardMileageRate = 280;  // tenths of a cent a mile: 28 cents
constexpr int32_t MealsNotDeductible = 200;   // tenths of a percent: 20 %
constexpr int32_t WholePercent = 10000;       // 100.00 % in hundredths
constexpr int Vehicles = 2;
static_assert(total_miles.count == Vehicles && actual_expenses.count == Vehicles, "two vehicles");

// A form record: every slot and text field of the form lies in it.
bool recordUsable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= RecordSlots && CurrentRecord->stringSize >= RecordTextSize;
}

int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
char text(TextField f) { return CurrentRecord->strings[f.index()]; }
// amount x percent (hundredths), rounded.
int32_t percentOf(int32_t amount, int32_t percent) { return mulDivRound(amount, percent, WholePercent); }

// 13 to 18: the business percentage and the other personal miles.
void milesLines13To18(int v) {
    slot(business_percent[v]) =
        slot(total_miles[v]) > 0 ? mulDivRound(WholePercent, slot(business_miles[v]), slot(total_miles[v])) : 0;
    slot(personal_miles[v]) =
        subtract(slot(total_miles[v]), int64_t{slot(business_miles[v])} + slot(commuting_miles[v]));
}

// 30 to 38: depreciation of an owned vehicle.
void depreciationLines30To38(int v) {
    slot(line32[v]) = subtract(percentOf(slot(basis[v]), slot(business_percent[v])), slot(section179[v]));
    slot(line34[v]) = percentOf(slot(line32[v]), slot(depreciation_percent[v]));
    slot(line35[v]) = add({slot(section179[v]), slot(line34[v])});
    slot(line37[v]) = percentOf(slot(limitation[v]), slot(business_percent[v]));
    slot(line38[v]) = notNegative(minAmount(slot(line35[v]), slot(line37[v])));
}

// 23 to 29: actual expenses, the business part, with depreciation.
void actualExpensesLines23To29(int v) {
    slot(line24c[v]) = subtract(slot(rentals[v]), slot(inclusion[v]));
    slot(line26[v]) = add({slot(running_costs[v]), slot(line24c[v]), slot(employer_vehicle[v])});
    slot(line27[v]) = percentOf(slot(line26[v]), slot(business_percent[v]));
    slot(line28[v]) = slot(line38[v]);
    slot(line29[v]) = add({slot(line27[v]), slot(line28[v])});
}

void clearActualExpenses(int v) {
    for (SlotRun line : {line26, line27, line28, line29, line24c, line32, line34, line35, line37, line38})
        slot(line[v]) = 0;
}

// Part II for both vehicles; line 22 adds the standard mileage amounts.
void vehicleLines12To38() {
    int64_t standard = 0;
    for (int v = 0; v < Vehicles; v++) {
        milesLines13To18(v);
        if (text(actual_expenses[v]) == 'Y') {
            depreciationLines30To38(v);
            actualExpensesLines23To29(v);
        } else {
            standard += applyRate(StandardMileageRate, slot(business_miles[v]));
            clearActualExpenses(v);
        }
    }
    slot(line22) = clampAmount(standard);
}

// Part I, lines 1 to 11.
void expenseLines1To11() {
    slot(line1) = add({slot(line22), slot(line29[0]), slot(line29[1])});
    slot(line6) = sumSlots(line6_terms);
    slot(line6_meals) = slot(meals);
    slot(line8) = subtract(slot(line6), slot(reimbursed));
    slot(excess_reimbursement) = notNegative(subtract(slot(reimbursed), slot(line6)));
    slot(line10) = notNegative(slot(line8));
    slot(line8_meals) = notNegative(subtract(slot(line6_meals), slot(reimbursed_meals)));
    slot(line9) = applyRate(MealsNotDeductible, slot(line8_meals));
    slot(line10_meals) = subtract(slot(line8_meals), slot(line9));
    slot(line11) = add({slot(line10), slot(line10_meals)});
}

// The excess reimbursement to wages; line 11 to exactly one place: Form
// 1040 line 30 for a performing artist, else Schedule A line 25 for
// impairment-related work expenses, else Schedule A line 19.
void passTotals(int p) {
    ReturnTotals[totals::reimbursements[p]] = slot(excess_reimbursement);
    ReturnTotals[totals::performing_artist[p]] = 0;
    ReturnTotals[totals::impairment_expenses[p]] = 0;
    ReturnTotals[totals::unreimbursed_expenses[p]] = 0;
    SlotRun target = text(performing_artist) == 'Y' ? totals::performing_artist
                     : text(impairment) == 'Y'      ? totals::impairment_expenses
                                                     : totals::unreimbursed_expenses;
    ReturnTotals[target[p]] = slot(line11);
}

void recalc() {
    int p = selectPerson(text(selector));
    vehicleLines12To38();
    expenseLines1To11();
    passTotals(p);
}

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
    case EV_RECALC:
        if (recordUsable()) recalc();
        return 1;
    default:
        return 1;
    }
}
