// Four whole returns with Schedules A, B and D typed through the screens,
// from the return list to the complete calculation, with the Form 1040
// lines checked against figures worked out by hand from the 1993 forms and
// instructions (the working is beside each case), and the printed
// schedules of one of them compared with golden files byte for byte.
#include "calc/complete.h"
#include "calc/lines.h"
#include "forms/f1040.h"
#include "forms/scha.h"
#include "forms/schb.h"
#include "forms/schd.h"
#include "print/printers.h"
#include "storage/prefs.h"
#include "tests/golden.h"
#include "tests/whole_return.h"

namespace {

class ScheduleReturn : public ReturnSession {
  protected:
    ScheduleReturn() { checkTheSecondCalculation = true; }
    // A single filer with wages 62,000.00, interest and dividends, stocks and
    // land sold at a long-term gain (two sales on the continuation screen),
    // a small short-term loss, and taxes, mortgage interest and a gift
    // itemized. Worked out in ALongTermGainTaxedByTheCapitalGainWorksheet.
    static void typeSingleWithALongTermGain() {
        newReturn("GAINS");
        entries({"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL 62701", "N", "", "PAT LEE", "CLERK", "",
                 "", "1"});
        pageDown();
        entries({"Y"});  // 6a
        toScreen(altKey('W'), 'W');
        entries({"A"});
        w2("T", "ACME CORP", "62000.00", "11000.00", "57600.00", "3571.20", "899.00", "2400.00");
        toScreen(altKey('S'), 'B');  // BI
        entries({"SAVINGS BANK", "", "900", "STATE BONDS", "250", "250"});
        pageDown();  // BD
        entries({"BLUE CHIP INC", "", "1400", "INDEX FUND", "100", "700"});
        headlessKey(K_CTRL_END);  // line 7, the last input field
        entries({"300"});
        pageDown();  // BF
        entries({"N", "", "N"});
        toScreen(altKey('S'), 'D');  // DS
        entries({"10 SH ABC", "03/01/93", "09/15/93", "2000", "2600"});
        pageDown();  // DL
        entries({"200 SH XYZ", "01/10/85", "06/01/93", "30000", "8000", "100 SH DEF", "05/05/88", "07/07/93", "12000",
                 "15000", "LAND PARCEL", "VARIOUS", "11/30/93", "25000", "10000"});
        pageDown(3);  // DSUM, DS2, DL2
        headlessCheck([] { EXPECT_EQ(screenName(), "DL2  "); });
        entries({"50 SH GHI", "02/02/90", "08/08/93", "6000", "1000", "BOND FUND", "04/04/91", "10/10/93", "4000",
                 "4500"});
        toScreen(altKey('S'), 'A');  // AM
        pageDown();                  // AT
        entries({"", "3100"});       // other state taxes, real estate taxes
        pageDown();                  // AI
        entries({"7800"});           // 9a
        pageDown();                  // AC
        entries({"UNITED WAY", "1200", "1", "50"});
        calculate();
    }
};

// Married filing jointly, wages 48,000 (withheld 5,200) and 22,000 (2,100).
// Schedule B, Part I: First Bank 1,250; City Muni Bonds 300, all of it
// tax-exempt. Total 1,550, over $400; line 2 = 1,550 - 300 = 1,250 = line 4
// (Form 1040 line 8a); line 8b = 300. Part II: Acme Corp 600, Growth Fund
// 450 of which 50 nontaxable, capital gain distributions 200: line 6 =
// 1,050, over $400; line 9 = 200 + 50 = 250; line 10 = 800 (line 9). No
// Schedule D: the 200 go to Form 1040 line 14. Part III answered No twice.
// Income 70,000 + 1,250 + 800 + 200 = 72,250 = AGI. Standard deduction
// 6,200, exemptions 2 x 2,350 = 4,700: taxable 61,350. Tax Table row
// 61,350-61,400, midpoint 61,375: 5,535 + 28 % of 24,475 = 6,853; 12,388.
// Withheld 7,300: 5,088 owed.
TEST_F(ScheduleReturn, AJointReturnWithInterestAndDividendsOverFourHundred) {
    newReturn("JOINTB");
    entries({"CHRIS & SAM DOE", "111-22-3333", "5 OAK ST", "444-55-6666", "PEORIA IL 61602", "Y", "Y", "CHRIS DOE",
             "ENGINEER", "SAM DOE", "TEACHER", "2"});
    pageDown();
    entries({"Y", "Y"});
    toScreen(altKey('W'), 'W');
    entries({"A"});
    w2("T", "FIRST CO", "48000.00", "5200.00", "48000.00", "2976.00", "696.00");
    headlessKey(K_F2);
    entries({"B"});
    w2("S", "SECOND CO", "22000.00", "2100.00", "22000.00", "1364.00", "319.00");
    toScreen(altKey('S'), 'B');
    entries({"FIRST BANK", "", "1250", "CITY MUNI BONDS", "300", "300"});
    headlessCheck([] {
        EXPECT_EQ(screenName(), "BI   ");
        EXPECT_EQ(amountAt(15, 69), "1,550");
        EXPECT_EQ(amountAt(16, 69), "300-");
        EXPECT_EQ(amountAt(17, 69), "1,250");
        EXPECT_EQ(amountAt(20, 69), "1,250");
    });
    pageDown();
    entries({"ACME CORP", "", "600", "GROWTH FUND", "50", "450"});
    headlessKey(K_CTRL_END);
    entries({"200"});
    headlessCheck([] {
        EXPECT_EQ(screenName(), "BD   ");
        EXPECT_EQ(amountAt(17, 69), "1,050");
        EXPECT_EQ(amountAt(19, 55), "50");
        EXPECT_EQ(amountAt(20, 69), "250");
        EXPECT_EQ(amountAt(21, 69), "800");
    });
    pageDown();
    entries({"N", "", "N"});
    calculate();
    headlessCheck([] { EXPECT_EQ(codes(), std::vector<int>{}); });
    toScreen(altKey('1'), 'I');
    headlessCheck([] {
        EXPECT_EQ(amountAt(6, 69), "1,250");  // 8a
        EXPECT_EQ(amountAt(7, 55), "300");    // 8b
        EXPECT_EQ(amountAt(8, 69), "800");    // 9
        EXPECT_EQ(amountAt(13, 69), "200");   // 14
        EXPECT_EQ(amountAt(22, 69), "72,250");
    });
    run();
    EXPECT_EQ(stored("1040A ", rec1040A::line7), 70000);
    EXPECT_EQ(stored("1040A ", rec1040A::line8a), 1250);
    EXPECT_EQ(stored("1040A ", rec1040A::line8b), 300);
    EXPECT_EQ(stored("1040A ", rec1040A::line9), 800);
    EXPECT_EQ(stored("1040A ", rec1040A::line13), 0);
    EXPECT_EQ(stored("1040A ", rec1040A::line14), 200);
    EXPECT_EQ(stored("1040A ", rec1040A::line23), 72250);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 72250);
    EXPECT_EQ(stored("1040B ", rec1040B::line34), 6200);
    EXPECT_EQ(stored("1040B ", rec1040B::line36), 4700);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 61350);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 12388);
    EXPECT_EQ(stored("1040B ", rec1040B::line54), 7300);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 5088);
    EXPECT_FALSE(kept("D020  ")) << "the distributions alone make no Schedule D";
    EXPECT_EQ(stored("B020  ", recB020::line10), 800);
}

