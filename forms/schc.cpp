// Schedule C for 1993: the lines of one business, the 20 % cut of meals and
// entertainment, the loss not at risk, statutory employees, and the sums of
// every business per person in ReturnTotals 120-129 (Form 1040 line 12,
// Schedule SE, the dependent's standard deduction).
//
// Record "C010 x" (x = A-Z). Slots are listed in schc.h. Text positions,
// stored in every return file, must not change:
//   pos  size  what
//   1    1     selector letter               2    1   "T" or "S": whose business
//   3-6  1     "Y": F cash, F accrual, G cost, G lower of cost or market
//   7-9  1     H, I ("Y"/"N"); J "Y" first Schedule C for this business
//   15   1     "Y" statutory employee (line 1 from a W-2)
//   19   1     "Y" 32a all investment at risk  20  1   "Y" 32b some not at risk
//   25-28 1    43, 44, 45a, 45b ("Y"/"N")
//   55   4     B business code               59   11  D employer ID number
//   70   50    A principal business          120  40  C business name (the
//                                                     instance list's name)
//   160  40    E address                     260  40  city, state and ZIP
//   200  8     41 date the vehicle was placed in service
//   220  20    F(3) other method             240  20  G(3) other method
//   300 + 40k, 40  line 46 item k+1 (k = 0-9): description; amount slot 70 + k
// Example: gross receipts 50,000, returns 1,000, inventory 2,000 + purchases
// 12,000 - closing 4,000 = cost of goods sold 10,000, expenses 20,000: slot 7
// = 49,000, slot 11 = 39,000, slot 55 = 19,000. Meals 1,000 (slot 47): slot
// 48 = 200, slot 34 = 800.
#include "forms/schc.h"

#include "calc/lines.h"
#include "core/protocol.h"
#include "forms/business.h"
#include "manage/instances.h"
#include "recio/records.h"

using namespace business;

