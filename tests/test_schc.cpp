// Schedule C: the lines of one business (the example of the 1993 form's
// arithmetic, the 20 % cut of meals, the loss not at risk, statutory
// employees), the per-person sums of several businesses kept while one is
// edited and rebuilt by the complete calculation, moving a business from the
// taxpayer to the spouse, erasing one, and sums past 32 bits.
#include <cstdint>
#include <string>

#include "forms/schc.h"
#include "tests/business_fixture.h"

namespace {

class ScheduleCTest : public BusinessSession {
  protected:
    void SetUp() override {
        BusinessSession::SetUp();
        openReturnWithStatus("BUSINESS", 2);
    }
    static void business(const char *key, Slots slots, Texts texts = {}) {
        enter(scheduleCHandler, key, slots, texts);
    }
    static void expectSums(const char *label, std::initializer_list<int32_t> want) {
        SCOPED_TRACE(label);
        int slot = 120;
        for (int32_t v : want) {
            EXPECT_EQ(ReturnTotals[slot], v) << "ReturnTotals[" << slot << "]";
            slot++;
        }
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
         {{SC_LINE1, 50000}, {SC_LINE2, 1000}, {SC_LINE33, 2000}, {SC_LINE34, 12000}, {SC_LINE39, 4000},
          {SC_LINE8, 5000}, {SC_LINE17, 15000}},
         {},
         {{SC_LINE3, 49000}, {SC_LINE38, 14000}, {SC_LINE40, 10000}, {SC_LINE4, 10000}, {SC_LINE5, 39000},
          {SC_LINE7, 39000}, {SC_LINE28, 20000}, {SC_LINE29, 19000}, {SC_LINE31, 19000}, {SC_NET, 19000},
          {SC_SE_GROSS, 39000}, {SC_SE_NET, 19000}}},
        // 20 % of 1,000 is not deductible.
        {"meals 1,000", {{SC_LINE24B, 1000}}, {}, {{SC_LINE24C, 200}, {SC_LINE24D, 800}, {SC_LINE28, 800}}},
        // The 300 outside the limit is added whole: 800 + 300.
        {"meals 1,000 and 300 not limited",
         {{SC_LINE24B, 1000}, {SC_MEALS_FURTHER, 300}},
         {},
         {{SC_LINE24C, 200}, {SC_LINE24D, 1100}}},
        // 20 % of 999 is 199.8: 200.
        {"meals 999", {{SC_LINE24B, 999}}, {}, {{SC_LINE24C, 200}, {SC_LINE24D, 799}}},
        {"other expenses of line 46 are line 27",
         {{SC_OTHER_FIRST, 100}, {SC_OTHER_FIRST + 9, 250}, {SC_LINE26, 1000}},
         {},
         {{SC_LINE27, 350}, {SC_LINE28, 1350}, {SC_LINE29, -1350}}},
        // Line 31 -5,000; 2,000 of it not allowed: -3,000 reaches the return.
        {"loss 5,000, 2,000 not allowed",
         {{SC_LINE1, 1000}, {SC_LINE8, 6000}, {SC_NOT_ALLOWED, 2000}},
         {{20, "Y"}},
         {{SC_LINE31, -5000}, {SC_NET, -3000}, {SC_SE_NET, -3000}}},
        {"loss 5,000, 6,000 not allowed: nothing", {{SC_LINE8, 5000}, {SC_NOT_ALLOWED, 6000}}, {}, {{SC_NET, 0}}},
        {"a negative amount not allowed counts as its size",
         {{SC_LINE8, 5000}, {SC_NOT_ALLOWED, -2000}},
         {},
         {{SC_NOT_ALLOWED, 2000}, {SC_NET, -3000}}},
        {"a profit ignores the amount not allowed",
         {{SC_LINE1, 5000}, {SC_NOT_ALLOWED, 2000}},
         {},
         {{SC_LINE31, 5000}, {SC_NET, 5000}}},
        // A statutory employee's line 1 is not self-employment income.
        {"statutory employee",
         {{SC_LINE1, 30000}, {SC_LINE8, 2000}},
         {{15, "Y"}},
         {{SC_LINE7, 30000}, {SC_NET, 28000}, {SC_SE_GROSS, 0}, {SC_SE_NET, 0}}},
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
    business("C010 A", {{SC_LINE1, 20000}, {SC_LINE8, 8000}}, {{2, "T"}});
    business("C010 B", {{SC_LINE1, 9000}}, {{2, "S"}, {15, "Y"}});
    business("C010 C", {{SC_LINE8, 3000}}, {{2, "T"}});
    //            120 gross   121     122 net  123    124 SE gross 125  126 SE net 127  128    129 statutory
    expectSums("three businesses", {20000, 9000, 9000, 9000, 20000, 0, 9000, 0, 0, 9000});

