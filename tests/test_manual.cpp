// The user manual: the viewer through the headless terminal (paging, ends,
// the remembered position, reading backwards, long and odd lines, the mouse,
// a missing file), manual printing to a file (page numbers from the fourth
// page, page fill and notice, the last page without a form feed, Ctrl-C),
// the build-time check of a manual, and the delivered ORVA93.MAN itself.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "manage/manual.h"
#include "print/dest.h"
#include "print/manual_print.h"
#include "print/printers.h"
#include "storage/prefs.h"
#include "tests/session.h"
#include "tests/files.h"

namespace {

// A manual: the count line (the number of lines unless given), then the lines.
std::string manualText(const std::vector<std::string> &lines, long count = -1, const char *eol = "\r\n") {
    std::string s = std::to_string(count < 0 ? static_cast<long>(lines.size()) : count) + eol;
    for (const std::string &l : lines) s += l + eol;
    return s;
}

std::vector<std::string> numbered(int n, const char *format = "Line %03d") {
    std::vector<std::string> lines;
    for (int i = 0; i < n; i++) {
        char buf[64];
        snprintf(buf, sizeof buf, format, i);
        lines.push_back(buf);
    }
    return lines;
}

// Text of row line r of the viewer's window (columns 6-73), trailing blanks removed.
std::string windowLine(int r) {
    std::string s = headlessRow(3 + r).substr(6, 68);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::vector<std::string> split(const std::string &s, const std::string &sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + sep.size();
    }
}

size_t countOf(const std::string &s, const std::string &what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) n++;
    return n;
}

std::string heading(int page) {
    return std::string(33, ' ') + "Orvata/1040" + std::string(26, ' ') + "Page " + std::to_string(page);
}

// A fresh working directory for each test; the viewer forgets its manual.
class ManualTest : public Headless {
  protected:
    std::string dir, oldCwd;
    OptionsRecord savedOptions;
    std::string savedTxprint;
    bool hadTxprint = false;

    void SetUp() override {
        Headless::SetUp();
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) oldCwd = cwd;
        char tmpl[] = "/tmp/orvata-manual-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        if (const char *t = getenv("TXPRINT")) {
            hadTxprint = true;
            savedTxprint = t;
        }
        unsetenv("TXPRINT");
        savedOptions = Options;
        memset(&Options, 0, sizeof Options);
        Options.PrinterPort = '1';
        copyPrinterType(Options, 0);  // generic, no codes
        manualForget();
    }

    void TearDown() override {
        manualForget();
        ManualStopCheck = savedStop;
        StopRequested = 0;
        BreakFlag = 0;
        PrintDestination = DEST_NONE;
        Options = savedOptions;
        if (hadTxprint) setenv("TXPRINT", savedTxprint.c_str(), 1);
        if (!oldCwd.empty() && chdir(oldCwd.c_str())) {
        }
        std::string rm = "rm -rf " + dir;
        if (system(rm.c_str())) {
        }
    }

    ManualStopFn savedStop = ManualStopCheck;

    // Runs the viewer over the keys; `look` runs before the final ESC.
    void view(std::initializer_list<uint16_t> keys, std::function<void()> look) {
        headlessKeys(keys);
        headlessCheck(look);
        headlessKey(K_ESC);
        viewManual();
        EXPECT_EQ(headlessPending(), 0);
    }

    // The first and last row line after the keys.
    std::pair<std::string, std::string> ends(std::initializer_list<uint16_t> keys) {
        std::pair<std::string, std::string> seen;
        view(keys, [&seen] { seen = {windowLine(0), windowLine(ManualRows - 1)}; });
        return seen;
    }

    // Prints the manual to a file of that name through the destination box.
    int printTo(const std::string &name) {
        headlessKey('O');
        headlessType(name + "\n");
        return PrintManual();
    }
};

// ---------------------------------------------------------------------------
// The viewer.

