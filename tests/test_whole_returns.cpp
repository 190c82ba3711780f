// Three whole returns typed through the screens, from the return list to the
// complete calculation, with the Form 1040 lines checked against figures
// worked out by hand from the 1993 rules (the working is beside each case).
#include "calc/complete.h"
#include "calc/lines.h"
#include "forms/f1040.h"
#include "tests/whole_return.h"

namespace {

class WholeReturn : public ReturnSession {
  protected:
    WholeReturn() { checkTheSecondCalculation = true; }
};

// Single, two W-2 forms: wages 25,000.00 + 8,000.50 = 33,000.50, rounded once
// to 33,001; withheld 3,000.00 + 900.25 = 3,900. Standard deduction 3,700,
// exemption 2,350: taxable 26,951. Tax Table row 26,950-27,000, midpoint
// 26,975: 3,315 + 28 % of (26,975 - 22,100) = 3,315 + 1,365 = 4,680.
// Owed 4,680 - 3,900 = 780.
TEST_F(WholeReturn, SingleWageEarnerWithTwoW2Forms) {
    newReturn("SINGLE");
    headlessCheck([] { EXPECT_EQ(screenName(), "TPI  "); });
    entries({"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL 62701", "N", "", "PAT LEE", "CLERK", "",
             "", "1"});
    headlessKey(K_PGDN);
    headlessCheck([] { EXPECT_EQ(screenName(), "E    "); });
    entries({"Y"});
    toScreen(altKey('W'), 'W');
    entries({"A"});  // the first W-2
    w2("T", "ACME CORP", "25000.00", "3000.00", "1550.00", "362.50");
    headlessKey(K_F2);  // another W-2: the list, then the letter typed into it
    entries({"B"});
    w2("T", "BETA LLC", "8000.50", "900.25", "496.03", "116.01");
    toScreen(altKey('O'), 'C');  // Complete Calculation
    headlessCheck([] { EXPECT_EQ(screenName(), "CALC "); });
    toScreen(altKey('1'), 'P');
    headlessCheck([] {
        EXPECT_EQ(screenName(), "P    ");
        EXPECT_EQ(amountAt(3, 69), "4,680");
        EXPECT_EQ(amountAt(7, 55), "3,900");
        EXPECT_EQ(amountAt(20, 69), "780");
    });
    run();
    EXPECT_EQ(stored("1040A ", 1), 33001);          // line 7
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 33001);  // AGI
    EXPECT_EQ(stored("1040B ", rec1040B::line34), 3700);
    EXPECT_EQ(stored("1040B ", rec1040B::line36), 2350);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 26951);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 4680);
    EXPECT_EQ(stored("1040B ", rec1040B::line53), 4680);
    EXPECT_EQ(stored("1040B ", rec1040B::line54), 3900);
    EXPECT_EQ(stored("1040B ", rec1040B::line58a), 0);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 780);
    EXPECT_EQ(stored("1040B ", rec1040B::line62), 0);
    EXPECT_EQ(ReturnStatus[1], ' ');  // calculated
}

