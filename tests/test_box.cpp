// Error, question and help boxes: geometry, texts, clicks, nesting, and the
// fatal error line.
#include <vector>

#include "tests/harness.h"

// Scripts input for text-mode boxes and checks the character and colour of screen cells while a
// box is up and after it closes. Keys and clicks are queued before the call, because a box that
// waits for an answer reads them from inside that call. A headlessCheck callback queued among them
// looks at the screen while the box is still open. Tests of restoring fill the screen with a
// pattern, copy its 2000 cells (25 rows of 80), and compare copies once the box has gone. Fatal
// paths surface as a ProgramExit exception, so the exit code can be tested without ending the
// process.
static std::vector<Cell> snapshot() { return std::vector<Cell>(&ScreenCells[0][0], &ScreenCells[0][0] + 2000); }

// Letters repeat along diagonals, so the attribute carries the row to tell such cells apart: row
// 1, column 2 and row 2, column 1 both hold 'd', but with attributes 1 and 2. Text put back one
// cell off therefore shows up.
static void fillScreen() {
    for (int r = 0; r < 25; r++)
        for (int c = 0; c < 80; c++) ScreenCells[r][c] = Cell{static_cast<uint8_t>('a' + (r + c) % 26), static_cast<uint8_t>(r)};
}

// ASSERT_EQ returns from this helper only, at the first differing cell; the calling test is marked
// failed but runs on. b must be at least as long as a, since only a's size bounds the loop.
static void expectSame(const std::vector<Cell> &a, const std::vector<Cell> &b) {
    for (size_t i = 0; i < a.size(); i++) {
        ASSERT_EQ(a[i].ch, b[i].ch) << "cell " << i % 80 << "," << i / 80;
        ASSERT_EQ(a[i].attr, b[i].attr) << "cell " << i % 80 << "," << i / 80;
    }
}

