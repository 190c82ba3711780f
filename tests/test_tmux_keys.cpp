// The keys of the key table in the real program under the terminal types
// users run it with (xterm, xterm-256color, screen-256color, tmux-256color,
// linux): Home, End, PgUp, PgDn, Del, F1-F12 and Shift-Tab in a field, a
// menu, the list window, the print preview and the manual viewer, as tmux
// sends them, and a few other terminals' sequences typed as bytes. Keys
// without a task there must leave everything as it was: after them a key
// with a visible effect shows that they were read, and nothing was typed.
#include <fstream>

#include "tests/tmux_fixture.h"

namespace {

class TmuxKeys : public TmuxTest {
  protected:
    std::string line(int row) {
        std::istringstream lines(screen());
        std::string l;
        for (int i = 0; i <= row && std::getline(lines, l); i++) {
        }
        return l;
    }

    void bytes(const std::string &b) { tmux("send-keys -t t -l '" + b + "'"); }

    // The manual's last line with text, as the viewer shows it at the end.
    static std::string lastManualLine() {
        std::ifstream f(std::string(ORVATA_SOURCE_DIR) + "/data/ORVA93.MAN");
        std::string l, last;
        while (std::getline(f, l)) {
            while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
            if (!l.empty()) last = l;
        }
        return last.substr(0, 68);
    }

