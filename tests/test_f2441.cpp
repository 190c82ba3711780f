// Form 2441: the credit percentage by adjusted gross income, the expense
// limit by the number of qualifying persons, earned income of both spouses,
// dependent care benefits with their exclusion (5,000, or 2,500 married
// filing separately) and what they leave for the credit, the credit for
// 1992 expenses, and the minimum-tax worksheet with diagnostic 8.
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/complete.h"
#include "recio/taxreturn.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "forms/f2441.h"
#include "schema.h"
#include "storage/records.h"
#include "tests/harness.h"

namespace {

TEST(CreditPercent, ThirtyUpToTenThousandThenOneLessPerTwoThousand) {
    struct Case {
        int32_t agi, percent;
    };
    const Case cases[] = {{0, 0},      {-500, 0},   {1, 30},     {10000, 30}, {10001, 29}, {12000, 29},
                          {12001, 28}, {20000, 25}, {25000, 22}, {28000, 21}, {28001, 20}, {50000, 20},
                          {INT32_MAX, 20}};
    for (const Case &c : cases) EXPECT_EQ(creditPercent(c.agi), c.percent) << "AGI " << c.agi;
}

class Form2441Alone : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setCurrentRecord(&MainRecord);
        CalcDiagnostics = {};
        ShellReturn.calc.taxCurrent = false;
        status(2);
        ReturnTotals[totals::line40_tax] = 5000;  // more than any credit, unless a case says so
    }
    void TearDown() override {
        CalcDiagnostics = {};
        ShellReturn.calc.taxCurrent = false;
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setFilingStatus(ShellReturn, 1);
    }
    void fresh() {
        TearDown();
        SetUp();
    }
    static void status(int s) {
        ReturnTotals[totals::filing_status] = s;
        setFilingStatus(ShellReturn, s);
    }
    static int32_t &slot(int i) { return MainRecord.numbers[i]; }
    static char &pos(const TextField &f) { return MainRecord.strings[f.index()]; }
    static void wages(int32_t you, int32_t spouse) {
        ReturnTotals[totals::wages[person::taxpayer]] = you;
        ReturnTotals[totals::wages[person::spouse]] = spouse;
    }
    static void recalc() { f2441Handler(ShellReturn, EV_RECALC); }
};

TEST_F(Form2441Alone, CreditOfPartII) {
    struct Case {
        const char *name;
        int status;
        int32_t persons, paid1, paid2, less1, less2, you, spouse, agi;
        int32_t line4, line7, percent, credit;
    };
    const Case cases[] = {
        // 2,400 at 22 % is 528.
        {"one child, 3,000, AGI 25,000", 2, 1, 3000, 0, 0, 0, 15000, 10000, 25000, 2400, 2400, 22, 528},
        {"two children, 6,000: the 4,800 limit", 2, 2, 4000, 2000, 0, 0, 30000, 20000, 50000, 4800, 4800, 20, 960},
        {"three persons: still 4,800", 2, 3, 9000, 0, 0, 0, 30000, 20000, 50000, 4800, 4800, 20, 960},
        {"no qualifying person: no limit left", 2, 0, 3000, 0, 0, 0, 30000, 20000, 50000, 0, 0, 0, 0},
        {"a spouse without earned income", 2, 1, 3000, 0, 0, 0, 30000, 0, 30000, 2400, 0, 20, 0},
        {"the smaller earned income", 2, 2, 5000, 0, 0, 0, 30000, 1500, 31500, 4800, 1500, 20, 300},
        {"amounts for other years taken off", 2, 1, 2000, 1000, 500, 700, 30000, 20000, 9000, 1800, 1800, 30, 540},
        {"single: own earned income twice", 1, 1, 3000, 0, 0, 0, 11000, 0, 11000, 2400, 2400, 29, 696},
        {"head of household", 4, 2, 1000, 0, 0, 0, 18000, 0, 18000, 1000, 1000, 26, 260},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        status(c.status);
        slot(rec2441A::persons) = c.persons;
        slot(rec2441A::paid[0]) = c.paid1;
        slot(rec2441A::paid[1]) = c.paid2;
        slot(rec2441A::less_1992_care) = c.less1;
        slot(rec2441A::less_1994_care) = c.less2;
        wages(c.you, c.spouse);
        ReturnTotals[totals::agi] = c.agi;
        recalc();
        EXPECT_EQ(slot(rec2441A::line2), c.paid1 + c.paid2);
        EXPECT_EQ(slot(rec2441A::qualified_expenses), c.paid1 + c.paid2 - c.less1 - c.less2);
        EXPECT_EQ(slot(rec2441A::line4), c.line4);
        EXPECT_EQ(slot(rec2441A::line7), c.line7);
        EXPECT_EQ(slot(rec2441A::line9), c.percent);
        EXPECT_EQ(slot(rec2441A::credit_1993), c.credit);
        EXPECT_EQ(slot(rec2441A::credit), c.credit);
        EXPECT_EQ(ReturnTotals[totals::care_credit], c.credit);
        EXPECT_EQ(ReturnTotals[totals::care_benefits_taxable], 0);
    }
}

