// Schedule C: the lines of one business (the example of the 1993 form's
// arithmetic, the 20 % cut of meals, the loss not at risk, statutory
// employees), the per-person sums of several businesses kept while one is
// edited and rebuilt by the complete calculation, moving a business from the
// taxpayer to the spouse, erasing one, and sums past 32 bits.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/schc.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "tests/business_fixture.h"

namespace {

namespace sc = recC010;

class ScheduleCTest : public BusinessSession {
  protected:
    void SetUp() override {
        BusinessSession::SetUp();
        openReturnWithStatus("BUSINESS", 2);
    }
    static void business(const char *key, Slots slots, Texts texts = {}) {
        enter(scheduleCHandler, key, slots, texts);
    }
    // The five sums of every Schedule C, each the taxpayer's and the spouse's.
    static constexpr SlotRun Sums[] = {totals::sched_c_gross, totals::sched_c_net, totals::sched_c_gross_se,
                                       totals::sched_c_net_se, totals::sched_c_statutory};
    static std::vector<int32_t> sums() {
        std::vector<int32_t> v;
        for (const SlotRun &pair : Sums)
            for (int p : {person::taxpayer, person::spouse}) v.push_back(ReturnTotals[pair[p]]);
        return v;
    }
    static void expectSums(const char *label, std::vector<int32_t> want) {
        SCOPED_TRACE(label);
        EXPECT_EQ(sums(), want) << "gross, net, gross and net for self-employment, statutory; taxpayer then spouse";
    }
};

TEST_F(ScheduleCTest, LinesOfOneBusiness) {
    struct Case {
        const char *label;
        Slots in;
        Texts texts;
        Slots out;
    };
    const Case cases[] = {
        // 50,000 - 1,000 = 49,000; goods 2,000 + 12,000 - 4,000 = 10,000;
        // 49,000 - 10,000 = 39,000 gross income; less 20,000 of expenses.
        {"the example: receipts, returns, goods sold, expenses",
         {{sc::line1, 50000}, {sc::line2, 1000}, {sc::line33, 2000}, {sc::line34, 12000}, {sc::line39, 4000},
          {sc::line8, 5000}, {sc::line17, 15000}},
         {},
         {{sc::line3, 49000}, {sc::line38, 14000}, {sc::line40, 10000}, {sc::line4, 10000}, {sc::line5, 39000},
          {sc::line7, 39000}, {sc::line28, 20000}, {sc::line29, 19000}, {sc::line31, 19000}, {sc::net, 19000},
          {sc::se_gross, 39000}, {sc::se_net, 19000}}},
        // 20 % of 1,000 is not deductible.
        {"meals 1,000", {{sc::line24b, 1000}}, {}, {{sc::line24c, 200}, {sc::line24d, 800}, {sc::line28, 800}}},
        // The 300 outside the limit is added whole: 800 + 300.
        {"meals 1,000 and 300 not limited",
         {{sc::line24b, 1000}, {sc::meals_not_limited, 300}},
         {},
         {{sc::line24c, 200}, {sc::line24d, 1100}}},
        // 20 % of 999 is 199.8: 200.
        {"meals 999", {{sc::line24b, 999}}, {}, {{sc::line24c, 200}, {sc::line24d, 799}}},
        {"other expenses of line 46 are line 27",
         {{sc::other_amount[0], 100}, {sc::other_amount[9], 250}, {sc::line26, 1000}},
         {},
         {{sc::line27, 350}, {sc::line28, 1350}, {sc::line29, -1350}}},
        // Line 31 -5,000; 2,000 of it not allowed: -3,000 reaches the return.
        {"loss 5,000, 2,000 not allowed",
         {{sc::line1, 1000}, {sc::line8, 6000}, {sc::loss_not_allowed, 2000}},
         {{sc::some_not_at_risk, "Y"}},
         {{sc::line31, -5000}, {sc::net, -3000}, {sc::se_net, -3000}}},
        {"loss 5,000, 6,000 not allowed: nothing", {{sc::line8, 5000}, {sc::loss_not_allowed, 6000}}, {}, {{sc::net, 0}}},
        {"a negative amount not allowed counts as its size",
         {{sc::line8, 5000}, {sc::loss_not_allowed, -2000}},
         {},
         {{sc::loss_not_allowed, 2000}, {sc::net, -3000}}},
        {"a profit ignores the amount not allowed",
         {{sc::line1, 5000}, {sc::loss_not_allowed, 2000}},
         {},
         {{sc::line31, 5000}, {sc::net, 5000}}},
        // A statutory employee's line 1 is not self-employment income.
        {"statutory employee",
         {{sc::line1, 30000}, {sc::line8, 2000}},
         {{sc::statutory_employee, "Y"}},
         {{sc::line7, 30000}, {sc::net, 28000}, {sc::se_gross, 0}, {sc::se_net, 0}}},
    };
    char letter = 'A';
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        char key[7] = "C010 A";
        key[5] = letter++;
        business(key, c.in, c.texts);
        for (auto [s, v] : c.out) EXPECT_EQ(stored(key, s), v) << "slot " << s;
    }
}

