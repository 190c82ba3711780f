// Form 8829 for 1993: the business percentage of the home (by area, cut by
// the hours of a day-care facility), the direct and indirect expenses, the
// limit set by the business's income, the depreciation of the home and the
// carryovers to 1994. It writes nothing to ReturnTotals: its Schedule C
// reads line 34.
//
// Record "8829A x" (x = A-Z): slots and text fields named in 8829A.sch.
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

using namespace formrec;
using namespace rec8829A;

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

// Takes the business name, its owner and line 29 from the Schedule C of the
// same letter, read into the second record buffer (the screen's own record
// stays as it is). Without one: blanks and 0.
void copyFromScheduleC() {
    char key[7] = "C010  ";
    key[5] = text(selector);
    GetRec(&SecondRecord, key);
    memcpy(&text(business_name), SecondRecord.strings + recC010::business_name.index(), business_name.width);
    text(whose) = SecondRecord.strings[recC010::whose.index()];
    slot(schedule_c_line29) = SecondRecord.numbers[recC010::line29];
}

int32_t ofBusinessPart(int32_t amount) { return mulDivRound(amount, slot(line7), Whole); }

// 1-7: the business percentage; a day-care facility counts only its hours.
void businessPercentageLines1To7() {
    slot(line3) = mulDivRound(Whole, slot(line1), slot(line2));
    if (slot(care_days) == 0) {
        clearSlots(lines4_to_6);
        slot(line7) = slot(line3);
        return;
    }
    if (slot(year_days) <= 0 || slot(year_days) > Year1993.days) slot(year_days) = Year1993.days;
    slot(line4) = clampAmount(int64_t{slot(care_days)} * slot(care_hours));
    slot(line5) = slot(year_days) * Year1993.hoursPerDay;
    slot(line6) = mulDivRound(Whole, slot(line4), slot(line5));
    slot(line7) = mulDivRound(slot(line3), slot(line6), Whole);
}

// 35-40: depreciation of the business part of the building.
void depreciationLines35To40() {
    slot(line37) = notNegative(subtract(slot(line35), slot(line36)));
    slot(line38) = ofBusinessPart(slot(line37));
    slot(month) = minAmount(maxAmount(slot(month), 0), Months);
    if (slot(month) != 0)
        slot(line39) = Year1993.depreciationByMonth[slot(month) - 1];  // replaces an entered percentage
    else if (slot(line39) == 0)
        slot(line39) = Year1993.depreciationWithoutMonth;
    slot(line40) = mulDivRound(slot(line38), slot(line39), DepreciationWhole);
}

// 8-15: the business income, less the mortgage interest, taxes and casualty
// losses that are deductible in any case.
void incomeLimitLines8To15() {
    slot(line8) = add({slot(schedule_c_line29), -int64_t{slot(not_from_home)}, slot(home_gain)});
    slot(line12a) = sumSlots(line12a_terms);
    slot(line12b) = sumSlots(line12b_terms);
    slot(line13) = ofBusinessPart(slot(line12b));
    slot(line14) = add({slot(line12a), slot(line13)});
    slot(line15) = notNegative(subtract(slot(line8), slot(line14)));
}

// 16-26: operating expenses within the limit.
void operatingExpensesLines16To26() {
    slot(line21a) = sumSlots(line21a_terms);
    slot(line21b) = sumSlots(line21b_terms);
    slot(line22) = ofBusinessPart(slot(line21b));
    slot(line24) = add({slot(line21a), slot(line22), slot(line23)});
    slot(line25) = minAmount(slot(line15), slot(line24));
    slot(line26) = subtract(slot(line15), slot(line25));
}

// 27-34: excess casualty losses and depreciation within what is left, and
// the deduction for Schedule C line 30.
void allowableLines27To34() {
    slot(casualty_percent) = minAmount(maxAmount(slot(casualty_percent), 1), Whole);
    int32_t excess = notNegative(subtract(slot(casualty_losses), add({slot(line9a), slot(line9b)})));
    slot(line27) = mulDivRound(excess, slot(casualty_percent), Whole);
    slot(line30) = add({slot(line27), slot(line40), slot(line29)});
    slot(line31) = minAmount(slot(line26), slot(line30));
    slot(line32) = add({slot(line14), slot(line25), slot(line31)});
    slot(line33) = add({slot(line9a), ofBusinessPart(slot(line9b))});
    slot(line34) = notNegative(subtract(slot(line32), slot(line33)));
}

// 41-42: what is carried to 1994.
void carryoversLines41And42() {
    slot(line41) = notNegative(subtract(slot(line24), slot(line25)));
    slot(line42) = notNegative(subtract(slot(line30), slot(line31)));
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

uint16_t form8829Handler(TaxReturn &r, uint16_t event) {
    bool onRecord = event == EV_LOADED || event == EV_RECALC || event == EV_CALC_INSTANCE;
    if (onRecord && !recordUsable()) return multiInstanceEvent(r, event, 0);
    switch (event) {
    case EV_OPEN:
        // The erase question names this form, not the Schedule C it belongs to.
        ErasePrompt = "ERASE ALL OF THIS FORM 8829";
        setInstanceNameField(business_name.position, business_name.width);
        return multiInstanceEvent(r, EV_OPEN, 0);
    case EV_LOADED: {
        uint16_t answer = multiInstanceEvent(r, EV_LOADED, 0);
        copyFromScheduleC();
        return answer;
    }
    case EV_RECALC:
        calc8829();
        return multiInstanceEvent(r, EV_RECALC, 0);
    case EV_CALC_INSTANCE:
        copyFromScheduleC();
        calc8829();
        PutRec(CurrentRecord, 1);
        return multiInstanceEvent(r, EV_CALC_INSTANCE, 0);
    default:
        return multiInstanceEvent(r, event, 0);
    }
}
