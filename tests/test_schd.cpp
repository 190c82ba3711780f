// Schedule D: gain or loss of each sale, the signs of losses and the
// carryover, the continuation rows and their mark, the loss limit by filing
// status, capital gain distributions in the long-term part only when it is
// kept, the presence bits, the capital gain tax worksheet with its
// threshold and its 28 % cap, sums past 32 bits, and the screens against the
// subject index. Tax figures are worked out by hand from the 1993 Tax Table
// and Tax Rate Schedules.
#include <cstdint>
#include <string>
#include <utility>

#include "core/protocol.h"
#include "core/screentable.h"
#include "forms/f1040.h"
#include "forms/schd.h"
#include "screens/fields.h"
#include "tests/form_fixture.h"

namespace {

class ScheduleD : public FormTest {
  protected:
    static uint32_t presence() { return static_cast<uint32_t>(ReturnTotals[45]); }
    // Row k (0-2) of the first screen.
    static void sale(int k, int32_t price, int32_t basis) {
        slot(SD_SALES + k) = price;
        slot(SD_BASIS + k) = basis;
    }
};

TEST_F(ScheduleD, EachSaleGoesToTheLossOrTheGainColumn) {
    sale(0, 1000, 1500);  // a loss of 500
    sale(1, 4000, 2500);  // a gain of 1,500
    sale(2, 700, 700);    // neither
    MainRecord.modified = 1;
    scheduleDShortHandler(EV_RECALC);
    EXPECT_EQ(slot(SD_LOSS), -500);
    EXPECT_EQ(slot(SD_GAIN), 0);
    EXPECT_EQ(slot(SD_LOSS + 1), 0);
    EXPECT_EQ(slot(SD_GAIN + 1), 1500);
    EXPECT_EQ(slot(SD_LOSS + 2), 0);
    EXPECT_EQ(slot(SD_GAIN + 2), 0);
    EXPECT_EQ(slot(SD_LINE3), 5700);
    EXPECT_EQ(slot(SD_LINE7_F), -500);
    EXPECT_EQ(slot(SD_LINE7_G), 1500);
    EXPECT_EQ(slot(SD_LINE8), 1000);
    EXPECT_EQ(ReturnTotals[55], 1000);
    EXPECT_EQ(textAt(SdPosContinuationUsed), 'N');
}

TEST_F(ScheduleD, LossesAndTheCarryoverAreNegativeGainsPositive) {
    slot(SD_CARRYOVER) = 2000;       // typed without a sign
    slot(SD_LOSS_4684 + 1) = 300;    // Form 6781 loss
    slot(SD_LINE5_LOSS) = -150;      // typed with the sign
    slot(SD_GAIN_4684 + 2) = -400;   // a gain typed with a minus
    slot(SD_FORM_GAIN) = -100;
    slot(SD_LINE5_GAIN) = 250;
    scheduleDShortHandler(EV_RECALC);
    EXPECT_EQ(slot(SD_CARRYOVER), -2000);
    EXPECT_EQ(slot(SD_LOSS_4684 + 1), -300);
    EXPECT_EQ(slot(SD_LINE5_LOSS), -150);
    EXPECT_EQ(slot(SD_GAIN_4684 + 2), 400);
    EXPECT_EQ(slot(SD_FORM_GAIN), 100);
    EXPECT_EQ(slot(SD_LINE4_LOSSES), -300);
    EXPECT_EQ(slot(SD_LINE4_GAINS), 500);
    EXPECT_EQ(slot(SD_LINE7_F), -2450);  // -300 - 150 - 2,000
    EXPECT_EQ(slot(SD_LINE7_G), 750);    // 500 + 250
    EXPECT_EQ(slot(SD_LINE8), -1700);
}

TEST_F(ScheduleD, ContinuationRowsAddToLineTwoAndMarkTheSecondPage) {
    struct Case {
        const char *name;
        int row;
        const char *description;
        int32_t price, basis;
        char mark;
    };
    const Case cases[] = {
        {"nothing on the continuation rows", 0, "", 0, 0, 'N'},
        {"a description only", 11, "100 SH XYZ", 0, 0, 'Y'},
        {"a sale on the last row", 11, "", 900, 400, 'Y'},
        {"a basis only", 4, "", 0, 250, 'Y'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        setText(SdPosContDescription + SdRowStep * c.row, c.description);
        slot(SD_CONT_SALES + c.row) = c.price;
        slot(SD_CONT_BASIS + c.row) = c.basis;
        scheduleDLongHandler(EV_RECALC);
        EXPECT_EQ(textAt(SdPosContinuationUsed), c.mark);
        EXPECT_EQ(slot(SD_CONT_TOTAL_SALES), c.price);
        int32_t d = c.price - c.basis;
        EXPECT_EQ(slot(SD_CONT_TOTAL_LOSS), d < 0 ? d : 0);
        EXPECT_EQ(slot(SD_CONT_TOTAL_GAIN), d > 0 ? d : 0);
        EXPECT_EQ(slot(SD_LINE3), c.price);
        EXPECT_EQ(slot(SD_LINE8), d);
    }
}

TEST_F(ScheduleD, TheLossLimitByFilingStatus) {
    struct Case {
        const char *name;
        int status;
        int32_t shortTerm, longTerm, line18, line19, line13;
    };
    const Case cases[] = {
        {"single, net loss 5,000", 1, -5000, 0, -5000, -3000, -3000},
        {"separate, net loss 5,000", 3, -5000, 0, -5000, -1500, -1500},
        {"joint, net loss 2,000", 2, -4000, 2000, -2000, -2000, -2000},
        {"head of household, loss of exactly 3,000", 4, 0, -3000, -3000, -3000, -3000},
        {"widow(er), loss 3,001", 5, -3001, 0, -3001, -3000, -3000},
        {"a gain", 1, -1000, 5000, 4000, 0, 4000},
        {"status out of range counts as single", 0, -8000, 0, -8000, -3000, -3000},
        {"the smallest amounts", 1, INT32_MIN, INT32_MIN, INT32_MIN, -3000, -3000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        status(c.status);
        ReturnTotals[55] = c.shortTerm;
        ReturnTotals[56] = c.longTerm;
        scheduleDSummaryHandler(EV_RECALC);
        EXPECT_EQ(slot(SD_LINE18), c.line18);
        EXPECT_EQ(slot(SD_LINE19), c.line19);
        EXPECT_EQ(ReturnTotals[57], c.line13);
    }
}

TEST_F(ScheduleD, DistributionsEnterTheLongTermPartOnlyWhenItIsKept) {
    ReturnTotals[49] = 300;
    // No Schedule D at all: the long-term part stays unwritten and Form 1040
    // line 14 carries the 300.
    ReturnTotals[45] = 0;
    scheduleDLongHandler(EV_RECALC);
    EXPECT_EQ(slot(SD_DISTRIBUTIONS), 0);
    EXPECT_EQ(MainRecord.modified, 0);
    EXPECT_EQ(ReturnTotals[56], 0);
    EXPECT_EQ(presence() & 0x20u, 0u);
    clearRecord(&SecondRecord);
    setCurrentRecord(&SecondRecord);
    f1040FrontHandler(EV_RECALC);
    EXPECT_EQ(SecondRecord.numbers[16], 300) << "Form 1040 line 14";
    setCurrentRecord(&MainRecord);

    // A short-term part is stored: the long-term part is marked for writing
    // and takes the distributions, and line 14 is empty.
    ReturnTotals[45] = 0x10;
    freshRecord();
    scheduleDLongHandler(EV_RECALC);
    EXPECT_EQ(MainRecord.modified, 1);
    EXPECT_EQ(slot(SD_DISTRIBUTIONS), 300);
    EXPECT_EQ(slot(SD_LINE7_G), 300);
    EXPECT_EQ(ReturnTotals[56], 300);
    EXPECT_NE(presence() & 0x20u, 0u);
    setCurrentRecord(&SecondRecord);
    f1040FrontHandler(EV_RECALC);
    EXPECT_EQ(SecondRecord.numbers[16], 0);
    setCurrentRecord(&MainRecord);
}

TEST_F(ScheduleD, PresenceBitsFollowTheStoredParts) {
    ReturnTotals[45] = 0x01000000;  // another form's bit stays
    scheduleDShortHandler(EV_RECALC);
    scheduleDSummaryHandler(EV_RECALC);
    EXPECT_EQ(presence(), 0x01000000u);
    MainRecord.exists = 1;
    scheduleDShortHandler(EV_RECALC);
    EXPECT_EQ(presence(), 0x01000010u);
    // The summary is marked for writing once a part is there.
    freshRecord();
    scheduleDSummaryHandler(EV_RECALC);
    EXPECT_EQ(MainRecord.modified, 1);
    EXPECT_EQ(presence(), 0x01000050u);
    // A Form 2119 gain marks its part for writing too.
    freshRecord();
    ReturnTotals[83] = 12000;
    scheduleDLongHandler(EV_RECALC);
    EXPECT_EQ(MainRecord.modified, 1);
    EXPECT_EQ(slot(SD_FORM2119), 12000);
    EXPECT_EQ(slot(SD_LINE8), 12000);
    EXPECT_EQ(presence(), 0x01000070u);
}

TEST_F(ScheduleD, SumsPastThirtyTwoBitsAreClamped) {
    for (int i = 0; i < ContinuationRows; i++) slot(SD_CONT_SALES + i) = INT32_MAX;
    sale(0, INT32_MAX, INT32_MIN);  // a difference past 32 bits
    sale(1, INT32_MIN, INT32_MAX);
    scheduleDShortHandler(EV_RECALC);
    EXPECT_EQ(slot(SD_CONT_TOTAL_SALES), INT32_MAX);
    EXPECT_EQ(slot(SD_CONT_TOTAL_GAIN), INT32_MAX);
    EXPECT_EQ(slot(SD_GAIN), INT32_MAX);
    EXPECT_EQ(slot(SD_LOSS + 1), INT32_MIN);
    EXPECT_EQ(slot(SD_LINE7_G), INT32_MAX);
    EXPECT_EQ(slot(SD_LINE7_F), INT32_MIN);
    EXPECT_EQ(slot(SD_LINE8), -1) << "INT32_MIN + INT32_MAX";
}

// ------------------------------------------------------------ worksheet

class CapitalGainWorksheet : public FormTest {
  protected:
    static void run(int32_t taxable, int32_t shortTerm, int32_t longTerm, int status) {
        ReturnTotals[totals::filing_status] = status;
        ReturnTotals[29] = taxable;
        ReturnTotals[55] = shortTerm;
        ReturnTotals[56] = longTerm;
        scheduleDWorksheetHandler(EV_RECALC);
    }
};

TEST_F(CapitalGainWorksheet, CapsTheTaxOnTheGainAtTwentyEightPercent) {
    struct Case {
        const char *name;
        int status;
        int32_t taxable, shortTerm, longTerm, form4952;
        int32_t line2, line5, line7, line8, line9, line12, line13;
        bool applies;
    };
    const Case cases[] = {
        // Single, taxable 100,000, gain 30,000. Line 7 = 70,000; tax on it
        // (Tax Table row 70,000-70,050, midpoint 70,025): 12,107 + 31 % of
        // 16,525 = 5,122.75, so 17,229.75: 17,230. 28 % of 30,000 = 8,400:
        // line 11 = 25,630. Tax on 100,000 (schedule X): 12,107 + 31 % of
        // 46,500 = 14,415, so 26,522. The smaller: 25,630.
        {"single 100,000 with a gain of 30,000", 1, 100000, 0, 30000, 0, 30000, 70000, 70000, 30000, 17230, 26522,
         25630, true},
        // A short-term loss lowers the net capital gain: 30,000 - 5,000.
        // Line 5 = 75,000; tax on it (midpoint 75,025): 12,107 + 31 % of
        // 21,525 = 6,672.75, so 18,779.75: 18,780; + 28 % of 25,000 = 7,000.
        {"a short-term loss lowers the gain", 1, 100000, -5000, 30000, 0, 25000, 75000, 75000, 25000, 18780, 26522,
         25780, true},
        // Joint, taxable 120,000, gain 50,000: line 5 = 70,000; tax on it
        // (midpoint 70,025): 5,535 + 28 % of 33,125 = 9,275, so 14,810;
        // + 14,000 = 28,810. Tax on 120,000 (Y-1): 20,165 + 31 % of 30,850 =
        // 9,563.50, so 29,728.50: 29,729.
        {"joint 120,000 with a gain of 50,000", 2, 120000, 0, 50000, 0, 50000, 70000, 70000, 50000, 14810, 29729,
         28810, true},
        // Gain larger than line 1 less the bracket: line 5 = 60,000 - 70,000
        // < 22,100, so line 7 = 22,100 (tax 3,315 + 28 % of 25 = 3,322, on
        // the midpoint 22,125); line 8 = 37,900, 28 % = 10,612; 13,934. Tax
        // on 60,000 (midpoint 60,025): 12,107 + 31 % of 6,525 = 2,022.75:
        // 14,130.
        {"gain above taxable income: the bracket floor", 1, 60000, 0, 70000, 0, 70000, -10000, 22100, 37900, 3322,
         14130, 13934, true},
        // Separate: threshold 44,575, floor 18,450; taxable 50,000, gain
        // 10,000: line 5 = 40,000; tax on it (midpoint 40,025): 2,767.50 +
        // 28 % of 21,575 = 6,041, so 8,808.50: 8,809; + 2,800 = 11,609. Tax
        // on 50,000 (midpoint 50,025): 10,082.50 + 31 % of 5,450 = 1,689.50:
        // 11,772.
        {"separate above its threshold", 3, 50000, 0, 10000, 0, 10000, 40000, 40000, 10000, 8809, 11772, 11609, true},
        {"taxable income at the threshold: not used", 1, 53500, 0, 30000, 0, 0, 0, 0, 0, 0, 0, 0, false},
        {"head of household at 76,400: not used", 4, 76400, 0, 30000, 0, 0, 0, 0, 0, 0, 0, 0, false},
        {"a long-term loss: no net capital gain", 1, 100000, 20000, -1000, 0, -1000, 0, 0, 0, 0, 0, 0, false},
        {"Form 4952 takes the whole gain", 1, 100000, 0, 8000, 8000, 8000, 0, 0, 0, 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        slot(SW_FORM4952) = c.form4952;
        ReturnStatus[12] = '?';
        run(c.taxable, c.shortTerm, c.longTerm, c.status);
        EXPECT_EQ(slot(SW_TAXABLE), c.taxable);
        EXPECT_EQ(slot(SW_APPLIES), c.applies ? 1 : 0);
        EXPECT_EQ(ReturnStatus[12], c.applies ? 'Y' : 'N');
        EXPECT_EQ(slot(SW_LINE2), c.line2);
        EXPECT_EQ(slot(SW_LINE5), c.line5);
        EXPECT_EQ(slot(SW_LINE7), c.line7);
        EXPECT_EQ(slot(SW_LINE8), c.line8);
        EXPECT_EQ(slot(SW_LINE9), c.line9);
        EXPECT_EQ(slot(SW_LINE12), c.line12);
        EXPECT_EQ(slot(SW_LINE13), c.line13);
        EXPECT_EQ(ReturnTotals[58], c.line13);
        EXPECT_EQ(ReturnTotals[115], c.form4952);
        if (c.applies) {
            EXPECT_EQ(slot(SW_LINE9), taxFromTable(slot(SW_LINE7), c.status));
            EXPECT_EQ(slot(SW_LINE12), taxFromTable(c.taxable, c.status));
            EXPECT_EQ(slot(SW_LINE10), (slot(SW_LINE8) * 28 + 50) / 100);
            EXPECT_LE(slot(SW_LINE13), slot(SW_LINE12));
        }
    }
}

TEST_F(CapitalGainWorksheet, ThresholdAndBracketOfEachFilingStatus) {
    const int32_t thresholds[5] = {53500, 89150, 44575, 76400, 89150};
    const int32_t floors[5] = {22100, 36900, 18450, 29600, 36900};
    for (int status = 1; status <= 5; status++) {
        SCOPED_TRACE(status);
        freshRecord();
        run(thresholds[status - 1], 0, 10000, status);
        EXPECT_EQ(slot(SW_THRESHOLD), thresholds[status - 1]);
        EXPECT_EQ(slot(SW_APPLIES), 0);
        run(thresholds[status - 1] + 1, 0, 90000, status);
        EXPECT_EQ(slot(SW_APPLIES), 1);
        EXPECT_EQ(slot(SW_LINE6), floors[status - 1]);
        EXPECT_EQ(slot(SW_LINE7), floors[status - 1]) << "the whole income above the floor is gain";
    }
    // Negative taxable income (line 35 below the exemptions) is zero here.
    freshRecord();
    run(-4000, 0, 10000, 1);
    EXPECT_EQ(slot(SW_TAXABLE), 0);
    EXPECT_EQ(slot(SW_APPLIES), 0);
    scheduleDWorksheetHandler(EV_OPEN);
    EXPECT_STREQ(ErasePrompt, "ERASE SCHEDULE D TAX WORKSHEET");
}

// ------------------------------------------------------------ the screens

TEST_F(ScheduleD, TheHandlersNeverOverwriteAnEnteredField) {
    const std::pair<const char *, HandlerFn> screens[] = {
        {"DS", scheduleDShortHandler},  {"DL", scheduleDLongHandler},  {"DSUM", scheduleDSummaryHandler},
        {"DS2", scheduleDShortHandler}, {"DL2", scheduleDLongHandler}, {"DW", scheduleDWorksheetHandler}};
    for (auto [name, handler] : screens) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        freshRecord();
        int count = e.image[0];
        // Losses are entered as negative amounts, all else as positive.
        auto value = [](int offset) {
            for (int s : std::initializer_list<int>{SD_LOSS_4684, SD_LOSS_4684 + 1, SD_LOSS_4684 + 2, SD_LINE5_LOSS, SD_CARRYOVER})
                if (offset == s) return -7;
            return 7;
        };
        for (int n = 1; n <= count; n++) {
            DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
            if (!f.input) continue;
            if (isNumericType(f.type))
                MainRecord.numbers[f.offset] = value(f.offset);
            else
                memset(MainRecord.strings + f.offset - 1, 'N', static_cast<size_t>(f.width));
        }
        handler(EV_RECALC);
        for (int n = 1; n <= count; n++) {
            SCOPED_TRACE(n);
            DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
            if (!f.input) continue;
            if (isNumericType(f.type))
                EXPECT_EQ(MainRecord.numbers[f.offset], value(f.offset));
            else
                EXPECT_EQ(text(f.offset, f.width), std::string(static_cast<size_t>(f.width), 'N'));
        }
    }
}

TEST(ScheduleDScreens, EachScreenIsServedByItsHandlerAndPrintsTheSchedule) {
    const std::pair<const char *, HandlerFn> screens[] = {
        {"DS", scheduleDShortHandler},  {"DL", scheduleDLongHandler},  {"DSUM", scheduleDSummaryHandler},
        {"DS2", scheduleDShortHandler}, {"DL2", scheduleDLongHandler}, {"DW", scheduleDWorksheetHandler}};
    for (auto [name, handler] : screens) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        EXPECT_EQ(ScreenTable[CurrentScreen].handler, handler);
        EXPECT_EQ(ScreenTable[CurrentScreen].printList, &ScheduleDList);
    }
}

TEST(ScheduleDScreens, FieldOrderAgreesWithTheSubjectIndex) {
    struct Subject {
        const char *screen, *subject;
        int field;
        bool numeric;
        int offset;
    };
    const Subject subjects[] = {
        {"DS", "Short-Term Capital Gains & Losses", 0, false, SdPosDescription},
        {"DS", "Short-term installment sale gain - Form 6252", 26, true, SD_FORM_GAIN},
        {"DS", "Short-term gain (loss) from Form 4684", 27, true, SD_LOSS_4684},
        {"DS", "Short-term gain (loss) from Form 6781", 29, true, SD_LOSS_4684 + 1},
        {"DS", "Short-term gain (loss) from Form 8824", 31, true, SD_LOSS_4684 + 2},
        {"DS", "Short-term partnership gain (loss)", 35, true, SD_LINE5_LOSS},
        {"DS", "Short-term capital loss carryover from 1992", 37, true, SD_CARRYOVER},
        {"DL", "Long-Term Capital Gains & Losses", 0, false, SdPosDescription},
        {"DL", "Gain from Form 4797", 25, true, SD_FORM_GAIN},
        {"DL", "Long-term Gain from Form 2439", 27, true, SD_FORM2439},
        {"DL", "Long-term installment sale gain - Form 6252", 28, true, SD_FORM6252_LONG},
        {"DL", "Long-term gain (loss) from Form 4684", 29, true, SD_LOSS_4684},
        {"DL", "Long-term gain (loss) from Form 6781", 31, true, SD_LOSS_4684 + 1},
        {"DL", "Long-term like-kind exchanges - Form 8824", 33, true, SD_LOSS_4684 + 2},
        {"DL", "Long-term partnership gain / loss", 37, true, SD_LINE5_LOSS},
        {"DL", "Long-term capital loss carryover from 1992", 40, true, SD_CARRYOVER},
        {"DS2", "Short-Term Capital Gains & Losses (Continuation)", 0, false, SdPosContDescription},
        {"DL2", "Long-Term Capital Gains & Losses (Continuation)", 0, false, SdPosContDescription},
        {"DW", "Schedule D Tax Worksheet", 0, true, SW_FORM4952},
        {"DW", "Form 4952, line 4e", 0, true, SW_FORM4952},
    };
    for (const Subject &s : subjects) {
        SCOPED_TRACE(std::string(s.screen) + ": " + s.subject);
        ASSERT_TRUE(findScreen(s.screen));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        int n = s.field + 1;
        while (n <= e.image[0] && !decodeFieldDesc(e.fields[n - 1]).input) n++;
        ASSERT_LE(n, e.image[0]);
        DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
        EXPECT_EQ(isNumericType(f.type), s.numeric);
        EXPECT_EQ(f.offset, s.offset);
    }
}

// The dates of the sales are dates or words (VARIOUS) of eight characters
// at the positions of the record.
TEST(ScheduleDScreens, RowsTakeDatesOrWordsAtTheirPositions) {
    for (const char *name : {"DS", "DL", "DS2", "DL2"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        bool continuation = name[2] == '2';
        int rows = continuation ? ContinuationRows : FirstRows;
        int first = continuation ? SdPosContDescription : SdPosDescription;
        for (int k = 0; k < rows; k++) {
            DecodedFieldT desc = decodeFieldDesc(e.fields[7 * k]);
            DecodedFieldT acquired = decodeFieldDesc(e.fields[7 * k + 1]);
            DecodedFieldT sold = decodeFieldDesc(e.fields[7 * k + 2]);
            EXPECT_EQ(desc.offset, first + SdRowStep * k);
            EXPECT_EQ(desc.width, 13);
            EXPECT_EQ(acquired.offset, first + 14 + SdRowStep * k);
            EXPECT_EQ(sold.offset, first + 22 + SdRowStep * k);
            EXPECT_EQ(acquired.type, 3);
            EXPECT_EQ(sold.type, 3);
            EXPECT_EQ(sold.width, 8);
        }
    }
}

}  // namespace
