// Six whole returns typed through the screens, from the return list to the
// complete calculation: the earned income credit (basic; health insurance
// and a child born in 1993), a retired couple's pension and social security,
// Schedule R, child care with employer benefits, and an IRA contributor in
// the phase-out. The Form 1040 lines are checked against figures worked out
// by hand from the 1993 forms and the 1993 EIC Table (the working is beside
// each case), and the forms' printed pages against golden files.
#include <string>

#include "calc/complete.h"
#include "calc/lines.h"
#include "forms/f1040.h"
#include "forms/f2441.h"
#include "forms/f8606.h"
#include "forms/schr.h"
#include "print/printers.h"
#include "schema.h"
#include "storage/prefs.h"
#include "tests/golden.h"
#include "tests/whole_return.h"
#include "worksheets/eic.h"
#include "worksheets/ira.h"
#include "worksheets/pension.h"
#include "worksheets/socsec.h"

namespace {

class CreditReturn : public ReturnSession {
  protected:
    CreditReturn() { checkTheSecondCalculation = true; }
    void SetUp() override {
        ReturnSession::SetUp();
        copyPrinterType(Options, 10);  // IBM ProPrinter: the golden files hold its codes
    }
    static void firstW2(const char *person, const char *employer, const char *wages, const char *federal,
                        const char *ssTax, const char *medicareTax) {
        toScreen(altKey('W'), 'W');
        entries({"A"});
        w2(person, employer, wages, federal, ssTax, medicareTax);
    }
    // Expect the complete calculation to have listed no diagnostic.
    static void noDiagnostics() {
        headlessCheck([] {
            EXPECT_STREQ(ScreenTable[CurrentScreen].name, "CALC ");
            EXPECT_EQ(CalcDiagnostics.count, 0) << (CalcDiagnostics.count ? CalcDiagnostics.codes[0] : 0);
            EXPECT_EQ(ReturnStatus[1], ' ');
        });
    }
};

// Married filing jointly, two children, wages 15,000 (withheld 300).
// Standard deduction 6,200 and 4 x 2,350 = 9,400 of exemptions leave no
// taxable income: tax 0. Earned income 15,000 is in the EIC Table's row
// 15,000-15,049 for two children: 1,511 less 13.93 % of the 2,825 from
// 12,200 to the middle 15,025 gives 1,117.73, the table's 1,118; the AGI is
// the same row. No health insurance, no child born in 1993: credit 1,118.
// Payments 300 + 1,118 = 1,418, all refunded.
TEST_F(CreditReturn, MarriedCoupleWithTwoChildrenAndLowWagesTakesTheBasicCredit) {
    newReturn("GARCIA");
    entries({"JOSE & MARIA GARCIA", "111-22-3333", "12 PINE ST", "222-33-4444", "FRESNO CA 93701", "N", "N",
             "JOSE GARCIA", "FARM WORKER", "MARIA GARCIA", "HOMEMAKER", "2"});
    headlessKey(K_PGDN);
    entries({"Y", "Y", "2", "", "", "ANA GARCIA", "", "333-44-5555", "DAUGHTER", "12", "LUIS GARCIA", "",
             "444-55-6666", "SON", "12"});
    firstW2("T", "VALLEY FARMS", "15000.00", "300.00", "930.00", "217.50");
    toScreen(altKey('W'), 'E');
    headlessCheck([] { EXPECT_STREQ(ScreenTable[CurrentScreen].name, "EIC  "); });
    entries({"Y", "Y"});
    headlessKey(K_PGDN);
    entries({"ANA GARCIA", "86", "N", "N", "333-44-5555", "DAUGHTER", "12", "LUIS GARCIA", "89", "N", "N",
             "444-55-6666", "SON", "12", "N"});
    calculate();
    noDiagnostics();
    toScreen(altKey('1'), 'P');
    headlessCheck([] {
        EXPECT_EQ(amountAt(3, 69), "0");        // 53 total tax
        EXPECT_EQ(amountAt(9, 55), "1,118");    // 56 earned income credit
        EXPECT_EQ(amountAt(15, 69), "1,418");   // 60 total payments
        EXPECT_EQ(amountAt(17, 69), "1,418");   // 62 refunded
    });
    run();
    EXPECT_EQ(stored("W030  ", recW030::earned_income), 15000);
    EXPECT_EQ(stored("W030  ", recW030::basic_on_earned), 1118);
    EXPECT_EQ(stored("W030  ", recW030::basic_on_agi), 1118);
    EXPECT_EQ(stored("W030  ", recW030::total_credit), 1118);
    EXPECT_EQ(storedText("W030  ", recW030::earned_income_test.position, 5), "YYYYY");
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 15000);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 0);
    EXPECT_EQ(stored("1040B ", rec1040B::line53), 0);
    EXPECT_EQ(stored("1040B ", rec1040B::line56), 1118);
    EXPECT_EQ(stored("1040B ", rec1040B::line60), 1418);
    EXPECT_EQ(stored("1040B ", rec1040B::line62), 1418);
}

