// The print command and the print routines: the print lists of the screens
// and of the full return, the job list with its instances and followers
// (past 199 jobs), the calculation check, paper handling and the mount
// prompt, pages that print nothing, the W-2 wage worksheet across pages, the
// exception report, Ctrl-C, the graphic hand-over, and golden files of Form
// 1040 for a return typed through the screens: proof, data only and preview.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calc/complete.h"
#include "calc/lines.h"
#include "display/menu.h"
#include "platform/term.h"
#include "print/dest.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/printers.h"
#include "print/printlists.h"
#include "print/routines.h"
#include "recio/prefs.h"
#include "recio/records.h"
#include "shell/loop.h"
#include "tests/files.h"
#include "tests/golden.h"
#include "tests/whole_return.h"
#include "worksheets/w2.h"
#include "shell/registry.h"

namespace {

int countOf(const std::string &text, const std::string &part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) n++;
    return n;
}

std::string jobsText() {
    std::string s;
    for (const PrintJob &j : PrintJobs) {
        if (!s.empty()) s += ' ';
        s += std::to_string(j.entry) + j.instance;
    }
    return s;
}

// A return opened in a fresh directory with the program started, printing to
// files: the generic printer without codes, and bold and underline off, so
// each printed line is a line feed, five blanks, its text and a return.
class PrintTest : public Session {
  protected:
    OptionsRecord savedOptions;
    std::optional<std::string> savedLpt1;

    void SetUp() override {
        Session::SetUp();
        savedOptions = Options;
        const char *lpt = getenv("ORVATA_LPT1");
        if (lpt) savedLpt1 = lpt;
        copyPrinterType(Options, 0);
        Options.UseBold = 0;
        Options.UseUnderline = 0;
        Options.pauseEachPage = 0;
        Options.formFeedEachPage = 0;
        openNewReturn("PRINTING");
        GetRec(&HeaderRecord, "0010");
        memcpy(HeaderRecord.strings + 30, "ROBIN ROE", 9);      // the name line
        memcpy(HeaderRecord.strings + 190, "111-22-3333", 11);  // taxpayer's number
        memcpy(HeaderRecord.strings + 201, "444-55-6666", 11);  // spouse's number
        HeaderRecord.strings[8] = '1';
        ReturnStatus[1] = ' ';  // the calculation is current
    }

    void TearDown() override {
        Options = savedOptions;
        if (savedLpt1)
            setenv("ORVATA_LPT1", savedLpt1->c_str(), 1);
        else
            unsetenv("ORVATA_LPT1");
        Graphic = GraphicPrinting{};
        StopRequested = 0;
        BreakFlag = 0;
        clearLastSelectors();
        Session::TearDown();
    }

    // A record stored with the given slots (and text at positions from 0).
    static void store(const char *key, std::initializer_list<std::pair<int, int32_t>> slots,
                      std::initializer_list<std::pair<int, const char *>> texts = {}) {
        GetRec(&PrintRecord, key);
        for (auto [s, v] : slots) PrintRecord.numbers[s] = v;
        for (auto [p, t] : texts) memcpy(PrintRecord.strings + p, t, strlen(t));
        PrintRecord.modified = 1;
        PutRec(&PrintRecord, 1);
    }
    // A W-2 of the taxpayer with its wages in cents.
    static void storeW2(char letter, int32_t wagesCents, const char *employer) {
        char key[7];
        InstanceKey(key, "W010", letter);
        char l[2] = {letter, 0};
        store(key, {{12, wagesCents}}, {{0, l}, {1, "T"}, {70, employer}});
    }

    // Queues the keys of the destination box for an output file: overwrite, the name.
    static void toFile(const std::string &name) {
        headlessKey('O');
        headlessType(name + "\n");
    }
    // Prints a list to a file and answers what the file holds ("" when none).
    // With message, an error box is expected after printing: its text is
    // stored there and the box closed.
    std::string printToFile(const PrintList &list, std::string *message = nullptr, int mode = PRINT_PROOF) {
        std::string name = "OUT" + std::to_string(++files) + ".TXT";
        toFile(name);
        if (message) {
            headlessCheck([message] { *message = headlessRowTrim(11); });
            headlessKey(K_ESC);
        }
        printForms(&list, mode, ' ');
        return exists(name) ? readBytes(name) : std::string();
    }
    int files = 0;
};

// The text between "\n     " and "\r" of every printed line, in order.
std::vector<std::string> printedLines(const std::string &bytes) {
    std::vector<std::string> lines;
    size_t at = 0;
    while ((at = bytes.find("     ", at)) != std::string::npos) {
        size_t end = bytes.find('\r', at);
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(at + 5, end - at - 5));
        at = end;
    }
    return lines;
}

}  // namespace

// ---------------------------------------------------------------- lists