TEST_F(ScheduleCTest, SumsPerPersonFollowEachBusinessAndItsOwner) {
    // A: taxpayer, gross 20,000, net 12,000. B: spouse, statutory employee,
    // receipts 9,000, net 9,000. C: taxpayer, loss 3,000.
    business("C010 A", {{sc::line1, 20000}, {sc::line8, 8000}}, {{sc::whose, "T"}});
    business("C010 B", {{sc::line1, 9000}}, {{sc::whose, "S"}, {sc::statutory_employee, "Y"}});
    business("C010 C", {{sc::line8, 3000}}, {{sc::whose, "T"}});
    //            120 gross   121     122 net  123    124 SE gross 125  126 SE net 127  128    129 statutory
    expectSums("three businesses", {20000, 9000, 9000, 9000, 20000, 0, 9000, 0, 0, 9000});

    // Business A moves to the spouse: its amounts leave the taxpayer's sums.
    business("C010 A", {}, {{sc::whose, "S"}});
    expectSums("A moved to the spouse", {0, 29000, -3000, 21000, 0, 20000, -3000, 12000, 0, 9000});

    // B is no longer a statutory employee's: it counts for self-employment.
    business("C010 B", {}, {{sc::statutory_employee, " "}});
    expectSums("B self-employment", {0, 29000, -3000, 21000, 0, 29000, -3000, 21000, 0, 0});

    // The complete calculation rebuilds the same sums from zero.
    std::vector<int32_t> kept = sums();
    for (const SlotRun &pair : Sums) ReturnTotals[pair[person::taxpayer]] = ReturnTotals[pair[person::spouse]] = 77;
    completeCalculation();
    EXPECT_EQ(sums(), kept);
    EXPECT_EQ(stored("1040A ", rec1040A::line12), 18000);  // 12,000 + 9,000 - 3,000
}

TEST_F(ScheduleCTest, EditingOneBusinessTwiceDoesNotCountItTwice) {
    business("C010 A", {{sc::line1, 1000}});
    business("C010 A", {{sc::line1, 1500}});
    business("C010 A", {{sc::line2, 500}});
    expectSums("one business", {1000, 0, 1000, 0, 1000, 0, 1000, 0, 0, 0});
}

TEST_F(ScheduleCTest, ErasingABusinessTakesItOutOfTheSums) {
    business("C010 A", {{sc::line1, 1000}});
    business("C010 B", {{sc::line1, 4000}});
    ScreenKey[5] = 'B';
    GetRec(&MainRecord, "C010 B");
    setCurrentRecord(&MainRecord);
    scheduleCHandler(ShellReturn, EV_LOADED);
    scheduleCHandler(ShellReturn, EV_RECALC);
    ASSERT_NE(scheduleCHandler(ShellReturn, EV_MAY_ERASE), 0);  // the loop erases, then loads the empty record
    EraRec(&MainRecord);
    scheduleCHandler(ShellReturn, EV_LOADED);
    scheduleCHandler(ShellReturn, EV_RECALC);
    expectSums("B erased", {1000, 0, 1000, 0, 1000, 0, 1000, 0, 0, 0});
}

TEST_F(ScheduleCTest, SumsOfManyLargeBusinessesAreClampedNotWrapped) {
    // Three businesses of 1,000,000,000 each pass 32 bits together.
    for (char k : {'A', 'B', 'C'}) {
        char key[7] = "C010 A";
        key[5] = k;
        business(key, {{sc::line1, 1000000000}});
    }
    EXPECT_EQ(ReturnTotals[totals::sched_c_net[person::taxpayer]], INT32_MAX);
    completeCalculation();
    EXPECT_EQ(ReturnTotals[totals::sched_c_net[person::taxpayer]], INT32_MAX);
    EXPECT_EQ(ReturnTotals[totals::sched_c_gross[person::taxpayer]], INT32_MAX);
    // Receipts of the largest amount less the largest return stay in range.
    business("C010 D", {{sc::line1, INT32_MAX}, {sc::line2, -INT32_MAX}});
    EXPECT_EQ(stored("C010 D", sc::line3), INT32_MAX);
}

}  // namespace