// Head of household, one daughter born in 1993, wages 13,000 (withheld 500),
// 300 of health insurance for her. Taxable 13,000 - 5,450 - 2 x 2,350 =
// 2,850; Tax Table row 2,850-2,875 at 15 % of 2,862.50: 429. EIC Table row
// 13,000-13,049 (middle 13,025), one child: 1,434 less 13.21 % of 825 =
// 1,324.77, 1,325; health insurance 465 less 4.285 % of 825 = 429.72, 430,
// held to the 300 paid; child born in 1993 388 less 3.57 % of 825 = 358.04,
// 358. The AGI is the same row. Credit 1,325 + 300 + 358 = 1,983; payments
// 500 + 1,983 = 2,483; refund 2,483 - 429 = 2,054.
TEST_F(CreditReturn, HeadOfHouseholdWithABabyAndHealthInsuranceTakesAllThreeCredits) {
    newReturn("BROWN");
    entries({"LISA BROWN", "555-66-7777", "8 MAPLE AVE", "", "DAYTON OH 45402", "N", "", "LISA BROWN", "CASHIER", "",
             "", "4"});
    headlessKey(K_PGDN);
    entries({"Y", "", "1", "", "", "EMMA BROWN", "Y", "", "DAUGHTER", "12"});
    firstW2("T", "CITY MARKET", "13000.00", "500.00", "806.00", "188.50");
    toScreen(altKey('W'), 'E');
    entries({"Y", "Y"});
    headlessKey(K_PGDN);
    entries({"EMMA BROWN", "93", "", "", "", "DAUGHTER", "12", "", "", "", "", "", "", "", "N"});
    headlessKey(K_PGDN);  // EIC3
    headlessKey(K_PGDN);  // EIC4: the premiums
    entries({"300"});
    calculate();
    noDiagnostics();
    // The worksheet after the calculation, which carried line 7 and the AGI.
    toScreen(altKey('W'), 'E');
    headlessKeys({K_PGDN, K_PGDN, K_PGDN});
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "EIC4 ");
        EXPECT_EQ(amountAt(8, 69), "430");
        EXPECT_EQ(amountAt(10, 69), "300");
        EXPECT_EQ(amountAt(16, 69), "358");
        EXPECT_EQ(amountAt(19, 69), "1,983");
    });
    printTo("EIC.TXT");
    run();
    EXPECT_EQ(stored("W030  ", recW030::basic_credit), 1325);
    EXPECT_EQ(stored("W030  ", recW030::health_smaller), 430);
    EXPECT_EQ(stored("W030  ", recW030::health_credit), 300);
    EXPECT_EQ(stored("W030  ", recW030::extra_credit), 358);
    EXPECT_EQ(stored("W030  ", recW030::total_credit), 1983);
    EXPECT_EQ(stored("1040B ", rec1040B::line34), 5450);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 2850);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 429);
    EXPECT_EQ(stored("1040B ", rec1040B::line53), 429);
    EXPECT_EQ(stored("1040B ", rec1040B::line56), 1983);
    EXPECT_EQ(stored("1040B ", rec1040B::line62), 2054);
    expectGolden("SCHEIC_PROOF.TXT", readBytes("EIC.TXT"));
}

