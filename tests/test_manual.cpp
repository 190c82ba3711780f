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
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "manage/manual.h"
#include "manage/listwin.h"
#include "manage/manual_index.h"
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
    EXPECT_NE(hint.find("PGUP  PGDN  HOME  END  /=SEARCH  N=NEXT  C=CONTENTS  ESC"), std::string::npos) << hint;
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
// Finding a phrase, the contents list, and opening at a section.

// 100 lines, four of which hold the phrase in one way or another.
std::vector<std::string> linesWithNeedles() {
    std::vector<std::string> lines = numbered(100);
    lines[10] = "Line 010 holds a Needle here";
    lines[50] = "Line 050 NEEDLE";
    lines[72] = "Line 072 needl e is not it";
    lines[95] = "Line 095 the needle  in   blanks";
    return lines;
}

TEST_F(ManualTest, SlashFindsAPhraseAndNFindsTheNextOne) {
    writeBytes(ManualFileName, manualText(linesWithNeedles()));
    const uint16_t N = 'n', D = K_PGDN;
    struct Case {
        const char *name;
        std::vector<uint16_t> keysBefore;  // before "/"
        std::string typed;                 // at the prompt, ENTER added
        std::vector<uint16_t> keysAfter;
        const char *first;  // the window's first line afterwards
        int found;          // the line shown as found, -1 for none
        int column, length;
    } cases[] = {
        {"found in the window: the window stays", {}, "needle", {}, "Line 000", 10, 17, 6},
        {"any case", {}, "NEEDLE here", {}, "Line 000", 10, 17, 11},
        {"N: the next one comes first", {}, "needle", {N}, "Line 050 NEEDLE", 50, 9, 6},
        {"a blank stands for a run of blanks; the window ends full", {}, "needle in blanks", {}, "Line 082", 95, 13,
         19},
        {"N past the last one goes round to the first", {}, "needle", {N, N, N}, "Line 010 holds a Needle here", 10, 17,
         6},
        {"from the window's first line on", {D}, "needle", {}, "Line 050 NEEDLE", 50, 9, 6},
        {"capital N as well", {}, "needle", {'N'}, "Line 050 NEEDLE", 50, 9, 6},
        {"ENTER alone looks for the last phrase again", {}, "needle", {'/', K_ENTER}, "Line 050 NEEDLE", 50, 9, 6},
        {"ESC at the prompt finds nothing", {}, "needle\x1b", {}, "Line 000", -1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        manualForget();
        for (uint16_t k : c.keysBefore) headlessKey(k);
        headlessKey('/');
        bool escaped = !c.typed.empty() && c.typed.back() == '\x1b';
        headlessType(escaped ? c.typed : c.typed + "\n");
        for (uint16_t k : c.keysAfter) headlessKey(k);
        std::string first;
        int foundLine = -2, row = -1;
        std::vector<uint8_t> attrs;
        view({}, [&] {
            first = windowLine(0);
            foundLine = ManualMatchLine;
            row = 3 + (ManualMatchLine - ListFirst);
            for (int col = 6; col < 74; col++) attrs.push_back(headlessAttr(col, row));
        });
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(foundLine, c.found);
        if (c.found < 0) continue;
        // The phrase stands out on its line, the rest of it does not.
        for (int i = 0; i < 68; i++) {
            bool inside = i >= c.column && i < c.column + c.length;
            EXPECT_EQ(attrs[static_cast<size_t>(i)], inside ? 0x0F : 0x70) << "column " << i;
        }
    }
}

TEST_F(ManualTest, APhraseThatIsNotThereIsSaidSoAndNothingMoves) {
    writeBytes(ManualFileName, manualText(linesWithNeedles()));
    std::string box, firstAfter;
    int beeps = 0;
    headlessKey(K_PGDN);
    headlessKey('/');
    headlessType("haystack\n");
    headlessCheck([&] { box = headlessRowTrim(11); });
    headlessKey(K_ESC);  // the error box
    headlessCheck([&] { beeps = headlessBeeps(); });
    headlessKey('n');    // the phrase is still not there
    headlessKey(K_ESC);
    view({}, [&] { firstAfter = windowLine(0); });
    EXPECT_NE(box.find("\"haystack\" NOT FOUND IN THE MANUAL"), std::string::npos) << box;
    EXPECT_EQ(firstAfter, "Line 018");
    EXPECT_EQ(ManualFirstShown, 18);
    EXPECT_GT(headlessBeeps(), beeps);  // the second error box beeped too

    // N before any phrase only beeps.
    manualForget();
    beeps = headlessBeeps();
    auto seen = ends({'n'});
    EXPECT_EQ(seen.first, "Line 000");
    EXPECT_EQ(headlessBeeps(), beeps + 1);
}

TEST_F(ManualTest, TheKeyLineWordsOfTheViewerAreClickable) {
    writeBytes(ManualFileName, manualText(linesWithNeedles()));
    const std::string keyLine = "\x18  \x19  PGUP  PGDN  HOME  END  /=SEARCH  N=NEXT  C=CONTENTS  ESC";
    const int start = (80 - static_cast<int>(keyLine.size())) / 2;
    auto columnOf = [&](const char *word) { return start + static_cast<int>(keyLine.find(word)); };
    std::string hint, prompt, afterNext, box;
    headlessCheck([&] { hint = headlessRowTrim(23); });
    headlessClick(columnOf("/=SEARCH") + 3, 23);
    headlessCheck([&] { prompt = headlessRowTrim(11); });
    headlessType("needle\n");
    headlessClick(columnOf("N=NEXT") + 1, 23);
    headlessCheck([&] { afterNext = windowLine(0); });
    headlessClick(columnOf("C=CONTENTS") + 5, 23);  // this manual has no headings
    headlessCheck([&] { box = headlessRowTrim(11); });
    headlessKey(K_ESC);
    view({}, [] {});
    EXPECT_EQ(hint, std::string(static_cast<size_t>(start), ' ') + keyLine);
    EXPECT_NE(prompt.find("Search for:"), std::string::npos) << prompt;
    EXPECT_EQ(afterNext, "Line 050 NEEDLE");
    EXPECT_NE(box.find("THE MANUAL HAS NO HEADINGS"), std::string::npos) << box;
}

// Two chapters with sections, a line under a heading that is not its
// underline, and a rule that underlines nothing.
std::vector<std::string> chapteredManual() {
    std::vector<std::string> lines = numbered(120);
    auto put = [&lines](int at, const std::string &heading, char rule) {
        lines[static_cast<size_t>(at)] = heading;
        lines[static_cast<size_t>(at) + 1] = std::string(heading.size(), rule);
    };
    put(5, "1. FIRST CHAPTER", '=');
    put(9, "Alpha section", '-');
    put(40, "Beta section", '-');
    put(60, "2. SECOND CHAPTER", '=');
    put(80, "Gamma section", '-');
    put(115, "Last words", '-');
    lines[20] = "Not a heading";
    lines[21] = "----";  // shorter than the line above
    lines[30] = "";
    lines[31] = "------";  // under an empty line
    lines[90] = "  Indented";
    lines[91] = "----------";
    return lines;
}

TEST_F(ManualTest, HeadingsAreTheLinesUnderlinedToTheirLength) {
    writeBytes(ManualFileName, manualText(chapteredManual()));
    std::vector<std::pair<int, std::string>> seen;
    std::vector<bool> chapters;
    for (const ManualHeading &h : manualHeadings()) {
        seen.emplace_back(h.line, h.text);
        chapters.push_back(h.chapter);
    }
    std::vector<std::pair<int, std::string>> expected = {
        {5, "1. FIRST CHAPTER"}, {9, "Alpha section"}, {40, "Beta section"},
        {60, "2. SECOND CHAPTER"}, {80, "Gamma section"}, {115, "Last words"}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(chapters, (std::vector<bool>{true, false, false, true, false, false}));
}

TEST_F(ManualTest, TheContentsListJumpsToAChapterOrASection) {
    writeBytes(ManualFileName, manualText(chapteredManual()));
    struct Case {
        const char *name;
        std::vector<uint16_t> before;  // in the viewer, before C
        std::vector<uint16_t> inList;  // in the contents list
        const char *pointed;           // the row with the pointer when the list opens
        const char *first;             // the viewer's first line afterwards
    } cases[] = {
        {"ENTER on the first chapter", {}, {K_ENTER}, "->1. FIRST CHAPTER", "1. FIRST CHAPTER"},
        {"down to a section", {}, {K_DOWN, K_DOWN, K_ENTER}, "->1. FIRST CHAPTER", "Beta section"},
        {"the pointer starts at the part being read", {K_PGDN, K_PGDN, K_PGDN, K_PGDN}, {K_DOWN, K_ENTER},
         "->2. SECOND CHAPTER", "Gamma section"},
        {"a heading near the end: the window stays full", {}, {K_END, K_ENTER}, "->1. FIRST CHAPTER", "Line 102"},
        {"ESC goes back where the viewer was", {K_PGDN}, {K_END, K_ESC}, "->    Alpha section", "Line 018"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        manualForget();
        for (uint16_t k : c.before) headlessKey(k);
        headlessKey('c');
        std::string title, pointed;
        headlessCheck([&] {
            title = headlessRow(2);
            for (int r = 3; r <= 20; r++)
                if (windowLine(r - 3).rfind("->", 0) == 0) pointed = windowLine(r - 3);
        });
        for (uint16_t k : c.inList) headlessKey(k);
        std::string first, viewerTitle;
        view({}, [&] {
            first = windowLine(0);
            viewerTitle = headlessRow(2);
        });
        EXPECT_NE(title.find(" Contents "), std::string::npos) << title;
        EXPECT_EQ(pointed, c.pointed);
        EXPECT_EQ(first, c.first);
        EXPECT_NE(viewerTitle.find(" View Manual "), std::string::npos) << viewerTitle;
    }
    // The sections stand indented under their chapters.
    manualForget();
    std::vector<std::string> rows;
    headlessKey('C');
    headlessCheck([&] {
        for (int r = 0; r < 6; r++) rows.push_back(windowLine(r));
    });
    headlessKey(K_ESC);
    view({}, [] {});
    EXPECT_EQ(rows, (std::vector<std::string>{"->1. FIRST CHAPTER", "      Alpha section", "      Beta section",
                                              "  2. SECOND CHAPTER", "      Gamma section", "      Last words"}));
    // A click on a row of the list jumps there.
    manualForget();
    std::string first;
    headlessKey('c');
    headlessClick(12, 7);  // "Gamma section"
    view({}, [&] { first = windowLine(0); });
    EXPECT_EQ(first, "Gamma section");
}

TEST_F(ManualTest, OpeningAtASectionAndAtAParagraphInIt) {
    std::vector<std::string> lines = chapteredManual();
    lines[12] = "AB  near the heading";
    lines[30] = "AC  far below it";
    lines[45] = "AC  in the next section";
    lines[117] = "ZZ  at the end";
    writeBytes(ManualFileName, manualText(lines));
    struct Case {
        const char *name;
        const char *heading, *paragraph;
        const char *first;
    } cases[] = {
        {"the heading", "Beta section", nullptr, "Beta section"},
        {"a paragraph in the upper half: the heading first", "Alpha section", "AB ", "Alpha section"},
        {"a paragraph further down comes first", "Alpha section", "AC ", "AC  far below it"},
        {"a paragraph not in the section: the heading", "Gamma section", "AC ", "Gamma section"},
        {"a section at the end: the window stays full", "Last words", "ZZ ", "Line 102"},
        {"a heading must match whole", "Alpha", nullptr, "Line 033"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        manualForget();
        ManualFirstShown = 33;  // where the viewer was left
        std::string first;
        headlessCheck([&] { first = windowLine(0); });
        headlessKey(K_ESC);
        viewManualAt(c.heading, c.paragraph);
        EXPECT_EQ(headlessPending(), 0);
        EXPECT_EQ(first, c.first);
    }
}

TEST_F(ManualTest, EveryDataScreenOpensTheDeliveredManualAtItsOwnText) {
    writeBytes(ManualFileName, readBytes(std::string(ORVATA_BINARY_DIR) + "/data/ORVA93.MAN"));
    std::map<std::string, int> headingCount;
    for (const ManualHeading &h : manualHeadings()) headingCount[h.text]++;
    for (const ManualPlace &p : ManualPlaces) {
        SCOPED_TRACE(p.screen);
        EXPECT_EQ(headingCount[p.heading], 1) << "heading \"" << p.heading << "\"";
        std::vector<std::string> shown;
        headlessCheck([&] {
            for (int r = 0; r < ManualRows; r++) shown.push_back(windowLine(r));
        });
        headlessKey(K_ESC);
        EXPECT_TRUE(viewManualFor(p.screen));
        EXPECT_EQ(headlessPending(), 0);
        ASSERT_EQ(shown.size(), static_cast<size_t>(ManualRows));
        if (shown[0] != p.heading) {
            // Opened at the paragraph, which stood too far below the heading.
            ASSERT_NE(p.paragraph, nullptr) << shown[0];
            EXPECT_EQ(shown[0].rfind(p.paragraph, 0), 0u) << shown[0];
            continue;
        }
        EXPECT_EQ(shown[1], std::string(strlen(p.heading), shown[1].empty() ? '-' : shown[1][0]));
        if (!p.paragraph) continue;
        bool inWindow = false;
        for (const std::string &l : shown) inWindow = inWindow || l.rfind(p.paragraph, 0) == 0;
        EXPECT_TRUE(inWindow) << "paragraph \"" << p.paragraph << "\" not in the window";
    }
    EXPECT_FALSE(viewManualFor("SIGN"));
    EXPECT_FALSE(hasManualPlace("EXIT "));
    EXPECT_TRUE(hasManualPlace("W2   "));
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