// Earned income from the forms: wages and self-employment earnings less
// one-half of the tax, never below 0; and what is typed beside it.
TEST_F(Form2441Alone, EarnedIncomeOfEachSpouse) {
    wages(30000, 1000);
    ReturnTotals[totals::se_earnings_2441[person::taxpayer]] = 5000;
    ReturnTotals[totals::half_se_tax[person::taxpayer]] = 353;
    ReturnTotals[totals::se_earnings_2441[person::spouse]] = -4000;  // a self-employment loss of the spouse
    slot(rec2441A::earned_further[person::spouse]) = 2400;  // a full-time student: 200 a month
    slot(rec2441A::persons) = 1;
    slot(rec2441A::paid[0]) = 3000;
    ReturnTotals[totals::agi] = 32000;
    recalc();
    EXPECT_EQ(slot(rec2441A::earned_forms[person::taxpayer]), 34647);
    EXPECT_EQ(slot(rec2441A::earned_forms[person::spouse]), 0);
    EXPECT_EQ(slot(rec2441A::line5), 34647);
    EXPECT_EQ(slot(rec2441A::line6), 2400);
    EXPECT_EQ(slot(rec2441A::line7), 2400);
    EXPECT_EQ(slot(rec2441A::credit), 480);
}

TEST_F(Form2441Alone, DependentCareBenefitsOfPartIII) {
    struct Case {
        const char *name;
        int status;
        char livedApart;
        int32_t persons, benefits, forfeited, expenses;
        int32_t line15, line18, excluded, taxable, line25, line4, credit;
    };
    const Case cases[] = {
        // 5,000 excluded, 1,000 taxable; 2,400 less 5,000 leaves nothing.
        {"6,000 of benefits, one child", 2, ' ', 1, 6000, 0, 6000, 6000, 6000, 5000, 1000, 0, 0, 0},
        {"forfeited part", 2, ' ', 1, 6000, 1500, 6000, 4500, 4500, 4500, 0, 0, 0, 0},
        // Benefits 3,000 of expenses 6,000 for two: 4,800 - 3,000 = 1,800 at 20 %.
        {"3,000 of benefits, two children", 2, ' ', 2, 3000, 0, 6000, 3000, 3000, 3000, 0, 1800, 1800, 360},
        {"benefits above the expenses", 2, ' ', 2, 4000, 0, 2500, 2500, 2500, 2500, 1500, 0, 0, 0},
        {"separate, lived with the spouse: 2,500", 3, ' ', 1, 4000, 0, 4000, 4000, 4000, 2500, 1500, 0, 0, 0},
        {"separate, lived apart: 5,000", 3, 'Y', 1, 4000, 0, 4000, 4000, 4000, 4000, 0, 0, 0, 0},
        {"single: 5,000", 1, ' ', 2, 5500, 0, 8000, 5500, 5500, 5000, 500, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        status(c.status);
        pos(rec2441A::lived_apart) = c.livedApart;
        wages(30000, 20000);
        ReturnTotals[totals::agi] = 50000;
        slot(rec2441A::persons) = c.persons;
        slot(rec2441A::paid[0]) = c.expenses;
        slot(rec2441A::line11) = c.benefits;
        slot(rec2441A::line12) = c.forfeited;
        recalc();
        EXPECT_EQ(slot(rec2441A::line13), c.benefits - c.forfeited);
        EXPECT_EQ(slot(rec2441A::line14), c.expenses);
        EXPECT_EQ(slot(rec2441A::line15), c.line15);
        EXPECT_EQ(slot(rec2441A::line16), 30000);
        EXPECT_EQ(slot(rec2441A::line17), c.status == 2 || (c.status == 3 && c.livedApart != 'Y') ? 20000 : 30000);
        EXPECT_EQ(slot(rec2441A::line18), c.line18);
        EXPECT_EQ(slot(rec2441A::line19), c.excluded);
        EXPECT_EQ(slot(rec2441A::line20), c.taxable);
        EXPECT_EQ(ReturnTotals[totals::care_benefits_taxable], c.taxable);
        EXPECT_EQ(slot(rec2441A::line22), c.persons < 2 ? 2400 * c.persons : 4800);
        EXPECT_EQ(slot(rec2441A::line25), c.line25);
        EXPECT_EQ(slot(rec2441A::line4), c.line4);
        EXPECT_EQ(slot(rec2441A::credit), c.credit);
    }
    // Without benefits Part III stays empty.
    fresh();
    slot(rec2441A::line14) = 7;
    slot(rec2441A::line25) = 7;
    recalc();
    for (int s = rec2441A::line14; s <= rec2441A::line25; s++) EXPECT_EQ(slot(s), 0) << s;
}

TEST_F(Form2441Alone, CreditForExpensesOf1992PaidIn1993) {
    struct Case {
        const char *name;
        int32_t percent, kept, credit;
    };
    const Case cases[] = {{"at 27 %", 27, 27, 270}, {"35 % is used as 30", 35, 30, 300}, {"a negative percentage", -5, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        wages(30000, 20000);
        ReturnTotals[totals::agi] = 50000;
        slot(rec2441A::persons) = 1;
        slot(rec2441A::paid[0]) = 2000;
        slot(rec2441A::prior_expenses) = 1000;
        slot(rec2441A::prior_percent) = c.percent;
        recalc();
        EXPECT_EQ(slot(rec2441A::prior_percent), c.kept);
        EXPECT_EQ(slot(rec2441A::credit_prior), c.credit);
        EXPECT_EQ(slot(rec2441A::credit_1993), 400);
        EXPECT_EQ(slot(rec2441A::line10), 400 + c.credit);
        EXPECT_EQ(ReturnTotals[totals::care_credit], 400 + c.credit);
    }
}

// One child, 3,000 of expenses, AGI 25,000: a tentative credit of 528.
TEST_F(Form2441Alone, TheMinimumTaxWorksheetLimitsTheCredit) {
    struct Case {
        const char *name;
        int32_t scheduleC, totalIncome, line40, minimumTax;
        bool taxCurrent, form6251;
        int32_t excess, allowed, disallowed, credit;
        char limited;
        int diagnostics;
    };
    const Case cases[] = {
        {"no activity, income under the exemption", 0, 25000, 3000, 0, true, false, 0, 0, 0, 528, ' ', 0},
        // 5,000 over 45,000: 26 % is 1,300; 1,500 - 1,300 = 200 is under 528.
        // Line 40 less the minimum tax of 1,200 allows 300.
        {"income over the exemption, little tax", 0, 50000, 1500, 1200, true, false, 5000, 300, 228, 300, 'Y', 1},
        {"income over the exemption, enough tax", 0, 50000, 4000, 1200, true, false, 5000, 0, 0, 528, ' ', 0},
        {"schedule activity: tax 200", 3000, 25000, 200, 0, true, false, 0, 200, 328, 200, 'Y', 1},
        {"schedule activity, Form 6251 on file", 3000, 25000, 200, 0, true, true, 0, 200, 328, 200, 'Y', 0},
        {"first run of the calculation: no diagnostic yet", 3000, 25000, 200, 0, false, false, 0, 200, 328, 200, 'Y', 0},
        {"income over the threshold", 0, 150001, 9000, 0, true, false, 0, 528, 0, 528, ' ', 1},
        {"no tax at all: nothing allowed", 3000, 25000, 0, 0, true, false, 0, 0, 528, 0, ' ', 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        CalcDiagnostics.collecting = true;
        ShellReturn.calc.taxCurrent = c.taxCurrent;
        MainRecord.modified = 1;
        wages(15000, 10000);
        ReturnTotals[totals::agi] = 25000;
        slot(rec2441A::persons) = 1;
        slot(rec2441A::paid[0]) = 3000;
        ReturnTotals[totals::sched_c_gross[person::taxpayer]] = c.scheduleC;
        ReturnTotals[totals::total_income] = c.totalIncome;
        ReturnTotals[totals::line40_tax] = c.line40;
        ReturnTotals[totals::tentative_minimum_tax] = c.minimumTax;
        ReturnTotals[totals::presence_bits] = c.form6251 ? 0x01000000 : 0;
        recalc();
        EXPECT_EQ(std::string(MainRecord.strings + rec2441A::schedule_activity.index(), 3), c.scheduleC ? "YES" : "NO ");
        EXPECT_EQ(slot(rec2441A::ws_threshold), 150000);
        EXPECT_EQ(slot(rec2441A::ws_tentative), 528);
        EXPECT_EQ(slot(rec2441A::ws_excess), c.excess);
        EXPECT_EQ(slot(rec2441A::ws_allowed), c.allowed);
        EXPECT_EQ(slot(rec2441A::ws_disallowed), c.disallowed);
        EXPECT_EQ(slot(rec2441A::credit), c.credit);
        EXPECT_EQ(ReturnTotals[totals::care_credit], c.credit);
        EXPECT_EQ(ReturnStatus[status::care_credit_limited], c.limited);
        ASSERT_EQ(CalcDiagnostics.count, c.diagnostics);
        if (c.diagnostics) {
            EXPECT_EQ(CalcDiagnostics.codes[0], diag::form6251_for_2441);
        }
    }
}

TEST_F(Form2441Alone, TheCreditForLastYearsExpensesIsNotLimited) {
    // Schedule activity and a tax of 200 all taken by the tentative minimum
    // tax: this year's credit is disallowed, the credit for 1992 expenses
    // stays.
    ShellReturn.calc.taxCurrent = true;
    wages(15000, 10000);
    ReturnTotals[totals::agi] = 25000;
    ReturnTotals[totals::line40_tax] = 200;
    ReturnTotals[totals::tentative_minimum_tax] = 200;
    ReturnTotals[totals::sched_c_gross[person::taxpayer]] = 3000;
    slot(rec2441A::persons) = 1;
    slot(rec2441A::paid[0]) = 3000;
    slot(rec2441A::prior_expenses) = 500;
    slot(rec2441A::prior_percent) = 20;
    recalc();
    EXPECT_EQ(slot(rec2441A::ws_disallowed), 528);
    EXPECT_EQ(slot(rec2441A::line10), 628);
    EXPECT_EQ(slot(rec2441A::credit), 100);
    EXPECT_EQ(ReturnStatus[status::care_credit_limited], 'Y');
    EXPECT_EQ(f2441Handler(ShellReturn, EV_OPEN), 1);
    EXPECT_STREQ(ErasePrompt, "ERASE ALL OF FORM 2441");
}

// The credit is never more than the tax of Form 1040 line 40. Head of
// household, one child, 3,000 paid, earned income and AGI 12,000: 29 % of
// 2,400 is 696, against a tax of 279.
TEST_F(Form2441Alone, TheCreditIsHeldToTheTaxOfLine40) {
    struct Case {
        const char *name;
        int32_t line40, priorExpenses;
        int32_t line10, credit;
    };
    const Case cases[] = {
        {"tax 279 under the credit of 696", 279, 0, 696, 279},
        {"tax equal to the credit", 696, 0, 696, 696},
        {"tax over the credit", 5000, 0, 696, 696},
        {"no tax: no credit", 0, 0, 696, 0},
        // 696 + 20 % of 500 = 796 against 750.
        {"with 1992 expenses the whole credit is held", 750, 500, 796, 750},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        status(4);
        ShellReturn.calc.taxCurrent = true;
        wages(12000, 0);
        ReturnTotals[totals::agi] = 12000;
        ReturnTotals[totals::total_income] = 12000;
        ReturnTotals[totals::line40_tax] = c.line40;
        slot(rec2441A::persons) = 1;
        slot(rec2441A::paid[0]) = 3000;
        slot(rec2441A::prior_expenses) = c.priorExpenses;
        slot(rec2441A::prior_percent) = 20;
        recalc();
        EXPECT_EQ(slot(rec2441A::credit_1993), 696);
        EXPECT_EQ(slot(rec2441A::line10), c.line10);
        EXPECT_EQ(slot(rec2441A::ws_disallowed), 0) << "not a minimum-tax limit";
        EXPECT_EQ(slot(rec2441A::credit), c.credit);
        EXPECT_EQ(ReturnTotals[totals::care_credit], c.credit);
        EXPECT_EQ(ReturnStatus[status::care_credit_limited], ' ');
    }
}

}  // namespace
