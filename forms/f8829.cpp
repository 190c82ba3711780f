// Form 8829 for 1993: the business percentage of the home (by area, cut by
// the hours of a day-care facility), the direct and indirect expenses, the
// limit set by the business's income, the depreciation of the home and the
// carryovers to 1994. It writes nothing to the return totals: its Schedule
// C reads line 34.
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
#include "manage/instances.h"
#include "recio/taxreturn.h"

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

// One business's Form 8829 of the return r.
struct Form {
    TaxReturn &r;
    RecordLines f;

    // Takes the business name, its owner and line 29 from the Schedule C of
    // the same letter, read into the return's second buffer (the record in
    // hand stays as it is). Without one: blanks and 0.
    void copyFromScheduleC() const {
        char key[7] = "C010  ";
        key[5] = f.text(selector);
        RecordBuffer &c = *r.second;
        r.get(c, key);
        memcpy(&f.text(business_name), c.strings + recC010::business_name.index(), business_name.width);
        f.text(whose) = c.strings[recC010::whose.index()];
        f[schedule_c_line29] = c.numbers[recC010::line29];
    }

    int32_t ofBusinessPart(int32_t amount) const { return mulDivRound(amount, f[line7], Whole); }

    // 1-7: the business percentage; a day-care facility counts only its hours.
    void businessPercentageLines1To7() const {
        f[line3] = mulDivRound(Whole, f[line1], f[line2]);
        if (f[care_days] == 0) {
            f.clear(lines4_to_6);
            f[line7] = f[line3];
            return;
        }
        if (f[year_days] <= 0 || f[year_days] > Year1993.days) f[year_days] = Year1993.days;
        f[line4] = clampAmount(int64_t{f[care_days]} * f[care_hours]);
        f[line5] = f[year_days] * Year1993.hoursPerDay;
        f[line6] = mulDivRound(Whole, f[line4], f[line5]);
        f[line7] = mulDivRound(f[line3], f[line6], Whole);
    }

    // 35-40: depreciation of the business part of the building.
    void depreciationLines35To40() const {
        f[line37] = notNegative(subtract(f[line35], f[line36]));
        f[line38] = ofBusinessPart(f[line37]);
        f[month] = minAmount(maxAmount(f[month], 0), Months);
        if (f[month] != 0)
            f[line39] = Year1993.depreciationByMonth[f[month] - 1];  // replaces an entered percentage
        else if (f[line39] == 0)
            f[line39] = Year1993.depreciationWithoutMonth;
        f[line40] = mulDivRound(f[line38], f[line39], DepreciationWhole);
    }

    // 8-15: the business income, less the mortgage interest, taxes and casualty
    // losses that are deductible in any case.
    void incomeLimitLines8To15() const {
        f[line8] = add({f[schedule_c_line29], -int64_t{f[not_from_home]}, f[home_gain]});
        f[line12a] = f.sum(line12a_terms);
        f[line12b] = f.sum(line12b_terms);
        f[line13] = ofBusinessPart(f[line12b]);
        f[line14] = add({f[line12a], f[line13]});
        f[line15] = notNegative(subtract(f[line8], f[line14]));
    }

    // 16-26: operating expenses within the limit.
    void operatingExpensesLines16To26() const {
        f[line21a] = f.sum(line21a_terms);
        f[line21b] = f.sum(line21b_terms);
        f[line22] = ofBusinessPart(f[line21b]);
        f[line24] = add({f[line21a], f[line22], f[line23]});
        f[line25] = minAmount(f[line15], f[line24]);
        f[line26] = subtract(f[line15], f[line25]);
    }

    // 27-34: excess casualty losses and depreciation within what is left, and
    // the deduction for Schedule C line 30.
    void allowableLines27To34() const {
        f[casualty_percent] = minAmount(maxAmount(f[casualty_percent], 1), Whole);
        int32_t excess = notNegative(subtract(f[casualty_losses], add({f[line9a], f[line9b]})));
        f[line27] = mulDivRound(excess, f[casualty_percent], Whole);
        f[line30] = add({f[line27], f[line40], f[line29]});
        f[line31] = minAmount(f[line26], f[line30]);
        f[line32] = add({f[line14], f[line25], f[line31]});
        f[line33] = add({f[line9a], ofBusinessPart(f[line9b])});
        f[line34] = notNegative(subtract(f[line32], f[line33]));
    }

    // 41-42: what is carried to 1994.
    void carryoversLines41And42() const {
        f[line41] = notNegative(subtract(f[line24], f[line25]));
        f[line42] = notNegative(subtract(f[line30], f[line31]));
    }

    void calc8829() const {
        businessPercentageLines1To7();
        depreciationLines35To40();
        incomeLimitLines8To15();
        operatingExpensesLines16To26();
        allowableLines27To34();
        carryoversLines41And42();
    }
};

}  // namespace

uint16_t form8829Handler(TaxReturn &r, uint16_t event) {
    Form form{r, RecordLines(r.record())};
    bool onRecord = event == EV_LOADED || event == EV_RECALC || event == EV_CALC_INSTANCE;
    if (onRecord && !form.f.usable()) return multiInstanceEvent(r, event, 0);
    switch (event) {
    case EV_OPEN:
        // The erase question names this form, not the Schedule C it belongs to.
        ErasePrompt = "ERASE ALL OF THIS FORM 8829";
        setInstanceNameField(business_name.position, business_name.width);
        return multiInstanceEvent(r, EV_OPEN, 0);
    case EV_LOADED: {
        uint16_t answer = multiInstanceEvent(r, EV_LOADED, 0);
        form.copyFromScheduleC();
        return answer;
    }
    case EV_RECALC:
        form.calc8829();
        return multiInstanceEvent(r, EV_RECALC, 0);
    case EV_CALC_INSTANCE:
        form.copyFromScheduleC();
        form.calc8829();
        r.put(form.f.buffer(), 1);
        return multiInstanceEvent(r, EV_CALC_INSTANCE, 0);
    default:
        return multiInstanceEvent(r, event, 0);
    }
}
