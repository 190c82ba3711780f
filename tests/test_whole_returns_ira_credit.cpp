// Four whole returns typed through the screens, worked out by hand from the
// 1993 forms: an IRA contribution and a distribution in the same year, the
// reduced IRA limit raised by its cents to the next $10, a distribution
// partly rolled over (Form 1040 lines 16a and 16b), and a child care credit
// larger than the tax. Like every whole-return test, each ends by checking
// that a second complete calculation leaves the return file unchanged.
#include <string>

#include "calc/complete.h"
#include "calc/lines.h"
#include "print/printers.h"
#include "schema.h"
#include "storage/prefs.h"
#include "tests/session.h"

namespace {

class FigureReturn : public Session {
  protected:
    void SetUp() override {
        Session::SetUp();
        copyPrinterType(Options, 10);  // IBM ProPrinter, as the other whole-return printouts
    }
    void TearDown() override {
        expectTheSecondCalculationChangesNothing();
        clearLastSelectors();
        Session::TearDown();
    }
    static void newReturn(const char *name) {
        headlessKeys({altKey('F'), 'A'});
        headlessType(std::string(name) + "\n");
        headlessKey('y');
    }
    static void entries(std::initializer_list<const char *> texts) {
        for (const char *t : texts) headlessType(std::string(t) + "\n");
    }
    static void toScreen(uint16_t menuKey, char item) { headlessKeys({menuKey, static_cast<uint16_t>(item)}); }
    // A single filer who claims herself, with one W-2.
    static void singleWithW2(const char *name, const char *ssn, const char *wages, const char *federal,
                             const char *ssTax, const char *medicareTax) {
        entries({name, ssn, "5 ASH ST", "", "OMAHA NE 68102", "N", "", name, "TEACHER", "", "", "1"});
        headlessKey(K_PGDN);
        entries({"Y"});
        firstW2(wages, federal, ssTax, medicareTax);
    }
    static void firstW2(const char *wages, const char *federal, const char *ssTax, const char *medicareTax) {
        toScreen(altKey('W'), 'W');
        entries({"A"});
        entries({"T", "", "", "CITY SCHOOLS", "", wages, "", federal, wages, ssTax, wages, medicareTax});
    }
    // Screen WI: covered by a plan, no spousal IRA, contributions.
    static void coveredContributor(const char *contributions) {
        toScreen(altKey('W'), 'I');
        headlessCheck([] { EXPECT_STREQ(ScreenTable[CurrentScreen].name, "WI   "); });
        entries({"Y", "N", "N", contributions});
    }
    // The taxpayer's Form 8606: line 2, line 4, value, outstanding
    // rollovers, received, rolled over. Nondeductible contributions on the
    // IRA worksheet have made the form already when the worksheet was
    // left: it is then chosen without asking (carried).
    static void form8606(std::initializer_list<const char *> lines, bool carried = false) {
        toScreen(altKey('R'), 'H');
        if (!carried) entries({"T"});
        headlessCheck([] {
            EXPECT_STREQ(ScreenTable[CurrentScreen].name, "8606 ");
            EXPECT_EQ(ScreenKey[5], 'T');
        });
        entries(lines);
    }
    static void calculate() { toScreen(altKey('O'), 'C'); }
    // The diagnostics the calculation listed, in order.
    static std::vector<int> diagnostics() {
        return std::vector<int>(CalcDiagnostics.codes, CalcDiagnostics.codes + CalcDiagnostics.count);
    }
    static void printScreen(const std::string &file) {
        headlessKey(K_F4);
        headlessKey('O');
        headlessType(file + "\n");
    }
    // Print > Proof Form 1040, to a file.
    static void printProof(const std::string &file) {
        headlessKeys({altKey('P'), 'P'});
        headlessKey('O');
        headlessType(file + "\n");
    }
    // Only the earned income credit may be suggested.
    static void onlyTheEicSuggested() {
        headlessCheck([] {
            EXPECT_STREQ(ScreenTable[CurrentScreen].name, "CALC ");
            for (int c : diagnostics()) EXPECT_EQ(c, diag::may_qualify_eic);
        });
    }
    static int32_t stored(const char *record, int slot) {
        GetRec(&PrintRecord, record);
        return PrintRecord.numbers[slot];
    }
    static std::string amountAt(int r, int col) {
        std::string s = headlessRow(r).substr(static_cast<size_t>(col), 10);
        size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
        return a == std::string::npos ? "" : s.substr(a, b - a + 1);
    }
    // The printed line that holds the text, without the printer's codes.
    static std::string printedLine(const std::string &file, const std::string &text) {
        std::string t = readBytes(file), plain;
        for (size_t i = 0; i < t.size(); i++) {
            if (t[i] == 27) {  // ESC E, ESC F, ESC - 0 of the ProPrinter
                i += i + 1 < t.size() && t[i + 1] == '-' ? 2 : 1;
                continue;
            }
            plain += t[i];
        }
        size_t at = plain.find(text);
        if (at == std::string::npos) return "";
        size_t from = plain.rfind('\n', at), to = plain.find_first_of("\r\n", at);
        return plain.substr(from == std::string::npos ? 0 : from + 1, to == std::string::npos ? to : to - from - 1);
    }
};

// Single, covered by a plan at work, wages 24,000 (withheld 3,000); 2,000
// contributed for 1993 and 5,000 taken out of an IRA with no basis, 20,000
// left in it at the end of 1993. The modified AGI counts the distribution
// as Form 8606 would tax it if the 2,000 were nondeductible: 2,000 / 25,000
// = .08, so 400 is nontaxable and 4,600 taxable: 28,600, 6,400 under the
// 35,000 limit; 20 % is 1,280, the deduction (line 24a). 720 nondeductible
// go to Form 8606 line 1: 720 / 25,000 = .0288, .03 to two places; .03 of
// 5,000 is 150 nontaxable, 4,850 taxable (line 16b; 16a 5,000). AGI 24,000
// + 4,850 - 1,280 = 27,570; taxable 27,570 - 3,700 - 2,350 = 21,520; Tax
// Table row 21,500-21,550, 15 % of 21,525: 3,228.75, so 3,229. Owed 229.
TEST_F(FigureReturn, AContributionAndADistributionInTheSameYearInOneCalculation) {
    newReturn("SAVER");
    singleWithW2("ANN SAVER", "141-41-4141", "24000.00", "3000.00", "1488.00", "348.00");
    coveredContributor("2000");
    form8606({"", "", "20000", "", "5000", ""});
    calculate();
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "CALC ");
        EXPECT_EQ(diagnostics(), std::vector<int>{});
        EXPECT_EQ(ReturnStatus[1], ' ');
    });
    toScreen(altKey('1'), 'I');
    headlessCheck([] {
        EXPECT_EQ(amountAt(15, 55), "5,000");  // 16a
        EXPECT_EQ(amountAt(15, 69), "4,850");  // 16b
    });
    toScreen(altKey('1'), 'A');
    headlessCheck([] {
        EXPECT_EQ(amountAt(5, 55), "1,280");    // 24a
        EXPECT_EQ(amountAt(18, 69), "27,570");  // 31
    });
    run();
    EXPECT_EQ(stored("W060  ", recW060::code), 2);
    EXPECT_EQ(stored("W060  ", recW060::modified_agi), 28600);
    EXPECT_EQ(stored("W060  ", recW060::ws2_total_income[person::taxpayer]), 28600);
    EXPECT_EQ(stored("W060  ", recW060::ws2_distance[person::taxpayer]), 6400);
    EXPECT_EQ(stored("W060  ", recW060::ws2_reduced_limit[person::taxpayer]), 1280);
    EXPECT_EQ(stored("W060  ", recW060::deduction[person::taxpayer]), 1280);
    EXPECT_EQ(stored("W060  ", recW060::nondeductible[person::taxpayer]), 720);
    EXPECT_EQ(stored("8606AT", rec8606A::line1), 720);
    EXPECT_EQ(stored("8606AT", rec8606A::line5), 720);
    EXPECT_EQ(stored("8606AT", rec8606A::line8), 25000);
    EXPECT_EQ(stored("8606AT", rec8606A::line9), 3);
    EXPECT_EQ(stored("8606AT", rec8606A::line10), 150);
    EXPECT_EQ(stored("8606AT", rec8606A::line11), 570);
    EXPECT_EQ(stored("8606AT", rec8606A::line13), 4850);
    EXPECT_EQ(stored("8606AT", rec8606A::total_distributions), 5000);
    EXPECT_EQ(stored("1040A ", rec1040A::line16a), 5000);
    EXPECT_EQ(stored("1040A ", rec1040A::line16b), 4850);
    EXPECT_EQ(stored("1040A ", rec1040A::line23), 28850);
    EXPECT_EQ(stored("1040A ", rec1040A::line24a), 1280);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 27570);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 21520);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 3229);
    EXPECT_EQ(stored("1040B ", rec1040B::line64), 229);
}