TEST_F(Headless, ErrorBoxWidthFollowsTheMessage) {
    // Expected columns for row 11 and the frame. Ten characters use the minimum width 17: frame at
    // 32 and 48, text from 35. Forty use 40 + 4 = 44: frame at 18 and 61, text from 20. At 120 the
    // box fills columns 0 to 79 and the text is cut.
    struct Case {
        const char *name;
        int length, left, right, text;
    } cases[] = {
        {"ten_characters_min_17", 10, 40 - 17 / 2, 39 - 17 / 2 + 17, 40 - 17 / 2 + 3},
        {"forty_characters_44", 40, 40 - 22, 39 - 22 + 44, 40 - 22 + 2},
        {"longer_than_the_screen_is_cut", 120, 0, 79, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string msg(static_cast<size_t>(c.length), 'M');
        // The lambda captures c by reference, which holds because errorBox runs it before this
        // loop pass ends.
        headlessCheck([&] {
            EXPECT_EQ(headlessChar(c.left, 9), 0xC9);
            EXPECT_EQ(headlessChar(c.right, 9), 0xBB);
            EXPECT_EQ(headlessChar(c.left, 13), 0xC8);
            EXPECT_EQ(headlessChar(c.right, 13), 0xBC);
            EXPECT_NE(row(10).find(" ERROR"), std::string::npos);
            EXPECT_NE(row(12).find(" Press ESC key"), std::string::npos);
            EXPECT_EQ(headlessAttr(c.text, 11), ColourTable[CT_ERROR_TEXT]);
            EXPECT_EQ(headlessChar(c.text, 11), 'M');
            EXPECT_EQ(headlessChar(c.text - 1, 11), ' ');
            EXPECT_EQ(headlessAttr(c.left, 9), ColourTable[CT_ERROR_FRAME]);
            // Centring rounds down: (80 - 3) / 2 = 38.
            EXPECT_EQ(row(23).find("ESC"), 38u);
        });
        headlessKeys({'x', K_ENTER, K_ESC});  // only ESC closes it
        errorBox(msg.c_str(), 0);
        // Had 'x' or Enter closed the box, the keys after it would still be queued.
        EXPECT_EQ(headlessPending(), 0);
    }
    // The count runs on over the three cases: one beep for each box and none for the ignored keys.
    EXPECT_EQ(headlessBeeps(), 3);
}

TEST_F(Headless, ErrorBoxFlagTwoSuppressesTheBeep) {
    headlessKey(K_ESC);
    errorBox("QUIET", 2);
    EXPECT_EQ(headlessBeeps(), 0);
}

TEST_F(Headless, ErrorBoxClosesOnAClickOutsideButNotInside) {
    fillScreen();
    auto before = snapshot();
    headlessClick(40, 11);  // inside: ignored
    // Queued between the two clicks, so it proves the box is still up after the first one.
    headlessCheck([] { EXPECT_NE(row(10).find("ERROR"), std::string::npos); });
    headlessClick(2, 2);    // outside: like ESC
    errorBox("SOMETHING WRONG", 0);
    EXPECT_EQ(headlessPending(), 0);
    // Only the hint line (row 23) was changed by the box.
    auto after = snapshot();
    // Compares characters only, in cells 0 to 1839, which are rows 0 to 22.
    for (int i = 0; i < 23 * 80; i++) ASSERT_EQ(after[i].ch, before[i].ch) << i;
}

TEST_F(Headless, ErrorBoxfFormatsAndCuts) {
    headlessCheck([] { EXPECT_NE(row(11).find("1212: CRC error in record 7"), std::string::npos); });
    headlessKey(K_ESC);
    errorBoxf("%d: CRC error in record %d", 1212, 7);
    std::string longText(300, 'L');
    // With 300 characters the frame stands in column 0, followed by one blank before the text.
    headlessCheck([] { EXPECT_EQ(row(11).substr(0, 2), std::string("\xBA") + " "); });
    headlessKey(K_ESC);
    errorBoxf("%s", longText.c_str());
}

TEST_F(Headless, NestedBoxesRestoreExactly) {
    fillScreen();
    auto before = snapshot();
    static const char *const help[] = {"first help line", "second"};
    // helpBox returns at once and leaves its box up, so no key is queued for it. The boxes must
    // close in reverse order: the error box puts back the help box, then closeHelp puts back the
    // pattern.
    helpBox(help, 2, 15);
    auto withHelp = snapshot();
    headlessKey(K_ESC);
    errorBox("OVER THE HELP BOX", 0);
    // Row 23 is the hint line the box wrote; the rest is as before the error box.
    auto afterError = snapshot();
    for (int i = 0; i < 23 * 80; i++) ASSERT_EQ(afterError[i].ch, withHelp[i].ch) << i;
    closeHelp();
    auto afterAll = snapshot();
    for (int i = 0; i < 23 * 80; i++) {
        ASSERT_EQ(afterAll[i].ch, before[i].ch) << i;
        ASSERT_EQ(afterAll[i].attr, before[i].attr) << i;
    }
    EXPECT_FALSE(HelpOpen);
}

TEST_F(Headless, HelpBoxGeometryAndReplacement) {
    fillScreen();
    auto before = snapshot();
    static const char *const one[] = {"12345678"};  // m = 8
    // With m = 8 the frame runs from column 34 to 45, m + 4 wide, and the text starts at 36. One
    // line of help takes rows 17 to 19.
    helpBox(one, 1, 17);
    EXPECT_EQ(ScreenCells[17][38 - 4].ch, 0xDA);
    EXPECT_EQ(ScreenCells[17][8 - 4 + 41].ch, 0xBF);
    EXPECT_EQ(ScreenCells[19][38 - 4].ch, 0xC0);
    EXPECT_EQ(ScreenCells[18][38 - 4 + 2].ch, '1');
    EXPECT_EQ(ScreenCells[18][38 - 4 + 2].attr, ColourTable[CT_HINT]);
    static const char *const two[] = {"a", "b", "c"};
    helpBox(two, 3, 2);  // closes the first one first
    closeHelp();
    // A single closeHelp has to bring back the whole pattern, although two boxes were opened. Row
    // 23 is compared too, so help boxes must leave the hint line alone.
    expectSame(snapshot(), before);
}

TEST_F(Headless, HelpTooLargeIsFatal) {
    std::string wide(200, 'w');
    const char *lines[] = {wide.c_str(), wide.c_str()};
    try {
        helpBox(lines, 2, 3);
        // Reached only if helpBox returns; FAIL then leaves the test before the row 22 check.
        FAIL() << "no exit";
    } catch (const ProgramExit &e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_EQ(row(22), "Help too large");
}

TEST_F(Headless, YesNoAnswers) {
    struct Case {
        const char *name;
        std::vector<uint16_t> keys;
        bool yes;
        int beeps;
    } cases[] = {
        {"lower_y", {'y'}, true, 0},
        {"upper_Y", {'Y'}, true, 0},
        {"n", {'n'}, false, 0},
        {"esc", {K_ESC}, false, 0},
        {"other_keys_beep", {'q', K_F1, 'Y'}, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the beep count of the case before. In the last case 'q' and F1 beep once each and
        // 'Y' answers, giving 2.
        headlessReset();
        for (uint16_t k : c.keys) headlessKey(k);
        EXPECT_EQ(askYesNo(13, "Exit to Operating System"), c.yes);
        EXPECT_EQ(headlessBeeps(), c.beeps);
    }
}

TEST_F(Headless, YesNoBoxTextAndHotLetterClick) {
    fillScreen();
    auto before = snapshot();
    const char *q = "Exit to Operating System";
    // Here p = 24 + 10 = 34, so w = 41 and left = 19. The text starts at column 21, the Y is at
    // 48, the input mark at 57 and the right frame at 59.
    int p = static_cast<int>(strlen(q)) + static_cast<int>(strlen("?  Yes/No?"));
    int w = p + 1 + 6, left = (80 - w) / 2;
    headlessCheck([&] {
        EXPECT_EQ(row(14).substr(static_cast<size_t>(left + 2), static_cast<size_t>(p)),
                  "Exit to Operating System?  Yes/No?");
        EXPECT_EQ(headlessAttr(left + 2 + 27, 14), ColourTable[CT_HOT]);  // the Y
        EXPECT_EQ(headlessAttr(left + 2 + 28, 14), ColourTable[CT_MENU]);
        EXPECT_EQ(headlessChar(left + 4 + p, 14), '_');
        EXPECT_EQ(row(23).find("ESC=CANCEL"), 35u);
        EXPECT_EQ(headlessChar(left, 13), 0xC9);
        EXPECT_EQ(headlessChar(left + w - 1, 15), 0xBC);
    });
    // Column 49 is the 'e' of Yes, which must still count as the Y.
    headlessClick(left + 2 + 28, 14);  // within one column of the Y
    EXPECT_TRUE(askYesNo(13, q));
    auto after = snapshot();
    for (int i = 0; i < 23 * 80; i++) ASSERT_EQ(after[i].ch, before[i].ch) << i;
}

TEST_F(Headless, YesNoClickOutsideIsNo) {
    headlessClick(0, 0);
    EXPECT_FALSE(askYesNo(13, "Exit to Operating System"));
}

TEST_F(Headless, AskBoxTypedAnswerIsUpperCased) {
    headlessType("yes\n");
    // LastKey must end as Enter, not as the third letter that fills the three-character answer.
    askBox(19, nullptr, "ERASE THIS SCREEN?  IF SURE TYPE \"YES\":", 3, nullptr);
    EXPECT_STREQ(EditText, "YES");
    EXPECT_EQ(LastKey, K_ENTER);
}

TEST_F(Headless, AskBoxWithTitleMovesThePromptDown) {
    headlessCheck([] {
        EXPECT_NE(row(6).find("A LONGER TITLE THAN THE PROMPT"), std::string::npos);
        EXPECT_NE(row(7).find("NAME:"), std::string::npos);
        // The 30-character title sets the width, 30 + 4 = 34, so the left frame is at column 23.
        // Row 5 is the top frame, 6 the title, 7 the prompt and 8 the bottom frame.
        EXPECT_EQ(headlessChar((80 - 34) / 2, 8), 0xC8);  // three lines plus the frame
    });
    headlessKey(K_ESC);
    askBox(5, "A LONGER TITLE THAN THE PROMPT", "NAME:", 8, nullptr);
    EXPECT_EQ(LastKey, K_ESC);
}

TEST_F(Headless, HintTextIsCentredAndKeptForClicks) {
    showHintText("ESC");
    EXPECT_EQ(std::string(HintLine).find("ESC"), 38u);
    // The line is padded to the full row, so an index into HintLine is also a screen column.
    EXPECT_EQ(strlen(HintLine), 80u);
    EXPECT_EQ(ScreenCells[23][38].attr, ColourTable[CT_HINT]);
}

TEST_F(Headless, FatalErrorShowsTheMessageOnRow22AndExitsWithOne) {
    // The old text is longer than the message, so any part left uncleared would break the exact
    // comparison of row 22.
    putPadded(0, 22, "old text on the row that is cleared", 0);
    try {
        fatalError("Something broke");
        FAIL();
    } catch (const ProgramExit &e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_EQ(row(22), "Something broke");
    EXPECT_EQ(headlessBeeps(), 1);
    EXPECT_EQ(headlessCursorRow(), 23);
}
