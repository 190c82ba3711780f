// Form 1040: the Tax Table and Tax Rate Schedules (against figures worked
// out from the 1993 rates), the exemption phase-out, the standard deduction
// with the dependent's, the itemizing choice, refund and amount owed, the
// front page lines and the description beside line 30, the field order of
// screens E to P against the subject index, and whole sessions typed into
// the screens.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calc/complete.h"
#include "recio/taxreturn.h"
#include "calc/lines.h"
#include "forms/f1040.h"
#include "recio/records.h"
#include "screens/fields.h"
#include "tests/whole_return.h"
#include "worksheets/w2.h"

namespace {

// ------------------------------------------------------------ tax table

TEST(TaxFromTable, TheTaxTableRowsAndTheRateSchedules) {
    struct Case {
        const char *name;
        int32_t income;
        int status;
        int32_t tax;
    };
    const Case cases[] = {
        {"single 4: first row", 4, 1, 0},
        {"single 14: second row", 14, 1, 2},
        {"single 24: third row", 24, 1, 3},
        {"single 25: x = 37.50", 25, 1, 6},
        {"single 49: same $25 row", 49, 1, 6},
        {"single 2,999: x = 2,987.50", 2999, 1, 448},
        {"single 3,000: $50 rows, x = 3,025", 3000, 1, 454},
        {"single 30,000: x = 30,025", 30000, 1, 5534},
        {"single 99,999: x = 99,975", 99999, 1, 26514},
        {"single 100,000: the schedules", 100000, 1, 26522},
        {"single 250,000: base of the top bracket", 250000, 1, 79772},
        {"joint 36,900: x = 36,925, bracket 2", 36900, 2, 5542},
        {"widow(er) 36,900: the joint schedule", 36900, 5, 5542},
        {"single 36,900: its own schedule", 36900, 1, 7466},
        // Worked out by hand from the 1993 rates:
        // single 23,950: x = 23,975; 15 % of 22,100 = 3,315.00, 28 % of 1,875 = 525.00.
        {"single 23,950 by hand", 23950, 1, 3840},
        // single 22,099: x = 22,075 still in bracket 1; 15 % = 3,311.25.
        {"single 22,099 by hand", 22099, 1, 3311},
        // single 22,100: x = 22,125; 3,315.00 + 28 % of 25 = 7.00.
        {"single 22,100 by hand", 22100, 1, 3322},
        // separate 20,000: x = 20,025; 2,767.50 + 28 % of 1,575 = 441.00; 3,208.50 rounds up.
        {"separate 20,000 by hand", 20000, 3, 3209},
        // head of household 50,000: x = 50,025; 4,440.00 + 28 % of 20,425 = 5,719.00.
        {"head of household 50,000 by hand", 50000, 4, 10159},
        // joint 150,000 (schedule): 35,928.50 + 36 % of 10,000 = 3,600.00; 39,528.50.
        {"joint 150,000 by hand", 150000, 2, 39529},
        // head of household 300,000: 77,485.00 + 39.6 % of 50,000 = 19,800.00.
        {"head of household 300,000 by hand", 300000, 4, 97285},
        // separate 125,000: base of its top bracket, 37,764.25.
        {"separate 125,000 by hand", 125000, 3, 37764},
        {"zero", 0, 1, 0},
        {"negative income", -500, 1, 0},
        // The largest income the slots hold: 79,772.00 + 39.6 % of the
        // 2,147,233,647 above 250,000 (850,304,524.21) = 850,384,296.21;
        // the cents pass 32 bits on the way.
        {"largest income", INT32_MAX, 1, 850384296},
        {"status 0 taxed as single", 30000, 0, 5534},
        {"status 6 taxed as single", 30000, 6, 5534},
        {"negative status taxed as single", 30000, -3, 5534},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(taxFromTable(c.income, c.status), c.tax);
    }
}

TEST(TaxFromTable, NeverFallsWhenIncomeRises) {
    for (int status = 1; status <= 5; status++) {
        int32_t last = 0;
        for (int32_t income = 0; income <= 300000; income += 7) {
            int32_t tax = taxFromTable(income, status);
            ASSERT_GE(tax, last) << "status " << status << " income " << income;
            last = tax;
        }
    }
}

// ----------------------------------------------------- the handlers alone

// The header record in memory with a filing status, and a record of
// Form 1040 current, as the screen loop leaves them.
class Form1040 : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setCurrentRecord(&MainRecord);
        status(1);
        CalcDiagnostics = {};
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
    static std::string text(int position, int width) { return std::string(MainRecord.strings + position - 1, width); }
    static void setText(int position, const std::string &value) {
        memcpy(MainRecord.strings + position - 1, value.data(), value.size());
    }
    static void front() { f1040FrontHandler(ShellReturn, EV_RECALC); }
    static void back() { f1040BackHandler(ShellReturn, EV_RECALC); }
    // Runs a recalculation as the complete calculation would: collecting.
    template <class F>
    static void collecting(F recalc) {
        CalcDiagnostics = {};
        CalcDiagnostics.collecting = true;
        recalc();
        CalcDiagnostics.collecting = false;
    }
    static bool raised(int code) {
        for (int i = 0; i < CalcDiagnostics.count; i++)
            if (CalcDiagnostics.codes[i] == code) return true;
        return false;
    }
};

