// Schedule SE for 1993, Section B: the self-employment tax of one person
// from the net profits of that person's Schedules C and F (the return
// totals sched_c_net_se and sched_f_net), the wages already taxed (W-2 and
// Form 4137), church employee income and the optional methods; the tax and
// its half go to the totals se_tax and half_se_tax for Form 1040 lines 47
// and 25.
//
// Record "S010 x" (x = "T" taxpayer, "S" spouse): slots and text fields
// named in S010.sch.
// Example: net nonfarm profit 10,000 and no wages: line4a = 9,235, line10
// = 1,145 (12.4 % is 1,145.14), line14 = 268 (2.9 % is 267.815), line15 =
// 1,413; one half, 706.5, is 707.
#include "forms/schse.h"

#include "calc/lines.h"
#include "core/protocol.h"
#include "display/number.h"
#include "forms/business.h"
#include "manage/instances.h"

using namespace formrec;
using namespace recS010;

namespace {

// ------------------------------------------------------- the 1993 constants

struct ScheduleSEYear {
    int32_t netEarningsShare;        // of net profit, in ten-thousandths: 92.35 %
    int32_t leastNetEarnings;        // below this, no tax (line 4c)
    int32_t leastChurchEarnings;     // below this, line 5b is 0
    int32_t socialSecurityBase;      // line 7
    int32_t socialSecurityRate;      // tenths of a percent: 12.4 %
    int32_t medicareBase;            // line 11
    int32_t medicareRate;            // 2.9 %
    int32_t optionalMaximum;         // line 16
    int32_t farmGrossLimit;          // farm method: gross farm income at most this,
    int32_t optionalNetBelow;        // or net farm profit below this; nonfarm: net below this
    int32_t nonfarmShareOfGross;     // and below this share of gross, in hundred-thousandths: 72.189 %
};
constexpr ScheduleSEYear Year1993 = {9235, 400, 100, 57600, 124, 135000, 29, 1600, 2400, 1733, 72189};

const ScheduleSEYear &year() { return Year1993; }

int32_t rt(int i) { return ReturnTotals[i]; }

// Two thirds of a gross income, never below zero ("not less than zero" on
// lines 17 and 19).
int32_t twoThirds(int32_t gross) { return notNegative(mulDivRound(20, gross, 30)); }

// Lines 1 and 2 before the optional methods, and the gross incomes those
// methods test.
void profitsAndGrossIncomes(int p) {
    slot(farm_schedules) = rt(totals::sched_f_net[p]);
    slot(nonfarm_schedules) = rt(totals::sched_c_net_se[p]);
    slot(line1) = add({slot(farm_schedules), slot(farm_other)});
    slot(line2) = add({slot(nonfarm_schedules), slot(nonfarm_other)});
    ReturnTotals[totals::se_earnings_before_optional[p]] = add({slot(line1), slot(line2)});  // for the IRA worksheet
    slot(gross_farm_schedules) = rt(totals::sched_f_gross[p]);
    slot(gross_farm) = add({slot(gross_farm_schedules), slot(gross_farm_other)});
    slot(gross_nonfarm_schedules) = rt(totals::sched_c_gross_se[p]);
    slot(gross_nonfarm) = add({slot(gross_nonfarm_schedules), slot(gross_nonfarm_other)});
}

// 16-19: the optional methods replace line 1 or line 2 by an amount of
// the gross income when they may be used and are elected.
void optionalMethodsLines16To19() {
    const ScheduleSEYear &y = year();
    int32_t netFarm = notNegative(slot(line1)), netNonfarm = notNegative(slot(line2));
    bool farmAllowed = slot(gross_farm) <= y.farmGrossLimit || netFarm < y.optionalNetBelow;
    bool nonfarmAllowed = netNonfarm < y.optionalNetBelow &&
                          netNonfarm < mulDivRound(y.nonfarmShareOfGross, slot(gross_nonfarm), 100000);
    putText(farm_allowed, farmAllowed ? "YES" : "NO ");
    putText(nonfarm_allowed, nonfarmAllowed ? "YES" : "NO ");
    clearSlots(lines16_to_19);
    slot(line16) = y.optionalMaximum;
    if (farmAllowed && checked(farm_elected)) {
        slot(line17) = minAmount(y.optionalMaximum, twoThirds(slot(gross_farm)));
        slot(line1) = 0;
    }
    if (nonfarmAllowed && checked(nonfarm_elected)) {
        slot(line18) = subtract(slot(line16), slot(line17));
        slot(line19) = minAmount(slot(line18), twoThirds(slot(gross_nonfarm)));
        slot(line2) = 0;
    }
}

// 3-6: net earnings from self-employment, nothing below 400; church
// employee income below 100 of earnings is not counted.
void netEarningsLines3To6(int p) {
    const ScheduleSEYear &y = year();
    slot(line3) = add({slot(line1), slot(line2)});
    slot(line4a) = slot(line3) > 0 ? mulDivRound(y.netEarningsShare, slot(line3), 10000) : slot(line3);
    slot(line4b) = add({slot(line17), slot(line19)});
    slot(line4c) = add({slot(line4a), slot(line4b)});
    if (slot(line4c) < y.leastNetEarnings) slot(line4c) = 0;
    slot(line5a) = rt(totals::church_income[p]);
    slot(line5b) = mulDivRound(y.netEarningsShare, slot(line5a), 10000);
    if (slot(line5b) < y.leastChurchEarnings) slot(line5b) = 0;
    slot(line6) = add({slot(line4c), slot(line5b)});
}

// 7-10: social security part, up to the base less the wages and tips
// already taxed.
void socialSecurityLines7To10(int p) {
    const ScheduleSEYear &y = year();
    slot(line7) = y.socialSecurityBase;
    slot(ss_wages) = rt(totals::ss_wages[p]);
    slot(line8a) = add({slot(ss_wages), slot(railroad)});
    slot(line8b) = rt(totals::tips_for_ss[p]);
    slot(line8c) = add({slot(line8a), slot(line8b)});
    slot(line9) = notNegative(subtract(slot(line7), slot(line8c)));
    slot(line10) = applyRate(y.socialSecurityRate, minAmount(slot(line6), slot(line9)));
}

// 11-14: Medicare part, up to its base less the Medicare wages.
void medicareLines11To14(int p) {
    const ScheduleSEYear &y = year();
    slot(line11) = y.medicareBase;
    slot(medicare_wages) = rt(totals::medicare_wages[p]);
    slot(railroad_medicare) = slot(railroad);
    slot(line12a) = add({slot(medicare_wages), slot(railroad_medicare)});
    slot(line12b) = rt(totals::tips_for_medicare[p]);
    slot(line12c) = add({slot(line12a), slot(line12b)});
    slot(line13) = notNegative(subtract(slot(line11), slot(line12c)));
    slot(line14) = applyRate(y.medicareRate, minAmount(slot(line6), slot(line13)));
}

// 15: the tax, to Form 1040 line 47, and one half of it for line 25.
void taxLine15(int p) {
    slot(line15) = add({slot(line10), slot(line14)});
    ReturnTotals[totals::se_tax[p]] = slot(line15);
    ReturnTotals[totals::half_se_tax[p]] = applyRate(500, slot(line15));
    // A person with a tax keeps the schedule even if nothing was typed on it.
    if (slot(line15) != 0 && !CurrentRecord->exists) CurrentRecord->modified = 1;
    // The earned income credit and Form 2441 count the earnings before the 92.35 % step.
    ReturnTotals[totals::se_earnings[p]] = ReturnTotals[totals::se_earnings_2441[p]] = add({slot(line3), slot(line4b)});
}

void calcScheduleSE() {
    int p = selectPerson(text(selector));
    profitsAndGrossIncomes(p);
    optionalMethodsLines16To19();
    netEarningsLines3To6(p);
    socialSecurityLines7To10(p);
    medicareLines11To14(p);
    taxLine15(p);
}

}  // namespace

uint16_t scheduleSEHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF THIS SCHEDULE SE";
        setInstanceNameField(0, 0);  // the list shows the letters only
        return multiInstanceEvent(r, EV_OPEN, 1);
    case EV_RECALC:
        if (recordUsable()) calcScheduleSE();
        return 1;
    default:
        return multiInstanceEvent(r, event, 1);
    }
}
