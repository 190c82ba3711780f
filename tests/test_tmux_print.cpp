// Printing in the real program in a real terminal: tmux runs it, send-keys
// types and capture-pane reads the screen. A return is made through the
// return list and the screens, calculated, and printed as a proof copy and
// as data only to files, a W-2's worksheet is shown with F4 in the preview,
// and Ctrl-C stops a long print to a slow printer command. Each test has its
// own tmux server and working directory; all waits are bounded.
#include "tests/graphic_pictures.h"
#include "tests/tmux_fixture.h"

namespace {

class TmuxPrint : public TmuxTest {
  protected:
    void SetUp() override {
        TmuxTest::SetUp();
        if (!IsSkipped()) usePrinterType(10);  // IBM ProPrinter
    }

    // A single return made as a user makes it: File > Access Return, a new
    // name, yes to creating it, the taxpayer information, line 6a, one W-2
    // of 25,000.00 with 3,000.00 withheld, and the complete calculation.
    // By hand: taxable 25,000 - 3,700 - 2,350 = 18,950, Tax Table midpoint
    // 18,975 at 15 %: 2,846; owed 2,846 - 3,000 < 0: 154 refunded. With
    // more, W-2 forms B, C, ... of 1,000.00 wages each follow, every amount
    // of the form filled in.
    void makeReturn(int more = 0) {
        ASSERT_NO_FATAL_FAILURE(createReturn("PRINTRET"));
        entries({"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL", "N", "", "PAT LEE", "CLERK", "", "",
                 "1"});
        keys("NPage");
        type("Y");  // 6a
        ASSERT_NO_FATAL_FAILURE(firstW2({"T", "", "", "ACME CORP", "", "25000.00", "", "3000.00", "25000.00", "1550.00",
                                         "25000.00", "362.50"}));
        for (int i = 0; i < more; i++) {
            // Another W-2: F2, its letter in the list, then its fields.
            std::string letter(1, static_cast<char>('B' + i));
            keys("F2 " + letter + " Enter T Enter C" + letter + " Enter 36-000000" + letter + " Enter 'EMPLOYER " + letter +
                 "' Enter 'CITY " + letter + "' Enter 1000.00 Enter 10.00 Enter 100.00 Enter 1000.00 Enter 62.00 Enter" +
                 " 1000.00 Enter 14.50 Enter 5.00 Enter 1.00 Enter 20.00 Enter 3.00 Enter");
        }
        if (more > 0) {
            ASSERT_TRUE(waitFor("EMPLOYER " + std::string(1, static_cast<char>('A' + more)), 20)) << screen();
        }
        ASSERT_NO_FATAL_FAILURE(completeCalculation());
    }

};

}  // namespace

TEST_F(TmuxPrint, ProofAndDataOnlyToFilesAndAW2InThePreview) {
    start();
    ASSERT_TRUE(waitFor("1993 v2.0"));
    makeReturn();

    ASSERT_NO_FATAL_FAILURE(printToFile("M-p p", "IBM ProPrinter", "PROOF.TXT"));  // Print > Proof Form 1040
    ASSERT_TRUE(waitForFile("PROOF.TXT", "REQUIREMENTS\" IN USER MANUAL.")) << screen();
    ASSERT_TRUE(waitFor("F4=PRINT")) << screen();
    std::string proof = readBytes(dir + "/PROOF.TXT");
    EXPECT_NE(proof.find("Department of the Treasury"), std::string::npos);
    EXPECT_NE(proof.find("PAT LEE"), std::string::npos);
    EXPECT_NE(proof.find("25,000."), std::string::npos);
    EXPECT_NE(proof.find("2,846."), std::string::npos);
    EXPECT_NE(proof.find("154."), std::string::npos);
    EXPECT_EQ(proof.substr(proof.size() - 7), "\r\f\x1b-0\x1b" "F") << "the page end, then the closing codes";

    ASSERT_NO_FATAL_FAILURE(printToFile("M-p i", "IBM ProPrinter", "IRS.TXT"));  // Print > IRS Form 1040
    ASSERT_TRUE(waitForFile("IRS.TXT", "2,846.")) << screen();
    ASSERT_TRUE(waitFor("F4=PRINT")) << screen();
    std::string irs = readBytes(dir + "/IRS.TXT");
    EXPECT_EQ(irs.find("Department of the Treasury"), std::string::npos);
    EXPECT_EQ(irs.find("THIS PRINTOUT"), std::string::npos);
    EXPECT_NE(irs.find("123-45-6789"), std::string::npos);

    // F4 on the W-2: the wage worksheet in the preview, a screenful more with
    // PGDN, ESC at the page end, and the W-2 again.
    keys("M-w");
    keys("w");
    ASSERT_TRUE(waitFor("ACME CORP")) << screen();
    keys("F4");
    ASSERT_TRUE(waitFor("Printer type selected")) << screen();
    keys("s");
    ASSERT_TRUE(waitFor("=line  PGDN=screen  END=page  ESC=quit")) << screen();
    EXPECT_NE(screen().find("W-2 WAGE WORKSHEET"), std::string::npos) << screen();
    keys("NPage");
    ASSERT_TRUE(waitFor("PGDN,END=next page   ESC=quit")) << screen();
    EXPECT_NE(screen().find("W-2 TOTALS"), std::string::npos) << screen();
    keys("Escape");
    ASSERT_TRUE(waitFor("Wage and Tax Statement")) << screen();
    EXPECT_NE(screen().find("ACME CORP"), std::string::npos) << screen();
    EXPECT_EQ(screen().find("W-2 WAGE WORKSHEET"), std::string::npos) << screen();

    ASSERT_NO_FATAL_FAILURE(exitProgram());
}