TEST_F(Form1040, ExemptionAmountWithItsPhaseOut) {
    struct Case {
        const char *name;
        int status, exemptions;
        int32_t agi, amount;
    };
    const Case cases[] = {
        {"single at the threshold", 1, 1, 108450, 2350},
        {"single 1 over: one step, 2 %", 1, 1, 108451, 2303},
        {"separate 1,251 over: two steps of 1,250, 4 %", 3, 1, 82601, 2256},
        {"separate 1,250 over: one step", 3, 1, 82600, 2303},
        {"single 300,000, 2 exemptions: 77 steps", 1, 2, 300000, 0},
        // 25,000 over is exactly 10 steps: 20 % of 9,400 = 1,880.
        {"joint 4 exemptions, 25,000 over", 2, 4, 187700, 7520},
        {"widow(er) uses the joint threshold", 5, 3, 162701, 6909},
        {"head of household 2,501 over: two steps", 4, 2, 138101, 4512},
        // 49 steps are 98 %: 2 % of 2,350 = 47 remains; a dollar more takes all.
        {"single 49 steps", 1, 1, 230950, 47},
        {"single 50 steps", 1, 1, 230951, 0},
        {"no exemptions", 1, 0, 50000, 0},
        {"negative income", 1, 2, -40000, 4700},
        {"largest income", 2, 5, INT32_MAX, 0},
        {"smallest income", 2, 5, INT32_MIN, 11750},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        status(c.status);
        ReturnTotals[totals::total_exemptions] = c.exemptions;
        ReturnTotals[totals::agi] = c.agi;
        EXPECT_EQ(exemptionAmount(ShellReturn), c.amount);
    }
}

TEST_F(Form1040, ExemptionsOfOddCountsStayWithinThirtyTwoBits) {
    ReturnTotals[totals::total_exemptions] = INT32_MAX;  // 2,350 times this is past 32 bits
    ReturnTotals[totals::agi] = 0;
    EXPECT_EQ(exemptionAmount(ShellReturn), INT32_MAX);
}

