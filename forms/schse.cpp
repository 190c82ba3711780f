// Schedule SE for 1993, Section B: the self-employment tax of one person
// from the net profits of that person's Schedules C and F (ReturnTotals 126
// and 132 + p), the wages already taxed (W-2 and Form 4137), church employee
// income and the optional methods; the tax and its half go to
// ReturnTotals 74 + p and 146 + p for Form 1040 lines 47 and 25.
//
// Record "S010 x" (x = "T" taxpayer, "S" spouse). Slots are listed in
// schse.h. Text positions, stored in every return file, must not change:
//   pos  size  what
//   1    1     the person: "T" or "S"
//   2    1     "Y" farm optional method elected
//   3    1     "Y" nonfarm optional method elected
//   5    1     "Y" A: minister with Form 4361 (not used by the calculation)
//   6    3     "YES" or "NO ": the farm optional method may be used
//   9    3     "YES" or "NO ": the nonfarm optional method may be used
// Example: net nonfarm profit 10,000 and no wages: slot 33 = 9,235, slot 64
// = 1,145 (12.4 % is 1,145.14), slot 68 = 268 (2.9 % is 267.815), slot 70 =
// 1,413; one half, 706.5, is 707.
#include "forms/schse.h"

#include "calc/lines.h"
#include "core/protocol.h"
#include "display/number.h"
#include "forms/business.h"
#include "manage/instances.h"

using namespace business;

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

constexpr int PosPerson = 1, PosFarmElected = 2, PosNonfarmElected = 3;
constexpr int PosFarmAllowed = 6, PosNonfarmAllowed = 9;

const ScheduleSEYear &year() { return Year1993; }

int32_t rt(int i) { return ReturnTotals[i]; }

// Two thirds of a gross income, never below zero ("not less than zero" on
// lines 17 and 19).
int32_t twoThirds(int32_t gross) { return notNegative(mulDivRound(20, gross, 30)); }

// Lines 1 and 2 before the optional methods, and the gross incomes those
// methods test.
void profitsAndGrossIncomes(int p) {
    slot(SE_FARM_SCHEDULES) = rt(132 + p);
    slot(SE_NONFARM_SCHEDULES) = rt(126 + p);
    slot(SE_LINE1) = add({slot(SE_FARM_SCHEDULES), slot(SE_FARM_OTHER)});
    slot(SE_LINE2) = add({slot(SE_NONFARM_SCHEDULES), slot(SE_NONFARM_OTHER)});
    ReturnTotals[72 + p] = add({slot(SE_LINE1), slot(SE_LINE2)});  // for the IRA worksheet
    slot(SE_GROSS_FARM_SCHEDULES) = rt(130 + p);
    slot(SE_GROSS_FARM) = add({slot(SE_GROSS_FARM_SCHEDULES), slot(SE_GROSS_FARM_OTHER)});
    slot(SE_GROSS_NONFARM_SCHEDULES) = rt(124 + p);
    slot(SE_GROSS_NONFARM) = add({slot(SE_GROSS_NONFARM_SCHEDULES), slot(SE_GROSS_NONFARM_OTHER)});
}

// 16-19: the optional methods replace line 1 or line 2 by an amount of
// the gross income when they may be used and are elected.
void optionalMethodsLines16To19() {
    const ScheduleSEYear &y = year();
    int32_t netFarm = notNegative(slot(SE_LINE1)), netNonfarm = notNegative(slot(SE_LINE2));
    bool farmAllowed = slot(SE_GROSS_FARM) <= y.farmGrossLimit || netFarm < y.optionalNetBelow;
    bool nonfarmAllowed = netNonfarm < y.optionalNetBelow &&
                          netNonfarm < mulDivRound(y.nonfarmShareOfGross, slot(SE_GROSS_NONFARM), 100000);
    putText(PosFarmAllowed, 3, farmAllowed ? "YES" : "NO ");
    putText(PosNonfarmAllowed, 3, nonfarmAllowed ? "YES" : "NO ");
    clearSlots(SE_LINE16, SE_LINE19);
    slot(SE_LINE16) = y.optionalMaximum;
    if (farmAllowed && checked(PosFarmElected)) {
        slot(SE_LINE17) = minAmount(y.optionalMaximum, twoThirds(slot(SE_GROSS_FARM)));
        slot(SE_LINE1) = 0;
    }
    if (nonfarmAllowed && checked(PosNonfarmElected)) {
        slot(SE_LINE18) = subtract(slot(SE_LINE16), slot(SE_LINE17));
        slot(SE_LINE19) = minAmount(slot(SE_LINE18), twoThirds(slot(SE_GROSS_NONFARM)));
        slot(SE_LINE2) = 0;
    }
}