namespace {

// ------------------------------------------------------- the 1993 constants

struct ScheduleCYear {
    int32_t mealsCut;  // part of meals and entertainment not deductible, tenths of a percent
};
constexpr ScheduleCYear Year1993 = {200};  // 20 %: 80 % is deductible in 1993

constexpr int PosWhose = 2, PosStatutory = 15;
constexpr int PosName = 120, NameWidth = 40;

// The sums of every Schedule C per person: gross income, net profit or
// loss (Form 1040 line 12), the same two counted for self-employment, and
// the gross receipts of statutory-employee businesses.
enum : int { SUM_GROSS, SUM_NET, SUM_SE_GROSS, SUM_SE_NET, SUM_STATUTORY, SUM_COUNT };
constexpr int SumSlots[SUM_COUNT] = {120, 122, 124, 126, 128};
InstanceSums<SUM_COUNT> Sums{SumSlots};

bool statutory() { return checked(PosStatutory); }
int personOf() { return text(PosWhose) == 'S' || text(PosWhose) == 's' ? 1 : 0; }

// What this business adds to the sums, from its computed slots.
void contribution(int32_t (&amounts)[SUM_COUNT]) {
    amounts[SUM_GROSS] = slot(SC_LINE7);
    amounts[SUM_NET] = slot(SC_NET);
    amounts[SUM_SE_GROSS] = slot(SC_SE_GROSS);
    amounts[SUM_SE_NET] = slot(SC_SE_NET);
    amounts[SUM_STATUTORY] = statutory() ? slot(SC_LINE1) : 0;
}

// This business leaves the sums as its stored slots last added it.
void excludeThisBusiness() {
    int32_t amounts[SUM_COUNT];
    contribution(amounts);
    Sums.exclude(text(1), personOf(), amounts);
}

// Line 30 is line 34 of the Form 8829 with the same letter, read into the
// second record buffer: the screen's own record stays as it is.
void readHomeOffice() {
    char key[7] = "8829A ";
    key[5] = text(1);
    GetRec(&SecondRecord, key);
    slot(SC_LINE30) = SecondRecord.numbers ? SecondRecord.numbers[29] : 0;
}

// 33-40: cost of goods sold, to line 4.
void costOfGoodsLines33To40() {
    slot(SC_LINE38) = sumSlots(SC_LINE33, SC_LINE37);
    slot(SC_LINE40) = subtract(slot(SC_LINE38), slot(SC_LINE39));
    slot(SC_LINE4) = slot(SC_LINE40);
}

// 1-7: income.
void incomeLines1To7() {
    slot(SC_LINE3) = subtract(slot(SC_LINE1), slot(SC_LINE2));
    slot(SC_LINE5) = subtract(slot(SC_LINE3), slot(SC_LINE4));
    slot(SC_LINE7) = add({slot(SC_LINE5), slot(SC_LINE6)});
}

// 24b-24d: meals and entertainment less the 20 % that is not deductible;
// the further amount is added without the cut.
void mealsLines24() {
    slot(SC_LINE24C) = applyRate(Year1993.mealsCut, slot(SC_LINE24B));
    slot(SC_LINE24D) = subtract(add({slot(SC_MEALS_FURTHER), slot(SC_LINE24B)}), slot(SC_LINE24C));
}

// 27-29: other expenses, total expenses, tentative profit.
void expensesLines27To29() {
    slot(SC_LINE27) = sumSlots(SC_OTHER_FIRST, SC_OTHER_LAST);
    slot(SC_LINE28) = sumSlots(SC_LINE8, SC_LINE27);
    slot(SC_LINE29) = subtract(slot(SC_LINE7), slot(SC_LINE28));
}

// 31-32: net profit; of a loss only what is at risk reaches the return.
void netProfitLines31And32() {
    slot(SC_LINE31) = subtract(slot(SC_LINE29), slot(SC_LINE30));
    slot(SC_NOT_ALLOWED) = magnitude(slot(SC_NOT_ALLOWED));
    slot(SC_NET) = slot(SC_LINE31);
    if (slot(SC_LINE31) < 0) slot(SC_NET) = minAmount(add({slot(SC_LINE31), slot(SC_NOT_ALLOWED)}), 0);
}

// A statutory employee's business is not self-employment.
void selfEmploymentAmounts() {
    slot(SC_SE_GROSS) = statutory() ? 0 : slot(SC_LINE7);
    slot(SC_SE_NET) = statutory() ? 0 : slot(SC_NET);
}

// Answers whose business it is (0 taxpayer, 1 spouse).
int calcBusiness() {
    int p = selectPerson(text(PosWhose));
    costOfGoodsLines33To40();
    incomeLines1To7();
    mealsLines24();
    expensesLines27To29();
    netProfitLines31And32();
    selfEmploymentAmounts();
    return p;
}

void recalcAndPublish() {
    if (Sums.excluded != text(1)) excludeThisBusiness();
    int p = calcBusiness();
    int32_t amounts[SUM_COUNT];
    contribution(amounts);
    Sums.publish(p, amounts);
}

}  // namespace

uint16_t scheduleCHandler(uint16_t event) {
    bool onRecord = event == EV_LOADED || event == EV_RECALC || event == EV_MAY_ERASE || event == EV_CALC_INSTANCE;
    if (onRecord && !recordUsable()) return 1;
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF THIS SCHEDULE C";
        setInstanceNameField(PosName, NameWidth);
        return multiInstanceEvent(EV_OPEN, 0);
    case EV_PICK_INSTANCE:
        return multiInstanceEvent(EV_PICK_INSTANCE, 0);
    case EV_LOADED:
        multiInstanceEvent(EV_LOADED, 0);
        excludeThisBusiness();
        readHomeOffice();
        return 1;
    case EV_RECALC:
        recalcAndPublish();
        return 1;
    case EV_MAY_ERASE:
        // The erased business leaves the sums at once.
        if (Sums.excluded != text(1)) excludeThisBusiness();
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
