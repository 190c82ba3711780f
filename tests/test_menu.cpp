// Menu bar and pull-down menus, driven through the headless terminal: the
// bar's layout, opening titles by key and by click, the pull-downs' placement
// and frame, choosing items, F1 help, the mouse rules and the command table.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "display/menu.h"
#include "core/screentable.h"
#include "tests/harness.h"

namespace {

class Menu : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        resetMenu();
        memcpy(savedCommands, MenuCommands, sizeof savedCommands);
        CurrentScreen = 108;
        ReturnOpen = 0;
        Probe = {};
        savedFieldRule = FieldClickRule;
        FieldClickRule = nullptr;
    }
    void TearDown() override {
        FieldClickRule = savedFieldRule;
        memcpy(MenuCommands, savedCommands, sizeof savedCommands);
        MenuClickRule = nullptr;
        resetMenu();
        ReturnOpen = 0;
        CurrentScreen = 0;
    }

    // What a probe command saw when the menu called it.
    struct ProbeRecord {
        int calls;
        MenuCommandId command;
        uint16_t argument;
    };
    static inline ProbeRecord Probe;
    static uint16_t probe(const MenuItem &it) {
        Probe.calls++;
        Probe.command = it.command;
        Probe.argument = it.argument;
        return 7;
    }
    static void bindProbeEverywhere() {
        for (int i = 0; i < MenuCommandCount; i++) MenuCommands[i] = probe;
    }

    // The character shown at (col, r) in the last frame; an empty cell shows a blank.
    static uint8_t cellAt(int col, int r) { return static_cast<uint8_t>(headlessRow(r)[static_cast<size_t>(col)]); }
    // n characters of the last frame's row from col.
    static std::string at(int col, int r, int n) { return headlessRow(r).substr(static_cast<size_t>(col), static_cast<size_t>(n)); }

    // Rows 1-22 filled with a recognisable pattern, as a screen under the menu.
    static void fillScreen() {
        selectNormal();
        for (int r = 1; r <= 22; r++) {
            std::string s;
            for (int c = 0; c < 80; c++) s += static_cast<char>('a' + (r + c) % 26);
            putPadded(0, r, s.c_str(), 80);
        }
    }
    static std::vector<std::string> rows(int from, int to) {
        std::vector<std::string> v;
        for (int r = from; r <= to; r++) v.push_back(headlessRow(r));
        return v;
    }

  private:
    MenuCommandFn savedCommands[MenuCommandCount];
    ClickHandlerFn savedFieldRule = nullptr;
};

const std::string BarText =
    std::string("  About  File  1040  Sched  foRms  Worksh  Print  Other  Go") + std::string(13, ' ') +
    "\x1F\x1F  \x1E\x1E";

// ------------------------------------------------------------------ the bar

TEST_F(Menu, BarShowsTitlesAtTheirColumnsAndThePagingArrows) {
    drawMenuBar();
    flush();
    EXPECT_EQ(row(0), BarText);
    struct Case {
        const char *name;
        int column, length;
        char hot;
        int hotColumn;
    } cases[] = {
        {"About", 2, 5, 'A', 2},   {"File", 9, 4, 'F', 9},    {"1040", 15, 4, '1', 15},
        {"Sched", 21, 5, 'S', 21}, {"foRms", 28, 5, 'R', 30}, {"Worksh", 35, 6, 'W', 35},
        {"Print", 43, 5, 'P', 43}, {"Other", 50, 5, 'O', 50}, {"Go", 57, 2, 'G', 57},
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuTitles[i].column, c.column);
        EXPECT_EQ(MenuTitles[i].length, c.length);
        EXPECT_EQ(MenuTitles[i].hot, c.hot);
        EXPECT_EQ(at(c.column, 0, c.length), c.name);
        for (int col = c.column; col < c.column + c.length; col++)
            EXPECT_EQ(headlessAttr(col, 0), col == c.hotColumn ? ColourTable[CT_HOT] : ColourTable[CT_MENU]) << col;
        i++;
    }
    // Everything else on row 0 is in the menu colour, from column 0 to 79.
    for (int col : {0, 1, 7, 60, 72, 73, 76, 77, 79}) EXPECT_EQ(headlessAttr(col, 0), ColourTable[CT_MENU]) << col;
    EXPECT_EQ(MenuClickRule, menuClick);
}

TEST_F(Menu, BarKeepsTheCallersCursorAndColour) {
    selectInput();
    setCursor(12, 7);
    uint8_t attr = CurrentAttr;
    drawMenuBar();
    EXPECT_EQ(CurrentAttr, attr);
    EXPECT_EQ(CursorCol, 12);
    EXPECT_EQ(CursorRow, 7);
}

