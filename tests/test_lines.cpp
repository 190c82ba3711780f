// Line arithmetic: rounding, rates, sums, amount text, person selection,
// presence bits and the views of the return header's totals and status.
#include <gtest/gtest.h>

#include <cstring>

#include "calc/lines.h"
#include "display/number.h"
#include "recio/records.h"

namespace {

struct LinesTest : ::testing::Test {
    void SetUp() override {
        clearRecord(&MainRecord);
        clearRecord(&HeaderRecord);
        setCurrentRecord(&MainRecord);
        setFilingStatus(ShellReturn, 1);
    }
};

TEST_F(LinesTest, RoundingAndRates) {
    struct Case {
        const char *name;
        int32_t got, want;
    } cases[] = {
        {"half_rounds_up", mulDivRound(1, 5, 10), 1},
        {"negative_half_rounds_away", mulDivRound(-1, 5, 10), -1},
        {"zero", mulDivRound(0, 5, 10), 0},
        {"rate_7_5_percent", applyRate(75, 40000), 3000},
        {"rate_of_one_dollar", applyRate(30, 1), 0},
        {"rate_exact_thousandths_down", applyRate(75, 1001), 75},
        {"rate_half_up", applyRate(500, 3), 2},
        {"rate_negative", applyRate(500, -3), -2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

// A run is summed element by element: the slots between the elements of a
// run with a step are not its own; a declared range is summed and cleared
// from end to end.
TEST_F(LinesTest, RunsAndRangesSumTheirOwnSlots) {
    for (int i = 20; i < 30; i++) MainRecord.numbers[i] = 1 << (i - 20);
    EXPECT_EQ(RecordLines(*CurrentRecord).sum(SlotRun{20, 2, 3}), 1 + 4 + 16);  // 20, 22, 24; not 21 or 23
    EXPECT_EQ(RecordLines(*CurrentRecord).sum(SlotRun{20, 1, 4}), 1 + 2 + 4 + 8);
    EXPECT_EQ(RecordLines(*CurrentRecord).sum(SlotRange{21, 23}), 2 + 4 + 8);
    MainRecord.numbers[198] = INT32_MAX;
    MainRecord.numbers[199] = INT32_MAX;
    EXPECT_EQ(RecordLines(*CurrentRecord).sum(SlotRun{198, 1, 4}), INT32_MAX);  // clamped, and nothing read past the record
    RecordLines(*CurrentRecord).clear(SlotRange{22, 24});
    EXPECT_EQ(MainRecord.numbers[21], 2);
    EXPECT_EQ(MainRecord.numbers[22] | MainRecord.numbers[23] | MainRecord.numbers[24], 0);
    EXPECT_EQ(MainRecord.numbers[25], 32);
}

TEST_F(LinesTest, SumsClearsAndBounds) {
    MainRecord.numbers[4] = 7;
    MainRecord.numbers[5] = 9;
    EXPECT_EQ(RecordLines(*CurrentRecord).sum(5, 4), 0);
    EXPECT_EQ(RecordLines(*CurrentRecord).sum(4, 5), 16);
    MainRecord.numbers[10] = INT32_MAX;
    MainRecord.numbers[11] = INT32_MAX;
    EXPECT_EQ(RecordLines(*CurrentRecord).sum(10, 11), INT32_MAX);  // clamped, not wrapped
    EXPECT_EQ(RecordLines(*CurrentRecord).sum(195, 400), 0);        // past the record counts nothing
    RecordLines(*CurrentRecord).clear(4, 4);
    EXPECT_EQ(MainRecord.numbers[4], 0);
    EXPECT_EQ(MainRecord.numbers[5], 9);
    RecordLines(*CurrentRecord).clear(198, 5000);  // must not write past the record
    EXPECT_EQ(minAmount(3, -2), -2);
    EXPECT_EQ(maxAmount(3, -2), 3);
    EXPECT_EQ(notNegative(-5), 0);
    EXPECT_EQ(notNegative(5), 5);
}

TEST_F(LinesTest, AmountTextEndsAtTheFieldsLastPosition) {
    RecordLines(*CurrentRecord).putAmount(10, 12, 0);
    EXPECT_TRUE(std::string(MainRecord.strings, 30).find_first_not_of(' ') == std::string::npos);
    RecordLines(*CurrentRecord).putAmount(10, 12, 1234);
    EXPECT_EQ(std::string(MainRecord.strings + 9, 12), "      1,234.");
    RecordLines(*CurrentRecord).putAmount(30, 12, -56);
    EXPECT_EQ(std::string(MainRecord.strings + 29, 12), "       (56.)");
}

TEST_F(LinesTest, SelectPersonAndTheSpouseIndicator) {
    EXPECT_EQ(selectPerson(ShellReturn, 's'), 1);
    EXPECT_TRUE(ShellReturn.filing.spouseNonJoint);
    EXPECT_EQ(selectPerson(ShellReturn, 'T'), 0);
    EXPECT_FALSE(ShellReturn.filing.spouseNonJoint);
    setFilingStatus(ShellReturn, 2);
    EXPECT_EQ(selectPerson(ShellReturn, 'S'), 1);
    EXPECT_FALSE(ShellReturn.filing.spouseNonJoint);
    EXPECT_TRUE(ShellReturn.filing.joint);
}

TEST_F(LinesTest, FilingStatusOutsideTheRangeNeverIndexesPastATable) {
    for (int s : {0, 6, -1, 99}) {
        setFilingStatus(ShellReturn, s);
        EXPECT_EQ(ShellReturn.filing.statusIndex, 0) << s;
    }
    setFilingStatus(ShellReturn, 5);
    EXPECT_EQ(ShellReturn.filing.statusIndex, 4);
}

TEST_F(LinesTest, TotalsAndStatusAreTheHeaderRecordsSlots) {
    ReturnTotals[0] = 2;
    ReturnTotals[299] = 77;
    EXPECT_EQ(HeaderRecord.numbers[10], 2);
    EXPECT_EQ(HeaderRecord.numbers[309], 77);
    ReturnTotals[300] = 5;  // out of range: a scratch slot
    EXPECT_EQ(ReturnTotals[300], 0);
    ReturnStatus[1] = 'C';
    EXPECT_EQ(HeaderRecord.strings[412], 'C');  // position 413
    ReturnStatus[1000] = 'X';
    EXPECT_EQ(HeaderRecord.strings[512], 0);  // the terminator is untouched
}

TEST_F(LinesTest, PresenceBitsFollowTheRecord) {
    MainRecord.modified = 1;
    setPresenceBits(ShellReturn, 45, 0x10);
    EXPECT_EQ(ReturnTotals[45], 0x10);
    EXPECT_TRUE(hasScheduleActivity(ShellReturn));
    MainRecord.modified = 0;
    MainRecord.exists = 0;
    setPresenceBits(ShellReturn, 45, 0x10);
    EXPECT_EQ(ReturnTotals[45], 0);
    EXPECT_FALSE(hasScheduleActivity(ShellReturn));
    ReturnTotals[65] = -3;
    EXPECT_TRUE(hasScheduleActivity(ShellReturn));
}

}  // namespace