TEST_F(TmuxPrint, CtrlCStopsALongPrintToASlowPrinter) {
    // The printer: a command that takes only 128 bytes every 50 ms until the
    // test has seen the stop (it then makes the file slowprinter.go), then
    // all it is sent, and keeps it in slowprinter.out. A full return with 26
    // W-2 forms is far more than the pipe holds, so the program is still
    // waiting for the printer when Ctrl-C is pressed, however slow the machine.
    std::string printer = dir + "/slowprinter";
    {
        std::ofstream f(printer);
        f << "#!/usr/bin/perl\n"
             "use Time::HiRes qw(sleep);\n"
             "open(my $out, '>', \"$0.out\") or die;\n"
             "binmode STDIN; binmode $out;\n"
             "my $b;\n"
             "while (sysread(STDIN, $b, 128)) { syswrite($out, $b); sleep(0.05) unless -e \"$0.go\"; }\n"
             "close $out;\n";
    }
    chmod(printer.c_str(), 0755);
    if (system("command -v perl >/dev/null 2>&1") != 0) GTEST_SKIP() << "perl is not installed";
    start(80, 25, "", "ORVATA_LPT1=" + printer);
    ASSERT_TRUE(waitFor("1993 v2.0"));
    makeReturn(25);
    keys("M-p");
    keys("f");  // Print > Full Tax Return
    ASSERT_TRUE(waitFor("Printer type selected")) << screen();
    keys("p");  // to the printer
    ASSERT_TRUE(waitFor("PRINTING NOW IN PROGRESS, CONTROL-BREAK TO STOP PRINTING")) << screen();
    ASSERT_TRUE(waitForFile("slowprinter.out", "Department of the Treasury")) << screen();
    keys("C-c");
    ASSERT_TRUE(waitFor("PRINTING STOPPED WITH CONTROL-BREAK, PRESS ANY KEY")) << screen();
    EXPECT_NE(screen().find("(PRINTER MAY NOT STOP IMMEDIATELY)"), std::string::npos) << screen();
    writeBytes(printer + ".go", "");  // the stop is seen: the printer may speed up
    keys("x");
    // The printer takes what was sent before the stop, then the stop line.
    ASSERT_TRUE(waitForFile("slowprinter.out", "*** PRINTING STOPPED BY OPERATOR ***", 20)) << screen();
    ASSERT_TRUE(waitFor("F4=PRINT", 20)) << screen();
    std::string out = readBytes(dir + "/slowprinter.out");
    EXPECT_EQ(out.find("W-2 TOTALS"), std::string::npos) << "the later pages are not printed";
    EXPECT_EQ(out.find("EMPLOYER Z"), std::string::npos);
    size_t stop = out.find("\r\n*** PRINTING STOPPED BY OPERATOR ***\r\n");
    ASSERT_NE(stop, std::string::npos);
    EXPECT_EQ(out.substr(stop + 40), "\r\f\x1b-0\x1b" "F") << "the page end and the closing codes follow";
    EXPECT_EQ(screen().find("NO DATA"), std::string::npos) << screen();

    ASSERT_NO_FATAL_FAILURE(exitProgram());
}

