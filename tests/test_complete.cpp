// The complete calculation: its order of passes over the forms, the
// diagnostics (listed once, in order, on screen from row 3, kept in record
// "CALC", ignored outside the calculation), the status characters, the
// forced writes, and the calculation screen in a whole session.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/complete.h"
#include "calc/lines.h"
#include "recio/records.h"
#include "screens/fields.h"
#include "shell/loop.h"
#include "core/screentable.h"
#include "storage/records.h"
#include "tests/session.h"
#include "worksheets/w2.h"

namespace {

// A fresh return in a scratch directory with its header read and a filing
// status, as the return list leaves it.
class CalcReturn : public Headless {
  protected:
    std::string dir, home;
    void SetUp() override {
        Headless::SetUp();
        home = std::filesystem::current_path().string();
        char tmpl[] = "/tmp/orvata-calc-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ASSERT_EQ(openReturn("CALCTEST.T93"), 1);
        ReturnOpen = 1;
        GetRec(&HeaderRecord, "0010");
        ReturnTotals[totals::filing_status] = 1;
        setFilingStatus(ShellReturn, 1);
        ReturnStatus[1] = 'C';
        CalcDiagnostics = {};
        // The taxpayer claims himself on Form 1040 line 6a, so the return itself
        // raises no diagnostic (27: neither 6a nor 33b checked).
        GetRec(&MainRecord, "1040A ");
        MainRecord.strings[0] = 'Y';
        PutRec(&MainRecord, 1);
    }
    void TearDown() override {
        CalcDiagnostics.collecting = false;
        closeReturn();
        if (chdir(home.c_str()) != 0) ADD_FAILURE() << "cannot return to " << home;
        std::filesystem::remove_all(dir);
    }
};

// Stores a record with the given slots (and text position 1 = its selector).
void storeRecord(const char *key, std::initializer_list<std::pair<int, int32_t>> slots) {
    GetRec(&MainRecord, key);
    MainRecord.strings[0] = key[5];
    for (auto [s, v] : slots) MainRecord.numbers[s] = v;
    PutRec(&MainRecord, 1);
}

bool recordStored(const char *key) { return GetRec(&SecondRecord, key) != 0; }

// Replaces the handler of every row that edits one record while a test runs.
struct BindForm {
    std::vector<std::pair<int, HandlerFn>> saved;  // row and its handler
    BindForm(const char *record, HandlerFn fn) {
        for (int i = 0; i < ScreenCount; i++)
            if (strncmp(ScreenRowDefs[i].record, record, 5) == 0) {
                saved.push_back({i, ScreenTable[i].handler});
                ScreenTable[i].handler = fn;
            }
    }
    ~BindForm() {
        for (auto [i, fn] : saved) ScreenTable[i].handler = fn;
    }
};

// Every call the calculation makes, by the record whose rows' handler it
// reached: the event, and the key of the current record for the events that
// work on one.
struct Call {
    std::string form;
    uint16_t event;
    std::string key;  // "" for EV_CALC_BEGIN and EV_CALC_END
    bool second;      // the current record is the second buffer
    char position1;
};
std::vector<Call> Calls;

constexpr const char *CalcForms[] = {
    "8829A", "C010 ", "F010 ", "W010 ", "4137A", "W012 ", "S010 ", "2441A", "B020 ",
    "B030 ", "2119A", "D010 ", "D020 ", "D030 ", "W040 ", "1040A", "W050 ", "W060 ",
    "8606A", "1040B", "A010 ", "D060 ", "8615A", "6251A", "R010 ", "W030 ", "W080 ",
};

template <size_t Form>
uint16_t recorder(TaxReturn &, uint16_t event) {
    bool onRecord = event != EV_CALC_BEGIN && event != EV_CALC_END;
    Calls.push_back({CalcForms[Form], event, onRecord ? std::string(CurrentRecord->key.bytes, 6) : std::string(),
                     CurrentRecord == &SecondRecord, CurrentRecord->strings[0]});
    return 1;
}


template <size_t... I>
std::vector<std::unique_ptr<BindForm>> bindRecorders(std::index_sequence<I...>) {
    std::vector<std::unique_ptr<BindForm>> b;
    (b.push_back(std::make_unique<BindForm>(CalcForms[I], recorder<I>)), ...);
    return b;
}

std::string describe(const Call &c) {
    char text[64];
    snprintf(text, sizeof text, "record \"%s\" event %d key \"%s\"%s", c.form.c_str(), c.event, c.key.c_str(),
             c.second ? " (second)" : "");
    return text;
}

}  // namespace