// Married filing jointly, both 65. Her part-time W-2: 12,000 (withheld
// 1,200). His pension: 18,000 received, cost 24,000 at age 62 (240
// payments: 100.00 a month), 12 months: 1,200 excluded (2,400 excluded
// before leaves 21,600, more than that): taxable 16,800. Other income: jury
// duty 150.00 and a prize 25.49 = 175.49, so 175, line 22 "SCHEDULE
// ATTACHED". Social security 7,000 + 5,000 = 12,000: one half 6,000; lines
// 7-20 and 22 without 21b: 12,000 + 16,800 + 175 = 28,975; 34,975 over the
// joint base of 32,000 by 2,975; one half 1,487.50, so 1,488 taxable (at
// most 6,000). Line 23 28,975 + 1,488 = 30,463 = AGI. Standard deduction
// 6,200 + 2 x 700 = 7,600, exemptions 4,700: taxable 18,163; Tax Table row
// 18,150-18,200 at 15 % of 18,175: 2,726.25, so 2,726. Owed 2,726 - 1,200 =
// 1,526.
TEST_F(CreditReturn, RetiredCoupleWithAPensionAndPartlyTaxableSocialSecurity) {
    newReturn("MILLER");
    entries({"ROBERT & JEAN MILLER", "777-88-9999", "44 OAK LANE", "888-99-0000", "TUCSON AZ 85701", "Y", "Y",
             "ROBERT MILLER", "RETIRED", "JEAN MILLER", "RETIRED", "2"});
    headlessKey(K_PGDN);
    entries({"Y", "Y"});
    firstW2("S", "TOWN LIBRARY", "12000.00", "1200.00", "744.00", "174.00");
    toScreen(altKey('1'), 'T');
    entries({"Y", "", "Y"});  // 33a: both 65 or older
    toScreen(altKey('W'), 'P');
    headlessCheck([] { EXPECT_STREQ(ScreenTable[CurrentScreen].name, "WP   "); });
    entries({"ACME PENS", "", "", "18000", "", "", "24000", "", "", "62", "", "", "12", "", "", "", "", "", "2400"});
    headlessCheck([] {
        EXPECT_EQ(amountAt(9, 46), "100.00");  // monthly exclusion
        EXPECT_EQ(amountAt(17, 46), "1,200");  // tax-free part
        EXPECT_EQ(amountAt(20, 46), "16,800");
    });
    toScreen(altKey('W'), 'O');
    entries({"JURY DUTY", "150.00", "PRIZE", "25.49"});
    toScreen(altKey('W'), 'S');
    entries({"ROBERT SSA-1099", "7000", "JEAN SSA-1099", "5000"});
    calculate();
    noDiagnostics();
    toScreen(altKey('1'), 'I');
    headlessCheck([] {
        EXPECT_EQ(amountAt(16, 55), "18,000");  // 17a
        EXPECT_EQ(amountAt(16, 69), "16,800");  // 17b
        EXPECT_EQ(amountAt(20, 55), "12,000");  // 21a
        EXPECT_EQ(amountAt(20, 69), "1,488");   // 21b
        EXPECT_EQ(headlessRow(21).substr(40, 17), "SCHEDULE ATTACHED");
        EXPECT_EQ(amountAt(21, 69), "175");     // 22
        EXPECT_EQ(amountAt(22, 69), "30,463");  // 23
    });
    toScreen(altKey('W'), 'P');
    printTo("PENSION.TXT");
    toScreen(altKey('W'), 'S');
    printTo("SOCSEC.TXT");
    toScreen(altKey('W'), 'O');
    printTo("OTHINC.TXT");
    run();
    EXPECT_EQ(stored("W040  ", recW040::payments[recW040::annuity::a]), 240);
    EXPECT_EQ(stored("W040  ", recW040::monthly_cents[recW040::annuity::a]), 10000);
    EXPECT_EQ(stored("W040  ", recW040::cost_left[recW040::annuity::a]), 21600);
    EXPECT_EQ(stored("W040  ", recW040::total_taxable), 16800);
    EXPECT_EQ(stored("W050  ", recW050::other_income), 28975);
    EXPECT_EQ(stored("W050  ", recW050::line7), 34975);
    EXPECT_EQ(stored("W050  ", recW050::base_amount), 32000);
    EXPECT_EQ(stored("W050  ", recW050::taxable_benefits), 1488);
    EXPECT_EQ(stored("1040A ", rec1040A::line22), 175);
    EXPECT_EQ(stored("1040A ", rec1040A::line23), 30463);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 30463);
    EXPECT_EQ(stored("1040B ", rec1040B::line34), 7600);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 18163);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 2726);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 1526);
    expectGolden("PENSION_PROOF.TXT", readBytes("PENSION.TXT"));
    expectGolden("SOCSEC_PROOF.TXT", readBytes("SOCSEC.TXT"));
    expectGolden("OTHINC_PROOF.TXT", readBytes("OTHINC.TXT"));
}

