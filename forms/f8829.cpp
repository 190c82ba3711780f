// Form 8829 for 1993: the business percentage of the home (by area, cut by
// the hours of a day-care facility), the direct and indirect expenses, the
// limit set by the business's income, the depreciation of the home and the
// carryovers to 1994. It writes nothing to ReturnTotals: its Schedule C
// reads line 34.
//
// Record "8829A x" (x = A-Z). Slots are listed in f8829.h. Text positions,
// stored in every return file, must not change:
//   pos      size  what
//   1        1     selector letter
//   2        1     "T" or "S", copied from the Schedule C of the same letter
//   120-159  40    that Schedule C's business name (the instance list's name)
// Example: 300 of 2,000 square feet: line 3 = 1,500 (15.00 %). A day-care
// home used 250 days of 12 hours: line 4 = 3,000, line 5 = 365 x 24 = 8,760,
// line 6 = 3,425 (.3425), line 7 = 15.00 % x .3425 = 514 (5.14 %).
#include "forms/f8829.h"

#include <cstring>

#include "calc/lines.h"
#include "display/number.h"
#include "core/protocol.h"
#include "forms/business.h"
#include "manage/instances.h"
#include "recio/records.h"

using namespace business;

namespace {

// ------------------------------------------------------- the 1993 constants

constexpr int Months = 12;
struct Form8829Year {
    int32_t days;                       // in the tax year, for line 5
    int32_t hoursPerDay;
    int32_t depreciationByMonth[Months];  // line 39 by the month business use began, thousandths of a percent
    int32_t depreciationWithoutMonth;     // use begun before 1993
};
constexpr Form8829Year Year1993 = {
    .days = 365,  // 1993 is not a leap year: line 5 reads 365 x 24 = 8,760 hours
    .hoursPerDay = 24,
    .depreciationByMonth = {3042, 2778, 2513, 2249, 1984, 1720, 1455, 1190, 926, 661, 397, 132},
    .depreciationWithoutMonth = 3175,
};

constexpr int32_t Whole = 10000;            // 100.00 % and the ratio 1.0000
constexpr int32_t DepreciationWhole = 100000;  // 100.000 %
constexpr int PosWhose = 2, PosName = 120, NameWidth = 40;
constexpr int ScheduleCLine29 = 55;

// Takes the business name, its owner and line 29 from the Schedule C of the
// same letter, read into the second record buffer (the screen's own record
// stays as it is). Without one: blanks and 0.
void copyFromScheduleC() {
    char key[7] = "C010  ";
    key[5] = text(1);
    GetRec(&SecondRecord, key);
    memcpy(&text(PosName), SecondRecord.strings + PosName - 1, NameWidth);
    text(PosWhose) = SecondRecord.strings[PosWhose - 1];
    slot(F8_SCHEDULE_C_29) = SecondRecord.numbers[ScheduleCLine29];
}

int32_t ofBusinessPart(int32_t amount) { return mulDivRound(amount, slot(F8_LINE7), Whole); }

// 1-7: the business percentage; a day-care facility counts only its hours.
void businessPercentageLines1To7() {
    slot(F8_LINE3) = mulDivRound(Whole, slot(F8_LINE1), slot(F8_LINE2));
    if (slot(F8_CARE_DAYS) == 0) {
        clearSlots(F8_LINE4, F8_LINE6);
        slot(F8_LINE7) = slot(F8_LINE3);
        return;
    }
    if (slot(F8_YEAR_DAYS) <= 0 || slot(F8_YEAR_DAYS) > Year1993.days) slot(F8_YEAR_DAYS) = Year1993.days;
    slot(F8_LINE4) = clampAmount(int64_t{slot(F8_CARE_DAYS)} * slot(F8_CARE_HOURS));
    slot(F8_LINE5) = slot(F8_YEAR_DAYS) * Year1993.hoursPerDay;
    slot(F8_LINE6) = mulDivRound(Whole, slot(F8_LINE4), slot(F8_LINE5));
    slot(F8_LINE7) = mulDivRound(slot(F8_LINE3), slot(F8_LINE6), Whole);
}

// 35-40: depreciation of the business part of the building.
void depreciationLines35To40() {
    slot(F8_LINE37) = notNegative(subtract(slot(F8_LINE35), slot(F8_LINE36)));
    slot(F8_LINE38) = ofBusinessPart(slot(F8_LINE37));
    slot(F8_MONTH) = minAmount(maxAmount(slot(F8_MONTH), 0), Months);
    if (slot(F8_MONTH) != 0)
        slot(F8_LINE39) = Year1993.depreciationByMonth[slot(F8_MONTH) - 1];  // replaces an entered percentage
    else if (slot(F8_LINE39) == 0)
        slot(F8_LINE39) = Year1993.depreciationWithoutMonth;
    slot(F8_LINE40) = mulDivRound(slot(F8_LINE38), slot(F8_LINE39), DepreciationWhole);
}

// 8-15: the business income, less the mortgage interest, taxes and casualty
// losses that are deductible in any case.
void incomeLimitLines8To15() {
    slot(F8_LINE8) = add({slot(F8_SCHEDULE_C_29), -int64_t{slot(F8_SUBTRACTED)}, slot(F8_GAIN)});
    slot(F8_LINE12A) = sumSlots(F8_LINE9A, F8_LINE11A);
    slot(F8_LINE12B) = sumSlots(F8_LINE9B, F8_LINE11B);
    slot(F8_LINE13) = ofBusinessPart(slot(F8_LINE12B));
    slot(F8_LINE14) = add({slot(F8_LINE12A), slot(F8_LINE13)});
    slot(F8_LINE15) = notNegative(subtract(slot(F8_LINE8), slot(F8_LINE14)));
}

// 16-26: operating expenses within the limit.
void operatingExpensesLines16To26() {
    slot(F8_LINE21A) = sumSlots(F8_LINE16A, F8_LINE20A);
    slot(F8_LINE21B) = sumSlots(F8_LINE16B, F8_LINE20B);
    slot(F8_LINE22) = ofBusinessPart(slot(F8_LINE21B));
    slot(F8_LINE24) = add({slot(F8_LINE21A), slot(F8_LINE22), slot(F8_LINE23)});
    slot(F8_LINE25) = minAmount(slot(F8_LINE15), slot(F8_LINE24));
    slot(F8_LINE26) = subtract(slot(F8_LINE15), slot(F8_LINE25));
}

// 27-34: excess casualty losses and depreciation within what is left, and
// the deduction for Schedule C line 30.
void allowableLines27To34() {
    slot(F8_CASUALTY_PERCENT) = minAmount(maxAmount(slot(F8_CASUALTY_PERCENT), 1), Whole);
    int32_t excess = notNegative(subtract(slot(F8_CASUALTY), add({slot(F8_LINE9A), slot(F8_LINE9B)})));
    slot(F8_LINE27) = mulDivRound(excess, slot(F8_CASUALTY_PERCENT), Whole);
    slot(F8_LINE30) = add({slot(F8_LINE27), slot(F8_LINE40), slot(F8_LINE29)});
    slot(F8_LINE31) = minAmount(slot(F8_LINE26), slot(F8_LINE30));
    slot(F8_LINE32) = add({slot(F8_LINE14), slot(F8_LINE25), slot(F8_LINE31)});
    slot(F8_LINE33) = add({slot(F8_LINE9A), ofBusinessPart(slot(F8_LINE9B))});
    slot(F8_LINE34) = notNegative(subtract(slot(F8_LINE32), slot(F8_LINE33)));
}

// 41-42: what is carried to 1994.
void carryoversLines41And42() {
    slot(F8_LINE41) = notNegative(subtract(slot(F8_LINE24), slot(F8_LINE25)));
    slot(F8_LINE42) = notNegative(subtract(slot(F8_LINE30), slot(F8_LINE31)));
}

void calc8829() {
    businessPercentageLines1To7();
    depreciationLines35To40();
    incomeLimitLines8To15();
    operatingExpensesLines16To26();
    allowableLines27To34();
    carryoversLines41And42();
}

}  // namespace

uint16_t form8829Handler(uint16_t event) {
    bool onRecord = event == EV_LOADED || event == EV_RECALC || event == EV_CALC_INSTANCE;
    if (onRecord && !recordUsable()) return multiInstanceEvent(event, 0);
    switch (event) {
    case EV_OPEN:
        // The erase question names this form, not the Schedule C it belongs to.
        ErasePrompt = "ERASE ALL OF THIS FORM 8829";
        setInstanceNameField(PosName, NameWidth);
        return multiInstanceEvent(EV_OPEN, 0);
    case EV_LOADED: {
        uint16_t answer = multiInstanceEvent(EV_LOADED, 0);
        copyFromScheduleC();
        return answer;
    }
    case EV_RECALC:
        calc8829();
        return multiInstanceEvent(EV_RECALC, 0);
    case EV_CALC_INSTANCE:
        copyFromScheduleC();
        calc8829();
        PutRec(CurrentRecord, 1);
        return multiInstanceEvent(EV_CALC_INSTANCE, 0);
    default:
        return multiInstanceEvent(event, 0);
    }
}
