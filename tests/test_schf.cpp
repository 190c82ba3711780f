// Schedule F: gross income by the cash and by the accrual method, the
// expenses with the further ones of an attached list, the loss not at risk,
// the per-person sums of several farms while one is edited and rebuilt by
// the complete calculation, and moving a farm from the taxpayer to the
// spouse.
#include <cstdint>

#include "forms/schf.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "tests/business_fixture.h"

namespace {

namespace sf = recF010;

class ScheduleFTest : public BusinessSession {
  protected:
    void SetUp() override {
        BusinessSession::SetUp();
        openReturnWithStatus("FARMS", 2);
    }
    static void farm(const char *key, Slots slots, Texts texts = {}) { enter(scheduleFHandler, key, slots, texts); }
};

TEST_F(ScheduleFTest, LinesOfOneFarm) {
    struct Case {
        const char *label;
        Slots in;
        Texts texts;
        Slots out;
    };
    const Case cases[] = {
        // 5,000 - 3,000 = 2,000; with 10,000 of products raised, 12,000.
        {"cash: resale and products raised",
         {{sf::line1, 5000}, {sf::line2, 3000}, {sf::line4, 10000}},
         {},
         {{sf::line3, 2000}, {sf::cash_gross, 12000}, {sf::line11, 12000}, {sf::net, 12000}}},
        // Only the taxable amounts of 5b-8b count; the totals do not.
        {"cash: taxable parts only",
         {{sf::line5a, 900}, {sf::line5b, 300}, {sf::line8a, 2000}, {sf::line8b, 2000}, {sf::line9, 100}, {sf::line10, 50}},
         {},
         {{sf::line11, 2450}}},
        // Part III: 20,000 + 1,000 = 45; inventory 4,000 + 6,000 - 5,000
        // sold for 5,000: 21,000 - 5,000 = 16,000, whatever Part I holds.
        {"accrual: line 11 is line 51",
         {{sf::line4, 9999}, {sf::line38, 20000}, {sf::line39b, 1000}, {sf::line46, 4000}, {sf::line47, 6000}, {sf::line49, 5000}},
         {{sf::method_accrual, "Y"}},
         {{sf::line45, 21000}, {sf::line48, 10000}, {sf::line50, 5000}, {sf::line51, 16000}, {sf::cash_gross, 9999},
          {sf::line11, 16000}}},
        {"accrual box blank: the cash method",
         {{sf::line4, 9999}, {sf::line38, 20000}},
         {},
         {{sf::line51, 20000}, {sf::line11, 9999}}},
        // Expenses 12 to 34f and the attached list: 1,000 + 2,000 + 300 + 200.
        {"expenses",
         {{sf::line4, 10000}, {sf::line12, 1000}, {sf::line33, 2000}, {sf::line34f, 300}, {sf::other_attached, 200}},
         {},
         {{sf::line35, 3500}, {sf::line36, 6500}, {sf::net, 6500}}},
        // Loss 4,000 of which 1,000 not allowed: -3,000 to the return.
        {"loss 4,000, 1,000 not allowed",
         {{sf::line12, 4000}, {sf::loss_not_allowed, 1000}},
         {{sf::some_not_at_risk, "Y"}},
         {{sf::line36, -4000}, {sf::net, -3000}}},
        {"loss 4,000, 5,000 not allowed: nothing", {{sf::line12, 4000}, {sf::loss_not_allowed, -5000}}, {},
         {{sf::loss_not_allowed, 5000}, {sf::net, 0}}},
    };
    char letter = 'A';
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        char key[7] = "F010 A";
        key[5] = letter++;
        farm(key, c.in, c.texts);
        for (auto [s, v] : c.out) EXPECT_EQ(stored(key, s), v) << "slot " << s;
    }
}

TEST_F(ScheduleFTest, SumsPerPersonMoveWithTheFarm) {
    farm("F010 A", {{sf::line4, 30000}, {sf::line12, 10000}}, {{sf::whose, "T"}});
    farm("F010 B", {{sf::line4, 8000}, {sf::line18, 9000}}, {{sf::whose, "S"}});  // feed 9,000
    EXPECT_EQ(ReturnTotals[totals::sched_f_gross[person::taxpayer]], 30000);
    EXPECT_EQ(ReturnTotals[totals::sched_f_gross[person::spouse]], 8000);
    EXPECT_EQ(ReturnTotals[totals::sched_f_net[person::taxpayer]], 20000);
    EXPECT_EQ(ReturnTotals[totals::sched_f_net[person::spouse]], -1000);
    // Farm A becomes the spouse's: 130 and 132 empty, 131 and 133 take it.
    farm("F010 A", {}, {{sf::whose, "S"}});
    EXPECT_EQ(ReturnTotals[totals::sched_f_gross[person::taxpayer]], 0);
    EXPECT_EQ(ReturnTotals[totals::sched_f_gross[person::spouse]], 38000);
    EXPECT_EQ(ReturnTotals[totals::sched_f_net[person::taxpayer]], 0);
    EXPECT_EQ(ReturnTotals[totals::sched_f_net[person::spouse]], 19000);
    // The complete calculation rebuilds the same sums, and Form 1040 line 19.
    for (int i = 130; i <= 133; i++) ReturnTotals[i] = 5;
    completeCalculation();
    EXPECT_EQ(ReturnTotals[totals::sched_f_gross[person::taxpayer]], 0);
    EXPECT_EQ(ReturnTotals[totals::sched_f_gross[person::spouse]], 38000);
    EXPECT_EQ(ReturnTotals[totals::sched_f_net[person::taxpayer]], 0);
    EXPECT_EQ(ReturnTotals[totals::sched_f_net[person::spouse]], 19000);
    EXPECT_EQ(stored("1040A ", rec1040A::line19), 19000);
}

TEST_F(ScheduleFTest, AnErasedFarmLeavesTheSums) {
    farm("F010 A", {{sf::line4, 3000}});
    farm("F010 C", {{sf::line4, 500}});
    memcpy(ScreenKey, "F010 C", 7);
    GetRec(&MainRecord, "F010 C");
    setCurrentRecord(&MainRecord);
    scheduleFHandler(ShellReturn, EV_LOADED);
    ASSERT_NE(scheduleFHandler(ShellReturn, EV_MAY_ERASE), 0);
    EraRec(&MainRecord);
    scheduleFHandler(ShellReturn, EV_LOADED);
    scheduleFHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(ReturnTotals[totals::sched_f_gross[person::taxpayer]], 3000);
    EXPECT_EQ(ReturnTotals[totals::sched_f_net[person::taxpayer]], 3000);
}

}  // namespace
