// W-2 forms and their totals: the capped social security and Medicare tax,
// the running per-person totals while a W-2 is edited (from the rounded
// dollar totals), their rebuilding in cents by the complete calculation, the
// excess social security tax, erasing and moving a W-2 between persons, and
// sums past the 32-bit range of cents.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calc/complete.h"
#include "recio/taxreturn.h"
#include "calc/lines.h"
#include "manage/instances.h"
#include "recio/records.h"
#include "screens/fields.h"
#include "tests/session.h"
#include "worksheets/w2.h"

namespace {

// Input fields of screen W2 in order, from the person field on, with the
// slot each amount field edits.
struct W2Field {
    int number;
    int slot;  // -1 for text fields
};
constexpr W2Field W2InputFields[] = {
    {2, -1}, {4, -1}, {5, -1},  {6, -1},  {7, -1},  {8, 12},  {9, 13},  {10, 11},
    {11, 5}, {12, 1}, {15, 16}, {16, 3},  {19, 6},  {20, 10}, {21, 18}, {22, 19},
};

// A session on a fresh return with its header read and a filing status.
class W2Session : public Session {
  protected:
    void TearDown() override {
        clearLastSelectors();  // the screens remember no instance for later tests
        Session::TearDown();
    }
    void openReturnWithStatus(const char *name, int status) {
        openNewReturn(name);
        GetRec(&HeaderRecord, "0010");
        ReturnTotals[totals::filing_status] = status;
        setFilingStatus(ShellReturn, status);
        memcpy(HeaderRecord.strings + 190, "111-22-3333", 11);  // taxpayer's number
        memcpy(HeaderRecord.strings + 201, "444-55-6666", 11);  // spouse's number
        // The taxpayer claims himself on Form 1040 line 6a, so the return itself
        // raises no diagnostic (27: neither 6a nor 33b checked).
        GetRec(&MainRecord, "1040A ");
        MainRecord.strings[0] = 'Y';
        PutRec(&MainRecord, 1);
    }

    // Keys that fill a new W-2 at its prompt: its letter, whose it is, the
    // employer's name, then amounts (as typed) by slot; the cursor ends on
    // the field after the last amount given.
    static void typeNewW2(char letter, char person, const std::string &employer,
                          std::initializer_list<std::pair<int, std::string>> amounts) {
        headlessType(std::string(1, letter) + "\n");
        size_t last = 0;
        for (size_t i = 0; i < std::size(W2InputFields); i++)
            for (auto &a : amounts)
                if (a.first == W2InputFields[i].slot) last = i;
        for (size_t i = 0; i <= last; i++) {
            const W2Field &f = W2InputFields[i];
            std::string text;
            if (f.number == 2) text = std::string(1, person);
            if (f.number == 6) text = employer;
            for (auto &a : amounts)
                if (a.first == f.slot) text = a.second;
            headlessType(text + "\n");
        }
    }
};

// The W-2 handler driven as the screen loop drives it, without a terminal:
// open instance x, set the slots, recalculate, save.
void enterW2(char letter, char person, std::initializer_list<std::pair<int, int32_t>> slots) {
    ScreenKey[5] = letter;
    char key[7] = "W010  ";
    key[5] = letter;
    setCurrentRecord(&MainRecord);
    GetRec(&MainRecord, key);
    w2Handler(ShellReturn, EV_LOADED);
    w2Handler(ShellReturn, EV_RECALC);
    MainRecord.strings[1] = person;
    for (auto [s, v] : slots) MainRecord.numbers[s] = v;
    MainRecord.modified = 1;
    w2Handler(ShellReturn, EV_RECALC);
    PutRec(&MainRecord, 0);
}

}  // namespace

