// orvata batch: TAXSIM 35 rows made into 1993 returns. Rows that say what
// whole returns typed through the screens say (tests/test_whole_returns*.cpp)
// give the figures worked out by hand for those returns; refused rows are
// reported by taxsimid and line and the run goes on; worker processes give
// the same bytes as one process.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/taxsim.h"
#include "tests/files.h"
#include "tests/taxsim_rows.h"

namespace {

struct Figures {
    int32_t l31, l34, l36, l37, l38, l45, l47, l48, l53, l56;
};

struct RowCase {
    const char *name;  // the whole-return test the row restates
    const char *header;
    const char *row;
    Figures expected;
};

// The whole-return tests' working is beside each of them; what differs in
// the row is said here.
const RowCase WholeReturnRows[] = {
    // Two W-2 forms there (25,000.00 + 8,000.50), one wage figure here.
    {"SingleWageEarnerWithTwoW2Forms", "taxsimid,year,mstat,page,pwages", "1,1993,1,30,33000.50",
     {33001, 3700, 2350, 26951, 4680, 0, 0, 0, 4680, 0}},
    {"MarriedFilingJointlyWithExcessSocialSecurity", "taxsimid,year,mstat,pwages,swages", "2,1993,2,70000,20000",
     {90000, 6200, 4700, 79100, 17358, 0, 0, 0, 17358, 0}},
    // The daughter of 12 is a qualifying child here, where that return left
    // the EIC worksheet empty: earned income and AGI 21,000 are in the EIC
    // Table's row 21,000-21,050, one child: 1,434 less 13.21 % of the 8,825
    // from 12,200 to the middle 21,025 = 268.
    {"HeadOfHouseholdWithADependentGetsARefund", "taxsimid,year,mstat,depx,age1,pwages", "3,1993,1,1,12,21000",
     {21000, 5450, 4700, 10850, 1631, 0, 0, 0, 1631, 268}},
    // The capital gain distributions of 200 are a long-term gain here
    // (Schedule D line 13 instead of line 14): the same total.
    {"AJointReturnWithInterestAndDividendsOverFourHundred",
     "taxsimid,year,mstat,pwages,swages,intrec,dividends,ltcg", "4,1993,2,48000,22000,1250,800,200",
     {72250, 6200, 4700, 61350, 12388, 0, 0, 0, 12388, 0}},
    // State taxes 2,400 + 3,100 are otheritem; the gift of 1,200 is with the
    // mortgage interest 7,800 (deductions the minimum tax allows): Schedule
    // A 14,500 either way. The minimum tax, 26 % of 88,300 + 5,500 less
    // 33,750, is 15,613, under the tax.
    {"ALongTermGainTaxedByTheCapitalGainWorksheet",
     "taxsimid,year,mstat,pwages,intrec,dividends,stcg,ltcg,otheritem,mortgage",
     "5,1993,1,62000,900,1700,-600,38800,5500,9000", {102800, 14500, 2350, 85950, 21200, 0, 0, 0, 21200, 0}},
    // The sale's loss of 4,500 and the carryover of 1,200 are one
    // short-term loss of 5,700 here.
    {"AShortTermLossOverTheLimitAndItsCarryover", "taxsimid,year,mstat,pwages,stcg", "6,1993,1,35000,-5700",
     {32000, 3700, 2350, 25950, 4400, 0, 0, 0, 4400, 0}},
    // The four children without ages; the gift of 3,000 with the mortgage
    // interest of 10,000. Form 6251 is filed for the mortgage interest.
    {"ALargeFamilyWithLargeTaxesOwesTheMinimumTax",
     "taxsimid,year,mstat,depx,pwages,swages,proptax,mortgage,otheritem", "7,1993,2,4,90000,60000,21000,13000,9000",
     {150000, 41753, 14100, 94147, 21707, 0, 0, 2213, 23920, 0}},
    {"ALargeLongTermGainUnderTheWorksheetAndASmallMinimumTax",
     "taxsimid,year,mstat,pwages,ltcg,otheritem,proptax,mortgage", "8,1993,1,40000,300000,9000,6000,8000",
     {340000, 16053, 0, 323947, 87826, 0, 0, 1634, 89460, 0}},
    // The children were born in 1986 and 1989: 7 and 4 at the end of 1993.
    {"MarriedCoupleWithTwoChildrenAndLowWagesTakesTheBasicCredit",
     "taxsimid,year,mstat,page,sage,depx,age1,age2,pwages", "9,1993,2,35,33,2,7,4,15000",
     {15000, 6200, 9400, 0, 0, 0, 0, 0, 0, 1118}},
    {"SingleFilerOver65TakesTheCreditForTheElderly", "taxsimid,year,mstat,page,pensions,gssi", "10,1993,1,70,10000,2400",
     {10000, 4600, 2350, 3050, 461, 203, 0, 0, 258, 0}},
    // The son of 12 is a qualifying child for the EIC here (that return
    // only had the EIC suggested): earned income and AGI 12,000 are on the
    // EIC Table's plateau, 1,434.
    {"AChildCareCreditLargerThanTheTaxIsHeldToIt", "taxsimid,year,mstat,depx,age1,pwages,childcare",
     "11,1993,1,1,12,12000,3000", {12000, 5450, 4700, 1850, 279, 279, 0, 0, 0, 1434}},
    // The business's net profit (after its home office and depreciation).
    {"ASoleProprietorWithoutWagesPaysSelfEmploymentTaxAndDeductsHalf", "taxsimid,year,mstat,psemp", "12,1993,1,27619",
     {25667, 3700, 2350, 19617, 2944, 0, 3903, 0, 6847, 0}},
    {"AWageEarnersW2WagesLeaveLessOfTheSocialSecurityBase", "taxsimid,year,mstat,pwages,psemp",
     "13,1993,1,50000,12000", {61368, 3700, 2350, 55318, 12673, 0, 1263, 0, 13936, 0}},
    {"ACoupleWithABusinessEachPaysTwoSelfEmploymentTaxes", "taxsimid,year,mstat,psemp,ssemp", "14,1993,2,35000,7500",
     {39497, 6200, 4700, 28597, 4286, 0, 6005, 0, 10291, 0}},
};

TEST(Batch, RowsOfTheWholeReturnsGiveTheirHandWorkedFigures) {
    TaxsimCalculator calc;
    // Twice through: a return in memory kept for all rows leaves nothing
    // behind for the next.
    for (int round = 0; round < 2; round++)
        for (const RowCase &c : WholeReturnRows) {
            SCOPED_TRACE(c.name);
            TaxsimLayout layout;
            std::string error;
            ASSERT_TRUE(readTaxsimHeader(c.header, layout, error)) << error;
            TaxsimRow row;
            ASSERT_TRUE(readTaxsimRow(c.row, layout, row, error)) << error;
            TaxsimFigures f;
            ASSERT_TRUE(calc.calculate(row, f, error)) << error;
            const Figures &e = c.expected;
            EXPECT_EQ(f.agi, e.l31) << "line 31";
            EXPECT_EQ(f.deduction, e.l34) << "line 34";
            EXPECT_EQ(f.exemptions, e.l36) << "line 36";
            EXPECT_EQ(f.taxable, e.l37) << "line 37";
            EXPECT_EQ(f.tax, e.l38) << "line 38";
            EXPECT_EQ(f.credits, e.l45) << "line 45";
            EXPECT_EQ(f.seTax, e.l47) << "line 47";
            EXPECT_EQ(f.amt, e.l48) << "line 48";
            EXPECT_EQ(f.totalTax, e.l53) << "line 53";
            EXPECT_EQ(f.eic, e.l56) << "line 56";
        }
}

// The large family of ALargeFamilyWithLargeTaxesOwesTheMinimumTax without
// mortgage interest or gift: no Form 6251 is entered for it, so the first
// calculation finds the minimum tax and says so, and the row's return gets
// the form and is calculated again, as the preparer would do.
TEST(Batch, AMinimumTaxIsChargedWhenForm6251WasNotEntered) {
    TaxsimLayout layout;
    std::string error;
    ASSERT_TRUE(readTaxsimHeader("taxsimid,year,mstat,depx,pwages,swages,proptax,otheritem", layout, error));
    TaxsimRow row;
    ASSERT_TRUE(readTaxsimRow("1,1993,2,4,90000,60000,21000,9000", layout, row, error)) << error;
    TaxsimCalculator calc;
    TaxsimFigures f;
    ASSERT_TRUE(calc.calculate(row, f, error)) << error;
    // Schedule A: taxes 30,000, less 3 % of 41,550 (1,247): 28,753. Line 35
    // 121,247, exemptions 14,100: taxable 107,147; Schedule Y-1 20,165 + 31 %
    // of 17,997 = 5,579.07: 25,744. Form 6251: line 15 30,000, line 16
    // 121,247, line 18 (1,247): 150,000; exemption 45,000 (not over
    // 150,000); 26 % of 105,000 = 27,300; line 28 = 1,556.
    EXPECT_EQ(f.deduction, 28753);
    EXPECT_EQ(f.taxable, 107147);
    EXPECT_EQ(f.tax, 25744);
    EXPECT_EQ(f.amt, 1556);
    EXPECT_EQ(f.totalTax, 27300);
}

// Rows the batch refuses, each with the reason it gives.
TEST(Batch, RowsThatAreNotA1993ReturnSayWhy) {
    struct Case {
        const char *name, *header, *row, *reason;
    } cases[] = {
        {"another_year", "taxsimid,year,mstat", "1,1992,1", "year 1992: only 1993 returns are calculated"},
        {"no_year", "taxsimid,mstat", "1,1", "year 0: only 1993 returns are calculated"},
        {"a_word_for_wages", "taxsimid,year,mstat,pwages", "1,1993,1,12a", "pwages \"12a\": not a number"},
        {"mstat_3", "taxsimid,year,mstat", "1,1993,3", "mstat 3: not 1 (single), 2 (joint), 6 (separate) or 8 (dependent)"},
        {"half_an_age", "taxsimid,year,mstat,page", "1,1993,1,40.5", "page 40.5: not an age in years (0-130)"},
        {"negative_interest", "taxsimid,year,mstat,intrec", "1,1993,1,-5", "intrec -5: may not be negative"},
        {"spouse_wages_single", "taxsimid,year,mstat,swages", "1,1993,1,100", "swages 100: a spouse's column on a return that is not joint"},
        {"more_ages_than_dependents", "taxsimid,year,mstat,depx,age1,age2", "1,1993,1,1,5,7", "age2 7: more ages than the dependents of depx"},
        {"too_many_fields", "taxsimid,year,mstat", "1,1993,1,4", "4 fields where the header has 3"},
        {"wages_past_ten_w2", "taxsimid,year,mstat,pwages", "1,1993,1,10000000", "pwages 10000000: more than ten W-2 forms hold (9,999,999.99)"},
        {"gain_past_a_line", "taxsimid,year,mstat,ltcg", "1,1993,1,1e7", "ltcg 10000000: more than a line of the forms holds (9,999,999)"},
    };
    TaxsimCalculator calc;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TaxsimLayout layout;
        std::string error, out, id;
        ASSERT_TRUE(readTaxsimHeader(c.header, layout, error)) << error;
        EXPECT_FALSE(taxsimLine(calc, layout, c.row, out, id, error));
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(id, "1");
        EXPECT_EQ(out, "");
    }
}

