// The business and farm forms calculated on a return in memory, as the
// complete calculation visits them (Form 8829, Schedules C and F, then
// Schedule SE for each person): each reads its records and totals, and the
// Schedule C and Form 8829 of one letter each other, through the return it
// is handed, while the shell's open return, its buffers and a Schedule C
// open on its screen stay as they were.
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "calc/complete.h"
#include "calc/lines.h"
#include "forms/f8829.h"
#include "forms/schc.h"
#include "forms/schf.h"
#include "forms/schse.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "tests/business_fixture.h"

namespace {

namespace sc = recC010;
namespace sf = recF010;
namespace h = rec8829A;
namespace se = recS010;

// A copy of a record buffer's slots and text.
struct Contents {
    std::vector<int32_t> numbers;
    std::vector<char> strings;
    explicit Contents(const RecordBuffer &b)
        : numbers(b.numbers, b.numbers + b.numberCount), strings(b.strings, b.strings + b.stringSize) {}
    bool operator==(const Contents &) const = default;
};

class BusinessOnItsOwnReturn : public BusinessSession {
  protected:
    MemoryReturn m;

    void SetUp() override {
        BusinessSession::SetUp();
        openReturnWithStatus("SHELLBIZ", 1);
        // The memory return is joint: the spouse's farm counts.
        m.r.total(totals::filing_status) = 2;
        setFilingStatus(m.r, 2);
    }

    // A record of the memory return with these slots and texts.
    void store(const char *key, Slots slots, Texts texts = {}) {
        RecordBuffer &b = *m.r.main;
        m.r.get(b, key);
        for (auto [s, v] : slots) b.numbers[s] = v;
        for (auto [f, t] : texts) memcpy(b.strings + f.index(), t, strlen(t));
        b.modified = 1;
        m.r.put(b, 1);
    }
    int32_t memoryStored(const char *key, int slot) {
        m.r.get(*m.r.third, key);
        return m.r.third->numbers[slot];
    }
    std::string memoryText(const char *key, TextField f) {
        m.r.get(*m.r.third, key);
        return std::string(m.r.third->strings + f.index(), static_cast<size_t>(f.width));
    }

