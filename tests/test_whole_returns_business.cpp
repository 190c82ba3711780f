// Whole returns with business and farm income typed through the screens,
// from the return list to the complete calculation, the Form 1040 lines
// checked against figures worked out by hand from the 1993 forms and
// instructions (the working is beside each case), and the printed pages of
// Schedules C, F and SE and Forms 4562 and 8829 compared with golden files.
#include <string>

#include "calc/complete.h"
#include "calc/lines.h"
#include "forms/f1040.h"
#include "forms/f4562.h"
#include "forms/f8829.h"
#include "forms/schc.h"
#include "forms/schf.h"
#include "forms/schse.h"
#include "print/printcmd.h"
#include "print/printlists.h"
#include "print/printers.h"
#include "recio/prefs.h"
#include "schema.h"
#include "tests/files.h"
#include "tests/golden.h"
#include "tests/whole_return.h"
#include "shell/registry.h"

namespace {

namespace sc = recC010;
namespace sf = recF010;
namespace se = recS010;
namespace h = rec8829A;
namespace a = rec4562A;
namespace b = rec4562B;
namespace c = rec4562C;

class BusinessReturn : public ReturnSession {
  protected:
    BusinessReturn() { checkTheSecondCalculation = true; }
    // The taxpayer information of a single person, then 6a on screen E.
    static void singlePerson(const char *person, const char *ssn) {
        entries({person, ssn, "12 FARM RD", "", "SALINA KS 67401", "N", "", person, "OWNER", "", "", "1"});
        headlessKey(K_PGDN);
        entries({"Y"});
    }
    // Screens CN, CI and CD of a business from its prompt: letter, whose,
    // name, receipts, then expenses by the input order of screen CD.
    static void business(const char *letter, const char *person, const char *title, const char *receipts,
                         std::initializer_list<const char *> expenses) {
        entries({letter, person, "CONSULTING", "7380", title});
        headlessKey(K_PGDN);  // CI
        entries({"", receipts});
        headlessKey(K_PGDN);  // CD
        entries(expenses);
    }
    // Line 55 estimated tax payments on screen P.
    static void estimatedPayments(const char *amount) {
        menu('1', 'P');
        entries({"", "", amount});
    }
    static void typeSoleProprietor();
    static void typeFarmer();
};

// ------------------------------------------------------------ the returns

// A single proprietor without wages: a consulting business with cost of
// goods sold, meals, other expenses, a home office on Form 8829 and
// depreciation on Form 4562.
//
// Schedule C A: receipts 60,000 - returns 1,000 = 59,000 (line 3); goods
// sold 5,000 + 20,000 - 6,000 = 19,000; gross profit 40,000; other income
// 500: line 7 40,500. Expenses: advertising 1,200, car 2,400, depreciation
// 3,000 (Form 4562 line 20), insurance 800, office 600, supplies 900,
// meals 1,000 less 20 % = 800, utilities 1,100, other (bank fees 150, dues
// 250) 400: line 28 11,200; line 29 29,300.
// Form 8829 A: 200 of 2,000 square feet, 10.00 %. Line 8 29,300; indirect
// mortgage interest 8,000 and taxes 2,000: 13 = 1,000, 15 = 28,300;
// indirect insurance 600 and utilities 2,400: 22 = 300 = 25, 26 = 28,000;
// building 150,000 less land 30,000 = 120,000, business 12,000, no month:
// 3.175 % = 381 (381.0); 31 = 381; 32 = 1,000 + 300 + 381 = 1,681 = line 34.
// Schedule C line 30 1,681: line 31 27,619.
// Form 4562 A: a computer of 2,000 elected under section 179 (line 12
// 2,000) and 5-year property of 5,000 at 20 %, 1,000: line 20 3,000.
// Schedule SE: 27,619 x .9235 = 25,506.15: 25,506; 12.4 % = 3,162.74:
// 3,163; 2.9 % = 739.67: 740; tax 3,903, one half 1,951.5: 1,952.
// Form 1040: line 12 27,619 = line 23; line 25 1,952; AGI 25,667; less the
// standard deduction 3,700 = 21,967; less 2,350 = 19,617 taxable; Tax
// Table row 19,600-19,650, midpoint 19,625 x 15 % = 2,943.75: 2,944. Line 47
// 3,903: total tax 6,847; estimated payments 6,000: 847 owed.
void BusinessReturn::typeSoleProprietor() {
    BusinessReturn::newReturn("ALEXDOE");
    BusinessReturn::singlePerson("ALEX DOE", "123-45-6789");
    BusinessReturn::menu('S', 'C');
    BusinessReturn::entries({"A", "T", "CONSULTING", "7380", "ALEX DOE CONSULTING", "", "9 MAIN ST", "SALINA KS",
                             "Y", "", "", "Y", "", "", "N", "Y", "Y"});
    headlessKey(K_PGDN);  // CI: statutory, 1, 2, 6
    BusinessReturn::entries({"", "60000", "1000", "500"});
    headlessKey(K_PGDN);  // CD: left column 8-16b, then 17-26
    BusinessReturn::entries({"1200", "", "2400", "", "", "3000", "", "800", "", "", "", "600", "", "", "", "", "900",
                             "", "", "1000", "", "1100"});
    headlessKey(K_PGDN);  // CC: 32a, 32b, loss not allowed, 33-37, 39
    BusinessReturn::entries({"", "", "", "5000", "20000", "", "", "", "6000"});
    headlessKey(K_PGDN);  // CV
    headlessKey(K_PGDN);  // CO
    BusinessReturn::entries({"BANK FEES", "150", "DUES", "250"});
    headlessCheck([] {
        EXPECT_EQ(BusinessReturn::screenName(), "CO   ");
        EXPECT_EQ(MainRecord.numbers[sc::line29], 29300);
    });
    BusinessReturn::menu('R', 'J');  // Form 8829, same letter
    BusinessReturn::entries({"A", "200", "2000"});
    headlessKey(K_PGDN);  // 8829B
    BusinessReturn::entries({"", "", "", "", "", "8000", "", "2000", "", "", "", "600", "", "", "", "2400"});
    headlessKey(K_PGDN);  // 8829C
    headlessKey(K_PGDN);  // 8829D
    BusinessReturn::entries({"150000", "30000"});
    BusinessReturn::menu('R', 'F');  // Form 4562
    BusinessReturn::entries({"A", "ALEX DOE CONSULTING", "2000", "COMPUTER", "2000", "2000", "", "", "", "", "29300"});
    headlessKey(K_PGDN);  // 4562B: 14a, then 14b
    BusinessReturn::entries({"", "", "", "", "", "5000", "5 YRS", "HY", "200DB", "1000"});
    BusinessReturn::estimatedPayments("6000");
    BusinessReturn::calculate();
}

TEST_F(BusinessReturn, ASoleProprietorWithoutWagesPaysSelfEmploymentTaxAndDeductsHalf) {
    typeSoleProprietor();
    menu('1', 'A');
    headlessCheck([] { EXPECT_EQ(amountAt(7, 55), "1,952"); });  // 25
    menu('1', 'O');
    headlessCheck([] { EXPECT_EQ(amountAt(5, 69), "3,903"); });  // 47
    menu('1', 'P');
    headlessCheck([] {
        EXPECT_EQ(amountAt(3, 69), "6,847");   // 53
        EXPECT_EQ(amountAt(20, 69), "847");    // 64
    });
    run();
    EXPECT_EQ(stored("8829AA", h::line8), 29300);
    EXPECT_EQ(stored("8829AA", h::line34), 1681);
    EXPECT_EQ(stored("C010 A", sc::line7), 40500);
    EXPECT_EQ(stored("C010 A", sc::line28), 11200);
    EXPECT_EQ(stored("C010 A", sc::line30), 1681);
    EXPECT_EQ(stored("C010 A", sc::line31), 27619);
    EXPECT_EQ(stored("4562AA", a::line12), 2000);
    EXPECT_EQ(stored("4562AA", a::line20), 3000);
    EXPECT_EQ(stored("S010 T", se::line4a), 25506);
    EXPECT_EQ(stored("S010 T", se::line10), 3163);
    EXPECT_EQ(stored("S010 T", se::line14), 740);
    EXPECT_EQ(stored("S010 T", se::line15), 3903);
    EXPECT_EQ(stored("1040A ", rec1040A::line12), 27619);
    EXPECT_EQ(stored("1040A ", rec1040A::line23), 27619);
    EXPECT_EQ(stored("1040A ", rec1040A::line25), 1952);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 25667);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 19617);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 2944);
    EXPECT_EQ(stored("1040B ", rec1040B::line47), 3903);
    EXPECT_EQ(stored("1040B ", rec1040B::line53), 6847);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 847);
    EXPECT_EQ(GetRec(&PrintRecord, "S010 S"), 0);  // no spouse
}

