// Form 8615 in the real program in a real terminal: tmux runs it, send-keys
// types and capture-pane reads the screen. A child's return is made from
// the return list, its interest taxed at the parent's rate, calculated, and
// Form 8615 printed to a file with F4. Each test has its own tmux server
// and working directory; all waits are bounded.
#include "tests/tmux_fixture.h"

namespace {

class TmuxForms : public TmuxTest {};

// A child claimed by the parents (33b), 3,000 of interest: taxable income
// 3,000 - 600 = 2,400. The parents file jointly: taxable income 50,000, tax
// 9,210. Form 8615: line 8 = 51,800, tax on it 9,714, line 13 = 504; line
// 15 = 92 (the tax on 600), line 16 = 596; line 17 = 362 (the tax on 2,400);
// line 18 = 596, the tax of Form 1040 line 38.
TEST_F(TmuxForms, AChildsReturnFromTheReturnListToAPrintedForm8615) {
    usePrinterType(10);  // IBM ProPrinter: a text printout
    start(80, 25);
    ASSERT_TRUE(waitFor("1993 v2.0"));
    ASSERT_NO_FATAL_FAILURE(createReturn("KIMROE"));
    entries({"KIM ROE", "222-44-6666", "12 LAKE DR", "", "AUSTIN TX 78701", "N", "", "KIM ROE", "STUDENT", "", "",
             "1"});
    keys("NPage");
    type("N");  // 6a: the parents claim the child
    keys("M-1");
    keys("t");  // Form 1040 tax computation
    ASSERT_TRUE(waitFor("Tax Computation")) << screen();
    entries({"", "", "", "", "Y"});  // 33b
    keys("M-s");
    keys("b");  // Sched > Schedule B
    ASSERT_TRUE(waitFor("Name of payer")) << screen();
    entries({"FIRST BANK", "", "3000"});
    keys("NPage");
    keys("NPage");
    ASSERT_TRUE(waitFor("Part III")) << screen();
    entries({"N", "", "N"});
    keys("M-r");
    keys("i");  // Forms > 8615
    ASSERT_TRUE(waitFor("Tax for Children Under Age 14")) << screen();
    entries({"PAT ROE", "111-22-3333", "2"});
    keys("NPage");
    ASSERT_TRUE(waitFor("Tentative Tax Based on the Tax Rate of the Parent")) << screen();
    entries({"50000", "", "", "", "9210"});
    ASSERT_NO_FATAL_FAILURE(completeCalculation());
    keys("M-1");
    keys("t");
    ASSERT_TRUE(waitFor("Tax Computation")) << screen();
    ASSERT_TRUE(waitFor("2,400")) << screen();
    EXPECT_NE(screen().find("596"), std::string::npos) << screen();

    // F4 on the second screen of Form 8615 prints the form to a file.
    keys("M-r");
    keys("i");
    ASSERT_TRUE(waitFor("Tax for Children Under Age 14")) << screen();
    keys("NPage");
    ASSERT_TRUE(waitFor("9,714")) << screen();
    ASSERT_NO_FATAL_FAILURE(printToFile("F4", "IBM ProPrinter", "F8615.TXT"));
    ASSERT_TRUE(waitForFile("F8615.TXT", "line 38. Be sure to check the box")) << screen();
    ASSERT_TRUE(waitFor("Tentative Tax Based on the Tax Rate of the Parent")) << screen();
    std::string printed = readBytes(dir + "/F8615.TXT");
    EXPECT_NE(printed.find("Form 8615     Tax for Children Under Age 14"), std::string::npos);
    EXPECT_NE(printed.find("KIM ROE"), std::string::npos);
    EXPECT_NE(printed.find("PAT ROE"), std::string::npos);
    EXPECT_NE(printed.find("[\x1b" "EX\x1b" "F] Married filing jointly"), std::string::npos) << "the parent's status";
    EXPECT_NE(printed.find("51,800."), std::string::npos);
    EXPECT_NE(printed.find("9,714."), std::string::npos);
    EXPECT_NE(printed.find("596."), std::string::npos);
    EXPECT_EQ(printed.substr(printed.size() - 7), "\r\f\x1b-0\x1b" "F") << "the page end, then the closing codes";

    ASSERT_NO_FATAL_FAILURE(exitProgram());
    expectTerminalRestored();
}

}  // namespace
