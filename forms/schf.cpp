// Schedule F for 1993: the gross income of one farm by the cash method (Part
// I) or the accrual method (Part III), its expenses, the loss not at risk,
// and the sums of every farm per person in the return totals sched_f_*
// (Form 1040 line 19, Schedule SE, the dependent's standard deduction).
//
// Record "F010 x" (x = A-Z): slots and text fields named in F010.sch.
// Example: resale sales 5,000 at a cost of 3,000 and raised products
// 10,000: line3 = 2,000, line11 = 12,000. With method_accrual "Y", line11
// is line51 whatever Part I holds.
#include "forms/schf.h"

#include "calc/lines.h"
#include "core/protocol.h"
#include "forms/business.h"
#include "manage/instances.h"
#include "recio/records.h"

using namespace formrec;
using namespace recF010;

namespace {

// The sums of every Schedule F per person: gross income, net profit or
// loss (Form 1040 line 19).
enum : int { SUM_GROSS, SUM_NET, SUM_COUNT };
constexpr SlotRun SumSlots[SUM_COUNT] = {totals::sched_f_gross, totals::sched_f_net};
InstanceSums<SUM_COUNT> Sums{SumSlots};

void contribution(int32_t (&amounts)[SUM_COUNT]) {
    amounts[SUM_GROSS] = slot(line11);
    amounts[SUM_NET] = slot(net);
}

void excludeThisFarm() {
    int32_t amounts[SUM_COUNT];
    contribution(amounts);
    Sums.exclude(ShellReturn, text(selector), personIn(whose), amounts);
}

// Part I, lines 1-11: cash method.
void cashIncomeLines1To11() {
    slot(line3) = subtract(slot(line1), slot(line2));
    slot(line11) = sumSlots(line3, line10);
    slot(cash_gross) = slot(line11);
}

// Part III, lines 38-51: accrual method.
void accrualIncomeLines38To51() {
    slot(line45) = sumSlots(line38, line44);
    slot(line48) = add({slot(line46), slot(line47)});
    slot(line50) = subtract(slot(line48), slot(line49));
    slot(line51) = subtract(slot(line45), slot(line50));
    if (checked(method_accrual)) slot(line11) = slot(line51);
}

// 35-37: expenses, net profit, and of a loss only what is at risk.
void netProfitLines35To37() {
    slot(line35) = add({sumSlots(other_attached, line34e), slot(line34f)});
    slot(line36) = subtract(slot(line11), slot(line35));
    slot(net) = slot(line36);
    slot(loss_not_allowed) = magnitude(slot(loss_not_allowed));
    if (slot(line36) < 0) slot(net) = minAmount(add({slot(line36), slot(loss_not_allowed)}), 0);
}

// Answers whose farm it is (0 taxpayer, 1 spouse).
int calcFarm() {
    int p = selectPerson(text(whose));
    cashIncomeLines1To11();
    accrualIncomeLines38To51();
    netProfitLines35To37();
    return p;
}

}  // namespace

uint16_t scheduleFHandler(TaxReturn &r, uint16_t event) {
    bool onRecord = event == EV_LOADED || event == EV_RECALC || event == EV_MAY_ERASE || event == EV_CALC_INSTANCE;
    if (onRecord && !recordUsable()) return 1;
    int32_t amounts[SUM_COUNT];
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF THIS SCHEDULE F";
        setInstanceNameField(farm_name.position, farm_name.width);
        return multiInstanceEvent(r, EV_OPEN, 0);
    case EV_PICK_INSTANCE:
        return multiInstanceEvent(r, EV_PICK_INSTANCE, 0);
    case EV_LOADED:
        multiInstanceEvent(r, EV_LOADED, 0);
        excludeThisFarm();
        return 1;
    case EV_RECALC: {
        if (!Sums.leavesOut(r, text(selector))) excludeThisFarm();
        int p = calcFarm();
        contribution(amounts);
        Sums.publish(r, p, amounts);
        return 1;
    }
    case EV_MAY_ERASE:
        // The erased farm leaves the sums at once.
        if (!Sums.leavesOut(r, text(selector))) excludeThisFarm();
        Sums.publish(r, -1, nullptr);
        return 1;
    case EV_CALC_BEGIN:
        Sums.clear(r);
        return 1;
    case EV_CALC_INSTANCE: {
        // Not written back: the farm's lines depend on nothing but itself.
        int p = calcFarm();
        contribution(amounts);
        Sums.accumulate(r, p, amounts);
        return 1;
    }
    case EV_CALC_END:
        Sums.excluded = 0;
        Sums.publish(r, -1, nullptr);
        return 1;
    default:
        return 1;
    }
}