// ---- the diagnostic list ---------------------------------------------------

TEST_F(Headless, ADiagnosticOutsideTheCalculationIsIgnored) {
    CalcDiagnostics = {};
    addDiagnostic(ShellReturn, 3);
    flush();
    EXPECT_EQ(CalcDiagnostics.count, 0);
    EXPECT_EQ(row(3), "");
}

TEST_F(Headless, DiagnosticsAreListedOnceInOrderFromRowThree) {
    CalcDiagnostics = {};
    CalcDiagnostics.collecting = true;
    for (int code : {3, 12, 3, 0, 2, 28, -1, 12}) addDiagnostic(ShellReturn, code);  // repeats and unknown codes
    flush();
    ASSERT_EQ(CalcDiagnostics.count, 2);
    EXPECT_EQ(CalcDiagnostics.codes[0], 3);
    EXPECT_EQ(CalcDiagnostics.codes[1], 12);
    EXPECT_EQ(row(3), "Excess FICA withheld by one employer, obtain refund from employer.");
    EXPECT_EQ(row(4), "Not joint return, but \"S\" (spouse) selected on screen \"W2\"");
    EXPECT_EQ(row(5), "");
    CalcDiagnostics.collecting = false;
}

TEST_F(Headless, TheTwentyFirstDistinctDiagnosticIsShownOnRowTwentyTwoButNotKept) {
    // Twenty distinct codes exist; with the list full, the 21st distinct one
    // is shown on row 22 only.
    std::vector<int> codes;
    for (int c = 1; c <= 27; c++)
        if (diagnosticMessage(c)) codes.push_back(c);
    ASSERT_EQ(codes.size(), 21u);
    CalcDiagnostics = {};
    CalcDiagnostics.collecting = true;
    for (size_t i = 0; i < 20; i++) addDiagnostic(ShellReturn, codes[i]);
    flush();
    EXPECT_EQ(CalcDiagnostics.count, 20);
    EXPECT_EQ(row(3), diagnosticMessage(codes[0]));
    EXPECT_EQ(row(22), diagnosticMessage(codes[19]));
    addDiagnostic(ShellReturn, codes[20]);
    flush();
    EXPECT_EQ(CalcDiagnostics.count, 20);
    EXPECT_EQ(row(22), diagnosticMessage(codes[20]));
    for (int i = 0; i < 20; i++) EXPECT_NE(CalcDiagnostics.codes[i], codes[20]);
    CalcDiagnostics.collecting = false;
}