// Married filing jointly, wages 120,000 (withheld 24,000, state tax 6,000)
// and 30,000 (4,000 and 1,500): AGI 150,000, over $108,450.
// Schedule A: medical 9,000 + 4,000 = 13,000 less 7.5 % (11,250): line 4 =
// 1,750. Taxes: state 7,500 withheld + 500 paid = 8,000, real estate 4,200,
// personal property 300: line 8 = 12,500. Interest: 9a 11,000, investment
// interest 800: line 12 = 11,800. Gifts: church 3,000 in cash (50 %),
// Goodwill 650 in goods (30 %), both within their ceilings: line 13 = 3,000,
// line 14 = 650 (over $500: diagnostic 24), line 16 = 3,650. Job and other
// expenses: union dues 2,600, tax preparation 900, investment advice 700:
// line 21 = 4,200 less 2 % (3,000): line 24 = 1,200. Total 30,900.
// Worksheet: line 2 = 1,750 + 800 = 2,550; line 3 = 28,350; line 4 = 80 % =
// 22,680; line 7 = 150,000 - 108,450 = 41,550; line 8 = 3 % = 1,246.50,
// rounded to 1,247; line 9 = 1,247; line 10 = 29,653 (Schedule A line 26).
// Form 1040: line 34 = 29,653; line 35 = 120,347; exemptions 2 x 2,350 =
// 4,700 (under the joint phase-out threshold 162,700); taxable 115,647;
// Schedule Y-1: 20,165 + 31 % of 26,497 = 8,214.07: 28,379. Withheld
// 28,000: 379 owed.
TEST_F(ScheduleReturn, AJointReturnThatItemizesWithTheLimitation) {
    newReturn("ITEMIZE");
    entries({"ALEX & JO KANE", "222-33-4444", "8 HILL RD", "555-66-7777", "DENVER CO 80202", "N", "N", "ALEX KANE",
             "SURGEON", "JO KANE", "ARCHITECT", "2"});
    pageDown();
    entries({"Y", "Y"});
    toScreen(altKey('W'), 'W');
    entries({"A"});
    w2("T", "BIG CORP", "120000.00", "24000.00", "57600.00", "3571.20", "1740.00", "6000.00");
    headlessKey(K_F2);
    entries({"B"});
    w2("S", "CITY SCHOOLS", "30000.00", "4000.00", "30000.00", "1860.00", "435.00", "1500.00");
    toScreen(altKey('S'), 'A');  // AM
    entries({"DOCTORS", "9000", "HOSPITAL", "4000"});
    pageDown();  // AT
    entries({"500", "4200", "PERSONAL PROPERTY", "300"});
    pageDown();  // AI
    entries({"11000", "", "", "", "", "", "800"});
    pageDown();  // AC
    entries({"CHURCH", "3000", "1", "50", "GOODWILL", "650", "2", "30"});
    pageDown();  // AO
    entries({"", "UNION DUES", "2600", "", "", "TAX PREPARATION", "900", "INVESTMENT ADVICE", "700"});
    calculate();
    headlessCheck([] {
        EXPECT_EQ(codes(), std::vector<int>{24});
        EXPECT_EQ(headlessRowTrim(3), "Schedule A, line 14 is over $500, be sure to file Form 8283");
    });
    toScreen(altKey('S'), 'A');
    pageDown(5);  // AW
    headlessCheck([] {
        EXPECT_EQ(screenName(), "AW   ");
        EXPECT_EQ(amountAt(4, 69), "30,900");
        EXPECT_EQ(amountAt(5, 69), "2,550");
        EXPECT_EQ(amountAt(6, 69), "28,350");
        EXPECT_EQ(amountAt(7, 69), "22,680");
        EXPECT_EQ(amountAt(8, 69), "150,000");
        EXPECT_EQ(amountAt(9, 69), "108,450");
        EXPECT_EQ(amountAt(10, 69), "41,550");
        EXPECT_EQ(amountAt(11, 69), "1,247");
        EXPECT_EQ(amountAt(12, 69), "1,247");
        EXPECT_EQ(amountAt(13, 69), "29,653");
    });
    run();
    EXPECT_EQ(stored("A010  ", recA010::line4), 1750);
    EXPECT_EQ(stored("A010  ", recA010::line8), 12500);
    EXPECT_EQ(stored("A010  ", recA010::line12), 11800);
    EXPECT_EQ(stored("A010  ", recA010::line16), 3650);
    EXPECT_EQ(stored("A010  ", recA010::line24), 1200);
    EXPECT_EQ(stored("A010  ", recA010::before_limitation), 30900);
    EXPECT_EQ(stored("A010  ", recA010::line26), 29653);
    EXPECT_EQ(ReturnTotals[41], 1247);
    EXPECT_EQ(ReturnStatus[14], 'Y');  // itemizing
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 150000);
    EXPECT_EQ(stored("1040B ", rec1040B::line34), 29653);
    EXPECT_EQ(stored("1040B ", rec1040B::line35), 120347);
    EXPECT_EQ(stored("1040B ", rec1040B::line36), 4700);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 115647);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 28379);
    EXPECT_EQ(stored("1040B ", rec1040B::line54), 28000);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 379);
}