// Numbers as spreadsheets and R write them; names in any case and quoted.
TEST(Batch, NumbersAndNamesAsOtherProgramsWriteThem) {
    TaxsimLayout layout;
    std::string error;
    ASSERT_TRUE(readTaxsimHeader("\xEF\xBB\xBF\"TaxsimId\", \"YEAR\",mstat,Pwages,state", layout, error)) << error;
    const std::pair<const char *, int32_t> wages[] = {
        {"1,1993,1,1e+05,5", 100000}, {"1,1993,1,\"33000.50\",5", 33001}, {"1,1993,1, 2.5E4 ,5", 25000},
        {"1,1993.0,1,,5", 0},        {"1,1993,1,000120.004,5", 120},
    };
    TaxsimCalculator calc;
    for (auto [line, expected] : wages) {
        SCOPED_TRACE(line);
        TaxsimRow row;
        ASSERT_TRUE(readTaxsimRow(line, layout, row, error)) << error;
        TaxsimFigures f;
        ASSERT_TRUE(calc.calculate(row, f, error)) << error;
        EXPECT_EQ(f.wages, expected);
    }
    EXPECT_FALSE(readTaxsimHeader("year,mstat", layout, error));
    EXPECT_EQ(error, "the header has no taxsimid column");
    EXPECT_FALSE(readTaxsimHeader("taxsimid,year,YEAR", layout, error));
    EXPECT_EQ(error, "the header names the column year twice");
    std::string wide = "taxsimid";
    for (int k = 0; k < 512; k++) wide += ",x";
    EXPECT_FALSE(readTaxsimHeader(wide, layout, error));
    EXPECT_EQ(error, "the header has more than 512 columns");
}

