// Schedule C for 1993: the lines of one business, the 20 % cut of meals and
// entertainment, the loss not at risk, statutory employees, and the sums of
// every business per person in the return totals sched_c_* (Form 1040
// line 12, Schedule SE, the dependent's standard deduction).
//
// Record "C010 x" (x = A-Z): slots and text fields named in C010.sch.
// Example: gross receipts 50,000, returns 1,000, inventory 2,000 + purchases
// 12,000 - closing 4,000 = cost of goods sold 10,000, expenses 20,000: line3
// = 49,000, line7 = 39,000, line29 = 19,000. Meals 1,000 (line24b): line24c
// = 200, line24d = 800.
#include "forms/schc.h"

#include "calc/lines.h"
#include "core/protocol.h"
#include "forms/business.h"
#include "manage/instances.h"
#include "recio/records.h"

using namespace formrec;
using namespace recC010;

namespace {

// ------------------------------------------------------- the 1993 constants

struct ScheduleCYear {
    int32_t mealsCut;  // part of meals and entertainment not deductible, tenths of a percent
};
constexpr ScheduleCYear Year1993 = {200};  // 20 %: 80 % is deductible in 1993

// The sums of every Schedule C per person: gross income, net profit or
// loss (Form 1040 line 12), the same two counted for self-employment, and
// the gross receipts of statutory-employee businesses.
enum : int { SUM_GROSS, SUM_NET, SUM_SE_GROSS, SUM_SE_NET, SUM_STATUTORY, SUM_COUNT };
constexpr SlotRun SumSlots[SUM_COUNT] = {totals::sched_c_gross, totals::sched_c_net, totals::sched_c_gross_se,
                                          totals::sched_c_net_se, totals::sched_c_statutory};
InstanceSums<SUM_COUNT> Sums{SumSlots};

bool statutory() { return checked(statutory_employee); }

// What this business adds to the sums, from its computed slots.
void contribution(int32_t (&amounts)[SUM_COUNT]) {
    amounts[SUM_GROSS] = slot(line7);
    amounts[SUM_NET] = slot(net);
    amounts[SUM_SE_GROSS] = slot(se_gross);
    amounts[SUM_SE_NET] = slot(se_net);
    amounts[SUM_STATUTORY] = statutory() ? slot(line1) : 0;
}

// This business leaves the sums as its stored slots last added it.
void excludeThisBusiness() {
    int32_t amounts[SUM_COUNT];
    contribution(amounts);
    Sums.exclude(text(selector), personIn(whose), amounts);
}

// Line 30 is line 34 of the Form 8829 with the same letter, read into the
// second record buffer: the screen's own record stays as it is.
void readHomeOffice() {
    char key[7] = "8829A ";
    key[5] = text(selector);
    GetRec(&SecondRecord, key);
    slot(line30) = SecondRecord.numbers[rec8829A::line34];
}

// 33-40: cost of goods sold, to line 4.
void costOfGoodsLines33To40() {
    slot(line38) = sumSlots(line38_terms);
    slot(line40) = subtract(slot(line38), slot(line39));
    slot(line4) = slot(line40);
}

// 1-7: income.
void incomeLines1To7() {
    slot(line3) = subtract(slot(line1), slot(line2));
    slot(line5) = subtract(slot(line3), slot(line4));
    slot(line7) = add({slot(line5), slot(line6)});
}

// 24b-24d: meals and entertainment less the 20 % that is not deductible;
// the further amount is added without the cut.
void mealsLines24() {
    slot(line24c) = applyRate(Year1993.mealsCut, slot(line24b));
    slot(line24d) = subtract(add({slot(meals_not_limited), slot(line24b)}), slot(line24c));
}

// 27-29: other expenses, total expenses, tentative profit.
void expensesLines27To29() {
    slot(line27) = sumSlots(other_amount);
    slot(line28) = sumSlots(line28_terms);
    slot(line29) = subtract(slot(line7), slot(line28));
}

// 31-32: net profit; of a loss only what is at risk reaches the return.
void netProfitLines31And32() {
    slot(line31) = subtract(slot(line29), slot(line30));
    slot(loss_not_allowed) = magnitude(slot(loss_not_allowed));
    slot(net) = slot(line31);
    if (slot(line31) < 0) slot(net) = minAmount(add({slot(line31), slot(loss_not_allowed)}), 0);
}

// A statutory employee's business is not self-employment.
void selfEmploymentAmounts() {
    slot(se_gross) = statutory() ? 0 : slot(line7);
    slot(se_net) = statutory() ? 0 : slot(net);
}

// Answers whose business it is (0 taxpayer, 1 spouse).
int calcBusiness() {
    int p = selectPerson(text(whose));
    costOfGoodsLines33To40();
    incomeLines1To7();
    mealsLines24();
    expensesLines27To29();
    netProfitLines31And32();
    selfEmploymentAmounts();
    return p;
}

void recalcAndPublish() {
    if (Sums.excluded != text(selector)) excludeThisBusiness();
    int p = calcBusiness();
    int32_t amounts[SUM_COUNT];
    contribution(amounts);
    Sums.publish(p, amounts);
}

}  // namespace

uint16_t scheduleCHandler(TaxReturn &r, uint16_t event) {
    bool onRecord = event == EV_LOADED || event == EV_RECALC || event == EV_MAY_ERASE || event == EV_CALC_INSTANCE;
    if (onRecord && !recordUsable()) return 1;
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF THIS SCHEDULE C";
        setInstanceNameField(business_name.position, business_name.width);
        return multiInstanceEvent(r, EV_OPEN, 0);
    case EV_PICK_INSTANCE:
        return multiInstanceEvent(r, EV_PICK_INSTANCE, 0);
    case EV_LOADED:
        multiInstanceEvent(r, EV_LOADED, 0);
        excludeThisBusiness();
        readHomeOffice();
        return 1;
    case EV_RECALC:
        recalcAndPublish();
        return 1;
    case EV_MAY_ERASE:
        // The erased business leaves the sums at once.
        if (Sums.excluded != text(selector)) excludeThisBusiness();
        Sums.publish(-1, nullptr);
        return 1;
    case EV_CALC_BEGIN:
        Sums.clear();
        return 1;
    case EV_CALC_INSTANCE: {
        readHomeOffice();
        int p = calcBusiness();
        int32_t amounts[SUM_COUNT];
        contribution(amounts);
        Sums.accumulate(p, amounts);
        PutRec(CurrentRecord, 1);
        return 1;
    }
    case EV_CALC_END:
        Sums.excluded = 0;
        Sums.publish(-1, nullptr);
        return 1;
    default:
        return 1;
    }
}