// The lists and entries themselves are pinned by the golden file of
// test_tables.cpp; these are what they must hold whatever the tables say.
TEST(PrintLists, TheFullReturnPrintsEveryEntryButTheOrderFormOnce) {
    std::map<int, int> times;
    for (int i = 0; i < printListLength(FullReturnList); i++) times[FullReturnList.entries[i]]++;
    EXPECT_EQ(times.size(), static_cast<size_t>(PrintEntryCount - 1)) << "no number outside 2-39";
    for (int n = 1; n <= PrintEntryCount; n++) EXPECT_EQ(times[n], n == 1 ? 0 : 1) << "entry " << n;
}

TEST(PrintLists, EveryEntryPrintsTheLayoutOfItsNumber) {
    for (int n = 1; n <= PrintEntryCount; n++) EXPECT_EQ(PrintEntries[n].layout, &Layouts[n]) << "entry " << n;
}

// ---------------------------------------------------------------- golden files

namespace {

// A joint return typed through the screens as a user would: the return list,
// the taxpayer information with preparer 3, both pages of Form 1040 and two
// W-2 forms, then the complete calculation. The printer is the IBM
// ProPrinter (its codes, bold and underline on, continuous paper).
//
// By hand: wages 52,000.00 + 31,500.50 = 83,501; income 83,501 + 410 + 1,200
// = 85,111; adjustments 45 + 2,400 + 150 = 2,595; AGI 82,516. Standard
// deduction 6,200 + 700 (spouse blind) = 6,900; line 35 75,616; exemptions
// 4 x 2,350 = 9,400; taxable 66,216, Tax Table midpoint 66,225: 5,535 + 28 %
// of 29,325 = 13,746; with Form 8814 75 line 40 is 13,821. Credits 120 + 50;
// line 46 13,651; recapture 30, tips 12, line 51 100, 25 beside line 53:
// total tax 13,818. Payments 9,100 + 300 + 5,000 + 40 = 14,440; overpaid 622,
// 500 applied to 1994, 122 refunded.
class GoldenReturn : public ReturnSession {
  protected:
    void typeReturn() {
        copyPrinterType(Options, 10);  // IBM ProPrinter
        // The paid preparer, as the preparer setup stores it.
        clearPreparer();
        Preparer.slots[0] = 3;
        const std::pair<int, const char *> prep[] = {{0, "Y"},         {2, "TAXPRO SERVICES"}, {32, "100 MAIN ST"},
                                                     {92, "62701"},    {102, "37-1234567"},    {114, "PAT PREPARER"},
                                                     {139, "321-54-9876"}};
        for (auto [p, t] : prep) memcpy(Preparer.text + p, t, strlen(t));
        PreparerNumber = 3;
        PutPrp();
        clearPreparer();
        PreparerNumber = 0;
        formatToday(1994, 4, 11);

        newReturn("SAMPLE");
        entries({"JOHN Q AND MARY R SAMPLE", "123-45-6789", "742 ELM STREET APT 3", "987-65-4321",
                 "SPRINGFIELD IL 62704", "Y", "N", "JOHN Q SAMPLE", "ENGINEER", "MARY R SAMPLE", "TEACHER", "2", "",
                 "", "", "3"});
        headlessKey(K_PGDN);  // E
        entries({"Y", "Y", "2", "", "", "ANN SAMPLE", "", "111-22-3333", "DAUGHTER", "12", "BEN SAMPLE", "Y", "",
                 "SON", "6"});
        headlessKeys({altKey('W'), 'W'});
        entries({"A"});
        w2("T", "ACME CORP", "52000.00", "6200.00", "3224.00", "754.00");
        headlessKey(K_F2);
        entries({"B"});
        w2("S", "CITY SCHOOLS", "31500.50", "2900.25", "1953.03", "456.76");
        headlessKeys({altKey('1'), 'I'});
        entries({"410", "", "", "1200"});  // lines 10, 11, 15, 20
        headlessKeys({altKey('1'), 'A'});
        entries({"", "", "", "45", "555-66-7777", "2400", "150", "JURY"});
        headlessKeys({altKey('1'), 'T'});
        entries({"", "", "", "Y", "", "", "", "", "75"});  // spouse blind, Form 8814
        headlessKeys({altKey('1'), 'C'});
        entries({"120", "", "", "", "8834", "50"});
        headlessKeys({altKey('1'), 'O'});
        entries({"30", "", "", "12", "100", "SEC 72(M)(5)", "25"});
        headlessKeys({altKey('1'), 'P'});
        entries({"Y", "300", "5000", "", "", "", "40", "500"});
        headlessKeys({altKey('O'), 'C'});  // Complete Calculation
        headlessCheck([] {
            EXPECT_STREQ(ScreenTable[CurrentScreen].name, "CALC ");
            EXPECT_EQ(ReturnStatus[1], ' ');
            EXPECT_EQ(CalcDiagnostics.count, 0);
            EXPECT_EQ(ReturnTotals[totals::agi], 82516);
            EXPECT_EQ(ReturnTotals[37], 13818);
            EXPECT_EQ(ReturnTotals[39], 500);
        });
    }
};

}  // namespace

