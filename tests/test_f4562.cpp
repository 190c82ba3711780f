// Form 4562: the 1993 section 179 limits, the depreciation total, listed
// property carried to the front record of the same letter when its screen
// is left (and when it is erased) without disturbing the screen's own
// record, the vehicles' total miles and the amortization total, and the
// screens typed as a user would.
#include <cstdint>
#include <string>

#include "forms/f4562.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "tests/business_fixture.h"

namespace {

namespace a = rec4562A;
namespace b = rec4562B;
namespace c = rec4562C;

class Form4562Test : public BusinessSession {
  protected:
    void SetUp() override {
        BusinessSession::SetUp();
        openReturnWithStatus("DEPREC", 1);
    }
};

TEST_F(Form4562Test, SectionOneSeventyNineAndTheTotal) {
    struct Case {
        const char *label;
        Slots in;
        Slots out;
    };
    const Case cases[] = {
        // 210,000 is 10,000 over the 200,000 threshold: 17,500 - 10,000.
        {"cost 210,000", {{a::line2, 210000}, {a::line6_elected[0], 9000}, {a::business_income, 50000}},
         {{a::line1, 17500}, {a::line3, 200000}, {a::line4, 10000}, {a::line5, 7500}, {a::line8, 9000},
          {a::line9, 7500}, {a::line12, 7500}, {a::line13, 0}}},
        {"cost 217,500 or more: no deduction", {{a::line2, 230000}, {a::line6_elected[0], 9000}},
         {{a::line4, 30000}, {a::line5, 0}, {a::line9, 0}}},
        // Elected 20,000 of two items, income 12,000: 17,500; 12,000; 12,000; 5,500.
        {"elected 20,000, income 12,000",
         {{a::line2, 25000}, {a::line6_cost[0], 15000}, {a::line6_cost[1], 10000}, {a::line6_elected[0], 12000},
          {a::line6_elected[1], 8000}, {a::business_income, 12000}},
         {{a::line5, 17500}, {a::line8, 20000}, {a::line9, 17500}, {a::line11, 12000}, {a::line12, 12000},
          {a::line13, 5500}, {a::line20, 12000}}},
        {"no elected cost, no carryover: line 5 shows 0", {{a::line2, 50000}}, {{a::line5, 0}, {a::line12, 0}}},
        // A carryover alone keeps line 5: 3,000 from 1992 within income 10,000.
        {"carryover from 1992 only", {{a::line10, 3000}, {a::business_income, 10000}},
         {{a::line5, 17500}, {a::line9, 0}, {a::line11, 10000}, {a::line12, 3000}, {a::line13, 0}}},
        // A business loss limits the deduction to 0, never below: all is carried.
        {"business loss", {{a::line6_elected[0], 5000}, {a::business_income, -8000}},
         {{a::line11, 0}, {a::line12, 0}, {a::line13, 5000}}},
        // Line 20: line 12 and every deduction of lines 14 to 19.
        {"the total of line 20",
         {{a::line6_elected[0], 1000}, {a::business_income, 5000}, {a::line14_deduction[0], 2000}, {a::line14g_deduction[0], 300},
          {a::line15c, 40}, {a::line16, 500}, {a::line18, 60}},
         {{a::line12, 1000}, {a::line20, 3900}}},
    };
    char letter = 'A';
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        char key[7] = "4562AA";
        key[5] = letter++;
        enter(form4562FrontHandler, key, c.in);
        for (auto [s, v] : c.out) EXPECT_EQ(stored(key, s), v) << "slot " << s;
    }
}