// 3-6: net earnings from self-employment, nothing below 400; church
// employee income below 100 of earnings is not counted.
void netEarningsLines3To6(int p) {
    const ScheduleSEYear &y = year();
    slot(SE_LINE3) = add({slot(SE_LINE1), slot(SE_LINE2)});
    slot(SE_LINE4A) = slot(SE_LINE3) > 0 ? mulDivRound(y.netEarningsShare, slot(SE_LINE3), 10000) : slot(SE_LINE3);
    slot(SE_LINE4B) = add({slot(SE_LINE17), slot(SE_LINE19)});
    slot(SE_LINE4C) = add({slot(SE_LINE4A), slot(SE_LINE4B)});
    if (slot(SE_LINE4C) < y.leastNetEarnings) slot(SE_LINE4C) = 0;
    slot(SE_LINE5A) = rt(4 + p);
    slot(SE_LINE5B) = mulDivRound(y.netEarningsShare, slot(SE_LINE5A), 10000);
    if (slot(SE_LINE5B) < y.leastChurchEarnings) slot(SE_LINE5B) = 0;
    slot(SE_LINE6) = add({slot(SE_LINE4C), slot(SE_LINE5B)});
}

// 7-10: social security part, up to the base less the wages and tips
// already taxed.
void socialSecurityLines7To10(int p) {
    const ScheduleSEYear &y = year();
    slot(SE_LINE7) = y.socialSecurityBase;
    slot(SE_SS_WAGES) = rt(134 + p);
    slot(SE_LINE8A) = add({slot(SE_SS_WAGES), slot(SE_RAILROAD)});
    slot(SE_LINE8B) = rt(150 + p);
    slot(SE_LINE8C) = add({slot(SE_LINE8A), slot(SE_LINE8B)});
    slot(SE_LINE9) = notNegative(subtract(slot(SE_LINE7), slot(SE_LINE8C)));
    slot(SE_LINE10) = applyRate(y.socialSecurityRate, minAmount(slot(SE_LINE6), slot(SE_LINE9)));
}

// 11-14: Medicare part, up to its base less the Medicare wages.
void medicareLines11To14(int p) {
    const ScheduleSEYear &y = year();
    slot(SE_LINE11) = y.medicareBase;
    slot(SE_MEDICARE_WAGES) = rt(138 + p);
    slot(SE_RAILROAD_AGAIN) = slot(SE_RAILROAD);
    slot(SE_LINE12A) = add({slot(SE_MEDICARE_WAGES), slot(SE_RAILROAD_AGAIN)});
    slot(SE_LINE12B) = rt(154 + p);
    slot(SE_LINE12C) = add({slot(SE_LINE12A), slot(SE_LINE12B)});
    slot(SE_LINE13) = notNegative(subtract(slot(SE_LINE11), slot(SE_LINE12C)));
    slot(SE_LINE14) = applyRate(y.medicareRate, minAmount(slot(SE_LINE6), slot(SE_LINE13)));
}

// 15: the tax, to Form 1040 line 47, and one half of it for line 25.
void taxLine15(int p) {
    slot(SE_LINE15) = add({slot(SE_LINE10), slot(SE_LINE14)});
    ReturnTotals[74 + p] = slot(SE_LINE15);
    ReturnTotals[146 + p] = applyRate(500, slot(SE_LINE15));
    // A person with a tax keeps the schedule even if nothing was typed on it.
    if (slot(SE_LINE15) != 0 && !CurrentRecord->exists) CurrentRecord->modified = 1;
    // The earned income credit and Form 2441 count the earnings before the 92.35 % step.
    ReturnTotals[142 + p] = ReturnTotals[144 + p] = add({slot(SE_LINE3), slot(SE_LINE4B)});
}

void calcScheduleSE() {
    int p = selectPerson(text(PosPerson));
    profitsAndGrossIncomes(p);
    optionalMethodsLines16To19();
    netEarningsLines3To6(p);
    socialSecurityLines7To10(p);
    medicareLines11To14(p);
    taxLine15(p);
}

}  // namespace

uint16_t scheduleSEHandler(uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF THIS SCHEDULE SE";
        setInstanceNameField(0, 0);  // the list shows the letters only
        return multiInstanceEvent(EV_OPEN, 1);
    case EV_RECALC:
        if (recordUsable()) calcScheduleSE();
        return 1;
    default:
        return multiInstanceEvent(event, 1);
    }
}
