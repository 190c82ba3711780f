// The earned income credit: the rows of the 1993 EIC Table for the four
// credits (phase-in, plateau, phase-out, the last row, nothing from
// 23,050), and the worksheet's handler: the eligibility answers, one or two
// children, the smaller of the credits on earned income and AGI, the
// health insurance and extra credits, married filing separately, and the
// reminder of the complete calculation.
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/complete.h"
#include "recio/taxreturn.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "tests/harness.h"
#include "storage/records.h"
#include "schema.h"
#include "worksheets/eic.h"

namespace {

TEST(EicTable, CreditsByRowOfTheTable) {
    struct Case {
        const char *name;
        EicCredit credit;
        int32_t income;
        int32_t credit1993;
    };
    const Case cases[] = {
        // Phase-in: the rate of the row's middle.
        {"one child, 5,000: 18.5 % of 5,025 = 929.63", EIC_ONE_CHILD, 5000, 930},
        {"one child, 5,049: the same row", EIC_ONE_CHILD, 5049, 930},
        {"one child, 1: 18.5 % of 25 = 4.63", EIC_ONE_CHILD, 1, 5},
        {"one child, 7,749: 18.5 % of 7,725 = 1,429.13", EIC_ONE_CHILD, 7749, 1429},
        {"two children, 7,749: 19.5 % of 7,725 = 1,506.38", EIC_TWO_CHILDREN, 7749, 1506},
        {"health, 5,000: 6 % of 5,025 = 301.50", EIC_HEALTH, 5000, 302},
        {"born in 1993, 3,000: 5 % of 3,025 = 151.25", EIC_BORN_1993, 3000, 151},
        // Plateau from 7,750 to 12,199.
        {"one child, 7,750: the maximum", EIC_ONE_CHILD, 7750, 1434},
        {"two children, 10,000: the maximum", EIC_TWO_CHILDREN, 10000, 1511},
        {"health, 12,199: the maximum", EIC_HEALTH, 12199, 465},
        {"born in 1993, 9,000: the maximum", EIC_BORN_1993, 9000, 388},
        // Phase-out: (K - 100 m) x 10,000 / (10 D).
        {"one child, 12,200: (2,305,349 - 1,222,500) / 756,999.0 = 1,430.45", EIC_ONE_CHILD, 12200, 1430},
        {"one child, 20,000: (2,305,349 - 2,002,500) / 756,999.0 = 400.06", EIC_ONE_CHILD, 20000, 400},
        {"two children, 15,000: (2,304,888 - 1,502,500) / 717,875.0 = 1,117.73", EIC_TWO_CHILDREN, 15000, 1118},
        {"health, 13,000: (2,305,164 - 1,302,500) / 2,333,301.0 = 429.72", EIC_HEALTH, 13000, 430},
        {"born in 1993, 13,000: (2,305,456 - 1,302,500) / 2,801,214.0 = 358.04", EIC_BORN_1993, 13000, 358},
        {"one child, 22,999: (2,305,349 - 2,297,500) / 756,999.0 = 10.37", EIC_ONE_CHILD, 22999, 10},
        // The last row, 23,000 to 23,049, and nothing from 23,050.
        {"one child, 23,020: last row", EIC_ONE_CHILD, 23020, 4},
        {"two children, 23,020: last row", EIC_TWO_CHILDREN, 23020, 3},
        {"health, 23,049: last row", EIC_HEALTH, 23049, 1},
        {"born in 1993, 23,000: last row", EIC_BORN_1993, 23000, 1},
        {"one child, 23,050: none", EIC_ONE_CHILD, 23050, 0},
        {"two children, 23,050: none", EIC_TWO_CHILDREN, 23050, 0},
        {"largest income: none", EIC_TWO_CHILDREN, INT32_MAX, 0},
        {"no income", EIC_ONE_CHILD, 0, 0},
        {"a loss", EIC_TWO_CHILDREN, -5000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eicFromTable(c.credit, c.income), c.credit1993);
    }
}

TEST(EicTable, NeverRisesInThePhaseOutAndNeverFallsInThePhaseIn) {
    for (EicCredit credit : {EIC_ONE_CHILD, EIC_TWO_CHILDREN, EIC_HEALTH, EIC_BORN_1993}) {
        int32_t last = 0;
        for (int32_t income = 0; income < 12200; income += 7) {
            ASSERT_GE(eicFromTable(credit, income), last) << credit << " at " << income;
            last = eicFromTable(credit, income);
        }
        for (int32_t income = 12200; income <= 23100; income += 7) {
            ASSERT_LE(eicFromTable(credit, income), last) << credit << " at " << income;
            last = eicFromTable(credit, income);
        }
        EXPECT_EQ(last, 0);
    }
}

// The return header in memory with a filing status and the totals the
// worksheet reads; record "W030" current, as on its screens.
class EicWorksheet : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setCurrentRecord(&MainRecord);
        CalcDiagnostics = {};
        status(1);
    }
    void TearDown() override {
        CalcDiagnostics = {};
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setFilingStatus(ShellReturn, 1);
    }
    static void status(int s) {
        ReturnTotals[totals::filing_status] = s;
        setFilingStatus(ShellReturn, s);
    }
    static int32_t &slot(int i) { return MainRecord.numbers[i]; }
    static char &pos(const TextField &f) { return MainRecord.strings[f.index()]; }
    static void put(const TextField &f, const char *text) { memcpy(MainRecord.strings + f.index(), text, strlen(text)); }
    // The five answers, earned_income_test to not_a_qualifying_child.
    static std::string answers() { return std::string(MainRecord.strings + recW030::earned_income_test.index(), 5); }
    // Wages (Form 1040 line 7) and AGI; both eligibility answers "Y".
    static void income(int32_t wages, int32_t agi) {
        ReturnTotals[totals::line7_wages] = wages;
        ReturnTotals[totals::agi] = agi;
        put(recW030::qualifying_child, "YY");
    }
    static void children(int n) {
        if (n >= 1) put(recW030::child_name[0], "ANN SAMPLE");
        if (n >= 2) put(recW030::child_name[1], "BEN SAMPLE");
    }
    static void recalc() { eicHandler(ShellReturn, EV_RECALC); }
};