// The same return as a file written before Form 8606 passed its basis,
// value and distributions counted to the IRA worksheet (those totals 0):
// the calculation works Form 8606 before the worksheet, so one calculation
// still gives 1,280 and 4,850.
TEST_F(FigureReturn, AnOlderReturnWithoutTheForm8606TotalsIsRightAfterOneCalculation) {
    newReturn("OLDSAVER");
    singleWithW2("ANN SAVER", "141-41-4141", "24000.00", "3000.00", "1488.00", "348.00");
    coveredContributor("2000");
    form8606({"", "", "20000", "", "5000", ""});
    headlessKey(K_PGDN);  // leave the form: it is saved
    headlessCheck([] {
        for (const SlotRun *pair : {&totals::ira_basis_before_1993, &totals::ira_value, &totals::ira_distributions_counted})
            for (int p = 0; p < pair->count; p++) ReturnTotals[(*pair)[p]] = 0;
    });
    calculate();
    run();
    EXPECT_EQ(stored("W060  ", recW060::modified_agi), 28600);
    EXPECT_EQ(stored("1040A ", rec1040A::line16b), 4850);
    EXPECT_EQ(stored("1040A ", rec1040A::line24a), 1280);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 27570);
}

// Single, covered, wages 29,599 (withheld 3,500), 2,000 contributed, a
// basis of 1,000 from earlier years and no distributions. 29,599 is 5,401
// under 35,000; 20 % is 1,080.20, not a multiple of 10, so 1,090: deduction
// 1,090, 910 nondeductible (Form 8606 line 1; basis 1,910). AGI 28,509;
// taxable 28,509 - 6,050 = 22,459; Tax Table row 22,450-22,500, middle
// 22,475: 3,315 + 28 % of 375 = 3,420. Refund 80.
TEST_F(FigureReturn, TheReducedLimitIsRaisedByItsCentsToTheNextTenDollars) {
    newReturn("CENTS");
    singleWithW2("BEN CENTS", "151-51-5151", "29599.00", "3500.00", "1835.14", "429.19");
    coveredContributor("2000");
    form8606({"1000"}, true);
    calculate();
    headlessCheck([] { EXPECT_EQ(diagnostics(), std::vector<int>{}); });
    toScreen(altKey('W'), 'I');
    headlessKeys({K_PGDN, K_PGDN});
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "WI2  ");
        EXPECT_EQ(amountAt(12, 56), "5,401");  // 5
        EXPECT_EQ(amountAt(13, 56), "1,090");  // 6
        EXPECT_EQ(amountAt(17, 56), "1,090");  // 10
        EXPECT_EQ(amountAt(18, 56), "910");    // 11
    });
    run();
    EXPECT_EQ(stored("W060  ", recW060::ws2_reduced_limit[person::taxpayer]), 1090);
    EXPECT_EQ(stored("W060  ", recW060::deduction[person::taxpayer]), 1090);
    EXPECT_EQ(stored("W060  ", recW060::nondeductible[person::taxpayer]), 910);
    EXPECT_EQ(stored("8606AT", rec8606A::line1), 910);
    EXPECT_EQ(stored("8606AT", rec8606A::line12), 1910);
    EXPECT_EQ(stored("1040A ", rec1040A::line24a), 1090);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 28509);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 22459);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 3420);
    EXPECT_EQ(stored("1040B ", rec1040B::line62), 80);
}