// Single, 65. State pension 10,000, no cost: all taxable. Social security
// 2,400: 1,200 + 10,000 is under 25,000, none taxable (line 21a left
// blank). AGI 10,000; standard deduction 3,700 + 900 = 4,600, exemption
// 2,350: taxable 3,050; Tax Table row 3,050-3,100 at 15 % of 3,075:
// 461.25, so 461. Schedule R, box 1: 5,000 less the 2,400 of nontaxable
// benefits and one half of the 2,500 by which the AGI passes 7,500 (1,250):
// 1,350; 15 % is 202.50, so 203. Tax 461 - 203 = 258; 300 withheld on Form
// 1099: refund 42.
TEST_F(CreditReturn, SingleFilerOver65TakesTheCreditForTheElderly) {
    newReturn("CARTER");
    entries({"HELEN CARTER", "999-00-1111", "3 ELM CT", "", "MESA AZ 85201", "N", "", "HELEN CARTER", "RETIRED", "",
             "", "1"});
    headlessKey(K_PGDN);
    entries({"Y"});
    toScreen(altKey('1'), 'T');
    entries({"Y"});
    toScreen(altKey('1'), 'P');
    entries({"Y", "300"});  // withholding from Form 1099
    toScreen(altKey('W'), 'P');
    entries({"STATE RET", "", "", "10000", "", "", "", "", "", "70", "", "", "12"});
    toScreen(altKey('W'), 'S');
    entries({"HELEN SSA-1099", "2400"});
    toScreen(altKey('S'), 'R');
    headlessCheck([] { EXPECT_STREQ(ScreenTable[CurrentScreen].name, "RQ   "); });
    entries({"Y", "", "", "", ""});
    calculate();
    noDiagnostics();
    toScreen(altKey('S'), 'R');
    headlessKey(K_PGDN);  // RC
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "RC   ");
        EXPECT_EQ(amountAt(10, 55), "2,400");  // 13a
        EXPECT_EQ(amountAt(15, 55), "2,500");  // 16
        EXPECT_EQ(amountAt(18, 69), "1,350");  // 19
        EXPECT_EQ(amountAt(21, 69), "203");    // credit
    });
    printTo("SCHR.TXT");
    run();
    EXPECT_EQ(stored("R010  ", recR010::box), 1);
    EXPECT_EQ(stored("R010  ", recR010::line17), 1250);
    EXPECT_EQ(stored("R010  ", recR010::credit), 203);
    EXPECT_EQ(stored("1040A ", rec1040A::line21a), 0);
    EXPECT_EQ(stored("1040A ", rec1040A::line17b), 10000);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 10000);
    EXPECT_EQ(stored("1040B ", rec1040B::line34), 4600);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 3050);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 461);
    EXPECT_EQ(stored("1040B ", rec1040B::line42), 203);
    EXPECT_EQ(stored("1040B ", rec1040B::line46), 258);
    EXPECT_EQ(stored("1040B ", rec1040B::line54), 300);
    EXPECT_EQ(stored("1040B ", rec1040B::line62), 42);
    expectGolden("SCHR_PROOF.TXT", readBytes("SCHR.TXT"));
}

