// Form 8829: the business percentage with the day-care hours of a 365-day
// year, the depreciation of the home by month, the limit set by the
// business income with its carryovers, the link both ways with the Schedule
// C of the same letter, and the screens typed as a user would.
#include <cstdint>
#include <string>

#include "forms/f8829.h"
#include "forms/schc.h"
#include "tests/business_fixture.h"

namespace {

class Form8829Test : public BusinessSession {
  protected:
    void SetUp() override {
        BusinessSession::SetUp();
        openReturnWithStatus("HOMEOFF", 1);
    }
    static void home(const char *key, Slots slots) { enter(form8829Handler, key, slots); }
};

TEST_F(Form8829Test, BusinessPercentageAndDepreciation) {
    struct Case {
        const char *label;
        Slots in;
        Slots out;
    };
    const Case cases[] = {
        // 300 / 2,000 = 15.00 %; without day care line 7 is line 3.
        {"area 300 of 2,000", {{F8_LINE1, 300}, {F8_LINE2, 2000}}, {{F8_LINE3, 1500}, {F8_LINE7, 1500}, {F8_LINE5, 0}}},
        {"no total area: 0 %", {{F8_LINE1, 300}}, {{F8_LINE3, 0}, {F8_LINE7, 0}}},
        // 250 days x 12 hours = 3,000 of 365 x 24 = 8,760 hours: .34246 is
        // .3425; 15.00 % x .3425 = 5.1375 %, 5.14 %.
        {"day care, days in the year left 0: 365",
         {{F8_LINE1, 300}, {F8_LINE2, 2000}, {F8_CARE_DAYS, 250}, {F8_CARE_HOURS, 12}},
         {{F8_YEAR_DAYS, 365}, {F8_LINE4, 3000}, {F8_LINE5, 8760}, {F8_LINE6, 3425}, {F8_LINE7, 514}}},
        {"day care, 366 days entered: held to 365",
         {{F8_LINE1, 300}, {F8_LINE2, 2000}, {F8_CARE_DAYS, 250}, {F8_CARE_HOURS, 12}, {F8_YEAR_DAYS, 366}},
         {{F8_YEAR_DAYS, 365}, {F8_LINE5, 8760}, {F8_LINE7, 514}}},
        {"day care, negative days: 365",
         {{F8_CARE_DAYS, 10}, {F8_CARE_HOURS, 1}, {F8_YEAR_DAYS, -5}},
         {{F8_YEAR_DAYS, 365}, {F8_LINE5, 8760}}},
        // A facility open 300 days a year: 7,200 hours; 3,000 / 7,200 = .4167.
        {"day care, 300 days entered",
         {{F8_LINE1, 300}, {F8_LINE2, 2000}, {F8_CARE_DAYS, 250}, {F8_CARE_HOURS, 12}, {F8_YEAR_DAYS, 300}},
         {{F8_LINE5, 7200}, {F8_LINE6, 4167}, {F8_LINE7, 625}}},
        // Hours past 32 bits are clamped, not wrapped.
        {"day care hours past 32 bits",
         {{F8_CARE_DAYS, 100000}, {F8_CARE_HOURS, 100000}},
         {{F8_LINE4, INT32_MAX}}},
        // Basis 90,000 less land 10,000 = 80,000; 15 % = 12,000; July: 1.455 % = 174.6.
        {"month 7",
         {{F8_LINE1, 300}, {F8_LINE2, 2000}, {F8_LINE35, 90000}, {F8_LINE36, 10000}, {F8_MONTH, 7}},
         {{F8_LINE37, 80000}, {F8_LINE38, 12000}, {F8_LINE39, 1455}, {F8_LINE40, 175}}},
        // 3.175 % of 12,000 = 381.
        {"no month, no percentage",
         {{F8_LINE1, 300}, {F8_LINE2, 2000}, {F8_LINE35, 90000}, {F8_LINE36, 10000}},
         {{F8_LINE39, 3175}, {F8_LINE40, 381}}},
        {"an entered percentage without a month is kept",
         {{F8_LINE1, 300}, {F8_LINE2, 2000}, {F8_LINE35, 90000}, {F8_LINE36, 10000}, {F8_LINE39, 2000}},
         {{F8_LINE39, 2000}, {F8_LINE40, 240}}},
        {"a month replaces an entered percentage",
         {{F8_MONTH, 1}, {F8_LINE39, 2000}},
         {{F8_LINE39, 3042}}},
        {"month 13 is held to December", {{F8_MONTH, 13}}, {{F8_MONTH, 12}, {F8_LINE39, 132}}},
        {"a negative month counts as none", {{F8_MONTH, -2}}, {{F8_MONTH, 0}, {F8_LINE39, 3175}}},
        {"land worth more than the home: no basis",
         {{F8_LINE35, 10000}, {F8_LINE36, 20000}},
         {{F8_LINE37, 0}, {F8_LINE38, 0}}},
    };
    char letter = 'A';
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        char key[7] = "8829AA";
        key[5] = letter++;
        home(key, c.in);
        for (auto [s, v] : c.out) EXPECT_EQ(stored(key, s), v) << "slot " << s;
    }
}

