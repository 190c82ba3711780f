// F4 on a data screen prints the form as the screen shows it: a new
// instance typed in and not stored before, a screen of calculated lines
// that the file does not hold; a screen with nothing on it but its
// instance letter has nothing to print.
#include "calc/complete.h"
#include "calc/lines.h"
#include "display/keys.h"
#include "manage/header.h"
#include "print/printers.h"
#include "shell/loop.h"
#include "tests/files.h"
#include "tests/session.h"

namespace {

class PrintingTheScreen : public Session {
  protected:
    OptionsRecord savedOptions;
    void SetUp() override {
        Session::SetUp();
        savedOptions = Options;
        copyPrinterType(Options, 0);  // generic text printer
        Options.UseBold = Options.UseUnderline = 0;
        Options.pauseEachPage = Options.formFeedEachPage = 0;
    }
    void TearDown() override {
        Options = savedOptions;
        clearLastSelectors();
        Session::TearDown();
    }
    // A single return with one W-2 of 25,000.00 wages, line 6a, calculated.
    void makeReturn() {
        openNewReturn("SHOWN");
        GetRec(&HeaderRecord, "0010");
        memcpy(HeaderRecord.strings + rec0010::name_line.index(), "PAT LEE", 7);
        HeaderRecord.strings[rec0010::filing_status.index()] = '1';
        ReturnTotals[totals::filing_status] = 1;
        setFilingStatus(ShellReturn, 1);
        writeHeader();
        GetRec(&MainRecord, "1040A ");
        MainRecord.strings[0] = 'Y';
        PutRec(&MainRecord, 1);
        GetRec(&MainRecord, "W010 A");
        MainRecord.strings[recW010::selector.index()] = 'A';
        MainRecord.strings[recW010::whose.index()] = 'T';
        MainRecord.numbers[recW010::wages] = 2500000;
        PutRec(&MainRecord, 1);
        completeCalculation();
        ASSERT_EQ(ReturnStatus[status::calculation_outstanding], ' ');
    }
    // F4, then the file destination with the name.
    static void printToFile(const char *name) {
        headlessKey(K_F4);
        headlessKey('O');
        headlessType(std::string(name) + "\n");
    }
    static bool stored(const char *key) {
        OwnedRecord r;
        return GetRec(&r.buffer, key) != 0;
    }
};

}  // namespace

// Schedule A was never typed on: the file holds no record of it, yet its
// screen shows line 2, the adjusted gross income, and F4 prints it so.
TEST_F(PrintingTheScreen, CalculatedLinesTheFileDoesNotHoldPrintAsShown) {
    ASSERT_NO_FATAL_FAILURE(makeReturn());
    ASSERT_FALSE(stored("A010  "));
    goTo("AM");
    headlessCheck([] { EXPECT_EQ(headlessRow(11).substr(41, 9), "   25,000") << headlessRow(11); });
    printToFile("SCHA.TXT");
    headlessCheck([] {
        EXPECT_EQ(headlessRowTrim(11).find("NO DATA"), std::string::npos) << headlessRowTrim(11);
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "AM   ");
    });
    // The full return prints the forms the file holds: no Schedule A.
    headlessKeys({altKey('P'), 'F', 'O'});
    headlessType("FULL.TXT\n");
    run();
    std::string full = exists("FULL.TXT") ? readBytes("FULL.TXT") : "";
    EXPECT_NE(full.find("Form 1040"), std::string::npos);
    EXPECT_EQ(full.find("SCHEDULE A (Form 1040)"), std::string::npos);
    std::string printed = exists("SCHA.TXT") ? readBytes("SCHA.TXT") : "";
    EXPECT_NE(printed.find("SCHEDULE A (Form 1040)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("25,000."), std::string::npos) << printed;
    EXPECT_NE(printed.find("PAT LEE"), std::string::npos) << printed;
    EXPECT_FALSE(stored("A010  ")) << "printing stores nothing";
}

// A farm typed in on a new instance, B, printed at once.
TEST_F(PrintingTheScreen, ANewInstanceTypedInPrintsWhatWasTyped) {
    ASSERT_NO_FATAL_FAILURE(makeReturn());
    goTo("FN");
    headlessType("B\n");
    headlessType("T\n");
    headlessType("MOON FARM\n");
    headlessType("WHEAT\n");
    printToFile("FARM.TXT");
    headlessCheck([] { EXPECT_EQ(ScreenKey[5], 'B'); });
    run();
    std::string printed = exists("FARM.TXT") ? readBytes("FARM.TXT") : "";
    EXPECT_NE(printed.find("SCHEDULE F (Form 1040)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("WHEAT"), std::string::npos) << printed;
}

// The taxpayer's Form 2106 opened and left blank: nothing on it but its
// letter.
TEST_F(PrintingTheScreen, ANewInstanceWithNothingOnItHasNothingToPrint) {
    ASSERT_NO_FATAL_FAILURE(makeReturn());
    goTo("2106");
    headlessType("T\n");
    printToFile("EMPTY.TXT");
    headlessCheck([] {
        std::string all;
        for (int r = 0; r < 25; r++) all += headlessRowTrim(r) + "\n";
        EXPECT_NE(all.find("NO DATA (IN CURRENT SCREEN) TO PRINT"), std::string::npos) << all;
    });
    headlessKey(K_ESC);
    run();
    EXPECT_FALSE(stored("2106AT"));
    EXPECT_EQ(exists("EMPTY.TXT") ? readBytes("EMPTY.TXT") : "", "");
}
