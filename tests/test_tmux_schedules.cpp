// Schedule D in the real program in a real terminal: tmux runs it, send-keys
// types and capture-pane reads the screen. A single return with a short-term
// loss over the 3,000 limit is made from the return list, calculated, and
// its Schedule D printed to a file with F4. Each test has its own tmux
// server and working directory; all waits are bounded.
#include "tests/tmux_fixture.h"

namespace {

class TmuxSchedules : public TmuxTest {};

// Wages 35,000 (withheld 4,500); 300 shares sold for 6,000 bought for
// 10,500, a loss of 4,500, and 1,200 carried over from 1992: line 8 (5,700),
// line 19 (3,000), Form 1040 line 13 (3,000). Taxable 35,000 - 3,000 -
// 3,700 - 2,350 = 25,950; Tax Table midpoint 25,975: 3,315 + 28 % of 3,875 =
// 4,400; 100 refunded.
TEST_F(TmuxSchedules, AShortTermLossFromTheReturnListToAPrintedScheduleD) {
    usePrinterType(10);  // IBM ProPrinter: a text printout
    start(80, 25);
    ASSERT_TRUE(waitFor("1993 v2.0"));
    ASSERT_NO_FATAL_FAILURE(createReturn("STLOSS"));
    entries({"LEE RIVERS", "333-44-5555", "2 BAY AVE", "", "TAMPA FL 33602", "N", "", "LEE RIVERS", "ANALYST", "", "",
             "1"});
    keys("NPage");
    type("Y");  // 6a
    ASSERT_NO_FATAL_FAILURE(firstW2({"T", "", "", "TECH CO", "", "35000.00", "", "4500.00", "35000.00", "2170.00",
                                     "35000.00", "507.50"}));
    keys("M-s");
    keys("d");  // Sched > Schedule D: the short-term part
    ASSERT_TRUE(waitFor("Part I  Short-Term")) << screen();
    entries({"300 SH TECH", "02/01/93", "11/01/93", "6000", "10500"});
    for (int i = 0; i < 19; i++) type("");  // to line 6 past the other input fields
    type("1200");
    ASSERT_TRUE(waitFor("5,700-")) << screen();
    EXPECT_NE(screen().find("1,200-"), std::string::npos) << screen();
    ASSERT_NO_FATAL_FAILURE(completeCalculation());
    keys("M-1");
    keys("i");  // Form 1040 income: line 13
    ASSERT_TRUE(waitFor("32,000")) << screen();
    EXPECT_NE(screen().find("3,000-"), std::string::npos) << screen();

    // F4 on the summary screen prints both pages of Schedule D to a file.
    keys("M-s");
    keys("d");
    ASSERT_TRUE(waitFor("Part I  Short-Term")) << screen();
    keys("NPage");
    keys("NPage");
    ASSERT_TRUE(waitFor("Part III  Summary")) << screen();
    ASSERT_NO_FATAL_FAILURE(printToFile("F4", "IBM ProPrinter", "SCHD.TXT"));
    ASSERT_TRUE(waitForFile("SCHD.TXT", "Schedule D (Form 1040) 1993")) << screen();
    ASSERT_TRUE(waitFor("Part III  Summary")) << screen();
    std::string printed = readBytes(dir + "/SCHD.TXT");
    EXPECT_NE(printed.find("SCHEDULE D (Form 1040)  Capital Gains and Losses"), std::string::npos);
    EXPECT_NE(printed.find("LEE RIVERS"), std::string::npos);
    EXPECT_NE(printed.find("300 SH TECH"), std::string::npos);
    EXPECT_NE(printed.find("(4,500)"), std::string::npos);
    EXPECT_NE(printed.find("(1,200)"), std::string::npos);
    EXPECT_NE(printed.find("(5,700)"), std::string::npos);
    EXPECT_NE(printed.find("(3,000)"), std::string::npos);
    EXPECT_EQ(printed.find("(Continued, Page 2)"), std::string::npos) << "no continuation rows, no page 2";
    EXPECT_EQ(printed.substr(printed.size() - 7), "\r\f\x1b-0\x1b" "F") << "the page end, then the closing codes";

    ASSERT_NO_FATAL_FAILURE(exitProgram());
    expectTerminalRestored();
}

}  // namespace