// A wage earner with a side business. W-2: wages 50,000.00, withheld
// 7,000.00, social security and Medicare wages 50,000.00. Schedule C A:
// receipts 15,000, supplies 3,000: net 12,000.
// Schedule SE: 12,000 x .9235 = 11,082; the wages leave 57,600 - 50,000 =
// 7,600 of the social security base: 12.4 % of 7,600 = 942.40: 942;
// Medicare 2.9 % of 11,082 = 321.38: 321; tax 1,263, one half 631.5: 632.
// Form 1040: wages 50,000 + business 12,000 = 62,000; less 632 = 61,368
// AGI; less 3,700 and 2,350: 55,318 taxable; Tax Table midpoint 55,325:
// 12,107 + 31 % of 1,825 = 565.75, 12,672.75: 12,673. Total tax 12,673 +
// 1,263 = 13,936; withheld 7,000: 6,936 owed.
TEST_F(BusinessReturn, AWageEarnersW2WagesLeaveLessOfTheSocialSecurityBase) {
    newReturn("BETHWAGE");
    singlePerson("BETH WAGE", "222-33-4444");
    menu('W', 'W');
    entries({"A", "T", "", "", "CITY BANK", "", "50000.00", "", "7000.00", "50000.00", "3100.00", "50000.00",
             "725.00"});
    menu('S', 'C');
    business("A", "T", "BETH WAGE DESIGN", "15000",
             {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "3000"});
    calculate();
    menu('S', 'S');  // Schedule SE, the taxpayer's
    headlessKeys({K_PGDN});  // ST
    headlessCheck([] {
        EXPECT_EQ(screenName(), "ST   ");
        EXPECT_EQ(MainRecord.numbers[se::ss_wages], 50000);
        EXPECT_EQ(MainRecord.numbers[se::line9], 7600);
        EXPECT_EQ(MainRecord.numbers[se::line15], 1263);
    });
    run();
    EXPECT_EQ(stored("S010 T", se::line4a), 11082);
    EXPECT_EQ(stored("S010 T", se::line10), 942);
    EXPECT_EQ(stored("S010 T", se::line14), 321);
    EXPECT_EQ(stored("1040A ", rec1040A::line7), 50000);
    EXPECT_EQ(stored("1040A ", rec1040A::line12), 12000);
    EXPECT_EQ(stored("1040A ", rec1040A::line25), 632);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 61368);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 55318);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 12673);
    EXPECT_EQ(stored("1040B ", rec1040B::line47), 1263);
    EXPECT_EQ(stored("1040B ", rec1040B::line53), 13936);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 6936);
}