    void walk(const std::string &term);
};

const char *const AllFunctionKeys = "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12";

void TmuxKeys::walk(const std::string &term) {
    if (system(("infocmp " + term + " >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "no terminal description for " << term;
    start(80, 25, "", "TERM=" + term);
    ASSERT_TRUE(waitFor("1993 v2.0")) << screen();

    // A return to work in, its taxpayer screen filled in.
    ASSERT_NO_FATAL_FAILURE(createReturn("KEYS"));
    entries({"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL", "N", "", "PAT LEE", "CLERK", "", "", "1"});

    {
        SCOPED_TRACE("in a field: the taxpayer's name");
        keys("C-Home");  // the first field
        ASSERT_TRUE(waitForCursor(12, 4)) << screen();
        keys("End");
        bytes("S");
        keys("Home DC Enter");  // PAT LEE, S after the end, the first letter deleted
        ASSERT_TRUE(waitFor(" Name(s)    AT LEES ")) << screen();
        keys("BTab");
        ASSERT_TRUE(waitForCursor(12, 4)) << screen();
        // F1: the manual at this screen's section, ESC back to the field.
        keys("F1");
        ASSERT_TRUE(waitFor("Taxpayer information: TPI")) << screen();
        keys("Escape");
        ASSERT_TRUE(waitGone("Taxpayer information: TPI")) << screen();
        EXPECT_TRUE(waitForCursor(12, 4)) << screen();
        // Keys without a command on a data screen (F9 goes back to this
        // same screen, the only one seen), F8's index left with ESC; then
        // F3's question.
        keys("F5 F6 F7 F9 F11 F12");
        keys("F8 Escape");
        keys("F3");
        ASSERT_TRUE(waitFor("IF SURE TYPE")) << screen();
        keys("Escape");
        ASSERT_TRUE(waitGone("IF SURE TYPE")) << screen();
        EXPECT_EQ(line(4).substr(0, 20), " Name(s)    AT LEES ") << screen();
        EXPECT_TRUE(waitForCursor(12, 4)) << screen();
        keys("F4");  // printing, refused before the calculation
        ASSERT_TRUE(waitFor("CALCULATION MUST BE DONE BEFORE PRINTING")) << screen();
        keys("Escape");
        ASSERT_TRUE(waitGone("CALCULATION MUST BE DONE")) << screen();
        keys("F10");
        ASSERT_TRUE(waitFor("MAKE A SELECTION")) << screen();
        keys("Escape");
        ASSERT_TRUE(waitGone("MAKE A SELECTION")) << screen();
        keys("NPage");
        ASSERT_TRUE(waitFor("Yourself")) << screen();
        keys("PPage");
        ASSERT_TRUE(waitFor(" Name(s)    AT LEES ")) << screen();
        EXPECT_EQ(screen().find("Yourself"), std::string::npos) << screen();
    }

    {
        SCOPED_TRACE("in the list window: the return list");
        for (int i = 1; i <= 20; i++) {
            char name[16];
            snprintf(name, sizeof name, "A%02d.T93", i);
            runCommand("cp " + dir + "/KEYS.T93 " + dir + "/" + name);
        }
        keys("F2");  // on the taxpayer screen: the return list
        ASSERT_TRUE(waitFor("->A01")) << screen();
        keys("End");
        ASSERT_TRUE(waitFor("->KEYS")) << screen();
        keys("PPage");
        ASSERT_TRUE(waitFor("->A16")) << screen();
        keys("Home");
        ASSERT_TRUE(waitFor("->A01")) << screen();
        keys("NPage");
        ASSERT_TRUE(waitFor("->A06")) << screen();
        keys(std::string(AllFunctionKeys) + " DC BTab");
        keys("Down");
        ASSERT_TRUE(waitFor("->A07")) << screen();
        EXPECT_NE(screen().find("or enter existing or new file name:                         "), std::string::npos)
            << "nothing typed into the name line\n" << screen();
        keys("End");
        ASSERT_TRUE(waitFor("->KEYS")) << screen();
        keys("Enter");
        ASSERT_TRUE(waitFor(" Name(s)    AT LEES ")) << screen();
    }

    {
        SCOPED_TRACE("in a menu: Go");
        keys("M-g");
        ASSERT_TRUE(waitFor("\u25baSubject Index")) << screen();
        keys("Home End PPage NPage DC BTab F2 F3 F4 F5 F6 F7 F8 F9 F11 F12");
        keys("Down");
        ASSERT_TRUE(waitFor("\u25baAnother Instance of Form")) << screen();
        keys("F1");
        ASSERT_TRUE(waitFor("You may need more than one instance of certain forms")) << screen();
        keys("Escape");  // closes the help box only: the pull-down stays
        ASSERT_TRUE(waitGone("You may need more than one instance")) << screen();
        EXPECT_NE(screen().find("\u25baAnother Instance of Form"), std::string::npos) << screen();
        keys("F10");  // the bar again, its pull-down closed
        ASSERT_TRUE(waitGone("Another Instance of Form")) << screen();
        EXPECT_NE(screen().find("MAKE A SELECTION"), std::string::npos) << screen();
        keys("Escape");
        ASSERT_TRUE(waitGone("MAKE A SELECTION")) << screen();
        EXPECT_EQ(line(4).substr(0, 20), " Name(s)    AT LEES ") << screen();
    }

    {
        SCOPED_TRACE("in the manual viewer");
        const std::string title = "O R V A T A / 1 0 4 0", last = lastManualLine();
        keys("M-a");
        keys("v");  // where F1 left it
        ASSERT_TRUE(waitFor("Taxpayer information: TPI")) << screen();
        keys("Home");
        ASSERT_TRUE(waitFor(title)) << screen();
        keys("End");
        ASSERT_TRUE(waitFor(last)) << screen();
        keys("Home");
        ASSERT_TRUE(waitFor(title)) << screen();
        keys("NPage");
        ASSERT_TRUE(waitGone(title)) << screen();
        keys("PPage");
        ASSERT_TRUE(waitFor(title)) << screen();
        keys(std::string(AllFunctionKeys) + " DC BTab");
        keys("End");
        ASSERT_TRUE(waitFor(last)) << screen();
        EXPECT_NE(screen().find("View Manual"), std::string::npos) << screen();
        // Other terminals' sequences as bytes: rxvt's Home and End, the
        // Linux console's and PuTTY's F1, xterm's Ctrl-F1 (no such key).
        bytes("\x1b[7~");
        ASSERT_TRUE(waitFor(title)) << screen();
        bytes("\x1b[8~");
        ASSERT_TRUE(waitFor(last)) << screen();
        bytes("\x1b[[A\x1b[11~\x1b[1;5P");
        bytes("\x1b[1~");
        ASSERT_TRUE(waitFor(title)) << screen();
        EXPECT_NE(screen().find("View Manual"), std::string::npos) << screen();
        keys("Escape");
        ASSERT_TRUE(waitGone("View Manual")) << screen();
        EXPECT_EQ(line(4).substr(0, 20), " Name(s)    AT LEES ") << screen();
    }

    {
        SCOPED_TRACE("in the print preview: the full return");
        ASSERT_NO_FATAL_FAILURE(completeCalculation());
        keys("M-p");
        keys("f");  // Print > Full Tax Return
        ASSERT_TRUE(waitFor("Printer type selected")) << screen();
        keys("s");  // to the screen
        ASSERT_TRUE(waitFor("END=page  ESC=quit")) << screen();
        ASSERT_TRUE(waitFor("OMB No. 1545-0074")) << screen();
        keys(std::string("Home PPage DC BTab ") + AllFunctionKeys);
        keys("End");  // the rest of the page: on to page 2
        ASSERT_TRUE(waitFor("(Continued, Page 2)")) << screen();
        EXPECT_EQ(screen().find("OMB No. 1545-0074"), std::string::npos) << screen();
        std::string page2 = screen();
        keys("NPage");  // a screenful more
        ASSERT_TRUE(waitGone("(Continued, Page 2)")) << screen();
        EXPECT_NE(screen(), page2);
        keys("Escape");
        ASSERT_TRUE(waitGone("ESC=quit")) << screen();
        ASSERT_TRUE(waitFor("F4=PRINT")) << screen();
    }

    ASSERT_NO_FATAL_FAILURE(exitProgram());
    expectTerminalRestored();
}

}  // namespace

TEST_F(TmuxKeys, UnderXterm) { walk("xterm"); }
TEST_F(TmuxKeys, UnderXterm256color) { walk("xterm-256color"); }
TEST_F(TmuxKeys, UnderScreen256color) { walk("screen-256color"); }
TEST_F(TmuxKeys, UnderTmux256color) { walk("tmux-256color"); }
TEST_F(TmuxKeys, UnderLinux) { walk("linux"); }