TEST(W2, CentsBecomeDollarsHalvesAwayFromZeroWithinThirtyTwoBits) {
    struct Case {
        const char *label;
        int64_t cents;
        int32_t dollars;
    };
    const Case cases[] = {
        {"zero", 0, 0},
        {"49 cents", 49, 0},
        {"50 cents", 50, 1},
        {"minus 49 cents", -49, 0},
        {"minus 50 cents", -50, -1},
        {"3571.20", 357120, 3571},
        {"1957.50", 195750, 1958},
        {"largest that fits", int64_t{INT32_MAX} * 100, INT32_MAX},
        {"one dollar past it", (int64_t{INT32_MAX} + 1) * 100, INT32_MAX},
        {"far below", int64_t{INT32_MIN} * 1000, INT32_MIN},
        {"64-bit ends", INT64_MAX, INT32_MAX},
        {"64-bit start", INT64_MIN, INT32_MIN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(centsToDollars(c.cents), c.dollars);
    }
}

TEST_F(W2Session, OneW2WithholdingTooMuchSocialSecurityTaxCountsTheMaximumAndRaisesDiagnosticThree) {
    openReturnWithStatus("ONEW2", 1);
    goTo("W2");
    typeNewW2('A', 'T', "ACME WIDGETS", {{12, "23456.78"}, {1, "3600"}, {3, "2000"}});
    headlessCheck([&] {
        EXPECT_EQ(MainRecord.numbers[1], 360000);
        EXPECT_EQ(MainRecord.numbers[2], 357120);
        EXPECT_EQ(MainRecord.numbers[14], 357120);  // 3571.20
        EXPECT_EQ(MainRecord.numbers[4], 195750);
        EXPECT_EQ(MainRecord.numbers[17], 195750);
        EXPECT_NE(row(13).find("3,571.20    3,571.20"), std::string::npos) << row(13);
        EXPECT_NE(row(16).find("1,957.50    1,957.50"), std::string::npos) << row(16);
        EXPECT_NE(row(3).find("A"), std::string::npos);
        EXPECT_EQ(row(3).substr(66, 11), "111-22-3333");
        EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 23457);
        EXPECT_EQ(ReturnTotals[totals::wages[person::taxpayer]], 23457);
        EXPECT_EQ(ReturnTotals[totals::ss_withheld[person::taxpayer]], 3571);
        EXPECT_EQ(ReturnTotals[totals::medicare_withheld[person::taxpayer]], 1958);
    });
    headlessKeys({altKey('O'), 'C'});  // Complete Calculation
    headlessCheck([&] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "CALC ");
        EXPECT_EQ(row(3), "Excess FICA withheld by one employer, obtain refund from employer.");
        ASSERT_EQ(CalcDiagnostics.count, 1);
        EXPECT_EQ(CalcDiagnostics.codes[0], 3);
        EXPECT_EQ(ReturnTotals[totals::ss_withheld[person::taxpayer]], 3571);
    });
    run();
}

TEST_F(W2Session, TwoW2FormsOfThreeThousandEachGiveAnExcessOf2429) {
    openReturnWithStatus("TWOW2", 1);
    goTo("W2");
    typeNewW2('A', 'T', "FIRST EMPLOYER", {{12, "40000"}, {1, "3000"}});
    headlessKey(K_F2);  // save A, prompt for another
    typeNewW2('B', 'T', "SECOND EMPLOYER", {{12, "40000"}, {1, "3000"}});
    headlessCheck([&] {
        EXPECT_EQ(ReturnTotals[totals::ss_withheld[person::taxpayer]], 6000);
        EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 80000);
    });
    headlessKeys({K_PGDN, K_PGDN});  // W2T, then W2X
    headlessCheck([&] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "W2X  ");
        EXPECT_EQ(row(5).substr(48, 9), "    6,000");
        EXPECT_EQ(row(8).substr(48, 9), "    6,000");
        EXPECT_EQ(row(9).substr(48, 9), "    3,571");
        EXPECT_EQ(row(10).substr(48, 9), "    2,429");
        EXPECT_EQ(row(19).substr(70, 9), "    2,429");
        EXPECT_EQ(ReturnTotals[totals::excess_ss_withheld], 2429);
    });
    headlessKeys({altKey('O'), 'C'});
    headlessCheck([&] {
        EXPECT_EQ(CalcDiagnostics.count, 0);  // neither employer withheld too much
        EXPECT_EQ(ReturnTotals[totals::excess_ss_withheld], 2429);
    });
    run();
}

TEST_F(W2Session, EditingOneW2ChangesTheTotalsAtOnceFromTheRoundedDollars) {
    openReturnWithStatus("INCR", 1);
    goTo("W2");
    typeNewW2('A', 'T', "FIRST", {{12, "10000.50"}});
    headlessCheck([&] { EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 10001); });
    headlessKey(K_F2);
    typeNewW2('B', 'T', "SECOND", {{12, "5000.49"}});
    headlessCheck([&] {
        // 10001 x 100 + 500,049 = 1,500,149 cents.
        EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 15001);
        EXPECT_EQ(ReturnTotals[totals::wages[person::taxpayer]], 15001);
    });
    headlessKeys({altKey('O'), 'C'});
    headlessCheck([&] { EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 15001); });  // 1,500,099 cents
    run();
}

