// Form 4562: the 1993 section 179 limits, the depreciation total, listed
// property carried to the front record of the same letter when its screen
// is left (and when it is erased) without disturbing the screen's own
// record, the vehicles' total miles and the amortization total, and the
// screens typed as a user would.
#include <cstdint>
#include <string>

#include "forms/f4562.h"
#include "tests/business_fixture.h"

namespace {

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
        {"cost 210,000", {{FD_LINE2, 210000}, {FD_LINE6_ELECTED, 9000}, {FD_INCOME, 50000}},
         {{FD_LINE1, 17500}, {FD_LINE3, 200000}, {FD_LINE4, 10000}, {FD_LINE5, 7500}, {FD_LINE8, 9000},
          {FD_LINE9, 7500}, {FD_LINE12, 7500}, {FD_LINE13, 0}}},
        {"cost 217,500 or more: no deduction", {{FD_LINE2, 230000}, {FD_LINE6_ELECTED, 9000}},
         {{FD_LINE4, 30000}, {FD_LINE5, 0}, {FD_LINE9, 0}}},
        // Elected 20,000 of two items, income 12,000: 17,500; 12,000; 12,000; 5,500.
        {"elected 20,000, income 12,000",
         {{FD_LINE2, 25000}, {FD_LINE6_COST, 15000}, {FD_LINE6_COST + 1, 10000}, {FD_LINE6_ELECTED, 12000},
          {FD_LINE6_ELECTED + 1, 8000}, {FD_INCOME, 12000}},
         {{FD_LINE5, 17500}, {FD_LINE8, 20000}, {FD_LINE9, 17500}, {FD_LINE11, 12000}, {FD_LINE12, 12000},
          {FD_LINE13, 5500}, {FD_LINE20, 12000}}},
        {"no elected cost, no carryover: line 5 shows 0", {{FD_LINE2, 50000}}, {{FD_LINE5, 0}, {FD_LINE12, 0}}},
        // A carryover alone keeps line 5: 3,000 from 1992 within income 10,000.
        {"carryover from 1992 only", {{FD_LINE10, 3000}, {FD_INCOME, 10000}},
         {{FD_LINE5, 17500}, {FD_LINE9, 0}, {FD_LINE11, 10000}, {FD_LINE12, 3000}, {FD_LINE13, 0}}},
        // A business loss limits the deduction to 0, never below: all is carried.
        {"business loss", {{FD_LINE6_ELECTED, 5000}, {FD_INCOME, -8000}},
         {{FD_LINE11, 0}, {FD_LINE12, 0}, {FD_LINE13, 5000}}},
        // Line 20: line 12 and every deduction of lines 14 to 19.
        {"the total of line 20",
         {{FD_LINE6_ELECTED, 1000}, {FD_INCOME, 5000}, {FD_LINE14_DEDUCTION, 2000}, {FD_LINE14G_DEDUCTION, 300},
          {FD_LINE15C, 40}, {FD_LINE16, 500}, {FD_LINE18, 60}},
         {{FD_LINE12, 1000}, {FD_LINE20, 3900}}},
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
    enter(form4562FrontHandler, "4562AB", {{FD_LINE6_ELECTED, 2000}, {FD_INCOME, 30000}, {FD_LINE14_DEDUCTION, 100}},
          {{11, "CONSULTING"}});
    // Listed property: a car with 1,500 of depreciation and 3,000 elected,
    // a computer used half for business with 250 of depreciation.
    enter(form4562ListedHandler, "4562BB",
          {{FL_COST, 20000}, {FL_BASIS, 17000}, {FL_DEDUCTION, 1500}, {FL_ELECTED, 3000}, {FL_DEDUCTION + 3, 250}},
          {{301, "AUTO"}, {104, "COMPUTER"}});
    EXPECT_EQ(stored("4562BB", FL_LINE25), 1750);
    EXPECT_EQ(stored("4562BB", FL_LINE26), 3000);
    // The screen's record is still the listed property, under its own key.
    EXPECT_EQ(std::string(MainRecord.key.bytes, 6), "4562BB");
    EXPECT_EQ(MainRecord.numbers[FL_ELECTED], 3000);
    EXPECT_EQ(std::string(MainRecord.strings + 300, 4), "AUTO");
    // The front record: line 7 3,000, line 8 5,000, 9 and 12 5,000, line 19
    // 1,750, line 20 5,000 + 100 + 1,750.
    EXPECT_EQ(stored("4562AB", FD_LINE7), 3000);
    EXPECT_EQ(stored("4562AB", FD_LINE8), 5000);
    EXPECT_EQ(stored("4562AB", FD_LINE12), 5000);
    EXPECT_EQ(stored("4562AB", FD_LINE19), 1750);
    EXPECT_EQ(stored("4562AB", FD_LINE20), 6850);
    EXPECT_EQ(storedText("4562AB", 11, 10), "CONSULTING");
    EXPECT_FALSE(isStored("4562AA"));  // no other letter touched

