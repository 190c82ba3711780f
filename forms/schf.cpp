// Schedule F for 1993: the gross income of one farm by the cash method (Part
// I) or the accrual method (Part III), its expenses, the loss not at risk,
// and the sums of every farm per person in ReturnTotals 130-133 (Form 1040
// line 19, Schedule SE, the dependent's standard deduction).
//
// Record "F010 x" (x = A-Z). Slots are listed in schf.h. Text positions,
// stored in every return file, must not change:
//   pos  size  what
//   1    1     selector letter               2    1   "T" or "S": whose farm
//   3    1     "Y" C cash method             4    1   "Y" C accrual method
//   5    1     E material participation ("Y"/"N")
//   11   1     "Y" 8c election to defer crop insurance to 1994
//   13   1     "Y" 37a all at risk           14   1   "Y" 37b some not at risk
//   77   50    A principal product           127  4   B activity code
//   135  11    D employer ID number          156  45  name of the farm (list)
//   201 + 20k, 18  line 34 item k+1 (k = 0-5): description; amounts in
//                  slots 44-48 and 80
// Example: resale sales 5,000 at a cost of 3,000 and raised products
// 10,000: slot 1 = 2,000, slot 12 = 12,000. Accrual ("Y" at position 4):
// slot 12 is slot 70 whatever Part I holds.
#include "forms/schf.h"

#include "calc/lines.h"
#include "core/protocol.h"
#include "forms/business.h"
#include "manage/instances.h"
#include "recio/records.h"

using namespace business;

namespace {

constexpr int PosWhose = 2, PosAccrual = 4;
constexpr int PosName = 156, NameWidth = 45;

// The sums of every Schedule F per person: gross income, net profit or
// loss (Form 1040 line 19).
enum : int { SUM_GROSS, SUM_NET, SUM_COUNT };
constexpr int SumSlots[SUM_COUNT] = {130, 132};
InstanceSums<SUM_COUNT> Sums{SumSlots};

int personOf() { return text(PosWhose) == 'S' || text(PosWhose) == 's' ? 1 : 0; }

void contribution(int32_t (&amounts)[SUM_COUNT]) {
    amounts[SUM_GROSS] = slot(SF_LINE11);
    amounts[SUM_NET] = slot(SF_NET);
}

void excludeThisFarm() {
    int32_t amounts[SUM_COUNT];
    contribution(amounts);
    Sums.exclude(text(1), personOf(), amounts);
}

// Part I, lines 1-11: cash method.
void cashIncomeLines1To11() {
    slot(SF_LINE3) = subtract(slot(SF_LINE1), slot(SF_LINE2));
    slot(SF_LINE11) = sumSlots(SF_LINE3, SF_LINE10);
    slot(SF_CASH_GROSS) = slot(SF_LINE11);
}

// Part III, lines 38-51: accrual method.
void accrualIncomeLines38To51() {
    slot(SF_LINE45) = sumSlots(SF_LINE38, SF_LINE44);
    slot(SF_LINE48) = add({slot(SF_LINE46), slot(SF_LINE47)});
    slot(SF_LINE50) = subtract(slot(SF_LINE48), slot(SF_LINE49));
    slot(SF_LINE51) = subtract(slot(SF_LINE45), slot(SF_LINE50));
    if (checked(PosAccrual)) slot(SF_LINE11) = slot(SF_LINE51);
}

// 35-37: expenses, net profit, and of a loss only what is at risk.
void netProfitLines35To37() {
    slot(SF_LINE35) = add({sumSlots(SF_ATTACHED, SF_LINE34E), slot(SF_LINE34F)});
    slot(SF_LINE36) = subtract(slot(SF_LINE11), slot(SF_LINE35));
    slot(SF_NET) = slot(SF_LINE36);
    slot(SF_NOT_ALLOWED) = magnitude(slot(SF_NOT_ALLOWED));
    if (slot(SF_LINE36) < 0) slot(SF_NET) = minAmount(add({slot(SF_LINE36), slot(SF_NOT_ALLOWED)}), 0);
}

// Answers whose farm it is (0 taxpayer, 1 spouse).
int calcFarm() {
    int p = selectPerson(text(PosWhose));
    cashIncomeLines1To11();
    accrualIncomeLines38To51();
    netProfitLines35To37();
    return p;
}

}  // namespace

uint16_t scheduleFHandler(uint16_t event) {
    bool onRecord = event == EV_LOADED || event == EV_RECALC || event == EV_MAY_ERASE || event == EV_CALC_INSTANCE;
    if (onRecord && !recordUsable()) return 1;
    int32_t amounts[SUM_COUNT];
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF THIS SCHEDULE F";
        setInstanceNameField(PosName, NameWidth);
        return multiInstanceEvent(EV_OPEN, 0);
    case EV_PICK_INSTANCE:
        return multiInstanceEvent(EV_PICK_INSTANCE, 0);
    case EV_LOADED:
        multiInstanceEvent(EV_LOADED, 0);
        excludeThisFarm();
        return 1;
    case EV_RECALC: {
        if (Sums.excluded != text(1)) excludeThisFarm();
        int p = calcFarm();
        contribution(amounts);
        Sums.publish(p, amounts);
        return 1;
    }
    case EV_MAY_ERASE:
        // The erased farm leaves the sums at once.
        if (Sums.excluded != text(1)) excludeThisFarm();
        Sums.publish(-1, nullptr);
        return 1;
    case EV_CALC_BEGIN:
        Sums.clear();
        return 1;
    case EV_CALC_INSTANCE: {
        // Not written back: the farm's lines depend on nothing but itself.
        int p = calcFarm();
        contribution(amounts);
        Sums.accumulate(p, amounts);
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
