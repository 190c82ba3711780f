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
#include "manage/instances.h"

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

// Two thirds of a gross income, never below zero ("not less than zero" on
// lines 17 and 19).
int32_t twoThirds(int32_t gross) { return notNegative(mulDivRound(20, gross, 30)); }

// One person's Schedule SE of the return r.
struct Form {
    TaxReturn &r;
    RecordLines f;

    // Lines 1 and 2 before the optional methods, and the gross incomes those
    // methods test.
    void profitsAndGrossIncomes(int p) const {
        f[farm_schedules] = r.total(totals::sched_f_net[p]);
        f[nonfarm_schedules] = r.total(totals::sched_c_net_se[p]);
        f[line1] = add({f[farm_schedules], f[farm_other]});
        f[line2] = add({f[nonfarm_schedules], f[nonfarm_other]});
        r.total(totals::se_earnings_before_optional[p]) = add({f[line1], f[line2]});  // for the IRA worksheet
        f[gross_farm_schedules] = r.total(totals::sched_f_gross[p]);
        f[gross_farm] = add({f[gross_farm_schedules], f[gross_farm_other]});
        f[gross_nonfarm_schedules] = r.total(totals::sched_c_gross_se[p]);
        f[gross_nonfarm] = add({f[gross_nonfarm_schedules], f[gross_nonfarm_other]});
    }

    // 16-19: the optional methods replace line 1 or line 2 by an amount of
    // the gross income when they may be used and are elected.
    void optionalMethodsLines16To19() const {
        const ScheduleSEYear &y = year();
        int32_t netFarm = notNegative(f[line1]), netNonfarm = notNegative(f[line2]);
        bool farmAllowed = f[gross_farm] <= y.farmGrossLimit || netFarm < y.optionalNetBelow;
        bool nonfarmAllowed = netNonfarm < y.optionalNetBelow &&
                              netNonfarm < mulDivRound(y.nonfarmShareOfGross, f[gross_nonfarm], 100000);
        f.putText(farm_allowed, farmAllowed ? "YES" : "NO ");
        f.putText(nonfarm_allowed, nonfarmAllowed ? "YES" : "NO ");
        f.clear(lines16_to_19);
        f[line16] = y.optionalMaximum;
        if (farmAllowed && f.yes(farm_elected)) {
            f[line17] = minAmount(y.optionalMaximum, twoThirds(f[gross_farm]));
            f[line1] = 0;
        }
        if (nonfarmAllowed && f.yes(nonfarm_elected)) {
            f[line18] = subtract(f[line16], f[line17]);
            f[line19] = minAmount(f[line18], twoThirds(f[gross_nonfarm]));
            f[line2] = 0;
        }
    }

    // 3-6: net earnings from self-employment, nothing below 400; church
    // employee income below 100 of earnings is not counted.
    void netEarningsLines3To6(int p) const {
        const ScheduleSEYear &y = year();
        f[line3] = add({f[line1], f[line2]});
        f[line4a] = f[line3] > 0 ? mulDivRound(y.netEarningsShare, f[line3], 10000) : f[line3];
        f[line4b] = add({f[line17], f[line19]});
        f[line4c] = add({f[line4a], f[line4b]});
        if (f[line4c] < y.leastNetEarnings) f[line4c] = 0;
        f[line5a] = r.total(totals::church_income[p]);
        f[line5b] = mulDivRound(y.netEarningsShare, f[line5a], 10000);
        if (f[line5b] < y.leastChurchEarnings) f[line5b] = 0;
        f[line6] = add({f[line4c], f[line5b]});
    }

    // 7-10: social security part, up to the base less the wages and tips
    // already taxed.
    void socialSecurityLines7To10(int p) const {
        const ScheduleSEYear &y = year();
        f[line7] = y.socialSecurityBase;
        f[ss_wages] = r.total(totals::ss_wages[p]);
        f[line8a] = add({f[ss_wages], f[railroad]});
        f[line8b] = r.total(totals::tips_for_ss[p]);
        f[line8c] = add({f[line8a], f[line8b]});
        f[line9] = notNegative(subtract(f[line7], f[line8c]));
        f[line10] = applyRate(y.socialSecurityRate, minAmount(f[line6], f[line9]));
    }

    // 11-14: Medicare part, up to its base less the Medicare wages.
    void medicareLines11To14(int p) const {
        const ScheduleSEYear &y = year();
        f[line11] = y.medicareBase;
        f[medicare_wages] = r.total(totals::medicare_wages[p]);
        f[railroad_medicare] = f[railroad];
        f[line12a] = add({f[medicare_wages], f[railroad_medicare]});
        f[line12b] = r.total(totals::tips_for_medicare[p]);
        f[line12c] = add({f[line12a], f[line12b]});
        f[line13] = notNegative(subtract(f[line11], f[line12c]));
        f[line14] = applyRate(y.medicareRate, minAmount(f[line6], f[line13]));
    }

    // 15: the tax, to Form 1040 line 47, and one half of it for line 25.
    void taxLine15(int p) const {
        f[line15] = add({f[line10], f[line14]});
        r.total(totals::se_tax[p]) = f[line15];
        r.total(totals::half_se_tax[p]) = applyRate(500, f[line15]);
        // A person with a tax keeps the schedule even if nothing was typed on it.
        if (f[line15] != 0 && !f.buffer().exists) f.buffer().modified = 1;
        // The earned income credit and Form 2441 count the earnings before the 92.35 % step.
        r.total(totals::se_earnings[p]) = r.total(totals::se_earnings_2441[p]) = add({f[line3], f[line4b]});
    }

    void calcScheduleSE() const {
        int p = selectPerson(r, f.text(selector));
        profitsAndGrossIncomes(p);
        optionalMethodsLines16To19();
        netEarningsLines3To6(p);
        socialSecurityLines7To10(p);
        medicareLines11To14(p);
        taxLine15(p);
    }
};

}  // namespace

uint16_t scheduleSEHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF THIS SCHEDULE SE";
        setInstanceNameField(0, 0);  // the list shows the letters only
        return multiInstanceEvent(r, EV_OPEN, 1);
    case EV_RECALC: {
        Form form{r, RecordLines(r.record())};
        if (form.f.usable()) form.calcScheduleSE();
        return 1;
    }
    default:
        return multiInstanceEvent(r, event, 1);
    }
}
