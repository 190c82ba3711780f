// Schedule R: the box of Part I for each filing status, the disability
// income of line 11 (the spouse's when the spouse was the one disabled),
// the nontaxable benefits and one-half of the AGI over the threshold, the
// 15 % credit, and the worksheet that limits it with Form 6251 (diagnostic
// 9 while Form 6251 is not on file).
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/complete.h"
#include "recio/taxreturn.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "forms/schr.h"
#include "schema.h"
#include "storage/records.h"
#include "tests/harness.h"

namespace {

class ScheduleRAlone : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setCurrentRecord(&MainRecord);
        CalcDiagnostics = {};
        status(1);
        ReturnTotals[totals::line40_tax] = 5000;  // more than any credit, unless a case says so
        ReturnTotals[totals::care_credit] = 0;
    }
    void TearDown() override {
        CalcDiagnostics = {};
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
    // The answers of Part I, from you_65 on: you 65, you disabled, spouse 65,
    // spouse disabled, lived apart.
    static void answers(const char *five) { memcpy(MainRecord.strings + recR010::you_65.index(), five, 5); }
    static void recalc() { scheduleRHandler(ShellReturn, EV_RECALC); }
};

TEST_F(ScheduleRAlone, TheBoxOfPartI) {
    struct Case {
        const char *name;
        int status;
        const char *answers;
        int box;
    };
    const Case cases[] = {
        {"single, 65", 1, "Y    ", 1},
        {"single, under 65 and disabled", 1, " Y   ", 2},
        {"single, 65 and disabled: 65 counts", 1, "YY   ", 1},
        {"single, neither", 1, "     ", 0},
        {"single, the spouse's answers do not count", 1, "  YY ", 0},
        {"head of household, 65", 4, "Y    ", 1},
        {"widow(er), disabled", 5, " Y   ", 2},
        {"joint, both 65", 2, "Y Y  ", 3},
        {"joint, you disabled, spouse neither", 2, " Y   ", 4},
        {"joint, spouse disabled, you neither", 2, "   Y ", 4},
        {"joint, both under 65 and disabled", 2, " Y Y ", 5},
        {"joint, you 65, spouse disabled", 2, "Y  Y ", 6},
        {"joint, you disabled, spouse 65", 2, " YY  ", 6},
        {"joint, you 65, spouse under 65 not disabled", 2, "Y    ", 7},
        {"joint, spouse 65 and disabled: the disability is ignored", 2, "Y YY ", 3},
        {"joint, neither", 2, "     ", 0},
        {"separate, lived apart, 65", 3, "Y   Y", 8},
        {"separate, lived apart, disabled", 3, " Y  Y", 9},
        {"separate, not lived apart", 3, "Y   N", 0},
        {"separate, lived apart, neither", 3, "    Y", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        status(c.status);
        answers(c.answers);
        recalc();
        EXPECT_EQ(slot(recR010::box), c.box);
    }
}

TEST_F(ScheduleRAlone, TheCreditOfPartIII) {
    struct Case {
        const char *name;
        int status;
        const char *answers;
        int32_t yourDisability, spouseDisability, otherNontaxable, benefits, taxableBenefits, agi;
        int32_t line10, line11, line12, line13c, line16, line17, line19, credit;
    };
    const Case cases[] = {
        // 12,000 - 7,500 = 4,500, half 2,250; 3,000 + 2,250 = 5,250 is over 5,000.
        {"single 65, AGI 12,000, benefits 3,000", 1, "Y    ", 0, 0, 0, 3000, 0, 12000, 5000, 0, 5000, 3000, 4500, 2250,
         0, 0},
        // 500 over the threshold, half 250; 4,750 at 15 % is 712.50, so 713.
        {"single 65, AGI 8,000", 1, "Y    ", 0, 0, 0, 0, 0, 8000, 5000, 0, 5000, 0, 500, 250, 4750, 713},
        {"line 16 of 1,001: half is 500", 1, "Y    ", 0, 0, 0, 0, 0, 8501, 5000, 0, 5000, 0, 1001, 500, 4500, 675},
        {"taxable part of the benefits does not count", 1, "Y    ", 0, 0, 0, 5000, 1000, 7000, 5000, 0, 5000, 4000, 0, 0,
         1000, 150},
        {"other nontaxable pensions", 1, "Y    ", 0, 0, 600, 0, 0, 7000, 5000, 0, 5000, 600, 0, 0, 4400, 660},
        {"negative AGI counts as 0", 1, "Y    ", 0, 0, 0, 0, 0, -3000, 5000, 0, 5000, 0, 0, 0, 5000, 750},
        {"box 2: disability income 3,000", 1, " Y   ", 3000, 0, 0, 0, 0, 3000, 5000, 3000, 3000, 0, 0, 0, 3000, 450},
        {"box 2: disability income above 5,000", 1, " Y   ", 6000, 0, 0, 0, 0, 6000, 5000, 6000, 5000, 0, 0, 0, 5000,
         750},
        {"box 3: both 65", 2, "Y Y  ", 0, 0, 0, 0, 0, 11000, 7500, 0, 7500, 0, 1000, 500, 7000, 1050},
        {"box 4: you disabled", 2, " Y   ", 4000, 0, 0, 0, 0, 9000, 5000, 4000, 4000, 0, 0, 0, 4000, 600},
        // The spouse was the one disabled: the spouse's income is line 11.
        {"box 4: the spouse disabled", 2, "   Y ", 0, 4000, 0, 0, 0, 9000, 5000, 4000, 4000, 0, 0, 0, 4000, 600},
        {"box 4: the spouse disabled, yours typed too", 2, "   Y ", 3000, 4000, 0, 0, 0, 9000, 5000, 4000, 4000, 0, 0,
         0, 4000, 600},
        {"box 5: both disabled", 2, " Y Y ", 3000, 2500, 0, 0, 0, 9000, 7500, 5500, 5500, 0, 0, 0, 5500, 825},
        // Box 6: the disabled spouse's 2,000 plus 5,000 = 7,000.
        {"box 6: you 65, spouse 64 and disabled", 2, "Y  Y ", 0, 2000, 0, 0, 0, 10000, 7500, 7000, 7000, 0, 0, 0,
         7000, 1050},
        {"box 7", 2, "Y    ", 0, 0, 0, 0, 0, 10000, 5000, 0, 5000, 0, 0, 0, 5000, 750},
        // 6,000 - 5,000 = 1,000, half 500; 3,250 at 15 % is 487.50, so 488.
        {"box 8: separate, lived apart", 3, "Y   Y", 0, 0, 0, 0, 0, 6000, 3750, 0, 3750, 0, 1000, 500, 3250, 488},
        {"box 9", 3, " Y  Y", 2000, 0, 0, 0, 0, 4000, 3750, 2000, 2000, 0, 0, 0, 2000, 300},
        {"separate without living apart: nothing", 3, "Y    ", 0, 0, 0, 0, 0, 6000, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        status(c.status);
        answers(c.answers);
        slot(recR010::disability_income[person::taxpayer]) = c.yourDisability;
        slot(recR010::disability_income[person::spouse]) = c.spouseDisability;
        slot(recR010::line13b) = c.otherNontaxable;
        ReturnTotals[totals::ss_benefits] = c.benefits;
        ReturnTotals[totals::ss_benefits_taxable] = c.taxableBenefits;
        ReturnTotals[totals::agi] = c.agi;
        ReturnTotals[totals::sched_r_credit] = 99;
        recalc();
        EXPECT_EQ(slot(recR010::line10), c.line10);
        EXPECT_EQ(slot(recR010::line11), c.line11);
        EXPECT_EQ(slot(recR010::line12), c.line12);
        EXPECT_EQ(slot(recR010::line13c), c.line13c);
        EXPECT_EQ(slot(recR010::line16), c.line16);
        EXPECT_EQ(slot(recR010::line17), c.line17);
        EXPECT_EQ(slot(recR010::line19), c.line19);
        EXPECT_EQ(slot(recR010::line20), c.credit);
        EXPECT_EQ(slot(recR010::credit), c.credit);
        EXPECT_EQ(ReturnTotals[totals::sched_r_credit], c.credit);
    }
}

// Single, 65, AGI 8,000 (credit 713), with schedule activity and a total
// income of 40,000 (32,000 of adjustments): over the 33,750 exemption, so
// the credit is held to line 40 less the Form 2441 credit less the
// tentative minimum tax.
TEST_F(ScheduleRAlone, TheMinimumTaxWorksheetLimitsTheCredit) {
    struct Case {
        const char *name;
        int32_t scheduleC, totalIncome, line40, form2441, minimumTax;
        bool stored, form6251;
        int32_t credit;
        char limited;
        int diagnostics;
    };
    const Case cases[] = {
        {"no schedule activity: no limit", 0, 40000, 2000, 100, 0, true, false, 713, ' ', 0},
        {"activity, income under the exemption", 3000, 33750, 2000, 100, 0, true, false, 713, ' ', 0},
        {"activity, income over: 500 - 100 = 400", 3000, 40000, 500, 100, 0, true, false, 400, 'Y', 1},
        {"Form 6251 on file: no diagnostic", 3000, 40000, 500, 100, 150, true, true, 250, 'Y', 0},
        {"the limit above the credit", 3000, 40000, 2000, 0, 0, true, false, 713, ' ', 1},
        {"a limit of 0: no credit, no mark", 3000, 40000, 100, 100, 0, true, false, 0, ' ', 1},
        {"a record not on file raises nothing", 3000, 40000, 500, 100, 0, false, false, 400, 'Y', 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        CalcDiagnostics.collecting = true;
        answers("Y    ");
        MainRecord.modified = c.stored ? 1 : 0;
        ReturnTotals[totals::agi] = 8000;
        ReturnTotals[totals::sched_c_net[person::taxpayer]] = c.scheduleC;  // activity
        ReturnTotals[totals::total_income] = c.totalIncome;
        ReturnTotals[totals::line40_tax] = c.line40;
        ReturnTotals[totals::care_credit] = c.form2441;
        ReturnTotals[totals::tentative_minimum_tax] = c.minimumTax;
        ReturnTotals[totals::presence_bits] = c.form6251 ? 0x01000000 : 0;
        ReturnStatus[status::sched_r_credit_limited] = 'x';
        recalc();
        EXPECT_EQ(std::string(MainRecord.strings + recR010::schedule_activity.index(), 3), c.scheduleC ? "YES" : "NO ");
        EXPECT_EQ(slot(recR010::ws_exemption), 33750);
        EXPECT_EQ(slot(recR010::ws_income), c.totalIncome);
        EXPECT_EQ(slot(recR010::line20), 713);
        EXPECT_EQ(slot(recR010::credit), c.credit);
        EXPECT_EQ(ReturnTotals[totals::sched_r_credit], c.credit);
        EXPECT_EQ(ReturnStatus[status::sched_r_credit_limited], c.limited);
        ASSERT_EQ(CalcDiagnostics.count, c.diagnostics);
        if (c.diagnostics) {
            EXPECT_EQ(CalcDiagnostics.codes[0], diag::form6251_for_sched_r);
        }
    }
}

// The credit is never more than the tax of Form 1040 line 40 less the
// child care credit of line 41, with or without schedule activity. Single,
// 65, AGI 8,000: line 20 is 713. The hold is not the minimum-tax limit: no
// "AMT" mark.
TEST_F(ScheduleRAlone, TheCreditIsHeldToTheTaxOfLine40) {
    struct Case {
        const char *name;
        int32_t line40, careCredit;
        int32_t credit;
    };
    const Case cases[] = {
        {"tax 461 under the credit", 461, 0, 461},
        {"tax equal to the credit", 713, 0, 713},
        {"tax over the credit", 714, 0, 713},
        {"no tax: no credit", 0, 0, 0},
        {"the child care credit takes 300 of a tax of 800", 800, 300, 500},
        {"the child care credit takes all the tax", 300, 300, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        answers("Y    ");
        ReturnTotals[totals::agi] = 8000;
        ReturnTotals[totals::line40_tax] = c.line40;
        ReturnTotals[totals::care_credit] = c.careCredit;
        ReturnStatus[status::sched_r_credit_limited] = 'x';
        recalc();
        EXPECT_EQ(slot(recR010::line20), 713);
        EXPECT_EQ(slot(recR010::credit), c.credit);
        EXPECT_EQ(ReturnTotals[totals::sched_r_credit], c.credit);
        EXPECT_EQ(ReturnStatus[status::sched_r_credit_limited], ' ');
    }
}

TEST_F(ScheduleRAlone, FormSixTwoFiveOneAmountsEnterTheTest) {
    status(2);
    answers("Y Y  ");
    ReturnTotals[totals::agi] = 9000;
    ReturnTotals[totals::sched_e_result] = 100;  // Schedule E
    ReturnTotals[totals::total_income] = 40000;
    ReturnTotals[totals::form6251_line17] = 3000;  // Form 6251 line 17
    ReturnTotals[totals::form6251_line13] = 2500;  // line 13
    ReturnTotals[totals::line40_tax] = 600;
    recalc();
    EXPECT_EQ(slot(recR010::ws_exemption), 45000);
    EXPECT_EQ(slot(recR010::ws_form6251_line13), 2500);
    EXPECT_EQ(slot(recR010::ws_form6251_line17), 3000);
    EXPECT_EQ(slot(recR010::ws_income), 45500);
    EXPECT_EQ(slot(recR010::ws_limit), 600);
    EXPECT_EQ(slot(recR010::line20), 1125);  // 7,500 at 15 %
    EXPECT_EQ(slot(recR010::credit), 600);
}

TEST_F(ScheduleRAlone, NoBoxClearsTheCredit) {
    answers("Y    ");
    ReturnTotals[totals::agi] = 8000;
    recalc();
    EXPECT_EQ(ReturnTotals[totals::sched_r_credit], 713);
    answers("     ");
    ReturnStatus[status::sched_r_credit_limited] = 'Y';
    recalc();
    EXPECT_EQ(slot(recR010::box), 0);
    EXPECT_EQ(slot(recR010::line10), 0);
    EXPECT_EQ(slot(recR010::line19), 0);
    EXPECT_EQ(slot(recR010::credit), 0);
    EXPECT_EQ(ReturnTotals[totals::sched_r_credit], 0);
    EXPECT_EQ(ReturnStatus[status::sched_r_credit_limited], ' ');
    EXPECT_EQ(scheduleRHandler(ShellReturn, EV_OPEN), 1);
    EXPECT_STREQ(ErasePrompt, "ERASE ALL OF SCHEDULE R");
}

}  // namespace
