// Form 8829: the business percentage with the day-care hours of a 365-day
// year, the depreciation of the home by month, the limit set by the
// business income with its carryovers, the link both ways with the Schedule
// C of the same letter, and the screens typed as a user would.
#include <cstdint>
#include <string>

#include "forms/f8829.h"
#include "forms/schc.h"
#include "schema.h"
#include "tests/business_fixture.h"

namespace {

namespace h = rec8829A;
namespace sc = recC010;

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
        {"area 300 of 2,000", {{h::line1, 300}, {h::line2, 2000}}, {{h::line3, 1500}, {h::line7, 1500}, {h::line5, 0}}},
        {"no total area: 0 %", {{h::line1, 300}}, {{h::line3, 0}, {h::line7, 0}}},
        // 250 days x 12 hours = 3,000 of 365 x 24 = 8,760 hours: .34246 is
        // .3425; 15.00 % x .3425 = 5.1375 %, 5.14 %.
        {"day care, days in the year left 0: 365",
         {{h::line1, 300}, {h::line2, 2000}, {h::care_days, 250}, {h::care_hours, 12}},
         {{h::year_days, 365}, {h::line4, 3000}, {h::line5, 8760}, {h::line6, 3425}, {h::line7, 514}}},
        {"day care, 366 days entered: held to 365",
         {{h::line1, 300}, {h::line2, 2000}, {h::care_days, 250}, {h::care_hours, 12}, {h::year_days, 366}},
         {{h::year_days, 365}, {h::line5, 8760}, {h::line7, 514}}},
        {"day care, negative days: 365",
         {{h::care_days, 10}, {h::care_hours, 1}, {h::year_days, -5}},
         {{h::year_days, 365}, {h::line5, 8760}}},
        // A facility open 300 days a year: 7,200 hours; 3,000 / 7,200 = .4167.
        {"day care, 300 days entered",
         {{h::line1, 300}, {h::line2, 2000}, {h::care_days, 250}, {h::care_hours, 12}, {h::year_days, 300}},
         {{h::line5, 7200}, {h::line6, 4167}, {h::line7, 625}}},
        // Hours past 32 bits are clamped, not wrapped.
        {"day care hours past 32 bits",
         {{h::care_days, 100000}, {h::care_hours, 100000}},
         {{h::line4, INT32_MAX}}},
        // Basis 90,000 less land 10,000 = 80,000; 15 % = 12,000; July: 1.455 % = 174.6.
        {"month 7",
         {{h::line1, 300}, {h::line2, 2000}, {h::line35, 90000}, {h::line36, 10000}, {h::month, 7}},
         {{h::line37, 80000}, {h::line38, 12000}, {h::line39, 1455}, {h::line40, 175}}},
        // 3.175 % of 12,000 = 381.
        {"no month, no percentage",
         {{h::line1, 300}, {h::line2, 2000}, {h::line35, 90000}, {h::line36, 10000}},
         {{h::line39, 3175}, {h::line40, 381}}},
        {"an entered percentage without a month is kept",
         {{h::line1, 300}, {h::line2, 2000}, {h::line35, 90000}, {h::line36, 10000}, {h::line39, 2000}},
         {{h::line39, 2000}, {h::line40, 240}}},
        {"a month replaces an entered percentage",
         {{h::month, 1}, {h::line39, 2000}},
         {{h::line39, 3042}}},
        {"month 13 is held to December", {{h::month, 13}}, {{h::month, 12}, {h::line39, 132}}},
        {"a negative month counts as none", {{h::month, -2}}, {{h::month, 0}, {h::line39, 3175}}},
        {"land worth more than the home: no basis",
         {{h::line35, 10000}, {h::line36, 20000}},
         {{h::line37, 0}, {h::line38, 0}}},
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
    enter(scheduleCHandler, "C010 A", {{sc::line1, 12000}, {sc::line8, 10000}}, {{sc::business_name, "SUNNY DAY CARE"}, {sc::whose, "T"}});
    // Line 7 15.00 %; indirect mortgage interest 9,000 and taxes 2,000:
    // 12b 11,000, 13 = 1,650, 14 = 1,650, 15 = 2,000 - 1,650 = 350.
    // Indirect insurance 4,000 and utilities 2,000: 21b 6,000, 22 = 900,
    // 24 = 900, 25 = 350 (line 15), 26 = 0. Depreciation (July, business
    // basis 12,000) 175: 30 = 175, 31 = 0. 32 = 1,650 + 350 = 2,000; 34 =
    // 2,000. Carried to 1994: 41 = 900 - 350 = 550, 42 = 175.
    home("8829AA", {{h::line1, 300},
                    {h::line2, 2000},
                    {h::line10b, 9000},
                    {h::line11b, 2000},
                    {h::line17b, 4000},
                    {h::line19b, 2000},
                    {h::line35, 90000},
                    {h::line36, 10000},
                    {h::month, 7}});
    const std::pair<int, int32_t> want[] = {
        {h::schedule_c_line29, 2000}, {h::line8, 2000}, {h::line12b, 11000}, {h::line13, 1650}, {h::line14, 1650},
        {h::line15, 350},         {h::line21b, 6000}, {h::line22, 900},  {h::line24, 900},   {h::line25, 350},
        {h::line26, 0},           {h::line40, 175},  {h::line30, 175},  {h::line31, 0},     {h::line32, 2000},
        {h::line34, 2000},        {h::line41, 550},  {h::line42, 175},  {h::casualty_percent, 1},
    };
    for (auto [s, v] : want) EXPECT_EQ(stored("8829AA", s), v) << "slot " << s;
    EXPECT_EQ(storedText("8829AA", {h::business_name.position, 14}), "SUNNY DAY CARE");
    EXPECT_EQ(storedText("8829AA", h::whose), "T");

