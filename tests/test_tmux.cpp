// The real program in a real terminal (tmux): start-up and exit, signals,
// the small-terminal wait, monochrome, every pull-down and screen, a return
// entered and found again after a restart, and the manual.
#include "core/screentable.h"
#include "tests/tmux_fixture.h"

namespace {
class Tmux : public TmuxTest {};

// The row of a screen in the program's table, -1 when there is none.
int rowOf(const char *name) {
    std::string padded = name;
    padded.resize(5, ' ');
    for (int i = 0; i < ScreenCount; i++)
        if (padded == ScreenTable[i].name) return i;
    return -1;
}
}  // namespace

TEST_F(Tmux, HelpOptionPrintsFourLinesAndExitsZero) {
    start(80, 25, "/? > help.txt");
    ASSERT_TRUE(waitExit());
    EXPECT_EQ(exitCode(), 0);
    EXPECT_EQ(readBytes(dir + "/help.txt"),
              "Command Line Options (may be upper or lower case):\n"
              "    /B   Start program in black & white mode (monochrome)\n"
              "    /M   Always use the mouse, even on a Linux kernel before 3.0\n"
              "    /N   Leave the mouse to the terminal (for selecting and copying text)\n");
}

TEST_F(Tmux, StartsAndLeavesTheTerminalAsItWas) {
    for (int size : {0, 1}) {
        SCOPED_TRACE(size ? "120x40" : "80x25");
        if (size) {
            restart();
        }
        start(size ? 120 : 80, size ? 40 : 25);
        ASSERT_TRUE(waitFor("1993 v2.0")) << screen();
        // The screen sits at the top left: the version text ends at column 79.
        std::string s = screen();
        std::istringstream lines(s);
        std::string line0, line1;
        std::getline(lines, line0);
        std::getline(lines, line1);
        EXPECT_EQ(line1.find("1993 v2.0"), 71u) << s;
        EXPECT_NE(line0.find("\u25bc\u25bc  \u25b2\u25b2"), std::string::npos) << "paging arrows drawn in Unicode";
        keys("M-f");  // File > Exit
        ASSERT_TRUE(waitFor("Access Return")) << screen();
        keys("x");
        ASSERT_TRUE(waitExit()) << screen();
        EXPECT_EQ(exitCode(), 0);
        expectTerminalRestored();
    }
}

TEST_F(Tmux, NoAtTheExitQuestionStays) {
    start(80, 25);
    ASSERT_TRUE(waitFor("1993 v2.0"));
    keys("M-o");  // Other > Complete Calculation: no return is open
    keys("c");
    ASSERT_TRUE(waitFor("Tax return file name")) << screen();  // the return list, left with ESC
    keys("Escape");
    ASSERT_TRUE(waitFor("YOU MUST SELECT A TAXPAYER")) << screen();
    keys("Escape");
    keys("NPage");  // the last row: the exit screen asks
    ASSERT_TRUE(waitFor("Exit to Operating System")) << screen();
    EXPECT_NE(screen().find("\u2554\u2550\u2550"), std::string::npos) << "double frame drawn in Unicode";
    keys("n");
    // Waited for by the clock until the question is gone, not for a fixed time.
    auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (screen().find("Exit to Operating System") != std::string::npos && std::chrono::steady_clock::now() < gone)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(screen().find("Exit to Operating System"), std::string::npos);
    EXPECT_TRUE(readBytes(dir + "/code").empty());
    keys("C-c");  // Ctrl-C never ends the program: the keys after it are still taken
    keys("PPage");
    keys("NPage");
    ASSERT_TRUE(waitFor("Exit to Operating System")) << screen();
    EXPECT_TRUE(readBytes(dir + "/code").empty());
    keys("Y");
    ASSERT_TRUE(waitExit());
    EXPECT_EQ(exitCode(), 0);
}

TEST_F(Tmux, TerminationSignalsRestoreTheTerminal) {
    for (const char *sig : {"TERM", "HUP"}) {
        SCOPED_TRACE(sig);
        restart();
        start(80, 25);
        ASSERT_TRUE(waitFor("1993 v2.0"));
        int pid = programPid();
        ASSERT_GT(pid, 0);
        if (system(("kill -" + std::string(sig) + " " + std::to_string(pid)).c_str())) {
        }
        ASSERT_TRUE(waitExit());
        EXPECT_EQ(exitCode(), std::string(sig) == "TERM" ? 143 : 129);
        expectTerminalRestored();
    }
}

TEST_F(Tmux, SmallTerminalWaitsUntilEnlarged) {
    start(60, 20);
    ASSERT_TRUE(waitFor("of at least 80 columns by 25 rows.")) << screen();
    keys("z");  // keys are not acted on while the screen does not fit
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    tmux("resize-window -t t -x 80 -y 25");
    ASSERT_TRUE(waitFor("1993 v2.0")) << screen();
    EXPECT_EQ(screen().find("Press F10, or Alt-letter"), std::string::npos) << screen();
    keys("z");  // now a key shows the information screen's help
    ASSERT_TRUE(waitFor("Press F10, or Alt-letter")) << screen();
    ASSERT_NO_FATAL_FAILURE(exitProgram());
}

