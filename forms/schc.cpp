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
#include "recio/taxreturn.h"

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
// The sums as one return keeps them while its businesses are edited.
struct BusinessSums : InstanceSums<SUM_COUNT> {
    BusinessSums() : InstanceSums<SUM_COUNT>{SumSlots} {}
};

// One business's record of the return r.
struct Form {
    TaxReturn &r;
    RecordLines f;
    InstanceSums<SUM_COUNT> &sums;  // of the return r

    bool statutory() const { return f.yes(statutory_employee); }

    // What this business adds to the sums, from its computed slots.
    void contribution(int32_t (&amounts)[SUM_COUNT]) const {
        amounts[SUM_GROSS] = f[line7];
        amounts[SUM_NET] = f[net];
        amounts[SUM_SE_GROSS] = f[se_gross];
        amounts[SUM_SE_NET] = f[se_net];
        amounts[SUM_STATUTORY] = statutory() ? f[line1] : 0;
    }

    // This business leaves the sums as its stored slots last added it.
    void excludeThisBusiness() const {
        int32_t amounts[SUM_COUNT];
        contribution(amounts);
        sums.exclude(r, f.text(selector), f.personIn(whose), amounts);
    }

    // Line 30 is line 34 of the Form 8829 with the same letter, read into the
    // second record buffer: the record in hand stays as it is.
    void readHomeOffice() const {
        char key[7] = "8829A ";
        key[5] = f.text(selector);
        r.get(*r.second, key);
        f[line30] = RecordLines(*r.second)[rec8829A::line34];
    }

    // 33-40: cost of goods sold, to line 4.
    void costOfGoodsLines33To40() const {
        f[line38] = f.sum(line38_terms);
        f[line40] = subtract(f[line38], f[line39]);
        f[line4] = f[line40];
    }

    // 1-7: income.
    void incomeLines1To7() const {
        f[line3] = subtract(f[line1], f[line2]);
        f[line5] = subtract(f[line3], f[line4]);
        f[line7] = add({f[line5], f[line6]});
    }

    // 24b-24d: meals and entertainment less the 20 % that is not deductible;
    // the further amount is added without the cut.
    void mealsLines24() const {
        f[line24c] = applyRate(Year1993.mealsCut, f[line24b]);
        f[line24d] = subtract(add({f[meals_not_limited], f[line24b]}), f[line24c]);
    }

    // 27-29: other expenses, total expenses, tentative profit.
    void expensesLines27To29() const {
        f[line27] = f.sum(other_amount);
        f[line28] = f.sum(line28_terms);
        f[line29] = subtract(f[line7], f[line28]);
    }

    // 31-32: net profit; of a loss only what is at risk reaches the return.
    void netProfitLines31And32() const {
        f[line31] = subtract(f[line29], f[line30]);
        f[loss_not_allowed] = magnitude(f[loss_not_allowed]);
        f[net] = f[line31];
        if (f[line31] < 0) f[net] = minAmount(add({f[line31], f[loss_not_allowed]}), 0);
    }

    // A statutory employee's business is not self-employment.
    void selfEmploymentAmounts() const {
        f[se_gross] = statutory() ? 0 : f[line7];
        f[se_net] = statutory() ? 0 : f[net];
    }

    // Answers whose business it is (0 taxpayer, 1 spouse).
    int calcBusiness() const {
        int p = selectPerson(r, f.text(whose));
        costOfGoodsLines33To40();
        incomeLines1To7();
        mealsLines24();
        expensesLines27To29();
        netProfitLines31And32();
        selfEmploymentAmounts();
        return p;
    }

    // The business changed on its screen: the sums hold the others and it.
    void recalcAndPublish() const {
        if (!sums.leavesOut(f.text(selector))) excludeThisBusiness();
        int p = calcBusiness();
        int32_t amounts[SUM_COUNT];
        contribution(amounts);
        sums.publish(r, p, amounts);
    }

    // The complete calculation's visit: the business joins the sums for good
    // and is written back.
    void calcInstance() const {
        readHomeOffice();
        int p = calcBusiness();
        int32_t amounts[SUM_COUNT];
        contribution(amounts);
        sums.accumulate(r, p, amounts);
        r.put(f.buffer(), 1);
    }
};

}  // namespace

uint16_t scheduleCHandler(TaxReturn &r, uint16_t event) {
    Form form{r, RecordLines(r.record()), r.state<BusinessSums>()};
    bool onRecord = event == EV_LOADED || event == EV_RECALC || event == EV_MAY_ERASE || event == EV_CALC_INSTANCE;
    if (onRecord && !form.f.usable()) return 1;
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF THIS SCHEDULE C";
        setInstanceNameField(business_name.position, business_name.width);
        return multiInstanceEvent(r, EV_OPEN, 0);
    case EV_PICK_INSTANCE:
        return multiInstanceEvent(r, EV_PICK_INSTANCE, 0);
    case EV_LOADED:
        multiInstanceEvent(r, EV_LOADED, 0);
        form.excludeThisBusiness();
        form.readHomeOffice();
        return 1;
    case EV_RECALC:
        form.recalcAndPublish();
        return 1;
    case EV_MAY_ERASE:
        // The erased business leaves the sums at once.
        if (!form.sums.leavesOut(form.f.text(selector))) form.excludeThisBusiness();
        form.sums.publish(r, -1, nullptr);
        return 1;
    case EV_CALC_BEGIN:
        form.sums.clear(r);
        return 1;
    case EV_CALC_INSTANCE:
        form.calcInstance();
        return 1;
    case EV_CALC_END:
        form.sums.excluded = 0;
        form.sums.publish(r, -1, nullptr);
        return 1;
    default:
        return 1;
    }
}