// Single, not covered and no contributions, wages 20,000 (withheld 2,500).
// IRA distributions of 1,485, of which 538 were rolled over before 1994;
// no basis, 10,000 left. Line 16a takes all 1,485, line 16b the taxable 947
// (1,485 - 538, nothing nontaxable). AGI 20,947; taxable 20,947 - 6,050 =
// 14,897; Tax Table row 14,850-14,900, 15 % of 14,875: 2,231.25, so 2,231.
// Refund 269.
TEST_F(FigureReturn, LineSixteenAIsTheWholeDistributionRolloversIncluded) {
    newReturn("ROLLER");
    singleWithW2("CAL ROLLER", "161-61-6161", "20000.00", "2500.00", "1240.00", "290.00");
    form8606({"", "", "10000", "", "1485", "538"});
    calculate();
    onlyTheEicSuggested();
    toScreen(altKey('1'), 'I');
    headlessCheck([] {
        EXPECT_EQ(amountAt(15, 55), "1,485");  // 16a
        EXPECT_EQ(amountAt(15, 69), "947");    // 16b
        EXPECT_EQ(amountAt(22, 69), "20,947");  // 23
    });
    printProof("F1040.TXT");
    run();
    EXPECT_EQ(stored("8606AT", rec8606A::line7), 947);
    EXPECT_EQ(stored("8606AT", rec8606A::line13), 947);
    EXPECT_EQ(stored("8606AT", rec8606A::total_distributions), 1485);
    EXPECT_EQ(stored("1040A ", rec1040A::line16a), 1485);
    EXPECT_EQ(stored("1040A ", rec1040A::line16b), 947);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 20947);
    EXPECT_EQ(stored("1040B ", rec1040B::line37), 14897);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 2231);
    EXPECT_EQ(stored("1040B ", rec1040B::line62), 269);
    std::string line = printedLine("F1040.TXT", "IRA distributions");
    EXPECT_NE(line.find("1,485"), std::string::npos) << line;
    EXPECT_NE(line.find("947"), std::string::npos) << line;
}

