// The IRA deduction worksheets and Form 8606: the worksheet that applies,
// the reduced deduction of an active participant with its $10 rounding and
// $200 minimum, married filing separately, the spousal IRA, diagnostic 6;
// Form 8606's basis and nontaxable ratio, its presence for the worksheet,
// and the field order of screens WI and 8606 against the subject index.
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/complete.h"
#include "recio/taxreturn.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "forms/f8606.h"
#include "recio/records.h"
#include "screens/fields.h"
#include "tests/session.h"
#include "schema.h"
#include "worksheets/ira.h"

namespace {

class IraWorksheet : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setCurrentRecord(&MainRecord);
        CalcDiagnostics = {};
        status(1);
    }
    void TearDown() override {
        CalcDiagnostics = {};
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setFilingStatus(ShellReturn, 1);
    }
    void fresh() {
        TearDown();
        SetUp();
    }
    static void status(int s) {
        ReturnTotals[totals::filing_status] = s;
        setFilingStatus(ShellReturn, s);
    }
    static int32_t &slot(int i) { return MainRecord.numbers[i]; }
    static char &pos(const TextField &f) { return MainRecord.strings[f.index()]; }
    // Total income (line 23) and the adjustments other than the IRA
    // deduction: the modified AGI is their difference.
    static void income(int32_t total, int32_t adjustments = 0) {
        ReturnTotals[totals::total_income] = total;
        ReturnTotals[totals::other_adjustments] = adjustments;
    }
    static void recalc() { iraHandler(ShellReturn, EV_RECALC); }
};

