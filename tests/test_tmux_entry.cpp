// Entering and choosing in the real program in a real terminal (tmux):
// check boxes take X, and the print destination refuses a wrong letter
// with the choices. Each test has its own tmux server and working
// directory; all waits are bounded.
#include "tests/tmux_fixture.h"

namespace {

class TmuxEntry : public TmuxTest {};

TEST_F(TmuxEntry, CheckBoxesOfLines6aAnd6bTakeX) {
    start(80, 25);
    ASSERT_TRUE(waitFor("1993 v2.0"));
    ASSERT_NO_FATAL_FAILURE(createReturn("BOXES"));
    entries({"ANN & BOB LEE", "222-44-6666", "12 LAKE DR", "333-55-7777", "AUSTIN TX 78701", "N", "N", "ANN LEE",
             "NURSE", "BOB LEE", "TEACHER", "2"});
    keys("NPage");
    ASSERT_TRUE(waitFor("Yourself. If your parent")) << screen();
    type("x");  // 6a
    ASSERT_TRUE(waitFor(" 6a X Yourself")) << screen();
    type("Q");  // 6b: refused, with the check box message
    ASSERT_TRUE(waitFor("MUST BE \"X\", \"1\", or BLANK")) << screen();
    keys("Escape");
    // The box is gone and 6b is edited again (a letter sent at once after
    // ESC would be taken as Alt and the letter).
    ASSERT_TRUE(waitFor("  b   Spouse")) << screen();
    type("X");
    ASSERT_TRUE(waitFor("  b X Spouse")) << screen();
    // Both boxes count on the line of boxes checked.
    ASSERT_TRUE(waitFor("No. of boxes checked on 6a and 6b ...............   2")) << screen();
    ASSERT_NO_FATAL_FAILURE(exitProgram());
    expectTerminalRestored();
}

TEST_F(TmuxEntry, AWrongDestinationLetterIsRefusedWithTheChoices) {
    start(80, 25);
    ASSERT_TRUE(waitFor("1993 v2.0"));
    keys("M-p");
    keys("m");  // Print > Print Manual: no Screen choice
    ASSERT_TRUE(waitFor("Printer type selected")) << screen();
    keys("z");
    ASSERT_TRUE(waitFor("MUST BE \"P\", \"O\" or \"A\" (ESC TO CANCEL)")) << screen();
    keys("Escape");
    ASSERT_TRUE(waitFor("File-Append  _")) << screen();  // the letter was not echoed
    EXPECT_EQ(screen().find("MUST BE"), std::string::npos) << screen();
    keys("Enter");
    ASSERT_TRUE(waitFor("MUST BE \"P\", \"O\" or \"A\" (ESC TO CANCEL)")) << screen();
    keys("Escape");
    ASSERT_TRUE(waitFor("File-Append  _")) << screen();
    keys("Escape");  // cancels the print
    ASSERT_TRUE(waitFor("F10=MENU")) << screen();
    EXPECT_EQ(screen().find("Printer type selected"), std::string::npos) << screen();
    ASSERT_NO_FATAL_FAILURE(exitProgram());
    expectTerminalRestored();
}

// An empty input field shows where it is: a cyan background on the colour
// display, underlined on the monochrome one (option /B).
TEST_F(TmuxEntry, EmptyInputFieldsShowTheirExtent) {
    for (int mono : {0, 1}) {
        SCOPED_TRACE(mono ? "/B" : "colour");
        restart();
        start(80, 25, mono ? "/B" : "");
        ASSERT_TRUE(waitFor("1993 v2.0"));
        keys("M-o");
        keys("p");  // Other > Preparer Setup: the preparer number, empty, asked for on row 9
        ASSERT_TRUE(waitFor("F10=MENU")) << screen();
        std::string row = tmux("capture-pane -e -p -t t -S 9 -E 9");
        bool cyan = row.find("46m") != std::string::npos, underline = row.find("[4m") != std::string::npos ||
                                                                          row.find(";4m") != std::string::npos ||
                                                                          row.find("[4;") != std::string::npos;
        EXPECT_EQ(cyan, !mono) << row;
        EXPECT_EQ(underline, static_cast<bool>(mono)) << row;
        ASSERT_NO_FATAL_FAILURE(exitProgram());
    }
}

}  // namespace
