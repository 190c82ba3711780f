// Command line, today's date text and the exit codes of the orderly exit.
#include <vector>

#include "shell/startup.h"
#include "tests/harness.h"

struct ArgsCase {
    const char *name;
    std::vector<const char *> args;
    bool help, mono;
    int mouse;
};

TEST(CommandLine, ScanStopsAtTheFirstNonOption) {
    const ArgsCase cases[] = {
        {"none", {}, false, false, 0},
        {"slash_b", {"/b"}, false, true, 0},
        {"dash_B", {"-B"}, false, true, 0},
        {"unknown_letter_ignored", {"/X"}, false, false, 0},
        {"file_name_ends_scan", {"/B", "MYFILE", "/N"}, false, true, 0},
        {"later_mouse_option_wins", {"/N", "-m"}, false, false, 1},
        {"never_probe", {"/M", "/n"}, false, false, -1},
        {"help", {"/?"}, true, false, 0},
        {"help_after_b", {"-b", "-?"}, true, true, 0},
        {"help_after_file_ignored", {"x", "/?"}, false, false, 0},
    };
    for (const ArgsCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char *> argv = {"orvata"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CommandLine cl = parseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(cl.help, c.help);
        EXPECT_EQ(cl.monochrome, c.mono);
        EXPECT_EQ(cl.mouse, c.mouse);
    }
}

TEST(TodayText, YearOfTheCenturyKeepsEightCharacters) {
    struct Case {
        int y, m, d;
        const char *text;
    } cases[] = {{1993, 12, 31, "12/31/93"}, {1999, 1, 2, "01/02/99"}, {2000, 2, 29, "02/29/00"}, {2026, 12, 22, "12/22/26"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        formatToday(c.y, c.m, c.d);
        EXPECT_STREQ(TodayText, c.text);
    }
}

static int closed;
static void countClose() { closed++; }

TEST_F(Headless, QuitProgramRunsClosersAndMapsTheRequestToTheExitCode) {
    addExitCloser(countClose);
    addExitCloser(countClose);  // registered once
    struct Case {
        int request, code;
    } cases[] = {{1, 0}, {-1, 1}, {-143, 143}};
    for (const auto &c : cases) {
        closed = 0;
        try {
            quitProgram(c.request);
            FAIL();
        } catch (const ProgramExit &e) {
            EXPECT_EQ(e.code, c.code);
        }
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(headlessCursorRow(), 23);
        EXPECT_EQ(headlessCursorCol(), 0);
        EXPECT_EQ(headlessCursorShape(), StartupCursorShape);
    }
}