TEST_F(Menu, HintLineWhileTheMenuIsActive) {
    const std::string hint = "MAKE A SELECTION.   F1=HELP  \x18  \x19  \x1B  \x1A  ENTER  ESC=CANCEL";
    headlessCheck([&] {
        EXPECT_EQ(row(23), std::string((80 - hint.size()) / 2, ' ') + hint);
        EXPECT_TRUE(MenuActive);
    });
    headlessKey(K_ESC);
    EXPECT_EQ(runMenu(), 0);
    EXPECT_FALSE(MenuActive);
}

TEST_F(Menu, CurrentTitleIsFramedOnTheBar) {
    // With no pull-down open the current title has a vertical line each side.
    headlessCheck([] {
        EXPECT_EQ(cellAt(1, 0), 0xB3);
        EXPECT_EQ(cellAt(7, 0), 0xB3);
    });
    headlessKey(K_LEFT);  // About wraps to Go
    headlessCheck([] {
        EXPECT_EQ(MenuCurrentTitle, 8);
        EXPECT_EQ(cellAt(56, 0), 0xB3);
        EXPECT_EQ(cellAt(59, 0), 0xB3);
        EXPECT_EQ(cellAt(1, 0), ' ');
        EXPECT_EQ(cellAt(7, 0), ' ');
    });
    headlessKey(K_RIGHT);  // Go wraps to About
    headlessCheck([] {
        EXPECT_EQ(MenuCurrentTitle, 0);
        EXPECT_EQ(cellAt(1, 0), 0xB3);
        EXPECT_EQ(cellAt(56, 0), ' ');
    });
    headlessKey(K_ESC);
    EXPECT_EQ(runMenu(), 0);
    flush();
    EXPECT_EQ(row(0), BarText);
}

// --------------------------------------------------------- opening a title

