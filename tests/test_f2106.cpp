// Form 2106: the business percentage (zero miles), the standard mileage rate
// for one and two vehicles, actual expenses with depreciation, the
// reimbursements with the excess going to wages, the 20 % cut of meals, and
// where line 11 goes (performing artist, impairment, Schedule A) per person.
#include <cstring>
#include <string>

#include "calc/lines.h"
#include "recio/taxreturn.h"
#include "forms/f1040.h"
#include "forms/f2106.h"
#include "forms/f4137.h"
#include "print/printcmd.h"
#include "print/printers.h"
#include "print/printlists.h"
#include "recio/prefs.h"
#include "tests/files.h"
#include "recio/records.h"
#include "tests/screen_checks.h"
#include "tests/whole_return.h"
#include "shell/registry.h"

namespace {

class Form2106Handler : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        clearRecord(&HeaderRecord);
        person('T');
        setFilingStatus(ShellReturn, 2);
    }
    void TearDown() override {
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setFilingStatus(ShellReturn, 1);
    }
    static void person(char p) {
        clearRecord(&MainRecord);
        setCurrentRecord(&MainRecord);
        MainRecord.strings[0] = p;
    }
    static int32_t &slot(int i) { return MainRecord.numbers[i]; }
    static void mark(TextField f) { MainRecord.strings[f.index()] = 'Y'; }
    static void recalc() { f2106Handler(ShellReturn, EV_RECALC); }
};