TEST_F(GoldenReturn, Form1040ProofAndDataOnlyPrintedToFilesByteForByte) {
    typeReturn();
    headlessKeys({altKey('P'), 'P'});  // Print > Proof Form 1040
    headlessKey('O');
    headlessType("PROOF.TXT\n");
    headlessKeys({altKey('P'), 'I'});  // Print > IRS Form 1040
    headlessKey('O');
    headlessType("IRS.TXT\n");
    headlessCheck([] {
        // The preparer the taxpayer screen read keeps the name that the
        // official form left off.
        EXPECT_EQ(PreparerNumber, 3);
        EXPECT_EQ(std::string(Preparer.text + 114, 12), "PAT PREPARER");
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "CALC ");
    });
    headlessKeys({altKey('1'), 'N'});  // the taxpayer screen shows the preparer's name
    headlessCheck([] { EXPECT_NE(headlessRowTrim(21).find("PAT PREPARER"), std::string::npos) << headlessRowTrim(21); });
    run();
    std::string proof = readBytes("PROOF.TXT"), irs = readBytes("IRS.TXT");
    expectGolden("F1040_PROOF.TXT", proof);
    expectGolden("F1040_IRS.TXT", irs);
    // The proof copy says it is not for filing and names the preparer; the
    // data-only copy has neither, and none of the form's own text.
    EXPECT_NE(proof.find("THIS PRINTOUT OF FORM 1040 IS NOT"), std::string::npos);
    EXPECT_NE(proof.find("PAT PREPARER"), std::string::npos);
    EXPECT_EQ(irs.find("THIS PRINTOUT"), std::string::npos);
    EXPECT_EQ(irs.find("PAT PREPARER"), std::string::npos);
    EXPECT_EQ(irs.find("Wages, salaries"), std::string::npos);
    EXPECT_NE(irs.find("TAXPRO SERVICES"), std::string::npos);
    EXPECT_NE(irs.find("13,818."), std::string::npos);
}

TEST_F(GoldenReturn, Form1040ThroughTheScreenPreviewRowsAsShown) {
    typeReturn();
    headlessKeys({altKey('P'), 'P'});
    headlessKey('S');  // the screen preview
    auto shown = std::make_shared<std::string>();
    // Page 1 of 60 lines: 23, then PGDN for 23 more, then the rest and the page
    // prompt; page 2 the same.
    for (int prompt = 0; prompt < 6; prompt++) {
        headlessCheck([shown, prompt] {
            *shown += "---- prompt " + std::to_string(prompt + 1) + "\n";
            for (int r = 0; r < 24; r++) *shown += headlessRowTrim(r) + "\n";
        });
        headlessKey(K_PGDN);
    }
    headlessCheck([] {
        // Back on the calculation screen as it was.
        EXPECT_EQ(headlessRowTrim(1).substr(0, 31), "COMPLETE TAX RETURN CALCULATION");
        EXPECT_NE(headlessRowTrim(23).find("F4=PRINT"), std::string::npos);
    });
    run();
    expectGolden("F1040_PREVIEW.TXT", *shown);
    EXPECT_NE(shown->find("Next:  \x19=line  PGDN=screen  END=page  ESC=quit"), std::string::npos);
    EXPECT_NE(shown->find("PGDN,END=next page   ESC=quit"), std::string::npos);
}

// ---------------------------------------------------------------- job list

