// Help and the manual in the real program under tmux: F1 on a data screen
// while a field is being typed opens the manual at that form's section and
// ESC comes back to the field with the typing kept; in the manual "/" finds
// a phrase, N the next line with it, and C lists the headings to jump to.
#include <sstream>

#include "tests/tmux_fixture.h"

namespace {

class TmuxHelp : public TmuxTest {
  protected:
    std::vector<std::string> lines() {
        std::vector<std::string> rows;
        std::istringstream in(screen());
        for (std::string l; std::getline(in, l);) rows.push_back(l);
        return rows;
    }

    // Waits until row line r of the manual's window (screen row 3 + r)
    // begins with text, just inside the frame.
    bool waitForWindowLine(int r, const std::string &text, int seconds = 10) {
        const size_t row = static_cast<size_t>(3 + r);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::vector<std::string> rows = lines();
            if (rows.size() > row && rows[row].find("\u2551" + text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }

    // A return whose taxpayer screen is filled in, so that it can be left.
    void returnToWorkIn() {
        start();
        ASSERT_TRUE(waitFor("1993 v2.0")) << screen();
        ASSERT_NO_FATAL_FAILURE(createReturn("HELP"));
        entries({"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL", "N", "", "PAT LEE", "CLERK", "", "", "1"});
    }
};

TEST_F(TmuxHelp, F1OnADataScreenOpensItsSectionAndEscReturnsToTheField) {
    ASSERT_NO_FATAL_FAILURE(returnToWorkIn());
    keys("M-s");
    keys("a");  // Schedule A, medical and dental expenses
    ASSERT_TRUE(waitFor("F1=HELP")) << screen();
    ASSERT_TRUE(waitForCursor(4, 5)) << screen();
    tmux("send-keys -t t -l 'DR WELBY'");  // typed, not yet ended
    ASSERT_TRUE(waitForCursor(12, 5)) << screen();
    std::vector<std::string> before = lines();

    keys("F1");
    ASSERT_TRUE(waitFor("View Manual")) << screen();
    ASSERT_TRUE(waitForWindowLine(0, "Schedule A: AM to AW")) << screen();
    EXPECT_NE(screen().find("AM  Up to four medical and dental items"), std::string::npos) << screen();
    EXPECT_NE(screen().find("/=SEARCH"), std::string::npos) << screen();

    keys("Escape");
    ASSERT_TRUE(waitGone("View Manual")) << screen();
    ASSERT_TRUE(waitForCursor(4, 5)) << screen();  // the same field, editing again
    std::vector<std::string> after = lines();
    ASSERT_EQ(after.size(), before.size()) << screen();
    for (size_t r = 0; r < before.size(); r++)
        if (r != 1) EXPECT_EQ(after[r], before[r]) << "row " << r;  // row 1: the record is now marked changed
    EXPECT_NE(after[5].find("DR WELBY"), std::string::npos) << screen();

    // The entry is the record's: it is still there after another screen.
    keys("NPage");
    ASSERT_TRUE(waitGone("DR WELBY")) << screen();
    keys("PPage");
    ASSERT_TRUE(waitFor("DR WELBY")) << screen();
    ASSERT_NO_FATAL_FAILURE(exitProgram());
}

TEST_F(TmuxHelp, SlashFindsAPhraseInTheManualAndTheContentsJumpToAChapter) {
    start();
    ASSERT_TRUE(waitFor("1993 v2.0")) << screen();
    keys("M-a");
    keys("v");
    ASSERT_TRUE(waitFor("O R V A T A / 1 0 4 0")) << screen();
    EXPECT_NE(screen().find("/=SEARCH  N=NEXT  C=CONTENTS  ESC"), std::string::npos) << screen();

    tmux("send-keys -t t -l /");
    ASSERT_TRUE(waitFor("Search for:")) << screen();
    type("journal");  // in the table of files, the first line it is on comes first
    ASSERT_TRUE(waitForWindowLine(0, "   NAME.T93-journal  beside its return")) << screen();
    keys("n");  // the next line with it is below the window
    ASSERT_TRUE(waitForWindowLine(0, "whole: meanwhile the old contents are kept in the journal")) << screen();

    tmux("send-keys -t t -l /");
    ASSERT_TRUE(waitFor("Search for:")) << screen();
    type("no such words");
    ASSERT_TRUE(waitFor("\"no such words\" NOT FOUND IN THE MANUAL")) << screen();
    keys("Escape");
    ASSERT_TRUE(waitGone("NOT FOUND")) << screen();
    EXPECT_TRUE(waitForWindowLine(0, "whole: meanwhile the old contents are kept in the journal")) << screen();

    keys("c");  // the contents, the pointer on the section being read
    ASSERT_TRUE(waitFor(" Contents ")) << screen();
    ASSERT_TRUE(waitFor("->    How your work is kept safe")) << screen();
    keys("Home");
    ASSERT_TRUE(waitFor("->CONTENTS")) << screen();
    keys("Down");
    ASSERT_TRUE(waitFor("->1. GETTING STARTED")) << screen();
    keys("Enter");
    ASSERT_TRUE(waitFor("View Manual")) << screen();
    ASSERT_TRUE(waitForWindowLine(0, "1. GETTING STARTED")) << screen();
    ASSERT_TRUE(waitForWindowLine(1, "==================")) << screen();

    keys("Escape");
    ASSERT_TRUE(waitGone("View Manual")) << screen();
    ASSERT_TRUE(waitFor("F10=MENU")) << screen();
    ASSERT_NO_FATAL_FAILURE(exitProgram());
}

}  // namespace