// Married filing jointly, each spouse with a business and no wages.
// Taxpayer's A: receipts 40,000, legal 5,000: 35,000. Spouse's B: receipts
// 9,000, supplies 1,500: 7,500.
// Schedule SE T: 35,000 x .9235 = 32,322.5: 32,323; 12.4 % = 4,008.05:
// 4,008; 2.9 % = 937.37: 937; tax 4,945. Schedule SE S: 7,500 x .9235 =
// 6,926.25: 6,926; 12.4 % = 858.82: 859; 2.9 % = 200.85: 201; tax 1,060.
// Form 1040: line 12 42,500; line 47 6,005; line 25 one half, 3,002.5:
// 3,003; AGI 39,497; less 6,200 = 33,297; less 2 x 2,350 = 28,597; Tax
// Table (joint) midpoint 28,575 x 15 % = 4,286.25: 4,286. Total tax 10,291;
// estimated payments 10,000: 291 owed.
TEST_F(BusinessReturn, ACoupleWithABusinessEachPaysTwoSelfEmploymentTaxes) {
    newReturn("ROES");
    entries({"CHRIS & SAM ROE", "333-44-5555", "4 LAKE DR", "666-77-8888", "WICHITA KS 67202", "N", "N", "CHRIS ROE",
             "LAWYER", "SAM ROE", "ARTIST", "2"});
    headlessKey(K_PGDN);
    entries({"Y", "Y"});
    menu('S', 'C');
    business("A", "T", "ROE LAW OFFICE", "40000", {"", "", "", "", "", "", "", "", "", "", "5000"});
    headlessKeys({K_PGUP, K_PGUP, K_F2});  // back to CN, another business
    business("B", "S", "SAM ROE STUDIO", "9000",
             {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "1500"});
    estimatedPayments("10000");
    calculate();
    run();
    EXPECT_EQ(ReturnTotals[totals::sched_c_net[person::taxpayer]], 35000);
    EXPECT_EQ(ReturnTotals[totals::sched_c_net[person::spouse]], 7500);
    EXPECT_EQ(stored("S010 T", se::line4a), 32323);
    EXPECT_EQ(stored("S010 T", se::line15), 4945);
    EXPECT_EQ(stored("S010 S", se::line4a), 6926);
    EXPECT_EQ(stored("S010 S", se::line10), 859);
    EXPECT_EQ(stored("S010 S", se::line14), 201);
    EXPECT_EQ(stored("S010 S", se::line15), 1060);
    EXPECT_EQ(stored("1040A ", rec1040A::line12), 42500);
    EXPECT_EQ(stored("1040A ", rec1040A::line25), 3003);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 39497);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 28597);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 4286);
    EXPECT_EQ(stored("1040B ", rec1040B::line47), 6005);
    EXPECT_EQ(stored("1040B ", rec1040B::line53), 10291);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 291);
    GetRec(&PrintRecord, "CALC  ");
    EXPECT_EQ(PrintRecord.numbers[0], 0);  // a joint return: no diagnostic 13
}