// Married filing jointly, W-2 forms for both: the taxpayer's two employers
// withheld 2,480 + 1,860 = 4,340 social security tax, over the 3,571
// maximum by 769 (line 58a); the spouse's 1,240 is under it. Wages 40,000 +
// 30,000 + 20,000 = 90,000; withheld 9,000 + 5,000 + 3,000 = 17,000.
// Standard deduction 6,200, exemptions 2 x 2,350 = 4,700: taxable 79,100.
// Tax Table midpoint 79,125: 5,535 + 28 % of (79,125 - 36,900) = 5,535 +
// 11,823 = 17,358. Payments 17,000 + 769 = 17,769: refund 411.
TEST_F(WholeReturn, MarriedFilingJointlyWithExcessSocialSecurity) {
    newReturn("JOINT");
    entries({"CHRIS & SAM DOE", "111-22-3333", "5 OAK ST", "444-55-6666", "PEORIA IL 61602", "Y", "Y", "CHRIS DOE",
             "ENGINEER", "SAM DOE", "TEACHER", "2"});
    headlessKey(K_PGDN);
    entries({"Y", "Y"});
    toScreen(altKey('W'), 'W');
    entries({"A"});
    w2("T", "FIRST CO", "40000.00", "9000.00", "2480.00", "580.00");
    headlessKey(K_F2);
    entries({"B"});
    w2("T", "SECOND CO", "30000.00", "5000.00", "1860.00", "435.00");
    headlessKey(K_F2);
    entries({"C"});
    w2("S", "THIRD CO", "20000.00", "3000.00", "1240.00", "290.00");
    toScreen(altKey('O'), 'C');
    toScreen(altKey('1'), 'P');
    headlessCheck([] {
        EXPECT_EQ(screenName(), "P    ");
        EXPECT_EQ(amountAt(3, 69), "17,358");
        EXPECT_EQ(amountAt(11, 55), "769");
        EXPECT_EQ(amountAt(15, 69), "17,769");
        EXPECT_EQ(amountAt(17, 69), "411");
    });
    run();
    EXPECT_EQ(ReturnTotals[totals::wages[person::taxpayer]], 70000);
    EXPECT_EQ(ReturnTotals[totals::wages[person::spouse]], 20000);
    EXPECT_EQ(ReturnTotals[totals::excess_ss_withheld], 769);
    EXPECT_EQ(stored("1040A ", 59), 2);  // 6e
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 90000);
    EXPECT_EQ(stored("1040B ", rec1040B::line36), 4700);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 79100);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 17358);
    EXPECT_EQ(stored("1040B ", rec1040B::line58a), 769);
    EXPECT_EQ(stored("1040B ", rec1040B::line60), 17769);
    EXPECT_EQ(stored("1040B ", rec1040B::line61), 411);
    EXPECT_EQ(stored("1040B ", rec1040B::line62), 411);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 0);
    EXPECT_EQ(ReturnTotals[38], -411);
}

// Head of household with one child: wages 21,000, withheld 2,500. Standard
// deduction 5,450, exemptions 2 x 2,350 = 4,700: taxable 10,850. Tax Table
// midpoint 10,875 x 15 % = 1,631.25: 1,631. Withholding is larger than the
// tax: overpaid and refunded 2,500 - 1,631 = 869.
TEST_F(WholeReturn, HeadOfHouseholdWithADependentGetsARefund) {
    newReturn("HOUSE");
    entries({"ROBIN ROE", "222-33-4444", "9 ELM ST", "", "AUSTIN TX 78701", "N", "", "ROBIN ROE", "NURSE", "", "",
             "4"});
    headlessKey(K_PGDN);
    entries({"Y", "", "1", "", "", "MARY ROE", "", "555-66-7777", "DAUGHTER", "12"});
    toScreen(altKey('W'), 'W');
    entries({"A"});
    w2("T", "CITY HOSPITAL", "21000.00", "2500.00", "1302.00", "304.50");
    toScreen(altKey('O'), 'C');
    toScreen(altKey('1'), 'P');
    headlessCheck([] {
        EXPECT_EQ(amountAt(3, 69), "1,631");
        EXPECT_EQ(amountAt(16, 69), "869");
        EXPECT_EQ(amountAt(17, 69), "869");
        EXPECT_EQ(amountAt(20, 69), "0");
    });
    run();
    EXPECT_EQ(ReturnTotals[totals::filing_status], 4);
    EXPECT_EQ(stored("1040A ", 59), 2);
    EXPECT_EQ(stored("1040B ", rec1040B::line34), 5450);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 10850);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 1631);
    EXPECT_EQ(stored("1040B ", rec1040B::line62), 869);
    EXPECT_EQ(ReturnTotals[38], -869);
}

}  // namespace