TEST(Diagnostics, MessagesOfTheCodes) {
    struct Case {
        int code;
        const char *message;  // null: never raised
    };
    const Case cases[] = {
        {1, "You may qualify for Earned Income Credit.  Go to screen EIC."},
        {5, "No room for \"Form 2106\" description on Form 1040, line 30"},
        {13, "Not joint return, but \"S\" (spouse) selected on Schedule C"},
        {18, "Not joint return, but \"S\" (spouse) selected on Form 8606"},
        {22, "Must enter PARENT's filing status on Form 8615"},
        {27, "Form 1040: Neither line 6a or line 33b checked"},
        {0, nullptr}, {2, nullptr}, {4, nullptr}, {11, nullptr}, {19, nullptr}, {21, nullptr}, {28, nullptr},
        {-5, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        if (c.message)
            EXPECT_STREQ(diagnosticMessage(c.code), c.message);
        else
            EXPECT_EQ(diagnosticMessage(c.code), nullptr);
    }
}

// ---- the order of the passes ------------------------------------------------

TEST_F(CalcReturn, RunsEveryFormInItsOrderThroughTheHandlersOfTheScreenTable) {
    storeRecord("8829AA", {{3, 1}});
    storeRecord("C010 B", {{3, 1}});
    storeRecord("C010 A", {{3, 1}});
    storeRecord("W010 A", {{12, 100}});
    storeRecord("W010 C", {{12, 100}});
    Calls.clear();
    {
        auto bound = bindRecorders(std::make_index_sequence<std::size(CalcForms)>());
        completeCalculation();
    }
    struct Want {
        const char *form;
        uint16_t event;
        const char *key;
        bool second;
    };
    const Want want[] = {
        {"8829A", EV_CALC_BEGIN, "", false},         {"8829A", EV_CALC_INSTANCE, "8829AA", false},
        {"8829A", EV_CALC_END, "", false},           {"C010 ", EV_CALC_BEGIN, "", false},
        {"C010 ", EV_CALC_INSTANCE, "C010 A", false}, {"C010 ", EV_CALC_INSTANCE, "C010 B", false},
        {"C010 ", EV_CALC_END, "", false},        {"F010 ", EV_CALC_BEGIN, "", false},
        {"F010 ", EV_CALC_END, "", false},        {"W010 ", EV_CALC_BEGIN, "", false},
        {"W010 ", EV_CALC_INSTANCE, "W010 A", false},  {"W010 ", EV_CALC_INSTANCE, "W010 C", false},
        {"4137A", EV_RECALC, "4137AT", false},       {"4137A", EV_RECALC, "4137AS", false},
        {"W010 ", EV_CALC_END, "", false},             {"W012 ", EV_RECALC, "W012  ", false},
        {"S010 ", EV_RECALC, "S010 T", false},   {"S010 ", EV_RECALC, "S010 S", false},
        {"2441A", EV_RECALC, "2441A ", false},       {"B020 ", EV_RECALC, "B020  ", false},
        {"B030 ", EV_RECALC, "B030  ", false},  {"2119A", EV_RECALC, "2119A ", false},
        {"D010 ", EV_RECALC, "D010  ", false}, {"D020 ", EV_RECALC, "D020  ", false},
        {"D030 ", EV_RECALC, "D030  ", false}, {"8606A", EV_RECALC, "8606AT", false},
        {"8606A", EV_RECALC, "8606AS", false},       {"W040 ", EV_RECALC, "W040  ", false},
        {"1040A", EV_RECALC, "1040A ", true},  {"W050 ", EV_RECALC, "W050  ", false},
        {"1040A", EV_RECALC, "1040A ", true},  {"W060 ", EV_RECALC, "W060  ", false},
        {"8606A", EV_RECALC, "8606AT", false},       {"8606A", EV_RECALC, "8606AS", false},
        {"1040A", EV_RECALC, "1040A ", true},  {"1040B", EV_RECALC, "1040B ", true},
        {"A010 ", EV_RECALC, "A010  ", false},    {"1040B", EV_RECALC, "1040B ", true},
        {"D060 ", EV_RECALC, "D060  ", false}, {"8615A", EV_RECALC, "8615A ", false},
        {"1040B", EV_RECALC, "1040B ", true},   {"6251A", EV_RECALC, "6251A ", false},
        {"2441A", EV_RECALC, "2441A ", false},       {"R010 ", EV_RECALC, "R010  ", false},
        {"W030 ", EV_RECALC, "W030  ", false},        {"1040B", EV_RECALC, "1040B ", true},
        {"1040B", EV_RECALC, "1040B ", true},   {"W080 ", EV_RECALC, "W080  ", false},
    };
    ASSERT_EQ(Calls.size(), std::size(want));
    for (size_t i = 0; i < Calls.size(); i++) {
        SCOPED_TRACE("call " + std::to_string(i) + ": " + describe(Calls[i]));
        EXPECT_EQ(Calls[i].form, want[i].form);
        EXPECT_EQ(Calls[i].event, want[i].event);
        EXPECT_EQ(Calls[i].key, want[i].key);
        EXPECT_EQ(Calls[i].second, want[i].second);
        // The per-person forms find their selector in text position 1.
        if (Calls[i].form == "4137A" || Calls[i].form == "S010 " || Calls[i].form == "8606A") {
            EXPECT_EQ(Calls[i].position1, Calls[i].key[5]);
        }
    }
}

namespace {
int Form2119Runs;
uint16_t count2119(TaxReturn &, uint16_t event) {
    if (event == EV_RECALC) Form2119Runs++;
    return 1;
}
}  // namespace

TEST_F(CalcReturn, Form2119IsRecalculatedOnlyAfterTheFilingStatusChanged) {
    BindForm bound("2119A", count2119);
    struct Step {
        const char *label;
        int status;
        int runs;  // of Form 2119 after this calculation
    };
    const Step steps[] = {
        {"first calculation: no status remembered", 1, 1},
        {"again, unchanged", 1, 1},
        {"status changed to joint", 2, 2},
        {"again, unchanged", 2, 2},
        {"back to single", 1, 3},
    };
    Form2119Runs = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.label);
        ReturnTotals[totals::filing_status] = s.status;
        completeCalculation();
        EXPECT_EQ(Form2119Runs, s.runs);
        EXPECT_EQ(ReturnStatus[2], '0' + s.status);
        EXPECT_EQ(ReturnStatus[3], '0' + s.status);
    }
}

