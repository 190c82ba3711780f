// Schedule D: gain or loss of each sale, the signs of losses and the
// carryover, the continuation rows and their mark, the loss limit by filing
// status, capital gain distributions in the long-term part only when it is
// kept, the presence bits, the capital gain tax worksheet with its
// threshold and its 28 % cap, sums past 32 bits, and the screens against the
// subject index. Tax figures are worked out by hand from the 1993 Tax Table
// and Tax Rate Schedules.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/protocol.h"
#include "recio/taxreturn.h"
#include "core/screentable.h"
#include "forms/f1040.h"
#include "forms/schd.h"
#include "screens/fields.h"
#include "tests/form_fixture.h"
#include "shell/registry.h"

namespace {

class ScheduleD : public FormTest {
  protected:
    static uint32_t presence() { return static_cast<uint32_t>(ReturnTotals[45]); }
    // Row k (0-2) of the first screen.
    static void sale(int k, int32_t price, int32_t basis) {
        slot(recD010::line1_sales[k]) = price;
        slot(recD010::line1_basis[k]) = basis;
    }
};

TEST_F(ScheduleD, EachSaleGoesToTheLossOrTheGainColumn) {
    sale(0, 1000, 1500);  // a loss of 500
    sale(1, 4000, 2500);  // a gain of 1,500
    sale(2, 700, 700);    // neither
    MainRecord.modified = 1;
    scheduleDShortHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(recD010::line1_loss[0]), -500);
    EXPECT_EQ(slot(recD010::line1_gain[0]), 0);
    EXPECT_EQ(slot(recD010::line1_loss[1]), 0);
    EXPECT_EQ(slot(recD010::line1_gain[1]), 1500);
    EXPECT_EQ(slot(recD010::line1_loss[2]), 0);
    EXPECT_EQ(slot(recD010::line1_gain[2]), 0);
    EXPECT_EQ(slot(recD010::line3), 5700);
    EXPECT_EQ(slot(recD010::line7_loss), -500);
    EXPECT_EQ(slot(recD010::line7_gain), 1500);
    EXPECT_EQ(slot(recD010::line8), 1000);
    EXPECT_EQ(ReturnTotals[55], 1000);
    EXPECT_EQ(textAt(recD010::continuation_used.position), 'N');
}

TEST_F(ScheduleD, LossesAndTheCarryoverAreNegativeGainsPositive) {
    slot(recD010::line6) = 2000;          // the carryover, typed without a sign
    slot(recD010::form6781_loss) = 300;   // Form 6781 loss
    slot(recD010::line5_loss) = -150;     // typed with the sign
    slot(recD010::form8824_gain) = -400;  // a gain typed with a minus
    slot(recD010::form6252_gain) = -100;
    slot(recD010::line5_gain) = 250;
    scheduleDShortHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(recD010::line6), -2000);
    EXPECT_EQ(slot(recD010::form6781_loss), -300);
    EXPECT_EQ(slot(recD010::line5_loss), -150);
    EXPECT_EQ(slot(recD010::form8824_gain), 400);
    EXPECT_EQ(slot(recD010::form6252_gain), 100);
    EXPECT_EQ(slot(recD010::line4_loss), -300);
    EXPECT_EQ(slot(recD010::line4_gain), 500);
    EXPECT_EQ(slot(recD010::line7_loss), -2450);  // -300 - 150 - 2,000
    EXPECT_EQ(slot(recD010::line7_gain), 750);    // 500 + 250
    EXPECT_EQ(slot(recD010::line8), -1700);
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
        setText(recD020::line22_description[c.row].position, c.description);
        slot(recD020::line22_sales[c.row]) = c.price;
        slot(recD020::line22_basis[c.row]) = c.basis;
        scheduleDLongHandler(ShellReturn, EV_RECALC);
        EXPECT_EQ(textAt(recD020::continuation_used.position), c.mark);
        EXPECT_EQ(slot(recD020::line23_sales), c.price);
        int32_t d = c.price - c.basis;
        EXPECT_EQ(slot(recD020::line23_loss), d < 0 ? d : 0);
        EXPECT_EQ(slot(recD020::line23_gain), d > 0 ? d : 0);
        EXPECT_EQ(slot(recD020::line11), c.price);
        EXPECT_EQ(slot(recD020::line17), d);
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
        scheduleDSummaryHandler(ShellReturn, EV_RECALC);
        EXPECT_EQ(slot(recD030::line18), c.line18);
        EXPECT_EQ(slot(recD030::line19), c.line19);
        EXPECT_EQ(ReturnTotals[57], c.line13);
    }
}

