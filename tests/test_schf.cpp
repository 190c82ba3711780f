// Schedule F: gross income by the cash and by the accrual method, the
// expenses with the further ones of an attached list, the loss not at risk,
// the per-person sums of several farms while one is edited and rebuilt by
// the complete calculation, and moving a farm from the taxpayer to the
// spouse.
#include <cstdint>

#include "forms/schf.h"
#include "tests/business_fixture.h"

namespace {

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
         {{SF_LINE1, 5000}, {SF_LINE2, 3000}, {SF_LINE4, 10000}},
         {},
         {{SF_LINE3, 2000}, {SF_CASH_GROSS, 12000}, {SF_LINE11, 12000}, {SF_NET, 12000}}},
        // Only the taxable amounts of 5b-8b count; the totals do not.
        {"cash: taxable parts only",
         {{SF_LINE5A, 900}, {SF_LINE5B, 300}, {SF_LINE8A, 2000}, {SF_LINE8B, 2000}, {SF_LINE9, 100}, {SF_LINE10, 50}},
         {},
         {{SF_LINE11, 2450}}},
        // Part III: 20,000 + 1,000 = 45; inventory 4,000 + 6,000 - 5,000
        // sold for 5,000: 21,000 - 5,000 = 16,000, whatever Part I holds.
        {"accrual: line 11 is line 51",
         {{SF_LINE4, 9999}, {SF_LINE38, 20000}, {SF_LINE39B, 1000}, {SF_LINE46, 4000}, {SF_LINE47, 6000}, {SF_LINE49, 5000}},
         {{4, "Y"}},
         {{SF_LINE45, 21000}, {SF_LINE48, 10000}, {SF_LINE50, 5000}, {SF_LINE51, 16000}, {SF_CASH_GROSS, 9999},
          {SF_LINE11, 16000}}},
        {"accrual box blank: the cash method",
         {{SF_LINE4, 9999}, {SF_LINE38, 20000}},
         {},
         {{SF_LINE51, 20000}, {SF_LINE11, 9999}}},
        // Expenses 12 to 34f and the attached list: 1,000 + 2,000 + 300 + 200.
        {"expenses",
         {{SF_LINE4, 10000}, {SF_LINE12, 1000}, {SF_LINE33, 2000}, {SF_LINE34F, 300}, {SF_ATTACHED, 200}},
         {},
         {{SF_LINE35, 3500}, {SF_LINE36, 6500}, {SF_NET, 6500}}},
        // Loss 4,000 of which 1,000 not allowed: -3,000 to the return.
        {"loss 4,000, 1,000 not allowed",
         {{SF_LINE12, 4000}, {SF_NOT_ALLOWED, 1000}},
         {{14, "Y"}},
         {{SF_LINE36, -4000}, {SF_NET, -3000}}},
        {"loss 4,000, 5,000 not allowed: nothing", {{SF_LINE12, 4000}, {SF_NOT_ALLOWED, -5000}}, {},
         {{SF_NOT_ALLOWED, 5000}, {SF_NET, 0}}},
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
    farm("F010 A", {{SF_LINE4, 30000}, {SF_LINE12, 10000}}, {{2, "T"}});
    farm("F010 B", {{SF_LINE4, 8000}, {SF_LINE12 + 6, 9000}}, {{2, "S"}});  // feed 9,000
    EXPECT_EQ(ReturnTotals[130], 30000);
    EXPECT_EQ(ReturnTotals[131], 8000);
    EXPECT_EQ(ReturnTotals[132], 20000);
    EXPECT_EQ(ReturnTotals[133], -1000);
    // Farm A becomes the spouse's: 130 and 132 empty, 131 and 133 take it.
    farm("F010 A", {}, {{2, "S"}});
    EXPECT_EQ(ReturnTotals[130], 0);
    EXPECT_EQ(ReturnTotals[131], 38000);
    EXPECT_EQ(ReturnTotals[132], 0);
    EXPECT_EQ(ReturnTotals[133], 19000);
    // The complete calculation rebuilds the same sums, and Form 1040 line 19.
    for (int i = 130; i <= 133; i++) ReturnTotals[i] = 5;
    completeCalculation();
    EXPECT_EQ(ReturnTotals[130], 0);
    EXPECT_EQ(ReturnTotals[131], 38000);
    EXPECT_EQ(ReturnTotals[132], 0);
    EXPECT_EQ(ReturnTotals[133], 19000);
    EXPECT_EQ(stored("1040A ", 11), 19000);
}

TEST_F(ScheduleFTest, AnErasedFarmLeavesTheSums) {
    farm("F010 A", {{SF_LINE4, 3000}});
    farm("F010 C", {{SF_LINE4, 500}});
    memcpy(ScreenKey, "F010 C", 7);
    GetRec(&MainRecord, "F010 C");
    setCurrentRecord(&MainRecord);
    scheduleFHandler(EV_LOADED);
    ASSERT_NE(scheduleFHandler(EV_MAY_ERASE), 0);
    EraRec(&MainRecord);
    scheduleFHandler(EV_LOADED);
    scheduleFHandler(EV_RECALC);
    EXPECT_EQ(ReturnTotals[130], 3000);
    EXPECT_EQ(ReturnTotals[132], 3000);
}

}  // namespace
