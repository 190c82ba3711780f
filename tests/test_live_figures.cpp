// Figures that pass between forms are current on every screen: leaving a
// changed screen (or erasing one) recalculates the return in the same
// commit as the save, without the complete calculation's messages, its
// record "CALC" or its mark that the calculation is done.
#include "calc/complete.h"
#include "calc/lines.h"
#include "display/keys.h"
#include "manage/header.h"
#include "platform/files.h"
#include "shell/loop.h"
#include "tests/session.h"

namespace {

class LiveFigures : public Session {
  protected:
    // A single return, calculated once, with a W-2 "A" of 10,000.00 wages
    // whose employer withheld more social security tax than the maximum
    // (the complete calculation lists message 3 for it) and a medical
    // expense of 2,000 on Schedule A.
    void makeReturn() {
        openNewReturn("LIVE");
        GetRec(&HeaderRecord, "0010");
        ReturnTotals[totals::filing_status] = 1;
        HeaderRecord.strings[rec0010::filing_status.index()] = '1';
        setFilingStatus(ShellReturn, 1);
        writeHeader();
        storeW2('A', 1000000);
        GetRec(&MainRecord, "A010  ");
        MainRecord.numbers[recA010::medical_amount[0]] = 2000;
        PutRec(&MainRecord, 1);
        completeCalculation();
        ASSERT_EQ(ReturnStatus[status::calculation_outstanding], ' ');
        ASSERT_EQ(stored("1040A ", rec1040A::line7), 10000);
        ASSERT_EQ(stored("CALC  ", recCALC::codes[0]), diag::excess_fica_one_employer);
    }
    static void storeW2(char letter, int32_t wagesCents) {
        char key[7] = "W010  ";
        key[5] = letter;
        GetRec(&MainRecord, key);
        MainRecord.strings[recW010::selector.index()] = letter;
        MainRecord.strings[recW010::whose.index()] = 'T';
        MainRecord.numbers[recW010::wages] = wagesCents;
        MainRecord.numbers[recW010::ss_withheld] = 500000;
        PutRec(&MainRecord, 1);
    }
    static int32_t stored(const char *key, int slot) {
        OwnedRecord r;
        GetRec(&r.buffer, key);
        return r.numbers[static_cast<size_t>(slot)];
    }
    // The W-2 of the letter on the screen.
    void onW2(char letter) {
        goTo("W2");
        CurrentSelector = letter;
        LastClass = ScreenTable[CurrentScreen].cls;
    }
    static void countSyncs() {
        headlessCheck([] { FileSyncCount = 0; });
    }
    static bool anyRowHolds(const char *text) {
        for (int r = 0; r < 25; r++)
            if (headlessRow(r).find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(LiveFigures, NewWagesReachForm1040AndScheduleAWhenTheW2IsLeft) {
    ASSERT_NO_FATAL_FAILURE(makeReturn());
    int codes = CalcDiagnostics.count;
    FileSyncEnabled = true;
    onW2('A');
    headlessKey(K_CTRL_HOME);                          // the person field
    for (int i = 0; i < 5; i++) headlessKey(K_ENTER);  // on to the wages field
    headlessType("30000\n");
    countSyncs();
    headlessKey(K_PGDN);
    headlessCheck([] {
        EXPECT_EQ(FileSyncCount, 4) << "the W-2, the forms it feeds and the header: one commit";
        EXPECT_EQ(ReturnStatus[status::calculation_outstanding], 'C') << "the complete calculation is still to be run";
        EXPECT_FALSE(anyRowHolds("Excess FICA")) << "the calculation's messages stay with Complete Calculation";
    });
    headlessKeys({altKey('S'), 'A'});  // Schedule A, medical expenses
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "AM   ");
        EXPECT_EQ(headlessRow(11).substr(41, 9), "   30,000") << headlessRow(11);  // line 2
        EXPECT_EQ(headlessRow(12).substr(55, 9), "    2,250") << headlessRow(12);  // line 3: 7.5 %
    });
    run();
    EXPECT_EQ(stored("1040A ", rec1040A::line7), 30000);
    EXPECT_EQ(stored("1040A ", rec1040A::line31), 30000);
    EXPECT_EQ(stored("A010  ", recA010::line2), 30000);
    EXPECT_EQ(stored("CALC  ", recCALC::codes[0]), diag::excess_fica_one_employer) << "the last calculation's";
    EXPECT_EQ(CalcDiagnostics.count, codes);
    readHeader();
    EXPECT_EQ(ReturnStatus[status::calculation_outstanding], 'C');

    // The complete calculation finds the figures as they are.
    completeCalculation();
    EXPECT_EQ(stored("A010  ", recA010::line2), 30000);
    EXPECT_EQ(stored("A010  ", recA010::line3), 2250);
    EXPECT_EQ(ReturnStatus[status::calculation_outstanding], ' ');
}

TEST_F(LiveFigures, AScreenLeftUnchangedWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(makeReturn());
    FileSyncEnabled = true;
    onW2('A');
    countSyncs();
    headlessKey(K_PGDN);
    headlessCheck([] { EXPECT_EQ(FileSyncCount, 0); });
    run();
    EXPECT_EQ(ReturnStatus[status::calculation_outstanding], ' ') << "nothing changed: no calculation is due";
}

TEST_F(LiveFigures, AnErasedW2LeavesLine7InTheSameCommit) {
    ASSERT_NO_FATAL_FAILURE(makeReturn());
    storeW2('B', 500000);
    completeCalculation();
    ASSERT_EQ(stored("1040A ", rec1040A::line7), 15000);
    FileSyncEnabled = true;
    onW2('B');
    countSyncs();
    headlessKey(K_F3);
    headlessType("YES\n");
    headlessCheck([] {
        EXPECT_EQ(FileSyncCount, 4) << "the erasure and the forms it feeds: one commit";
        EXPECT_EQ(ReturnStatus[status::calculation_outstanding], 'C');
    });
    run();
    EXPECT_EQ(stored("W010 B", recW010::wages), 0);
    EXPECT_EQ(stored("1040A ", rec1040A::line7), 10000);
    EXPECT_EQ(stored("A010  ", recA010::line2), 10000);
}
