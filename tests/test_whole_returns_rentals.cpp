// A landlord's return typed through the screens: a W-2, four rental
// properties on two Schedule E sheets and a partnership, calculated and
// checked against figures worked out by hand from the 1993 Schedule E and
// Form 1040, with the printed Schedule E compared with its golden file.
#include <string>

#include "calc/complete.h"
#include "calc/lines.h"
#include "forms/f1040.h"
#include "forms/sched_e.h"
#include "print/printers.h"
#include "storage/prefs.h"
#include "tests/golden.h"
#include "tests/whole_return.h"

namespace {

class WholeReturnRentals : public ReturnSession {
  protected:
    WholeReturnRentals() { checkTheSecondCalculation = true; }
};

// Single, one W-2: wages 28,000.00, withheld 3,500.00.
//
// Schedule E, Part I (lines 5-18 as typed; 19 = 5 to 18; 21 = 19 + 20;
// 22 = 3 - 21; 23 = the loss less what is not allowed):
//   A duplex:   rents 14,400; 100 + 800 + 4,200 + 650 + 1,900 + 300 + lawn
//               care 250 = 8,200; depreciation 3,000: 21 = 11,200, 22 = 3,200
//   B house:    rents 9,600; 600 + 5,100 + 1,200 + 1,500 + lawn care 300 =
//               8,700; depreciation 2,700: 21 = 11,400, 22 = -1,800, 23 = -1,800
//   C condo:    rents 7,200; 400 + 720 + 4,800 + 1,300 + 500 = 7,720;
//               depreciation 2,400: 21 = 10,120, 22 = -2,920; 920 not
//               allowed: 23 = -2,000
//   D garages:  rents 3,000; 200 + 400 + snow removal 150 = 750;
//               depreciation 500: 21 = 1,250, 22 = 1,750
//   24 = 3,200 + 1,750 = 4,950; 25 = -1,800 - 2,000 = -3,800; 26 = 1,150.
//   Totals column: rents 34,200, mortgage interest 14,100, line 19 25,370,
//   depreciation 8,600.
// Part II: a partnership with passive income 2,000 and a nonpassive loss
// of 500: 29 = 2,000, 30 = -500, 31 = 1,500. Line 40 = 1,150 + 1,500 = 2,650.
//
// Form 1040: line 7 28,000, line 18 2,650, total income and AGI 30,650;
// standard deduction 3,700, exemption 2,350: taxable 24,600. Tax Table row
// 24,600-24,650, midpoint 24,625: 3,315 + 28 % of 2,525 (707) = 4,022.
// Owed 4,022 - 3,500 = 522.
TEST_F(WholeReturnRentals, FourPropertiesAndAPartnership) {
    copyPrinterType(Options, 10);  // IBM ProPrinter: the golden file holds its codes
    newReturn("LANDLORD");
    entries({"LEE LANDLORD", "123-45-6789", "77 MAPLE ST", "", "SPRINGFIELD IL 62704", "N", "", "LEE LANDLORD",
             "LANDLORD", "", "", "1"});
    headlessKey(K_PGDN);
    entries({"Y"});
    headlessKeys({altKey('W'), 'W'});
    entries({"A", "T", "", "", "CITY BUS CO", "", "28000.00", "", "3500.00", "28000.00", "1736.00", "28000.00",
             "406.00"});

    headlessKeys({altKey('S'), 'E'});  // Sched > E: screen ER
    entries({"A", "DUPLEX", "12 ELM ST SPRINGFIELD IL", "N", "14400", "", "100", "", "", "", "800", "", "", "4200", "",
             "650", "", "1900", "300", "LAWN CARE", "250"});
    blanks(8);
    entries({"3000"});
    headlessKey(K_F2);
    entries({"B", "SINGLE FAMILY HOUSE", "40 OAK AVE SPRINGFIELD IL", "N", "9600", "", "", "", "", "", "600", "", "",
             "5100", "", "1200", "", "1500", ""});
    entries({"300"});  // the lawn care row, its description shown from A
    blanks(8);
    entries({"2700"});
    headlessKey(K_F2);
    entries({"C", "CONDOMINIUM", "7 LAKE DR CHICAGO IL", "N", "7200", "", "", "", "400", "", "", "", "720", "4800", "",
             "", "", "1300", "500", ""});
    blanks(8);
    entries({"2400", "920"});
    headlessCheck([] {
        EXPECT_EQ(ReturnTotals[totals::sched_e_property[2]], -2000);
        EXPECT_EQ(headlessRow(8).substr(50, 9), "LAWN CARE");
    });
    headlessKey(K_F2);
    entries({"D", "GARAGE SPACES", "9 MILL RD SPRINGFIELD IL", "N", "3000", "", "", "", "", "", "200", "", "", "", "",
             "", "", "400", "", "SNOW REMOVAL", "150"});
    blanks(8);
    entries({"500"});
    headlessKey(K_PGDN);  // ET, the totals
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "ET   ");
        EXPECT_NE(headlessRow(7).find("4,950"), std::string::npos);
        EXPECT_NE(headlessRow(10).find("3,800"), std::string::npos);
        EXPECT_NE(headlessRow(13).find("1,150"), std::string::npos);
    });
    headlessKey(K_PGDN);  // EP
    entries({"SMITH & LEE PARTNERS", "P", "N", "36-1234567", "Y", ""});
    blanks(24);  // entities B to E
    entries({"", "2000", "500"});
    headlessKeys({altKey('O'), 'C'});
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "CALC ");
        EXPECT_EQ(CalcDiagnostics.count, 0);
    });

    // F4 on the first property prints Schedule E: both sheets and page 2.
    headlessKeys({altKey('S'), 'E'});
    headlessKey(K_F4);
    headlessKey('O');
    headlessType("SCHE.TXT\n");
    run();

    EXPECT_EQ(stored("E010 A", recE010::income_or_loss), 3200);
    EXPECT_EQ(stored("E010 B", recE010::other_expenses_total), 8700);
    EXPECT_EQ(stored("E010 B", recE010::deductible_loss), -1800);
    EXPECT_EQ(stored("E010 C", recE010::income_or_loss), -2920);
    EXPECT_EQ(stored("E010 C", recE010::deductible_loss), -2000);
    EXPECT_EQ(stored("E010 D", recE010::total_expenses), 1250);
    EXPECT_EQ(stored("E030  ", recE030::line31), 1500);
    EXPECT_EQ(ReturnTotals[totals::sched_e_income], 4950);
    EXPECT_EQ(ReturnTotals[totals::sched_e_losses], -3800);
    EXPECT_EQ(ReturnTotals[totals::sched_e_partnerships], 1500);
    EXPECT_EQ(ReturnTotals[totals::sched_e_result], 2650);
    EXPECT_EQ(stored("1040A ", rec1040A::line7), 28000);
    EXPECT_EQ(stored("1040A ", rec1040A::line18), 2650);
    EXPECT_EQ(stored("1040A ", rec1040A::line23), 30650);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 30650);
    EXPECT_EQ(stored("1040B ", rec1040B::line34), 3700);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 24600);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 4022);
    EXPECT_EQ(stored("1040B ", rec1040B::line53), 4022);
    EXPECT_EQ(stored("1040B ", rec1040B::line54), 3500);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 522);

    std::string printed = readBytes("SCHE.TXT");
    expectGolden("SCHE_LANDLORD.TXT", printed);
    // The totals column of the second sheet: rents, mortgage interest, line
    // 19 and depreciation of all four properties.
    for (const char *total : {"34,200.", "14,100.", "25,370.", "8,600."})
        EXPECT_NE(printed.find(total, printed.find("(Continued, Page 2)")), std::string::npos) << total;
}

}  // namespace