TEST_F(ScheduleD, DistributionsEnterTheLongTermPartOnlyWhenItIsKept) {
    ReturnTotals[49] = 300;
    // No Schedule D at all: the long-term part stays unwritten and Form 1040
    // line 14 carries the 300.
    ReturnTotals[45] = 0;
    scheduleDLongHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(recD020::line14), 0);
    EXPECT_EQ(MainRecord.modified, 0);
    EXPECT_EQ(ReturnTotals[56], 0);
    EXPECT_EQ(presence() & 0x20u, 0u);
    clearRecord(&SecondRecord);
    setCurrentRecord(&SecondRecord);
    f1040FrontHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(SecondRecord.numbers[16], 300) << "Form 1040 line 14";
    setCurrentRecord(&MainRecord);

    // A short-term part is stored: the long-term part is marked for writing
    // and takes the distributions, and line 14 is empty.
    ReturnTotals[45] = 0x10;
    freshRecord();
    scheduleDLongHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(MainRecord.modified, 1);
    EXPECT_EQ(slot(recD020::line14), 300);
    EXPECT_EQ(slot(recD020::line16_gain), 300);
    EXPECT_EQ(ReturnTotals[56], 300);
    EXPECT_NE(presence() & 0x20u, 0u);
    setCurrentRecord(&SecondRecord);
    f1040FrontHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(SecondRecord.numbers[16], 0);
    setCurrentRecord(&MainRecord);
}

TEST_F(ScheduleD, PresenceBitsFollowTheStoredParts) {
    ReturnTotals[45] = 0x01000000;  // another form's bit stays
    scheduleDShortHandler(ShellReturn, EV_RECALC);
    scheduleDSummaryHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(presence(), 0x01000000u);
    MainRecord.exists = 1;
    scheduleDShortHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(presence(), 0x01000010u);
    // The summary is marked for writing once a part is there.
    freshRecord();
    scheduleDSummaryHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(MainRecord.modified, 1);
    EXPECT_EQ(presence(), 0x01000050u);
    // A Form 2119 gain marks its part for writing too.
    freshRecord();
    ReturnTotals[83] = 12000;
    scheduleDLongHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(MainRecord.modified, 1);
    EXPECT_EQ(slot(recD020::form2119_gain), 12000);
    EXPECT_EQ(slot(recD020::line17), 12000);
    EXPECT_EQ(presence(), 0x01000070u);
}

TEST_F(ScheduleD, SumsPastThirtyTwoBitsAreClamped) {
    for (int i = 0; i < recD010::line20_sales.count; i++) slot(recD010::line20_sales[i]) = INT32_MAX;
    sale(0, INT32_MAX, INT32_MIN);  // a difference past 32 bits
    sale(1, INT32_MIN, INT32_MAX);
    scheduleDShortHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(recD010::line21_sales), INT32_MAX);
    EXPECT_EQ(slot(recD010::line21_gain), INT32_MAX);
    EXPECT_EQ(slot(recD010::line1_gain[0]), INT32_MAX);
    EXPECT_EQ(slot(recD010::line1_loss[1]), INT32_MIN);
    EXPECT_EQ(slot(recD010::line7_gain), INT32_MAX);
    EXPECT_EQ(slot(recD010::line7_loss), INT32_MIN);
    EXPECT_EQ(slot(recD010::line8), -1) << "INT32_MIN + INT32_MAX";
}

// ------------------------------------------------------------ worksheet

