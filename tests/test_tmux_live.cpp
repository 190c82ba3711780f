// Figures carried between forms in the real program in a real terminal: a
// changed W-2 shows on Schedule A at once, before any complete calculation,
// while printing still waits for that calculation; a calculation without
// messages says so. tmux runs the program, send-keys types and
// capture-pane reads the screen; each test has its own tmux server and
// working directory; all waits are bounded.
#include "tests/tmux_fixture.h"

namespace {

class TmuxLive : public TmuxTest {
  protected:
    // A single return from the return list: the taxpayer information, line
    // 6a and one W-2 of 25,000.00 wages with 3,000.00 withheld.
    void makeReturn(const std::string &name) {
        ASSERT_NO_FATAL_FAILURE(createReturn(name));
        entries({"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL", "N", "", "PAT LEE", "CLERK", "", "",
                 "1"});
        keys("NPage");
        type("Y");  // 6a
        ASSERT_NO_FATAL_FAILURE(firstW2({"T", "", "", "ACME CORP", "", "25000.00", "", "3000.00", "25000.00",
                                         "1550.00", "25000.00", "362.50"}));
    }
    // Sched > Schedule A, its first screen (medical expenses).
    void scheduleA() {
        keys("M-s");
        keys("a");
        ASSERT_TRUE(waitFor("Medical and Dental")) << screen();
    }
    // The text of a screen row.
    std::string row(int r) {
        std::istringstream lines(screen());
        std::string line;
        for (int i = 0; i <= r && std::getline(lines, line); i++) {
        }
        return line;
    }
};

}  // namespace

// Wages 25,000, then 30,000: Schedule A line 2 (Form 1040 line 32) and line
// 3 (7.5 % of it: 1,875, then 2,250) follow each change as soon as the W-2
// is left, with no complete calculation in between.
TEST_F(TmuxLive, WagesChangedOnAW2ShowAtOnceOnScheduleALine2) {
    start();
    ASSERT_TRUE(waitFor("1993 v2.0"));
    ASSERT_NO_FATAL_FAILURE(makeReturn("LIVE"));
    ASSERT_NO_FATAL_FAILURE(scheduleA());
    entries({"DR SMITH", "3000"});
    ASSERT_TRUE(waitFor("1,875")) << screen();
    EXPECT_NE(row(11).find("25,000"), std::string::npos) << screen();

    keys("M-w");
    keys("w");  // the W-2 last worked on, A
    ASSERT_TRUE(waitFor("ACME CORP")) << screen();
    keys("C-Home");  // the person field, then on to the wages
    for (int i = 0; i < 5; i++) keys("Enter");
    type("30000.00");
    ASSERT_NO_FATAL_FAILURE(scheduleA());
    ASSERT_TRUE(waitFor("2,250")) << screen();
    EXPECT_NE(row(11).find("30,000"), std::string::npos) << screen();
    EXPECT_EQ(screen().find("25,000"), std::string::npos) << screen();

    // The complete calculation is still to be run before printing.
    keys("F4");
    ASSERT_TRUE(waitFor("CALCULATION MUST BE DONE BEFORE PRINTING")) << screen();
    keys("Escape");
    ASSERT_TRUE(waitFor("Medical and Dental")) << screen();
    ASSERT_NO_FATAL_FAILURE(exitProgram());
}

TEST_F(TmuxLive, TheCalculationSaysInWordsThatThereAreNoMessages) {
    start();
    ASSERT_TRUE(waitFor("1993 v2.0"));
    ASSERT_NO_FATAL_FAILURE(makeReturn("NOMSG"));
    ASSERT_NO_FATAL_FAILURE(completeCalculation());
    ASSERT_TRUE(waitFor("COMPLETE TAX RETURN CALCULATION")) << screen();
    EXPECT_EQ(row(3), "The calculation is complete.  There are no messages.") << screen();
    EXPECT_EQ(row(4), "") << screen();

    // A return with a message lists it in its place instead.
    keys("M-1");
    keys("e");  // Form 1040 exemptions: line 6a taken back
    ASSERT_TRUE(waitFor("Exemptions")) << screen();
    keys("C-Home");
    type(" ");
    ASSERT_NO_FATAL_FAILURE(completeCalculation());
    ASSERT_TRUE(waitFor("Neither line 6a or line 33b checked")) << screen();
    EXPECT_EQ(screen().find("There are no messages"), std::string::npos) << screen();
    ASSERT_NO_FATAL_FAILURE(exitProgram());
}