    // Schedule C A opened again takes line 34 as its line 30: net 0.
    enter(scheduleCHandler, "C010 A", {});
    EXPECT_EQ(stored("C010 A", sc::line30), 2000);
    EXPECT_EQ(stored("C010 A", sc::net), 0);
    EXPECT_EQ(ReturnTotals[totals::sched_c_net[person::taxpayer]], 0);
}

TEST_F(Form8829Test, CasualtyLossesBeyondTheDirectAndIndirectOnes) {
    // Casualty losses of 5,000, of which 1,000 direct and 1,000 indirect are
    // on line 9: 3,000 more at 50.00 % is 1,500 on line 27.
    home("8829AA", {{h::line9a, 1000}, {h::line9b, 1000}, {h::casualty_losses, 5000}, {h::casualty_percent, 5000}});
    EXPECT_EQ(stored("8829AA", h::line27), 1500);
    home("8829AB", {{h::casualty_losses, 5000}, {h::casualty_percent, 20000}});
    EXPECT_EQ(stored("8829AB", h::casualty_percent), 10000);  // held to 100.00 %
    EXPECT_EQ(stored("8829AB", h::line27), 5000);
}

TEST_F(Form8829Test, WithoutItsScheduleCLineEightStartsFromZeroAndTheNameIsBlank) {
    home("8829AQ", {{h::home_gain, 700}, {h::not_from_home, 200}});
    EXPECT_EQ(stored("8829AQ", h::schedule_c_line29), 0);
    EXPECT_EQ(stored("8829AQ", h::line8), 500);
    EXPECT_EQ(storedText("8829AQ", h::business_name), std::string(40, ' '));
}

// The complete calculation runs every Form 8829 before the Schedules C: a
// change of line 29 reaches line 30 in one run.
TEST_F(Form8829Test, TheCompleteCalculationCarriesLine29AndLine34InOneRun) {
    enter(scheduleCHandler, "C010 B", {{sc::line1, 5000}});
    home("8829AB", {{h::line1, 100}, {h::line2, 1000}, {h::line19a, 800}});  // direct utilities 800
    enter(scheduleCHandler, "C010 B", {{sc::line1, 6000}});  // line 29 changes after the 8829 was last read
    completeCalculation();
    EXPECT_EQ(stored("8829AB", h::schedule_c_line29), 6000);
    EXPECT_EQ(stored("8829AB", h::line34), 800);
    EXPECT_EQ(stored("C010 B", sc::line30), 800);
    EXPECT_EQ(stored("C010 B", sc::net), 5200);
    EXPECT_EQ(ReturnTotals[totals::sched_c_net[person::taxpayer]], 5200);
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
        EXPECT_EQ(MainRecord.numbers[h::schedule_c_line29], 31000);  // 30,000 + 2,000 - 1,000
        EXPECT_EQ(MainRecord.numbers[h::line13], 600);
        EXPECT_NE(row(3).find("10.00"), std::string::npos) << row(3);
    });
    headlessKeys({altKey('S'), 'C'});  // back to Schedule C A
    headlessKeys({K_PGDN, K_PGDN, K_PGDN});  // CC
    headlessCheck([this] {
        EXPECT_EQ(ScreenTable[CurrentScreen].name, std::string("CC   "));
        EXPECT_EQ(amountAt(6, 65), "600");      // 30 business use of home
        EXPECT_EQ(amountAt(7, 65), "30,400");   // 31 = 31,000 - 600
        EXPECT_EQ(std::string(MainRecord.key.bytes, 6), "C010 A");
        EXPECT_EQ(ReturnTotals[totals::sched_c_net[person::taxpayer]], 30400);
    });
    run();
    EXPECT_EQ(stored("C010 A", sc::line30), 600);
    EXPECT_EQ(stored("8829AA", h::line34), 600);
    EXPECT_EQ(storedText("8829AA", {h::business_name.position, 14}), "LEE CONSULTING");
    // Each record holds its own slots 10 and 11: line 6 and line 7 of the
    // Schedule C, lines 1 and 2 of the Form 8829.
    EXPECT_EQ(stored("C010 A", sc::line6), 2000);
    EXPECT_EQ(stored("C010 A", sc::line7), 32000);
    EXPECT_EQ(stored("8829AA", h::line1), 250);
    EXPECT_EQ(stored("8829AA", h::line2), 2500);
}

}  // namespace