TEST_F(CalcReturn, StatusCharactersAfterTheCalculation) {
    EXPECT_EQ(ReturnStatus[1], 'C');
    EXPECT_NE(ReturnStatus[4], '1');
    ReturnTotals[totals::filing_status] = 4;
    completeCalculation();
    EXPECT_EQ(ReturnStatus[1], ' ');
    EXPECT_EQ(ReturnStatus[2], '4');
    EXPECT_EQ(ReturnStatus[3], '4');
    EXPECT_EQ(ReturnStatus[4], '1');
    // The header is written with them: read back from the file.
    GetRec(&SecondRecord, "0010");
    EXPECT_EQ(SecondRecord.strings[ReturnStatusPosition - 1 + 4], '1');
    EXPECT_EQ(SecondRecord.strings[ReturnStatusPosition - 1 + 2], '4');
}

TEST_F(CalcReturn, AFilingStatusOutsideOneToFiveIsNoDigit) {
    for (int status : {0, 6, -1}) {
        SCOPED_TRACE(status);
        ReturnTotals[totals::filing_status] = status;
        completeCalculation();
        EXPECT_EQ(ReturnStatus[2], ' ');
        EXPECT_FALSE(ShellReturn.filing.joint);
    }
}

TEST_F(CalcReturn, NothingRunsWithoutAnOpenReturn) {
    ReturnOpen = 0;
    EXPECT_EQ(completeCalculation(), 0);
    EXPECT_EQ(ReturnStatus[1], 'C');
    ReturnOpen = 1;
}

// ---- diagnostics of the calculation and record "CALC" -------------------------

namespace {
uint16_t raiseEight(TaxReturn &, uint16_t event) {
    if (event == EV_RECALC) addDiagnostic(ShellReturn, 8);
    return 1;
}
}  // namespace

TEST_F(CalcReturn, TheSameCodeRaisedTwiceIsListedOnceAndASecondRunGivesTheSameCodes) {
    // Form 2441 runs twice in every calculation and raises 8 each time; two
    // W-2 forms each withhold too much social security tax.
    BindForm bound("2441A", raiseEight);
    storeRecord("W010 A", {{1, 360000}});
    storeRecord("W010 B", {{1, 400000}});
    for (int run = 1; run <= 2; run++) {
        SCOPED_TRACE("run " + std::to_string(run));
        EXPECT_EQ(completeCalculation(), 2);
        ASSERT_EQ(CalcDiagnostics.count, 2);
        EXPECT_EQ(CalcDiagnostics.codes[0], 3);
        EXPECT_EQ(CalcDiagnostics.codes[1], 8);
        ASSERT_TRUE(recordStored("CALC  "));
        EXPECT_EQ(SecondRecord.numbers[0], 3);
        EXPECT_EQ(SecondRecord.numbers[1], 8);
        for (int i = 2; i < SecondRecord.numberCount; i++) EXPECT_EQ(SecondRecord.numbers[i], 0) << i;
        flush();
        EXPECT_EQ(row(3), diagnosticMessage(3));
        EXPECT_EQ(row(4), diagnosticMessage(8));
    }
    EXPECT_FALSE(CalcDiagnostics.collecting);
}