// Married filing jointly, two children; wages 30,000 and 20,000 (withheld
// 3,000 + 2,000), dependent care benefits of 3,000 from his employer, 6,000
// paid to the day care. Part III: 3,000 excluded (under the expenses, the
// earned incomes and 5,000), nothing taxable; 4,800 less the 3,000 leaves
// 1,800 of the 6,000 - 3,000 = 3,000 expenses for the credit. AGI 50,000:
// .20, credit 360. Taxable 50,000 - 6,200 - 4 x 2,350 = 34,400; Tax Table
// row 34,400-34,450 at 15 % of 34,425: 5,163.75, so 5,164; less 360 is
// 4,804; refund 5,000 - 4,804 = 196. The limit worksheet is not needed:
// 5,000 over the 45,000 exemption at 26 % is 1,300, and 5,164 - 1,300 is
// more than the credit; so no Form 6251 is asked for, though the first run
// of Form 2441 in the calculation has no tax of line 40 yet.
TEST_F(CreditReturn, CoupleWithChildCareExpensesAndEmployerBenefits) {
    newReturn("LEE");
    entries({"DAVID & SUSAN LEE", "121-21-2121", "77 BIRCH RD", "232-32-3232", "AUSTIN TX 78701", "N", "N",
             "DAVID LEE", "ENGINEER", "SUSAN LEE", "NURSE", "2"});
    headlessKey(K_PGDN);
    entries({"Y", "Y", "2", "", "", "AMY LEE", "", "343-43-4343", "DAUGHTER", "12", "TOM LEE", "", "454-54-5454",
             "SON", "12"});
    firstW2("T", "TECH CORP", "30000.00", "3000.00", "1860.00", "435.00");
    headlessKey(K_F2);
    entries({"B"});
    w2("S", "GENERAL HOSPITAL", "20000.00", "2000.00", "1240.00", "290.00");
    toScreen(altKey('R'), 'C');
    headlessCheck([] { EXPECT_STREQ(ScreenTable[CurrentScreen].name, "2441 "); });
    entries({"SUNSHINE DAYCARE", "100 MAIN ST", "AUSTIN TX 78701", "74-1234567", "6000", "", "", "", "", "", "", "",
             "2"});
    headlessKey(K_PGDN);  // 2441B
    headlessKey(K_PGDN);  // 2441C: the benefits
    entries({"3000"});
    calculate();
    noDiagnostics();
    toScreen(altKey('R'), 'C');
    headlessKey(K_PGDN);
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "2441B");
        EXPECT_EQ(amountAt(6, 69), "1,800");   // 4
        EXPECT_EQ(headlessRow(13).substr(75, 4), ".20 ");  // 9
        EXPECT_EQ(amountAt(20, 69), "360");    // to line 41
    });
    printTo("F2441.TXT");
    run();
    EXPECT_EQ(stored("2441A ", rec2441A::line19), 3000);
    EXPECT_EQ(stored("2441A ", rec2441A::line20), 0);
    EXPECT_EQ(stored("2441A ", rec2441A::line25), 1800);
    EXPECT_EQ(stored("2441A ", rec2441A::line7), 1800);
    EXPECT_EQ(stored("2441A ", rec2441A::line9), 20);
    EXPECT_EQ(stored("2441A ", rec2441A::credit), 360);
    EXPECT_EQ(stored("2441A ", rec2441A::ws_tax_less), 3864);
    EXPECT_EQ(stored("2441A ", rec2441A::ws_disallowed), 0);
    EXPECT_EQ(stored("1040A ", rec1040A::line7), 50000);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 34400);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 5164);
    EXPECT_EQ(stored("1040B ", rec1040B::line41), 360);
    EXPECT_EQ(stored("1040B ", rec1040B::line46), 4804);
    EXPECT_EQ(stored("1040B ", rec1040B::line62), 196);
    expectGolden("F2441_PROOF.TXT", readBytes("F2441.TXT"));
}

