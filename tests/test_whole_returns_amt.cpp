// Three whole returns typed through the screens, from the return list to
// the complete calculation, for Forms 6251 and 8615: a large family that
// owes the minimum tax on its state and real estate taxes, a single filer
// with a large long-term gain under the capital gain tax worksheet and a
// small minimum tax, and a child of 10 whose interest is taxed on Form
// 8615. The Form 1040 lines are checked against figures worked out by hand
// from the 1993 forms and instructions (the working is beside each case),
// and the printed forms against golden files byte for byte.
#include "calc/complete.h"
#include "calc/lines.h"
#include "forms/f1040.h"
#include "forms/f6251.h"
#include "forms/f8615.h"
#include "forms/scha.h"
#include "forms/schd.h"
#include "print/printers.h"
#include "storage/prefs.h"
#include "tests/golden.h"
#include "tests/whole_return.h"

namespace {

class MinimumTaxReturn : public ReturnSession {
  protected:
    MinimumTaxReturn() { checkTheSecondCalculation = true; }
    // Married filing jointly with four children: wages 90,000.00 (withheld
    // 13,000.00, state tax 5,400.00) and 60,000.00 (9,000.00 and 3,600.00).
    // Real estate taxes 21,000, mortgage interest 10,000 (all of it on the
    // loan that bought the home), a gift of 3,000.
    static void typeLargeFamily() {
        newReturn("BIGFAM");
        entries({"DANA & LEE ORTIZ", "321-54-9876", "40 ELM CT", "654-32-1098", "EVANSTON IL 60201", "N", "N",
                 "DANA ORTIZ", "ATTORNEY", "LEE ORTIZ", "PHYSICIAN", "2"});
        pageDown();  // E
        entries({"Y", "Y", "4"});
        toScreen(altKey('W'), 'W');
        entries({"A"});
        w2("T", "LAW PARTNERS", "90000.00", "13000.00", "57600.00", "3571.20", "1305.00", "5400.00");
        headlessKey(K_F2);
        entries({"B"});
        w2("S", "NORTH CLINIC", "60000.00", "9000.00", "57600.00", "3571.20", "870.00", "3600.00");
        toScreen(altKey('S'), 'A');  // AM
        pageDown();                  // AT
        entries({"", "21000"});      // other state taxes, real estate taxes
        pageDown();                  // AI
        entries({"10000"});          // 9a
        pageDown();                  // AC
        entries({"UNITED WAY", "3000", "1", "50"});
    }
    // Worked out in ALargeLongTermGainUnderTheWorksheetAndASmallMinimumTax.
    static void typeGain() {
        newReturn("GAIN");
        entries({"ROBIN HALE", "456-78-9012", "9 PARK PL", "", "MADISON WI 53703", "N", "", "ROBIN HALE", "DESIGNER", "",
                 "", "1"});
        pageDown();
        entries({"Y"});
        toScreen(altKey('W'), 'W');
        entries({"A"});
        w2("T", "STUDIO INC", "40000.00", "6000.00", "40000.00", "2480.00", "580.00", "2000.00");
        toScreen(altKey('S'), 'D');  // DS
        pageDown();                  // DL
        entries({"1000 SH XYZ", "01/15/80", "06/30/93", "320000", "20000"});
        toScreen(altKey('S'), 'A');  // AM
        pageDown();                  // AT
        entries({"7000", "6000"});
        pageDown();  // AI
        entries({"8000"});
        toScreen(altKey('R'), 'G');
        entries({"8000"});
        calculate();
    }
    // Worked out in AChildsInterestTaxedAtTheParentsRate.
    static void typeChild() {
        newReturn("CHILD");
        entries({"KIM ROE", "222-44-6666", "12 LAKE DR", "", "AUSTIN TX 78701", "N", "", "KIM ROE", "STUDENT", "", "",
                 "1"});
        pageDown();
        entries({"N"});  // 6a: the parents claim the child
        toScreen(altKey('1'), 'T');
        entries({"", "", "", "", "Y"});  // 33b
        toScreen(altKey('S'), 'B');      // BI
        entries({"FIRST BANK", "", "3000"});
        pageDown(2);  // BF
        entries({"N", "", "N"});
        toScreen(altKey('R'), 'I');
        entries({"PAT & SAM ROE", "111-22-3333", "2"});
        pageDown();  // 8615B
        entries({"50000", "", "", "", "9210"});
        calculate();
    }
};

// Income 150,000 = AGI, over 108,450. Schedule A: taxes 9,000 withheld +
// 21,000 = 30,000 (line 8), interest 10,000, gifts 3,000: 43,000. Worksheet:
// line 3 = 43,000 (no medical, investment interest, casualty or gambling),
// 80 % = 34,400; 3 % of 41,550 = 1,246.50: 1,247; line 26 = 41,753.
// Exemptions 6 x 2,350 = 14,100 (under 162,700). Line 35 = 108,247;
// taxable 94,147. Tax Table row 94,100-94,150, midpoint 94,125 (Y-1):
// 20,165 + 31 % of 4,975 = 1,542.25; 21,707.
// Form 6251: line 1 0 (itemizing); 2 0 (no medical); 3 = 30,000; 4 =
// 10,000 - 10,000 = 0; 5 = 0; line 15 = 30,000. Line 16 = 108,247; 18 =
// (1,247); 19 = 137,000 = 21. Joint, not over 150,000: exemption 45,000;
// line 23 = 92,000; 26 % = 23,920 = line 26. Line 27 = 21,707; line 28 =
// 2,213 = Form 1040 line 48. Total tax 23,920; withheld 22,000: 1,920 owed.
TEST_F(MinimumTaxReturn, ALargeFamilyWithLargeTaxesOwesTheMinimumTax) {
    typeLargeFamily();
    // First without Form 6251: the calculation finds the tax and says so,
    // and line 48 stays empty.
    calculate();
    headlessCheck([] {
        EXPECT_EQ(codes(), std::vector<int>{7});
        EXPECT_EQ(headlessRowTrim(3), "You may need to file Form 6251, Alternative Minimum Tax.");
    });
    toScreen(altKey('1'), 'O');
    headlessCheck([] {
        EXPECT_EQ(screenName(), "O    ");
        EXPECT_EQ(amountAt(3, 69), "21,707");
        EXPECT_EQ(amountAt(6, 69), "0");
        EXPECT_EQ(amountAt(18, 69), "21,707");
    });
    // Form 6251: the mortgage interest qualifies.
    toScreen(altKey('R'), 'G');
    entries({"10000"});
    headlessCheck([] {
        EXPECT_EQ(screenName(), "6251 ");
        EXPECT_EQ(amountAt(4, 69), "0");
        EXPECT_EQ(amountAt(6, 69), "30,000");
        EXPECT_EQ(amountAt(7, 55), "10,000");
        EXPECT_EQ(amountAt(9, 69), "0");
    });
    pageDown();
    headlessCheck([] {
        EXPECT_EQ(screenName(), "6251B");
        EXPECT_EQ(amountAt(21, 69), "30,000");
    });
    pageDown();
    headlessCheck([] {
        EXPECT_EQ(screenName(), "6251C");
        EXPECT_EQ(amountAt(4, 55), "108,247");
        EXPECT_EQ(amountAt(8, 69), "1,247-");
        EXPECT_EQ(amountAt(11, 69), "137,000");
        EXPECT_EQ(amountAt(14, 69), "45,000");
        EXPECT_EQ(amountAt(15, 69), "92,000");
        EXPECT_EQ(amountAt(16, 69), "23,920");
        EXPECT_EQ(amountAt(20, 33), "21,707");
        EXPECT_EQ(amountAt(22, 69), "2,213");
    });
    calculate();
    headlessCheck([] { EXPECT_EQ(codes(), std::vector<int>{}); });
    toScreen(altKey('1'), 'O');
    headlessCheck([] {
        EXPECT_EQ(amountAt(6, 69), "2,213");
        EXPECT_EQ(amountAt(18, 69), "23,920");
    });
    run();
    EXPECT_EQ(stored("A010  ", recA010::line8), 30000);
    EXPECT_EQ(stored("A010  ", recA010::line26), 41753);
    EXPECT_EQ(stored("1040A ", rec1040A::line6e), 6);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 150000);
    EXPECT_EQ(stored("1040B ", rec1040B::line34), 41753);
    EXPECT_EQ(stored("1040B ", rec1040B::line35), 108247);
    EXPECT_EQ(stored("1040B ", rec1040B::line36), 14100);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 94147);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 21707);
    EXPECT_EQ(stored("6251A ", rec6251A::qualified_interest), 10000);
    EXPECT_EQ(stored("6251A ", rec6251A::line15), 30000);
    EXPECT_EQ(stored("6251A ", rec6251A::line18), -1247);
    EXPECT_EQ(stored("6251A ", rec6251A::line21), 137000);
    EXPECT_EQ(stored("6251A ", rec6251A::line22), 45000);
    EXPECT_EQ(stored("6251A ", rec6251A::line24), 23920);
    EXPECT_EQ(stored("6251A ", rec6251A::line27), 21707);
    EXPECT_EQ(stored("6251A ", rec6251A::line28), 2213);
    EXPECT_EQ(stored("1040B ", rec1040B::line48), 2213);
    EXPECT_EQ(stored("1040B ", rec1040B::line53), 23920);
    EXPECT_EQ(stored("1040B ", rec1040B::line54), 22000);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 1920);
    // What the credit worksheets of Form 2441 and Schedule R read.
    EXPECT_EQ(ReturnTotals[totals::amt], 2213);
    EXPECT_EQ(ReturnTotals[totals::tentative_minimum_tax], 23920);
    EXPECT_EQ(ReturnTotals[totals::form6251_line13], 0);
    EXPECT_EQ(ReturnTotals[totals::form6251_line17], 0);
    EXPECT_NE(static_cast<uint32_t>(ReturnTotals[totals::presence_bits]) & PresenceForm6251, 0u);
}