// A farmer on the accrual method with a Form 4562.
// Schedule F A, Part III: sales 50,000, program payments 2,000 (taxable
// 2,000), custom hire 1,000: line 45 53,000; inventory 10,000 + purchases
// 6,000 - 12,000 at the end = 4,000 sold; line 51 49,000 = line 11.
// Form 4562 A: tractor parts 4,000 elected under section 179 (line 12
// 4,000), 7-year property 1,499, a pickup truck used 90 %: basis 18,000 at
// 20 %, 3,600 (line 25 = line 19): line 20 = 4,000 + 1,499 + 3,600 = 9,099.
// Expenses: depreciation 9,099, feed 12,000, fertilizers 4,000, gasoline
// 2,500, repairs 3,500, taxes 1,000, utilities 900: 32,999. Net 16,001.
// Schedule SE: 16,001 x .9235 = 14,776.92: 14,777; 12.4 % = 1,832.35:
// 1,832; 2.9 % = 428.53: 429; tax 2,261, one half 1,130.5: 1,131. The farm
// optional method is not allowed (gross over 2,400, net over 1,733).
// Form 1040: line 19 16,001; AGI 14,870; less 3,700 and 2,350: 8,820;
// midpoint 8,825 x 15 % = 1,323.75: 1,324. Total tax 3,585; estimated 3,000:
// 585 owed.
void BusinessReturn::typeFarmer() {
    BusinessReturn::newReturn("FIELD");
    BusinessReturn::singlePerson("DANA FIELD", "444-55-6666");
    BusinessReturn::menu('S', 'F');
    BusinessReturn::entries({"A", "T", "FIELD FARM", "WHEAT AND CATTLE", "0111", "", "Y", "", "Y"});
    headlessKeys({K_PGDN, K_PGDN});  // FI, FE
    // FE: 12-25 on the left, then 26a-33, then 34a-f.
    BusinessReturn::entries({"", "", "", "", "9099", "", "12000", "4000", "", "2500", "", "", "", "", "", "", "",
                             "3500", "", "", "", "1000", "900"});
    headlessKeys({K_PGDN, K_PGDN});  // FT, FA
    BusinessReturn::entries({"50000", "", "", "2000", "2000", "", "", "", "", "1000", "", "10000", "6000", "12000"});
    headlessCheck([] {
        EXPECT_EQ(BusinessReturn::screenName(), "FA   ");
        EXPECT_EQ(MainRecord.numbers[sf::line51], 49000);
        EXPECT_EQ(MainRecord.numbers[sf::line11], 49000);
        EXPECT_EQ(MainRecord.numbers[sf::net], 16001);
    });
    BusinessReturn::menu('R', 'F');
    BusinessReturn::entries({"A", "FIELD FARM", "4000", "TRACTOR PARTS", "4000", "4000", "", "", "", "", "25000"});
    headlessKey(K_PGDN);  // 4562B: 14a, 14b, then 14c
    BusinessReturn::entries({"", "", "", "", "", "", "", "", "", "", "14000", "7 YRS", "HY", "150DB", "1499"});
    headlessKeys({K_PGDN, K_PGDN});  // 4562C, 4562D
    BusinessReturn::entries({"Y", "Y", "PICKUP", "03/15/93", "90", "20000", "18000", "5 YRS", "200/HY", "3600"});
    headlessKey(K_PGDN);  // 4562E: line 27 for the six vehicles, then 28, 29
    BusinessReturn::entries({"18000", "", "", "", "", "", "0", "", "", "", "", "", "2000"});
    BusinessReturn::estimatedPayments("3000");
    BusinessReturn::calculate();
}

