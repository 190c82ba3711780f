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
#include "recio/taxreturn.h"

using namespace recF010;

namespace {

// The sums of every Schedule F per person: gross income, net profit or
// loss (Form 1040 line 19).
enum : int { SUM_GROSS, SUM_NET, SUM_COUNT };
constexpr SlotRun SumSlots[SUM_COUNT] = {totals::sched_f_gross, totals::sched_f_net};
// The sums as one return keeps them while its farms are edited.
struct FarmSums : InstanceSums<SUM_COUNT> {
    FarmSums() : InstanceSums<SUM_COUNT>{SumSlots} {}
};

// One farm's record of the return r.
struct Form {
    TaxReturn &r;
    RecordLines f;
    InstanceSums<SUM_COUNT> &sums;  // of the return r

    void contribution(int32_t (&amounts)[SUM_COUNT]) const {
        amounts[SUM_GROSS] = f[line11];
        amounts[SUM_NET] = f[net];
    }

    void excludeThisFarm() const {
        int32_t amounts[SUM_COUNT];
        contribution(amounts);
        sums.exclude(r, f.text(selector), f.personIn(whose), amounts);
    }

    // Part I, lines 1-11: cash method.
    void cashIncomeLines1To11() const {
        f[line3] = subtract(f[line1], f[line2]);
        f[line11] = f.sum(line11_terms);
        f[cash_gross] = f[line11];
    }

    // Part III, lines 38-51: accrual method.
    void accrualIncomeLines38To51() const {
        f[line45] = f.sum(line45_terms);
        f[line48] = add({f[line46], f[line47]});
        f[line50] = subtract(f[line48], f[line49]);
        f[line51] = subtract(f[line45], f[line50]);
        if (f.yes(method_accrual)) f[line11] = f[line51];
    }

    // 35-37: expenses, net profit, and of a loss only what is at risk.
    void netProfitLines35To37() const {
        f[line35] = add({f.sum(line35_terms), f[line34f]});
        f[line36] = subtract(f[line11], f[line35]);
        f[net] = f[line36];
        f[loss_not_allowed] = magnitude(f[loss_not_allowed]);
        if (f[line36] < 0) f[net] = minAmount(add({f[line36], f[loss_not_allowed]}), 0);
    }

    // Answers whose farm it is (0 taxpayer, 1 spouse).
    int calcFarm() const {
        int p = selectPerson(r, f.text(whose));
        cashIncomeLines1To11();
        accrualIncomeLines38To51();
        netProfitLines35To37();
        return p;
    }
};

}  // namespace

uint16_t scheduleFHandler(TaxReturn &r, uint16_t event) {
    Form form{r, RecordLines(r.record()), r.state<FarmSums>()};
    bool onRecord = event == EV_LOADED || event == EV_RECALC || event == EV_MAY_ERASE || event == EV_CALC_INSTANCE;
    if (onRecord && !form.f.usable()) return 1;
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
        form.excludeThisFarm();
        return 1;
    case EV_RECALC: {
        if (!form.sums.leavesOut(form.f.text(selector))) form.excludeThisFarm();
        int p = form.calcFarm();
        form.contribution(amounts);
        form.sums.publish(r, p, amounts);
        return 1;
    }
    case EV_MAY_ERASE:
        // The erased farm leaves the sums at once.
        if (!form.sums.leavesOut(form.f.text(selector))) form.excludeThisFarm();
        form.sums.publish(r, -1, nullptr);
        return 1;
    case EV_CALC_BEGIN:
        form.sums.clear(r);
        return 1;
    case EV_CALC_INSTANCE: {
        // Not written back: the farm's lines depend on nothing but itself.
        int p = form.calcFarm();
        form.contribution(amounts);
        form.sums.accumulate(r, p, amounts);
        return 1;
    }
    case EV_CALC_END:
        form.sums.excluded = 0;
        form.sums.publish(r, -1, nullptr);
        return 1;
    default:
        return 1;
    }
}