    // Listed property cleared: the front record follows.
    enter(form4562ListedHandler, "4562BB", {{FL_ELECTED, 0}, {FL_DEDUCTION, 0}, {FL_DEDUCTION + 3, 0}});
    EXPECT_EQ(stored("4562AB", FD_LINE7), 0);
    EXPECT_EQ(stored("4562AB", FD_LINE19), 0);
    EXPECT_EQ(stored("4562AB", FD_LINE20), 2100);

    // Erased: the same.
    enter(form4562ListedHandler, "4562BB", {{FL_ELECTED, 400}});
    EXPECT_EQ(stored("4562AB", FD_LINE7), 400);
    ASSERT_NE(form4562ListedHandler(EV_MAY_ERASE), 0);
    EraRec(&MainRecord);
    EXPECT_EQ(stored("4562AB", FD_LINE7), 0);
    EXPECT_FALSE(isStored("4562BB"));
}

TEST_F(Form4562Test, ListedPropertyWithoutAFrontRecordStartsOne) {
    enter(form4562ListedHandler, "4562BK", {{FL_ELECTED + 1, 3000}});
    EXPECT_TRUE(isStored("4562AK"));
    EXPECT_EQ(stored("4562AK", FD_LINE7), 3000);
    EXPECT_EQ(storedText("4562AK", 1, 1), "K");
    // Nothing to carry and no front record: none is made.
    enter(form4562ListedHandler, "4562BL", {{FL_COST, 900}});
    EXPECT_FALSE(isStored("4562AL"));
}

TEST_F(Form4562Test, VehicleMilesAndAmortization) {
    // 8,000 business, 2,000 commuting and 1,000 other miles: 11,000.
    enter(form4562VehicleHandler, "4562CA",
          {{FV_BUSINESS, 8000}, {FV_COMMUTING, 2000}, {FV_OTHER, 1000}, {FV_BUSINESS + 20, 500},
           {FV_AMORTIZATION, 120}, {FV_AMORTIZATION + 1, 80}, {FV_LINE40, 300}});
    EXPECT_EQ(stored("4562CA", FV_TOTAL), 11000);
    EXPECT_EQ(stored("4562CA", FV_TOTAL + 20), 500);  // vehicle 6
    EXPECT_EQ(stored("4562CA", FV_LINE41), 500);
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
        EXPECT_EQ(MainRecord.numbers[FD_LINE7], 3000);
        EXPECT_EQ(MainRecord.numbers[FD_LINE8], 3000);
        EXPECT_EQ(MainRecord.numbers[FD_LINE9], 3000);
    });
    run();
    EXPECT_EQ(stored("4562BC", FL_LINE25), 3360);
    EXPECT_EQ(stored("4562BC", FL_LINE26), 3000);
    EXPECT_EQ(stored("4562AC", FD_LINE19), 3360);
    EXPECT_EQ(storedText("4562BC", 2, 2), "YY");
}

}  // namespace
