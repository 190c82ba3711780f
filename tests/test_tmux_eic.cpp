// A family return with the earned income credit in the real program in a
// real terminal: tmux runs it, send-keys types and capture-pane reads the
// screen. From the return list through the taxpayer information, the
// exemptions, a W-2 and the four EIC screens to the complete calculation,
// the credit on Form 1040 line 56, and Schedule EIC printed with F4.
#include "tests/tmux_fixture.h"

namespace {

class TmuxEic : public TmuxTest {};

// Head of household with a daughter born in 1993, wages 13,000.00 (500.00
// withheld), 300 of health insurance for the child. By hand from the 1993
// EIC Table (row 13,000-13,049): basic 1,325, health insurance 430 held to
// the 300 paid, extra credit 358: 1,983 on line 56. Tax on 13,000 - 5,450
// - 4,700 = 2,850 is 429: refund 500 + 1,983 - 429 = 2,054.
TEST_F(TmuxEic, FamilyReturnFromTheReturnListToThePrintedScheduleEic) {
    usePrinterType(10);  // IBM ProPrinter: a text printout
    start();
    ASSERT_TRUE(waitFor("1993 v2.0"));
    ASSERT_NO_FATAL_FAILURE(createReturn("BROWN"));
    entries({"LISA BROWN", "555-66-7777", "8 MAPLE AVE", "", "DAYTON OH 45402", "N", "", "LISA BROWN", "CASHIER", "",
             "", "4"});
    keys("NPage");
    ASSERT_TRUE(waitFor("Exemptions")) << screen();
    entries({"Y", "", "1", "", "", "EMMA BROWN", "Y", "", "DAUGHTER", "12"});
    ASSERT_NO_FATAL_FAILURE(firstW2({"T", "", "", "CITY MARKET", "", "13000.00", "", "500.00", "13000.00", "806.00",
                                     "13000.00", "188.50"}));
    ASSERT_TRUE(waitFor("CITY MARKET")) << screen();

    keys("M-w");
    keys("e");  // Worksh > Earned Income Credit
    ASSERT_TRUE(waitFor("Earned Income Credit - General Info")) << screen();
    type("Y");
    type("Y");
    keys("NPage");
    ASSERT_TRUE(waitFor("Earned Income Credit - Info about Children")) << screen();
    entries({"EMMA BROWN", "93", "", "", "", "DAUGHTER", "12", "", "", "", "", "", "", "", "N"});
    ASSERT_TRUE(waitFor("EMMA BROWN")) << screen();
    keys("NPage");
    ASSERT_TRUE(waitFor("Earned Income Basic Credit")) << screen();
    keys("NPage");
    ASSERT_TRUE(waitFor("Earned Income Credit - Health Insurance Credit")) << screen();
    type("300");

    ASSERT_NO_FATAL_FAILURE(completeCalculation());
    EXPECT_EQ(screen().find("You may qualify for Earned Income Credit"), std::string::npos) << screen();
    keys("M-1");
    keys("p");  // 1040 > Payments
    ASSERT_TRUE(waitFor("Earned income credit (screen EIC)")) << screen();
    ASSERT_TRUE(waitFor("1,983")) << screen();
    EXPECT_NE(screen().find("2,054"), std::string::npos) << screen();

    // Schedule EIC from its screen with F4, to a file.
    keys("M-w");
    keys("e");
    ASSERT_TRUE(waitFor("Earned Income Credit - General Info")) << screen();
    ASSERT_NO_FATAL_FAILURE(printToFile("F4", "", "SCHEIC.TXT"));
    ASSERT_TRUE(waitForFile("SCHEIC.TXT", "No credit is allowed")) << screen();
    ASSERT_TRUE(waitFor("Earned Income Credit - General Info")) << screen();
    std::string printed = readBytes(dir + "/SCHEIC.TXT");
    EXPECT_NE(printed.find("SCHEDULE EIC"), std::string::npos);
    EXPECT_NE(printed.find("(Continued, Page 2)"), std::string::npos);
    EXPECT_NE(printed.find("EMMA BROWN"), std::string::npos);
    EXPECT_NE(printed.find("DAUGHTER"), std::string::npos);
    EXPECT_NE(printed.find("1,325."), std::string::npos);
    EXPECT_NE(printed.find("358."), std::string::npos);
    EXPECT_NE(printed.find("1,983."), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(exitProgram());
    expectTerminalRestored();
}

}  // namespace
