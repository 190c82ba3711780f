// Form 3903: the distance test shown without stopping the deduction, 80 % of
// meals, the $1,500 and $3,000 limits and their halves for a separate return
// whose spouse also started work, and the deduction in ReturnTotals[87].
#include <cstring>

#include "calc/lines.h"
#include "recio/taxreturn.h"
#include "forms/f3903.h"
#include "recio/records.h"
#include "tests/screen_checks.h"
#include "tests/harness.h"

namespace {

class Form3903Handler : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setCurrentRecord(&MainRecord);
    }
    void TearDown() override {
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setFilingStatus(ShellReturn, 1);
    }
    static int32_t &slot(int i) { return MainRecord.numbers[i]; }
};

TEST_F(Form3903Handler, MealsTheLimitsAndTheDeduction) {
    struct Case {
        const char *name;
        int status;
        char spouseStartedWork;
        int32_t milesNew, milesOld, goods, travel, meals, hunting, quarters, huntingMeals, sale, purchase;
        int32_t line3, line7, line12, line13, line16, line17, line18, line19;
    };
    const Case cases[] = {
        // 80 % of 101 is 80.8: 81.
        {"meals of 101", 1, ' ', 100, 10, 0, 0, 101, 0, 0, 0, 0, 0, 90, 81, 0, 0, 0, 0, 0, 81},
        // 1,000 + 800 + 80 % of 500 = 2,200; line 16 = 1,500.
        {"house hunting over 1,500", 2, ' ', 300, 20, 0, 0, 0, 1000, 800, 500, 0, 0, 280, 0, 400, 2200, 1500, 1500, 1500,
         1500},
        {"spouse started work on a joint return: full limits", 2, 'Y', 300, 20, 0, 0, 0, 1000, 800, 500, 0, 0, 280, 0,
         400, 2200, 1500, 1500, 1500, 1500},
        {"separate, spouse started work: 750", 3, 'Y', 300, 20, 0, 0, 0, 1000, 800, 500, 0, 0, 280, 0, 400, 2200, 750,
         750, 750, 750},
        {"separate without the spouse's work: full limits", 3, 'N', 300, 20, 0, 0, 0, 1000, 800, 500, 0, 0, 280, 0, 400,
         2200, 1500, 1500, 1500, 1500},
        // Line 17 of 4,000 gives line 18 = 3,000.
        {"line 17 of 4,000", 1, ' ', 300, 20, 1200, 0, 0, 0, 0, 0, 2500, 1500, 280, 0, 0, 0, 0, 4000, 3000, 4200},
        {"line 17 of 4,000, separate with the spouse's work: 1,500", 3, 'Y', 300, 20, 1200, 0, 0, 0, 0, 0, 2500, 1500,
         280, 0, 0, 0, 0, 4000, 1500, 2700},
        // The distance test is 20 miles: shown, and the deduction stands.
        {"distance test failed, still deducted", 1, ' ', 30, 10, 2000, 300, 100, 0, 0, 0, 0, 0, 20, 80, 0, 0, 0, 0, 0,
         2380},
        {"new workplace nearer: line 3 is 0", 1, ' ', 5, 10, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRecord(&MainRecord);
        setFilingStatus(ShellReturn, c.status);
        MainRecord.strings[rec3903A::spouse_started_work.index()] = c.spouseStartedWork;
        slot(rec3903A::new_workplace_miles) = c.milesNew;
        slot(rec3903A::old_workplace_miles) = c.milesOld;
        slot(rec3903A::transport) = c.goods;
        slot(rec3903A::travel) = c.travel;
        slot(rec3903A::meals) = c.meals;
        slot(rec3903A::house_hunting) = c.hunting;
        slot(rec3903A::temporary_quarters) = c.quarters;
        slot(rec3903A::hunting_meals) = c.huntingMeals;
        slot(rec3903A::old_home) = c.sale;
        slot(rec3903A::new_home) = c.purchase;
        f3903Handler(ShellReturn, EV_RECALC);
        EXPECT_EQ(slot(rec3903A::distance), c.line3);
        EXPECT_EQ(slot(rec3903A::line7), c.line7);
        EXPECT_EQ(slot(rec3903A::line8), c.travel + c.line7);
        EXPECT_EQ(slot(rec3903A::line12), c.line12);
        EXPECT_EQ(slot(rec3903A::line13), c.line13);
        EXPECT_EQ(slot(rec3903A::line16), c.line16);
        EXPECT_EQ(slot(rec3903A::line17), c.line17);
        EXPECT_EQ(slot(rec3903A::line18), c.line18);
        EXPECT_EQ(slot(rec3903A::deduction), c.line19);
        EXPECT_EQ(ReturnTotals[totals::moving_expenses], c.line19);
    }
}

}  // namespace

namespace {

TEST_F(Form3903Handler, EveryEnteredFieldKeepsItsEntry) {
    for (const char *name : {"3903", "3903B", "3903C"}) expectEntriesKept(name);
}

TEST(Form3903Screens, FieldOrderAgreesWithTheSubjectIndex) {
    const SubjectField subjects[] = {
        {"3903", "Moving Expenses - transportation", 3, true, rec3903A::transport},
        {"3903", "Moving Expenses - travel, meals, etc.", 4, true, rec3903A::travel},
        {"3903B", "Moving Expenses - pre-move travel, etc.", 0, true, rec3903A::house_hunting},
        {"3903B", "Moving Expenses - Temporary Quarters", 1, true, rec3903A::temporary_quarters},
        {"3903B", "Moving Expenses - Meals", 2, true, rec3903A::hunting_meals},
        {"3903C", "Moving Expenses - Real Estate", 0, false, rec3903A::old_home_kind.position},
    };
    for (const SubjectField &s : subjects) expectSubjectLeadsTo(s);
}

}  // namespace