TEST_F(Tmux, MonochromeModeUsesReverseAndNoColours) {
    for (int mono : {0, 1}) {
        SCOPED_TRACE(mono ? "/B" : "colour");
        restart();
        start(80, 25, mono ? "/B" : "");
        ASSERT_TRUE(waitFor("1993 v2.0"));
        std::string styled = tmux("capture-pane -e -p -t t");
        // The menu bar is black on light grey: a colour pair, or reverse video.
        bool greyBackground = styled.find("\x1b[47m") != std::string::npos;
        bool reverse = styled.find("\x1b[7m") != std::string::npos;
        EXPECT_EQ(greyBackground, !mono) << styled;
        EXPECT_EQ(reverse, static_cast<bool>(mono)) << styled;
        keys("M-f");
        keys("x");
        ASSERT_TRUE(waitExit());
    }
}

TEST_F(Tmux, WalkTheScreensAndOpenEveryPullDown) {
    start(80, 25);
    ASSERT_TRUE(waitFor("1993 v2.0"));
    struct Title {
        const char *key, *item;
    } titles[] = {
        {"M-a", "Sign On Screen"}, {"M-f", "Access Return"},     {"M-1", "Taxpayer Name/address"},
        {"M-s", "Itemized Deductions"}, {"M-r", "Employee Business Expense"}, {"M-w", "W-2 Forms"},
        {"M-p", "Current Form Only"},   {"M-o", "Complete Calculation"},      {"M-g", "Subject Index"},
    };
    for (const Title &t : titles) {
        SCOPED_TRACE(t.key);
        keys(t.key);
        ASSERT_TRUE(waitFor(t.item)) << screen();
        keys("Escape");
        ASSERT_TRUE(waitFor("F10=MENU")) << screen();
        EXPECT_EQ(screen().find(t.item), std::string::npos) << screen();
    }
    // Every screen in turn, counted from the screen table; the first data
    // screen without a return shows the return list and, after ESC there,
    // says so once.
    int firstData = 0;
    while (firstData < ScreenCount && ScreenTable[firstData].type != 'S') firstData++;
    ASSERT_LT(firstData, LastScreen);
    for (int i = 0; i < firstData; i++) keys("NPage");
    ASSERT_TRUE(waitFor("Tax return file name")) << screen();  // the return list, left with ESC
    keys("Escape");
    ASSERT_TRUE(waitFor("YOU MUST SELECT A TAXPAYER")) << screen();
    keys("Escape");
    for (int i = firstData; i < LastScreen; i++) keys("NPage");  // to the last row
    ASSERT_TRUE(waitFor("Exit to Operating System")) << screen();
    keys("y");
    ASSERT_TRUE(waitExit()) << screen();
    EXPECT_EQ(exitCode(), 0);
    expectTerminalRestored();
}

// A return made in the real program: the return list, the taxpayer screen,
// two W-2 forms, a walk to page 2 of Form 1040, the complete calculation from
// the menu; then the program is left, started again, and the return is found
// as it was.
TEST_F(Tmux, AReturnEnteredCalculatedAndFoundAgainAfterARestart) {
    start(80, 25);
    ASSERT_TRUE(waitFor("1993 v2.0"));
    ASSERT_NO_FATAL_FAILURE(createReturn("TMUXRET"));
    entries({"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL", "N", "", "PAT LEE", "CLERK", "", "", "1"});
    keys("NPage");
    type("Y");  // 6a
    ASSERT_NO_FATAL_FAILURE(firstW2({"T", "", "", "ACME CORP", "", "25000.00", "", "3000.00", "25000.00", "1550.00",
                                     "25000.00", "362.50"}));
    keys("F2");
    ASSERT_TRUE(waitFor("ACME CORP")) << screen();  // the instance list
    type("B");
    entries({"T", "", "", "BETA LLC", "", "8000.50", "", "900.25", "8000.50", "496.03", "8000.50", "116.01"});
    int w2 = rowOf("W2"), p = rowOf("P");
    ASSERT_GE(w2, 0);
    ASSERT_LT(w2, p);
    for (int i = w2; i < p; i++) keys("NPage");  // W2 to P, screen by screen
    ASSERT_TRUE(waitFor("AMOUNT YOU OWE")) << screen();
    ASSERT_NO_FATAL_FAILURE(completeCalculation());
    keys("M-1");
    keys("p");
    ASSERT_TRUE(waitFor("4,680")) << screen();
    EXPECT_NE(screen().find("780"), std::string::npos) << screen();
    ASSERT_NO_FATAL_FAILURE(exitProgram());
    expectTerminalRestored();

    // The program again, in the same directory.
    restart();
    start(80, 25);
    ASSERT_TRUE(waitFor("1993 v2.0"));
    keys("M-f");
    keys("a");
    ASSERT_TRUE(waitFor("TMUXRET")) << screen();
    keys("Enter");  // the highlighted return
    ASSERT_TRUE(waitFor("PAT LEE")) << screen();
    EXPECT_NE(screen().find("123-45-6789"), std::string::npos) << screen();
    keys("M-1");
    keys("p");
    ASSERT_TRUE(waitFor("4,680")) << screen();
    EXPECT_NE(screen().find("780"), std::string::npos) << screen();
    keys("M-w");
    keys("w");  // a new run starts on the first W-2
    ASSERT_TRUE(waitFor("ACME CORP")) << screen();
    EXPECT_NE(screen().find("25,000.00"), std::string::npos) << screen();
    keys("F2");  // both are listed
    ASSERT_TRUE(waitFor("BETA LLC")) << screen();
    keys("Escape");
    keys("Escape");
    ASSERT_NO_FATAL_FAILURE(exitProgram());
}

