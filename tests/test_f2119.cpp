// Form 2119: the gain, the stop at line 9, the one-time exclusion with its
// separate-return limit, the gain postponed into a new home, the installment
// method, the short-term answer, and what reaches Schedule D through
// ReturnTotals 82 and 83; in the complete calculation it is recalculated
// only after the filing status changed.
#include <cstring>
#include <string>

#include "calc/complete.h"
#include "recio/taxreturn.h"
#include "calc/lines.h"
#include "forms/f2119.h"
#include "recio/records.h"
#include "tests/screen_checks.h"
#include "tests/session.h"

namespace {

class Form2119Handler : public Headless {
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
    static char &text(TextField f) { return MainRecord.strings[f.index()]; }
};

TEST_F(Form2119Handler, GainExclusionNewHomeAndWhatReachesScheduleD) {
    struct Case {
        const char *name;
        int status;
        int32_t price, expense, basis, fixingUp, newHome;
        const char *answers;  // positions 1 (new home), 3 (plan), 7 (use test), 14 (installment), 15 (short-term)
        int32_t line6, line8, line14, line15, line18, line20, line21, line22, line23;
        int32_t shortTerm, longTerm;
    };
    const Case cases[] = {
        // 150,000 - 10,000 = 140,000 realized; gain 40,000, long-term.
        {"gain, no new home, no exclusion", 1, 150000, 10000, 100000, 0, 0, "NN   ", 140000, 40000, 0, 40000, 0, 0, 0, 0,
         0, 0, 40000},
        {"the same gain, short-term", 1, 150000, 10000, 100000, 0, 0, "NN  Y", 140000, 40000, 0, 40000, 0, 0, 0, 0, 0,
         40000, 0},
        // The exclusion takes it all: nothing is carried.
        {"exclusion of the whole gain", 1, 150000, 10000, 100000, 0, 0, "N Y  ", 140000, 40000, 40000, 0, 0, 0, 0, 0,
         0, 0, 0},
        {"exclusion up to 125,000", 2, 400000, 0, 200000, 0, 0, "N Y  ", 400000, 200000, 125000, 75000, 0, 0, 0, 0, 0, 0,
         75000},
        {"married filing separately: 62,500", 3, 400000, 0, 200000, 0, 0, "N Y  ", 400000, 200000, 62500, 137500, 0, 0,
         0, 0, 0, 0, 137500},
        // The exclusion makes a short-term answer long-term.
        {"exclusion and short-term answered", 1, 400000, 0, 200000, 0, 0, "N Y Y", 400000, 200000, 125000, 75000, 0, 0, 0,
         0, 0, 0, 75000},
        // Realized 140,000, gain 40,000, fixing-up 5,000, new home 120,000:
        // 18 = 135,000, 20 = 15,000, taxable 15,000, postponed 25,000, basis 95,000.
        {"new home, part of the gain taxable", 1, 150000, 10000, 100000, 5000, 120000, "YN   ", 140000, 40000, 0, 40000,
         135000, 15000, 15000, 25000, 95000, 0, 15000},
        {"new home costing more: all postponed", 1, 150000, 10000, 100000, 5000, 160000, "YN   ", 140000, 40000, 0,
         40000, 135000, 0, 0, 40000, 120000, 0, 0},
        // A gain of 100,000 excluded in full: with a new home too the form
        // stops at line 15 = 0.
        {"exclusion and a new home", 1, 200000, 0, 100000, 2000, 100000, "YNY  ", 200000, 100000, 100000, 0, 0, 0, 0, 0,
         0, 0, 0},
        {"installment method: nothing reaches Schedule D", 1, 150000, 10000, 100000, 0, 0, "NN Y ", 140000, 40000, 0,
         40000, 0, 0, 0, 0, 0, 0, 0},
        // No new home and a replacement planned: nothing beyond line 8.
        {"no new home, replacement planned", 1, 150000, 10000, 100000, 0, 0, "NY   ", 140000, 40000, 0, 0, 0, 0, 0, 0, 0,
         0, 0},
        {"a loss: nothing beyond line 8", 1, 90000, 5000, 100000, 0, 0, "YN   ", 85000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRecord(&MainRecord);
        ReturnTotals[totals::form2119_short_term] = ReturnTotals[totals::form2119_long_term] = 77;  // from an earlier sale
        setFilingStatus(ShellReturn, c.status);
        slot(rec2119A::selling_price) = c.price;
        slot(rec2119A::sale_expense) = c.expense;
        slot(rec2119A::basis) = c.basis;
        slot(rec2119A::fixing_up) = c.fixingUp;
        slot(rec2119A::new_home_cost) = c.newHome;
        using namespace rec2119A;
        const TextField positions[5] = {new_home, plan_to_replace, use_test, installment, short_term};
        for (int i = 0; i < 5; i++) text(positions[i]) = c.answers[i];
        f2119Handler(ShellReturn, EV_RECALC);
        EXPECT_EQ(slot(rec2119A::amount_realized), c.line6);
        EXPECT_EQ(slot(rec2119A::gain), c.line8);
        EXPECT_EQ(slot(rec2119A::exclusion), c.line14);
        EXPECT_EQ(slot(rec2119A::line15), c.line15);
        EXPECT_EQ(slot(rec2119A::adjusted_sales_price), c.line18);
        EXPECT_EQ(slot(rec2119A::line20), c.line20);
        EXPECT_EQ(slot(rec2119A::taxable_gain), c.line21);
        EXPECT_EQ(slot(rec2119A::postponed_gain), c.line22);
        EXPECT_EQ(slot(rec2119A::new_home_basis), c.line23);
        EXPECT_EQ(ReturnTotals[totals::form2119_short_term], c.shortTerm);
        EXPECT_EQ(ReturnTotals[totals::form2119_long_term], c.longTerm);
        if (c.line14 > 0) {
            EXPECT_EQ(text(rec2119A::short_term), 'N');
        }
    }
}

// Amounts the fields accept can pass 32 bits in a difference: it stops at
// the largest amount.
TEST_F(Form2119Handler, LargeSalesStayWithinThirtyTwoBits) {
    slot(rec2119A::selling_price) = 2000000000;
    slot(rec2119A::sale_expense) = -2000000000;  // a negative expense typed by mistake
    slot(rec2119A::basis) = -1000000000;
    f2119Handler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(rec2119A::amount_realized), INT32_MAX);
    EXPECT_EQ(slot(rec2119A::gain), INT32_MAX);
    EXPECT_EQ(ReturnTotals[totals::form2119_long_term], INT32_MAX);
}

// The complete calculation recalculates Form 2119 after a change of the
// filing status only: the separate-return limit then applies.
class Form2119Calculation : public Session {};

TEST_F(Form2119Calculation, RecalculatedOnlyWhenTheFilingStatusChanged) {
    openNewReturn("HOMESALE");
    GetRec(&HeaderRecord, "0010");
    ReturnTotals[totals::filing_status] = 2;
    setFilingStatus(ShellReturn, 2);
    GetRec(&MainRecord, "2119A");
    setCurrentRecord(&MainRecord);
    MainRecord.numbers[rec2119A::selling_price] = 300000;
    MainRecord.numbers[rec2119A::basis] = 100000;
    MainRecord.strings[rec2119A::use_test.index()] = 'Y';
    MainRecord.modified = 1;
    f2119Handler(ShellReturn, EV_RECALC);
    PutRec(&MainRecord, 1);
    EXPECT_EQ(ReturnTotals[totals::form2119_long_term], 75000);  // 200,000 less 125,000
    completeCalculation();
    EXPECT_EQ(ReturnTotals[totals::form2119_long_term], 75000);
    // Married filing separately from now on: the next calculation applies 62,500.
    ReturnTotals[totals::filing_status] = 3;
    completeCalculation();
    EXPECT_EQ(ReturnTotals[totals::form2119_long_term], 137500);
    GetRec(&PrintRecord, "2119A");
    EXPECT_EQ(PrintRecord.numbers[rec2119A::exclusion], 62500);
    // Without a change it is not recalculated: a planted value stays.
    ReturnTotals[totals::form2119_long_term] = 1;
    completeCalculation();
    EXPECT_EQ(ReturnTotals[totals::form2119_long_term], 1);
}

// Typed on the screens, a long-term gain of 40,000 with no new home
// planned reaches Schedule D line 9 and, as the net capital gain, Form 1040
// line 13.
TEST_F(Form2119Calculation, ATaxableGainReachesScheduleDAndLine13) {
    openNewReturn("GAIN");
    GetRec(&HeaderRecord, "0010");
    ReturnTotals[totals::filing_status] = 1;
    setFilingStatus(ShellReturn, 1);
    goTo("2119");
    for (const char *e : {"06/30/93", "N", "N", "150000", "10000", "100000", "N"}) headlessType(std::string(e) + "\n");
    headlessKeys({altKey('O'), 'C'});
    run();
    EXPECT_EQ(ReturnTotals[totals::form2119_long_term], 40000);
    GetRec(&PrintRecord, "D020  ");
    EXPECT_EQ(PrintRecord.numbers[recD020::form2119_gain], 40000);
    GetRec(&PrintRecord, "1040A ");
    EXPECT_EQ(PrintRecord.numbers[rec1040A::line13], 40000);
}

}  // namespace

namespace {

TEST_F(Form2119Handler, EveryEnteredFieldKeepsItsEntry) {
    for (const char *name : {"2119", "2119B", "2119C"}) expectEntriesKept(name);
}

TEST(Form2119Screens, FieldOrderAgreesWithTheSubjectIndex) {
    const SubjectField subjects[] = {
        {"2119", "Sale of Home - General Info", 0, false, rec2119A::date_sold.position},
        {"2119", "Sale of Home - Gain on Sale", 3, true, rec2119A::selling_price},
        {"2119", "Sale of Home - Replacement", 8, false, rec2119A::plan_to_replace.position},
        {"2119B", "Sale of Home - Exclusion of Gain", 0, false, rec2119A::age55[0].position},
        {"2119C", "Sale of Home - Adjusted Sales Price", 0, true, rec2119A::fixing_up},
    };
    for (const SubjectField &s : subjects) expectSubjectLeadsTo(s);
}

}  // namespace