TEST_F(Form2106Handler, MilesBusinessPercentageAndTheStandardRate) {
    struct Case {
        const char *name;
        int32_t totalA, businessA, commutingA, totalB, businessB;
        int32_t percentA, personalA, percentB, line22;
    };
    const Case cases[] = {
        {"total miles 0: no percentage, no division", 0, 500, 0, 0, 0, 0, -500, 0, 140},
        // 10,000 business miles x 28 cents = 2,800.
        {"10,000 miles at the standard rate", 12500, 10000, 1000, 0, 0, 8000, 1500, 0, 2800},
        {"two vehicles add into one line 22", 10000, 10000, 0, 8000, 2000, 10000, 0, 2500, 3360},
        {"7,500 of 10,000 is 75.00 %", 10000, 7500, 0, 0, 0, 7500, 2500, 0, 2100},
        // 1 of 3 miles: 33.333 % rounds to 33.33; 28 cents of 1 mile rounds to 0.
        {"a third rounds to 33.33 %", 3, 1, 0, 0, 0, 3333, 2, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        person('T');
        slot(rec2106A::total_miles[0]) = c.totalA;
        slot(rec2106A::business_miles[0]) = c.businessA;
        slot(rec2106A::commuting_miles[0]) = c.commutingA;
        slot(rec2106A::total_miles[1]) = c.totalB;
        slot(rec2106A::business_miles[1]) = c.businessB;
        recalc();
        EXPECT_EQ(slot(rec2106A::business_percent[0]), c.percentA);
        EXPECT_EQ(slot(rec2106A::personal_miles[0]), c.personalA);
        EXPECT_EQ(slot(rec2106A::business_percent[1]), c.percentB);
        EXPECT_EQ(slot(rec2106A::line22), c.line22);
        EXPECT_EQ(slot(rec2106A::line1), c.line22);
        EXPECT_EQ(slot(rec2106A::line6), c.line22);
        EXPECT_EQ(ReturnTotals[totals::unreimbursed_expenses[0]], c.line22);
    }
}

// Vehicle (a) by actual expenses: 7,500 of 10,000 miles (75.00 %), costs
// 4,000: line 27 = 3,000. Depreciation: basis 12,000 x 75 % = 9,000, at
// 20.00 % = 1,800; limit 2,860 x 75 % = 2,145: line 38 = 1,800. Line 29 =
// 4,800. Vehicle (b) by the standard rate, 1,000 miles: 280.
TEST_F(Form2106Handler, ActualExpensesWithDepreciationBesideTheStandardRate) {
    mark(rec2106A::actual_expenses[0]);
    slot(rec2106A::total_miles[0]) = 10000;
    slot(rec2106A::business_miles[0]) = 7500;
    slot(rec2106A::running_costs[0]) = 3000;
    slot(rec2106A::rentals[0]) = 1500;
    slot(rec2106A::inclusion[0]) = 500;
    slot(rec2106A::basis[0]) = 12000;
    slot(rec2106A::depreciation_percent[0]) = 2000;
    slot(rec2106A::limitation[0]) = 2860;
    slot(rec2106A::total_miles[1]) = 2000;
    slot(rec2106A::business_miles[1]) = 1000;
    // Left from an earlier actual-expense entry of vehicle (b): cleared.
    slot(rec2106A::line29[1]) = 999;
    recalc();
    EXPECT_EQ(slot(rec2106A::line24c[0]), 1000);
    EXPECT_EQ(slot(rec2106A::line26[0]), 4000);
    EXPECT_EQ(slot(rec2106A::line27[0]), 3000);
    EXPECT_EQ(slot(rec2106A::line32[0]), 9000);
    EXPECT_EQ(slot(rec2106A::line34[0]), 1800);
    EXPECT_EQ(slot(rec2106A::line35[0]), 1800);
    EXPECT_EQ(slot(rec2106A::line37[0]), 2145);
    EXPECT_EQ(slot(rec2106A::line38[0]), 1800);
    EXPECT_EQ(slot(rec2106A::line28[0]), 1800);
    EXPECT_EQ(slot(rec2106A::line29[0]), 4800);
    EXPECT_EQ(slot(rec2106A::line29[1]), 0);
    EXPECT_EQ(slot(rec2106A::line22), 280);
    EXPECT_EQ(slot(rec2106A::line1), 5080);
    // A section 179 deduction of 2,000 comes off line 32 and adds to line 35;
    // the limit then decides: 2,000 + 20 % of 7,000 = 3,400 > 2,145.
    slot(rec2106A::section179[0]) = 2000;
    recalc();
    EXPECT_EQ(slot(rec2106A::line32[0]), 7000);
    EXPECT_EQ(slot(rec2106A::line35[0]), 3400);
    EXPECT_EQ(slot(rec2106A::line38[0]), 2145);
}

TEST_F(Form2106Handler, ReimbursementsAndMeals) {
    struct Case {
        const char *name;
        int32_t travel, meals, reimbursedA, reimbursedB;
        int32_t line8A, excess, line10A, line8B, line9, line10B, line11;
    };
    const Case cases[] = {
        // 1,200 against 1,000: line 10 column A is 0, 200 goes to wages.
        {"reimbursement over the expenses", 1000, 0, 1200, 0, -200, 200, 0, 0, 0, 0, 0},
        // Meals 1,000 unreimbursed: line 9 = 200, line 10 column B = 800.
        {"meals at 80 %", 0, 1000, 0, 0, 0, 0, 0, 1000, 200, 800, 800},
        {"part reimbursed in both columns", 3000, 600, 1000, 100, 2000, 0, 2000, 500, 100, 400, 2400},
        {"meals reimbursed in full", 0, 500, 0, 700, 0, 0, 0, 0, 0, 0, 0},
        // 20 % of 101 is 20.2: 20; of 103, 20.6: 21.
        {"the 20 % rounds", 0, 103, 0, 0, 0, 0, 0, 103, 21, 82, 82},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        person('T');
        clearRecord(&HeaderRecord);
        slot(rec2106A::travel) = c.travel;
        slot(rec2106A::meals) = c.meals;
        slot(rec2106A::reimbursed) = c.reimbursedA;
        slot(rec2106A::reimbursed_meals) = c.reimbursedB;
        recalc();
        EXPECT_EQ(slot(rec2106A::line6), c.travel);
        EXPECT_EQ(slot(rec2106A::line6_meals), c.meals);
        EXPECT_EQ(slot(rec2106A::line8), c.line8A);
        EXPECT_EQ(slot(rec2106A::excess_reimbursement), c.excess);
        EXPECT_EQ(slot(rec2106A::line10), c.line10A);
        EXPECT_EQ(slot(rec2106A::line8_meals), c.line8B);
        EXPECT_EQ(slot(rec2106A::line9), c.line9);
        EXPECT_EQ(slot(rec2106A::line10_meals), c.line10B);
        EXPECT_EQ(slot(rec2106A::line11), c.line11);
        EXPECT_EQ(ReturnTotals[totals::reimbursements[0]], c.excess);
        EXPECT_EQ(ReturnTotals[totals::unreimbursed_expenses[0]], c.line11);
    }
}

// Line 11 goes to exactly one place, per person; the other two are cleared.
TEST_F(Form2106Handler, Line11GoesToOnePlaceForEachPerson) {
    struct Case {
        const char *name;
        char person;
        bool artist, impairment;
        int target;
    };
    const Case cases[] = {
        {"taxpayer: Schedule A line 19", 'T', false, false, totals::unreimbursed_expenses[0]},
        {"spouse: Schedule A line 19", 'S', false, false, totals::unreimbursed_expenses[1]},
        {"performing artist: Form 1040 line 30", 'T', true, false, totals::performing_artist[0]},
        {"impairment: Schedule A line 25", 'S', false, true, totals::impairment_expenses[1]},
        {"artist and impairment: the artist's slot only", 'T', true, true, totals::performing_artist[0]},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRecord(&HeaderRecord);
        const int all[] = {totals::unreimbursed_expenses[0], totals::performing_artist[0], totals::impairment_expenses[0]};
        for (int s : all) ReturnTotals[s] = ReturnTotals[s + 1] = 55;  // from an earlier recalculation
        person(c.person);
        if (c.artist) mark(rec2106A::performing_artist);
        if (c.impairment) mark(rec2106A::impairment);
        slot(rec2106A::other_expenses) = 900;
        recalc();
        int p = c.person == 'S' ? 1 : 0;
        for (int s : all) EXPECT_EQ(ReturnTotals[s + p], s + p == c.target ? 900 : 0) << s;
        for (int s : all) EXPECT_EQ(ReturnTotals[s + 1 - p], 55) << "the other person's stays";
    }
}

}  // namespace