    // The business forms' visits of the complete calculation, on the memory return.
    void calculateMemoryReturn() {
        calcEach(m.r, "8829A", form8829Handler);
        calcEach(m.r, "C010", scheduleCHandler);
        calcEach(m.r, "F010", scheduleFHandler);
        calcPerson(m.r, "S010", person::taxpayer, scheduleSEHandler, 0);
        calcPerson(m.r, "S010", person::spouse, scheduleSEHandler, 0);
    }
};

TEST_F(BusinessOnItsOwnReturn, TheFormsReadAndWriteOnlyTheReturnTheyAreHanded) {
    // The shell's return: a Schedule C A of 5,000 and a Form 8829 A of its
    // own, the Schedule C open on its screen.
    enter(scheduleCHandler, "C010 A", {{sc::line1, 5000}}, {{sc::business_name, "SHELL SHOP"}, {sc::whose, "T"}});
    enter(form8829Handler, "8829AA", {{h::line1, 100}, {h::line2, 1000}});
    setCurrentRecord(&MainRecord);
    GetRec(&MainRecord, "C010 A");
    scheduleCHandler(ShellReturn, EV_LOADED);
    scheduleCHandler(ShellReturn, EV_RECALC);
    ASSERT_EQ(ReturnTotals[totals::sched_c_net[person::taxpayer]], 5000);
    const Contents header(HeaderRecord), main(MainRecord), second(SecondRecord), print(PrintRecord);
    const FilingState filing = ShellReturn.filing;

    // The memory return: the taxpayer's business A (20,000 less 10,000, line
    // 29 as its screen left it) with a home office, and the spouse's farm.
    store("C010 A", {{sc::line1, 20000}, {sc::line8, 10000}, {sc::line29, 10000}},
          {{sc::business_name, "SUNNY DAY CARE"}, {sc::whose, "T"}, {sc::selector, "A"}});
    // Line 7 15.00 %; 14 = 1,650 of mortgage interest and taxes, 15 = 10,000
    // - 1,650 = 8,350; 24 = 900 of insurance and utilities, all allowed;
    // depreciation 175 (July, business basis 12,000): 34 = 1,650 + 900 + 175.
    store("8829AA", {{h::line1, 300}, {h::line2, 2000}, {h::line10b, 9000}, {h::line11b, 2000}, {h::line17b, 4000},
                     {h::line19b, 2000}, {h::line35, 90000}, {h::line36, 10000}, {h::month, 7}},
          {{h::selector, "A"}});
    store("F010 A", {{sf::line10, 3000}}, {{sf::farm_name, "SAM'S ACRES"}, {sf::whose, "S"}, {sf::selector, "A"}});

    calculateMemoryReturn();

    // Form 8829 took its Schedule C's name, owner and line 29 from the memory
    // return, and Schedule C line 30 is its line 34.
    EXPECT_EQ(memoryText("8829AA", {h::business_name.position, 14}), "SUNNY DAY CARE");
    EXPECT_EQ(memoryStored("8829AA", h::schedule_c_line29), 10000);
    EXPECT_EQ(memoryStored("8829AA", h::line34), 2725);
    EXPECT_EQ(memoryStored("C010 A", sc::line30), 2725);
    EXPECT_EQ(memoryStored("C010 A", sc::net), 7275);
    const std::pair<int, int32_t> totalsWanted[] = {
        {totals::sched_c_gross[person::taxpayer], 20000}, {totals::sched_c_net[person::taxpayer], 7275},
        {totals::sched_c_net_se[person::taxpayer], 7275}, {totals::sched_c_net[person::spouse], 0},
        {totals::sched_f_gross[person::spouse], 3000},    {totals::sched_f_net[person::spouse], 3000},
        {totals::sched_f_net[person::taxpayer], 0},
    };
    for (auto [t, v] : totalsWanted) EXPECT_EQ(m.r.total(t), v) << "total " << t;
    // Schedule SE of each person from that person's schedules: 92.35 % of
    // 7,275 is 6,718; 12.4 % and 2.9 % of it are 833 and 195.
    EXPECT_EQ(memoryStored("S010 T", se::nonfarm_schedules), 7275);
    EXPECT_EQ(memoryStored("S010 T", se::line4a), 6718);
    EXPECT_EQ(memoryStored("S010 T", se::line15), 1028);
    EXPECT_EQ(m.r.total(totals::se_tax[person::taxpayer]), 1028);
    EXPECT_EQ(m.r.total(totals::half_se_tax[person::taxpayer]), 514);
    EXPECT_EQ(memoryStored("S010 S", se::farm_schedules), 3000);
    EXPECT_EQ(m.r.total(totals::se_tax[person::spouse]), memoryStored("S010 S", se::line15));
    EXPECT_NE(m.r.total(totals::se_tax[person::spouse]), 0);

    // Nothing of the shell's return moved: its totals and status, its
    // buffers, its filing state.
    EXPECT_TRUE(Contents(HeaderRecord) == header);
    EXPECT_TRUE(Contents(MainRecord) == main);
    EXPECT_TRUE(Contents(SecondRecord) == second);
    EXPECT_TRUE(Contents(PrintRecord) == print);
    EXPECT_EQ(ShellReturn.filing.spouseNonJoint, filing.spouseNonJoint);
    EXPECT_EQ(ShellReturn.filing.joint, filing.joint);

    // The Schedule C still on the shell's screen recalculates into the
    // shell's sums, not the memory return's.
    scheduleCHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(ReturnTotals[totals::sched_c_net[person::taxpayer]], 5000);
    EXPECT_EQ(ReturnTotals[totals::sched_c_gross[person::taxpayer]], 5000);
}

}  // namespace