class CapitalGainWorksheet : public FormTest {
  protected:
    static void run(int32_t taxable, int32_t shortTerm, int32_t longTerm, int status) {
        ReturnTotals[totals::filing_status] = status;
        ReturnTotals[29] = taxable;
        ReturnTotals[55] = shortTerm;
        ReturnTotals[56] = longTerm;
        scheduleDWorksheetHandler(ShellReturn, EV_RECALC);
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
        slot(recD060::line3) = c.form4952;
        ReturnStatus[12] = '?';
        run(c.taxable, c.shortTerm, c.longTerm, c.status);
        EXPECT_EQ(slot(recD060::taxable_income), c.taxable);
        EXPECT_EQ(slot(recD060::applies), c.applies ? 1 : 0);
        EXPECT_EQ(ReturnStatus[12], c.applies ? 'Y' : 'N');
        EXPECT_EQ(slot(recD060::line2), c.line2);
        EXPECT_EQ(slot(recD060::line5), c.line5);
        EXPECT_EQ(slot(recD060::line7), c.line7);
        EXPECT_EQ(slot(recD060::line8), c.line8);
        EXPECT_EQ(slot(recD060::line9), c.line9);
        EXPECT_EQ(slot(recD060::line12), c.line12);
        EXPECT_EQ(slot(recD060::line13), c.line13);
        EXPECT_EQ(ReturnTotals[58], c.line13);
        EXPECT_EQ(ReturnTotals[115], c.form4952);
        if (c.applies) {
            EXPECT_EQ(slot(recD060::line9), taxFromTable(slot(recD060::line7), c.status));
            EXPECT_EQ(slot(recD060::line12), taxFromTable(c.taxable, c.status));
            EXPECT_EQ(slot(recD060::line10), (slot(recD060::line8) * 28 + 50) / 100);
            EXPECT_LE(slot(recD060::line13), slot(recD060::line12));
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
        EXPECT_EQ(slot(recD060::threshold), thresholds[status - 1]);
        EXPECT_EQ(slot(recD060::applies), 0);
        run(thresholds[status - 1] + 1, 0, 90000, status);
        EXPECT_EQ(slot(recD060::applies), 1);
        EXPECT_EQ(slot(recD060::line6), floors[status - 1]);
        EXPECT_EQ(slot(recD060::line7), floors[status - 1]) << "the whole income above the floor is gain";
    }
    // Negative taxable income (line 35 below the exemptions) is zero here.
    freshRecord();
    run(-4000, 0, 10000, 1);
    EXPECT_EQ(slot(recD060::taxable_income), 0);
    EXPECT_EQ(slot(recD060::applies), 0);
    scheduleDWorksheetHandler(ShellReturn, EV_OPEN);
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
            for (int s : {recD010::form4684_loss, recD010::form6781_loss, recD010::form8824_loss, recD010::line5_loss,
                          recD010::line6})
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
        handler(ShellReturn, EV_RECALC);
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
        EXPECT_EQ(ScreenTable[CurrentScreen].printList, &printListOf(::ScheduleD));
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
        {"DS", "Short-Term Capital Gains & Losses", 0, false, recD010::line1_description[0].position},
        {"DS", "Short-term installment sale gain - Form 6252", 26, true, recD010::form6252_gain},
        {"DS", "Short-term gain (loss) from Form 4684", 27, true, recD010::form4684_loss},
        {"DS", "Short-term gain (loss) from Form 6781", 29, true, recD010::form6781_loss},
        {"DS", "Short-term gain (loss) from Form 8824", 31, true, recD010::form8824_loss},
        {"DS", "Short-term partnership gain (loss)", 35, true, recD010::line5_loss},
        {"DS", "Short-term capital loss carryover from 1992", 37, true, recD010::line6},
        {"DL", "Long-Term Capital Gains & Losses", 0, false, recD020::line9_description[0].position},
        {"DL", "Gain from Form 4797", 25, true, recD020::form4797_gain},
        {"DL", "Long-term Gain from Form 2439", 27, true, recD020::form2439_gain},
        {"DL", "Long-term installment sale gain - Form 6252", 28, true, recD020::form6252_gain},
        {"DL", "Long-term gain (loss) from Form 4684", 29, true, recD020::form4684_loss},
        {"DL", "Long-term gain (loss) from Form 6781", 31, true, recD020::form6781_loss},
        {"DL", "Long-term like-kind exchanges - Form 8824", 33, true, recD020::form8824_loss},
        {"DL", "Long-term partnership gain / loss", 37, true, recD020::line13_loss},
        {"DL", "Long-term capital loss carryover from 1992", 40, true, recD020::line15},
        {"DS2", "Short-Term Capital Gains & Losses (Continuation)", 0, false, recD010::line20_description[0].position},
        {"DL2", "Long-Term Capital Gains & Losses (Continuation)", 0, false, recD020::line22_description[0].position},
        {"DW", "Schedule D Tax Worksheet", 0, true, recD060::line3},
        {"DW", "Form 4952, line 4e", 0, true, recD060::line3},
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
        TextRun descriptions = continuation ? recD010::line20_description : recD010::line1_description;
        int rows = descriptions.count, first = descriptions.position, step = descriptions.step;
        for (int k = 0; k < rows; k++) {
            DecodedFieldT desc = decodeFieldDesc(e.fields[7 * k]);
            DecodedFieldT acquired = decodeFieldDesc(e.fields[7 * k + 1]);
            DecodedFieldT sold = decodeFieldDesc(e.fields[7 * k + 2]);
            EXPECT_EQ(desc.offset, first + step * k);
            EXPECT_EQ(desc.width, 13);
            EXPECT_EQ(acquired.offset, first + 14 + step * k);
            EXPECT_EQ(sold.offset, first + 22 + step * k);
            EXPECT_EQ(acquired.type, 3);
            EXPECT_EQ(sold.type, 3);
            EXPECT_EQ(sold.width, 8);
        }
    }
}

}  // namespace