// ------------------------------------------------------------ the program

class BatchCommand : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/orvata-batch-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string &name, const std::string &text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    std::string read(const std::string &name) { return readBytes(dir + "/" + name); }
    // orvata with the words, standard input from the file in; answers the
    // exit code, with out.csv and err.txt in dir.
    int run(const std::string &words, const std::string &in) {
        RunResult r = runCommand("cd " + dir + " && " + ORVATA_BINARY + " " + words + " < " + in +
                                 " > out.csv 2> err.txt; echo $?");
        return r.output.empty() ? -1 : std::stoi(r.output);
    }
};

TEST_F(BatchCommand, BadRowsAreReportedByTaxsimidAndTheRunGoesOn) {
    write("rows.csv",
          "taxsimid,year,mstat,pwages,state\r\n"
          "1,1993,1,33000.50,12\r\n"
          "2,1993,1,12a,12\r\n"
          "\r\n"
          "3,1992,1,100,12\r\n"
          "4,1993,3,100,12\r\n"
          ",1993,1,100,12\r\n"
          "5,1993,2,70000\r\n"
          "6,1993,6,15000,3");  // no newline at the end
    EXPECT_EQ(run("batch", "rows.csv"), 1);
    std::string out = read("out.csv");
    EXPECT_EQ(out.substr(0, out.find('\n')),
              "taxsimid,l31_agi,l34_deduction,l36_exemptions,l37_taxable,l38_tax,l45_credits,l47_se_tax,l48_amt,"
              "l53_total_tax,l56_eic,l7_wages,l23_total_income,l41_child_care,l42_elderly,l46_after_credits");
    // Separate, 15,000: 15,000 - 3,100 - 2,350 = 9,550; Tax Table 9,575 at
    // 15 %: 1,436.
    EXPECT_EQ(out.substr(out.find('\n') + 1),
              "1,33001,3700,2350,26951,4680,0,0,0,4680,0,33001,33001,0,0,4680\n"
              "6,15000,3100,2350,9550,1436,0,0,0,1436,0,15000,15000,0,0,1436\n");
    EXPECT_EQ(read("err.txt"),
              "orvata: taxsimid 2 (line 3): pwages \"12a\": not a number\n"
              "orvata: taxsimid 3 (line 5): year 1992: only 1993 returns are calculated\n"
              "orvata: taxsimid 4 (line 6): mstat 3: not 1 (single), 2 (joint), 6 (separate) or 8 (dependent)\n"
              "orvata: line 7: taxsimid \"\": not a number of 0 or more\n"
              "orvata: taxsimid 5 (line 8): 4 fields where the header has 5\n");
}