// Single, covered by a retirement plan at work, wages 31,234 (withheld
// 4,000), 2,000 contributed. Modified AGI 31,234 is 3,766 under the upper
// limit of 35,000: 20 % is 753.20, rounded up to 760 (over the 200
// minimum). Deduction 760 (line 24a), 1,240 nondeductible for Form 8606
// line 1; with a basis of 2,000 from earlier years and no distributions
// the basis is 3,240. AGI 30,474; taxable 30,474 - 3,700 - 2,350 = 24,424;
// Tax Table row 24,400-24,450, middle 24,425: 15 % of 22,100 is 3,315 and
// 28 % of 2,325 is 651: 3,966. Refund 4,000 - 3,966 = 34.
TEST_F(CreditReturn, ActiveParticipantInThePhaseOutWithNondeductibleContributions) {
    newReturn("JOHNSON");
    entries({"MARK JOHNSON", "131-31-3131", "9 CEDAR ST", "", "BOISE ID 83702", "N", "", "MARK JOHNSON", "ACCOUNTANT",
             "", "", "1"});
    headlessKey(K_PGDN);
    entries({"Y"});
    firstW2("T", "AUDIT LLP", "31234.00", "4000.00", "1936.51", "452.89");
    toScreen(altKey('W'), 'I');
    headlessCheck([] { EXPECT_STREQ(ScreenTable[CurrentScreen].name, "WI   "); });
    entries({"Y", "N", "N", "2000"});
    // The taxpayer's Form 8606, made with the nondeductible 1,240 when the
    // worksheet was left: chosen without asking.
    toScreen(altKey('R'), 'H');
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "8606 ");
        EXPECT_EQ(ScreenKey[5], 'T');
        EXPECT_EQ(amountAt(5, 69), "1,240");  // line 1, from the worksheet
    });
    entries({"2000"});
    calculate();
    noDiagnostics();
    toScreen(altKey('W'), 'I');
    headlessCheck([] {
        EXPECT_EQ(amountAt(7, 75), "2");  // worksheet 2
        EXPECT_EQ(amountAt(19, 56), "760");
        EXPECT_EQ(amountAt(21, 56), "760");
        EXPECT_EQ(amountAt(22, 56), "1,240");
    });
    printTo("IRA.TXT");
    toScreen(altKey('R'), 'H');
    printTo("F8606.TXT");
    run();
    EXPECT_EQ(stored("W060  ", recW060::code), 2);
    EXPECT_EQ(stored("W060  ", recW060::modified_agi), 31234);
    EXPECT_EQ(stored("W060  ", recW060::ws2_distance[person::taxpayer]), 3766);
    EXPECT_EQ(stored("W060  ", recW060::deduction[person::taxpayer]), 760);
    EXPECT_EQ(stored("W060  ", recW060::nondeductible[person::taxpayer]), 1240);
    EXPECT_EQ(stored("8606AT", rec8606A::line1), 1240);
    EXPECT_EQ(stored("8606AT", rec8606A::line3), 3240);
    EXPECT_EQ(stored("8606AT", rec8606A::line12), 3240);
    EXPECT_EQ(stored("1040A ", rec1040A::line24a), 760);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 30474);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 24424);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 3966);
    EXPECT_EQ(stored("1040B ", rec1040B::line62), 34);
    expectGolden("IRA_PROOF.TXT", readBytes("IRA.TXT"));
    expectGolden("F8606_PROOF.TXT", readBytes("F8606.TXT"));
}

}  // namespace