    // Business A moves to the spouse: its amounts leave the taxpayer's sums.
    business("C010 A", {}, {{2, "S"}});
    expectSums("A moved to the spouse", {0, 29000, -3000, 21000, 0, 20000, -3000, 12000, 0, 9000});

    // B is no longer a statutory employee's: it counts for self-employment.
    business("C010 B", {}, {{15, " "}});
    expectSums("B self-employment", {0, 29000, -3000, 21000, 0, 29000, -3000, 21000, 0, 0});

    // The complete calculation rebuilds the same sums from zero.
    int32_t kept[10];
    for (int i = 0; i < 10; i++) kept[i] = ReturnTotals[120 + i];
    for (int i = 120; i <= 129; i++) ReturnTotals[i] = 77;  // stale
    completeCalculation();
    for (int i = 0; i < 10; i++) EXPECT_EQ(ReturnTotals[120 + i], kept[i]) << "ReturnTotals[" << 120 + i << "]";
    EXPECT_EQ(stored("1040A ", 6), 18000);  // Form 1040 line 12: 12,000 + 9,000 - 3,000
}

TEST_F(ScheduleCTest, EditingOneBusinessTwiceDoesNotCountItTwice) {
    business("C010 A", {{SC_LINE1, 1000}});
    business("C010 A", {{SC_LINE1, 1500}});
    business("C010 A", {{SC_LINE2, 500}});
    expectSums("one business", {1000, 0, 1000, 0, 1000, 0, 1000, 0, 0, 0});
}

TEST_F(ScheduleCTest, ErasingABusinessTakesItOutOfTheSums) {
    business("C010 A", {{SC_LINE1, 1000}});
    business("C010 B", {{SC_LINE1, 4000}});
    ScreenKey[5] = 'B';
    GetRec(&MainRecord, "C010 B");
    setCurrentRecord(&MainRecord);
    scheduleCHandler(EV_LOADED);
    scheduleCHandler(EV_RECALC);
    ASSERT_NE(scheduleCHandler(EV_MAY_ERASE), 0);  // the loop erases, then loads the empty record
    EraRec(&MainRecord);
    scheduleCHandler(EV_LOADED);
    scheduleCHandler(EV_RECALC);
    expectSums("B erased", {1000, 0, 1000, 0, 1000, 0, 1000, 0, 0, 0});
}

TEST_F(ScheduleCTest, SumsOfManyLargeBusinessesAreClampedNotWrapped) {
    // Three businesses of 1,000,000,000 each pass 32 bits together.
    for (char k : {'A', 'B', 'C'}) {
        char key[7] = "C010 A";
        key[5] = k;
        business(key, {{SC_LINE1, 1000000000}});
    }
    EXPECT_EQ(ReturnTotals[122], INT32_MAX);
    completeCalculation();
    EXPECT_EQ(ReturnTotals[122], INT32_MAX);
    EXPECT_EQ(ReturnTotals[120], INT32_MAX);
    // Receipts of the largest amount less the largest return stay in range.
    business("C010 D", {{SC_LINE1, INT32_MAX}, {SC_LINE2, -INT32_MAX}});
    EXPECT_EQ(stored("C010 D", SC_LINE3), INT32_MAX);
}

}  // namespace