TEST_F(BusinessReturn, AFarmerOnTheAccrualMethodWithDepreciation) {
    typeFarmer();
    menu('1', 'I');
    headlessCheck([] { EXPECT_EQ(amountAt(18, 69), "16,001"); });  // 19
    run();
    EXPECT_EQ(stored("4562AA", a::line7), 0);
    EXPECT_EQ(stored("4562AA", a::line12), 4000);
    EXPECT_EQ(stored("4562AA", a::line19), 3600);
    EXPECT_EQ(stored("4562AA", a::line20), 9099);
    EXPECT_EQ(stored("4562CA", c::total_miles[0]), 20000);
    EXPECT_EQ(stored("F010 A", sf::line35), 32999);
    EXPECT_EQ(stored("S010 T", se::line1), 16001);
    EXPECT_EQ(stored("S010 T", se::line4a), 14777);
    EXPECT_EQ(stored("S010 T", se::line15), 2261);
    EXPECT_EQ(ReturnTotals[totals::half_se_tax[person::taxpayer]], 1131);
    EXPECT_EQ(stored("1040A ", rec1040A::line19), 16001);
    EXPECT_EQ(stored("1040A ", rec1040A::line25), 1131);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 14870);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 8820);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 1324);
    EXPECT_EQ(stored("1040B ", rec1040B::line47), 2261);
    EXPECT_EQ(stored("1040B ", rec1040B::line53), 3585);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 585);
}

// ------------------------------------------------------------ golden files

// One print list to a file through the destination box (overwrite, the name).
std::string printedToFile(const PrintList &list, const std::string &file) {
    headlessKey('O');
    headlessType(file + "\n");
    printForms(&list, PRINT_PROOF, ' ');
    return exists(file) ? readBytes(file) : std::string();
}

TEST_F(BusinessReturn, PrintedPagesOfTheSoleProprietorByteForByte) {
    copyPrinterType(Options, 10);  // IBM ProPrinter: the golden files hold its codes
    typeSoleProprietor();
    run();
    ASSERT_EQ(ReturnStatus[1], ' ');
    struct Page {
        const PrintList &list;
        const char *golden;
        const char *shows;  // a line the page must hold
    };
    const Page pages[] = {
        {printListOf(ScheduleC), "SCHC_PROOF.TXT", "31 Net profit or (loss)"},
        {printListOf(Form8829), "F8829_PROOF.TXT", "34 Allowable expenses for business use of your home"},
        {printListOf(Form4562), "F4562_PROOF.TXT", "12 Section 179 expense deduction"},
        {printListOf(ScheduleSE), "SCHSE_PROOF.TXT", "15 Self-employment tax"},
    };
    for (const Page &p : pages) {
        SCOPED_TRACE(p.golden);
        std::string bytes = printedToFile(p.list, p.golden);
        EXPECT_NE(bytes.find(p.shows), std::string::npos);
        EXPECT_NE(bytes.find("ALEX DOE"), std::string::npos);
        expectGolden(p.golden, bytes);
    }
}

TEST_F(BusinessReturn, PrintedScheduleFOfTheFarmerByteForByte) {
    copyPrinterType(Options, 10);  // IBM ProPrinter
    typeFarmer();
    run();
    std::string bytes = printedToFile(printListOf(ScheduleF), "SCHF_PROOF.TXT");
    // Both pages: the accrual method prints Part III on page 2.
    EXPECT_NE(bytes.find("Part III  Farm Income - Accrual Method"), std::string::npos);
    EXPECT_NE(bytes.find("49,000."), std::string::npos);
    expectGolden("SCHF_PROOF.TXT", bytes);
}

}  // namespace