TEST_F(Form1040, StandardDeductionByStatusBoxesAndForADependent) {
    struct Case {
        const char *name;
        int status;
        const char *boxes;  // positions 1-6: 33a (4), 33b, 33c
        int32_t wages;      // ReturnTotals[17], line 7
        int32_t otherEarned;
        int32_t deduction;
        int32_t boxCount;
    };
    const Case cases[] = {
        {"single", 1, "      ", 0, 0, 3700, 0},
        {"single 65 and blind", 1, "YY    ", 0, 0, 5500, 2},
        {"single: spouse boxes do not count", 1, "  YY  ", 0, 0, 3700, 0},
        {"joint, all four boxes", 2, "YYYY  ", 0, 0, 9000, 4},
        {"separate, spouse boxes count", 3, "Y  Y  ", 0, 0, 4500, 2},
        {"head of household, one box", 4, "Y     ", 0, 0, 6350, 1},
        {"head of household: spouse boxes do not count", 4, " Y Y  ", 0, 0, 6350, 1},
        {"widow(er), one box", 5, "   Y  ", 0, 0, 6900, 1},
        {"dependent earning 300: at least 600", 1, "    Y ", 300, 0, 600, 0},
        {"dependent earning 5,000: at most the basic amount", 1, "    Y ", 5000, 0, 3700, 0},
        {"dependent earning 2,000, blind", 1, " Y  Y ", 2000, 0, 2900, 1},
        {"dependent: other earned income counts", 1, "    Y ", 1000, 500, 1500, 0},
        {"33c: no standard deduction", 1, "     Y", 0, 0, 0, 0},
        {"33c with boxes: still none", 1, "YY   Y", 0, 0, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRecord(&MainRecord);
        status(c.status);
        setText(1, c.boxes);
        ReturnTotals[totals::line7_wages] = c.wages;
        slot(rec1040B::earned_other) = c.otherEarned;
        back();
        EXPECT_EQ(slot(rec1040B::line33a_count), c.boxCount);
        EXPECT_EQ(slot(rec1040B::standard), c.deduction);
        EXPECT_EQ(slot(rec1040B::line34), c.deduction);  // nothing itemized
        EXPECT_EQ(ReturnTotals[28], c.deduction);
        EXPECT_EQ(ReturnStatus[14], 'N');
    }
}

TEST_F(Form1040, DependentsEarnedIncomeFromTheFormsLessHalfTheSelfEmploymentTax) {
    setText(5, "Y");
    ReturnTotals[totals::line7_wages] = 300;
    ReturnTotals[122] = 1500;  // Schedule C profit, taxpayer
    ReturnTotals[133] = 200;   // Schedule F, spouse
    ReturnTotals[74] = 283;    // self-employment tax: one half is 141.5, 142
    slot(rec1040B::earned_other) = 100;
    back();
    EXPECT_EQ(slot(rec1040B::earned_from_forms), 300 + 1500 + 200 - 142);
    EXPECT_EQ(slot(rec1040B::earned_total), 1958);
    EXPECT_EQ(slot(rec1040B::standard), 1958);
    // Not a dependent: the worksheet lines are cleared, the entry stays.
    setText(5, " ");
    back();
    EXPECT_EQ(slot(rec1040B::earned_from_forms), 0);
    EXPECT_EQ(slot(rec1040B::earned_total), 0);
    EXPECT_EQ(slot(rec1040B::earned_other), 100);
    EXPECT_EQ(slot(rec1040B::standard), 3700);
}

TEST_F(Form1040, ItemizingOnlyWhenLargerOrAskedFor) {
    struct Case {
        const char *name;
        int32_t itemized;
        const char *anyway;  // position 8
        const char *noStandard;  // position 6 (33c)
        char itemizing;
        int32_t line34;
    };
    const Case cases[] = {
        {"nothing itemized", 0, " ", " ", 'N', 3700},
        {"less than the standard deduction", 3000, " ", " ", 'N', 3700},
        {"equal: the standard deduction", 3700, " ", " ", 'N', 3700},
        {"one more: itemized", 3701, " ", " ", 'Y', 3701},
        {"less but asked for", 3000, "Y", " ", 'Y', 3000},
        {"33c with itemized deductions", 1200, " ", "Y", 'Y', 1200},
        {"33c and nothing itemized: line 34 is 0", 0, " ", "Y", 'N', 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRecord(&MainRecord);
        ReturnTotals[44] = c.itemized;
        setText(6, c.noStandard);
        setText(8, c.anyway);
        back();
        EXPECT_EQ(ReturnStatus[14], c.itemizing);
        EXPECT_EQ(text(7, 1)[0], c.itemizing);
        EXPECT_EQ(slot(rec1040B::itemized), c.itemized);
        EXPECT_EQ(slot(rec1040B::line34), c.line34);
    }
}

TEST_F(Form1040, TaxableIncomeAndTheTaxWithItsBox) {
    struct Case {
        const char *name;
        int status, exemptions;
        int32_t agi, taxable, tax;
        int box;  // position 9-12 holding "Y"
    };
    const Case cases[] = {
        // 30,000 - 3,700 - 2,350 = 23,950: Tax Table 3,840.
        {"single wage earner", 1, 1, 30000, 23950, 3840, 9},
        {"taxable 99,999: Tax Table", 1, 1, 99999 + 6050, 99999, 26514, 9},
        {"taxable 100,000: Tax Rate Schedules", 1, 1, 100000 + 6050, 100000, 26522, 10},
        // 42,000 - 6,200 - 4,700 = 31,100: x = 31,125 at 15 %.
        {"widow(er) on the joint schedule", 5, 2, 42000, 31100, 4669, 9},
        {"income below the deductions", 2, 3, 5000, 0, 0, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRecord(&MainRecord);
        status(c.status);
        ReturnTotals[totals::total_exemptions] = c.exemptions;
        ReturnTotals[totals::agi] = c.agi;
        back();
        EXPECT_EQ(slot(rec1040B::line32), c.agi);
        EXPECT_EQ(slot(rec1040B::line37), c.taxable);
        EXPECT_EQ(slot(rec1040B::line38), c.tax);
        for (int p = 9; p <= 12; p++) EXPECT_EQ(text(p, 1)[0], p == c.box ? 'Y' : ' ') << p;
        EXPECT_EQ(ReturnTotals[29], slot(rec1040B::line35) - slot(rec1040B::line36));
        EXPECT_EQ(ReturnTotals[36], slot(rec1040B::line35));
    }
}

TEST_F(Form1040, TaxFromForm8615OrTheScheduleDWorksheetInstead) {
    ReturnTotals[totals::agi] = 50000;
    ReturnTotals[totals::total_exemptions] = 1;
    ReturnTotals[58] = 5000;  // Schedule D worksheet tax
    ReturnStatus[12] = 'Y';
    back();
    EXPECT_EQ(slot(rec1040B::line38), 5000);
    EXPECT_EQ(text(9, 4), "  Y ");
    ReturnTotals[97] = 777;  // Form 8615 comes first
    back();
    EXPECT_EQ(slot(rec1040B::line38), 777);
    EXPECT_EQ(slot(rec1040B::form8615_tax), 777);
    EXPECT_EQ(text(9, 4), "   Y");
    ReturnTotals[97] = 0;
    ReturnStatus[12] = ' ';
    back();
    EXPECT_EQ(slot(rec1040B::form8615_tax), 0);
    EXPECT_EQ(slot(rec1040B::line38), taxFromTable(slot(rec1040B::line37), 1));
    EXPECT_EQ(text(9, 4), "Y   ");
}

TEST_F(Form1040, RefundAppliedAmountAndAmountOwed) {
    struct Case {
        const char *name;
        int32_t tax, penalty, payments, apply;
        int32_t overpaid, refunded, applied, owed, balance;
    };
    const Case cases[] = {
        {"overpaid, part applied", 5000, 100, 6000, 300, 900, 600, 300, 0, -600},
        {"applying more than the overpayment", 5000, 100, 6000, 2000, 900, 0, 900, 0, 0},
        {"a negative amount to apply counts as its size", 5000, 100, 6000, -300, 900, 600, 300, 0, -600},
        {"nothing applied", 5000, 0, 6000, 0, 1000, 1000, 0, 0, -1000},
        {"owed, with the penalty", 5000, 100, 4000, 300, 0, 0, 0, 1100, 1100},
        {"paid exactly", 5000, 0, 5000, 0, 0, 0, 0, 0, 0},
        {"the penalty takes the overpayment", 5000, 1000, 6000, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRecord(&MainRecord);
        slot(rec1040B::form8814) = c.tax;  // with no income the tax is this amount alone
        slot(rec1040B::line65) = c.penalty;
        slot(rec1040B::line55) = c.payments;
        slot(rec1040B::apply_request) = c.apply;
        back();
        EXPECT_EQ(slot(rec1040B::line53), c.tax);
        EXPECT_EQ(slot(rec1040B::line60), c.payments);
        EXPECT_EQ(slot(rec1040B::line61), c.overpaid);
        EXPECT_EQ(slot(rec1040B::line62), c.refunded);
        EXPECT_EQ(slot(rec1040B::line63), c.applied);
        EXPECT_EQ(slot(rec1040B::line64), c.owed);
        EXPECT_EQ(ReturnTotals[38], c.balance);
        EXPECT_EQ(ReturnTotals[39], c.applied);
        EXPECT_EQ(ReturnTotals[37], c.tax);
        EXPECT_EQ(ReturnTotals[25], c.payments);
    }
}

TEST_F(Form1040, CreditsOtherTaxesAndPaymentsFromTheOtherForms) {
    ReturnTotals[86] = 480;   // Form 2441 credit
    ReturnTotals[70] = 125;   // Schedule R credit
    ReturnStatus[15] = 'Y';   // the Form 2441 credit was limited
    ReturnTotals[74] = 1413;  // self-employment tax, both persons
    ReturnTotals[75] = 200;
    ReturnTotals[96] = 300;   // alternative minimum tax
    ReturnTotals[152] = 10;   // Form 4137 tip taxes
    ReturnTotals[157] = 5;
    ReturnTotals[116] = 40;   // advance earned income credit
    ReturnTotals[117] = 2;
    ReturnTotals[totals::fed_withheld[person::taxpayer]] = 1000;
    ReturnTotals[totals::fed_withheld[person::spouse]] = 500;
    ReturnTotals[71] = 900;   // earned income credit
    ReturnTotals[totals::excess_ss_withheld] = 250;
    slot(rec1040B::form8814) = 400;  // line 40 is 400
    slot(rec1040B::line43) = 100;
    slot(rec1040B::form3800) = 1;
    slot(rec1040B::other_credit) = 2;
    slot(rec1040B::form4255) = 7;
    slot(rec1040B::form8828) = 8;
    slot(rec1040B::other_tip_tax) = 20;
    slot(rec1040B::line51) = 30;
    slot(rec1040B::other_tax) = 1234;
    setText(21, "SEC. 72(M)(5)");
    slot(rec1040B::other_withheld) = 60;
    slot(rec1040B::form2439) = 3;
    slot(rec1040B::form4136) = 4;
    back();
    EXPECT_EQ(text(51, 6), "AMT   ");
    EXPECT_EQ(slot(rec1040B::line44), 3);
    EXPECT_EQ(slot(rec1040B::line45), 480 + 125 + 100 + 3);
    EXPECT_EQ(slot(rec1040B::line46), 0);  // credits above the tax
    EXPECT_EQ(ReturnTotals[27], 0);
    EXPECT_EQ(ReturnTotals[32], 100);
    EXPECT_EQ(slot(rec1040B::line47), 1613);
    EXPECT_EQ(slot(rec1040B::line48), 300);
    EXPECT_EQ(slot(rec1040B::line49), 15);
    EXPECT_EQ(ReturnTotals[16], 15);
    EXPECT_EQ(slot(rec1040B::form4137_tax), 15);
    EXPECT_EQ(slot(rec1040B::line50), 35);
    EXPECT_EQ(slot(rec1040B::line52), 42);
    EXPECT_EQ(text(21, 23), "SEC. 72(M)(5)    1,234.");
    EXPECT_EQ(slot(rec1040B::line53), 1613 + 300 + 15 + 35 + 30 + 42 + 1234);
    EXPECT_EQ(slot(rec1040B::w2_withheld), 1500);
    EXPECT_EQ(slot(rec1040B::line54), 1560);
    EXPECT_EQ(ReturnTotals[35], 60);
    EXPECT_EQ(slot(rec1040B::line56), 900);
    EXPECT_EQ(slot(rec1040B::line58a), 250);
    EXPECT_EQ(slot(rec1040B::line59), 7);
    EXPECT_EQ(ReturnTotals[34], 4);
    EXPECT_EQ(slot(rec1040B::line60), 1560 + 900 + 250 + 7);
}

TEST_F(Form1040, TheAmountBesideLine53FollowsItsEntry) {
    setText(21, "UNCOLLECTED FICA");
    struct Step {
        int32_t amount;
        const char *text;
    };
    const Step steps[] = {
        {1234, "UNCOLLECTED FICA 1,234."},
        {5, "UNCOLLECTED FICA     5."},  // no digits of 1,234 stay behind
        {-20, "UNCOLLECTED FICA  (20.)"},
        {0, "UNCOLLECTED FICA       "},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.amount);
        slot(rec1040B::other_tax) = s.amount;
        back();
        EXPECT_EQ(text(21, 23), s.text);
        EXPECT_EQ(slot(rec1040B::line53), s.amount);
    }
}

TEST_F(Form1040, LineSixAAgainstLine33bInTheCompleteCalculationOnly) {
    struct Case {
        const char *name;
        char self, dependent;
        bool raises23, raises27;
    };
    const Case cases[] = {
        {"6a only", 'Y', ' ', false, false},
        {"33b only", ' ', 'Y', false, false},
        {"both", 'Y', 'Y', true, false},
        {"neither", ' ', ' ', false, true},
        {"6a answered N", 'N', ' ', false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReturnStatus[18] = c.self;
        MainRecord.strings[4] = c.dependent;
        collecting(back);
        EXPECT_EQ(raised(23), c.raises23);
        EXPECT_EQ(raised(27), c.raises27);
        CalcDiagnostics = {};
        back();  // on the screens: nothing is collected
        EXPECT_EQ(CalcDiagnostics.count, 0);
    }
}

TEST_F(Form1040, BackPageAmountsPastThirtyTwoBitsAreClamped) {
    ReturnTotals[totals::agi] = INT32_MIN;
    ReturnTotals[totals::total_exemptions] = 1;
    slot(rec1040B::line55) = INT32_MAX;
    slot(rec1040B::form2439) = INT32_MAX;
    slot(rec1040B::apply_request) = INT32_MIN;
    back();
    EXPECT_EQ(slot(rec1040B::line35), INT32_MIN);  // AGI less 3,700, held at the bottom
    EXPECT_EQ(slot(rec1040B::line37), 0);
    EXPECT_EQ(slot(rec1040B::line59), INT32_MAX);
    EXPECT_EQ(slot(rec1040B::line60), INT32_MAX);
    EXPECT_EQ(slot(rec1040B::line61), INT32_MAX);
    EXPECT_EQ(slot(rec1040B::line62), 0);  // the whole overpayment applied
    EXPECT_EQ(slot(rec1040B::line63), INT32_MAX);
}

// ---------------------------------------------------------- front page

TEST_F(Form1040, ExemptionsCountTheBoxesAndDependents) {
    setText(1, "YY");
    slot(rec1040A::children_with_you) = 2;
    slot(rec1040A::children_away) = 0;
    slot(rec1040A::other_dependents) = 1;
    front();
    EXPECT_EQ(slot(rec1040A::boxes_6a_6b), 2);
    EXPECT_EQ(slot(rec1040A::line6e), 5);
    EXPECT_EQ(ReturnTotals[totals::total_exemptions], 5);
    EXPECT_EQ(ReturnStatus[18], 'Y');
    EXPECT_EQ(ReturnStatus[19], 'Y');
    setText(1, "YN");  // spouse answered no
    front();
    EXPECT_EQ(slot(rec1040A::boxes_6a_6b), 1);
    EXPECT_EQ(slot(rec1040A::line6e), 4);
    EXPECT_EQ(ReturnStatus[19], 'N');
}

TEST_F(Form1040, CapitalGainDistributionsGoToLine14OnlyWithoutScheduleD) {
    struct Case {
        const char *name;
        uint32_t presence;
        int32_t line14;
    };
    const Case cases[] = {
        {"no Schedule D", 0, 700},
        {"short-term part stored", 0x10, 0},
        {"long-term part stored", 0x20, 0},
        {"only the summary", 0x40, 700},
        {"Form 6251 bit", 1u << 24, 700},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReturnTotals[45] = static_cast<int32_t>(c.presence);
        ReturnTotals[49] = 700;
        front();
        EXPECT_EQ(slot(rec1040A::line14), c.line14);
        EXPECT_EQ(slot(rec1040A::line23), c.line14);
    }
}

TEST_F(Form1040, IncomeLinesFromTheReturnTotals) {
    ReturnTotals[totals::wages[person::taxpayer]] = 20000;
    ReturnTotals[totals::wages[person::spouse]] = 10000;
    ReturnTotals[92] = 500;    // Form 2441 taxable benefits
    ReturnTotals[46] = 300;    // taxable interest
    ReturnTotals[47] = 50;     // tax-exempt interest
    ReturnTotals[48] = 200;    // dividends
    ReturnTotals[122] = 4000;  // Schedule C
    ReturnTotals[123] = -1000;
    ReturnTotals[57] = -3000;  // Schedule D
    ReturnTotals[110] = 900;   // IRA distributions
    ReturnTotals[113] = 400;   // of which taxable
    ReturnTotals[100] = 800;   // pensions
    ReturnTotals[101] = 600;
    ReturnTotals[65] = 250;    // Schedule E
    ReturnTotals[132] = -100;  // Schedule F
    ReturnTotals[102] = 9000;  // social security benefits
    ReturnTotals[103] = 1500;  // taxable part
    ReturnTotals[15] = 75;     // other income
    ReturnStatus[16] = '*';
    memcpy(&ReturnStatus[70], "JURY DUTY            ", 21);
    slot(rec1040A::line10) = 120;
    slot(rec1040A::line11) = 1000;
    slot(rec1040A::line15) = 10;
    slot(rec1040A::line20) = 2000;
    front();
    EXPECT_EQ(slot(rec1040A::w2_wages), 30000);
    EXPECT_EQ(slot(rec1040A::care_benefits), 500);
    EXPECT_EQ(slot(rec1040A::line7), 30500);
    EXPECT_EQ(ReturnTotals[totals::line7_wages], 30500);
    EXPECT_EQ(slot(rec1040A::line12), 3000);
    EXPECT_EQ(slot(rec1040A::line13), -3000);
    EXPECT_EQ(slot(rec1040A::line16a), 900);
    EXPECT_EQ(slot(rec1040A::line16b), 400);
    EXPECT_EQ(slot(rec1040A::line17a), 800);
    EXPECT_EQ(slot(rec1040A::line17b), 600);
    EXPECT_EQ(slot(rec1040A::line19), -100);
    EXPECT_EQ(slot(rec1040A::line21a), 9000);
    EXPECT_EQ(slot(rec1040A::line21b), 1500);
    EXPECT_EQ(text(11, 1), "*");
    EXPECT_EQ(text(36, 21), "JURY DUTY            ");
    EXPECT_EQ(slot(rec1040A::line22), 75);
    // 30,500 + 300 + 200 + 120 + 1,000 + 3,000 - 3,000 + 10 + 600 + 250 - 100
    // + 2,000 + 400 (16b) + 75 (22) = 35,355, and 1,500 of benefits.
    EXPECT_EQ(slot(rec1040A::line23), 36855);
    EXPECT_EQ(ReturnTotals[totals::total_income], 36855);
    EXPECT_EQ(ReturnTotals[18], 35355 + 50);  // without 21b, with 8b
    EXPECT_EQ(ReturnTotals[21], 120);
    EXPECT_EQ(slot(rec1040A::line31), 36855);
    EXPECT_EQ(ReturnTotals[totals::agi], 36855);
    // No taxable benefits: 21a stays 0 whatever the benefits.
    ReturnTotals[103] = 0;
    front();
    EXPECT_EQ(slot(rec1040A::line21a), 0);
}

TEST_F(Form1040, AdjustmentsToIncome) {
    ReturnTotals[totals::wages[person::taxpayer]] = 40000;
    ReturnTotals[104] = 2000;  // IRA deductions
    ReturnTotals[105] = 1500;
    ReturnTotals[74] = 1;      // self-employment tax 1 + 2: one half 1.5 is 2
    ReturnTotals[75] = 2;
    slot(rec1040A::line26) = 300;
    slot(rec1040A::keogh[person::taxpayer]) = 1000;
    slot(rec1040A::keogh[person::spouse]) = 400;
    slot(rec1040A::line28) = 50;
    slot(rec1040A::line29) = 6000;
    front();
    EXPECT_EQ(slot(rec1040A::line24a), 2000);
    EXPECT_EQ(slot(rec1040A::line24b), 1500);
    EXPECT_EQ(slot(rec1040A::line25), 2);
    EXPECT_EQ(slot(rec1040A::line27), 1400);
    EXPECT_EQ(ReturnTotals[23], 1000);
    EXPECT_EQ(ReturnTotals[24], 400);
    EXPECT_EQ(ReturnTotals[33], 50);
    EXPECT_EQ(slot(rec1040A::line30), 2000 + 1500 + 2 + 300 + 1400 + 50 + 6000);
    EXPECT_EQ(ReturnTotals[19], 2 + 300 + 1400 + 50 + 6000);  // without the IRA deductions
    EXPECT_EQ(slot(rec1040A::line31), 40000 - 11252);
    EXPECT_EQ(ReturnTotals[totals::agi], 28748);
}

TEST_F(Form1040, AdjustedGrossIncomeMayBeNegative) {
    slot(rec1040A::line29) = 500;
    front();
    EXPECT_EQ(slot(rec1040A::line23), 0);
    EXPECT_EQ(slot(rec1040A::line31), -500);
    EXPECT_EQ(ReturnTotals[totals::agi], -500);
}

TEST_F(Form1040, FrontPageSumsPastThirtyTwoBitsAreClamped) {
    ReturnTotals[totals::wages[person::taxpayer]] = INT32_MAX;
    ReturnTotals[totals::wages[person::spouse]] = INT32_MAX;
    ReturnTotals[92] = INT32_MAX;
    slot(rec1040A::line11) = INT32_MAX;
    slot(rec1040A::line29) = INT32_MIN;  // an adjustment no field can hold
    front();
    EXPECT_EQ(slot(rec1040A::w2_wages), INT32_MAX);
    EXPECT_EQ(slot(rec1040A::line7), INT32_MAX);
    EXPECT_EQ(slot(rec1040A::line23), INT32_MAX);
    EXPECT_EQ(slot(rec1040A::line30), INT32_MIN);
    EXPECT_EQ(slot(rec1040A::line31), INT32_MAX);
}

// The description beside line 30 through a run of entries, as a user
// changes the performing-artist expenses, the other adjustments and the text.
TEST_F(Form1040, TheDescriptionBesideLine30) {
    struct Step {
        const char *name;
        int32_t artist, other;
        const char *typed;  // typed into positions 85-99 first, or null
        const char *description;
        int32_t line30;
        bool raises5;
    };
    const Step steps[] = {
        {"artist 500, other 100, empty", 500, 100, nullptr, "QPA        600.", 600, false},
        {"artist 700", 700, 100, nullptr, "QPA        800.", 800, false},
        {"a description of the user's", 700, 100, "MISC           ", "MISC       800.", 800, true},
        {"a shorter amount leaves no digits behind", 0, 5, nullptr, "MISC         5.", 5, false},
        {"typed over by QPA text", 500, 0, "QPA            ", "QPA        500.", 500, false},
        {"artist back to 0 clears QPA; other written alone", 0, 100, nullptr, "           100.", 100, false},
        {"artist again over an amount only", 50, 100, nullptr, "QPA        150.", 150, false},
        {"nothing left: the amount disappears", 0, 0, "RENTAL         ", "RENTAL         ", 0, false},
        {"a negative other adjustment", 0, -1234, nullptr, "RENTAL (1,234.)", -1234, false},
        {"a description ending in a digit stays", 0, 0, "SEE STATEMENT 4", "SEE STATEMENT 4", 0, false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        ReturnTotals[78] = s.artist;
        slot(rec1040A::other_adjustments) = s.other;
        if (s.typed) setText(85, s.typed);
        collecting(front);
        EXPECT_EQ(text(85, 15), s.description);
        EXPECT_EQ(slot(rec1040A::performing_artist), s.artist);
        EXPECT_EQ(slot(rec1040A::line30_written), s.line30);
        EXPECT_EQ(slot(rec1040A::line30), s.line30);
        EXPECT_EQ(raised(5), s.raises5);
        front();  // on the screen: the same lines, nothing collected
        EXPECT_EQ(text(85, 15), s.description);
    }
}

// Every entered line keeps its entry through both handlers, and every line
// the handlers compute is display-only on the screens: a screen field on a
// wrong slot shows up here. The two descriptions that take an amount at
// their right end (beside lines 30 and 53) are left out.
TEST_F(Form1040, TheHandlersNeverOverwriteAnEnteredField) {
    for (const char *name : {"E", "I", "A", "T", "C", "O", "P"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        clearRecord(&MainRecord);
        int count = e.image[0];
        for (int n = 1; n <= count; n++) {
            DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
            if (!f.input) continue;
            if (isNumericType(f.type))
                MainRecord.numbers[f.offset] = 7;
            else
                memset(MainRecord.strings + f.offset - 1, 'N', static_cast<size_t>(f.width));
        }
        e.handler(ShellReturn, EV_RECALC);
        for (int n = 1; n <= count; n++) {
            SCOPED_TRACE(n);
            DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
            if (!f.input) continue;
            bool takesAmount = (std::string(name) == "A" && f.offset == 85) ||
                               (std::string(name) == "O" && f.offset == 21);
            if (isNumericType(f.type)) {
                EXPECT_EQ(MainRecord.numbers[f.offset], 7);
            } else if (!takesAmount) {
                EXPECT_EQ(text(f.offset, f.width), std::string(static_cast<size_t>(f.width), 'N'));
            }
        }
    }
}

// The subject index sends the cursor to the first input field after its
// field number n; these are its subjects of screens E to P.
TEST(Form1040Screens, FieldOrderAgreesWithTheSubjectIndex) {
    struct Subject {
        const char *screen;
        const char *subject;
        int field;
        bool numeric;
        int offset;  // slot, or text position
    };
    const Subject subjects[] = {
        {"E", "Yourself exemption", 0, false, 1},
        {"E", "Spouse exemption", 1, false, 2},
        {"E", "Dependents", 6, false, 101},
        {"I", "Alimony received", 7, true, 5},
        {"I", "Other gains (losses) Form 4797", 11, true, 8},
        {"I", "Unemployment compensation", 18, true, 12},
        {"A", "Self-employed health insurance deduction", 4, true, 25},
        {"A", "Penalty on early withdrawal of savings", 8, true, 27},
        {"A", "Alimony paid", 9, false, 73},
        {"T", "Exemption - 65 or over", 1, false, 1},
        {"T", "Exemption - Blind", 2, false, 2},
        {"T", "Dependent on another's return", 6, false, 5},
        {"T", "Separate return & spouse itemizes", 10, false, 6},
        {"T", "Elect itemized deductions", 13, false, 8},
        {"T", "Additional taxes - Form 8814", 25, true, 8},
        {"T", "Additional taxes - Form 4970", 26, true, 10},
        {"T", "Additional taxes - Form 4972", 27, true, 11},
        {"C", "Foreign tax credit - Form 1116", 5, true, 22},
        {"C", "Other credits - Form 3800", 6, true, 24},
        {"C", "Other credits - Form 8396", 7, true, 25},
        {"C", "Other credits - Form 8801", 8, true, 26},
        {"C", "Other credits - misc forms", 9, false, 57},
        {"O", "Recapture taxes - Form 4255", 3, true, 74},
        {"O", "Recapture taxes - Form 8611", 4, true, 75},
        {"O", "Recapture taxes - Form 8828", 5, true, 76},
        {"O", "RRTA tax on tips", 8, true, 71},
        {"O", "Tax on IRA/retirement - Form 5329", 10, true, 38},
        {"O", "Other Taxes", 12, false, 21},
        {"P", "1993 estimated tax pmts", 5, true, 42},
        {"P", "Extension request - Form 4868", 7, true, 44},
        {"P", "Reg investment co. credit - Form 2439", 10, true, 83},
        {"P", "Credit for Fed tax on fuels - Form 4136", 11, true, 84},
        {"P", "Refund", 16, true, 82},
        {"P", "Estimated tax penalty", 19, true, 56},
    };
    for (const Subject &s : subjects) {
        SCOPED_TRACE(std::string(s.screen) + ": " + s.subject);
        ASSERT_TRUE(findScreen(s.screen));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        int n = s.field + 1;
        while (n <= e.image[0] && !decodeFieldDesc(e.fields[n - 1]).input) n++;
        ASSERT_LE(n, e.image[0]) << "no input field after " << s.field;
        DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
        EXPECT_EQ(isNumericType(f.type), s.numeric);
        EXPECT_EQ(f.offset, s.offset);
    }
}

// ------------------------------------------------------------- sessions

// A W-2 entered as its screen would enter it: letter, person, wages and
// federal tax withheld in cents.
void storeW2(char letter, char person, int32_t wagesCents, int32_t withheldCents) {
    ScreenKey[5] = letter;
    char key[7] = "W010  ";
    key[5] = letter;
    setCurrentRecord(&MainRecord);
    GetRec(&MainRecord, key);
    w2Handler(ShellReturn, EV_LOADED);
    w2Handler(ShellReturn, EV_RECALC);
    MainRecord.strings[1] = person;
    MainRecord.numbers[12] = wagesCents;
    MainRecord.numbers[11] = withheldCents;
    MainRecord.modified = 1;
    w2Handler(ShellReturn, EV_RECALC);
    PutRec(&MainRecord, 0);
}

class Form1040Session : public ReturnSession {
  protected:
    void openReturnWithStatus(const char *name, int status) {
        openNewReturn(name);
        GetRec(&HeaderRecord, "0010");
        ReturnTotals[totals::filing_status] = status;
        setFilingStatus(ShellReturn, status);
    }
};

// A married couple filing jointly with two children, typed into every page:
// wages 50,000 (withheld 5,000) and 20,000 (1,000); alimony received 1,000;
// penalty on early withdrawal 200 and alimony paid 3,000; the spouse is 65.
// By hand: income 71,000, adjustments 3,200, AGI 67,800; standard deduction
// 6,200 + 700 = 6,900; exemptions 4 x 2,350 = 9,400; taxable 51,500; Tax
// Table row 51,500-51,550 (x = 51,525): 5,535 + 28 % of 14,625 = 9,630;
// withheld 6,000: 3,630 owed.
TEST_F(Form1040Session, AJointReturnTypedIntoTheScreensOwesTheTaxLessWithholding) {
    openReturnWithStatus("JOINT", 2);
    storeW2('A', 'T', 5000000, 500000);
    storeW2('B', 'S', 2000000, 100000);
    goTo("E");
    headlessType("Y\nY\n2\n\n\nANN DOE\n\n123-45-6789\nDAUGHTER\n12\nBOB DOE\nY\n\nSON\n3\n");
    headlessCheck([&] {
        EXPECT_EQ(screenName(), "E    ");
        EXPECT_EQ(amountAt(6, 72), "2");
        EXPECT_EQ(amountAt(22, 72), "4");
        EXPECT_EQ(headlessRow(13).substr(4, 7), "ANN DOE");
        // The under-age-1 box takes the Y typed: stored "Y", shown checked.
        EXPECT_EQ(headlessRow(14).substr(24, 1), "X");
        EXPECT_EQ(ReturnTotals[totals::total_exemptions], 4);
    });
    headlessKey(K_PGDN);
    headlessType("\n1000\n");  // line 10 left blank, line 11
    headlessCheck([&] {
        EXPECT_EQ(screenName(), "I    ");
        EXPECT_EQ(amountAt(3, 55), "70,000");
        EXPECT_EQ(amountAt(5, 69), "70,000");
        EXPECT_EQ(MainRecord.numbers[rec1040A::line11], 1000);  // shown as typed until redrawn
        EXPECT_EQ(amountAt(22, 69), "71,000");
    });
    headlessKey(K_PGDN);
    headlessType("\n\n\n200\n987-65-4321\n3000\n");  // 26, Keogh, Keogh, 28, SSN, 29
    headlessCheck([&] {
        EXPECT_EQ(screenName(), "A    ");
        EXPECT_EQ(amountAt(3, 69), "71,000");
        EXPECT_EQ(headlessRow(13).substr(34, 11), "987-65-4321");
        EXPECT_EQ(amountAt(17, 69), "3,200");
        EXPECT_EQ(amountAt(18, 69), "67,800");
    });
    headlessKey(K_PGDN);
    headlessType("\n\nY\n");  // spouse 65 or older
    headlessCheck([&] {
        EXPECT_EQ(screenName(), "T    ");
        EXPECT_EQ(amountAt(3, 69), "67,800");
        EXPECT_EQ(amountAt(5, 72), "1");
        EXPECT_EQ(amountAt(12, 55), "6,900");
        EXPECT_EQ(amountAt(13, 69), "6,900");
        EXPECT_EQ(amountAt(14, 69), "60,900");
        EXPECT_EQ(amountAt(15, 69), "9,400");
        EXPECT_EQ(amountAt(16, 69), "51,500");
        EXPECT_EQ(headlessRow(17).substr(25, 1), "Y");  // Tax Table
        EXPECT_EQ(amountAt(18, 69), "9,630");
        EXPECT_EQ(amountAt(22, 69), "9,630");
    });
    headlessKeys({K_PGDN, K_PGDN, K_PGDN});  // C, O, P
    headlessCheck([&] {
        EXPECT_EQ(screenName(), "P    ");
        EXPECT_EQ(amountAt(3, 69), "9,630");
        EXPECT_EQ(amountAt(6, 41), "6,000");
        EXPECT_EQ(amountAt(15, 69), "6,000");
        EXPECT_EQ(amountAt(16, 69), "0");
        EXPECT_EQ(amountAt(20, 69), "3,630");
    });
    headlessKeys({altKey('O'), 'C'});  // Complete Calculation
    headlessCheck([&] {
        EXPECT_EQ(screenName(), "CALC ");
        EXPECT_EQ(CalcDiagnostics.count, 0);
        EXPECT_EQ(ReturnTotals[totals::agi], 67800);
        EXPECT_EQ(ReturnTotals[37], 9630);
        EXPECT_EQ(ReturnTotals[38], 3630);
        EXPECT_EQ(stored("1040A ", rec1040A::line31), 67800);
        EXPECT_EQ(stored("1040B ", rec1040B::line64), 3630);
        EXPECT_EQ(stored("1040B ", rec1040B::line38), 9630);
    });
    run();
}

// A single wage earner with a refund, part of it applied to 1994: wages
// 30,000, withheld 4,000, estimated payments 300, 160 to apply. By hand:
// taxable 30,000 - 3,700 - 2,350 = 23,950, tax 3,840 (Tax Table row
// 23,950-24,000); payments 4,300; overpaid 460: 300 refunded, 160 applied.
TEST_F(Form1040Session, ASingleWageEarnerGetsTheRefundLessTheAmountApplied) {
    openReturnWithStatus("SINGLE", 1);
    storeW2('A', 'T', 3000000, 400000);
    goTo("E");
    headlessType("Y\n");
    headlessKeys({K_PGDN, K_PGDN, K_PGDN, K_PGDN, K_PGDN, K_PGDN});  // I, A, T, C, O, P
    headlessType("\n\n300\n\n\n\n\n160\n");  // 1099 box, other withheld, 55, 57, 58b, 2439, 4136, apply
    headlessCheck([&] {
        EXPECT_EQ(screenName(), "P    ");
        EXPECT_EQ(amountAt(3, 69), "3,840");
        EXPECT_EQ(amountAt(7, 55), "4,000");
        EXPECT_EQ(amountAt(8, 55), "300");
        EXPECT_EQ(amountAt(15, 69), "4,300");
        EXPECT_EQ(amountAt(16, 69), "460");
        EXPECT_EQ(amountAt(17, 69), "300");
        EXPECT_EQ(amountAt(18, 55), "160");
        EXPECT_EQ(amountAt(19, 55), "160");
        EXPECT_EQ(amountAt(20, 69), "0");
        EXPECT_EQ(ReturnTotals[38], -300);
    });
    headlessKeys({altKey('O'), 'C'});
    headlessCheck([&] {
        EXPECT_EQ(CalcDiagnostics.count, 0);
        EXPECT_EQ(ReturnTotals[38], -300);
        EXPECT_EQ(ReturnTotals[39], 160);
        EXPECT_EQ(stored("1040B ", rec1040B::line62), 300);
    });
    run();
}

// Without line 6a or 33b the complete calculation says so; checking 33b on
// screen T as a dependent with wages of 2,000 gives the dependent's standard
// deduction and no diagnostic.
TEST_F(Form1040Session, NeitherSixANorThirtyThreeBIsReportedByTheCalculation) {
    openReturnWithStatus("DEPEND", 1);
    storeW2('A', 'T', 200000, 10000);
    headlessKeys({altKey('O'), 'C'});
    // Wages of 2,000 may also earn the earned income credit: its reminder
    // follows, raised later in the calculation.
    headlessCheck([&] {
        EXPECT_EQ(screenName(), "CALC ");
        ASSERT_EQ(CalcDiagnostics.count, 2);
        EXPECT_EQ(CalcDiagnostics.codes[0], 27);
        EXPECT_EQ(CalcDiagnostics.codes[1], diag::may_qualify_eic);
        EXPECT_EQ(headlessRowTrim(3), "Form 1040: Neither line 6a or line 33b checked");
    });
    run();
    goTo("T");
    headlessType("\n\n\n\nY\n");  // 33b
    headlessCheck([&] {
        EXPECT_EQ(screenName(), "T    ");
        EXPECT_EQ(amountAt(7, 31), "2,000");
        EXPECT_EQ(amountAt(7, 69), "2,000");
        EXPECT_EQ(amountAt(12, 55), "2,000");
        EXPECT_EQ(amountAt(15, 69), "0");  // no exemption claimed on 6a
        EXPECT_EQ(amountAt(16, 69), "0");
    });
    headlessKeys({altKey('O'), 'C'});
    headlessCheck([&] {
        ASSERT_EQ(CalcDiagnostics.count, 1);
        EXPECT_EQ(CalcDiagnostics.codes[0], diag::may_qualify_eic);  // the earned income credit's reminder alone
    });
    run();
}

}  // namespace