// Single. Wages 62,000 (withheld 11,000, state tax 2,400). Schedule B:
// interest 900 + 250 (tax-exempt): line 4 = 900, line 8b = 250; dividends
// 1,400 + 700 (100 nontaxable) with capital gain distributions 300: line
// 10 = 2,100 - 400 = 1,700.
// Schedule D, short-term: 2,000 - 2,600 = (600): line 8 = (600).
// Long-term: 30,000 - 8,000 = 22,000; 12,000 - 15,000 = (3,000); 25,000 -
// 10,000 = 15,000; continuation (line 23): 6,000 - 1,000 = 5,000 and 4,000 -
// 4,500 = (500), total sales 10,000. Line 11 = 30,000 + 12,000 + 25,000 +
// 10,000 = 77,000. Line 14 = 300 (Schedule D is filed). Line 16 (f) =
// (3,500), (g) = 37,000 + 5,000 + 300 = 42,300; line 17 = 38,800. Line 18 =
// 38,200: Form 1040 line 13.
// Income 62,000 + 900 + 1,700 + 38,200 = 102,800 = AGI (under 108,450: no
// limitation, no phase-out). Schedule A: taxes 2,400 + 3,100 = 5,500,
// mortgage interest 7,800, gift 1,200: 14,500. Line 35 = 88,300, less 2,350:
// taxable 85,950.
// Worksheet: over 53,500; line 2 = smaller of 38,800 and 38,200 = 38,200 =
// line 4; line 5 = 47,750 (over 22,100: line 7); line 8 = 38,200. Line 9:
// Tax Table row 47,750-47,800, midpoint 47,775: 3,315 + 28 % of 25,675 =
// 7,189; 10,504. Line 10: 28 % of 38,200 = 10,696. Line 11 = 21,200. Line 12:
// row 85,950-86,000, midpoint 85,975: 12,107 + 31 % of 32,475 = 10,067.25;
// 22,174. Line 13 = 21,200, 974 less than the Tax Table. Withheld 11,000:
// 10,200 owed.
TEST_F(ScheduleReturn, ALongTermGainTaxedByTheCapitalGainWorksheet) {
    typeSingleWithALongTermGain();
    headlessCheck([] { EXPECT_EQ(codes(), std::vector<int>{}); });
    toScreen(altKey('S'), 'D');
    pageDown(5);  // DL, DSUM, DS2, DL2, DW
    headlessCheck([] {
        EXPECT_EQ(screenName(), "DW   ");
        EXPECT_EQ(amountAt(3, 69), "85,950");
        EXPECT_EQ(amountAt(4, 69), "53,500");
        EXPECT_EQ(amountAt(7, 69), "38,200");
        EXPECT_EQ(amountAt(10, 69), "47,750");
        EXPECT_EQ(amountAt(15, 69), "10,504");
        EXPECT_EQ(amountAt(16, 69), "10,696");
        EXPECT_EQ(amountAt(18, 69), "22,174");
        EXPECT_EQ(amountAt(19, 69), "21,200");
    });
    toScreen(altKey('1'), 'T');
    headlessCheck([] {
        EXPECT_EQ(amountAt(16, 69), "85,950");
        EXPECT_EQ(amountAt(18, 69), "21,200");
    });
    run();
    EXPECT_EQ(stored("D010  ", recD010::line8), -600);
    EXPECT_EQ(stored("D020  ", recD020::line11), 77000);
    EXPECT_EQ(stored("D020  ", recD020::line23_sales), 10000);
    EXPECT_EQ(stored("D020  ", recD020::line14), 300);
    EXPECT_EQ(stored("D020  ", recD020::line16_loss), -3500);
    EXPECT_EQ(stored("D020  ", recD020::line16_gain), 42300);
    EXPECT_EQ(stored("D020  ", recD020::line17), 38800);
    EXPECT_EQ(stored("D030  ", recD030::line18), 38200);
    EXPECT_EQ(stored("A010  ", recA010::line26), 14500);
    EXPECT_EQ(stored("1040A ", rec1040A::line8a), 900);
    EXPECT_EQ(stored("1040A ", rec1040A::line8b), 250);
    EXPECT_EQ(stored("1040A ", rec1040A::line9), 1700);
    EXPECT_EQ(stored("1040A ", rec1040A::line13), 38200);
    EXPECT_EQ(stored("1040A ", rec1040A::line14), 0);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 102800);
    EXPECT_EQ(stored("1040B ", rec1040B::line34), 14500);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 85950);
    EXPECT_EQ(ReturnStatus[12], 'Y');
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 21200);
    EXPECT_EQ(taxFromTable(85950, 1), 22174) << "the Tax Table would have given more";
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 10200);
}