TEST_F(Form4562Test, ListedPropertyReachesTheFrontRecordOfItsLetterWhenSaved) {
    enter(form4562FrontHandler, "4562AB", {{a::line6_elected[0], 2000}, {a::business_income, 30000}, {a::line14_deduction[0], 100}},
          {{a::business, "CONSULTING"}});
    // Listed property: a car with 1,500 of depreciation and 3,000 elected,
    // a computer used half for business with 250 of depreciation.
    enter(form4562ListedHandler, "4562BB",
          {{b::cost[0], 20000}, {b::basis[0], 17000}, {b::deduction[0], 1500}, {b::elected[0], 3000}, {b::deduction[3], 250}},
          {{b::type_first, "AUTO"}, {b::type_later[2], "COMPUTER"}});
    EXPECT_EQ(stored("4562BB", b::line25), 1750);
    EXPECT_EQ(stored("4562BB", b::line26), 3000);
    // The screen's record is still the listed property, under its own key.
    EXPECT_EQ(std::string(MainRecord.key.bytes, 6), "4562BB");
    EXPECT_EQ(MainRecord.numbers[b::elected[0]], 3000);
    EXPECT_EQ(std::string(MainRecord.strings + b::type_first.index(), 4), "AUTO");
    // The front record: line 7 3,000, line 8 5,000, 9 and 12 5,000, line 19
    // 1,750, line 20 5,000 + 100 + 1,750.
    EXPECT_EQ(stored("4562AB", a::line7), 3000);
    EXPECT_EQ(stored("4562AB", a::line8), 5000);
    EXPECT_EQ(stored("4562AB", a::line12), 5000);
    EXPECT_EQ(stored("4562AB", a::line19), 1750);
    EXPECT_EQ(stored("4562AB", a::line20), 6850);
    EXPECT_EQ(storedText("4562AB", {a::business.position, 10}), "CONSULTING");
    EXPECT_FALSE(isStored("4562AA"));  // no other letter touched

    // Listed property cleared: the front record follows.
    enter(form4562ListedHandler, "4562BB", {{b::elected[0], 0}, {b::deduction[0], 0}, {b::deduction[3], 0}});
    EXPECT_EQ(stored("4562AB", a::line7), 0);
    EXPECT_EQ(stored("4562AB", a::line19), 0);
    EXPECT_EQ(stored("4562AB", a::line20), 2100);

    // Erased: the same.
    enter(form4562ListedHandler, "4562BB", {{b::elected[0], 400}});
    EXPECT_EQ(stored("4562AB", a::line7), 400);
    ASSERT_NE(form4562ListedHandler(ShellReturn, EV_MAY_ERASE), 0);
    EraRec(&MainRecord);
    EXPECT_EQ(stored("4562AB", a::line7), 0);
    EXPECT_FALSE(isStored("4562BB"));
}

TEST_F(Form4562Test, ListedPropertyWithoutAFrontRecordStartsOne) {
    enter(form4562ListedHandler, "4562BK", {{b::elected[1], 3000}});
    EXPECT_TRUE(isStored("4562AK"));
    EXPECT_EQ(stored("4562AK", a::line7), 3000);
    EXPECT_EQ(storedText("4562AK", a::selector), "K");
    // Nothing to carry and no front record: none is made.
    enter(form4562ListedHandler, "4562BL", {{b::cost[0], 900}});
    EXPECT_FALSE(isStored("4562AL"));
}

TEST_F(Form4562Test, VehicleMilesAndAmortization) {
    // 8,000 business, 2,000 commuting and 1,000 other miles: 11,000.
    enter(form4562VehicleHandler, "4562CA",
          {{c::business_miles[0], 8000}, {c::commuting_miles[0], 2000}, {c::other_miles[0], 1000}, {c::business_miles[5], 500},
           {c::amortization[0], 120}, {c::amortization[1], 80}, {c::line40, 300}});
    EXPECT_EQ(stored("4562CA", c::total_miles[0]), 11000);
    EXPECT_EQ(stored("4562CA", c::total_miles[5]), 500);  // vehicle 6
    EXPECT_EQ(stored("4562CA", c::line41), 500);
}

// The screens: elected cost typed on 4562D reaches line 7 of screen 4562
// when the user leaves 4562D by PGDN.
TEST_F(Form4562Test, LeavingTheListedPropertyScreenUpdatesLineSeven) {
    goTo("4562D");
    headlessType("C\n");           // the letter
    headlessType("Y\nY\n");        // 22a, 22b
    headlessType("AUTO\n06/01/93\n80\n21000\n16800\n5\n200DB\n3360\n3000\n");  // row 1
    headlessKey(K_PGDN);           // 4562E: 4562D saved, its totals carried
    headlessKeys({altKey('R'), 'F'});  // foRms > 4562: the front of instance C
    headlessCheck([] {
        EXPECT_EQ(ScreenTable[CurrentScreen].name, std::string("4562 "));
        EXPECT_EQ(MainRecord.numbers[a::line7], 3000);
        EXPECT_EQ(MainRecord.numbers[a::line8], 3000);
        EXPECT_EQ(MainRecord.numbers[a::line9], 3000);
    });
    run();
    EXPECT_EQ(stored("4562BC", b::line25), 3360);
    EXPECT_EQ(stored("4562BC", b::line26), 3000);
    EXPECT_EQ(stored("4562AC", a::line19), 3360);
    EXPECT_EQ(storedText("4562BC", {b::evidence.position, 2}), "YY");
}

}  // namespace
