// The list window through the headless terminal: the five windows' frames,
// movement by keys and by the mouse, scrolling, the input line and the empty
// list. Screen cells: columns 0-79, rows 0-24.
#include <cstdio>
#include <cstring>
#include <string>

#include "manage/listwin.h"
#include "tests/harness.h"

namespace {

// Drives the list windows with queued keys and clicks, one listStep per event, and checks both the
// list globals and the cells drawn on the screen. The window descriptors are shared globals, so
// open() saves a copy before putting in test rows and this row drawer, and the copy goes back
// after closeList. Tests that open several windows in a loop close and restore each one
// themselves, then clear the pointer so that TearDown does not do it again.
void drawTestRow(const ListWindow &w, int index, int line, bool highlighted) {
    char text[16];
    snprintf(text, sizeof text, "ROW %02d", index);
    listPutRow(w, line, highlighted, text);
}

// Both columns are included, and frame characters come back as their raw byte values.
std::string cells(int row, int from, int to) {
    std::string s;
    for (int c = from; c <= to; c++) s += static_cast<char>(ScreenCells[row][c].ch);
    return s;
}

// The text of the row line `line` of an open window, inner columns only.
std::string lineText(const ListWindow &w, int line) {
    // Leaves out the frame's own columns. With trailing blanks gone, an empty string means a blank
    // line.
    std::string s = cells(line, w.listLeft + 1, w.listRight - 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Holds one open window at a time: there is a single saved copy, so a second open() without
// closing and restoring would lose the first window's settings.
class ListWin : public Headless {
  protected:
    ListWindow saved;
    ListWindow *window = nullptr;

    void TearDown() override {
        // A failed ASSERT leaves a test early with its window still open; it is closed and
        // restored here.
        if (window) {
            closeList(*window);
            *window = saved;
        }
        // This flag is global and would otherwise carry over into the next test.
        ListScrollOnly = false;
    }

    // Opens a window with `rows` test rows.
    void open(ListWindow &w, int rows, int first = 0, int highlighted = 0) {
        window = &w;
        // The copy must be taken before rowCount and drawRow change, or the restore would bring
        // back the test values.
        saved = w;
        w.rowCount = rows;
        w.drawRow = drawTestRow;
        openList(w, first, highlighted);
    }

    // Runs listStep once per queued event; answers the last result.
    int steps(int n) {
        // Queue at least n events before calling this. Results before the last are dropped, so a
        // test that cares about each one calls listStep itself.
        int r = 0;
        for (int i = 0; i < n; i++) r = listStep(*window);
        return r;
    }

    // The shown rows are first..last in order, "->" and the highlight colour
    // only on the highlighted one, blank lines below the last.
    void expectShown() {
        const ListWindow &w = *window;
        for (int i = 0; i < ListLines; i++) {
            int line = w.listTop + 1 + i;
            int index = ListFirst + i;
            // Lines past the last shown row must be blank, which catches text left behind by an
            // earlier drawing.
            if (index > ListLastShown) {
                EXPECT_EQ(lineText(w, line), "") << "line " << line;
                continue;
            }
            char want[16];
            bool h = index == ListHighlight;
            snprintf(want, sizeof want, "%sROW %02d", h ? "->" : "  ", index);
            EXPECT_EQ(lineText(w, line), want) << "line " << line;
            // The marker takes the first two inner columns, so column 3 is the first character of
            // the row's own text.
            EXPECT_EQ(ScreenCells[line][w.listLeft + 3].attr, h ? 0x0F : 0x70) << "line " << line;
        }
    }
};

// What one window should look like; a null heading or prompt means the window has none and the
// check is skipped.
struct Geometry {
    const char *name;
    ListWindow *w;
    int lines;          // row lines inside the list frame
    const char *heading;
    const char *prompt;
};

}  // namespace

TEST_F(ListWin, EachWindowDrawsItsFrameHeadingPromptArrowsAndKeyLineAndRestoresTheScreen) {
    const Geometry table[] = {
        {"return_files", &ReturnListWindow, 5, "  Tax return file name", "  or enter existing or new file name:  "},
        {"instances", &InstanceListWindow, 5, "Letter  Name", "  Existing or new selector letter:  "},
        {"printers", &PrinterListWindow, 5, "  Type of Printer", nullptr},
        {"subject_index", &SubjectListWindow, 10, "  Form                            Subject Index",
         "  Search key and/or Enter key:  "},
        {"manual", &ManualListWindow, 18, nullptr, nullptr},
    };
    for (const Geometry &g : table) {
        SCOPED_TRACE(g.name);
        // The letters change with both row and column, so a restore shifted by a cell or a line
        // would not match.
        for (int r = 0; r < ScreenRows; r++)
            for (int c = 0; c < ScreenCols; c++) ScreenCells[r][c] = Cell{static_cast<uint8_t>('a' + (r + c) % 26), 7};
        CellGrid before;
        memcpy(before, ScreenCells, sizeof before);
        ListWindow &w = *g.w;
        open(w, 3);
        EXPECT_EQ(ListLines, g.lines);
        // Code page 437 double-line corners: 0xC9 is the upper left, 0xBC the lower right.
        EXPECT_EQ(ScreenCells[w.boxTop][w.boxLeft].ch, 0xC9);
        EXPECT_EQ(ScreenCells[w.boxBottom][w.boxRight].ch, 0xBC);
        if (g.heading) {
            EXPECT_EQ(cells(w.boxTop + 1, w.boxLeft + 1, w.boxLeft + static_cast<int>(strlen(g.heading))), g.heading);
            EXPECT_EQ(ScreenCells[w.boxTop + 1][w.boxLeft + 1].attr, 0x70);
        }
        if (g.prompt) {
            EXPECT_EQ(cells(w.listBottom + 1, w.boxLeft + 1, w.boxLeft + static_cast<int>(strlen(g.prompt))), g.prompt);
        }
        // When the list frame starts at the box's own top there is no heading line, and the title
        // sits in the top border instead.
        if (w.listTop > w.boxTop) {  // dividers between heading, rows and prompt
            EXPECT_EQ(ScreenCells[w.listTop][w.boxLeft].ch, 0xC7);
            EXPECT_EQ(ScreenCells[w.listTop][w.boxLeft + 20].ch, 0xC4);
            EXPECT_EQ(ScreenCells[w.listBottom][w.boxRight].ch, 0xB6);
        } else {
            std::string top = cells(w.boxTop, w.boxLeft, w.boxRight);
            size_t at = top.find(" View Manual ");
            ASSERT_NE(at, std::string::npos);
            // The title with its blanks is 13 characters long. The position found counts from
            // boxLeft, as does half the box width, and the tolerance of 1 absorbs the integer
            // divisions.
            int centre = static_cast<int>(at) + 13 / 2;
            EXPECT_NEAR(centre, (w.boxRight - w.boxLeft) / 2, 1);
        }
        // The arrow groups: one, two and three arrows at columns 3, 6 and 10 of the list frame.
        for (int off = 1; off <= 13; off++) {
            bool arrow = off == 3 || off == 6 || off == 7 || (off >= 10 && off <= 12);
            // Compared both ways: an arrow must stand at each expected offset, and none at the
            // others from 1 to 13.
            EXPECT_EQ(ScreenCells[w.listTop][w.listLeft + off].ch == 30, arrow) << "top offset " << off;
            EXPECT_EQ(ScreenCells[w.listBottom][w.listLeft + off].ch == 31, arrow) << "bottom offset " << off;
        }
        flush();
        EXPECT_NE(row(23).find("\x18  \x19    PGUP  PGDN  HOME  END  ESC  ENTER"), std::string::npos) << row(23);
        EXPECT_EQ(lineText(w, w.listTop + 1), "->ROW 00");
        EXPECT_EQ(lineText(w, w.listTop + 3), "  ROW 02");
        EXPECT_EQ(lineText(w, w.listTop + 4), "");
        closeList(w);
        *window = saved;
        window = nullptr;
        // Compares rows 0 to 22 only; row 23 carries the key line.
        for (int r = 0; r < 23; r++) EXPECT_EQ(memcmp(before[r], ScreenCells[r], sizeof before[r]), 0) << "row " << r;
    }
}

namespace {
// The key list does not own its elements. They live as long as the table in the test, so a KeyCase
// must not be kept beyond it.
struct KeyCase {
    const char *name;
    std::initializer_list<uint16_t> keys;
    int highlight, first, last;
};
}  // namespace

// PGDN from the top moves the page from 0-4 to 5-9. The next full page would need rows 10-14, so
// the second PGDN goes five single lines, to highlight 10 with rows 6-10 shown, and the third
// stops at row 11.
TEST_F(ListWin, MovementKeysMoveTheHighlightAndScrollTheRows) {
    // Twelve rows in five row lines.
    const KeyCase table[] = {
        {"down_within_page", {K_DOWN, K_DOWN}, 2, 0, 4},
        {"down_past_the_bottom_scrolls_one_line", {K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN}, 5, 1, 5},
        {"up_on_the_first_row_does_nothing", {K_UP}, 0, 0, 4},
        {"up_past_the_top_scrolls_back", {K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_UP, K_UP, K_UP, K_UP, K_UP}, 0, 0, 4},
        {"end", {K_END}, 11, 7, 11},
        {"down_on_the_last_row_does_nothing", {K_END, K_DOWN}, 11, 7, 11},
        {"home_after_end", {K_END, K_HOME}, 0, 0, 4},
        {"pgdn_when_a_whole_page_fits", {K_PGDN}, 5, 5, 9},
        {"pgdn_line_by_line_near_the_end", {K_PGDN, K_PGDN}, 10, 6, 10},
        {"pgdn_stops_at_the_last_row", {K_PGDN, K_PGDN, K_PGDN}, 11, 7, 11},
        {"pgup_when_a_whole_page_fits", {K_END, K_PGUP}, 6, 2, 6},
        {"pgup_line_by_line_near_the_top", {K_DOWN, K_DOWN, K_PGUP}, 0, 0, 4},
    };
    for (const KeyCase &c : table) {
        SCOPED_TRACE(c.name);
        // Each case opens the window afresh at row 0, so the expected values do not depend on the
        // case before.
        open(PrinterListWindow, 12);
        for (uint16_t k : c.keys) headlessKey(k);
        // An answer of 1 means the key was handled as movement, even where it could move nothing.
        EXPECT_EQ(steps(static_cast<int>(c.keys.size())), 1);
        EXPECT_EQ(ListHighlight, c.highlight);
        EXPECT_EQ(ListFirst, c.first);
        EXPECT_EQ(ListLastShown, c.last);
        expectShown();
        closeList(*window);
        *window = saved;
        window = nullptr;
    }
}

// There is no further page to show, so PGDN only carries the highlight down, as far as row 4.
TEST_F(ListWin, AListOfExactlyAsManyRowsAsLinesDoesNotScrollOnPgdn) {
    open(PrinterListWindow, 5);
    headlessKeys({K_PGDN, K_PGDN});
    steps(2);
    EXPECT_EQ(ListFirst, 0);
    EXPECT_EQ(ListLastShown, 4);
    EXPECT_EQ(ListHighlight, 4);
    expectShown();
}

TEST_F(ListWin, OpeningWithAFirstRowAndHighlightShowsThatPage) {
    open(PrinterListWindow, 12, 3, 5);
    EXPECT_EQ(ListFirst, 3);
    EXPECT_EQ(ListLastShown, 7);
    EXPECT_EQ(ListHighlight, 5);
    expectShown();
}

TEST_F(ListWin, AnEmptyListDrawsNoRowAndIgnoresMovement) {
    open(PrinterListWindow, 0);
    // The last index is the row count less one, hence -1 for an empty list.
    EXPECT_EQ(ListLastIndex, -1);
    listNotice(*window, "*** Nothing ***");
    // The first row line is listTop + 1, and two more is the middle of five.
    int middle = window->listTop + 1 + 2;
    std::string line = cells(middle, window->listLeft + 1, window->listRight - 1);
    size_t at = line.find("*** Nothing ***");
    ASSERT_NE(at, std::string::npos);
    // The notice has 15 characters; in the 42 inner columns of this window it starts at offset 13.
    EXPECT_EQ(at, (line.size() - 15) / 2);  // centred in the list area
    headlessKeys({K_HOME, K_END, K_UP, K_DOWN, K_PGDN, K_PGUP});
    for (int i = 0; i < 6; i++) EXPECT_EQ(listStep(*window), 1);
    // The highlight stays 0 although no row 0 exists, so it alone does not tell that a row can be
    // chosen.
    EXPECT_EQ(ListHighlight, 0);
    EXPECT_EQ(ListFirst, 0);
    for (int r = window->listTop + 1; r < window->listBottom; r++)
        EXPECT_EQ(lineText(*window, r).find("->"), std::string::npos);
    EXPECT_NE(cells(middle, 0, 79).find("*** Nothing ***"), std::string::npos) << "moves leave the notice alone";
}

namespace {
// A click either acts as a movement key, with result 1, or ends the step with result 0 and the key
// left in LastKey.
struct ClickCase {
    const char *name;
    bool fromEnd;    // start with the last row highlighted
    int col, row;    // relative to the list frame's left column and top row
    int result;      // listStep's answer
    uint16_t key;    // LastKey
    int highlight;
};
}  // namespace

TEST_F(ListWin, MouseClicksOnArrowsRowsAndOutside) {
    // Twelve rows; the list frame of the printer window is columns 5-48, rows 7-13.
    const ClickCase table[] = {
        {"top_single_arrow_is_up", true, 3, 0, 1, K_UP, 10},
        {"top_double_arrow_is_pgup", true, 6, 0, 1, K_PGUP, 6},
        {"top_triple_arrow_is_home", true, 11, 0, 1, K_HOME, 0},
        {"bottom_single_arrow_is_down", false, 1, 6, 1, K_DOWN, 1},
        {"bottom_double_arrow_is_pgdn", false, 7, 6, 1, K_PGDN, 5},
        {"bottom_triple_arrow_is_end", false, 12, 6, 1, K_END, 11},
        {"row_text_highlights_and_enters", false, 4, 3, 0, K_ENTER, 2},
        {"outside_the_window_is_esc", false, 60, 3, 0, K_ESC, 0},
        {"above_the_window_is_esc", false, 10, -3, 0, K_ESC, 0},
        // Ignored: the next key (F5) is what the step reads.
        {"blank_part_of_a_row_is_ignored", false, 30, 3, 0, K_F5, 0},
        {"border_beyond_the_arrows_is_ignored", false, 20, 0, 0, K_F5, 0},
        {"heading_is_ignored", false, 4, -1, 0, K_F5, 0},
    };
    for (const ClickCase &c : table) {
        SCOPED_TRACE(c.name);
        open(PrinterListWindow, 12);
        // The upward cases start from the last row, since at the top their moves would change
        // nothing.
        if (c.fromEnd) {
            headlessKey(K_END);
            steps(1);
        }
        headlessClick(PrinterListWindow.listLeft + c.col, PrinterListWindow.listTop + c.row);
        // An ignored click does not end the step, so a further key must be queued for listStep to
        // return on.
        if (c.key == K_F5) headlessKey(K_F5);
        EXPECT_EQ(listStep(*window), c.result);
        EXPECT_EQ(LastKey, c.key);
        EXPECT_EQ(ListHighlight, c.highlight);
        expectShown();
        closeList(*window);
        *window = saved;
        window = nullptr;
    }
}

TEST_F(ListWin, AClickOnAnEmptyLineBelowTheLastRowIsIgnored) {
    open(PrinterListWindow, 3);
    // This is the fifth row line, index 4, while the last row is index 2.
    headlessClick(PrinterListWindow.listLeft + 4, PrinterListWindow.listTop + 5);
    headlessKey(K_F5);
    EXPECT_EQ(listStep(*window), 0);
    EXPECT_EQ(LastKey, K_F5);
    EXPECT_EQ(ListHighlight, 0);
}

TEST_F(ListWin, EachPressOnAnArrowIsOneStep) {
    // The terminal reports presses only: three presses, three lines.
    open(PrinterListWindow, 12);
    for (int i = 0; i < 3; i++) headlessClick(PrinterListWindow.listLeft + 2, PrinterListWindow.listBottom);
    steps(3);
    EXPECT_EQ(ListHighlight, 3);
}

TEST_F(ListWin, TheInputLineKeepsWhatWasTypedAcrossMovementKeys) {
    open(ReturnListWindow, 4);
    int promptRow = ReturnListWindow.listBottom + 1;
    // Input begins right after the prompt text, which itself starts one column inside the box.
    int inputCol = ReturnListWindow.boxLeft + 1 + static_cast<int>(strlen(ReturnListWindow.prompt));
    headlessType("abc");
    // A movement key ends the step with 1 while text is being typed, and must leave that text in
    // place.
    headlessKey(K_DOWN);
    EXPECT_EQ(listStep(*window), 1);
    EXPECT_EQ(ListHighlight, 1);
    EXPECT_STREQ(ListInput, "ABC");  // typed letters are upper-cased
    // The field is read over its full eight columns, so stray characters after the text would
    // show.
    EXPECT_EQ(cells(promptRow, inputCol, inputCol + 7), "ABC     ");
    headlessKey(K_ENTER);  // nothing more typed: the text stands
    EXPECT_EQ(listStep(*window), 0);
    EXPECT_EQ(LastKey, K_ENTER);
    EXPECT_STREQ(ListInput, "ABC");
    headlessType("xy\n");  // typing anew replaces it
    listStep(*window);
    EXPECT_STREQ(ListInput, "XY");
    // A click on a row chooses that row: the typed text is dropped.
    headlessClick(ReturnListWindow.listLeft + 4, ReturnListWindow.listTop + 3);
    EXPECT_EQ(listStep(*window), 0);
    EXPECT_EQ(LastKey, K_ENTER);
    // A row click reports K_ENTER just as the key does; this flag tells the two apart.
    EXPECT_TRUE(ListRowClicked);
    EXPECT_STREQ(ListInput, "");
    EXPECT_EQ(ListHighlight, 2);
    headlessKey(K_ESC);
    EXPECT_EQ(listStep(*window), 0);
    EXPECT_EQ(LastKey, K_ESC);
    // Only as many characters as the input length.
    headlessType("abcdefghijk\n");
    listStep(*window);
    // Eleven letters were typed and the first eight are kept; the rest are dropped, not wrapped or
    // shifted in.
    EXPECT_STREQ(ListInput, "ABCDEFGH");
}

TEST_F(ListWin, ScrollOnlyModeScrollsWithoutAHighlight) {
    ListScrollOnly = true;
    open(ManualListWindow, 30);
    EXPECT_EQ(ListLines, 18);
    headlessKeys({K_UP, K_DOWN, K_DOWN});
    steps(3);
    // UP at the top does nothing and the two DOWN keys move the page itself, so rows 2 to 2 + 18 -
    // 1 = 19 are shown.
    EXPECT_EQ(ListFirst, 2);
    EXPECT_EQ(ListLastShown, 19);
    for (int i = 0; i < ListLines; i++) {
        char want[16];
        // The two marker columns stay blank on every line.
        snprintf(want, sizeof want, "  ROW %02d", ListFirst + i);
        EXPECT_EQ(lineText(*window, window->listTop + 1 + i), want);
    }
    headlessKey(K_END);
    steps(1);
    EXPECT_EQ(ListLastShown, 29);
    headlessKey(K_DOWN);
    steps(1);
    // With 30 rows the last index is 29, and DOWN there must not scroll past it.
    EXPECT_EQ(ListLastShown, 29);
    // Row clicks choose nothing in this mode.
    headlessClick(ManualListWindow.listLeft + 4, ManualListWindow.listTop + 3);
    headlessKey(K_F5);
    EXPECT_EQ(listStep(*window), 0);
    EXPECT_EQ(LastKey, K_F5);
}