TEST_F(Form8829Test, TheIncomeLimitAndTheCarryovers) {
    // Schedule C A: gross income 12,000 less 10,000 of expenses, line 29 2,000.
    enter(scheduleCHandler, "C010 A", {{SC_LINE1, 12000}, {SC_LINE8, 10000}}, {{120, "SUNNY DAY CARE"}, {2, "T"}});
    // Line 7 15.00 %; indirect mortgage interest 9,000 and taxes 2,000:
    // 12b 11,000, 13 = 1,650, 14 = 1,650, 15 = 2,000 - 1,650 = 350.
    // Indirect insurance 4,000 and utilities 2,000: 21b 6,000, 22 = 900,
    // 24 = 900, 25 = 350 (line 15), 26 = 0. Depreciation (July, business
    // basis 12,000) 175: 30 = 175, 31 = 0. 32 = 1,650 + 350 = 2,000; 34 =
    // 2,000. Carried to 1994: 41 = 900 - 350 = 550, 42 = 175.
    home("8829AA", {{F8_LINE1, 300},
                    {F8_LINE2, 2000},
                    {F8_LINE10B, 9000},
                    {F8_LINE11B, 2000},
                    {F8_LINE16B + 1, 4000},
                    {F8_LINE16B + 3, 2000},
                    {F8_LINE35, 90000},
                    {F8_LINE36, 10000},
                    {F8_MONTH, 7}});
    const std::pair<int, int32_t> want[] = {
        {F8_SCHEDULE_C_29, 2000}, {F8_LINE8, 2000}, {F8_LINE12B, 11000}, {F8_LINE13, 1650}, {F8_LINE14, 1650},
        {F8_LINE15, 350},         {F8_LINE21B, 6000}, {F8_LINE22, 900},  {F8_LINE24, 900},   {F8_LINE25, 350},
        {F8_LINE26, 0},           {F8_LINE40, 175},  {F8_LINE30, 175},  {F8_LINE31, 0},     {F8_LINE32, 2000},
        {F8_LINE34, 2000},        {F8_LINE41, 550},  {F8_LINE42, 175},  {F8_CASUALTY_PERCENT, 1},
    };
    for (auto [s, v] : want) EXPECT_EQ(stored("8829AA", s), v) << "slot " << s;
    EXPECT_EQ(storedText("8829AA", 120, 14), "SUNNY DAY CARE");
    EXPECT_EQ(storedText("8829AA", 2, 1), "T");

    // Schedule C A opened again takes line 34 as its line 30: net 0.
    enter(scheduleCHandler, "C010 A", {});
    EXPECT_EQ(stored("C010 A", SC_LINE30), 2000);
    EXPECT_EQ(stored("C010 A", SC_NET), 0);
    EXPECT_EQ(ReturnTotals[122], 0);
}

TEST_F(Form8829Test, CasualtyLossesBeyondTheDirectAndIndirectOnes) {
    // Casualty losses of 5,000, of which 1,000 direct and 1,000 indirect are
    // on line 9: 3,000 more at 50.00 % is 1,500 on line 27.
    home("8829AA", {{F8_LINE9A, 1000}, {F8_LINE9B, 1000}, {F8_CASUALTY, 5000}, {F8_CASUALTY_PERCENT, 5000}});
    EXPECT_EQ(stored("8829AA", F8_LINE27), 1500);
    home("8829AB", {{F8_CASUALTY, 5000}, {F8_CASUALTY_PERCENT, 20000}});
    EXPECT_EQ(stored("8829AB", F8_CASUALTY_PERCENT), 10000);  // held to 100.00 %
    EXPECT_EQ(stored("8829AB", F8_LINE27), 5000);
}

TEST_F(Form8829Test, WithoutItsScheduleCLineEightStartsFromZeroAndTheNameIsBlank) {
    home("8829AQ", {{F8_GAIN, 700}, {F8_SUBTRACTED, 200}});
    EXPECT_EQ(stored("8829AQ", F8_SCHEDULE_C_29), 0);
    EXPECT_EQ(stored("8829AQ", F8_LINE8), 500);
    EXPECT_EQ(storedText("8829AQ", 120, 40), std::string(40, ' '));
}