namespace {

TEST_F(Form2106Handler, EveryEnteredFieldKeepsItsEntry) {
    for (const char *name : {"2106", "2106B", "2106C", "2106D", "2106E"}) expectEntriesKept(name, 'T');
}

TEST(Form2106Screens, FieldOrderAgreesWithTheSubjectIndex) {
    const SubjectField subjects[] = {
        {"2106", "Employee Business Expenses/Reimbursements", 0, false, rec2106A::occupation.position},
        {"2106", "Employee Auto Expenses", 3, true, rec2106A::parking},
        {"2106", "Employee Travel Expenses", 4, true, rec2106A::travel},
        {"2106", "Employee Other Expenses", 5, true, rec2106A::other_expenses},
        {"2106", "Employee Meals/Entertainment Expenses", 6, true, rec2106A::meals},
        {"2106B", "Employee Reimbursements on W-2", 1, true, rec2106A::reimbursed},
        {"2106C", "Employee Vehicle Exp - General Info", 0, false, 21},
        {"2106D", "Employee Vehicle Expenses", 0, false, rec2106A::actual_expenses[0].position},
        {"2106E", "Employee Depreciation of Vehicles", 0, true, rec2106A::basis[0]},
    };
    for (const SubjectField &s : subjects) expectSubjectLeadsTo(s);
}

}  // namespace

// ------------------------------------------------------------- sessions