TEST_F(EicWorksheet, BasicCreditOnTheSmallerOfEarnedIncomeAndAgi) {
    struct Case {
        const char *name;
        int kids;
        int32_t wages, agi;
        int32_t onEarned, onAgi, basic;
    };
    const Case cases[] = {
        {"two children, plateau: AGI under 12,200 is not looked up", 2, 10000, 10000, 1511, 0, 1511},
        {"one child, plateau", 1, 9000, 9000, 1434, 0, 1434},
        {"no child listed counts as one", 0, 9000, 9000, 1434, 0, 1434},
        // AGI 15,000 with earned income 10,000: the phase-out of the AGI row.
        {"two children, phase-out on the AGI", 2, 10000, 15000, 1511, 1118, 1118},
        {"one child, 20,000: phase-out", 1, 20000, 20000, 400, 400, 400},
        {"one child, earned in the phase-in, AGI over it", 1, 5000, 12500, 930, 1391, 930},
        {"one child, 23,020: the last row", 1, 23020, 23020, 4, 4, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        income(c.wages, c.agi);
        children(c.kids);
        recalc();
        EXPECT_EQ(answers(), "YYYYY");
        EXPECT_EQ(slot(recW030::earned_income), c.wages);
        EXPECT_EQ(slot(recW030::basic_on_earned), c.onEarned);
        EXPECT_EQ(slot(recW030::basic_on_agi), c.onAgi);
        EXPECT_EQ(slot(recW030::basic_credit), c.basic);
        EXPECT_EQ(slot(recW030::total_credit), c.basic);
        EXPECT_EQ(ReturnTotals[totals::eic], c.basic);
    }
}

// One child, 12,500 of AGI: health 6 % of 5,025 = 302 on earned income
// 5,000 against (2,305,164 - 1,252,500) / 2,333,301 = 451.15 on the AGI.
TEST_F(EicWorksheet, HealthInsuranceCreditIsHeldToThePremiums) {
    struct Case {
        const char *name;
        int32_t premiums;
        int32_t health;
    };
    const Case cases[] = {{"no premiums: no credit", 0, 0}, {"premiums 150", 150, 150}, {"premiums 1,000", 1000, 302}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        income(5000, 12500);
        children(1);
        slot(recW030::premiums) = c.premiums;
        recalc();
        EXPECT_EQ(slot(recW030::health_on_earned), 302);
        EXPECT_EQ(slot(recW030::health_on_agi), 451);
        EXPECT_EQ(slot(recW030::health_smaller), 302);
        EXPECT_EQ(slot(recW030::health_credit), c.health);
        EXPECT_EQ(slot(recW030::total_credit), 930 + c.health);
    }
}

TEST_F(EicWorksheet, ExtraCreditForAChildBornIn1993) {
    struct Case {
        const char *name;
        const char *born1, *born2;
        char claimedOn2441;
        int32_t extra;
    };
    const Case cases[] = {
        {"first child born in 1993", "93", "88", ' ', 388},
        {"second child born in 1993", "85", "93", ' ', 388},
        {"neither", "92", "88", ' ', 0},
        {"born in 1993 but claimed on Form 2441", "93", "88", 'Y', 0},
        {"answered N on Form 2441", "93", "88", 'N', 388},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        income(9000, 9000);
        children(2);
        put(recW030::birth_year[0], c.born1);
        put(recW030::birth_year[1], c.born2);
        pos(recW030::born_1993_on_form2441) = c.claimedOn2441;
        recalc();
        EXPECT_EQ(slot(recW030::extra_on_earned), c.extra);
        EXPECT_EQ(slot(recW030::extra_credit), c.extra);
        EXPECT_EQ(slot(recW030::total_credit), 1511 + c.extra);
    }
}

// Earned income: wages less what is not earned, nontaxable earned income,
// and self-employment earnings of both less one-half of their tax plus the
// statutory-employee amounts: 4,000 - 500 + 1,200 + (3,000 + 1,000 - 565 +
// 100) = 8,235 (half of 1,130 of tax is 565).
TEST_F(EicWorksheet, EarnedIncomeOfBothPersons) {
    income(4000, 7735);
    children(1);
    slot(recW030::not_earned) = 500;
    slot(recW030::nontaxable_earned) = 1200;
    ReturnTotals[totals::se_earnings[0]] = 3000;
    ReturnTotals[totals::se_earnings[1]] = 1000;
    ReturnTotals[totals::se_tax[0]] = 800;
    ReturnTotals[totals::se_tax[1]] = 330;
    ReturnTotals[totals::sched_c_statutory[1]] = 100;
    recalc();
    EXPECT_EQ(slot(recW030::wages), 4000);
    EXPECT_EQ(slot(recW030::wages_earned), 3500);
    EXPECT_EQ(slot(recW030::self_employment), 3535);
    EXPECT_EQ(slot(recW030::earned_income), 8235);
    EXPECT_EQ(slot(recW030::agi), 7735);
    EXPECT_EQ(slot(recW030::basic_credit), 1434);
}

TEST_F(EicWorksheet, AnswersThatRuleTheCreditOut) {
    struct Case {
        const char *name;
        int status;
        int32_t wages, agi;
        const char *entered;  // positions 4 and 5
        const char *answers;
    };
    const Case cases[] = {
        {"earned income 23,050", 1, 23050, 20000, "YY", "NYYYY"},
        {"AGI 23,050", 4, 20000, 23050, "YY", "YNYYY"},
        {"no earned income", 1, 0, 5000, "YY", "NYYYY"},
        {"married filing separately", 3, 10000, 10000, "YY", "YYNYY"},
        {"no qualifying child", 2, 10000, 10000, "NY", "YYYNY"},
        {"a qualifying child of another", 5, 10000, 10000, "YN", "YYYYN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        status(c.status);
        ReturnTotals[totals::line7_wages] = c.wages;
        ReturnTotals[totals::agi] = c.agi;
        put(recW030::qualifying_child, c.entered);  // and the answer after it
        children(2);
        ReturnTotals[totals::eic] = 999;
        CalcDiagnostics.collecting = true;
        recalc();
        EXPECT_EQ(answers(), c.answers);
        EXPECT_EQ(slot(recW030::basic_on_earned), 0);
        EXPECT_EQ(slot(recW030::total_credit), 0);
        EXPECT_EQ(ReturnTotals[totals::eic], 0);
        EXPECT_EQ(CalcDiagnostics.count, 0) << "an N says the return does not qualify";
    }
}

TEST_F(EicWorksheet, OpenAnswersGiveTheReminderOnlyInTheCompleteCalculation) {
    ReturnTotals[totals::line7_wages] = 9000;
    ReturnTotals[totals::agi] = 9000;
    recalc();  // on the screens: nothing is listed
    EXPECT_EQ(answers(), "YYY  ");
    EXPECT_EQ(CalcDiagnostics.count, 0);
    CalcDiagnostics.collecting = true;
    pos(recW030::qualifying_child) = 'Y';  // position 5 still open
    recalc();
    ASSERT_EQ(CalcDiagnostics.count, 1);
    EXPECT_EQ(CalcDiagnostics.codes[0], diag::may_qualify_eic);
    flush();
    EXPECT_EQ(row(3), "You may qualify for Earned Income Credit.  Go to screen EIC.");
    EXPECT_EQ(ReturnTotals[totals::eic], 0);
}

TEST_F(EicWorksheet, ARecalculationStartsFromNothing) {
    income(9000, 9000);
    children(1);
    for (int s = recW030::wages; s <= recW030::total_credit; s++) slot(s) = 777;  // all the computed slots
    slot(recW030::premiums) = 0;
    recalc();
    EXPECT_EQ(slot(recW030::basic_on_agi), 0);
    EXPECT_EQ(slot(recW030::health_credit), 0);
    EXPECT_EQ(slot(recW030::extra_credit), 0);
        EXPECT_EQ(slot(recW030::total_credit), 1434);
    EXPECT_EQ(eicHandler(ShellReturn, EV_OPEN), 1);
    EXPECT_STREQ(ErasePrompt, "ERASE ALL OF EIC WORKSHEET");
}

}  // namespace