TEST_F(W2Session, TheCompleteCalculationAddsTheCentsBeforeRoundingOnce) {
    openReturnWithStatus("CENTS", 1);
    goTo("W2");
    typeNewW2('A', 'T', "FIRST", {{12, ".50"}, {11, ".50"}});
    headlessKey(K_F2);
    typeNewW2('B', 'T', "SECOND", {{12, ".50"}, {11, ".50"}});
    headlessCheck([&] {
        // While editing: 1 dollar (0.50 rounded) + 0.50 = 1.50, shown as 2.
        EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 2);
        EXPECT_EQ(ReturnTotals[totals::fed_withheld[person::taxpayer]], 2);
    });
    headlessKeys({altKey('O'), 'C'});
    headlessCheck([&] {
        EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 1);  // 100 cents
        EXPECT_EQ(ReturnTotals[totals::fed_withheld[person::taxpayer]], 1);
    });
    run();
}

TEST_F(W2Session, ErasingAW2TakesItsAmountsOutOfTheTotalsAtOnce) {
    openReturnWithStatus("ERASE", 1);
    goTo("W2");
    typeNewW2('A', 'T', "KEPT", {{12, "100"}, {11, "10"}});
    headlessKey(K_F2);
    typeNewW2('B', 'T', "ERASED", {{12, "50"}, {11, "5"}});
    headlessCheck([&] {
        EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 150);
        EXPECT_EQ(ReturnTotals[totals::fed_withheld[person::taxpayer]], 15);
    });
    headlessKey(K_F2);  // B is stored first
    headlessType("B\n");
    headlessKey(K_F3);
    headlessCheck([&] { std::cerr << headlessScreen() << "\n"; });
    headlessType("YES\n");
    headlessCheck([&] {
        EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 100);
        EXPECT_EQ(ReturnTotals[totals::fed_withheld[person::taxpayer]], 10);
        EXPECT_EQ(ReturnTotals[totals::wages[person::taxpayer]], 100);
    });
    run();
    EXPECT_EQ(GetRec(&SecondRecord, "W010 B"), 0);
    EXPECT_EQ(GetRec(&SecondRecord, "W010 A"), 1);
}

TEST_F(W2Session, ChangingWhoseW2ItIsMovesItsAmountsToTheOtherPerson) {
    openReturnWithStatus("MOVE", 2);
    goTo("W2");
    typeNewW2('A', 'T', "EMPLOYER", {{12, "1000"}, {18, "40"}});
    headlessCheck([&] {
        EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 1000);
        EXPECT_EQ(ReturnTotals[totals::w2_wages[person::spouse]], 0);
        EXPECT_EQ(ReturnTotals[totals::state_withheld[person::taxpayer]], 40);
    });
    headlessKeys({K_PGDN, K_PGUP, K_CTRL_HOME});  // leave, come back to A, go to its first field
    headlessCheck([&] {
        EXPECT_EQ(MainRecord.key.bytes[5], 'A');
        EXPECT_EQ(CursorField, 2);
    });
    headlessType("S\n");
    headlessCheck([&] {
        EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 0);
        EXPECT_EQ(ReturnTotals[totals::w2_wages[person::spouse]], 1000);
        EXPECT_EQ(ReturnTotals[totals::wages[person::spouse]], 1000);
        EXPECT_EQ(ReturnTotals[totals::state_withheld[person::taxpayer]], 0);
        EXPECT_EQ(ReturnTotals[totals::state_withheld[person::spouse]], 40);
        EXPECT_EQ(row(3).substr(66, 11), "444-55-6666");  // the spouse's number now
    });
    run();
}

// ---- the handler without a terminal --------------------------------------------

namespace {

class W2Return : public Headless {
  protected:
    std::string dir, home;
    void SetUp() override {
        Headless::SetUp();
        char cwd[4096];
        home = getcwd(cwd, sizeof cwd) ? cwd : "";
        char tmpl[] = "/tmp/orvata-w2-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ASSERT_EQ(openReturn("W2TEST.T93"), 1);
        ReturnOpen = 1;
        GetRec(&HeaderRecord, "0010");
        ReturnTotals[totals::filing_status] = 1;
        setFilingStatus(ShellReturn, 1);
        CalcDiagnostics = {};
        // The taxpayer claims himself on Form 1040 line 6a, so the return itself
        // raises no diagnostic (27: neither 6a nor 33b checked).
        GetRec(&MainRecord, "1040A ");
        MainRecord.strings[0] = 'Y';
        PutRec(&MainRecord, 1);
    }
    void TearDown() override {
        closeReturn();
        if (chdir(home.c_str()) != 0) ADD_FAILURE() << "cannot return to " << home;
        std::string rm = "rm -rf " + dir;
        if (system(rm.c_str()) != 0) ADD_FAILURE() << rm;
    }
};

}  // namespace