// Head of household with a son, wages 12,000 (withheld 500), 3,000 paid for
// his care. AGI 12,000; taxable 12,000 - 5,450 - 2 x 2,350 = 1,850; Tax
// Table row 1,850-1,875, 15 % of 1,862.50: 279.375, so 279. Form 2441: one
// person, 2,400 of the 3,000 at 29 % (AGI 10,001-12,000) is 696, more than
// the tax: the credit on line 41 is held to 279, line 46 is 0. No tax, so
// the 500 withheld are refunded.
TEST_F(FigureReturn, AChildCareCreditLargerThanTheTaxIsHeldToIt) {
    newReturn("CARER");
    entries({"DANA CARER", "171-71-7171", "2 FIR ST", "", "BOISE ID 83702", "N", "", "DANA CARER", "CLERK", "", "",
             "4"});
    headlessKey(K_PGDN);
    entries({"Y", "", "1", "", "", "SAM CARER", "", "181-81-8181", "SON", "12"});
    firstW2("12000.00", "500.00", "744.00", "174.00");
    toScreen(altKey('R'), 'C');
    headlessCheck([] { EXPECT_STREQ(ScreenTable[CurrentScreen].name, "2441 "); });
    entries({"HAPPY DAYS", "3 OAK ST", "BOISE ID 83702", "82-1234567", "3000", "", "", "", "", "", "", "", "1"});
    calculate();
    onlyTheEicSuggested();
    toScreen(altKey('1'), 'C');
    headlessCheck([] {
        EXPECT_EQ(amountAt(3, 69), "279");  // 40
        EXPECT_EQ(amountAt(5, 55), "279");  // 41
        EXPECT_EQ(amountAt(15, 69), "0");   // 46
    });
    printProof("F1040.TXT");
    toScreen(altKey('R'), 'C');
    printScreen("F2441.TXT");
    run();
    EXPECT_EQ(stored("2441A ", rec2441A::line9), 29);
    EXPECT_EQ(stored("2441A ", rec2441A::line10), 696);
    EXPECT_EQ(stored("2441A ", rec2441A::credit), 279);
    EXPECT_EQ(stored("1040B ", rec1040B::line38), 279);
    EXPECT_EQ(stored("1040B ", rec1040B::line40), 279);
    EXPECT_EQ(stored("1040B ", rec1040B::line41), 279);
    EXPECT_EQ(stored("1040B ", rec1040B::line45), 279);
    EXPECT_EQ(stored("1040B ", rec1040B::line46), 0);
    EXPECT_EQ(stored("1040B ", rec1040B::line62), 500);
    std::string line41 = printedLine("F1040.TXT", "Child/dependent care");
    EXPECT_NE(line41.find(" 279"), std::string::npos) << line41;
    EXPECT_EQ(line41.find("696"), std::string::npos) << line41;
    std::string allowed = printedLine("F2441.TXT", "Credit allowed, Form 1040, line 41");
    EXPECT_NE(allowed.find(" 279"), std::string::npos) << allowed;
}

}  // namespace