// Single, wages 40,000 (withheld 6,000, state tax 2,000); 1,000 shares
// bought in 1980 for 20,000 and sold in 1993 for 320,000: a long-term gain
// of 300,000. AGI 340,000. Schedule A: state income taxes 2,000 + 7,000
// paid, real estate 6,000: 15,000; mortgage interest 8,000: 23,000; 3 % of
// 231,550 = 6,946.50: 6,947 (80 % is 18,400); line 26 = 16,053. Exemption:
// 231,550 over 108,450 is 93 steps of 2,500, 186 %: 0. Line 35 = taxable
// 323,947.
// Capital gain tax worksheet: over 53,500; line 4 = 300,000; line 5 =
// 23,947 (over 22,100: line 7); line 8 = 300,000. Line 9: Tax Table row
// 23,900-23,950, midpoint 23,925: 3,315 + 28 % of 1,825 = 511; 3,826. Line
// 10 = 84,000; line 11 = 87,826. Line 12: schedule X, 79,772 + 39.6 % of
// 73,947 = 29,283.01; 109,055. Tax 87,826.
// Form 6251: 3 = 15,000; 4 = 8,000 - 8,000 = 0; 15 = 15,000; 16 = 323,947;
// 18 = (6,947); 19 = 332,000 = 21. Exemption 33,750 - 25 % of 219,500: 0.
// Line 24 = 45,500 + 28 % of 157,000 = 89,460. Line 27 = 87,826; line 28 =
// 1,634. Total tax 89,460; withheld 6,000: 83,460 owed.
TEST_F(MinimumTaxReturn, ALargeLongTermGainUnderTheWorksheetAndASmallMinimumTax) {
    typeGain();
    headlessCheck([] { EXPECT_EQ(codes(), std::vector<int>{}); });
    toScreen(altKey('R'), 'G');
    pageDown(2);
    headlessCheck([] {
        EXPECT_EQ(screenName(), "6251C");
        EXPECT_EQ(amountAt(11, 69), "332,000");
        EXPECT_EQ(amountAt(14, 69), "0");
        EXPECT_EQ(amountAt(16, 69), "89,460");
        EXPECT_EQ(amountAt(20, 33), "87,826");
        EXPECT_EQ(amountAt(22, 69), "1,634");
    });
    run();
    EXPECT_EQ(stored("D020  ", recD020::line17), 300000);
    EXPECT_EQ(stored("A010  ", recA010::line26), 16053);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 340000);
    EXPECT_EQ(stored("1040B ", rec1040B::line36), 0);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 323947);
    EXPECT_EQ(ReturnStatus[12], 'Y');
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 87826);
    EXPECT_EQ(taxFromTable(323947, 1), 109055) << "the schedule would have given more";
    EXPECT_EQ(stored("6251A ", rec6251A::line19), 332000);
    EXPECT_EQ(stored("6251A ", rec6251A::line22), 0);
    EXPECT_EQ(stored("6251A ", rec6251A::line24), 89460);
    EXPECT_EQ(stored("6251A ", rec6251A::line28), 1634);
    EXPECT_EQ(stored("1040B ", rec1040B::line48), 1634);
    EXPECT_EQ(stored("1040B ", rec1040B::line53), 89460);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 83460);
}