TEST_F(PrintTest, InstancesPrintTogetherPersonsTaxpayerFirstAndPropertiesInGroupsOfThree) {
    store("C010 A", {{1, 1}});
    store("C010 B", {{1, 1}});
    store("S010 S", {{1, 1}});
    store("S010 T", {{1, 1}});
    store("E010 A", {{1, 100}, {2, 20}, {10, 3}, {21, 4}, {22, 5}});
    store("E010 B", {{1, 200}, {2, 40}});
    store("E010 D", {{1, 300}, {22, 7}});
    store("E010 G", {{1, 1}});
    struct Case {
        const char *label;
        PrintList list;
        char instance;
        const char *jobs;
    };
    const Case cases[] = {
        {"two businesses, page 1 and 2 of A before B", {{6, 7}}, ' ', "6A 7A 6B 7B"},
        {"the current business only", {{6, 7}}, 'B', "6B 7B"},
        {"spouse and taxpayer: taxpayer first", {{16}}, ' ', "16T 16S"},
        {"properties A, B, D, G: three page-1 sheets, then page 2", {{10, 11}}, ' ', "10A 10D 10G 11 "},
        {"a letter for a group-of-three form still prints all groups", {{10, 11}}, 'B', "10A 10D 10G 11B"},
        {"a form without instances keeps the letter", {{30, 39}}, 'A', "30A 39A"},
        {"no instances stored: nothing", {{12, 13, 29}}, ' ', ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        buildJobList(&c.list, c.instance);
        EXPECT_EQ(jobsText(), c.jobs);
    }
    // The Schedule E totals over every stored property, made with its list.
    buildJobList(&printListOf(ScheduleE), ' ');
    const int32_t totals[5] = {601, 60, 3, 4, 12};
    for (int k = 0; k < 5; k++) EXPECT_EQ(ScheduleETotals[k], totals[k]) << k;
}

TEST_F(PrintTest, TheJobListGrowsPastTwoHundredJobsForAFullReturn) {
    // 26 businesses, farms, Form 4562 instances, homes and supplemental
    // schedules: 26 x (2 + 2 + 2 + 1 + 1) = 208 jobs of these alone.
    for (char l = 'A'; l <= 'Z'; l++)
        for (const char *name : {"C010", "F010", "4562A", "8829A", "W090"}) {
            char key[7];
            InstanceKey(key, name, l);
            store(key, {{1, 1}});
        }
    buildJobList(&FullReturnList, ' ');
    // The pages printed once (24 of them today) and the per-person forms with
    // no copy stored (none) come on top.
    size_t once = 0;
    for (int i = 0; i < printListLength(FullReturnList); i++)
        once += PrintEntries[FullReturnList.entries[i]].selector == nullptr;
    ASSERT_EQ(PrintJobs.size(), 208u + once);
    EXPECT_EQ(PrintJobs[0].entry, 2);
    EXPECT_EQ(PrintJobs[4].entry, 6);
    EXPECT_EQ(PrintJobs[4].instance, 'A');
    EXPECT_EQ(PrintJobs[5].entry, 7);
    EXPECT_EQ(PrintJobs[5].instance, 'A');
    EXPECT_EQ(PrintJobs[55].entry, 7);
    EXPECT_EQ(PrintJobs[55].instance, 'Z');
    EXPECT_EQ(PrintJobs.back().entry, 39);
    int supplemental = 0;
    for (const PrintJob &j : PrintJobs) supplemental += j.entry == 37;
    EXPECT_EQ(supplemental, 26);
}

// ---------------------------------------------------------------- the command

TEST_F(PrintTest, Form1040IsRefusedWhileTheCalculationIsOutstanding) {
    struct Case {
        const char *label;
        const PrintList *list;
        char state;
        bool refused;
    };
    const Case cases[] = {
        {"Form 1040, calculation outstanding", &Form1040List, 'C', true},
        {"W-2 worksheet, calculation outstanding", &printListOf(W2Forms), 'C', true},
        {"Form 1040, calculation done", &Form1040List, ' ', false},
        {"other income worksheet needs none", &printListOf(OtherIncome), 'C', false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ReturnStatus[1] = c.state;
        std::string box;
        headlessCheck([&box] { box = headlessRowTrim(11); });
        headlessKey(K_ESC);  // the error box, or the destination box: cancelled
        printForms(c.list, PRINT_PROOF, ' ');
        if (c.refused)
            EXPECT_NE(box.find("CALCULATION MUST BE DONE BEFORE PRINTING"), std::string::npos) << box;
        else
            EXPECT_NE(box.find("Select: Printer, Screen, File-Overwrite, File-Append"), std::string::npos) << box;
        EXPECT_EQ(headlessPending(), 0);
    }
}

TEST_F(PrintTest, PaperHandlingTwoFeedsBeforeEveryPageAndThreeAfterEveryJob) {
    storeW2('A', 100000, "ACME");
    store("CALC  ", {{0, 3}});
    const PrintList list = {{30, 39}};
    struct Case {
        const char *label;
        uint8_t pause, feedBefore;
        char paper;
    };
    const Case cases[] = {{"2: before every page", 0, 1, '2'}, {"3: after every job", 0, 0, '3'}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Options.pauseEachPage = c.pause;
        Options.formFeedEachPage = c.feedBefore;
        ASSERT_EQ(paperHandling(), c.paper);
        std::string out = printToFile(list);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(countOf(out, "\f"), 2);
        if (c.paper == '2') {
            EXPECT_EQ(out.substr(0, 2), "\r\f");  // the first page too (no codes on this printer)
            EXPECT_NE(out.find("\r\f     EXCEPTION REPORT"), std::string::npos);
            EXPECT_NE(out.back(), '\f');
        } else {
            EXPECT_NE(out.substr(0, 2), "\r\f");
            EXPECT_EQ(out.substr(out.size() - 2), "\r\f");
            EXPECT_NE(out.find("\r\f     EXCEPTION REPORT"), std::string::npos);
        }
    }
}

TEST_F(PrintTest, APageThatPrintsNothingTakesNoPaper) {
    const PrintList list = {{30, 39}};
    // Nothing at all: the message, and not a single form feed.
    std::string box;
    std::string out = printToFile(list, &box);
    EXPECT_NE(box.find("NO DATA (IN CURRENT SCREEN) TO PRINT"), std::string::npos) << box;
    EXPECT_EQ(out.find('\f'), std::string::npos);
    EXPECT_EQ(printedLines(out).size(), 0u);
    // The exception report alone: one page, one form feed, no message.
    store("CALC  ", {{0, 27}});
    out = printToFile(list);
    EXPECT_EQ(countOf(out, "\f"), 1);
    EXPECT_EQ(printedLines(out).front(), "EXCEPTION REPORT                    1993          (Keep for Your Records)");
    EXPECT_EQ(headlessPending(), 0);
}

TEST_F(PrintTest, ThreeAndFourW2FormsOnTheWageWorksheet) {
    const char *employers[] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA"};
    for (int n : {3, 4}) {
        SCOPED_TRACE(std::to_string(n) + " W-2 forms");
        for (int i = 0; i < n; i++) storeW2(static_cast<char>('A' + i), 100000 * (i + 1), employers[i]);
        std::string out = printToFile(printListOf(W2Forms));
        // Pages end with "\r\f": two W-2 forms to a page, each page closed by
        // section 3, the totals after the last W-2.
        std::vector<std::string> pages;
        size_t start = 0;
        for (size_t at; (at = out.find("\r\f", start)) != std::string::npos; start = at + 2)
            pages.push_back(out.substr(start, at - start));
        EXPECT_EQ(start, out.size()) << "the output ends with the page end";
        ASSERT_EQ(pages.size(), n == 3 ? 2u : 3u);
        for (const std::string &p : pages) {
            EXPECT_EQ(countOf(p, "W-2 WAGE WORKSHEET"), 1);
            EXPECT_EQ(countOf(p, "Totals in whole dollars"), 1);
            EXPECT_EQ(p.substr(0, 1) == "\n", &p != &pages[0]) << "a page inside the job starts with a line feed";
        }
        EXPECT_NE(pages[0].find("W-2 A (T)"), std::string::npos);
        EXPECT_NE(pages[0].find("W-2 B (T)"), std::string::npos);
        EXPECT_EQ(pages[0].find("W-2 TOTALS"), std::string::npos);
        EXPECT_NE(pages[1].find("W-2 C (T)"), std::string::npos);
        if (n == 3) {
            EXPECT_NE(pages[1].find("W-2 TOTALS"), std::string::npos);
        } else {
            EXPECT_NE(pages[1].find("W-2 D (T)"), std::string::npos);
            EXPECT_EQ(pages[1].find("W-2 TOTALS"), std::string::npos);
            // The last page: the heading and the totals only.
            EXPECT_EQ(pages[2].find("W-2 "), pages[2].find("W-2 WAGE WORKSHEET"));
            EXPECT_EQ(countOf(pages[2], "W-2 TOTALS"), 1);
        }
        EXPECT_NE(out.find("ALPHA"), std::string::npos);
        EXPECT_NE(out.find("CHARLIE"), std::string::npos);
    }
}

TEST_F(PrintTest, TheExceptionReportReadsAtMostTwentyCodesAndSkipsUnknownOnes) {
    struct Case {
        const char *label;
        std::vector<int32_t> codes;  // slots 0, 1, ... of record "CALC"
        std::vector<int> listed;     // the messages printed, in order
    };
    std::vector<int32_t> twentyOne(20, 3);
    for (int i = 0; i < 20; i++) twentyOne[static_cast<size_t>(i)] = i % 2 ? 27 : 3;
    twentyOne.push_back(1);  // a 21st code: no calculation stores it
    const Case cases[] = {
        {"known codes in order", {27, 3, 1}, {27, 3, 1}},
        {"unknown codes skipped", {2, 3, 99, -4, 27}, {3, 27}},
        {"only unknown codes: nothing", {2, 11, 1000}, {}},
        {"no codes: nothing", {}, {}},
        {"a 21st slot is not read", twentyOne, std::vector<int>(20, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        GetRec(&PrintRecord, "CALC  ");
        for (size_t i = 0; i < 30; i++) PrintRecord.numbers[i] = i < c.codes.size() ? c.codes[i] : 0;
        PrintRecord.modified = 1;
        PutRec(&PrintRecord, 1);
        std::string box;
        std::vector<std::string> lines = printedLines(printToFile(printListOf(ExceptionReport), c.listed.empty() ? &box : nullptr));
        if (c.listed.empty()) {
            EXPECT_TRUE(lines.empty());
            EXPECT_NE(box.find("NO DATA (IN CURRENT SCREEN) TO PRINT"), std::string::npos) << box;
            continue;
        }
        std::vector<std::string> messages;
        for (const std::string &l : lines)
            if (l.rfind("  ", 0) == 0 && l.size() > 2) messages.push_back(l.substr(2));
        if (c.listed.size() == 20) {
            ASSERT_EQ(messages.size(), 20u);
            for (size_t i = 0; i < 20; i++) EXPECT_EQ(messages[i], diagnosticMessage(i % 2 ? 27 : 3));
            continue;
        }
        ASSERT_EQ(messages.size(), c.listed.size());
        for (size_t i = 0; i < messages.size(); i++) EXPECT_EQ(messages[i], diagnosticMessage(c.listed[i]));
    }
    EXPECT_EQ(headlessPending(), 0);
}

TEST_F(PrintTest, ThePrinterAsksToMountPaperBeforeEachPageAndEscStopsQuietly) {
    // LPT1 is a print command that copies what it is sent into a file.
    std::string copy = dir + "/printer.out";
    setenv("ORVATA_LPT1", ("tee " + copy).c_str(), 1);
    Options.PrinterPort = '1';
    storeW2('A', 100000, "ACME");
    store("CALC  ", {{0, 3}});
    const PrintList list = {{30, 39}};
    struct Case {
        const char *label;
        char paper;
        int mode;
        const PrintList *list;
        int prompts;
    };
    const Case cases[] = {
        {"paper handling 1: before each page", '1', PRINT_PROOF, &list, 2},
        {"continuous paper: no prompt", '3', PRINT_PROOF, &list, 0},
        {"data only onto the official form: before each Form 1040 page", '3', PRINT_DATA_ONLY, &Form1040List, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Options.pauseEachPage = c.paper == '1';
        unlink(copy.c_str());
        auto prompts = std::make_shared<int>(0);
        headlessKey('P');
        for (int i = 0; i < c.prompts; i++) {
            headlessCheck([prompts] {
                if (headlessRowTrim(10).find("MOUNT FORM IN PRINTER, THEN PRESS ANY KEY, OR ESC TO QUIT") !=
                    std::string::npos)
                    ++*prompts;
            });
            headlessKey(' ');
        }
        printForms(c.list, c.mode, ' ');
        EXPECT_EQ(*prompts, c.prompts);
        EXPECT_EQ(headlessPending(), 0);
        std::string out = readBytes(copy);
        EXPECT_EQ(countOf(out, "\f"), 2);
    }
    // ESC at the first prompt: nothing printed, and no message.
    Options.pauseEachPage = 1;
    unlink(copy.c_str());
    headlessKeys({'P', K_ESC});
    printForms(&list, PRINT_PROOF, ' ');
    EXPECT_EQ(headlessPending(), 0);
    EXPECT_FALSE(exists(copy) && !readBytes(copy).empty());
}

// A print routine for entry 39 that is interrupted by Ctrl-C after its first
// section, as the terminal's interrupt key would do it.
void interruptedReport(TaxReturn &) {
    PrintSection(0);
    BreakFlag = 1;
    memcpy(WorkText + 10, "FIRST MESSAGE", 13);
    PrintSection(1);
    memcpy(WorkText + 10, "SECOND MESSAGE", 14);
    PrintSection(1);
    PrintSection(2);
}

TEST_F(PrintTest, CtrlCStopsThePrintWithTheOperatorLineAndSkipsTheRemainingJobs) {
    storeW2('A', 100000, "ACME");
    store("CALC  ", {{0, 3}});
    void (*saved)(TaxReturn &) = PrintEntries[39].printRoutine;
    PrintEntries[39].printRoutine = interruptedReport;
    const PrintList list = {{39, 30}};
    std::string box;
    toFile("STOPPED.TXT");
    headlessCheck([&box] { box = headlessRowTrim(10) + "|" + headlessRowTrim(11); });
    headlessKey('x');  // any key closes the box
    printForms(&list, PRINT_PROOF, ' ');
    PrintEntries[39].printRoutine = saved;
    EXPECT_NE(box.find("PRINTING STOPPED WITH CONTROL-BREAK, PRESS ANY KEY"), std::string::npos) << box;
    EXPECT_NE(box.find("(PRINTER MAY NOT STOP IMMEDIATELY)"), std::string::npos) << box;
    EXPECT_EQ(headlessPending(), 0);
    std::string out = readBytes("STOPPED.TXT");
    std::vector<std::string> lines = printedLines(out);
    // Section 0, then the line during which Ctrl-C was seen; the rest of the
    // report and the W-2 worksheet are not printed.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4], "  FIRST MESSAGE");
    EXPECT_EQ(out.find("SECOND MESSAGE"), std::string::npos);
    EXPECT_EQ(out.find("End of the exception report"), std::string::npos);
    EXPECT_EQ(out.find("W-2 WAGE WORKSHEET"), std::string::npos);
    const std::string end = "FIRST MESSAGE\r\r\n*** PRINTING STOPPED BY OPERATOR ***\r\n\r\f";
    ASSERT_GE(out.size(), end.size());
    EXPECT_EQ(out.substr(out.size() - end.size()), end);
    EXPECT_EQ(StopRequested, 0);
    EXPECT_EQ(BreakFlag, 0);

    // Ctrl-C on the first line of a W-2 worksheet of four: no page break of
    // the pages not printed reaches the paper.
    for (char l : {'B', 'C', 'D'}) storeW2(l, 100000, "MORE");
    PrintEntries[39].printRoutine = [](TaxReturn &r) {
        BreakFlag = 1;
        printW2Worksheet(r);
    };
    toFile("W2STOP.TXT");
    headlessKey('x');  // the stop box
    printForms(&list, PRINT_PROOF, ' ');
    PrintEntries[39].printRoutine = saved;
    out = readBytes("W2STOP.TXT");
    EXPECT_EQ(printedLines(out).size(), 1u);
    EXPECT_EQ(countOf(out, "\f"), 1);
    EXPECT_NE(out.find("*** PRINTING STOPPED BY OPERATOR ***\r\n\r\f"), std::string::npos);

    // A Ctrl-C pressed before a print command does not stop it.
    BreakFlag = 1;
    out = printToFile(list);
    EXPECT_NE(out.find("End of the exception report"), std::string::npos);
    EXPECT_NE(out.find("W-2 WAGE WORKSHEET"), std::string::npos);
    EXPECT_EQ(out.find("STOPPED"), std::string::npos);
}

// ---------------------------------------------------------------- graphic hand-over

namespace {
// What the graphic Form 1040 was handed, as "open(class) page(n) lines:k
// finish close" words.
std::string GraphicLog;
int GraphicLines;
bool GraphicOpens = true;
bool PlainCells = true;
void noteLines() {
    if (GraphicLines) GraphicLog += " lines:" + std::to_string(GraphicLines);
    GraphicLines = 0;
}
const GraphicPrinting FakeGraphic = {
    [](int cls) {
        GraphicLog += "open(" + std::to_string(cls) + ")";
        return GraphicOpens;
    },
    [](int page) { GraphicLog += " page(" + std::to_string(page) + ")"; },
    [](uint16_t *cells, int count) {
        GraphicLines++;
        for (int i = 0; i < count; i++)
            if (cells[i] & ~LineCharMask) PlainCells = false;
    },
    [] {
        noteLines();
        GraphicLog += " finish";
    },
    [] {
        noteLines();
        GraphicLog += " abandon";
    },
    [] {
        noteLines();
        GraphicLog += " close";
    },
};
}  // namespace

TEST_F(PrintTest, Form1040PagesGoToTheGraphicPageImageByModeAndPrinter) {
    store("CALC  ", {{0, 3}});
    const PrintList list = {{2, 3, 39}};
    struct Case {
        const char *label;
        int printerType;  // row of the printer table
        int mode;
        bool bound;
        const char *graphic;  // what the page image got
        bool labels;          // Form 1040 printed with its text
    };
    const Case cases[] = {
        {"by printer, LaserJet: graphic", 8, PRINT_BY_PRINTER, true, "open(0) page(1) lines:60 finish page(2) lines:60 finish close", false},
        {"by printer, Epson FX: text with labels", 6, PRINT_BY_PRINTER, true, "", true},
        {"graphic, Epson FX: graphic", 6, PRINT_GRAPHIC, true, "open(2) page(1) lines:60 finish page(2) lines:60 finish close", false},
        {"proof, LaserJet: never graphic", 8, PRINT_PROOF, true, "", true},
        {"data only, LaserJet: never graphic", 8, PRINT_DATA_ONLY, true, "", false},
        {"graphic without the page images: text with labels", 6, PRINT_GRAPHIC, false, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        copyPrinterType(Options, c.printerType);
        Options.UseBold = Options.UseUnderline = 0;
        Graphic = c.bound ? FakeGraphic : GraphicPrinting{};
        GraphicLog.clear();
        PlainCells = true;
        std::string out = printToFile(list, nullptr, c.mode);
        EXPECT_EQ(GraphicLog, c.graphic);
        EXPECT_TRUE(PlainCells);
        EXPECT_EQ(out.find("Department of the Treasury") != std::string::npos, c.labels);
        // The exception report always prints as text.
        EXPECT_NE(out.find("EXCEPTION REPORT"), std::string::npos);
    }
    // No band buffer: the message, and nothing more is printed.
    copyPrinterType(Options, 8);
    Graphic = FakeGraphic;
    GraphicOpens = false;
    GraphicLog.clear();
    std::string box;
    std::string out = printToFile(list, &box, PRINT_GRAPHIC);
    GraphicOpens = true;
    EXPECT_NE(box.find("INSUFFICIENT MEMORY FOR GRAPHIC PRINTOUT"), std::string::npos) << box;
    EXPECT_EQ(GraphicLog, "open(0)");
    EXPECT_EQ(out.find("EXCEPTION REPORT"), std::string::npos);
    // A printer without graphics refuses the graphic command after the destination.
    copyPrinterType(Options, 0);
    out = printToFile(list, &box, PRINT_GRAPHIC);
    EXPECT_NE(box.find("GRAPHIC OUTPUT NOT AVAILABLE FOR CONFIGURED PRINTER"), std::string::npos) << box;
    EXPECT_EQ(out, "");
    EXPECT_EQ(headlessPending(), 0);
}

// ---------------------------------------------------------------- around the command

TEST_F(PrintTest, PrintingLeavesTheRecordBuffersThePreparerAndTheScreenAsTheyWere) {
    store("CALC  ", {{0, 3}});
    storeW2('A', 100000, "ACME");
    setCurrentRecord(&SecondRecord);
    GetRec(&MainRecord, "W010 A");
    MainRecord.numbers[12] = 4242;  // an entry not yet saved
    MainRecord.modified = 1;
    clearPreparer();
    memcpy(Preparer.text + 114, "SHOWN PREPARER", 14);
    PreparerNumber = 7;
    selectNormal();
    putPadded(0, 5, "A LINE OF THE SCREEN", 80);
    flush();
    std::string before = headlessScreen();
    printToFile(FullReturnList);
    EXPECT_EQ(CurrentRecord, &SecondRecord);
    EXPECT_EQ(std::string(MainRecord.key.bytes, 6), "W010 A");
    EXPECT_EQ(MainRecord.numbers[12], 4242);
    EXPECT_EQ(MainRecord.modified, 1);
    EXPECT_EQ(std::string(Preparer.text + 114, 14), "SHOWN PREPARER");
    EXPECT_EQ(PreparerNumber, 7);
    flush();
    EXPECT_EQ(headlessScreen(), before);
}

TEST_F(PrintTest, TheMenuAndF4ReachThePrintCommand) {
    EXPECT_EQ(PrintForms, &printForms);
    EXPECT_EQ(MenuCommands[MC_PRINT_CURRENT], &printCurrentCommand);
    EXPECT_EQ(MenuCommands[MC_PRINT_RETURN], &printReturnCommand);
    EXPECT_EQ(MenuCommands[MC_PRINT_1040], &print1040Command);
    // Print > Graphic Form 1040 on a printer without graphics: refused before
    // the destination is asked for.
    copyPrinterType(Options, 0);
    std::string box;
    headlessCheck([&box] { box = headlessRowTrim(11); });
    headlessKey(K_ESC);
    MenuItem item = {"|Graphic Form 1040", MC_PRINT_1040, PRINT_GRAPHIC, nullptr, {}, 0, 0};
    EXPECT_EQ(print1040Command(item), 0);
    EXPECT_NE(box.find("GRAPHIC OUTPUT NOT AVAILABLE FOR CONFIGURED PRINTER"), std::string::npos) << box;
    EXPECT_EQ(headlessPending(), 0);
}

TEST_F(PrintTest, F4OnAW2ShowsTheWageWorksheetInThePreviewAndTheScreenAgain) {
    storeW2('A', 1234567, "ACME CORP");
    goTo("W2");  // the only W-2 is chosen at once
    headlessKey(K_F4);
    headlessKey('S');
    auto preview = std::make_shared<std::string>();
    headlessCheck([preview] {
        for (int r = 0; r < 24; r++) *preview += headlessRowTrim(r) + "\n";
    });
    headlessKey(K_PGDN);  // the rest of the page
    headlessCheck([preview] { *preview += "----\n" + headlessRowTrim(23) + "\n"; });
    headlessKey(K_ESC);  // at the page prompt
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "W2   ");
        EXPECT_NE(headlessRowTrim(5).find("ACME CORP"), std::string::npos) << headlessRowTrim(5);
    });
    run();
    EXPECT_NE(preview->find("W-2 WAGE WORKSHEET"), std::string::npos) << *preview;
    EXPECT_NE(preview->find("W-2 A (T)"), std::string::npos) << *preview;
    EXPECT_NE(preview->find("12,345.67"), std::string::npos) << *preview;
    EXPECT_NE(preview->find("Next:"), std::string::npos) << *preview;
    EXPECT_NE(preview->find("PGDN,END=next page   ESC=quit"), std::string::npos) << *preview;
}

TEST_F(PrintTest, CurrentFormOnlyFromTheMenuPrintsTheWorksheetAndTheW2GoesOn) {
    storeW2('A', 1234567, "ACME CORP");
    goTo("W2");
    headlessKeys({altKey('P'), 'C'});  // Print > Current Form Only: the wage worksheet
    toFile("CURRENT.TXT");
    // Back on W-2 A: an entry there is saved into W-2 A, not into a record
    // the worksheet read.
    headlessKeys({K_CTRL_HOME, K_TAB, K_TAB});
    headlessType("36-1234567\n");
    headlessKey(K_PGDN);
    headlessCheck([] { EXPECT_STREQ(ScreenTable[CurrentScreen].name, "W2T  "); });
    run();
    std::string out = readBytes("CURRENT.TXT");
    EXPECT_NE(out.find("W-2 WAGE WORKSHEET"), std::string::npos);
    EXPECT_NE(out.find("12,345.67"), std::string::npos);
    GetRec(&PrintRecord, "W010 A");
    EXPECT_EQ(std::string(PrintRecord.strings + 200, 10), "36-1234567");
    EXPECT_EQ(std::string(PrintRecord.strings + 70, 9), "ACME CORP");
    EXPECT_EQ(PrintRecord.numbers[12], 1234567);
    GetRec(&PrintRecord, "W012  ");
    EXPECT_EQ(std::string(PrintRecord.strings + 200, 10), "          ");
}