namespace {

class Form2106Session : public ReturnSession {};

// A qualified performing artist's expenses go to Form 1040 line 30 with
// "QPA" written beside it: wages 20,000.00 less 900 makes the adjusted
// gross income 19,100.
TEST_F(Form2106Session, APerformingArtistsExpensesGoToLine30) {
    openNewReturn("ARTIST");
    GetRec(&HeaderRecord, "0010");
    goTo("W2");
    entries({"A", "T", "", "", "CITY THEATER", "", "20000.00", "", "", "20000.00", "1240.00", "20000.00", "290.00"});
    headlessKeys({altKey('R'), 'A'});
    entries({"T", "ACTOR", "", "", "900"});
    headlessKey(K_PGDN);  // 2106B
    for (int i = 0; i < 2; i++) entries({""});
    entries({"Y"});  // qualified performing artist
    headlessKeys({altKey('O'), 'C'});
    run();
    EXPECT_EQ(ReturnTotals[totals::performing_artist[0]], 900);
    EXPECT_EQ(ReturnTotals[totals::unreimbursed_expenses[0]], 0);
    EXPECT_EQ(stored("1040A ", rec1040A::performing_artist), 900);
    EXPECT_EQ(std::string(PrintRecord.strings + 84, 15), "QPA        900.");
    EXPECT_EQ(stored("1040A ", rec1040A::line30), 900);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 19100);
}

// Reimbursements over the Column A expenses are wages: travel 1,000
// reimbursed with 1,200 adds 200 to the 20,000.00 of the W-2 on Form 1040
// line 7 after the complete calculation, and nothing goes to Schedule A.
TEST_F(Form2106Session, AnExcessReimbursementIsAddedToWages) {
    openNewReturn("REIMBURSE");
    GetRec(&HeaderRecord, "0010");
    goTo("W2");
    entries({"A", "T", "", "", "ACME", "", "20000.00", "", "", "20000.00", "1240.00", "20000.00", "290.00"});
    headlessKeys({altKey('R'), 'A'});
    entries({"T", "CLERK", "", "1000"});
    headlessKey(K_PGDN);  // 2106B
    entries({"1200"});
    headlessKeys({altKey('O'), 'C'});
    run();
    EXPECT_EQ(ReturnTotals[totals::reimbursements[0]], 200);
    EXPECT_EQ(ReturnTotals[totals::unreimbursed_expenses[0]], 0);
    EXPECT_EQ(ReturnTotals[totals::wages[0]], 20200);
    EXPECT_EQ(stored("1040A ", rec1040A::line7), 20200);
}

// Printing a person's form for a person who has none prints nothing (and
// says so); the person who has one gets both pages.
TEST_F(Form2106Session, APersonWithoutTheFormPrintsNothing) {
    OptionsRecord saved = Options;
    copyPrinterType(Options, 0);
    Options.pauseEachPage = 0;
    Options.formFeedEachPage = 0;
    openNewReturn("PERSONS");
    ReturnStatus[1] = ' ';
    for (const char *key : {"2106AS", "4137AS"}) {
        GetRec(&PrintRecord, key);
        PrintRecord.strings[0] = 'S';
        PrintRecord.numbers[1] = 100;
        PrintRecord.modified = 1;
        PutRec(&PrintRecord, 1);
    }
    struct Case {
        const PrintList *list;
        char person;
        const char *title;
        bool printed;
    };
    const Case cases[] = {{&printListOf(Form2106), 'T', "Form 2106  Employee", false},
                          {&printListOf(Form2106), 'S', "Form 2106  Employee", true},
                          {&printListOf(Form4137), 'T', "Form 4137  Social", false},
                          {&printListOf(Form4137), 'S', "Form 4137  Social", true}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.person);
        std::string name = "P" + std::to_string(++n) + ".TXT";
        headlessKey('O');
        headlessType(name + "\n");
        std::string message;
        if (!c.printed) {
            headlessCheck([&message] { message = headlessRowTrim(11); });
            headlessKey(K_ESC);
        }
        printForms(c.list, PRINT_PROOF, c.person);
        std::string out = readBytes(name);
        EXPECT_EQ(out.find(c.title) != std::string::npos, c.printed);
        if (!c.printed) {
            EXPECT_NE(message.find("NO DATA (IN CURRENT SCREEN) TO PRINT"), std::string::npos) << message;
        }
    }
    EXPECT_NE(readBytes("P2.TXT").find("(Continued, Page 2)"), std::string::npos);
    Options = saved;
}

}  // namespace