TEST_F(W2Return, TwentySixLargeW2FormsAddUpPastTheThirtyTwoBitRangeOfCents) {
    // 26 x 999,999.99 is 2,599,999,974 cents: more than a 32-bit sum of cents
    // holds, 26,000,000 dollars.
    for (char letter = 'A'; letter <= 'Z'; letter++) enterW2(letter, 'T', {{12, 99999999}, {16, 99999999}});
    EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 26000000);
    ReturnTotals[totals::w2_wages[person::taxpayer]] = 0;
    ReturnTotals[totals::medicare_wages[person::taxpayer]] = 0;
    completeCalculation();
    EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 26000000);
    EXPECT_EQ(ReturnTotals[totals::medicare_wages[person::taxpayer]], 26000000);
    EXPECT_EQ(ReturnTotals[totals::wages[person::taxpayer]], 26000000);
}

TEST_F(W2Return, EveryPassedAmountReachesItsTotalForItsPerson) {
    const int32_t cents[10] = {1001, 2002, 3003, 4004, 0, 6006, 7007, 0, 9009, 10010};
    for (char person : {'T', 'S'}) {
        SCOPED_TRACE(person);
        TearDown();
        SetUp();
        ReturnTotals[totals::filing_status] = 2;
        setFilingStatus(ShellReturn, 2);
        // Slots 14, 15 and 17 are worked out from slots 1, 5 + 6 and 3.
        enterW2('A', person,
                {{10, cents[0]}, {11, cents[1]}, {12, cents[2]}, {13, cents[3]}, {1, 5005}, {5, 3000},
                 {6, 3006}, {16, cents[6]}, {3, 8008}, {18, cents[8]}, {19, cents[9]}});
        const int32_t dollars[10] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
        int p = person == 'S' ? 1 : 0;
        for (int j = 0; j < W2PassedCount; j++) {
            SCOPED_TRACE("slot " + std::to_string(W2Passed[j].slot));
            EXPECT_EQ(ReturnTotals[W2Passed[j].total[p]], dollars[j]);
            EXPECT_EQ(ReturnTotals[W2Passed[j].total[1 - p]], 0);
        }
        EXPECT_EQ(ReturnTotals[totals::wages[p]], 30);
        completeCalculation();
        for (int j = 0; j < W2PassedCount; j++) EXPECT_EQ(ReturnTotals[W2Passed[j].total[p]], dollars[j]) << j;
        // Wages of 30 may earn the earned income credit: its reminder is the
        // only diagnostic (no excess social security tax is reported).
        ASSERT_EQ(CalcDiagnostics.count, 1);
        EXPECT_EQ(CalcDiagnostics.codes[0], diag::may_qualify_eic);
    }
}

TEST_F(W2Return, WagesPerPersonIncludeForm2106ReimbursementsAndForm4137Tips) {
    ReturnTotals[totals::filing_status] = 2;
    setFilingStatus(ShellReturn, 2);
    ReturnTotals[76] = 300;  // Form 2106 excess reimbursements, taxpayer
    ReturnTotals[79] = 0;
    enterW2('A', 'T', {{12, 100000}});
    EXPECT_EQ(ReturnTotals[totals::wages[person::taxpayer]], 1300);
    // The complete calculation clears the Form 4137 tips before the W-2
    // pass; Form 4137 puts them back (here: not built, so they stay 0).
    ReturnTotals[148] = 55;
    completeCalculation();
    EXPECT_EQ(ReturnTotals[148], 0);
    EXPECT_EQ(ReturnTotals[totals::wages[person::taxpayer]], 1300);
}