TEST_F(ManualTest, WindowFrameTitleKeysAndLeavingRestoresTheScreen) {
    writeBytes(ManualFileName, manualText(numbered(40)));
    selectNormal();
    for (int r = 0; r < 24; r++) putPadded(0, r, ("under the window, row " + std::to_string(r)).c_str(), 80);
    flush();
    std::string before = headlessScreen();
    std::vector<std::string> rows;
    std::string hint, top, bottom;
    view({}, [&] {
        for (int r = 0; r < ManualRows; r++) rows.push_back(windowLine(r));
        hint = headlessRowTrim(23);
        top = headlessRow(2);
        bottom = headlessRow(21);
    });
    for (int r = 0; r < ManualRows; r++) EXPECT_EQ(rows[r], numbered(40)[r]);
    EXPECT_NE(hint.find("PGUP  PGDN  HOME  END  ESC  ENTER"), std::string::npos) << hint;
    EXPECT_NE(top.find(" View Manual "), std::string::npos) << top;
    EXPECT_EQ(top.substr(0, 5), "under");                       // left of the frame is untouched
    EXPECT_EQ(static_cast<uint8_t>(top[8]), 30);                 // the single up arrow
    EXPECT_EQ(static_cast<uint8_t>(bottom[11]), 31);             // the double down arrows
    EXPECT_EQ(static_cast<uint8_t>(bottom[12]), 31);
    EXPECT_EQ(headlessAttr(6, 3), 0x70);
    flush();
    EXPECT_EQ(headlessScreen(), before);
}