// Single, wages 35,000 (withheld 4,500). Schedule D, short-term: 300 shares
// sold for 6,000 bought for 10,500: (4,500); loss carryover from 1992 typed
// as 1,200: line 7 (f) = line 8 = (5,700). No long-term part. Line 18 =
// (5,700); line 19 = the smaller loss, (3,000): Form 1040 line 13. The
// carryover to 1994 (Capital Loss Carryover Worksheet: line 5 5,700 less
// line 7 3,000) is 2,700, the part of line 18 that line 19 does not take.
// Income 35,000 - 3,000 = 32,000 = AGI; standard deduction 3,700, exemption
// 2,350: taxable 25,950, under the worksheet's 53,500. Tax Table row
// 25,950-26,000, midpoint 25,975: 3,315 + 28 % of 3,875 = 1,085; 4,400.
// Withheld 4,500: 100 refunded.
TEST_F(ScheduleReturn, AShortTermLossOverTheLimitAndItsCarryover) {
    newReturn("LOSS");
    entries({"LEE RIVERS", "333-44-5555", "2 BAY AVE", "", "TAMPA FL 33602", "N", "", "LEE RIVERS", "ANALYST", "", "",
             "1"});
    pageDown();
    entries({"Y"});
    toScreen(altKey('W'), 'W');
    entries({"A"});
    w2("T", "TECH CO", "35000.00", "4500.00", "35000.00", "2170.00", "507.50");
    toScreen(altKey('S'), 'D');
    entries({"300 SH TECH", "02/01/93", "11/01/93", "6000", "10500"});
    headlessKey(K_CTRL_END);  // line 6, the carryover
    entries({"1200"});
    headlessCheck([] {
        EXPECT_EQ(screenName(), "DS   ");
        EXPECT_EQ(amountAt(5, 56), "4,500-");
        EXPECT_EQ(amountAt(18, 56), "1,200-");
        EXPECT_EQ(amountAt(19, 56), "5,700-");
        EXPECT_EQ(amountAt(20, 67), "5,700-");
    });
    calculate();
    headlessCheck([] { EXPECT_EQ(codes(), std::vector<int>{}); });
    toScreen(altKey('S'), 'D');
    pageDown(2);  // DSUM
    headlessCheck([] {
        EXPECT_EQ(screenName(), "DSUM ");
        EXPECT_EQ(amountAt(4, 69), "5,700-");
        EXPECT_EQ(amountAt(7, 69), "3,000-");
    });
    run();
    EXPECT_EQ(stored("D010  ", recD010::line6), -1200);
    EXPECT_EQ(stored("D010  ", recD010::line8), -5700);
    EXPECT_FALSE(kept("D020  "));
    EXPECT_EQ(stored("D030  ", recD030::line18), -5700);
    EXPECT_EQ(stored("D030  ", recD030::line19), -3000);
    EXPECT_EQ(stored("D030  ", recD030::line19) - stored("D030  ", recD030::line18), 2700) << "carried over to 1994";
    EXPECT_EQ(stored("1040A ", rec1040A::line13), -3000);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 32000);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 25950);
    EXPECT_EQ(ReturnStatus[12], 'N');
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 4400);
    EXPECT_EQ(stored("1040B ", rec1040B::line62), 100);
}