// The complete calculation runs every Form 8829 before the Schedules C: a
// change of line 29 reaches line 30 in one run.
TEST_F(Form8829Test, TheCompleteCalculationCarriesLine29AndLine34InOneRun) {
    enter(scheduleCHandler, "C010 B", {{SC_LINE1, 5000}});
    home("8829AB", {{F8_LINE1, 100}, {F8_LINE2, 1000}, {F8_LINE16A + 3, 800}});  // direct utilities 800
    enter(scheduleCHandler, "C010 B", {{SC_LINE1, 6000}});  // line 29 changes after the 8829 was last read
    completeCalculation();
    EXPECT_EQ(stored("8829AB", F8_SCHEDULE_C_29), 6000);
    EXPECT_EQ(stored("8829AB", F8_LINE34), 800);
    EXPECT_EQ(stored("C010 B", SC_LINE30), 800);
    EXPECT_EQ(stored("C010 B", SC_NET), 5200);
    EXPECT_EQ(ReturnTotals[122], 5200);
}

// ------------------------------------------------------------- sessions

class Form8829Screens : public BusinessSession {
  protected:
    static void entries(std::initializer_list<const char *> texts) {
        for (const char *t : texts) headlessType(std::string(t) + "\n");
    }
    static std::string amountAt(int r, int col) {
        std::string s = headlessRow(r).substr(static_cast<size_t>(col), 10);
        size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
        return a == std::string::npos ? "" : s.substr(a, b - a + 1);
    }
};

// Schedule C A typed, its Form 8829 typed under the same letter, then the
// Schedule C opened again: line 30 shows the home office, and neither
// screen's record was written under the other's key.
TEST_F(Form8829Screens, AFormUnderTheSameLetterSuppliesLine30WhenTheScheduleCIsOpened) {
    openReturnWithStatus("LINK", 1);
    goTo("CN");
    entries({"A", "T", "CONSULTING", "8742", "LEE CONSULTING"});
    headlessKey(K_PGDN);                     // CI
    entries({"", "30000", "", "2000"});      // not statutory, receipts 30,000, other income 2,000
    headlessKey(K_PGDN);                     // CD
    entries({"1000"});                       // advertising
    headlessKeys({altKey('R'), 'J'});  // foRms > 8829
    entries({"A", "250", "2500"});  // letter, area 250 of 2,500: 10.00 %
    headlessKey(K_PGDN);            // 8829B
    entries({"", "", "", "", "", "6000"});  // 10b indirect mortgage interest 6,000: 13 = 600
    headlessCheck([] {
        EXPECT_EQ(ScreenTable[CurrentScreen].name, std::string("8829B"));
        EXPECT_EQ(MainRecord.numbers[F8_SCHEDULE_C_29], 31000);  // 30,000 + 2,000 - 1,000
        EXPECT_EQ(MainRecord.numbers[F8_LINE13], 600);
        EXPECT_NE(row(3).find("10.00"), std::string::npos) << row(3);
    });
    headlessKeys({altKey('S'), 'C'});  // back to Schedule C A
    headlessKeys({K_PGDN, K_PGDN, K_PGDN});  // CC
    headlessCheck([this] {
        EXPECT_EQ(ScreenTable[CurrentScreen].name, std::string("CC   "));
        EXPECT_EQ(amountAt(6, 65), "600");      // 30 business use of home
        EXPECT_EQ(amountAt(7, 65), "30,400");   // 31 = 31,000 - 600
        EXPECT_EQ(std::string(MainRecord.key.bytes, 6), "C010 A");
        EXPECT_EQ(ReturnTotals[122], 30400);
    });
    run();
    EXPECT_EQ(stored("C010 A", SC_LINE30), 600);
    EXPECT_EQ(stored("8829AA", F8_LINE34), 600);
    EXPECT_EQ(storedText("8829AA", 120, 14), "LEE CONSULTING");
    // Each record holds its own slots 10 and 11: line 6 and line 7 of the
    // Schedule C, lines 1 and 2 of the Form 8829.
    EXPECT_EQ(stored("C010 A", SC_LINE6), 2000);
    EXPECT_EQ(stored("C010 A", SC_LINE7), 32000);
    EXPECT_EQ(stored("8829AA", F8_LINE1), 250);
    EXPECT_EQ(stored("8829AA", F8_LINE2), 2500);
}

}  // namespace