// The manual in the real program: shown in the viewer, paged, left with ESC,
// then printed to a file with its numbered pages and no form feed at the end.
TEST_F(Tmux, TheManualIsShownAndPrintedToAFile) {
    usePrinterType(0);  // a text printer without codes
    start(80, 25);
    ASSERT_TRUE(waitFor("1993 v2.0"));
    keys("M-a");
    keys("v");  // About > View Manual on Screen
    ASSERT_TRUE(waitFor("O R V A T A / 1 0 4 0")) << screen();
    ASSERT_TRUE(waitFor("USER MANUAL")) << screen();
    keys("NPage");
    keys("NPage");
    ASSERT_TRUE(waitFor("CONTENTS") || waitFor("Contents")) << screen();
    keys("Escape");
    ASSERT_TRUE(waitFor("F10=MENU")) << screen();
    keys("M-p");
    keys("m");  // Print > Print Manual
    ASSERT_TRUE(waitFor("File-Overwrite")) << screen();
    keys("o");  // to a file, overwriting
    ASSERT_TRUE(waitFor("FILE NAME")) << screen();
    tmux("send-keys -t t -l MANUAL.TXT");
    keys("Enter");
    // Printing has ended when the status line is gone and the file stops growing.
    std::string printed;
    for (int i = 0; i < 200; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::string now = readBytes(dir + "/MANUAL.TXT");
        if (!now.empty() && now == printed && screen().find("PRINTING NOW IN PROGRESS") == std::string::npos) break;
        printed = now;
    }
    ASSERT_GT(printed.size(), 50000u);
    EXPECT_NE(printed.find("IRS REQUIREMENTS"), std::string::npos);
    EXPECT_NE(printed.find("Page 1"), std::string::npos);
    EXPECT_NE(printed.back(), '\f');  // the last page ends without a form feed
    ASSERT_NO_FATAL_FAILURE(exitProgram());
}

// Left-button presses reported by the terminal arrive as clicks on cells: a
// click on the bar's "File" opens it, a click on "Exit" leaves the program.
TEST_F(Tmux, MouseClicksOpenTheMenuAndChooseAnItem) {
    start(80, 25);
    ASSERT_TRUE(waitFor("1993 v2.0"));
    auto click = [&](int col, int row) {  // SGR mouse report, 1-based
        std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
        tmux("send-keys -t t -l '\x1b[<0;" + at + "M'");
        tmux("send-keys -t t -l '\x1b[<0;" + at + "m'");
    };
    click(9, 0);  // "File" on the menu bar
    ASSERT_TRUE(waitFor("Access Return")) << screen();
    click(9, 5);  // its fourth item, "Exit"
    ASSERT_TRUE(waitExit()) << screen();
    EXPECT_EQ(exitCode(), 0);
}

// Outside a UTF-8 locale the frames are drawn with the terminal's own
// line-drawing characters rather than characters it cannot show.
TEST_F(Tmux, FramesUseLineDrawingOutsideAUtf8Locale) {
    start(80, 25, "", "LANG=C");
    ASSERT_TRUE(waitFor("1993 v2.0"));
    keys("M-f");
    ASSERT_TRUE(waitFor("Access Return")) << screen();
    // tmux shows line-drawing cells by their character-set letters: the
    // pull-down's top edge and joins are l, v, q and k.
    EXPECT_NE(screen().find("lvqqqqvqqqqqqqqqk"), std::string::npos) << screen();
    std::istringstream lines(screen());
    std::string line;
    for (int i = 0; i < 7 && std::getline(lines, line); i++) EXPECT_EQ(line.find('?'), std::string::npos) << line;
    keys("x");
    ASSERT_TRUE(waitExit()) << screen();
    EXPECT_EQ(exitCode(), 0);
}