TEST_F(Menu, KeysThatOpenAPullDown) {
    struct Case {
        const char *name;
        std::vector<uint16_t> keys;
        bool pushed;  // given through the program's key queue, as the screen loop does
        int title;
        int itemColumn;
        const char *firstItem;
        int beeps;
    } cases[] = {
        {"AltS_Sched", {altKey('S')}, false, 3, 21, "Sch A - Itemized Deductions", 0},
        {"AltR_foRms", {altKey('R')}, false, 4, 28, "2106 - A) Employee Business Expense", 0},
        {"pushed_letter_S", {'S'}, true, 3, 21, "Sch A - Itemized Deductions", 0},
        {"lower_case_w", {'w'}, false, 5, 35, "W-2 Forms", 0},
        {"Alt1_1040", {altKey('1')}, false, 2, 15, "Taxpayer Name/address", 0},
        {"ENTER_opens_current", {K_ENTER}, false, 0, 2, "Sign On Screen", 0},
        {"down_opens_current", {K_DOWN}, false, 0, 2, "Sign On Screen", 0},
        {"up_opens_current", {K_UP}, false, 0, 2, "Sign On Screen", 0},
        {"right_then_ENTER", {K_RIGHT, K_ENTER}, false, 1, 9, "Access Return", 0},
        {"unknown_letter_beeps", {'Z', altKey('G')}, false, 8, 50, "Subject Index             F8", 1},
        {"F10_redraws_then_AltO", {K_F10, altKey('O')}, false, 7, 50, "Complete Calculation", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        headlessReset();
        resetMenu();
        initMouse();
        for (uint16_t k : c.keys) c.pushed ? pushKey(k) : headlessKey(k);
        headlessCheck([&] {
            EXPECT_EQ(MenuOpenTitle, c.title);
            EXPECT_EQ(MenuCurrentTitle, c.title);
            EXPECT_EQ(at(c.itemColumn, 2, static_cast<int>(strlen(c.firstItem))), c.firstItem);
            EXPECT_EQ(headlessBeeps(), c.beeps);
        });
        headlessKey(K_ESC);
        EXPECT_EQ(runMenu(), 0);
        EXPECT_EQ(MenuOpenTitle, -1);
    }
}

TEST_F(Menu, PullDownsArePlacedAndFramedInsideTheScreen) {
    // Item column x is the title's column unless the frame would pass column
    // 79; the frame runs from x-2 to x+w+1 and from row 1 to row n+2, for n
    // items whose longest text shows w characters. (Which items each title
    // holds is pinned by the golden file of test_tables.cpp.)
    struct Case {
        const char *name;
        char hot;
        int column, length, x;
    } cases[] = {
        {"About", 'A', 2, 5, 2},   {"File", 'F', 9, 4, 9},    {"1040", '1', 15, 4, 15},
        {"Sched", 'S', 21, 5, 21}, {"foRms", 'R', 28, 5, 28}, {"Worksh", 'W', 35, 6, 35},
        {"Print", 'P', 43, 5, 43}, {"Other", 'O', 50, 5, 50}, {"Go_moved_left", 'G', 57, 2, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        headlessReset();
        resetMenu();
        fillScreen();
        drawMenuBar();
        flush();
        std::vector<std::string> before = rows(0, 22);
        const MenuItem *items = nullptr;
        for (const MenuTitle &t : MenuTitles)
            if (t.hot == c.hot) items = t.items;
        ASSERT_NE(items, nullptr);
        int n = 0, w = 0;
        std::string lastItem;
        for (; items[n].text; n++) {
            lastItem.clear();
            for (const char *ch = items[n].text; *ch; ch++)
                if (*ch != '|') lastItem += *ch;
            w = std::max(w, static_cast<int>(lastItem.size()));
        }
        ASSERT_GT(n, 0);
        headlessKey(altKey(c.hot));
        headlessCheck([&] {
            const int left = c.x - 2, right = c.x + w + 1, bottom = n + 2;
            EXPECT_LE(right, 79);
            EXPECT_EQ(cellAt(left, 1), 0xDA);
            EXPECT_EQ(cellAt(right, 1), 0xBF);
            EXPECT_EQ(cellAt(left, bottom), 0xC0);
            EXPECT_EQ(cellAt(right, bottom), 0xD9);
            EXPECT_EQ(cellAt(left, 2), 0xB3);
            EXPECT_EQ(cellAt(right, bottom - 1), 0xB3);
            // Last item on row n+1, padded in the menu colour to the frame.
            EXPECT_EQ(at(c.x, n + 1, static_cast<int>(lastItem.size())), lastItem);
            EXPECT_EQ(headlessAttr(right - 1, n + 1), ColourTable[CT_MENU]);
            // The pointer on the first item; the rows below the frame untouched.
            EXPECT_EQ(cellAt(c.x - 1, 2), 0x10);
            EXPECT_EQ(headlessRow(bottom + 1), before[static_cast<size_t>(bottom + 1)]);
            // The title's lines on the bar, joined to the frame on row 1.
            EXPECT_EQ(cellAt(c.column - 1, 0), 0xB3);
            EXPECT_EQ(cellAt(c.column + c.length, 0), 0xB3);
            EXPECT_EQ(cellAt(c.column - 1, 1), 0xC1);
            EXPECT_EQ(cellAt(c.column + c.length, 1), 0xC1);
            EXPECT_EQ(MenuTitles[MenuOpenTitle].boxColumn, c.x);
        });
        headlessKey(K_ESC);
        EXPECT_EQ(runMenu(), 0);
        flush();
        // ESC leaves no trace: the bar and the rows under the pull-down are back.
        EXPECT_EQ(rows(0, 22), before);
    }
}

TEST_F(Menu, HotLettersOfItemsAreHighlighted) {
    headlessKey(altKey('R'));
    headlessCheck([] {
        // "2106 - |A) ..." at column 28: the A at column 35 is the hot letter.
        EXPECT_EQ(headlessAttr(35, 2), ColourTable[CT_HOT]);
        EXPECT_EQ(headlessAttr(34, 2), ColourTable[CT_MENU]);
        EXPECT_EQ(headlessAttr(36, 2), ColourTable[CT_MENU]);
        EXPECT_EQ(cellAt(35, 11), 'J');
        EXPECT_EQ(headlessAttr(35, 11), ColourTable[CT_HOT]);
    });
    headlessKey(K_ESC);
    EXPECT_EQ(runMenu(), 0);
}

// ---------------------------------------------------------- moving around

TEST_F(Menu, RightOnGoWrapsToAboutWithItsPullDown) {
    headlessKey(altKey('G'));
    headlessKey(K_RIGHT);
    headlessCheck([] {
        EXPECT_EQ(MenuCurrentTitle, 0);
        EXPECT_EQ(MenuOpenTitle, 0);
        EXPECT_EQ(at(2, 2, 14), "Sign On Screen");
        EXPECT_EQ(cellAt(79, 1), ' ');  // Go's frame is gone
    });
    headlessKey(K_LEFT);
    headlessCheck([] {
        EXPECT_EQ(MenuOpenTitle, 8);
        EXPECT_EQ(cellAt(79, 1), 0xBF);
        EXPECT_EQ(cellAt(0, 1), ' ');  // About's frame is gone
    });
    headlessKey(K_LEFT);
    headlessCheck([] { EXPECT_EQ(MenuOpenTitle, 7); });
    headlessKey(K_ESC);
    EXPECT_EQ(runMenu(), 0);
}

TEST_F(Menu, F10InAPullDownClosesItAndKeepsTheTitle) {
    headlessKey(altKey('S'));
    headlessKey(K_F10);
    headlessCheck([] {
        EXPECT_EQ(MenuOpenTitle, -1);
        EXPECT_EQ(MenuCurrentTitle, 3);
        EXPECT_EQ(cellAt(19, 1), ' ');
        EXPECT_EQ(cellAt(20, 0), 0xB3);
        EXPECT_EQ(cellAt(26, 0), 0xB3);
    });
    headlessKey(K_ESC);
    EXPECT_EQ(runMenu(), 0);
}

TEST_F(Menu, PointerWrapsAndStartsWhereItWasLeft) {
    headlessKey(altKey('S'));
    headlessKey(K_UP);  // first item wraps to the last (row 9)
    headlessCheck([] {
        EXPECT_EQ(cellAt(20, 9), 0x10);
        EXPECT_EQ(cellAt(20, 2), ' ');
    });
    headlessKey(K_DOWN);  // last wraps to the first
    headlessCheck([] {
        EXPECT_EQ(cellAt(20, 2), 0x10);
        EXPECT_EQ(cellAt(20, 9), ' ');
    });
    headlessKeys({K_DOWN, K_DOWN, K_ESC});
    EXPECT_EQ(runMenu(), 0);
    EXPECT_EQ(MenuTitles[3].lastItem, 2);

    // The menu reopens on the title and item it was left on.
    headlessKey(K_ENTER);
    headlessCheck([] {
        EXPECT_EQ(MenuOpenTitle, 3);
        EXPECT_EQ(cellAt(20, 4), 0x10);
    });
    headlessKey(K_ENTER);  // Sch C
    EXPECT_EQ(runMenu(), 1);
    EXPECT_EQ(CurrentScreen, 42);
}

TEST_F(Menu, EscapeInAPullDownReturnsZeroAndChangesNothing) {
    selectInput();
    setCursor(30, 15);
    const uint8_t attr = CurrentAttr;
    headlessKeys({altKey('R'), K_DOWN, K_DOWN, K_ESC});
    EXPECT_EQ(runMenu(), 0);
    EXPECT_EQ(CurrentAttr, attr);
    EXPECT_EQ(CursorCol, 30);
    EXPECT_EQ(CursorRow, 15);
    EXPECT_EQ(CurrentScreen, 108);
    EXPECT_FALSE(MenuActive);
    EXPECT_EQ(headlessPending(), 0);
}

TEST_F(Menu, UnknownLetterInAPullDownBeepsAndStays) {
    headlessKeys({altKey('S'), 'Q', K_F5});
    headlessCheck([] {
        EXPECT_EQ(headlessBeeps(), 2);
        EXPECT_EQ(MenuOpenTitle, 3);
    });
    headlessKey(K_ESC);
    EXPECT_EQ(runMenu(), 0);
}

// ------------------------------------------------------------ go to items

// Every go-to item of the menus as they stand, chosen by its title's and its
// own hot letter from the exit row, lands on the row its screen name names
// (which rows those are is pinned by the golden file of test_tables.cpp).
TEST_F(Menu, EveryGoToItemMovesToItsRow) {
    int tried = 0;
    for (const MenuTitle &t : MenuTitles) {
        const char *bar = strchr(t.title, '|');
        ASSERT_NE(bar, nullptr) << t.title;
        char title = static_cast<char>(toupper(static_cast<unsigned char>(bar[1])));
        for (const MenuItem *it = t.items; it->text; it++) {
            if (it->command != MC_GO_TO) continue;
            SCOPED_TRACE(std::string(t.title) + " > " + it->text);
            int row = -1;
            for (int i = 0; i < ScreenCount; i++) {
                std::string name = ScreenTable[i].name;
                if (name.substr(0, name.find_last_not_of(' ') + 1) == it->screen) row = i;
            }
            ASSERT_GE(row, 0) << it->screen;
            headlessReset();
            resetMenu();
            CurrentScreen = 108;
            headlessKeys({altKey(title), static_cast<uint16_t>(it->hot)});
            EXPECT_EQ(runMenu(), 1);
            EXPECT_EQ(CurrentScreen, row);
            EXPECT_FALSE(MenuActive);
            tried++;
        }
    }
    EXPECT_GT(tried, 0);
}

// The form pull-downs take what the forms bring, as long as it fits the
// screen: fourteen items in the foRms pull-down (one for every row from 70)
// frame down to row 15, take the letters A-N and reach the last one.
TEST_F(Menu, AFormPullDownTakesMoreThanTenItems) {
    static const char *const texts[] = {"|Alpha", "|Bravo", "|Charlie", "|Delta", "|Echo", "|Foxtrot", "|Golf",
                                        "|Hotel", "|India", "|Juliet", "|Kilo", "|Lima", "|Mike", "|November"};
    constexpr int n = sizeof texts / sizeof texts[0];
    static_assert(n > 10 && n <= MenuMaxItems, "more items than the delivered Forms pull-down, fewer than the limit");
    MenuItem items[n + 1] = {};
    std::string names[n];
    for (int i = 0; i < n; i++) {
        names[i] = ScreenTable[70 + i].name;
        names[i].erase(names[i].find_last_not_of(' ') + 1);
        items[i] = formMenuItem(FormMenu::Forms, texts[i], names[i].c_str(), {});
    }
    const MenuItem *delivered = MenuTitles[4].items;
    bindFormMenu(FormMenu::Forms, items);
    headlessReset();
    resetMenu();
    fillScreen();
    drawMenuBar();
    flush();
    headlessKey(altKey('R'));
    headlessCheck([&] {
        EXPECT_EQ(cellAt(26, n + 2), 0xC0) << "frame's bottom left corner on row n + 2";
        EXPECT_EQ(at(28, n + 1, 8), "November");
        EXPECT_EQ(headlessAttr(28, n + 1), ColourTable[CT_HOT]);
    });
    headlessKey('N');
    CurrentScreen = LastScreen;
    EXPECT_EQ(runMenu(), 1);
    EXPECT_EQ(CurrentScreen, 70 + n - 1);
    bindFormMenu(FormMenu::Forms, delivered);
}

TEST_F(Menu, WaysOfChoosingAForm) {
    struct Case {
        const char *name;
        std::vector<uint16_t> keys;
        int row;
    } cases[] = {
        {"letter_A", {altKey('R'), 'A'}, 70},
        {"lower_case_b", {altKey('R'), 'b'}, 75},
        {"Alt_J", {altKey('R'), altKey('J')}, 101},
        {"down_down_down_ENTER", {altKey('R'), K_DOWN, K_DOWN, K_DOWN, K_ENTER}, 83},
        {"up_ENTER_is_the_last", {altKey('R'), K_UP, K_ENTER}, -1},
        {"from_the_bar_right_to_Forms", {K_RIGHT, K_RIGHT, K_RIGHT, K_RIGHT, K_DOWN, 'G'}, 94},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        headlessReset();
        resetMenu();
        // -1: the row of the pull-down's last item, whichever form that is.
        int row = c.row;
        if (row < 0) {
            const MenuItem *last = MenuTitles[4].items;
            while (last[1].text) last++;
            ASSERT_TRUE(findScreen(last->screen));
            row = CurrentScreen;
        }
        CurrentScreen = LastScreen;
        for (uint16_t k : c.keys) headlessKey(k);
        EXPECT_EQ(runMenu(), 1);
        EXPECT_EQ(CurrentScreen, row);
    }
}

// ------------------------------------------------------------------ F1 help

TEST_F(Menu, F1ShowsTheHelpOfThePointedItem) {
    struct Case {
        const char *name;
        std::vector<uint16_t> keys;  // open a title and move the pointer
        std::vector<std::string> lines;
    } cases[] = {
        {"About_sign_on", {altKey('A')}, {"This is information about the program."}},
        {"Print_manual", {altKey('P'), K_UP}, {"This is information about the program."}},
        {"Access_return",
         {altKey('F')},
         {"Access an existing tax return file, or create and access a new one.",
          "The file name should be typed in without a dot or file extension.",
          "The return you were accessing (if any) will be saved automatically."}},
        {"Exit",
         {altKey('F'), K_UP},
         {"Exit to the operating system.  To prevent damage to your current",
          "tax return file, always exit before re-booting or powering down."}},
        {"1040_payments",
         {altKey('1'), K_UP},
         {"This is part of Form 1040.  The data items which you cannot",
          "enter directly are either calculated or come from other forms."}},
        {"Sched_E",
         {altKey('S'), K_DOWN, K_DOWN, K_DOWN, K_DOWN},
         {"This is a schedule or form which supports", "Form 1040. Fill it in only if you need it."}},
        {"Forms_J",
         {altKey('R'), K_UP},
         {"This is a schedule or form which supports", "Form 1040. Fill it in only if you need it."}},
        {"Worksheet_supplemental",
         {altKey('W'), K_UP, K_UP},
         {"This is a worksheet.  Fill it in only if you", "need it.  Generally worksheets do not need",
          "to be included with your return to the IRS"}},
        {"Client_invoice", {altKey('W'), K_UP}, {"The Client Invoice is designed for the paid preparer."}},
        {"Proof_1040",
         {altKey('P'), K_DOWN, K_DOWN, K_DOWN, K_DOWN},
         {"This will print Form 1040 in \"proof\" form for a quick",
          "printout.  The proof form cannot be submitted to the IRS."}},
        {"Printer_setup",
         {altKey('P'), K_UP, K_UP},
         {"The default is PDF (system print spooler).  If you printer is",
          "not compatible, you need to make another selection here."}},
        {"Erase",
         {altKey('O'), K_DOWN},
         {"This allows you to erase the current record.  A record usually",
          "consists of a page of a form, but may be more or less.  Before",
          "making the erasure, you will be advised of its scope."}},
        {"Next_screen",
         {altKey('G'), K_DOWN, K_DOWN},
         {"In addition to the menu, screens are accessible in sequential",
          "order.  This goes to the next screen in order.  This is equivalent",
          "to pressing the PGDN key or clicking on the \x1F\x1F in the menu bar"}},
        {"Previous_screen",
         {altKey('G'), K_UP, K_UP},
         {"In addition to the menu, screens are accessible in sequential",
          "order.  This goes to the previous screen in order, and is equivalent",
          "to pressing the PGUP key or clicking on the \x1E\x1E in the menu bar"}},
        {"Back",
         {altKey('G'), K_UP},
         {"This goes back to screens you have just accessed,",
          "up to the last 3.  This is equivalent to pressing F9."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        headlessReset();
        resetMenu();
        fillScreen();
        flush();
        std::vector<std::string> under = rows(17, 22);
        for (uint16_t k : c.keys) headlessKey(k);
        headlessKey(K_F1);
        headlessCheck([&] {
            EXPECT_TRUE(HelpOpen);
            size_t m = 0;
            for (const std::string &l : c.lines) m = std::max(m, l.size());
            const int left = 38 - static_cast<int>(m) / 2;
            EXPECT_EQ(cellAt(left, 17), 0xDA);
            for (size_t j = 0; j < c.lines.size(); j++)
                EXPECT_EQ(at(left + 2, 18 + static_cast<int>(j), static_cast<int>(c.lines[j].size())), c.lines[j]);
            EXPECT_EQ(cellAt(left, 18 + static_cast<int>(c.lines.size())), 0xC0);
        });
        // The next key closes the help box and acts as usual.
        headlessKey(K_DOWN);
        headlessCheck([&] {
            EXPECT_FALSE(HelpOpen);
            EXPECT_EQ(rows(17, 22), under);
        });
        headlessKey(K_ESC);
        EXPECT_EQ(runMenu(), 0);
    }
}

TEST_F(Menu, F1OnTheBarExplainsTheMenu) {
    headlessKey(K_F1);
    headlessCheck([] {
        const std::string l1 = "To make your selection, use arrow keys then \x11\xC4\xD9, or press";
        const std::string l2 = "the highlighted character.  Press the ESC key to cancel.";
        EXPECT_EQ(at(38 - static_cast<int>(l1.size()) / 2 + 2, 18, static_cast<int>(l1.size())), l1);
        EXPECT_EQ(at(38 - static_cast<int>(l1.size()) / 2 + 2, 19, static_cast<int>(l2.size())), l2);
    });
    headlessKey(K_ESC);
    EXPECT_EQ(runMenu(), 0);
    EXPECT_FALSE(HelpOpen);
}

// ------------------------------------------------------------------- mouse

TEST_F(Menu, ClickRulesOfTheBar) {
    drawMenuBar();
    struct Case {
        const char *name;
        int row, col;
        uint16_t key;
        char pending;
    } cases[] = {
        {"down_arrows_from_71", 0, 71, K_PGDN, 0}, {"down_arrow", 0, 73, K_PGDN, 0},
        {"down_arrows_to_74", 0, 74, K_PGDN, 0},   {"up_arrows_from_75", 0, 75, K_PGUP, 0},
        {"up_arrow", 0, 77, K_PGUP, 0},            {"up_arrows_to_79", 0, 79, K_PGUP, 0},
        {"bar_before_arrows", 0, 70, 0, 0},        {"between_titles", 0, 7, 0, 0},
        {"left_of_About", 0, 1, 0, 0},             {"About_first", 0, 2, K_F10, 'A'},
        {"About_last", 0, 6, K_F10, 'A'},          {"foRms", 0, 30, K_F10, 'R'},
        {"Go_last", 0, 58, K_F10, 'G'},            {"after_Go", 0, 59, 0, 0},
        {"screen_menu_closed", 5, 10, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MenuPendingTitle = 0;
        EXPECT_EQ(menuClick(1, c.row, c.col), c.key);
        EXPECT_EQ(MenuPendingTitle, c.pending);
    }
}

TEST_F(Menu, ArrowClicksPageWithoutTheMenu) {
    drawMenuBar();
    headlessClick(73, 0);
    headlessClick(77, 0);
    headlessClick(40, 12);  // not the menu's, no field there: ignored
    headlessKey('x');
    EXPECT_EQ(readEvent(), K_PGDN);
    EXPECT_EQ(readEvent(), K_PGUP);
    EXPECT_EQ(readEvent(), 'x');
}

TEST_F(Menu, ClickOnATitleOpensItAndOnAnItemChoosesIt) {
    drawMenuBar();
    headlessClick(23, 0);
    EXPECT_EQ(readEvent(), K_F10);  // what the screen loop sees: open the menu
    headlessCheck([] {
        EXPECT_EQ(MenuOpenTitle, 3);
        EXPECT_EQ(at(21, 5, 32), "Sch D - Capital Gains and Losses");
    });
    headlessClick(40, 5);  // on the text of "Sch D"
    EXPECT_EQ(runMenu(), 1);
    EXPECT_EQ(CurrentScreen, 48);
}

TEST_F(Menu, ClicksInsideAndOutsideAnOpenPullDown) {
    struct Case {
        const char *name;
        int col, row;
        bool closes;
    } cases[] = {
        {"pointer_column", 20, 3, false},
        {"frame_left", 19, 4, false},
        {"frame_bottom", 30, 10, false},
        {"after_item_text", 50, 2, false},  // "Sch A - Itemized Deductions" ends at 47
        {"frame_right", 58, 6, false},
        {"right_of_frame", 59, 6, true},
        {"below_frame", 30, 11, true},
        {"far_away", 70, 20, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        headlessReset();
        resetMenu();
        CurrentScreen = 108;
        headlessKey(altKey('S'));
        headlessClick(c.col, c.row);
        if (!c.closes) {
            // Ignored: the pull-down is still open for the next key.
            headlessCheck([] { EXPECT_EQ(MenuOpenTitle, 3); });
            headlessKey(K_ESC);
        }
        EXPECT_EQ(runMenu(), 0);
        EXPECT_EQ(headlessPending(), 0);
        EXPECT_EQ(CurrentScreen, 108);
        EXPECT_EQ(headlessBeeps(), 0);
    }
}

TEST_F(Menu, ClickElsewhereCancelsTheBar) {
    headlessClick(10, 12);
    EXPECT_EQ(runMenu(), 0);
    EXPECT_FALSE(MenuActive);
    EXPECT_EQ(menuClick(1, 12, 10), 0);  // closed menu: the click is not the menu's
}

TEST_F(Menu, ClickOnAnotherTitleMovesTheMenuThere) {
    headlessKey(altKey('S'));
    headlessClick(3, 0);  // About
    headlessCheck([] {
        EXPECT_EQ(MenuOpenTitle, 0);
        EXPECT_EQ(at(2, 3, 10), "Disclaimer");
    });
    headlessClick(5, 3);
    EXPECT_EQ(runMenu(), 1);
    EXPECT_EQ(CurrentScreen, 1);
}

// ----------------------------------------------------------------- commands

TEST_F(Menu, ItemsThatPushAKey) {
    struct Case {
        const char *name;
        char letter;
        uint16_t key;
    } cases[] = {{"Next_screen", 'N', K_PGDN}, {"Previous_screen", 'P', K_PGUP}, {"Back", 'B', K_F9}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        headlessReset();
        resetMenu();
        headlessKeys({altKey('G'), static_cast<uint16_t>(c.letter)});
        EXPECT_EQ(runMenu(), 1);
        EXPECT_EQ(CurrentScreen, 108);
        headlessKey('z');
        EXPECT_EQ(readEvent(), c.key);
        EXPECT_EQ(readEvent(), 'z');
    }
}

TEST_F(Menu, BoundCommandsAreCalledThroughTheTable) {
    static const char PrintListStandIn = 0;
    const PrintList *fakeList = reinterpret_cast<const PrintList *>(&PrintListStandIn);
    const PrintList *savedList = ScreenTable[25].printList;
    ScreenTable[25].printList = fakeList;
    struct Case {
        const char *name;
        char title, letter;
        MenuCommandId command;
        uint16_t argument;
    } cases[] = {
        {"View_manual", 'A', 'V', MC_VIEW_MANUAL, 0},     {"Access_return", 'F', 'A', MC_ACCESS_RETURN, 0},
        {"Copy_return", 'F', 'C', MC_COPY_RETURN, 0},     {"Delete_return", 'F', 'D', MC_DELETE_RETURN, 0},
        {"Exit", 'F', 'X', MC_EXIT, 0},                   {"Print_current", 'P', 'C', MC_PRINT_CURRENT, 0},
        {"Print_return", 'P', 'F', MC_PRINT_RETURN, 0},   {"Print_graphic", 'P', 'G', MC_PRINT_1040, 1},
        {"Print_IRS", 'P', 'I', MC_PRINT_1040, 3},        {"Print_proof", 'P', 'P', MC_PRINT_1040, 2},
        {"Print_manual", 'P', 'M', MC_PRINT_MANUAL, 0},   {"Erase_record", 'O', 'E', MC_ERASE_RECORD, 0},
        {"Subject_index", 'G', 'S', MC_SUBJECT_INDEX, 0}, {"Another_instance", 'G', 'A', MC_ANOTHER_INSTANCE, 0},
        {"Go_to", 'R', 'J', MC_GO_TO, 0},                 {"Push_key", 'G', 'N', MC_PUSH_KEY, K_PGDN},
    };
    bindProbeEverywhere();
    ReturnOpen = 1;
    CurrentScreen = 25;  // TPI: an S screen with a print list
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        headlessReset();
        resetMenu();
        Probe = {};
        headlessKeys({altKey(c.title), static_cast<uint16_t>(c.letter)});
        EXPECT_EQ(runMenu(), 7);  // the command's own answer
        EXPECT_EQ(Probe.calls, 1);
        EXPECT_EQ(Probe.command, c.command);
        EXPECT_EQ(Probe.argument, c.argument);
        EXPECT_EQ(CurrentScreen, 25);
    }
    ScreenTable[25].printList = savedList;
}

TEST_F(Menu, UnboundCommandsBeepAndDoNothing) {
    struct Case {
        const char *name;
        char title, letter;
    } cases[] = {{"View_manual", 'A', 'V'}, {"Access_return", 'F', 'A'}, {"Exit", 'F', 'X'},
                 {"Print_manual", 'P', 'M'}, {"Erase_record", 'O', 'E'}, {"Subject_index", 'G', 'S'},
                 {"Another_instance", 'G', 'A'}};
    // As at a start before any subsystem bound its commands (TearDown restores the table).
    for (int i = 0; i < MenuCommandCount; i++)
        if (i != MC_GO_TO && i != MC_PUSH_KEY) MenuCommands[i] = menuUnbound;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        headlessReset();
        resetMenu();
        headlessKeys({altKey(c.title), static_cast<uint16_t>(c.letter)});
        EXPECT_EQ(runMenu(), 0);
        EXPECT_EQ(headlessBeeps(), 1);
        EXPECT_EQ(CurrentScreen, 108);
    }
}

TEST_F(Menu, PrintItemsNeedAReturnAndAForm) {
    static const char PrintListStandIn = 0;
    const PrintList *fakeList = reinterpret_cast<const PrintList *>(&PrintListStandIn);
    const PrintList *saved25 = ScreenTable[25].printList, *saved7 = ScreenTable[7].printList,
                    *saved0 = ScreenTable[0].printList, *saved107 = ScreenTable[107].printList;
    ScreenTable[25].printList = fakeList;   // TPI, type S
    ScreenTable[7].printList = fakeList;    // ORDER, type O
    ScreenTable[107].printList = fakeList;  // CALC, type C
    ScreenTable[0].printList = nullptr;     // SIGN prints nothing
    struct Case {
        const char *name;
        char letter;
        int screen;
        int32_t returnOpen;
        const char *message;  // null: the print command runs
    } cases[] = {
        {"current_on_S_without_return", 'C', 25, 0, "MUST SELECT A TAX RETURN IN ORDER TO PRINT"},
        {"current_on_C_without_return", 'C', 107, 0, "MUST SELECT A TAX RETURN IN ORDER TO PRINT"},
        {"current_on_S_with_return", 'C', 25, 1, nullptr},
        {"current_on_O_without_return", 'C', 7, 0, nullptr},
        {"current_without_print_list", 'C', 0, 1, "THIS SCREEN HAS NO FORM TO PRINT"},
        {"full_without_return", 'F', 0, 0, "MUST SELECT A TAX RETURN IN ORDER TO PRINT"},
        {"graphic_without_return", 'G', 7, 0, "MUST SELECT A TAX RETURN IN ORDER TO PRINT"},
        {"IRS_without_return", 'I', 0, 0, "MUST SELECT A TAX RETURN IN ORDER TO PRINT"},
        {"proof_without_return", 'P', 0, 0, "MUST SELECT A TAX RETURN IN ORDER TO PRINT"},
        {"proof_with_return", 'P', 0, 1, nullptr},
        {"manual_without_return", 'M', 0, 0, nullptr},
    };
    bindProbeEverywhere();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        headlessReset();
        resetMenu();
        Probe = {};
        CurrentScreen = static_cast<int16_t>(c.screen);
        ReturnOpen = c.returnOpen;
        headlessKeys({altKey('P'), static_cast<uint16_t>(c.letter)});
        if (c.message) {
            headlessCheck([&] { EXPECT_NE(row(11).find(c.message), std::string::npos) << row(11); });
            headlessKey(K_ESC);
        }
        EXPECT_EQ(runMenu(), c.message ? 0 : 7);
        EXPECT_EQ(Probe.calls, c.message ? 0 : 1);
    }
    ScreenTable[25].printList = saved25;
    ScreenTable[7].printList = saved7;
    ScreenTable[0].printList = saved0;
    ScreenTable[107].printList = saved107;
}

TEST_F(Menu, GoToAnUnknownScreenAnswersZero) {
    // A bound go-to whose row is missing leaves the screen where it was.
    static const MenuItem missing = {"|Nowhere", MC_GO_TO, 0, "NOPE", {nullptr, 0}, 7, 'N'};
    CurrentScreen = 30;
    EXPECT_EQ(MenuCommands[MC_GO_TO](missing), 0);
    EXPECT_EQ(CurrentScreen, 30);
}

}  // namespace