// The graphic Form 1040 in the real program: the return made and calculated
// as above, then Print > Graphic Form 1040 to a print file for an HP
// LaserJet, read back by the PCL decoder of the graphic tests; then with
// the delivered printer type, PDF, to the printer, whose print command (a
// stand-in that keeps what it reads) gets a PDF a PDF reader can read.
TEST_F(TmuxPrint, GraphicForm1040ToALaserJetFileAndAsPdfToThePrintCommand) {
    usePrinterType(8);  // HP LaserJet+, II, III, etc.
    std::string saver = dir + "/spooler";
    {
        std::ofstream f(saver);
        f << "#!/bin/sh\ncat > \"$0.pdf\"\n";
    }
    chmod(saver.c_str(), 0755);
    start(80, 25, "", "ORVATA_LPT1=" + saver);
    ASSERT_TRUE(waitFor("1993 v2.0"));
    makeReturn();
    ASSERT_NO_FATAL_FAILURE(printToFile("M-p g", "HP LaserJet+, II, III, etc.", "F1040.PCL"));
    ASSERT_TRUE(waitForFile("F1040.PCL", "\r\f\033E")) << screen();  // the second page's end and the run end
    ASSERT_TRUE(waitFor("F4=PRINT")) << screen();
    std::string pcl = readBytes(dir + "/F1040.PCL");
    EXPECT_EQ(pcl.find("\033&d@\033(s0B\033E\033&a1L"), 0u) << "the printer codes off, then the run start";
    PclReader r;
    r.read(pcl);
    ASSERT_EQ(r.pages.size(), 3u) << "two pages";
    std::string page1 = r.text(0, 0), page2 = r.text(1, 0);  // the data font's lines
    EXPECT_NE(page1.find("PAT LEE"), std::string::npos) << page1;
    EXPECT_NE(page1.find("25,000."), std::string::npos) << page1;
    EXPECT_NE(page2.find("2,846."), std::string::npos) << page2;
    EXPECT_NE(page2.find("154."), std::string::npos) << page2;
    EXPECT_GT(r.pages[0].marks.count(), 100000) << "the form itself is drawn";

    // The PDF printer type, chosen again as the delivered one, to LPT1.
    keys("M-f");
    keys("x");
    ASSERT_TRUE(waitExit()) << screen();
    restart();
    usePrinterType(14);  // PDF (system print spooler)
    start(80, 25, "", "ORVATA_LPT1=" + saver);
    ASSERT_TRUE(waitFor("1993 v2.0"));
    keys("M-f");
    keys("a");
    ASSERT_TRUE(waitFor("PRINTRET")) << screen();
    keys("Enter");
    ASSERT_TRUE(waitFor("Filing Status")) << screen();
    // The PDF drawing and its libraries are loaded at the first PDF printout,
    // not at start.
    int pid = programPid();
    ASSERT_GT(pid, 0);
    std::string maps = readBytes("/proc/" + std::to_string(pid) + "/maps");
    for (const char *library : {"orvata-pdf.so", "libcairo", "libfreetype", "libfontconfig", "libpng", "libX11"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded at start";
    keys("M-p");
    keys("g");
    ASSERT_TRUE(waitFor("Printer type selected: PDF (system print spooler)")) << screen();
    keys("p");
    ASSERT_TRUE(waitForFile("spooler.pdf", "%%EOF", 20)) << screen();
    ASSERT_TRUE(waitFor("Filing Status")) << screen();
    maps = readBytes("/proc/" + std::to_string(pid) + "/maps");
    for (const char *library : {"orvata-pdf.so", "libcairo"})
        EXPECT_NE(maps.find(library), std::string::npos) << library << " is not loaded after the PDF printout";
    if (system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils is not installed";
    std::string text = shellOut("pdftotext -layout " + dir + "/spooler.pdf - 2>/dev/null");
    EXPECT_NE(text.find("U.S. Individual Income Tax Return"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("25,000."), std::string::npos);
    EXPECT_NE(text.find("2,846."), std::string::npos);
    EXPECT_NE(shellOut("pdfinfo " + dir + "/spooler.pdf").find("612 x 792 pts (letter)"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(exitProgram());
}