TEST_F(ManualTest, PagingKeysAndTheEnds) {
    // 100 lines, 18 row lines: PGDN moves a page while a whole page fits,
    // then line by line up to the last line; the ends stop every move.
    writeBytes(ManualFileName, manualText(numbered(100)));
    const uint16_t D = K_DOWN, U = K_UP, N = K_PGDN, P = K_PGUP, H = K_HOME, E = K_END;
    struct Case {
        const char *name;
        std::initializer_list<uint16_t> keys;
        const char *first, *last;
    } cases[] = {
        {"opening", {}, "Line 000", "Line 017"},
        {"down", {D}, "Line 001", "Line 018"},
        {"up at the top does nothing", {U, U}, "Line 000", "Line 017"},
        {"down, down, up", {D, D, U}, "Line 001", "Line 018"},
        {"pgdn moves a page", {N}, "Line 018", "Line 035"},
        {"four pgdn", {N, N, N, N}, "Line 072", "Line 089"},
        {"the fifth pgdn stops at the last line", {N, N, N, N, N}, "Line 082", "Line 099"},
        {"pgdn at the end does nothing", {N, N, N, N, N, N}, "Line 082", "Line 099"},
        {"end", {E}, "Line 082", "Line 099"},
        {"down at the end does nothing", {E, D}, "Line 082", "Line 099"},
        {"end, up", {E, U}, "Line 081", "Line 098"},
        {"pgup from near the top goes line by line to the top", {D, D, D, N, P, P}, "Line 000", "Line 017"},
        {"pgup moves a page", {N, N, N, P}, "Line 036", "Line 053"},
        {"home", {N, N, D, H}, "Line 000", "Line 017"},
        {"end then home", {E, H}, "Line 000", "Line 017"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        manualForget();  // each case starts at the top
        auto seen = ends(c.keys);
        EXPECT_EQ(seen.first, c.first);
        EXPECT_EQ(seen.second, c.last);
    }
}

TEST_F(ManualTest, ViewingAgainStartsWhereTheWindowWasLeft) {
    writeBytes(ManualFileName, manualText(numbered(300)));
    // Five pages and ten lines: line 100 is the first shown when leaving.
    ends({K_PGDN, K_PGDN, K_PGDN, K_PGDN, K_PGDN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN,
          K_DOWN, K_DOWN});
    EXPECT_EQ(ManualFirstShown, 100);
    auto seen = ends({});
    EXPECT_EQ(seen.first, "Line 100");
    EXPECT_EQ(seen.second, "Line 117");
    // And the window goes on from there.
    seen = ends({K_PGUP});
    EXPECT_EQ(seen.first, "Line 082");
}

TEST_F(ManualTest, PgupFromTheMiddleReadsBackwardsWithoutStartingOver) {
    // About 60 KB of lines: END reads forwards once; PGUP then steps back
    // from where the reader stands, touching only the blocks around it.
    std::vector<std::string> lines = numbered(1400, "Line %04d of the long manual, some words.");
    writeBytes(ManualFileName, manualText(lines));
    std::vector<std::string> afterEnd, afterPgup;
    int64_t loadsAtEnd = 0, loadsAfter = 0;
    uint32_t blockAfter = 0;
    headlessKey(K_END);
    headlessCheck([&] { loadsAtEnd = ManualFile.loads; });
    headlessKeys({K_PGUP, K_PGUP});
    headlessCheck([&] {
        loadsAfter = ManualFile.loads;
        blockAfter = ManualFile.blockOffset;
        for (int r = 0; r < ManualRows; r++) afterPgup.push_back(windowLine(r));
    });
    headlessKey(K_ESC);
    viewManual();
    for (int r = 0; r < ManualRows; r++) EXPECT_EQ(afterPgup[r], lines[1400 - 18 - 36 + r]) << r;
    // Each PGUP goes back about 1.5 KB, over at most two block boundaries,
    // and forwards again over one; starting over would load 59 blocks.
    EXPECT_LE(loadsAfter - loadsAtEnd, 6);
    EXPECT_GT(blockAfter, 50000u);
}

TEST_F(ManualTest, LongLinesAreCutAndLineEndsAndControlsRemoved) {
    std::string longLine(100, 'x');
    longLine[67] = 'E';  // the last column the window shows
    std::string text = "6\n" + longLine + "\nNEXT\r\nwith cr\r\n\f\r\ntrailing \x01\x02  \r\nlf only\n";
    writeBytes(ManualFileName, text);
    std::vector<std::string> rows;
    view({}, [&] {
        for (int r = 0; r < 7; r++) rows.push_back(windowLine(r));
    });
    EXPECT_EQ(rows[0], longLine.substr(0, 68));
    EXPECT_EQ(rows[1], "NEXT");  // the rest of the long line is not a line of its own
    EXPECT_EQ(rows[2], "with cr");
    EXPECT_EQ(rows[3], "");      // the form feed line
    EXPECT_EQ(rows[4], "trailing");
    EXPECT_EQ(rows[5], "lf only");
    EXPECT_EQ(rows[6], "");      // below the last line
}

TEST_F(ManualTest, LineCountsThatDoNotMatchTheFile) {
    struct Case {
        const char *name;
        std::string text;
        const char *first, *last;  // after END
        const char *back;          // first line after END, PGUP, PGUP
    } cases[] = {
        // 20 lines but a count of 30: the last ten shown are empty.
        {"count larger than the file", manualText(numbered(20), 30), "Line 012", "", "Line 000"},
        {"the same without a final line feed", manualText(numbered(20), 30).substr(0, manualText(numbered(20), 30).size() - 2),
         "Line 012", "", "Line 000"},
        // A huge count: END goes there at once, the lines are empty.
        {"huge count", manualText(numbered(20), 99999999), "", "", ""},
        // Fewer lines counted than there are: the rest is never shown.
        {"count smaller than the file", manualText(numbered(40), 25), "Line 007", "Line 024", "Line 000"},
        {"count zero", manualText(numbered(5), 0), "", "", ""},
        {"no count at all", "words\r\n" + manualText(numbered(5)), "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        manualForget();
        writeBytes(ManualFileName, c.text);
        auto seen = ends({K_END});
        EXPECT_EQ(seen.first, c.first);
        EXPECT_EQ(seen.second, c.last);
        manualForget();
        auto down = ends({K_END, K_DOWN, K_DOWN});
        EXPECT_EQ(down.first, c.first);
        manualForget();
        auto back = ends({K_END, K_PGUP, K_PGUP});
        EXPECT_EQ(back.first, c.back);
    }
}

TEST_F(ManualTest, MouseOnTheBorderArrowsAndOutsideTheWindow) {
    writeBytes(ManualFileName, manualText(numbered(100)));
    struct Case {
        const char *name;
        int col, row;
        const char *first;
    } cases[] = {
        {"bottom single arrow: a line", 8, 21, "Line 001"},
        {"bottom double arrows: a page", 11, 21, "Line 018"},
        {"bottom triple arrows: the end", 16, 21, "Line 082"},
        {"a row line does nothing", 20, 10, "Line 000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        manualForget();
        headlessClick(c.col, c.row);
        std::string first;
        view({}, [&first] { first = windowLine(0); });
        EXPECT_EQ(first, c.first);
    }
    // The top arrows go back; a click outside leaves like ESC.
    manualForget();
    std::string first;
    headlessKeys({K_PGDN, K_PGDN});
    headlessClick(8, 2);
    headlessCheck([&first] { first = windowLine(0); });
    headlessClick(10, 2);
    headlessClick(79, 23 - 1);
    viewManual();
    EXPECT_EQ(headlessPending(), 0);
    EXPECT_EQ(first, "Line 035");
    EXPECT_EQ(ManualFirstShown, 17);  // the double up arrows went back a page
}

TEST_F(ManualTest, MissingManualGivesTheMessageAndCanBeTriedAgain) {
    std::string box;
    headlessCheck([&box] { box = headlessRowTrim(11); });
    headlessKey(K_ESC);
    viewManual();
    EXPECT_EQ(headlessPending(), 0);
    EXPECT_NE(box.find("CAN'T OPEN MANUAL FILE \"ORVA93.MAN\""), std::string::npos) << box;
    writeBytes(ManualFileName, manualText(numbered(3)));
    auto seen = ends({});
    EXPECT_EQ(seen.first, "Line 000");
}

// ---------------------------------------------------------------------------
// Printing.

TEST_F(ManualTest, PrintedPagesAreNumberedFromTheFourthAndTheLastHasNoFormFeed) {
    // Five pages: four end with a form feed line, the fifth does not.
    std::vector<std::string> lines;
    for (int p = 1; p <= 5; p++) {
        for (int j = 1; j <= 3; j++) lines.push_back("page " + std::to_string(p) + " line " + std::to_string(j));
        if (p == 2) lines.push_back("");  // an empty line: no indent
        if (p < 5) lines.push_back("\f");
    }
    writeBytes(ManualFileName, manualText(lines));
    ASSERT_EQ(printTo("MANUAL.TXT"), 1);
    std::string out = readBytes("MANUAL.TXT");
    std::vector<std::string> pages = split(out, "\r\f");
    ASSERT_EQ(pages.size(), 5u);
    std::string notice = std::string(11, ' ') + ManualNotice;
    for (int p = 0; p < 5; p++) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        std::vector<std::string> rows = split(pages[p], "\r\n");
        ASSERT_GE(rows.size(), 5u);
        EXPECT_EQ(rows[0], "");
        EXPECT_EQ(rows[1], p < 3 ? "" : heading(p - 2));
        EXPECT_EQ(rows[2], "");
        EXPECT_EQ(rows[3], "");
        std::string prefix = "page " + std::to_string(p + 1) + " line ";
        for (int j = 1; j <= 3; j++) EXPECT_EQ(rows[3 + j], "      " + prefix + std::to_string(j));
        if (p < 4) {
            // 59 line ends, then the notice on line 60, then "\r\f".
            EXPECT_EQ(countOf(pages[p], "\r\n"), 59u);
            EXPECT_EQ(rows.back(), notice);
            EXPECT_EQ(rows[p == 1 ? 8 : 7], "");  // the form feed line prints empty
        } else {
            // The last page: neither filling lines nor the notice.
            EXPECT_EQ(pages[p], "\r\n" + heading(2) + "\r\n\r\n\r\n      page 5 line 1\r\n      page 5 line 2\r\n"
                                "      page 5 line 3\r\n");
        }
    }
    EXPECT_EQ(split(pages[1], "\r\n")[7], "");  // the empty line of page 2 has no indent
    EXPECT_EQ(out.substr(0, 4), "\r\n\r\n");    // the count line is not printed
    EXPECT_NE(out.back(), '\f');
}

TEST_F(ManualTest, PrintedLinesLongerThan80ContinueOnTheNextLine) {
    std::string longLine(100, 'y');
    writeBytes(ManualFileName, manualText({longLine, "after"}));
    ASSERT_EQ(printTo("LONG.TXT"), 1);
    EXPECT_EQ(readBytes("LONG.TXT"),
              "\r\n\r\n\r\n\r\n      " + std::string(80, 'y') + "\r\n      " + std::string(20, 'y') + "\r\n      after\r\n");
}

TEST_F(ManualTest, DestinationBoxOffersNoScreenAndIgnoresS) {
    writeBytes(ManualFileName, manualText({"one"}));
    std::string choice;
    headlessCheck([&choice] { choice = headlessRowTrim(11); });
    headlessKeys({'S', K_ESC});  // refused in an error box, closed with ESC
    int beeps = headlessBeeps();
    ASSERT_EQ(printTo("S.TXT"), 1);
    EXPECT_EQ(headlessBeeps(), beeps + 1);
    EXPECT_EQ(choice.find("Screen"), std::string::npos) << choice;
    EXPECT_NE(choice.find("File-Overwrite"), std::string::npos) << choice;
    EXPECT_EQ(readBytes("S.TXT"), "\r\n\r\n\r\n\r\n      one\r\n");
}

TEST_F(ManualTest, NothingIsPrintedWhenTheManualOrTheDestinationIsMissing) {
    // No manual: the message, no destination box.
    std::string box;
    headlessCheck([&box] { box = headlessRowTrim(11); });
    headlessKey(K_ESC);
    EXPECT_EQ(PrintManual(), 0);
    EXPECT_EQ(headlessPending(), 0);
    EXPECT_NE(box.find("CAN'T OPEN MANUAL FILE \"ORVA93.MAN\""), std::string::npos) << box;
    // ESC in the destination box, or at the file name.
    writeBytes(ManualFileName, manualText({"one"}));
    headlessKey(K_ESC);
    EXPECT_EQ(PrintManual(), 0);
    headlessKey('O');
    headlessType("NAME\x1b");
    EXPECT_EQ(PrintManual(), 0);
    EXPECT_FALSE(exists("NAME"));
    EXPECT_EQ(headlessPending(), 0);
}

int StopCalls;
bool stopAfterTwoLines() {
    // Ctrl-C arrives while the third line is due: the terminal sets its flag.
    if (++StopCalls == 3) BreakFlag = 1;
    return checkBreak();
}

TEST_F(ManualTest, CtrlCStopsAfterTheCurrentLineWithTheStopLine) {
    writeBytes(ManualFileName, manualText(numbered(10)));
    StopCalls = 0;
    BreakFlag = 1;  // a Ctrl-C from before the command does not count
    ManualStopCheck = stopAfterTwoLines;
    ASSERT_EQ(printTo("STOP.TXT"), 1);
    EXPECT_EQ(readBytes("STOP.TXT"), "\r\n\r\n\r\n\r\n      Line 000\r\n      Line 001\r\n"
                                     "\r\n*** PRINTING STOPPED BY OPERATOR ***\r\n");
    EXPECT_EQ(StopCalls, 3);
}

TEST_F(ManualTest, PagesGoToWhateverOutputTheyAreGiven) {
    // The printout proper, apart from the destinations: into a string.
    writeBytes(ManualFileName, manualText({"a", "\f", "b"}));
    ManualReader reader;
    ASSERT_TRUE(readerOpen(reader, ManualFileName));
    static std::string sink;
    sink.clear();
    EXPECT_FALSE(printManualPages(reader, [](const char *t) { sink += t; }, [] { return false; }));
    readerClose(reader);
    std::string first = "\r\n\r\n\r\n\r\n      a\r\n\r\n";
    for (int i = 0; i < 53; i++) first += "\r\n";
    first += std::string(11, ' ') + ManualNotice + "\r\f";
    EXPECT_EQ(sink, first + "\r\n\r\n\r\n\r\n      b\r\n");
}

// ---------------------------------------------------------------------------
// The build-time check and the delivered manual.

// Runs the check on text; answers whether it passed (and the copy was made).
bool checkPasses(const std::string &dir, const std::string &text) {
    std::string in = dir + "/IN.MAN", out = dir + "/out/OUT.MAN";
    writeBytes(in, text);
    std::string cmd = std::string("'") + ORVATA_CMAKE + "' -DMANUAL_SOURCE=" + in + " -DMANUAL_OUTPUT=" + out +
                      " -P '" + ORVATA_MANUAL_CHECK + "' >/dev/null 2>&1";
    int rc = system(cmd.c_str());
    bool copied = exists(out) && readBytes(out) == text;
    EXPECT_EQ(rc == 0, copied) << "a refused manual must leave no copy";
    return rc == 0 && copied;
}

// A valid manual of exactly `size` bytes: pages of 50 lines of 60
// characters, the last line lengthened or shortened to fit.
std::string manualOfSize(size_t size) {
    std::vector<std::string> lines;
    auto withEmptyLast = [&lines] {
        std::vector<std::string> l = lines;
        l.push_back("");
        return manualText(l).size();
    };
    while (withEmptyLast() + 68 < size) lines.push_back(lines.size() % 51 == 50 ? "\f" : std::string(60, 'm'));
    lines.push_back(std::string(size - withEmptyLast(), 'z'));
    return manualText(lines);
}

TEST_F(ManualTest, BuildCheckRefusesBadManuals) {
    std::string wide(69, 'w');
    std::vector<std::string> longPage(56, "line");
    std::vector<std::string> fullPage(55, "line");
    struct Case {
        const char *name;
        std::string text;
        bool passes;
    } cases[] = {
        {"a good manual", manualText({"one", "\f", "two"}), true},
        {"line feeds only", manualText({"one", "two"}, -1, "\n"), true},
        {"no final line feed", manualText({"one", "two"}).substr(0, 13), true},
        {"count too large", manualText({"one", "two"}, 3), false},
        {"count too small", manualText({"one", "two"}, 1), false},
        {"no count", "one\r\ntwo\r\n", false},
        {"count with words", "2 lines\r\none\r\ntwo\r\n", false},
        {"a line of 69 columns", manualText({wide}), false},
        {"a line of 68 columns", manualText({wide.substr(1)}), true},
        {"a tab", manualText({"a\tb"}), false},
        {"a page of 56 lines", manualText(longPage), false},
        {"a page of 55 lines", manualText(fullPage), true},
        {"55 lines and the form feed line", [&fullPage] { auto l = fullPage; l.push_back("\f"); l.push_back("x");
                                                           return manualText(l); }(), false},
        {"54 lines and the form feed line", [&fullPage] { auto l = fullPage; l.back() = "\f"; l.push_back("x");
                                                           return manualText(l); }(), true},
        {"a form feed inside a line ends the page", [&longPage] { auto l = longPage; l[30] = "end\f"; return manualText(l); }(),
         true},
        {"65535 bytes", manualOfSize(65535), true},
        {"65536 bytes", manualOfSize(65536), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkPasses(dir, c.text), c.passes);
    }
    EXPECT_EQ(manualOfSize(65536).size(), 65536u);
}

TEST_F(ManualTest, DeliveredManualIsCompleteAndItsContentsPagesAreTrue) {
    std::string text = readBytes(std::string(ORVATA_BINARY_DIR) + "/data/ORVA93.MAN");
    ASSERT_FALSE(text.empty());
    EXPECT_LT(text.size(), 65536u);
    EXPECT_EQ(text, readBytes(std::string(ORVATA_SOURCE_DIR) + "/data/ORVA93.MAN"));
    std::vector<std::string> lines = split(text, "\r\n");
    ASSERT_EQ(lines.back(), "");
    lines.pop_back();
    EXPECT_EQ(std::stol(lines[0]), static_cast<long>(lines.size()) - 1);

    // The sections the program and the README send the reader to.
    for (const char *needed : {"IRS REQUIREMENTS", "ORVATA_HOME", "~/Orvata1040", "./run.sh", "Ctrl-U",
                               "Ctrl-C", "Backspace", "ORVATA_LPT1", "ORVATA_LPT3", "TXPRINT", "TPREP.DAT",
                               "TOPTN.DAT", "TMISC.DAT", ".T93-journal", "CALCULATION MUST BE DONE BEFORE PRINTING"})
        EXPECT_NE(text.find(needed), std::string::npos) << needed;
    // Every diagnostic of the complete calculation is explained under its code.
    for (int code : {1, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 22, 23, 24, 25, 26, 27}) {
        char mark[8];
        snprintf(mark, sizeof mark, "\n%3d  ", code);
        EXPECT_NE(text.find(mark), std::string::npos) << code;
    }

    // Printed, each chapter stands on the page its contents line names.
    writeBytes(ManualFileName, text);
    ManualReader reader;
    ASSERT_TRUE(readerOpen(reader, ManualFileName));
    static std::string sink;
    sink.clear();
    printManualPages(reader, [](const char *t) { sink += t; }, [] { return false; });
    readerClose(reader);
    std::vector<std::string> pages = split(sink, "\r\f");
    ASSERT_GE(pages.size(), 10u);
    int chapters = 0;
    for (const std::string &line : lines) {
        // "3. Menus ........ 7" on the contents pages
        size_t dots = line.find(" ....");
        if (line.empty() || !isdigit(static_cast<unsigned char>(line[0])) || dots == std::string::npos) continue;
        std::string title = line.substr(0, dots);
        int page = std::stoi(line.substr(line.rfind(' ') + 1));
        std::string upper = title;
        for (char &ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        SCOPED_TRACE(title);
        ASSERT_LT(static_cast<size_t>(page + 2), pages.size());
        const std::string &printed = pages[static_cast<size_t>(page + 2)];
        EXPECT_NE(printed.find(heading(page)), std::string::npos);
        EXPECT_NE(printed.find("      " + upper + "\r\n"), std::string::npos);
        chapters++;
    }
    EXPECT_EQ(chapters, 10);
}

// ---------------------------------------------------------------------------
// The menu commands in a whole session.

class ManualSession : public Session {
  protected:
    void SetUp() override {
        manualForget();
        Session::SetUp();
        std::string copy = std::string("cp ") + ORVATA_BINARY_DIR + "/data/ORVA93.MAN " + dir + "/";
        ASSERT_EQ(system(copy.c_str()), 0);
        unsetenv("TXPRINT");
    }
    void TearDown() override {
        manualForget();
        Session::TearDown();
    }
};

TEST_F(ManualSession, AboutViewManualAndPrintPrintManual) {
    copyPrinterType(Options, 0);  // a text printer without codes
    std::string titleLine, title;
    headlessKeys({K_F10, K_DOWN, 'V'});
    headlessCheck([&] {
        titleLine = windowLine(5);
        title = headlessRow(2);
    });
    headlessKeys({K_PGDN, K_ESC});
    // Print > Print Manual to a file.
    headlessKeys({altKey('P'), 'M', 'O'});
    headlessType("MANUAL.TXT\n");
    run();
    EXPECT_NE(title.find(" View Manual "), std::string::npos) << title;
    EXPECT_NE(titleLine.find("O R V A T A / 1 0 4 0"), std::string::npos) << titleLine;
    EXPECT_EQ(ManualFirstShown, ManualRows);
    std::string printed = readBytes("MANUAL.TXT");
    EXPECT_NE(printed.find(heading(1)), std::string::npos);
    EXPECT_NE(printed.find("IRS REQUIREMENTS"), std::string::npos);
}

}  // namespace