TEST_F(W2Return, ASpouseW2OnAReturnThatIsNotJointSetsTheIndicator) {
    struct Case {
        const char *label;
        int status;
        char person;
        bool indicator;
    };
    const Case cases[] = {
        {"spouse, single", 1, 'S', true},
        {"spouse, separate", 3, 'S', true},
        {"spouse, joint", 2, 'S', false},
        {"taxpayer, single", 1, 'T', false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        ReturnTotals[totals::filing_status] = c.status;
        setFilingStatus(ShellReturn, c.status);
        enterW2('A', c.person, {{12, 100}});
        completeCalculation();
        EXPECT_EQ(ShellReturn.calc.w2SpouseNonJoint, c.indicator);
    }
}

TEST_F(W2Return, TheTotalsRecordWorksOutTheExcessPerPerson) {
    struct Case {
        const char *label;
        std::vector<std::pair<int, int32_t>> totals;  // ReturnTotals slots
        std::vector<std::pair<int, int32_t>> entered; // W012 slots
        std::vector<std::pair<int, int32_t>> want;    // W012 slots
        int32_t excess;                               // ReturnTotals[114]
    };
    const Case cases[] = {
        {"nothing withheld", {}, {}, {{30 + 31, 0}, {30 + 30, 3571}, {30 + 36, 1958}, {39, 0}}, 0},
        {"social security at the maximum", {{6, 3571}}, {}, {{30 + 29, 3571}, {30 + 31, 0}}, 0},
        {"one dollar over", {{6, 3572}}, {}, {{30 + 31, 1}, {30 + 39, 1}, {39, 1}}, 1},
        {"Form 4137 tax and an entered amount added",
         {{6, 3000}, {152, 400}},
         {{30 + 28, 200}},
         {{30 + 27, 400}, {30 + 29, 3600}, {30 + 31, 29}},
         29},
        {"Medicare over its maximum",
         {{140, 1958}, {156, 50}},
         {{30 + 34, 10}},
         {{30 + 33, 50}, {30 + 35, 2018}, {30 + 37, 60}, {30 + 39, 60}},
         60},
        {"both persons over, the total column adds them",
         {{6, 4000}, {7, 3671}, {140, 2000}},
         {},
         {{30 + 31, 429}, {60 + 31, 100}, {31, 529}, {30 + 37, 42}, {30 + 39, 471}, {60 + 39, 100}, {39, 571}},
         571},
        {"wages to line 7 per person and in all",
         {{136, 20000}, {137, 15000}, {76, 100}, {149, 25}},
         {},
         {{30 + 12, 20100}, {60 + 12, 15025}, {12, 35125}, {20, 35000}, {21, 100}, {22, 25}},
         0},
        {"the other amounts carried as they are",
         {{116, 1}, {8, 2}, {4, 3}, {134, 4}, {138, 5}, {10, 6}, {118, 7}, {119, 8}},
         {},
         {{40, 1}, {41, 2}, {43, 3}, {45, 4}, {46, 5}, {48, 6}, {49, 7}, {79, 8}, {19, 15}},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        for (int i = 0; i < ReturnTotalsCount; i++) ReturnTotals[i] = 0;
        GetRec(&MainRecord, "W012  ");
        setCurrentRecord(&MainRecord);
        for (auto [s, v] : c.totals) ReturnTotals[s] = v;
        for (auto [s, v] : c.entered) MainRecord.numbers[s] = v;
        w2TotalsHandler(ShellReturn, EV_RECALC);
        for (auto [s, v] : c.want) EXPECT_EQ(MainRecord.numbers[s], v) << "slot " << s;
        EXPECT_EQ(ReturnTotals[totals::excess_ss_withheld], c.excess);
        for (auto [s, v] : c.entered) EXPECT_EQ(MainRecord.numbers[s], v) << "entered slot " << s << " kept";
    }
}

TEST_F(W2Return, OnlyTheRecalculationChangesTheTotalsRecord) {
    GetRec(&MainRecord, "W012  ");
    setCurrentRecord(&MainRecord);
    ReturnTotals[6] = 5000;
    for (uint16_t ev : {EV_OPEN, EV_LOADED, EV_CHECK_FIELD, EV_MAY_LEAVE, EV_SHOULD_SAVE, EV_CALC_BEGIN}) {
        EXPECT_EQ(w2TotalsHandler(ShellReturn, ev), 1);
        EXPECT_EQ(MainRecord.numbers[44], 0);
    }
    EXPECT_EQ(ReturnTotals[totals::excess_ss_withheld], 0);
}

TEST_F(W2Return, TheW2ScreenHasInstancesNamedByTheEmployer) {
    setCurrentRecord(&MainRecord);
    EXPECT_EQ(w2Handler(ShellReturn, EV_OPEN), 2);
    EXPECT_STREQ(ErasePrompt, "ERASE THIS W-2");
    EXPECT_EQ(InstanceNamePosition, 71);
    EXPECT_EQ(InstanceNameWidth, 35);
}
