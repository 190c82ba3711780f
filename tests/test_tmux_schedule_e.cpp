// Schedule E in the real program in a real terminal: four rental
// properties typed on screen ER, F2 listing them with their names, and the
// full return printed to a file with both Schedule E sheets in filing order
// between Form 1040 and the W-2 wage worksheet. tmux runs the program;
// every wait is bounded.
#include "tests/tmux_fixture.h"

namespace {

class TmuxScheduleE : public TmuxTest {};

// Where text stands in bytes, looking from position from on; npos when not.
size_t at(const std::string &bytes, const std::string &text, size_t from = 0) { return bytes.find(text, from); }

}  // namespace

// By hand: property A rents 1,000 less advertising 100 = 900; B 2,000;
// C 3,000; D 4,000: line 26 = line 40 = 9,900 (Form 1040 line 18). With
// wages of 20,000: total income 29,900; taxable 29,900 - 3,700 - 2,350 =
// 23,850.
TEST_F(TmuxScheduleE, FourPropertiesListedWithF2AndPrintedOnTwoSheets) {
    usePrinterType(10);  // IBM ProPrinter: a text printout
    start();
    ASSERT_TRUE(waitFor("1993 v2.0"));
    ASSERT_NO_FATAL_FAILURE(createReturn("RENTALS"));
    entries({"LEE LANDLORD", "123-45-6789", "77 MAPLE ST", "", "SPRINGFIELD IL", "N", "", "LEE LANDLORD", "LANDLORD",
             "", "", "1"});
    keys("NPage");
    type("Y");  // 6a
    ASSERT_NO_FATAL_FAILURE(firstW2({"T", "", "", "CITY BUS CO", "", "20000.00", "", "2000.00", "20000.00", "1240.00",
                                     "20000.00", "290.00"}));

    keys("M-s");
    keys("e");  // Sched > E: screen ER asks for a property letter
    ASSERT_TRUE(waitFor("more than one instance of this form")) << screen();
    struct Property {
        const char *letter, *kind, *rents, *advertising;
    };
    const Property properties[] = {
        {"A", "DUPLEX", "1000", "100"}, {"B", "HOUSE", "2000", ""}, {"C", "CONDO", "3000", ""}, {"D", "GARAGE", "4000", ""}};
    for (const Property &p : properties) {
        if (p.letter[0] != 'A') {
            keys("F2");  // the list of properties, a new letter typed into it
            ASSERT_TRUE(waitFor("Type a letter to select an existing form")) << screen();
        }
        type(p.letter);
        entries({p.kind, "1 MAIN ST", "N", p.rents, "", p.advertising});
    }
    ASSERT_TRUE(waitFor("4,000")) << screen();
    keys("F2");
    ASSERT_TRUE(waitFor("D  GARAGE")) << screen();
    std::string list = screen();
    for (const char *row : {"A  DUPLEX", "B  HOUSE", "C  CONDO", "D  GARAGE"})
        EXPECT_NE(list.find(row), std::string::npos) << row << "\n" << list;

    keys("Escape");  // the list closes; the letter prompt stays
    ASSERT_TRUE(waitFor("or press F2 for lookup")) << screen();
    ASSERT_NO_FATAL_FAILURE(completeCalculation());
    ASSERT_NO_FATAL_FAILURE(printToFile("M-p f", "", "FULL.TXT"));
    ASSERT_TRUE(waitForFile("FULL.TXT", "Totals in whole dollars", 20)) << screen();
    ASSERT_TRUE(waitFor("F4=PRINT")) << screen();

    std::string out = readBytes(dir + "/FULL.TXT");
    size_t page2 = at(out, "(Continued, Page 2)");        // Form 1040 page 2
    size_t sheet1 = at(out, "SCHEDULE E (Form 1040)");
    size_t sheet2 = at(out, "Schedule E (Form 1040) 1993");
    size_t worksheet = at(out, "W-2 WAGE WORKSHEET");
    ASSERT_NE(page2, std::string::npos);
    ASSERT_NE(sheet1, std::string::npos);
    ASSERT_NE(sheet2, std::string::npos);
    ASSERT_NE(worksheet, std::string::npos);
    EXPECT_LT(page2, sheet1);
    EXPECT_LT(sheet1, sheet2);
    EXPECT_LT(sheet2, worksheet);
    EXPECT_NE(at(out, "(Continued, Page 2)", sheet1), std::string::npos) << "the second sheet is page 2";
    EXPECT_EQ(at(out, "(Continued, Page 3)"), std::string::npos) << "no page 2 of Schedule E without Parts II-V";
    // Properties A-C on the first sheet, D on the second with the totals.
    std::string first = out.substr(sheet1, sheet2 - sheet1), second = out.substr(sheet2, worksheet - sheet2);
    for (const char *kind : {"DUPLEX", "HOUSE", "CONDO"}) EXPECT_NE(first.find(kind), std::string::npos) << kind;
    EXPECT_NE(second.find("GARAGE"), std::string::npos);
    EXPECT_EQ(first.find("GARAGE"), std::string::npos);
    EXPECT_NE(second.find("10,000."), std::string::npos) << "total rents";
    EXPECT_NE(second.find("9,900."), std::string::npos) << "line 26";
    EXPECT_NE(out.substr(0, sheet1).find("9,900."), std::string::npos) << "Form 1040 line 18";
    EXPECT_NE(out.substr(0, sheet1).find("23,850."), std::string::npos) << "taxable income";
    ASSERT_NO_FATAL_FAILURE(exitProgram());
}
