// Schedule SE: the 1993 self-employment tax worked out by hand for the
// cases that matter (the $400 threshold, W-2 wages at the social security
// base, the Medicare base, Form 4137 tips and railroad compensation, church
// employee income, losses), the farm and nonfarm optional methods with
// their tests, and the amounts passed to Form 1040 and the other forms.
#include <cstdint>
#include <string>

#include "forms/schse.h"
#include "schema.h"
#include "tests/business_fixture.h"

namespace {

namespace se = recS010;

class ScheduleSETest : public BusinessSession {
  protected:
    void SetUp() override {
        BusinessSession::SetUp();
        openReturnWithStatus("SELFEMP", 2);
    }
};

// The person's totals from the other forms, by ReturnTotals slot of the
// taxpayer (the spouse's is the next).
struct Totals {
    int32_t seGross = 0;      // 124: Schedules C gross income
    int32_t seNet = 0;        // 126: Schedules C net profit
    int32_t farmGross = 0;    // 130
    int32_t farmNet = 0;      // 132
    int32_t ssWages = 0;      // 134
    int32_t medicare = 0;     // 138
    int32_t church = 0;       // 4
    int32_t tipsSs = 0;       // 150
    int32_t tipsMedicare = 0; // 154
};

void setTotals(int p, const Totals &t) {
    for (int q = 0; q < 2; q++) {
        bool on = q == p;
        ReturnTotals[totals::sched_c_gross_se[q]] = on ? t.seGross : 0;
        ReturnTotals[totals::sched_c_net_se[q]] = on ? t.seNet : 0;
        ReturnTotals[totals::sched_f_gross[q]] = on ? t.farmGross : 0;
        ReturnTotals[totals::sched_f_net[q]] = on ? t.farmNet : 0;
        ReturnTotals[totals::ss_wages[q]] = on ? t.ssWages : 0;
        ReturnTotals[totals::medicare_wages[q]] = on ? t.medicare : 0;
        ReturnTotals[totals::church_income[q]] = on ? t.church : 0;
        ReturnTotals[totals::tips_for_ss[q]] = on ? t.tipsSs : 0;
        ReturnTotals[totals::tips_for_medicare[q]] = on ? t.tipsMedicare : 0;
    }
}

TEST_F(ScheduleSETest, TheTaxOfOnePerson) {
    struct Case {
        const char *label;
        Totals totals;
        BusinessSession::Slots in;
        BusinessSession::Texts texts;
        BusinessSession::Slots out;
    };
    const Case cases[] = {
        // 10,000 x .9235 = 9,235; 12.4 % = 1,145.14; 2.9 % = 267.815.
        {"net nonfarm 10,000, no wages", {.seGross = 15000, .seNet = 10000}, {}, {},
         {{se::line2, 10000}, {se::line3, 10000}, {se::line4a, 9235}, {se::line4c, 9235}, {se::line6, 9235},
          {se::line7, 57600}, {se::line9, 57600}, {se::line10, 1145}, {se::line11, 135000}, {se::line13, 135000},
          {se::line14, 268}, {se::line15, 1413}}},
        // 432 x .9235 = 398.95: 399 is below 400.
        {"net earnings 399: no tax", {.seNet = 432}, {}, {}, {{se::line4a, 399}, {se::line4c, 0}, {se::line15, 0}}},
        // 433 x .9235 = 399.88: 400; 12.4 % = 49.60, 2.9 % = 11.60.
        {"net earnings 400: taxed", {.seNet = 433}, {}, {},
         {{se::line4c, 400}, {se::line10, 50}, {se::line14, 12}, {se::line15, 62}}},
        // The wages fill the social security base: only Medicare tax.
        {"W-2 social security wages 57,600", {.seNet = 10000, .ssWages = 57600, .medicare = 57600}, {}, {},
         {{se::line8a, 57600}, {se::line9, 0}, {se::line10, 0}, {se::line13, 77400}, {se::line14, 268},
          {se::line15, 268}}},
        // 57,600 - 50,000 = 7,600 below 9,235: 12.4 % of 7,600 = 942.40.
        {"W-2 wages 50,000", {.seNet = 10000, .ssWages = 50000, .medicare = 50000}, {}, {},
         {{se::line9, 7600}, {se::line10, 942}, {se::line14, 268}, {se::line15, 1210}}},
        {"W-2 Medicare wages 135,000", {.seNet = 10000, .ssWages = 57600, .medicare = 135000}, {}, {},
         {{se::line13, 0}, {se::line14, 0}, {se::line15, 0}}},
        // Form 4137 tips join the wages on 8b and 12b.
        {"W-2 wages 50,000 and tips 10,000", {.seNet = 10000, .ssWages = 50000, .medicare = 50000, .tipsSs = 10000,
                                               .tipsMedicare = 10000}, {}, {},
         {{se::line8b, 10000}, {se::line8c, 60000}, {se::line9, 0}, {se::line12b, 10000}, {se::line12c, 60000},
          {se::line15, 268}}},
        {"railroad compensation 57,600", {.seNet = 10000}, {{se::railroad, 57600}}, {},
         {{se::line8a, 57600}, {se::line10, 0}, {se::railroad_medicare, 57600}, {se::line12a, 57600}, {se::line14, 268}}},
        // A loss: line 4a is line 3 itself, not 92.35 % of it.
        {"a Schedule C loss", {.seNet = -5000}, {}, {}, {{se::line3, -5000}, {se::line4a, -5000}, {se::line4c, 0}}},
        // Farm profit 3,000 and nonfarm loss 1,000: 2,000 x .9235 = 1,847.
        {"farm profit and nonfarm loss", {.seNet = -1000, .farmGross = 9000, .farmNet = 3000}, {}, {},
         {{se::line1, 3000}, {se::line2, -1000}, {se::line4a, 1847}, {se::line10, 229}, {se::line14, 54},
          {se::line15, 283}}},
        // Partnership earnings typed on the screen count with the schedules.
        {"partnership earnings", {.seNet = 1000}, {{se::farm_other, 500}, {se::nonfarm_other, 2000}}, {},
         {{se::line1, 500}, {se::line2, 3000}, {se::line3, 3500}, {se::line4a, 3232}}},
        // Church income 108 x .9235 = 99.74: 100 counts, though line 4c is 0.
        {"church employee income 108", {.church = 108}, {}, {},
         {{se::line4c, 0}, {se::line5a, 108}, {se::line5b, 100}, {se::line6, 100}, {se::line10, 12}, {se::line14, 3},
          {se::line15, 15}}},
        // 107 x .9235 = 98.81: 99 is below 100.
        {"church employee income 107", {.church = 107}, {}, {}, {{se::line5b, 0}, {se::line15, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        setTotals(0, c.totals);
        enter(scheduleSEHandler, "S010 T", c.in, c.texts);
        for (auto [s, v] : c.out) EXPECT_EQ(stored("S010 T", s), v) << "slot " << s;
        EraRec(&MainRecord);  // the next case starts from an empty schedule
    }
}

TEST_F(ScheduleSETest, TheOptionalMethods) {
    struct Case {
        const char *label;
        Totals totals;
        const char *elected;  // positions 2 and 3: farm, nonfarm
        const char *allowed;  // positions 6 to 11
        BusinessSession::Slots out;
    };
    const Case cases[] = {
        // Gross farm income 2,400: two thirds is 1,600; line 1 becomes 0.
        {"gross farm 2,400 allows the farm method", {.farmGross = 2400, .farmNet = 300}, "Y ", "YESNO ",
         {{se::line1, 0}, {se::line16, 1600}, {se::line17, 1600}, {se::line4b, 1600}, {se::line4c, 1600},
          {se::line10, 198}, {se::line14, 46}, {se::line15, 244}}},
        // 2,401 of gross with a net of 1,733: not allowed, the election is ignored.
        {"gross farm 2,401 and net 1,733: not allowed", {.farmGross = 2401, .farmNet = 1733}, "Y ", "NO NO ",
         {{se::line1, 1733}, {se::line17, 0}, {se::line4a, 1600}, {se::line4b, 0}}},
        // A net of 1,732 allows it: two thirds of 2,401 is 1,600.67, held to 1,600.
        {"gross farm 2,401 and net 1,732: allowed", {.farmGross = 2401, .farmNet = 1732}, "Y ", "YESNO ",
         {{se::line1, 0}, {se::line17, 1600}}},
        {"allowed but not elected", {.farmGross = 2400, .farmNet = 300}, "  ", "YESNO ",
         {{se::line1, 300}, {se::line17, 0}, {se::line4c, 0}}},
        // Farm: 3,000 of gross gives 2,000, held to 1,600; nonfarm: the
        // 1,600 maximum less 1,600 leaves 0 on line 18 and so on line 19.
        {"both methods: the nonfarm one gets what the farm one left",
         {.seGross = 3000, .seNet = 1000, .farmGross = 3000, .farmNet = 1000}, "YY", "YESYES",
         {{se::line17, 1600}, {se::line18, 0}, {se::line19, 0}, {se::line1, 0}, {se::line2, 0}, {se::line4b, 1600}}},
        // Net 1,000 below 1,733 and below 72.189 % of 3,000 (2,165.67).
        {"nonfarm method: two thirds of 3,000", {.seGross = 3000, .seNet = 1000}, " Y", "YESYES",
         {{se::line18, 1600}, {se::line19, 1600}, {se::line2, 0}, {se::line4b, 1600}}},
        {"nonfarm method: two thirds of 1,800", {.seGross = 1800, .seNet = 500}, " Y", "YESYES",
         {{se::line19, 1200}, {se::line4c, 1200}}},
        // 72.189 % of 1,385 is 999.82, rounded 1,000: a net of 1,000 is not below it.
        {"nonfarm net at 72.189 % of gross: not allowed", {.seGross = 1385, .seNet = 1000}, " Y", "YESNO ",
         {{se::line19, 0}, {se::line2, 1000}}},
        {"nonfarm net 1,733: not allowed", {.seGross = 90000, .seNet = 1733}, " Y", "YESNO ", {{se::line19, 0}}},
        // Gross income below zero: two thirds of it is taken as 0, not less.
        {"negative gross farm income", {.farmGross = -900, .farmNet = -900}, "Y ", "YESNO ",
         {{se::line17, 0}, {se::line4b, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        setTotals(0, c.totals);
        char elected[3] = {c.elected[0], c.elected[1], 0};
        enter(scheduleSEHandler, "S010 T", {}, {{{se::farm_elected.position, 2}, elected}});
        EXPECT_EQ(storedText("S010 T", {se::farm_allowed.position, 6}), c.allowed);
        for (auto [s, v] : c.out) EXPECT_EQ(stored("S010 T", s), v) << "slot " << s;
        EraRec(&MainRecord);
    }
}

TEST_F(ScheduleSETest, EachPersonFromItsOwnTotalsToFormsThatUseThem) {
    setTotals(1, {.seGross = 20000, .seNet = 10000, .ssWages = 50000, .medicare = 50000});
    ReturnTotals[totals::sched_c_net_se[person::taxpayer]] = 999;  // the taxpayer's: not the spouse's
    enter(scheduleSEHandler, "S010 S", {}, {});
    EXPECT_EQ(stored("S010 S", se::line2), 10000);
    EXPECT_EQ(ReturnTotals[totals::se_tax[person::spouse]], 1210);   // tax, Form 1040 line 47
    EXPECT_EQ(ReturnTotals[totals::half_se_tax[person::spouse]], 605);   // one half
    EXPECT_EQ(ReturnTotals[totals::se_earnings_before_optional[person::spouse]], 10000);  // earnings before the optional methods
    EXPECT_EQ(ReturnTotals[totals::se_earnings[person::spouse]], 10000); // line 3 + 4b for the earned income credit
    EXPECT_EQ(ReturnTotals[totals::se_earnings_2441[person::spouse]], 10000);
    EXPECT_EQ(ReturnTotals[totals::se_tax[person::taxpayer]], 0);  // the taxpayer's tax untouched
    // The taxpayer's tax of 1,413: its half, 706.5, rounds up to 707.
    setTotals(0, {.seGross = 15000, .seNet = 10000});
    enter(scheduleSEHandler, "S010 T", {}, {});
    EXPECT_EQ(ReturnTotals[totals::se_tax[person::taxpayer]], 1413);
    EXPECT_EQ(ReturnTotals[totals::half_se_tax[person::taxpayer]], 707);
}

}  // namespace
