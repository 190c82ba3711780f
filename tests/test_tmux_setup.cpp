// The setup screens in the real program in a real terminal (tmux): a paid
// preparer entered on PREP and chosen on TPI prints on Form 1040; the printer
// changed on PRSU gives the next printout its codes; colors changed on COLOR
// are there again after a restart.
#include "tests/tmux_fixture.h"

namespace {

class TmuxSetup : public TmuxTest {};

}  // namespace

TEST_F(TmuxSetup, APreparerAndAPrinterSetUpReachTheNextPrintout) {
    usePrinterType(10);  // IBM ProPrinter: bold is ESC E
    start();
    ASSERT_TRUE(waitFor("1993 v2.0"));

    // Other > Preparer Setup: preparer 3.
    keys("M-o");
    keys("p");
    ASSERT_TRUE(waitFor("Preparer number")) << screen();
    type("3");
    entries({"987-65-4321", "JANE DOE", "Y", "12-3456789", "DOE TAX SERVICE", "1 MAIN ST", "12345"});
    ASSERT_TRUE(waitFor("DOE TAX SERVICE")) << screen();

    // A return whose taxpayer screen names preparer 3, calculated.
    ASSERT_NO_FATAL_FAILURE(createReturn("PREPRET"));
    entries({"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL", "N", "", "PAT LEE", "CLERK", "", "", "1", "",
             "", "", "3"});
    ASSERT_TRUE(waitFor("JANE DOE")) << screen();  // beside the preparer number
    ASSERT_NO_FATAL_FAILURE(completeCalculation());

    ASSERT_NO_FATAL_FAILURE(printToFile("M-p p", "IBM ProPrinter", "FIRST.TXT"));  // Print > Proof Form 1040
    ASSERT_TRUE(waitForFile("FIRST.TXT", "REQUIREMENTS\" IN USER MANUAL.")) << screen();
    std::string first = readBytes(dir + "/FIRST.TXT");
    EXPECT_NE(first.find("JANE DOE"), std::string::npos);
    EXPECT_NE(first.find("DOE TAX SERVICE"), std::string::npos);
    EXPECT_NE(first.find("\x1b" "E"), std::string::npos);
    EXPECT_EQ(first.find("\x1b(s3B"), std::string::npos);

    // Print > Printer Setup: F2, the HP LaserJet row (the list opens on the
    // type in use, IBM ProPrinter, two rows below it).
    keys("M-p");
    keys("s");
    ASSERT_TRUE(waitFor("Printer type selected ....")) << screen();
    keys("F2");
    ASSERT_TRUE(waitFor("Type of Printer")) << screen();
    keys("Up");
    keys("Up");
    keys("Enter");
    ASSERT_TRUE(waitFor("HP LaserJet+, II, III, etc.")) << screen();
    keys("NPage");  // leaving writes the options: PRSU2 shows the codes
    ASSERT_TRUE(waitFor("^[(s3B")) << screen();

    // The setup closed the return: it is opened again from the list.
    keys("M-f");
    keys("a");
    ASSERT_TRUE(waitFor("PREPRET")) << screen();
    keys("Enter");
    ASSERT_TRUE(waitFor("PAT LEE")) << screen();
    ASSERT_NO_FATAL_FAILURE(printToFile("M-p p", "HP LaserJet+, II, III, etc.", "NEXT.TXT"));  // Print > Proof Form 1040
    ASSERT_TRUE(waitForFile("NEXT.TXT", "REQUIREMENTS\" IN USER MANUAL.")) << screen();
    std::string next = readBytes(dir + "/NEXT.TXT");
    EXPECT_NE(next.find("\x1b(s3B"), std::string::npos);
    EXPECT_NE(next.find("\x1b(s0B"), std::string::npos);
    EXPECT_NE(next.find("JANE DOE"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(exitProgram());
}

TEST_F(TmuxSetup, ColorsChangedOnTheColorScreenAreKeptAfterARestart) {
    start();
    ASSERT_TRUE(waitFor("1993 v2.0"));
    // Text on a blue background is nowhere yet on the sign-on screen's text.
    std::string before = tmux("capture-pane -e -p -t t -S 3 -E 3");
    EXPECT_EQ(before.find("\x1b[44m"), std::string::npos) << before;

    keys("M-o");
    keys("s");  // Other > Screen Color Setup
    ASSERT_TRUE(waitFor("Text of the screens")) << screen();
    keys("B");  // the normal text: black to blue behind it
    ASSERT_TRUE(waitFor("Text of the screens")) << screen();
    keys("PPage");  // leaving writes the colors
    ASSERT_TRUE(waitFor("F10=MENU")) << screen();
    keys("M-f");
    keys("x");
    ASSERT_TRUE(waitExit()) << screen();

    restart();
    start();
    ASSERT_TRUE(waitFor("1993 v2.0"));
    std::string after = tmux("capture-pane -e -p -t t -S 3 -E 3");
    EXPECT_NE(after.find("\x1b[44m"), std::string::npos) << after;
    keys("M-f");
    keys("x");
    ASSERT_TRUE(waitExit()) << screen();
}