// A child of 10, single, claimed by the parents (33b; no exemption on 6a),
// with 3,000 of interest from First Bank: Schedule B line 4, Form 1040 line
// 8a; AGI 3,000. Standard deduction of a dependent without earned income:
// 600. Taxable income 2,400. The parents file jointly: taxable income
// 50,000, tax 9,210, no other children.
// Form 8615: line 1 = 3,000; 2 = 1,200; 3 = 1,800; 4 = 2,400; 5 = 1,800;
// 8 = 51,800: Tax Table row 51,800-51,850, midpoint 51,825, joint: 5,535 +
// 28 % of 14,925 = 9,714 (line 9); 11 = 504 = 13. 14 = 600: row 600-625,
// midpoint 612.50 at 15 % = 92 (line 15); 16 = 596. 17: the tax on 2,400
// (row 2,400-2,425, midpoint 2,412.50) = 362. 18 = 596: Form 1040 line 38,
// Form 8615 box. Nothing withheld: 596 owed.
// Form 6251 (not filed): line 1 = 600, line 16 = 2,400, line 21 = 3,000;
// the child's exemption is at most earned income + 1,000 = 1,000; 26 % of
// 2,000 = 520, under the tax: no minimum tax, no diagnostic.
TEST_F(MinimumTaxReturn, AChildsInterestTaxedAtTheParentsRate) {
    typeChild();
    headlessCheck([] { EXPECT_EQ(codes(), std::vector<int>{}); });
    toScreen(altKey('R'), 'I');
    headlessCheck([] {
        EXPECT_EQ(screenName(), "8615 ");
        EXPECT_EQ(amountAt(9, 55), "3,000");
        EXPECT_EQ(amountAt(15, 69), "3,000");
        EXPECT_EQ(amountAt(16, 55), "1,200");
        EXPECT_EQ(amountAt(19, 69), "1,200");
        EXPECT_EQ(amountAt(20, 69), "1,800");
        EXPECT_EQ(amountAt(21, 69), "2,400");
        EXPECT_EQ(amountAt(22, 69), "1,800");
    });
    pageDown();
    headlessCheck([] {
        EXPECT_EQ(screenName(), "8615B");
        EXPECT_EQ(amountAt(7, 69), "51,800");
        EXPECT_EQ(amountAt(9, 69), "9,714");
        EXPECT_EQ(amountAt(12, 69), "504");
        EXPECT_EQ(amountAt(15, 69), "504");
    });
    pageDown();
    headlessCheck([] {
        EXPECT_EQ(screenName(), "8615C");
        EXPECT_EQ(amountAt(4, 69), "600");
        EXPECT_EQ(amountAt(6, 69), "92");
        EXPECT_EQ(amountAt(7, 69), "596");
        EXPECT_EQ(amountAt(8, 69), "362");
        EXPECT_EQ(amountAt(10, 69), "596");
    });
    toScreen(altKey('1'), 'T');
    headlessCheck([] {
        EXPECT_EQ(amountAt(18, 55), "596");
        EXPECT_EQ(headlessRow(18).substr(41, 1), "Y");  // the Form 8615 box
        EXPECT_EQ(amountAt(18, 69), "596");
    });
    run();
    EXPECT_EQ(stored("1040A ", rec1040A::line8a), 3000);
    EXPECT_EQ(stored("1040A ", rec1040A::line6e), 0);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 3000);
    EXPECT_EQ(stored("1040B ", rec1040B::line34), 600);
    EXPECT_EQ(stored("1040B ", rec1040B::line36), 0);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 2400);
    EXPECT_EQ(stored("8615A ", rec8615A::line1), 3000);
    EXPECT_EQ(stored("8615A ", rec8615A::line9), 9714);
    EXPECT_EQ(stored("8615A ", rec8615A::line13), 504);
    EXPECT_EQ(stored("8615A ", rec8615A::line17), 362);
    EXPECT_EQ(stored("8615A ", rec8615A::line18), 596);
    EXPECT_EQ(stored("1040B ", rec1040B::form8615_tax), 596);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 596);
    EXPECT_EQ(stored("1040B ", rec1040B::line48), 0);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 596);
    EXPECT_FALSE(kept("6251A "));
    EXPECT_EQ(ReturnTotals[totals::tentative_minimum_tax], 520);
}