// The schedules of the long-term gain return printed as proof copies to
// files with F4 from their screens, and Form 1040 from the Print menu, with
// the delivered printer (IBM ProPrinter codes, bold and underline on).
TEST_F(ScheduleReturn, TheSchedulesOfAReturnPrintedToFilesByteForByte) {
    copyPrinterType(Options, 10);  // IBM ProPrinter: the golden files hold its codes
    typeSingleWithALongTermGain();
    const std::pair<char, const char *> schedules[] = {{'A', "SCHA.TXT"}, {'B', "SCHB.TXT"}, {'D', "SCHD.TXT"}};
    for (auto [item, file] : schedules) {
        toScreen(altKey('S'), item);
        headlessKey(K_F4);
        headlessKey('O');
        headlessType(std::string(file) + "\n");
    }
    headlessKeys({altKey('P'), 'P'});  // Print > Proof Form 1040
    headlessKey('O');
    headlessType("F1040.TXT\n");
    run();
    std::string a = readBytes("SCHA.TXT"), b = readBytes("SCHB.TXT"), d = readBytes("SCHD.TXT"),
                f1040 = readBytes("F1040.TXT");
    expectGolden("SCHA_PROOF.TXT", a);
    expectGolden("SCHB_PROOF.TXT", b);
    expectGolden("SCHD_PROOF.TXT", d);
    expectGolden("F1040_GAINS_PROOF.TXT", f1040);
    // What the pages must show whatever their layout: the figures worked out
    // by hand above.
    EXPECT_NE(a.find("14,500."), std::string::npos);
    EXPECT_NE(b.find("SAVINGS BANK"), std::string::npos);
    EXPECT_NE(b.find("1,700."), std::string::npos);
    EXPECT_NE(d.find("LAND PARCEL"), std::string::npos);
    EXPECT_NE(d.find("VARIOUS"), std::string::npos);
    EXPECT_NE(d.find("38,200"), std::string::npos);
    EXPECT_NE(d.find("(Continued, Page 2)"), std::string::npos) << "the continuation rows print on page 2";
    EXPECT_NE(d.find("BOND FUND"), std::string::npos);
    EXPECT_NE(f1040.find("21,200."), std::string::npos);
}

}  // namespace