TEST_F(CalcReturn, ACalculationWithoutDiagnosticsLeavesNoCalcRecord) {
    storeRecord("W010 A", {{1, 360000}});
    EXPECT_EQ(completeCalculation(), 1);
    EXPECT_TRUE(recordStored("CALC  "));
    storeRecord("W010 A", {{1, 100000}});
    EXPECT_EQ(completeCalculation(), 0);
    EXPECT_FALSE(recordStored("CALC  "));
}

TEST_F(CalcReturn, SpouseAmountsOnAReturnThatIsNotJoint) {
    struct Case {
        const char *label;
        int status;
        const char *spouseRecord;  // stored before the run, or null
        int totalsSlot;            // set to 500 before the run, or -1
        int code;                  // expected, 0 for none
        // Of the stored record, set to 100. The businesses and the farm
        // have expenses of 100, a loss: no self-employment tax and no
        // earned income for the earned income credit's reminder.
        int amountSlot = recW010::wages;
    };
    const Case cases[] = {
        {"Schedule C of the spouse, single", 1, "C010 A", -1, 13, recC010::line8},
        {"Schedule C of the spouse, joint", 2, "C010 A", -1, 0, recC010::line8},
        {"Schedule C gross income of the spouse, separate", 3, "C010 A", -1, 13, recC010::line6},
        {"Schedule F of the spouse, head of household", 4, "F010 A", -1, 14, recF010::line12},
        {"Form 2106 of the spouse, single", 1, nullptr, 79, 16},
        {"Form 2106 of the taxpayer only", 1, nullptr, 78, 0},
        {"a spouse's W-2, single", 1, "W010 A", -1, 12},
        {"a spouse's W-2, joint", 2, "W010 A", -1, 0},
        {"a spouse's Form 4137, single", 1, "4137AS", -1, 17},
        {"a spouse's Schedule SE, widow(er)", 5, "S010 S", -1, 15},
        {"a spouse's Form 8606, separate", 3, "8606AS", -1, 18},
        {"a spouse's Form 8606, joint", 2, "8606AS", -1, 0},
        {"the taxpayer's Schedule SE, single", 1, "S010 T", -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        ReturnTotals[totals::filing_status] = c.status;
        if (c.spouseRecord) {
            GetRec(&MainRecord, c.spouseRecord);
            MainRecord.strings[0] = c.spouseRecord[5];
            MainRecord.strings[1] = 'S';  // whose W-2, business or farm (position 2)
            MainRecord.numbers[c.amountSlot] = 100;
            // A W-2's wages (cents) above the earned income credit's limit, so
            // that its reminder does not join the diagnostic looked for.
            if (c.spouseRecord[0] == 'W') MainRecord.numbers[recW010::wages] = 3000000;
            PutRec(&MainRecord, 1);
        }
        if (c.totalsSlot >= 0) ReturnTotals[c.totalsSlot] = 500;
        int n = completeCalculation();
        if (c.code) {
            ASSERT_EQ(n, 1);
            EXPECT_EQ(CalcDiagnostics.codes[0], c.code);
        } else {
            EXPECT_EQ(n, 0);
        }
    }
}

TEST_F(CalcReturn, PerPersonRecordsAreWrittenWhenTheirTotalsAskForIt) {
    // Schedule SE is stored when that person has self-employment tax, Form
    // 8606 when that person has nondeductible contributions, even with
    // nothing changed on the record.
    struct Case {
        const char *label;
        int slot;  // ReturnTotals slot set to 100
        const char *stored;
        const char *notStored;
    };
    const Case cases[] = {
        {"taxpayer's self-employment tax", 74, "S010 T", "S010 S"},
        {"spouse's self-employment tax", 75, "S010 S", "S010 T"},
        {"taxpayer's nondeductible IRA", 106, "8606AT", "8606AS"},
        {"spouse's nondeductible IRA", 107, "8606AS", "8606AT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        ReturnTotals[c.slot] = 100;
        if (c.slot == totals::se_tax[person::taxpayer] || c.slot == totals::se_tax[person::spouse]) {
            // Schedule SE takes the tax from that person's business: a net
            // profit of 708 is 654 of earnings, 81 + 19 = 100 of tax.
            ReturnTotals[totals::filing_status] = 2;
            GetRec(&MainRecord, "C010 A");
            MainRecord.strings[recC010::selector.index()] = 'A';
            MainRecord.strings[recC010::whose.index()] = c.slot == totals::se_tax[person::taxpayer] ? 'T' : 'S';
            MainRecord.numbers[recC010::line1] = 708;
            PutRec(&MainRecord, 1);
        }
        if (c.slot == totals::nondeductible_ira[person::taxpayer] || c.slot == totals::nondeductible_ira[person::spouse]) {
            // The IRA worksheet makes the nondeductible contributions: a joint
            // return, 1,000 contributed with 5,000 of compensation, 100 of it
            // chosen as nondeductible, in the person's column.
            ReturnTotals[totals::filing_status] = 2;
            int p = c.slot == totals::nondeductible_ira[person::taxpayer] ? person::taxpayer : person::spouse;
            GetRec(&MainRecord, "W060  ");
            MainRecord.numbers[recW060::contributions[p]] = 1000;
            MainRecord.numbers[recW060::compensation_further[p]] = 5000;
            MainRecord.numbers[recW060::chosen_nondeductible[p]] = 100;
            MainRecord.modified = 1;
            PutRec(&MainRecord, 1);
        }
        completeCalculation();
        ASSERT_EQ(ReturnTotals[c.slot], 100);
        ASSERT_TRUE(recordStored(c.stored));
        EXPECT_EQ(SecondRecord.strings[0], c.stored[5]);
        EXPECT_FALSE(recordStored(c.notStored));
    }
    TearDown();
    SetUp();
    completeCalculation();
    for (const char *key : {"S010 T", "S010 S", "8606AT", "8606AS", "4137AT"}) EXPECT_FALSE(recordStored(key)) << key;
}

// ---- the calculation screen in a session --------------------------------------

namespace {
class CalcSession : public Session {
  protected:
    void TearDown() override {
        clearLastSelectors();  // the screens remember no instance for later tests
        Session::TearDown();
    }
};
}  // namespace

TEST_F(CalcSession, TheCalculationScreenShowsItsDiagnosticsAndPrintingWaitsForTheNextChange) {
    openNewReturn("CALCSESS");
    GetRec(&HeaderRecord, "0010");
    ReturnTotals[totals::filing_status] = 1;
    setFilingStatus(ShellReturn, 1);
    // The taxpayer claims himself on Form 1040 line 6a, so the return itself
    // raises no diagnostic (27: neither 6a nor 33b checked).
    GetRec(&MainRecord, "1040A ");
    MainRecord.strings[0] = 'Y';
    PutRec(&MainRecord, 1);
    // On W2X the taxpayer's other social security tax (field 5) of 4,000
    // gives an excess of 429 at once.
    goTo("W2X");
    headlessType("4000\n");
    headlessCheck([&] {
        EXPECT_EQ(ReturnStatus[1], 'C');
        EXPECT_EQ(ReturnTotals[totals::excess_ss_withheld], 429);
        EXPECT_NE(row(10).find("429"), std::string::npos) << row(10);
    });
    headlessKeys({altKey('O'), 'C'});  // Other > Complete Calculation
    headlessCheck([&] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "CALC ");
        EXPECT_EQ(row(1).substr(0, 31), "COMPLETE TAX RETURN CALCULATION");
        EXPECT_EQ(row(3), "The calculation is complete.  There are no messages.");  // nothing to report
        EXPECT_EQ(row(4), "");
        EXPECT_EQ(ReturnStatus[1], ' ');
        EXPECT_EQ(ReturnStatus[4], '1');
        EXPECT_NE(row(23).find("F4=PRINT"), std::string::npos);
        EXPECT_EQ(ReturnTotals[totals::excess_ss_withheld], 429);  // W012 recalculated from its stored entry
    });
    headlessKeys({K_F9, K_CTRL_HOME});  // back to W2X: a change makes the calculation outstanding again
    headlessCheck([&] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "W2X  ");
        EXPECT_EQ(ReturnStatus[1], ' ');
    });
    headlessType("3000\n");
    headlessCheck([&] {
        EXPECT_EQ(ReturnStatus[1], 'C');
        EXPECT_EQ(ReturnTotals[totals::excess_ss_withheld], 0);
    });
    run();
}