// The forms printed as proof copies to files with F4 from their screens,
// with a text printer (IBM ProPrinter codes, bold and underline on).
TEST_F(MinimumTaxReturn, TheFormsPrintedToFilesByteForByte) {
    copyPrinterType(Options, 10);
    typeLargeFamily();
    toScreen(altKey('R'), 'G');
    entries({"10000"});
    calculate();
    toScreen(altKey('R'), 'G');
    printTo("F6251.TXT");
    run();
    std::string family = readBytes("F6251.TXT");
    expectGolden("F6251_FAMILY_PROOF.TXT", family);
    EXPECT_NE(family.find("Form 6251"), std::string::npos);
    EXPECT_NE(family.find("DANA & LEE ORTIZ"), std::string::npos);
    EXPECT_NE(family.find("30,000."), std::string::npos);
    EXPECT_NE(family.find("(1,247.)"), std::string::npos);
    EXPECT_NE(family.find("137,000."), std::string::npos);
    EXPECT_NE(family.find("23,920."), std::string::npos);
    EXPECT_NE(family.find("2,213."), std::string::npos);
}

TEST_F(MinimumTaxReturn, TheGainReturnsForm6251PrintedByteForByte) {
    copyPrinterType(Options, 10);
    typeGain();
    toScreen(altKey('R'), 'G');
    printTo("GAIN.TXT");
    run();
    std::string gain = readBytes("GAIN.TXT");
    expectGolden("F6251_GAIN_PROOF.TXT", gain);
    EXPECT_NE(gain.find("ROBIN HALE"), std::string::npos);
    EXPECT_NE(gain.find("332,000."), std::string::npos);
    EXPECT_NE(gain.find("89,460."), std::string::npos);
    EXPECT_NE(gain.find("1,634."), std::string::npos);
}

// Form 8615 printed from its second screen.
TEST_F(MinimumTaxReturn, TheChildsForm8615PrintedByteForByte) {
    copyPrinterType(Options, 10);
    typeChild();
    toScreen(altKey('R'), 'I');
    pageDown();
    printTo("F8615.TXT");
    run();
    std::string child = readBytes("F8615.TXT");
    expectGolden("F8615_PROOF.TXT", child);
    EXPECT_NE(child.find("Form 8615"), std::string::npos);
    EXPECT_NE(child.find("KIM ROE"), std::string::npos);
    EXPECT_NE(child.find("PAT & SAM ROE"), std::string::npos);
    EXPECT_NE(child.find("9,714."), std::string::npos);
    EXPECT_NE(child.find("596."), std::string::npos);
}

}  // namespace
