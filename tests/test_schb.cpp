// Schedule B: interest with its tax-exempt part and the savings bond
// exclusion (never below zero), dividends with capital gain and nontaxable
// distributions and the rule that only a kept record reaches line 9, Part
// III against the $400 line with diagnostic 26, sums past 32 bits, and the
// screens against the subject index.
#include <cstdint>
#include <string>
#include <utility>

#include "core/protocol.h"
#include "recio/taxreturn.h"
#include "core/screentable.h"
#include "forms/schb.h"
#include "screens/fields.h"
#include "tests/form_fixture.h"
#include "shell/registry.h"

namespace {

class ScheduleB : public FormTest {};

TEST_F(ScheduleB, InterestLessItsTaxExemptPartAndTheSavingsBondExclusion) {
    struct Case {
        const char *name;
        int32_t interest[2], exempt[2], exclusion;
        int32_t total, line2, line4, taxExempt;
    };
    const Case cases[] = {
        {"1,000 of which 300 tax-exempt", {1000, 0}, {300, 0}, 0, 1000, 700, 700, 300},
        {"two payers and an exclusion of 200", {1000, 450}, {300, 0}, 200, 1450, 1150, 950, 300},
        {"exclusion equal to line 2", {800, 0}, {0, 0}, 800, 800, 800, 0, 0},
        // Form 8815 never excludes more than the interest: line 4 stays at
        // zero instead of lowering the other income of Form 1040.
        {"exclusion larger than line 2", {500, 0}, {100, 0}, 900, 500, 400, 0, 100},
        {"only tax-exempt interest", {600, 0}, {600, 0}, 0, 600, 0, 0, 600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        for (int i = 0; i < 2; i++) {
            slot(recB010::line1_amount[3 * i]) = c.interest[i];  // payers 1 and 4
            slot(recB010::line1_tax_exempt[3 * i]) = c.exempt[i];
        }
        slot(recB010::line3) = c.exclusion;
        scheduleBInterestHandler(ShellReturn, EV_RECALC);
        EXPECT_EQ(slot(recB010::line1_subtotal), c.total);
        EXPECT_EQ(slot(recB010::less_tax_exempt), -c.taxExempt);
        EXPECT_EQ(slot(recB010::line2), c.line2);
        EXPECT_EQ(slot(recB010::line4), c.line4);
        EXPECT_EQ(ReturnTotals[46], c.line4);      // Form 1040 line 8a
        EXPECT_EQ(ReturnTotals[47], c.taxExempt);  // line 8b
        EXPECT_EQ(ReturnTotals[50], c.total);      // gross interest
    }
}

TEST_F(ScheduleB, DividendsLessCapitalGainAndNontaxableDistributions) {
    slot(recB020::line5_amount[0]) = 900;
    slot(recB020::line5_amount[12]) = 600;  // the thirteenth payer
    slot(recB020::line5_nontaxable[12]) = 100;
    slot(recB020::line7) = 250;
    MainRecord.modified = 1;  // typed on the screen
    scheduleBDividendHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(recB020::line6), 1500);
    EXPECT_EQ(slot(recB020::line8), 100);
    EXPECT_EQ(slot(recB020::line9), 350);
    EXPECT_EQ(slot(recB020::line10), 1150);
    EXPECT_EQ(ReturnTotals[48], 1150);  // Form 1040 line 9
    EXPECT_EQ(ReturnTotals[49], 250);   // capital gain distributions
    EXPECT_EQ(ReturnTotals[51], 1500);  // gross dividends

    // The same amounts in a record that is neither stored nor changed (as
    // the complete calculation reads an erased one): nothing reaches line 9.
    MainRecord.modified = 0;
    MainRecord.exists = 0;
    scheduleBDividendHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(ReturnTotals[48], 0);
    MainRecord.exists = 1;
    scheduleBDividendHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(ReturnTotals[48], 1150);
}

TEST_F(ScheduleB, PartThreeMustBeAnsweredOverFourHundred) {
    struct Case {
        const char *name;
        int32_t interest, dividends;
        char q11a, q12;
        bool raised;
    };
    const Case cases[] = {
        {"interest and dividends of 400, unanswered", 400, 400, ' ', ' ', false},
        {"interest of 401, unanswered", 401, 0, ' ', ' ', true},
        {"dividends of 401, unanswered", 0, 401, ' ', ' ', true},
        {"401, both answered", 401, 401, 'N', 'N', false},
        {"401, only 11a answered", 401, 0, 'Y', ' ', true},
        {"401, only 12 answered", 0, 401, ' ', 'N', true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        ReturnTotals[50] = c.interest;
        ReturnTotals[51] = c.dividends;
        textAt(recB030::line11a.position) = c.q11a;
        textAt(recB030::line12.position) = c.q12;
        collecting([] { scheduleBPart3Handler(ShellReturn, EV_RECALC); });
        EXPECT_EQ(raised(26), c.raised);
    }
}

TEST_F(ScheduleB, SumsPastThirtyTwoBitsAreClamped) {
    for (int i = 0; i < recB010::line1_amount.count; i++) slot(recB010::line1_amount[i]) = INT32_MAX;
    slot(recB010::line1_tax_exempt[0]) = INT32_MIN;  // a negative tax-exempt part of the smallest amount
    scheduleBInterestHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(recB010::line1_subtotal), INT32_MAX);
    EXPECT_EQ(slot(recB010::less_tax_exempt), INT32_MAX) << "-INT32_MIN is held at the largest amount";
    EXPECT_EQ(slot(recB010::line2), INT32_MAX);

    freshRecord();
    for (int i = 0; i < recB020::line5_amount.count; i++) slot(recB020::line5_amount[i]) = INT32_MAX;
    slot(recB020::line7) = INT32_MIN;
    scheduleBDividendHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(recB020::line6), INT32_MAX);
    EXPECT_EQ(slot(recB020::line10), INT32_MAX);
}

