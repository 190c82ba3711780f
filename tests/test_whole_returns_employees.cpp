// Two returns typed through the screens and checked against figures worked
// out by hand from the 1993 forms: an employee with a car used for work on
// Form 2106 (actual expenses and depreciation) whose expenses go on to
// Schedule A, and a couple who sold their home, bought a new one, moved
// (Forms 2119 and 3903), one of them with unreported tips (Form 4137). The
// printed forms are compared with their golden files.
//
// Forms 2106 and 3903 reach Schedule A through the return totals; in both
// returns Schedule A stays below the standard deduction (worked out below).
#include <string>

#include "calc/complete.h"
#include "calc/lines.h"
#include "forms/f1040.h"
#include "forms/f2106.h"
#include "forms/f2119.h"
#include "forms/f3903.h"
#include "forms/f4137.h"
#include "print/printers.h"
#include "storage/prefs.h"
#include "tests/golden.h"
#include "tests/whole_return.h"

namespace {

class WholeReturnEmployees : public ReturnSession {
  protected:
    WholeReturnEmployees() { checkTheSecondCalculation = true; }
    // The printouts are compared with golden files that hold the codes of
    // the IBM ProPrinter, whatever printer type is delivered.
    static void newReturn(const char *name) {
        copyPrinterType(Options, 10);
        ReturnSession::newReturn(name);
    }
};

// Single, W-2 wages 45,000.00 with 6,000.00 withheld. Form 2106 for the
// taxpayer, a sales representative:
//   Part II, vehicle 1 placed in service 03/01/93: 15,000 miles, 9,000 for
//   business: line 15 = 60.00 %; commuting 1,000: line 18 = 5,000.
//   Actual expenses: gasoline, repairs, insurance 2,400 (line 26); line 27
//   = 60 % = 1,440. Depreciation: basis 12,000 x 60 % = 7,200 (line 32),
//   200DB at 20.00 %: 1,440 (34, 35); limitation 2,860 x 60 % = 1,716
//   (37); line 38 = 1,440 = line 28; line 29 = 2,880 = line 1.
//   Part I: parking 150, travel 600, other 100, meals 500, no
//   reimbursement: line 6 = 3,730 and 500; line 9 = 100; line 10 = 3,730
//   and 400; line 11 = 4,130, to Schedule A line 19.
// Schedule A: line 22 4,130 less 2 % of 45,000 (900): 3,230, below the
// 3,700 standard deduction.
// Form 1040: taxable 45,000 - 3,700 - 2,350 = 38,950; Tax Table midpoint
// 38,975: 3,315 + 28 % of 16,875 (4,725) = 8,040; owed 8,040 - 6,000 = 2,040.
TEST_F(WholeReturnEmployees, AnEmployeesCarOnForm2106GoesToScheduleA) {
    newReturn("EMPLOYEE");
    entries({"DANA DRIVER", "222-33-4444", "5 ROUTE 9", "", "NAPERVILLE IL 60540", "N", "", "DANA DRIVER",
             "SALES REP", "", "", "1"});
    headlessKey(K_PGDN);
    entries({"Y"});
    headlessKeys({altKey('W'), 'W'});
    entries({"A", "T", "", "", "WIDGET SALES INC", "", "45000.00", "", "6000.00", "45000.00", "2790.00", "45000.00",
             "652.50"});
    headlessKeys({altKey('R'), 'A'});  // foRms > 2106
    entries({"T", "SALES REPRESENTATIVE", "150", "600", "100", "500"});
    headlessKey(K_PGDN);  // 2106B: nothing reimbursed
    headlessKey(K_PGDN);  // 2106C
    entries({"03/01/93", "", "15000", "", "9000", "", "5", "", "1000", "", "Y", "", "Y", "Y"});
    headlessKey(K_PGDN);  // 2106D
    entries({"Y", "", "2400"});
    headlessKey(K_PGDN);  // 2106E
    entries({"12000", "", "", "", "200DB", "", "20.00", "", "2860"});
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "2106E");
        EXPECT_EQ(ReturnTotals[totals::unreimbursed_expenses[0]], 4130);
    });
    headlessKeys({altKey('O'), 'C'});
    headlessCheck([] { EXPECT_EQ(CalcDiagnostics.count, 0); });
    headlessKeys({altKey('R'), 'A'});
    printTo("F2106.TXT");
    run();

    EXPECT_EQ(stored("2106AT", rec2106A::business_percent[0]), 6000);
    EXPECT_EQ(stored("2106AT", rec2106A::personal_miles[0]), 5000);
    EXPECT_EQ(stored("2106AT", rec2106A::line27[0]), 1440);
    EXPECT_EQ(stored("2106AT", rec2106A::line32[0]), 7200);
    EXPECT_EQ(stored("2106AT", rec2106A::line37[0]), 1716);
    EXPECT_EQ(stored("2106AT", rec2106A::line38[0]), 1440);
    EXPECT_EQ(stored("2106AT", rec2106A::line29[0]), 2880);
    EXPECT_EQ(stored("2106AT", rec2106A::line1), 2880);
    EXPECT_EQ(stored("2106AT", rec2106A::line6), 3730);
    EXPECT_EQ(stored("2106AT", rec2106A::line9), 100);
    EXPECT_EQ(stored("2106AT", rec2106A::line11), 4130);
    EXPECT_EQ(ReturnTotals[totals::unreimbursed_expenses[0]], 4130);
    EXPECT_EQ(ReturnTotals[totals::reimbursements[0]], 0);
    EXPECT_EQ(ReturnTotals[totals::sched_a_line24], 3230);
    EXPECT_EQ(ReturnTotals[totals::itemized_deductions], 3230);
    EXPECT_EQ(stored("1040A ", rec1040A::line7), 45000);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 45000);
    EXPECT_EQ(stored("1040B ", rec1040B::line34), 3700);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 38950);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 8040);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 2040);
    expectGolden("F2106_EMPLOYEE.TXT", readBytes("F2106.TXT"));
}