TEST_F(IraWorksheet, OnePersonByModifiedAgi) {
    struct Case {
        const char *name;
        int status;
        char active, livedApart;
        int32_t wages, modifiedAgi, first, second, chosen;
        int code;
        int32_t limit, deduction, nondeductible;
    };
    const Case cases[] = {
        {"not covered, 1,500 + 1,000: at most 2,000", 1, 'N', ' ', 30000, 30000, 1500, 1000, 0, 1, 2000, 2000, 0},
        {"covered, under the lower limit", 1, 'Y', ' ', 25000, 25000, 2000, 0, 0, 1, 2000, 2000, 0},
        // Distance 35,000 - 29,000 = 6,000: 20 % is 1,200.
        {"covered, 29,000: reduced", 1, 'Y', ' ', 30000, 29000, 2000, 0, 0, 2, 1200, 1200, 800},
        // Distance 3,766: 20 % is 753.20, 753 rounded up to 760.
        {"covered, 31,234: up to the next $10", 1, 'Y', ' ', 31234, 31234, 2000, 0, 0, 2, 760, 760, 1240},
        // Distance 10: 20 % is 2, rounded up to 10, raised to the 200 minimum.
        // Distance 5,401: 20 % is 1,080.20, not a multiple of 10: 1,090.
        {"covered, 29,599: the cents raise it to 1,090", 1, 'Y', ' ', 29599, 29599, 2000, 0, 0, 2, 1090, 1090, 910},
        {"covered, 30,000: 1,000 exactly stays", 1, 'Y', ' ', 30000, 30000, 2000, 0, 0, 2, 1000, 1000, 1000},
        {"covered, 34,990: the $200 minimum", 1, 'Y', ' ', 34990, 34990, 2000, 0, 0, 2, 200, 200, 1800},
        {"covered, 35,000: at the upper limit, none", 1, 'Y', ' ', 35000, 35000, 2000, 0, 0, 0, 0, 0, 2000},
        {"covered, over the upper limit", 1, 'Y', ' ', 40000, 40000, 1500, 0, 0, 0, 0, 0, 1500},
        {"head of household, 30,000: 1,000", 4, 'Y', ' ', 30000, 30000, 2000, 0, 0, 2, 1000, 1000, 1000},
        {"widow(er) has the joint limits: 45,000", 5, 'Y', ' ', 45000, 45000, 2000, 0, 0, 2, 1000, 1000, 1000},
        // Separate: lower 0, upper 10,000; distance 5,000.
        {"separate, covered, 5,000", 3, 'Y', ' ', 5000, 5000, 2000, 0, 0, 2, 1000, 1000, 1000},
        {"separate, covered, 10,000: none", 3, 'Y', 'N', 10000, 10000, 2000, 0, 0, 0, 0, 0, 2000},
        // Lived apart: the upper limit is 35,000, 15,000 away: full deduction.
        {"separate, lived apart, 20,000", 3, 'Y', 'Y', 20000, 20000, 2000, 0, 0, 1, 2000, 2000, 0},
        {"lived apart counts only when separate", 1, 'Y', 'Y', 34990, 34990, 2000, 0, 0, 2, 200, 200, 1800},
        {"500 chosen as nondeductible, full", 1, 'N', ' ', 30000, 30000, 2000, 0, 500, 1, 2000, 1500, 500},
        {"500 chosen, reduced to 1,200", 1, 'Y', ' ', 30000, 29000, 2000, 0, 500, 2, 1200, 700, 1300},
        {"compensation 1,200 under the contributions", 1, 'N', ' ', 1200, 1200, 2000, 0, 0, 1, 1200, 1200, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        status(c.status);
        pos(recW060::active_participant) = c.active;
        pos(recW060::lived_apart) = c.livedApart;
        ReturnTotals[totals::wages[person::taxpayer]] = c.wages;
        income(c.modifiedAgi + 700, 700);
        slot(recW060::contributions[person::taxpayer]) = c.first;
        slot(recW060::more_contributions[person::taxpayer]) = c.second;
        slot(recW060::chosen_nondeductible[person::taxpayer]) = c.chosen;
        recalc();
        EXPECT_EQ(slot(recW060::modified_agi), c.modifiedAgi);
        EXPECT_EQ(slot(recW060::code), c.code);
        EXPECT_EQ(ReturnStatus[status::ira_worksheet_mark], '0' + c.code);
        EXPECT_EQ(slot(recW060::limit[person::taxpayer]), c.limit);
        EXPECT_EQ(slot(recW060::deduction[person::taxpayer]), c.deduction);
        EXPECT_EQ(slot(recW060::nondeductible[person::taxpayer]), c.nondeductible);
        EXPECT_EQ(ReturnTotals[totals::ira_deduction[person::taxpayer]], c.deduction);
        EXPECT_EQ(ReturnTotals[totals::nondeductible_ira[person::taxpayer]], c.nondeductible);
        EXPECT_EQ(ReturnTotals[totals::ira_deduction[person::spouse]], 0);
        EXPECT_EQ(ReturnTotals[totals::nondeductible_ira[person::spouse]], 0);
    }
}

// Compensation: wages, self-employment earnings (a loss counts as 0) less
// the Keogh deduction and one-half of the self-employment tax, plus what is
// typed: 2,000 + 10,000 - 1,000 - 706 + 300 = 10,594.
TEST_F(IraWorksheet, CompensationFromTheForms) {
    ReturnTotals[totals::wages[person::taxpayer]] = 2000;
    ReturnTotals[totals::se_earnings_before_optional[person::taxpayer]] = 10000;
    ReturnTotals[totals::keogh[person::taxpayer]] = 1000;
    ReturnTotals[totals::half_se_tax[person::taxpayer]] = 706;
    slot(recW060::compensation_further[person::taxpayer]) = 300;
    slot(recW060::contributions[person::taxpayer]) = 2000;
    recalc();
    EXPECT_EQ(slot(recW060::compensation_forms[person::taxpayer]), 10294);
    EXPECT_EQ(slot(recW060::compensation[person::taxpayer]), 10594);
    EXPECT_EQ(slot(recW060::allowed[person::taxpayer]), 2000);
    ReturnTotals[totals::se_earnings_before_optional[person::taxpayer]] = -5000;  // a self-employment loss does not reduce the wages
    recalc();
    EXPECT_EQ(slot(recW060::compensation_forms[person::taxpayer]), 2000 - 1000 - 706);
}

TEST_F(IraWorksheet, BothSpousesOnAJointReturn) {
    status(2);
    pos(recW060::active_participant) = 'Y';
    ReturnTotals[totals::wages[person::taxpayer]] = 30000;
    ReturnTotals[totals::wages[person::spouse]] = 15000;
    income(45000);  // 5,000 from the upper limit of 50,000: 1,000 each
    slot(recW060::contributions[person::taxpayer]) = 2000;
    slot(recW060::contributions[person::spouse]) = 800;
    recalc();
    EXPECT_EQ(slot(recW060::code), 2);
    EXPECT_EQ(slot(recW060::deduction[person::taxpayer]), 1000);
    EXPECT_EQ(slot(recW060::nondeductible[person::taxpayer]), 1000);
    EXPECT_EQ(slot(recW060::ws2_upper_limit[person::spouse]), 50000);
    EXPECT_EQ(slot(recW060::ws2_reduced_limit[person::spouse]), 1000);
    EXPECT_EQ(slot(recW060::deduction[person::spouse]), 800);
    EXPECT_EQ(slot(recW060::nondeductible[person::spouse]), 0);
    EXPECT_EQ(ReturnTotals[totals::ira_deduction[person::spouse]], 800);
    EXPECT_EQ(ReturnTotals[totals::nondeductible_ira[person::spouse]], 0);
}

TEST_F(IraWorksheet, SpousalIra) {
    struct Case {
        const char *name;
        char active;
        int32_t modifiedAgi;
        int code;
        int32_t yourDeduction, yourNondeductible, spouseDeduction, spouseNondeductible;
    };
    const Case cases[] = {
        // 2,250 of the taxpayer's compensation less his 2,000: 250 for the spouse.
        {"not covered: worksheet 1", 'N', 30000, 1, 2000, 0, 250, 0},
        // Distance 5,000: 20 % is 1,000 for you; 22.5 % is 1,125, up to
        // 1,130, less your 1,000 is 130 for the spouse; the spouse's 250 of
        // room left (2,250 - 2,000) less 130 is nondeductible.
        {"covered, 45,000: worksheet 2", 'Y', 45000, 2, 1000, 1000, 130, 120},
        {"covered, 60,000: no deduction", 'Y', 60000, 0, 0, 2000, 0, 250},
        // Distance 4,001: 20 % is 800.20, so 810 for you; 22.5 % is 900.225,
        // so 910, less your 810 is 100 for the spouse; 150 of the 250 left.
        {"covered, 45,999: both limits raised by their cents", 'Y', 45999, 2, 810, 1190, 100, 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        status(2);
        pos(recW060::active_participant) = c.active;
        pos(recW060::spousal_ira) = 'Y';
        ReturnTotals[totals::wages[person::taxpayer]] = c.modifiedAgi;
        ReturnTotals[totals::wages[person::spouse]] = 500;  // the spouse's own pay does not count
        income(c.modifiedAgi);
        slot(recW060::contributions[person::taxpayer]) = 2000;
        slot(recW060::contributions[person::spouse]) = 1500;
        slot(recW060::more_contributions[person::spouse]) = 1000;
        recalc();
        EXPECT_EQ(slot(recW060::code), c.code);
        EXPECT_EQ(slot(recW060::contributions_counted[person::spouse]), 2000);
        EXPECT_EQ(slot(recW060::allowed[person::spouse]), 250);
        EXPECT_EQ(slot(recW060::compensation[person::spouse]), 0) << "the spouse's column is not a person of its own";
        EXPECT_EQ(slot(recW060::deduction[person::taxpayer]), c.yourDeduction);
        EXPECT_EQ(slot(recW060::nondeductible[person::taxpayer]), c.yourNondeductible);
        EXPECT_EQ(slot(recW060::deduction[person::spouse]), c.spouseDeduction);
        EXPECT_EQ(slot(recW060::nondeductible[person::spouse]), c.spouseNondeductible);
        EXPECT_EQ(ReturnTotals[totals::ira_deduction[person::spouse]], c.spouseDeduction);
        EXPECT_EQ(ReturnTotals[totals::nondeductible_ira[person::spouse]], c.spouseNondeductible);
    }
    // On a single return the spousal answer means nothing.
    fresh();
    pos(recW060::spousal_ira) = 'Y';
    ReturnTotals[totals::wages[person::taxpayer]] = 30000;
    income(30000);
    slot(recW060::contributions[person::taxpayer]) = 2000;
    slot(recW060::contributions[person::spouse]) = 2000;
    recalc();
    EXPECT_EQ(slot(recW060::deduction[person::taxpayer]), 2000);
    EXPECT_EQ(slot(recW060::allowed[person::spouse]), 0);
    EXPECT_EQ(ReturnTotals[totals::ira_deduction[person::spouse]], 0);
}

// A contribution and a distribution in the same year. Single, covered,
// wages 24,000, 2,000 contributed; 5,000 distributed, no basis, 20,000 left
// at the end of 1993. Form 8606 worked as if the 2,000 were nondeductible:
// 2,000 / 25,000 = .08, 400 nontaxable, 4,600 taxable; modified AGI 28,600,
// distance 6,400, 20 % is 1,280. Whatever Form 1040 line 16b held when the
// total income was added up (all 5,000 before Form 8606 had line 1, 4,850
// after it), the worksheet comes to the same deduction.
TEST_F(IraWorksheet, DistributionsOfTheYearCountAsIfEveryContributionWereNondeductible) {
    struct Case {
        const char *name;
        int32_t basis, taxableInLine23;
        int32_t modifiedAgi, limit, nondeductible;
    };
    const Case cases[] = {
        {"line 16b 5,000 in the total income", 0, 5000, 28600, 1280, 720},
        {"line 16b 4,850 in the total income", 0, 4850, 28600, 1280, 720},
        {"no 16b in the total income yet", 0, 0, 28600, 1280, 720},
        // 3,000 + 2,000 = 5,000 of basis: .20, 1,000 nontaxable; 28,000,
        // distance 7,000: 1,400.
        {"a basis from earlier years adds to the contributions", 3000, 4000, 28000, 1400, 600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pos(recW060::active_participant) = 'Y';
        ReturnTotals[totals::wages[person::taxpayer]] = 24000;
        income(24000 + c.taxableInLine23);
        ReturnTotals[totals::ira_distributions_taxable[person::taxpayer]] = c.taxableInLine23;
        ReturnTotals[totals::ira_basis_before_1993[person::taxpayer]] = c.basis;
        ReturnTotals[totals::ira_value[person::taxpayer]] = 20000;
        ReturnTotals[totals::ira_distributions_counted[person::taxpayer]] = 5000;
        slot(recW060::contributions[person::taxpayer]) = 2000;
        recalc();
        EXPECT_EQ(slot(recW060::modified_agi), c.modifiedAgi);
        EXPECT_EQ(slot(recW060::ws2_total_income[person::taxpayer]), c.modifiedAgi);
        EXPECT_EQ(slot(recW060::ws2_adjustments[person::taxpayer]), 0);
        EXPECT_EQ(slot(recW060::code), 2);
        EXPECT_EQ(slot(recW060::deduction[person::taxpayer]), c.limit);
        EXPECT_EQ(slot(recW060::nondeductible[person::taxpayer]), c.nondeductible);
    }
    // Without contributions the distributions count as Form 8606 taxes them.
    fresh();
    pos(recW060::active_participant) = 'Y';
    income(29000);
    ReturnTotals[totals::ira_distributions_taxable[person::taxpayer]] = 5000;
    ReturnTotals[totals::ira_value[person::taxpayer]] = 20000;
    ReturnTotals[totals::ira_distributions_counted[person::taxpayer]] = 5000;
    recalc();
    EXPECT_EQ(slot(recW060::modified_agi), 29000);
}

TEST_F(IraWorksheet, NondeductibleContributionsAskForForm8606) {
    pos(recW060::active_participant) = 'Y';
    ReturnTotals[totals::wages[person::taxpayer]] = 40000;
    income(40000);
    slot(recW060::contributions[person::taxpayer]) = 2000;
    recalc();  // on the screen: nothing is listed
    EXPECT_EQ(CalcDiagnostics.count, 0);
    CalcDiagnostics.collecting = true;
    ReturnTotals[totals::presence_bits] = 0x10000000;  // a Form 8606 is on file
    recalc();
    EXPECT_EQ(CalcDiagnostics.count, 0);
    ReturnTotals[totals::presence_bits] = 0x70;  // other forms only
    recalc();
    ASSERT_EQ(CalcDiagnostics.count, 1);
    EXPECT_EQ(CalcDiagnostics.codes[0], diag::complete_form8606);
    EXPECT_EQ(ReturnTotals[totals::nondeductible_ira[person::taxpayer]], 2000);
}

// ------------------------------------------------------------ Form 8606

class Form8606Alone : public IraWorksheet {
  protected:
    static void whose(char p) { MainRecord.strings[rec8606A::selector.index()] = p; }
    static void recalc8606() { f8606Handler(ShellReturn, EV_RECALC); }
};

TEST_F(Form8606Alone, BasisAndTheNontaxableRatio) {
    struct Case {
        const char *name;
        int32_t line1, basis, line4, value, rollovers, received, rolledOver;
        int32_t line5, line8, ratio, nontaxable, basisLeft, line12, taxable;
    };
    const Case cases[] = {
        // 2,000 / 8,000 = .25 of the 2,000 is nontaxable.
        {"basis 2,000, value 6,000, distributions 2,000", 0, 2000, 0, 6000, 0, 2000, 0, 2000, 8000, 25, 500, 1500, 1500,
         1500},
        // 3,000 - 500 = 2,500 of basis; 10,000 + 1,500 = 11,500; .2174 is .22;
        // .22 of 1,500 is 330.
        {"1994 contributions and a ratio rounded", 2000, 1000, 500, 10000, 0, 1500, 0, 2500, 11500, 22, 330, 2170, 2670,
         1170},
        {"outstanding rollovers count in the value", 0, 2000, 0, 5000, 1000, 2000, 0, 2000, 8000, 25, 500, 1500, 1500,
         1500},
        // 10,000 / 3,000 is more than 1: held at 1.00.
        {"basis above value and distributions", 0, 10000, 0, 1000, 0, 2000, 0, 10000, 3000, 100, 2000, 8000, 8000, 0},
        {"no basis: all taxable", 0, 0, 0, 5000, 0, 2000, 0, 0, 7000, 0, 0, 0, 0, 2000},
        // Rolled over: nothing counts, the basis carries forward.
        {"distributions all rolled over", 500, 2000, 0, 6000, 0, 3000, 3000, 0, 0, 0, 0, 0, 2500, 0},
        {"more rolled over than received", 0, 2000, 0, 6000, 0, 1000, 3000, 0, 0, 0, 0, 0, 2000, 0},
        // Part rolled over: 947 counted, all taxable; line 16a keeps 1,485.
        {"part rolled over, no basis", 0, 0, 0, 4000, 0, 1485, 538, 0, 4947, 0, 0, 0, 0, 947},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        whose('T');
        ReturnTotals[totals::nondeductible_ira[person::taxpayer]] = c.line1;
        slot(rec8606A::line2) = c.basis;
        slot(rec8606A::line4) = c.line4;
        slot(rec8606A::value) = c.value;
        slot(rec8606A::outstanding_rollovers) = c.rollovers;
        slot(rec8606A::received) = c.received;
        slot(rec8606A::rolled_over) = c.rolledOver;
        recalc8606();
        EXPECT_EQ(slot(rec8606A::line1), c.line1);
        EXPECT_EQ(slot(rec8606A::line3), c.line1 + c.basis);
        EXPECT_EQ(slot(rec8606A::line5), c.line5);
        EXPECT_EQ(slot(rec8606A::line8), c.line8);
        EXPECT_EQ(slot(rec8606A::line9), c.ratio);
        EXPECT_EQ(slot(rec8606A::line10), c.nontaxable);
        EXPECT_EQ(slot(rec8606A::line11), c.basisLeft);
        EXPECT_EQ(slot(rec8606A::line12), c.line12);
        EXPECT_EQ(slot(rec8606A::line13), c.taxable);
        EXPECT_EQ(ReturnTotals[totals::ira_distributions_taxable[person::taxpayer]], c.taxable);
        // Line 16a: everything received, rollovers included.
        EXPECT_EQ(slot(rec8606A::total_distributions), c.received);
        EXPECT_EQ(ReturnTotals[totals::ira_distributions[person::taxpayer]], c.received);
        EXPECT_EQ(ReturnTotals[totals::ira_distributions_taxable[person::spouse]], 0);
        // For the IRA worksheet's modified AGI.
        EXPECT_EQ(ReturnTotals[totals::ira_basis_before_1993[person::taxpayer]], c.basis);
        EXPECT_EQ(ReturnTotals[totals::ira_value[person::taxpayer]], c.value + c.rollovers);
        EXPECT_EQ(ReturnTotals[totals::ira_distributions_counted[person::taxpayer]], slot(rec8606A::line7));
    }
}

TEST_F(Form8606Alone, TheSpousesFormUsesTheSpousesTotals) {
    status(2);
    whose('S');
    ReturnTotals[totals::nondeductible_ira[person::taxpayer]] = 700;
    ReturnTotals[totals::nondeductible_ira[person::spouse]] = 400;
    slot(rec8606A::value) = 3600;
    slot(rec8606A::received) = 400;
    recalc8606();
    EXPECT_EQ(slot(rec8606A::line1), 400);
    EXPECT_EQ(slot(rec8606A::line9), 10);  // 400 / 4,000
    EXPECT_EQ(slot(rec8606A::line10), 40);
    EXPECT_EQ(ReturnTotals[totals::ira_distributions[person::spouse]], 400);
    EXPECT_EQ(ReturnTotals[totals::ira_distributions_taxable[person::spouse]], 360);
    EXPECT_EQ(ReturnTotals[totals::ira_distributions[person::taxpayer]], 0);
    EXPECT_EQ(ReturnTotals[totals::ira_distributions_taxable[person::taxpayer]], 0);
    EXPECT_FALSE(ShellReturn.filing.spouseNonJoint);
    status(1);
    recalc8606();
    EXPECT_TRUE(ShellReturn.filing.spouseNonJoint) << "a spouse's form on a return that is not joint";
}

TEST_F(Form8606Alone, PerPersonScreenProtocol) {
    EXPECT_EQ(f8606Handler(ShellReturn, EV_OPEN), OPEN_INSTANCES);
    EXPECT_STREQ(ErasePrompt, "ERASE ALL OF FORM 8606");
    ScreenKey[5] = 'S';
    f8606Handler(ShellReturn, EV_LOADED);
    EXPECT_EQ(MainRecord.strings[0], 'S');
}

// Form 8606 is present for the IRA worksheet when either person's is on
// file: the spouse's missing form must not hide the taxpayer's.
class Form8606Presence : public Session {};

TEST_F(Form8606Presence, TheOtherPersonsMissingFormDoesNotClearThePresence) {
    openNewReturn("PRESENT");
    setCurrentRecord(&MainRecord);
    GetRec(&MainRecord, "8606AT");
    MainRecord.strings[0] = 'T';
    MainRecord.numbers[rec8606A::line2] = 1000;
    MainRecord.modified = 1;
    f8606Handler(ShellReturn, EV_RECALC);
    PutRec(&MainRecord, 0);
    EXPECT_NE(ReturnTotals[totals::presence_bits] & 0x10000000, 0);
    GetRec(&MainRecord, "8606AS");  // the spouse's: not stored
    MainRecord.strings[0] = 'S';
    f8606Handler(ShellReturn, EV_RECALC);
    EXPECT_NE(ReturnTotals[totals::presence_bits] & 0x10000000, 0);
    GetRec(&MainRecord, "8606AT");
    EraRec(&MainRecord);
    GetRec(&MainRecord, "8606AT");
    MainRecord.strings[0] = 'T';
    f8606Handler(ShellReturn, EV_RECALC);
    EXPECT_EQ(ReturnTotals[totals::presence_bits] & 0x10000000, 0) << "neither form on file";
}

// ------------------------------------------------------------ screens

TEST(IraScreens, FieldOrderAgreesWithTheSubjectIndex) {
    struct Subject {
        const char *screen;
        const char *subject;
        int field;
        int slot;
    };
    const Subject subjects[] = {
        {"WI", "Nondeductible IRA Contributions", 12, recW060::chosen_nondeductible[person::taxpayer]},
        {"8606", "IRA basis for previous years", 2, rec8606A::line2},
        {"8606", "IRA Outstanding Rollovers", 7, rec8606A::outstanding_rollovers},
        {"8606", "IRA rollovers before 1/1/94", 10, rec8606A::rolled_over},
        {"8606", "IRA distributions received", 9, rec8606A::received},
    };
    for (const Subject &s : subjects) {
        SCOPED_TRACE(std::string(s.screen) + ": " + s.subject);
        ASSERT_TRUE(findScreen(s.screen));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        int n = s.field + 1;
        while (n <= e.image[0] && !decodeFieldDesc(e.fields[n - 1]).input) n++;
        ASSERT_LE(n, e.image[0]);
        DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
        EXPECT_TRUE(isNumericType(f.type));
        EXPECT_EQ(f.offset, s.slot);
    }
    // The selector of the per-person screen is its first field.
    ASSERT_TRUE(findScreen("8606"));
    DecodedFieldT first = decodeFieldDesc(ScreenTable[CurrentScreen].fields[0]);
    EXPECT_EQ(first.offset, 1);
    EXPECT_EQ(first.width, 1);
    EXPECT_FALSE(first.input);
}

}  // namespace