// Every entered field keeps its entry through its handler.
TEST_F(ScheduleB, TheHandlersNeverOverwriteAnEnteredField) {
    const std::pair<const char *, HandlerFn> screens[] = {
        {"BI", scheduleBInterestHandler}, {"BD", scheduleBDividendHandler}, {"BF", scheduleBPart3Handler}};
    for (auto [name, handler] : screens) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        freshRecord();
        int count = e.image[0];
        for (int n = 1; n <= count; n++) {
            DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
            if (!f.input) continue;
            if (isNumericType(f.type))
                MainRecord.numbers[f.offset] = 7;
            else
                memset(MainRecord.strings + f.offset - 1, 'N', static_cast<size_t>(f.width));
        }
        handler(ShellReturn, EV_RECALC);
        for (int n = 1; n <= count; n++) {
            SCOPED_TRACE(n);
            DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
            if (!f.input) continue;
            if (isNumericType(f.type))
                EXPECT_EQ(MainRecord.numbers[f.offset], 7);
            else
                EXPECT_EQ(text(f.offset, f.width), std::string(static_cast<size_t>(f.width), 'N'));
        }
    }
}

TEST(ScheduleBScreens, EachScreenIsServedByItsHandlerAndPrintsTheSchedule) {
    const std::pair<const char *, HandlerFn> screens[] = {
        {"BI", scheduleBInterestHandler}, {"BD", scheduleBDividendHandler}, {"BF", scheduleBPart3Handler}};
    for (auto [name, handler] : screens) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        EXPECT_EQ(ScreenTable[CurrentScreen].handler, handler);
        EXPECT_EQ(ScreenTable[CurrentScreen].printList, &printListOf(::ScheduleB));
    }
}

TEST(ScheduleBScreens, FieldOrderAgreesWithTheSubjectIndex) {
    struct Subject {
        const char *screen, *subject;
        int field;
        bool numeric;
        int offset;
    };
    const Subject subjects[] = {
        {"BI", "Interest Income", 0, false, 46},
        {"BI", "Excludable savings bond interest", 36, true, recB010::line3},
        {"BD", "Dividend Income", 0, false, 11},
        {"BD", "Dividend Income - Non-taxable", 1, true, recB020::line5_nontaxable[0]},
        {"BD", "Capital Gain Distributions", 40, true, recB020::line7},
        {"BF", "Foreign Accounts", 0, false, recB030::line11a.position},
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

}  // namespace
