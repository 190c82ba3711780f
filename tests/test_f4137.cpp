// Form 4137: the unreported tips, the social security tax up to the 1993
// wage base of $57,600 with the W-2 wages before it, the Medicare tax up to
// $135,000, per person, and what goes to ReturnTotals for the W-2 totals,
// Form 1040 line 50 and Schedule SE.
#include <cstring>

#include "calc/lines.h"
#include "recio/taxreturn.h"
#include "forms/f4137.h"
#include "recio/records.h"
#include "tests/screen_checks.h"
#include "tests/harness.h"

namespace {

class Form4137Handler : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setCurrentRecord(&MainRecord);
        setFilingStatus(ShellReturn, 2);
    }
    void TearDown() override {
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setFilingStatus(ShellReturn, 1);
    }
    static int32_t &slot(int i) { return MainRecord.numbers[i]; }
};

TEST_F(Form4137Handler, TipsTaxedUpToTheWageBases) {
    struct Case {
        const char *name;
        char person;
        int32_t received, reported, notRequired, ssWages, otherSs, medicareWages;
        int32_t line3, line5, line9, ssTax, medicareTips, medicareTax;
    };
    const Case cases[] = {
        // 5,000 - 1,000 = 4,000 to wages; 3,800 taxable: 235.60 and 55.10.
        {"no wages", 'T', 5000, 1000, 200, 0, 0, 0, 4000, 3800, 3800, 236, 3800, 55},
        // W-2 wages at the base: no social security tax; Medicare still due.
        {"wages at the base", 'T', 5000, 1000, 200, 57600, 0, 57600, 4000, 3800, 0, 0, 3800, 55},
        // 57,600 - 56,000 = 1,600 of the 3,800 tips.
        {"wages of 56,000", 'S', 4000, 0, 200, 56000, 0, 56000, 4000, 3800, 1600, 99, 3800, 55},
        {"railroad compensation counts toward the base", 'T', 4000, 0, 200, 50000, 7000, 57000, 4000, 3800, 600, 37,
         3800, 55},
        // Medicare wages of 134,000 leave 1,000 of the 3,800.
        {"Medicare wages near their base", 'T', 4000, 0, 200, 134000, 0, 134000, 4000, 3800, 0, 0, 1000, 15},
        {"Medicare wages over their base", 'S', 4000, 0, 200, 140000, 0, 140000, 4000, 3800, 0, 0, 0, 0},
        // More reported than received: negative unreported tips tax nothing.
        {"tips over-reported", 'T', 1000, 1500, 0, 0, 0, 0, -500, -500, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        int p = c.person == 'S' ? 1 : 0;
        MainRecord.strings[0] = c.person;
        ReturnTotals[totals::ss_wages[p]] = c.ssWages;
        ReturnTotals[totals::medicare_wages[p]] = c.medicareWages;
        slot(rec4137A::tips_received) = c.received;
        slot(rec4137A::tips_reported) = c.reported;
        slot(rec4137A::tips_not_required) = c.notRequired;
        slot(rec4137A::other_ss_wages) = c.otherSs;
        f4137Handler(ShellReturn, EV_RECALC);
        EXPECT_EQ(slot(rec4137A::line3), c.line3);
        EXPECT_EQ(slot(rec4137A::line5), c.line5);
        EXPECT_EQ(slot(rec4137A::ss_base), 57600);
        EXPECT_EQ(slot(rec4137A::line7), c.ssWages + c.otherSs);
        EXPECT_EQ(slot(rec4137A::line9), c.line9);
        EXPECT_EQ(slot(rec4137A::line10), c.ssTax);
        EXPECT_EQ(slot(rec4137A::medicare_base), 135000);
        EXPECT_EQ(slot(rec4137A::line14), c.medicareTips);
        EXPECT_EQ(slot(rec4137A::line15), c.medicareTax);
        EXPECT_EQ(slot(rec4137A::line16), c.ssTax + c.medicareTax);
        EXPECT_EQ(ReturnTotals[totals::unreported_tips[p]], c.line3);
        EXPECT_EQ(ReturnTotals[totals::tips_for_ss[p]], c.line9);
        EXPECT_EQ(ReturnTotals[totals::tip_ss_tax[p]], c.ssTax);
        EXPECT_EQ(ReturnTotals[totals::tips_for_medicare[p]], c.medicareTips);
        EXPECT_EQ(ReturnTotals[totals::tip_medicare_tax[p]], c.medicareTax);
        EXPECT_EQ(ReturnTotals[totals::unreported_tips[1 - p]], 0) << "the other person's slots are not touched";
    }
}

}  // namespace

namespace {

TEST_F(Form4137Handler, EveryEnteredFieldKeepsItsEntry) {
    for (const char *name : {"4137", "4137B"}) expectEntriesKept(name, 'S');
}

TEST(Form4137Screens, FieldOrderAgreesWithTheSubjectIndex) {
    expectSubjectLeadsTo({"4137", "SS Tax on Unreported Tip Income", 0, false, rec4137A::employer[0].position});
}

}  // namespace
