// Schedule A: the medical floor, taxes and interest with the amounts of the
// other forms, the gift ceilings by limit and kind with diagnostics 24 and
// 25, the 2 % floor, the itemized deduction limitation worksheet (its
// example, the threshold of a separate return, the 80 % cap), the gift
// field checks, amounts past 32 bits, and the screens against the subject
// index. Figures are worked out by hand from the 1993 Schedule A and its
// instructions.
#include <cstdint>
#include <string>

#include "core/protocol.h"
#include "recio/taxreturn.h"
#include "core/screentable.h"
#include "display/box.h"
#include "forms/scha.h"
#include "screens/fields.h"
#include "tests/form_fixture.h"
#include "shell/registry.h"

namespace {

// The ten lines of the limitation worksheet, line 1 first.
constexpr int WorksheetLines[10] = {
    recA010::worksheet_line1, recA010::worksheet_line2, recA010::worksheet_line3, recA010::worksheet_line4,
    recA010::worksheet_line5, recA010::worksheet_line6, recA010::worksheet_line7, recA010::worksheet_line8,
    recA010::worksheet_line9, recA010::worksheet_line10};

class ScheduleA : public FormTest {
  protected:
    static void recalc() { scheduleAHandler(ShellReturn, EV_RECALC); }
    // Gift item i: kind, limit, amount.
    static void gift(int i, int32_t kind, int32_t limit, int32_t amount) {
        slot(recA010::gift_kind[i]) = kind;
        slot(recA010::gift_limit[i]) = limit;
        slot(recA010::gift_amount[i]) = amount;
    }
};

TEST_F(ScheduleA, MedicalExpensesOverSevenAndAHalfPercent) {
    struct Case {
        const char *name;
        int32_t agi, items[4], line3, line4;
    };
    const Case cases[] = {
        // 7.5 % of 10,000 = 750; 1,000 - 750 = 250.
        {"1,000 of expenses, income 10,000", 10000, {600, 400, 0, 0}, 750, 250},
        {"under the floor: nothing", 10000, {700, 0, 0, 0}, 750, 0},
        {"income below zero: no floor", -5000, {1000, 0, 0, 0}, 0, 1000},
        {"no expenses: line 3 is zero", 10000, {0, 0, 0, 0}, 0, 0},
        // 7.5 % of 10,007 = 750.525, rounded up; of 10,001 = 750.075, down.
        {"the floor rounds half up", 10007, {1000, 0, 0, 0}, 751, 249},
        {"the floor rounds down", 10001, {0, 0, 0, 1000}, 750, 250},
        // Four items of 1,000,000,000 pass 32 bits; the sum is held at the
        // largest amount, and 7.5 % of 100,000 is 7,500.
        {"items past 32 bits", 100000, {1000000000, 1000000000, 1000000000, 1000000000}, 7500, INT32_MAX - 7500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        ReturnTotals[totals::agi] = c.agi;
        for (int i = 0; i < 4; i++) slot(recA010::medical_amount[i]) = c.items[i];
        recalc();
        EXPECT_EQ(slot(recA010::line2), c.agi);
        EXPECT_EQ(slot(recA010::line3), c.line3);
        EXPECT_EQ(slot(recA010::line4), c.line4);
        EXPECT_EQ(ReturnTotals[43], c.line4);
        EXPECT_EQ(ReturnTotals[88], slot(recA010::line1));
    }
}

TEST_F(ScheduleA, TaxesAddTheWithholdingOfTheW2FormsAndInterestItsLines) {
    ReturnTotals[totals::state_withheld[person::taxpayer]] = 1000;
    ReturnTotals[totals::state_withheld[person::spouse]] = 500;
    ReturnTotals[totals::local_withheld[person::taxpayer]] = 200;
    ReturnTotals[totals::local_withheld[person::spouse]] = 50;
    slot(recA010::other_income_taxes) = 300;
    slot(recA010::line6) = 1500;
    slot(recA010::line7) = 100;
    slot(recA010::line9a) = 6000;
    slot(recA010::line9b) = 700;
    slot(recA010::line10) = 80;
    slot(recA010::line11) = 400;
    recalc();
    EXPECT_EQ(slot(recA010::w2_taxes), 1750);  // 1,000 + 500 + 200 + 50
    EXPECT_EQ(slot(recA010::line5), 2050);     // with the 300 typed
    EXPECT_EQ(slot(recA010::line8), 3650);     // 2,050 + 1,500 + 100
    EXPECT_EQ(ReturnTotals[40], 3650);
    EXPECT_EQ(slot(recA010::line12), 7180);    // 6,000 + 700 + 80 + 400
    EXPECT_EQ(ReturnTotals[89], 6780);   // the mortgage lines without 11
}

TEST_F(ScheduleA, GiftsWithinTheCeilingsOfTheirLimitsAndKinds) {
    struct Gift {
        int32_t kind, limit, amount;
    };
    struct Case {
        const char *name;
        int32_t agi;
        Gift gifts[3];
        int32_t allowed[3], line13, line14, line15, disallowed;
    };
    const Case cases[] = {
        // Ceilings 2,000 (20 %) and 5,000 (50 %): the 20 % gift first, 2,000;
        // the 50 % gift gets 5,000 less the 2,000 used.
        {"20 % gift of 3,000 and 50 % gift of 4,000", 10000, {{1, 20, 3000}, {1, 50, 4000}, {}},
         {2000, 3000, 0}, 5000, 0, 0, 2000},
        {"one 50 % gift within its ceiling", 10000, {{1, 50, 5000}, {}, {}}, {5000, 0, 0}, 5000, 0, 0, 0},
        // 20 %: 1,500 of 2,000; 30 %: 3,000 less 1,500 used leaves 1,500 of 2,000.
        {"30 % gift after a 20 % gift", 10000, {{2, 20, 1500}, {1, 30, 2000}, {}}, {1500, 1500, 0}, 1500, 1500, 0,
         500},
        // Within one limit cash comes first: 4,000 cash, then 1,000 of the
        // other gift up to the 5,000 ceiling, then nothing of the carryover.
        {"cash before other gifts before a carryover", 10000, {{3, 50, 800}, {2, 50, 3000}, {1, 50, 4000}},
         {0, 1000, 4000}, 4000, 1000, 0, 2800},
        {"carryover within the ceiling", 10000, {{3, 30, 800}, {}, {}}, {800, 0, 0}, 0, 0, 800, 0},
        {"income below zero: nothing allowed", -1000, {{1, 50, 100}, {}, {}}, {0, 0, 0}, 0, 0, 0, 100},
        // A kind or limit outside the allowed values counts as cash at 50 %.
        {"kind 7 and limit 40 count as cash at 50 %", 10000, {{7, 40, 900}, {}, {}}, {900, 0, 0}, 900, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        ReturnTotals[totals::agi] = c.agi;
        for (int i = 0; i < 3; i++) gift(i, c.gifts[i].kind, c.gifts[i].limit, c.gifts[i].amount);
        collecting(recalc);
        for (int i = 0; i < 3; i++) EXPECT_EQ(slot(recA010::gift_allowed[i]), c.allowed[i]) << "item " << i + 1;
        EXPECT_EQ(slot(recA010::line13), c.line13);
        EXPECT_EQ(slot(recA010::line14), c.line14);
        EXPECT_EQ(slot(recA010::line15), c.line15);
        EXPECT_EQ(slot(recA010::line16), c.line13 + c.line14 + c.line15);
        EXPECT_EQ(slot(recA010::gifts_disallowed), c.disallowed);
        EXPECT_EQ(raised(25), c.disallowed > 0);
    }
}

TEST_F(ScheduleA, EmptyGiftRowsAreRewrittenAsCashAtFiftyPercent) {
    gift(0, 2, 30, 100);
    recalc();
    EXPECT_EQ(slot(recA010::gift_kind[0]), 2);
    EXPECT_EQ(slot(recA010::gift_limit[0]), 30);
    for (int i = 1; i < recA010::gift_kind.count; i++) {
        EXPECT_EQ(slot(recA010::gift_kind[i]), 1);
        EXPECT_EQ(slot(recA010::gift_limit[i]), 50);
    }
}

TEST_F(ScheduleA, AnOtherThanCashGiftOverFiveHundredAsksForForm8283) {
    struct Case {
        const char *name;
        int32_t agi, amount;
        bool raised;
    };
    const Case cases[] = {
        {"501", 10000, 501, true},
        {"500", 10000, 500, false},
        // 50 % of 1,000 allows only 500 of the 501: line 14 is 500.
        {"501 cut to 500 by the ceiling", 1000, 501, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        ReturnTotals[totals::agi] = c.agi;
        gift(0, 2, 50, c.amount);
        collecting(recalc);
        EXPECT_EQ(raised(24), c.raised);
    }
    // On the screen, outside the complete calculation, nothing is listed.
    freshRecord();
    CalcDiagnostics = {};
    ReturnTotals[totals::agi] = 10000;
    gift(0, 2, 20, 3000);
    recalc();
    EXPECT_EQ(CalcDiagnostics.count, 0);
    EXPECT_EQ(slot(recA010::gifts_disallowed), 1000);
}

TEST_F(ScheduleA, MiscellaneousDeductionsOverTwoPercent) {
    ReturnTotals[totals::agi] = 50000;
    ReturnTotals[80] = 1000;  // Form 2106 of the taxpayer
    ReturnTotals[81] = 500;   // and of the spouse
    slot(recA010::line19_amount[0]) = 200;
    slot(recA010::line20_amount[0]) = 300;
    slot(recA010::line20_amount[1]) = 100;
    recalc();
    EXPECT_EQ(slot(recA010::form2106_expenses), 1500);
    EXPECT_EQ(slot(recA010::line19), 1700);
    EXPECT_EQ(slot(recA010::line20), 400);
    EXPECT_EQ(slot(recA010::line21), 2100);
    EXPECT_EQ(slot(recA010::line23), 1000);  // 2 % of 50,000
    EXPECT_EQ(slot(recA010::line24), 1100);
    EXPECT_EQ(ReturnTotals[42], 1100);

    freshRecord();
    ReturnTotals[80] = ReturnTotals[81] = 0;
    recalc();
    EXPECT_EQ(slot(recA010::line23), 0) << "no miscellaneous deductions: no floor";
    slot(recA010::line20_amount[0]) = 900;
    recalc();
    EXPECT_EQ(slot(recA010::line24), 0) << "under the floor";
}

TEST_F(ScheduleA, OtherDeductionsAndTheTotalBeforeTheLimitation) {
    ReturnTotals[totals::agi] = 40000;
    ReturnTotals[87] = 2500;  // Form 3903
    ReturnTotals[98] = 300;   // impairment-related work expenses
    ReturnTotals[99] = 200;
    slot(recA010::line17) = 1200;
    slot(recA010::gambling_losses) = 400;
    slot(recA010::line25_other) = 50;
    slot(recA010::line6) = 1000;
    recalc();
    EXPECT_EQ(slot(recA010::line18), 2500);
    EXPECT_EQ(slot(recA010::impairment_expenses), 500);
    EXPECT_EQ(slot(recA010::line25), 950);
    EXPECT_EQ(slot(recA010::before_limitation), 1000 + 1200 + 2500 + 950);
    EXPECT_EQ(slot(recA010::line26), slot(recA010::before_limitation)) << "40,000 is under the threshold";
    EXPECT_EQ(ReturnTotals[44], slot(recA010::line26));
}

TEST_F(ScheduleA, TheLimitationWorksheet) {
    struct Case {
        const char *name;
        int status;
        int32_t agi, medical, taxes, investment, gambling;
        int32_t ws3, ws4, ws7, ws9, line26;
    };
    const Case cases[] = {
        // Income 120,000: floor 9,000, medical 14,000 leaves 5,000; taxes
        // 15,000; total 20,000. Line 3 = 15,000, line 4 = 12,000, line 7 =
        // 11,550, line 8 = 346.50 rounded to 347, line 26 = 19,653.
        {"single 120,000, 20,000 of which 5,000 medical", 1, 120000, 14000, 15000, 0, 0, 15000, 12000, 11550, 347,
         19653},
        // 60,000 - 54,225 = 5,775; 3 % = 173.25: 173.
        {"separate: threshold 54,225", 3, 60000, 0, 20000, 0, 0, 20000, 16000, 5775, 173, 19827},
        {"single 60,000: under the threshold", 1, 60000, 0, 20000, 0, 0, 20000, 16000, 0, 0, 20000},
        {"at the threshold exactly", 1, 108450, 0, 20000, 0, 0, 20000, 16000, 0, 0, 20000},
        // 3 % of 891,550 = 26,746.50, more than 80 % of 10,000 = 8,000.
        {"capped at 80 %", 1, 1000000, 0, 10000, 0, 0, 10000, 8000, 891550, 8000, 2000},
        // Joint, taxes 4,000, investment interest 3,000, gambling 1,000: the
        // last two are not limited, line 3 = 4,000, line 4 = 3,200; 3 % of
        // 91,550 = 2,746.50 rounds to 2,747, the smaller; 8,000 - 2,747.
        {"investment interest and gambling losses are not limited", 2, 200000, 0, 4000, 3000, 1000, 4000, 3200, 91550,
         2747, 5253},
        // Medical 20,000 over a floor of 15,000: only 5,000 medical, nothing
        // to limit.
        {"only medical expenses: no limitation", 1, 200000, 20000, 0, 0, 0, 0, 0, 0, 0, 5000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        status(c.status);
        ReturnTotals[totals::agi] = c.agi;
        slot(recA010::medical_amount[0]) = c.medical;
        slot(recA010::line6) = c.taxes;
        slot(recA010::line11) = c.investment;
        slot(recA010::gambling_losses) = c.gambling;
        ReturnTotals[41] = -1;  // rewritten every time
        recalc();
        EXPECT_EQ(slot(recA010::worksheet_line3), c.ws3);
        EXPECT_EQ(slot(recA010::worksheet_line4), c.ws4);
        EXPECT_EQ(slot(recA010::worksheet_line7), c.ws7);
        EXPECT_EQ(slot(recA010::worksheet_line9), c.ws9);
        EXPECT_EQ(slot(recA010::line26), c.line26);
        EXPECT_EQ(slot(recA010::worksheet_line10), c.ws7 != 0 ? c.line26 : 0);
        EXPECT_EQ(ReturnTotals[41], c.ws9);
        EXPECT_EQ(ReturnTotals[44], c.line26);
    }
}

TEST_F(ScheduleA, TheExampleWorksheetLineByLine) {
    ReturnTotals[totals::agi] = 120000;
    slot(recA010::medical_amount[0]) = 14000;
    slot(recA010::line6) = 15000;
    recalc();
    const int32_t lines[10] = {20000, 5000, 15000, 12000, 120000, 108450, 11550, 347, 347, 19653};
    for (int n = 1; n <= 10; n++) EXPECT_EQ(slot(WorksheetLines[n - 1]), lines[n - 1]) << "line " << n;
}

TEST_F(ScheduleA, NegativeEntriesNeverRaiseTheDeductionsThroughTheLimitation) {
    // Lines 4 and 11 more than the total (a negative real estate tax typed):
    // line 3 is negative and there is nothing to limit.
    ReturnTotals[totals::agi] = 300000;
    slot(recA010::line11) = 5000;
    slot(recA010::line6) = -2000;
    recalc();
    EXPECT_LT(slot(recA010::worksheet_line3), 0);
    EXPECT_EQ(ReturnTotals[41], 0);
    EXPECT_EQ(slot(recA010::line26), slot(recA010::before_limitation));
}

TEST_F(ScheduleA, SumsPastThirtyTwoBitsAreClamped) {
    ReturnTotals[totals::agi] = 100000;
    slot(recA010::line6) = INT32_MAX;
    slot(recA010::line7) = INT32_MAX;
    slot(recA010::line9a) = INT32_MAX;
    slot(recA010::line17) = INT32_MAX;
    for (int i = 0; i < recA010::gift_kind.count; i++) gift(i, 1, 50, INT32_MAX);
    recalc();
    EXPECT_EQ(slot(recA010::line8), INT32_MAX);
    EXPECT_EQ(slot(recA010::gifts_entered), INT32_MAX);
    EXPECT_EQ(slot(recA010::line13), 50000);  // 50 % of 100,000
    EXPECT_EQ(slot(recA010::before_limitation), INT32_MAX);
    EXPECT_GT(slot(recA010::line26), 0);
}

TEST_F(ScheduleA, GiftKindAndLimitAreChecked) {
    struct Case {
        const char *name;
        int special;
        int32_t value;
        const char *message;
    };
    const Case cases[] = {
        {"kind 1", 1, 1, ""},
        {"kind 3", 1, 3, ""},
        {"kind 0", 1, 0, "MUST BE 1, 2 or 3"},
        {"kind 4", 1, 4, "MUST BE 1, 2 or 3"},
        {"limit 20", 2, 20, ""},
        {"limit 30", 2, 30, ""},
        {"limit 50", 2, 50, ""},
        {"limit 25", 2, 25, "MUST BE 20%, 30% or 50%"},
        {"limit 0", 2, 0, "MUST BE 20%, 30% or 50%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ErrorText[0] = 0;
        DecodedField = {};
        DecodedField.special = c.special;
        EnteredValue = c.value;
        scheduleAHandler(ShellReturn, EV_CHECK_FIELD);
        EXPECT_STREQ(ErrorText, c.message);
    }
    scheduleAHandler(ShellReturn, EV_OPEN);
    EXPECT_STREQ(ErasePrompt, "ERASE ALL OF SCHEDULE A");
}

// ------------------------------------------------------------ the screens

// Every entered line keeps its entry through the handler (valid values in
// the gift kind and limit fields), and every line it computes is shown on
// display-only fields.
TEST_F(ScheduleA, TheHandlerNeverOverwritesAnEnteredField) {
    for (const char *name : {"AM", "AT", "AI", "AC", "AO", "AW"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        freshRecord();
        ReturnTotals[totals::agi] = 500000;
        int count = e.image[0];
        ASSERT_GT(count, 0);
        auto entry = [](const DecodedFieldT &f) { return f.special == 1 ? 2 : f.special == 2 ? 30 : 7; };
        for (int n = 1; n <= count; n++) {
            DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
            if (!f.input) continue;
            if (isNumericType(f.type))
                MainRecord.numbers[f.offset] = entry(f);
            else
                memset(MainRecord.strings + f.offset - 1, 'N', static_cast<size_t>(f.width));
        }
        scheduleAHandler(ShellReturn, EV_RECALC);
        for (int n = 1; n <= count; n++) {
            SCOPED_TRACE(n);
            DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
            if (!f.input) continue;
            if (isNumericType(f.type))
                EXPECT_EQ(MainRecord.numbers[f.offset], entry(f));
            else
                EXPECT_EQ(text(f.offset, f.width), std::string(static_cast<size_t>(f.width), 'N'));
        }
    }
}

// The subject index sends the cursor to the first input field after its
// field number; these are its subjects of the Schedule A screens.
TEST(ScheduleAScreens, FieldOrderAgreesWithTheSubjectIndex) {
    struct Subject {
        const char *screen, *subject;
        int field;
        bool numeric;
        int offset;
    };
    const Subject subjects[] = {
        {"AM", "Medical & Dental Expenses", 0, false, 21},
        {"AT", "Taxes Paid", 0, true, recA010::other_income_taxes},
        {"AI", "Interest Paid", 0, true, recA010::line9a},
        {"AC", "Gifts to Charity", 0, false, 241},
        {"AO", "Casualty/Theft Losses", 0, true, recA010::line17},
        {"AW", "Itemized Deductions Worksheet", 0, false, 0},
    };
    for (const Subject &s : subjects) {
        SCOPED_TRACE(std::string(s.screen) + ": " + s.subject);
        ASSERT_TRUE(findScreen(s.screen));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        int n = s.field + 1;
        while (n <= e.image[0] && !decodeFieldDesc(e.fields[n - 1]).input) n++;
        if (std::string(s.screen) == "AW") {
            EXPECT_GT(n, e.image[0]) << "the worksheet is computed: no input field";
            continue;
        }
        ASSERT_LE(n, e.image[0]);
        DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
        EXPECT_EQ(isNumericType(f.type), s.numeric);
        EXPECT_EQ(f.offset, s.offset);
    }
}

TEST(ScheduleAScreens, TheSixScreensAreServedByTheHandlerAndPrintTheSchedule) {
    for (const char *name : {"AM", "AT", "AI", "AC", "AO", "AW"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        EXPECT_EQ(ScreenTable[CurrentScreen].handler, scheduleAHandler);
        EXPECT_EQ(ScreenTable[CurrentScreen].printList, &printListOf(::ScheduleA));
    }
}

// The gift kind and limit fields are the handler's (special codes 1 and 2);
// the worksheet screen shows lines 1-10 in order.
TEST(ScheduleAScreens, GiftFieldsCarryTheirCheckAndTheWorksheetItsLines) {
    ASSERT_TRUE(findScreen("AC"));
    const ScreenEntry &ac = ScreenTable[CurrentScreen];
    int kinds = 0, limits = 0;
    for (int n = 1; n <= ac.image[0]; n++) {
        DecodedFieldT f = decodeFieldDesc(ac.fields[n - 1]);
        if (f.offset >= recA010::gift_kind[0] && f.offset <= recA010::gift_kind.last() && isNumericType(f.type)) {
            EXPECT_EQ(f.special, 1);
            kinds++;
        }
        if (f.offset >= recA010::gift_limit[0] && f.offset <= recA010::gift_limit.last() && isNumericType(f.type)) {
            EXPECT_EQ(f.special, 2);
            limits++;
        }
    }
    EXPECT_EQ(kinds, recA010::gift_kind.count);
    EXPECT_EQ(limits, recA010::gift_kind.count);
    ASSERT_TRUE(findScreen("AW"));
    const ScreenEntry &aw = ScreenTable[CurrentScreen];
    for (int n = 1; n <= 10; n++) EXPECT_EQ(decodeFieldDesc(aw.fields[n - 1]).offset, WorksheetLines[n - 1]);
}

}  // namespace
