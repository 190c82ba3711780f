// Business income in the real program in a real terminal: a return made
// through the return list, two Schedule C businesses entered and listed
// with F2, a Form 8829 for one of them, the complete calculation, and the
// Schedule C and Schedule SE printed to files with F4 and checked.
#include "tests/tmux_fixture.h"

namespace {

class TmuxBusiness : public TmuxTest {};

}  // namespace

// Business A: receipts 30,000, advertising 2,000: line 29 28,000. Its Form
// 8829: 300 of 2,000 square feet (15.00 %), indirect mortgage interest
// 6,000: line 13 = 900 = line 34 = Schedule C line 30; net 27,100.
// Business B: receipts 8,000, net 8,000. The taxpayer's 35,100 x .9235 =
// 32,414.85: 32,415; 12.4 % = 4,019.46: 4,019; 2.9 % = 940.04: 940; tax
// 4,959 (Form 1040 line 47), one half 2,479.5: 2,480 (line 25).
TEST_F(TmuxBusiness, TwoBusinessesAHomeOfficeAndThePrintedScheduleSE) {
    usePrinterType(10);  // IBM ProPrinter: a text printout
    start();
    ASSERT_TRUE(waitFor("1993 v2.0"));
    ASSERT_NO_FATAL_FAILURE(createReturn("LEE"));
    entries({"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL", "N", "", "PAT LEE", "WRITER", "", "", "1"});
    keys("NPage");
    type("Y");  // 6a

    // Schedule C A.
    keys("M-s");
    keys("c");
    ASSERT_TRUE(waitFor("more than one instance of this form")) << screen();
    entries({"A", "T", "CONSULTING", "7380", "LEE CONSULTING"});
    keys("NPage");  // CI
    ASSERT_TRUE(waitFor("Part I  Income")) << screen();
    type("");
    type("30000");
    keys("NPage");  // CD
    ASSERT_TRUE(waitFor("Part II  Expenses")) << screen();
    type("2000");
    ASSERT_TRUE(waitFor("28,000")) << screen();  // line 29

    // Schedule C B, from screen CN with F2.
    keys("PPage");
    keys("PPage");
    ASSERT_TRUE(waitFor("Profit or Loss From Business")) << screen();
    keys("F2");
    ASSERT_TRUE(waitFor("more than one instance of this form")) << screen();
    entries({"B", "T", "WRITING", "7389", "LEE WRITING"});
    keys("NPage");
    ASSERT_TRUE(waitFor("Part I  Income")) << screen();
    type("");
    type("8000");

    // F2, then F2 at the prompt: the list of both businesses by name.
    keys("F2");
    ASSERT_TRUE(waitFor("more than one instance of this form")) << screen();
    keys("F2");
    ASSERT_TRUE(waitFor("LEE WRITING")) << screen();
    std::string list = screen();
    EXPECT_NE(list.find("A  LEE CONSULTING"), std::string::npos) << list;
    EXPECT_NE(list.find("B  LEE WRITING"), std::string::npos) << list;
    type("A");  // business A again
    ASSERT_TRUE(waitFor("LEE CONSULTING")) << screen();

    // Form 8829 A: 15.00 %, indirect mortgage interest 6,000.
    keys("M-r");
    keys("j");
    ASSERT_TRUE(waitFor("more than one instance of this form")) << screen();
    entries({"A", "300", "2000"});
    ASSERT_TRUE(waitFor("15.00")) << screen();
    EXPECT_NE(screen().find("LEE CONSULTING"), std::string::npos) << screen();
    keys("NPage");  // 8829B
    ASSERT_TRUE(waitFor("28,000")) << screen();  // line 8 from Schedule C A
    entries({"", "", "", "", "", "6000"});
    ASSERT_TRUE(waitFor("900")) << screen();

    ASSERT_NO_FATAL_FAILURE(completeCalculation());

    // Form 1040: line 12 35,100; 25 2,480; 47 4,959.
    keys("M-1");
    keys("i");
    ASSERT_TRUE(waitFor("35,100")) << screen();
    keys("M-1");
    keys("a");
    ASSERT_TRUE(waitFor("2,480")) << screen();

    // Schedule C A, screen CC: line 30 from Form 8829, printed with F4. The
    // screen opens on B, the business last used there; F2 chooses A.
    keys("M-s");
    keys("c");
    ASSERT_TRUE(waitFor("LEE WRITING")) << screen();
    keys("F2");
    ASSERT_TRUE(waitFor("more than one instance of this form")) << screen();
    type("A");
    ASSERT_TRUE(waitFor("LEE CONSULTING")) << screen();
    keys("NPage");
    keys("NPage");
    keys("NPage");
    ASSERT_TRUE(waitFor("Cost of Goods Sold")) << screen();
    EXPECT_NE(screen().find("27,100"), std::string::npos) << screen();
    ASSERT_NO_FATAL_FAILURE(printToFile("F4", "IBM ProPrinter", "SCHC.TXT"));
    ASSERT_TRUE(waitForFile("SCHC.TXT", "Schedule C (Form 1040) 1993")) << screen();
    ASSERT_TRUE(waitFor("Cost of Goods Sold")) << screen();
    std::string c = readBytes(dir + "/SCHC.TXT");
    EXPECT_NE(c.find("LEE CONSULTING"), std::string::npos);
    EXPECT_NE(c.find("28,000."), std::string::npos);
    EXPECT_NE(c.find("900."), std::string::npos);
    EXPECT_NE(c.find("27,100."), std::string::npos);
    EXPECT_EQ(c.find("LEE WRITING"), std::string::npos) << "F4 prints the business on the screen only";

    // Schedule SE of the taxpayer, printed with F4.
    keys("M-s");
    keys("s");
    ASSERT_TRUE(waitFor("Net Earnings")) << screen();
    EXPECT_NE(screen().find("35,100"), std::string::npos) << screen();
    ASSERT_NO_FATAL_FAILURE(printToFile("F4", "IBM ProPrinter", "SE.TXT"));
    ASSERT_TRUE(waitForFile("SE.TXT", "line 4b above")) << screen();
    std::string se = readBytes(dir + "/SE.TXT");
    EXPECT_NE(se.find("SCHEDULE SE (Form 1040)"), std::string::npos);
    EXPECT_NE(se.find("123-45-6789"), std::string::npos);
    EXPECT_NE(se.find("32,415."), std::string::npos);
    EXPECT_NE(se.find("4,019."), std::string::npos);
    EXPECT_NE(se.find("940."), std::string::npos);
    EXPECT_NE(se.find("4,959."), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(exitProgram());
    expectTerminalRestored();
}