TEST_F(BatchCommand, ExitCodesOfTheCommandLine) {
    struct Case {
        const char *name, *words, *input;
        int code;
        const char *error;  // the start of standard error
    } cases[] = {
        {"all_rows_good", "batch", "taxsimid,year,mstat\n1,1993,1\n", 0, ""},
        {"only_the_header", "batch --jobs 2", "taxsimid,year,mstat\n", 0, ""},
        {"no_input", "batch", "", 1, "orvata: standard input: no header line"},
        {"no_taxsimid", "batch", "year,mstat\n1993,1\n", 1, "orvata: standard input, line 1: the header has no taxsimid column"},
        {"jobs_zero", "batch --jobs 0", "taxsimid\n", 2, "orvata: --jobs \"0\": a number of worker processes from 1 to 64"},
        {"jobs_missing", "batch --jobs", "taxsimid\n", 2, "orvata: usage: orvata batch [--jobs N]"},
        {"unknown_word", "batch --fast", "taxsimid\n", 2, "orvata: usage: orvata batch [--jobs N]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write("in.csv", c.input);
        EXPECT_EQ(run(c.words, "in.csv"), c.code);
        std::string err = read("err.txt");
        EXPECT_EQ(err.substr(0, strlen(c.error)), c.error) << err;
        if (c.code == 0) {
            EXPECT_EQ(err, "");
        }
    }
}

// Three workers give what one process gives, byte for byte, refused rows
// and all, on a set larger than the rows each worker holds at once.
TEST_F(BatchCommand, ThreeWorkersGiveTheBytesOfOne) {
    TaxsimRows rows(23, 97);
    std::string input = TaxsimRows::header();
    for (int id = 1; id <= 3000; id++) input += rows.row(id);
    write("rows.csv", input);
    EXPECT_EQ(run("batch --jobs 1", "rows.csv"), 1);
    std::string out1 = read("out.csv"), err1 = read("err.txt");
    EXPECT_EQ(run("batch --jobs 3", "rows.csv"), 1);
    std::string out3 = read("out.csv"), err3 = read("err.txt");
    EXPECT_EQ(out1, out3);
    EXPECT_EQ(err1, err3);
    // 3,000 rows of which every 97th refused: 30 on standard error, the
    // others and the header on standard output.
    EXPECT_EQ(std::count(out1.begin(), out1.end(), '\n'), 1 + 3000 - 30);
    EXPECT_EQ(std::count(err1.begin(), err1.end(), '\n'), 30);
    EXPECT_NE(err1.find("orvata: taxsimid 97 (line 98): pwages \"12a\": not a number\n"), std::string::npos)
        << err1.substr(0, 300);
    EXPECT_NE(err1.find("orvata: taxsimid 291 (line 292): year 1992"), std::string::npos);
}

}  // namespace