// Married filing jointly. W-2s: Chris 60,000.00 (social security wages
// 57,600.00, tax 3,571.20, withheld 8,000.00); Jordan, a waiter, 15,000.00
// with 3,000.00 reported tips (social security 12,000.00 + 3,000.00, tax
// 930.00, withheld 900.00).
// Form 4137 for Jordan: tips 5,000, reported 3,000: line 3 = 2,000 (to
// wages); social security wages and tips 15,000, room 42,600: 2,000 at
// 6.2 % = 124; Medicare room 120,000: 2,000 at 1.45 % = 29; line 16 = 153.
// Form 2119: sold 06/30/93 for 180,000, expense of sale 10,800: realized
// 169,200; basis 110,000: gain 59,200; no exclusion (line 15 = 59,200).
// Fixing-up 2,000: adjusted sales price 167,200; new home 195,000 (moved
// in 08/15/93): line 20 = 0, taxable gain 0, postponed 59,200, basis of
// the new home 135,800; nothing reaches Schedule D.
// Form 3903: 260 and 12 miles (line 3 = 248); goods 2,400; travel 420 and
// meals 150 at 80 % (120): 540; house hunting 600, temporary quarters 900,
// their meals 400 at 80 % (320): 1,820, limited to 1,500; sale of the old
// home 1,000 and purchase 1,500: line 17 = 4,000, limited to 3,000; line
// 19 = 2,400 + 540 + 3,000 = 5,940, to Schedule A line 18 (below the 6,200
// standard deduction).
// Form 1040: wages 60,000 + 15,000 + 2,000 = 77,000 = AGI; standard 6,200,
// exemptions 2 x 2,350: taxable 66,100; Tax Table midpoint 66,125: 5,535 +
// 28 % of 29,225 (8,183) = 13,718; line 50 153: total tax 13,871; withheld
// 8,900 (no excess social security: 3,571 and 930 + 124); owed 4,971.
TEST_F(WholeReturnEmployees, ACoupleSellsTheirHomeBuysANewOneAndMoves) {
    newReturn("MOVERS");
    entries({"CHRIS & JORDAN MOVER", "333-44-5555", "18 NEW HOME LN", "666-77-8888", "MADISON WI 53703", "N", "N",
             "CHRIS MOVER", "ENGINEER", "JORDAN MOVER", "WAITER", "2"});
    headlessKey(K_PGDN);
    entries({"Y", "Y"});
    headlessKeys({altKey('W'), 'W'});
    entries({"A", "T", "", "", "BIG ENGINEERING", "", "60000.00", "", "8000.00", "57600.00", "3571.20", "60000.00",
             "870.00"});
    headlessKey(K_F2);
    entries({"B", "S", "", "", "LAKESIDE DINER", "", "15000.00", "", "900.00", "12000.00", "930.00", "15000.00", "217.50",
             "3000.00"});
    headlessKeys({altKey('R'), 'E'});  // foRms > 4137
    entries({"S", "LAKESIDE DINER, 1 LAKE ST, MADISON WI", "", "", "", "5000", "3000", ""});
    headlessCheck([] {
        EXPECT_EQ(ReturnTotals[totals::unreported_tips[1]], 2000);
        EXPECT_EQ(ReturnTotals[totals::tip_ss_tax[1]], 124);
    });
    headlessKeys({altKey('R'), 'B'});  // 2119
    entries({"06/30/93", "Y", "N", "180000", "10800", "110000", ""});
    headlessKey(K_PGDN);  // 2119B: neither is 55
    headlessKey(K_PGDN);  // 2119C
    entries({"2000", "08/15/93", "195000", "", "N"});
    headlessKeys({altKey('R'), 'D'});  // 3903
    entries({"260", "12", "2400", "420", "150"});
    headlessKey(K_PGDN);
    entries({"600", "900", "400"});
    headlessKey(K_PGDN);
    entries({"Y", "1000", "Y", "1500"});
    headlessKeys({altKey('O'), 'C'});
    headlessCheck([] { EXPECT_EQ(CalcDiagnostics.count, 0); });
    headlessKeys({altKey('R'), 'B'});
    printTo("F2119.TXT");
    headlessKeys({altKey('R'), 'D'});
    printTo("F3903.TXT");
    headlessKeys({altKey('R'), 'E'});  // Jordan's, the only one stored
    printTo("F4137.TXT");
    run();

    EXPECT_EQ(stored("4137AS", rec4137A::line7), 15000);
    EXPECT_EQ(stored("4137AS", rec4137A::line16), 153);
    EXPECT_EQ(stored("2119A ", rec2119A::amount_realized), 169200);
    EXPECT_EQ(stored("2119A ", rec2119A::gain), 59200);
    EXPECT_EQ(stored("2119A ", rec2119A::line15), 59200);
    EXPECT_EQ(stored("2119A ", rec2119A::adjusted_sales_price), 167200);
    EXPECT_EQ(stored("2119A ", rec2119A::taxable_gain), 0);
    EXPECT_EQ(stored("2119A ", rec2119A::postponed_gain), 59200);
    EXPECT_EQ(stored("2119A ", rec2119A::new_home_basis), 135800);
    EXPECT_EQ(ReturnTotals[totals::form2119_short_term], 0);
    EXPECT_EQ(ReturnTotals[totals::form2119_long_term], 0);
    EXPECT_EQ(stored("3903A ", rec3903A::distance), 248);
    EXPECT_EQ(stored("3903A ", rec3903A::line13), 1820);
    EXPECT_EQ(stored("3903A ", rec3903A::line16), 1500);
    EXPECT_EQ(stored("3903A ", rec3903A::line18), 3000);
    EXPECT_EQ(stored("3903A ", rec3903A::deduction), 5940);
    EXPECT_EQ(ReturnTotals[totals::moving_expenses], 5940);
    EXPECT_EQ(ReturnTotals[totals::itemized_deductions], 5940);
    EXPECT_EQ(ReturnTotals[totals::wages[0]], 60000);
    EXPECT_EQ(ReturnTotals[totals::wages[1]], 17000);
    EXPECT_EQ(stored("1040A ", rec1040A::line7), 77000);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 77000);
    EXPECT_EQ(stored("1040B ", rec1040B::line34), 6200);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 66100);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 13718);
    EXPECT_EQ(stored("1040B ", rec1040B::line50), 153);
    EXPECT_EQ(stored("1040B ", rec1040B::line53), 13871);
    EXPECT_EQ(stored("1040B ", rec1040B::line54), 8900);
    EXPECT_EQ(stored("1040B ", rec1040B::line58a), 0);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 4971);
    expectGolden("F2119_MOVERS.TXT", readBytes("F2119.TXT"));
    expectGolden("F3903_MOVERS.TXT", readBytes("F3903.TXT"));
    expectGolden("F4137_MOVERS.TXT", readBytes("F4137.TXT"));
}

}  // namespace
