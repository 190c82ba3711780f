// Key codes, Alt-letters, the key queue, hint-line clicks and the line editor.
#include "tests/harness.h"

// These tests check how keys and mouse clicks become key codes and what the line editor does with
// them. The first two call the conversion functions directly. The others queue keys, clicks or a
// signal beforehand, and readEvent or the editor then takes them in order until a key is returned
// or the edit ends. The editor's cases are rows of a table, followed by single tests for the
// cursor, the ending key and the padding.
TEST(AltLetter, ScanCodesOfLettersAndDigits) {
    struct Case {
        char letter;
        uint16_t key;
    } cases[] = {{'Q', 0x1000}, {'P', 0x1900}, {'A', 0x1E00}, {'S', 0x1F00}, {'L', 0x2600},
                 {'Z', 0x2C00}, {'M', 0x3200}, {'1', 0x7800}, {'0', 0x8100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(altKey(c.letter), c.key);
        EXPECT_EQ(altLetter(c.key), c.letter);
    }
    EXPECT_EQ(altKey('s'), 0x1F00);
    // An Alt key has its scan code in the high byte and zero in the low one. Here the low byte
    // holds a character, so the answer is 0 although the high byte is that of S.
    EXPECT_EQ(altLetter(0x1F00 | 's'), 0);  // a character key is never an Alt-letter
    EXPECT_EQ(altLetter(K_F1), 0);
    EXPECT_EQ(altLetter(0x1A00), 0);  // between the rows
    EXPECT_EQ(altLetter(0x8200), 0);
}

TEST(HintWords, ClickedWordBecomesItsKey) {
    char line[81];
    // Padded to 80 columns so that column 79 exists and is blank. The arrow at column 23 stands
    // alone and means up; the same arrow at column 34 touches TAB and means shift-TAB. Column 52
    // is the 0 of F10.
    snprintf(line, sizeof line, "%-80s", "F2=SEARCH  PGUP  PGDN  \x18  \x19  TAB  \x18TAB  F8=INDEX  F10=MENU");
    struct Case {
        const char *name;
        int col;
        uint16_t key;
    } cases[] = {
        {"F2", 0, K_F2},      {"PGUP", 12, K_PGUP}, {"PGDN", 18, K_PGDN},        {"up", 23, K_UP},
        {"down", 26, K_DOWN}, {"TAB", 29, K_TAB},   {"shift_TAB", 34, K_SHIFT_TAB}, {"F8", 40, K_F8},
        {"F10_not_F1", 52, K_F10}, {"blank", 10, 0},  {"past_end", 79, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hintWordKey(line, c.col), c.key);
    }
}

TEST_F(Headless, ClickOnTheHintLineGivesTheKey) {
    showHintText("F8=INDEX  F10=MENU");
    // The text is 18 wide and centred, so it starts at column 31. The clicks fall on F10 (43), the
    // gap (39) and F8 (33), and the keys come out in that order.
    int col = (80 - 18) / 2;
    headlessClick(col + 12, 23);
    headlessClick(col + 8, 23);  // the blank between: ignored
    headlessClick(col + 2, 23);
    EXPECT_EQ(readEvent(), K_F10);
    EXPECT_EQ(readEvent(), K_F8);
}

// Answers for one cell only. The handler gets the row before the column, while headlessClick takes
// the column first.
static uint16_t clickAnswer(int, int row, int col) { return row == 5 && col == 6 ? 'Q' : 0; }

TEST_F(Headless, ClicksGoToTheInstalledHandlerAndZeroIsIgnored) {
    ClickHandler = clickAnswer;
    headlessClick(1, 1);
    headlessClick(6, 5);
    EXPECT_EQ(readEvent(), 'Q');
    // The handler is a global, so it is taken out again before the next test.
    ClickHandler = nullptr;
}

TEST_F(Headless, ClicksAreIgnoredWithoutAMouse) {
    MouseProbe = false;
    // Run again so that the changed probe result takes effect. The handler would answer Q for this
    // click, so reading 'k' shows that it was dropped.
    initMouse();
    ClickHandler = clickAnswer;
    headlessClick(6, 5);
    headlessKey('k');
    EXPECT_EQ(readEvent(), 'k');
    ClickHandler = nullptr;
}

TEST_F(Headless, PushedKeysComeFirstInOrder) {
    headlessKey('z');
    pushKey(K_PGDN);
    pushKey(K_F2);
    EXPECT_EQ(readEvent(), K_PGDN);
    EXPECT_EQ(readEvent(), K_F2);
    EXPECT_EQ(readEvent(), 'z');
}

// The wait ends in a ProgramExit with 128 plus the signal number, here 143, instead of returning a
// key.
TEST_F(Headless, SignalWhileWaitingEndsTheProgramInOrder) {
    headlessSignal(15);
    try {
        readEvent();
        FAIL() << "no exit";
    } catch (const ProgramExit &e) {
        EXPECT_EQ(e.code, 128 + 15);
    }
}

// One edit: text shown at (10, 5), keys typed, then ENTER.
struct EditCase {
    const char *name;
    const char *start;
    int width;
    std::vector<uint16_t> keys;
    const char *options;
    const char *result;  // buffer after the edit ("" = nothing changed)
    bool changed;
};

class LineEditor : public Headless, public ::testing::WithParamInterface<EditCase> {};

TEST_P(LineEditor, Edits) {
    const EditCase &c = GetParam();
    char buf[64];
    // The editor works on a buffer filled to its width with blanks: "abc" at width 5 becomes "abc
    // ".
    snprintf(buf, sizeof buf, "%-*s", c.width, c.start);
    for (uint16_t k : c.keys) headlessKey(k);
    static const uint16_t term[] = {K_ENTER, K_F10, 0};
    setCursor(10, 5);
    bool changed = editLine(buf, c.width, term, c.options);
    EXPECT_EQ(changed, c.changed);
    EXPECT_STREQ(buf, c.result);
    // No key may be left over: the edit must end on the last key of the row and not before.
    EXPECT_EQ(headlessPending(), 0);
}

static const uint16_t R = K_RIGHT, L = K_LEFT, E = K_ENTER;
// A character typed first clears the old text: 5 on "1,234" leaves "5". After a cursor move it
// replaces one character: right, then 5, gives "15234". In insert mode the text shifts and the
// last character drops out, so "abcd" becomes "aXbc". An unchanged edit returns false and empties
// the buffer, so a caller must not take the buffer as the text then. An Alt-letter ends the edit
// without being in the terminator list.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEditor,
    ::testing::Values(
        EditCase{"first_key_replaces", "1,234", 6, {'5', E}, "", "5     ", true},
        EditCase{"right_then_digit_overwrites_one", "1,234", 6, {R, '5', E}, "", "15234 ", true},
        EditCase{"unchanged_edit_returns_empty", "1,234", 6, {R, L, E}, "", "", false},
        EditCase{"esc_restores_and_counts_unchanged", "abc", 5, {'x', 'y', K_ESC, E}, "", "", false},
        EditCase{"typing_after_esc_overwrites_at_start", "abc", 5, {'x', K_ESC, 'z', E}, "", "zbc  ", true},
        EditCase{"upper_option", "", 4, {'a', 'b', '1', E}, "u", "AB1 ", true},
        EditCase{"backspace_deletes_before", "abcd", 4, {K_END, K_BACKSPACE, E}, "", "abc ", true},
        EditCase{"backspace_at_start_does_nothing", "abcd", 4, {K_BACKSPACE, E}, "", "", false},
        EditCase{"del_at_cursor", "abcd", 4, {K_DEL, E}, "", "bcd ", true},
        EditCase{"ctrl_backspace_clears", "abcd", 4, {K_CTRL_BACKSPACE, E}, "", "    ", true},
        EditCase{"insert_mode_shifts_right", "abcd", 4, {R, K_INS, 'X', E}, "", "aXbc", true},
        EditCase{"home_goes_to_first_non_blank", "  ab", 4, {R, K_HOME, 'Z', E}, "", "  Zb", true},
        EditCase{"character_at_full_width_beeps", "", 2, {'a', 'b', 'c', E}, "", "ab", true},
        EditCase{"width_one_stays_in_place", "", 1, {'a', 'b', E}, "", "b", true},
        EditCase{"ctrl_right_then_left", "ab cd", 5, {K_CTRL_RIGHT, 'X', K_CTRL_LEFT, 'Y', E}, "", "ab Yd", true},
        EditCase{"alt_letter_ends_the_edit", "ab", 2, {R, 'q', altKey('F')}, "", "aq", true},
        EditCase{"terminator_ends_the_edit", "ab", 2, {K_F10}, "", "", false}),
    [](const ::testing::TestParamInfo<EditCase> &p) { return std::string(p.param.name); });

TEST_F(Headless, EditLineLeavesTheEndingKeyAndHidesTheCursor) {
    char buf[8] = "ab    ";
    static const uint16_t term[] = {K_F10, 0};
    headlessKeys({'x', K_F10});
    setCursor(3, 3);
    editLine(buf, 6, term, "");
    EXPECT_EQ(LastKey, K_F10);
    EXPECT_EQ(getCursorShape(), CursorHidden);
    flush();
    EXPECT_EQ(row(3), "   x");
}

TEST_F(Headless, EscAsTerminatorEndsTheEditWithTheTextTyped) {
    char buf[8] = "ab  ";
    // With ESC in the list it ends the edit and keeps the typed text; without it, as in the table
    // above, ESC restores the old text and the edit goes on.
    static const uint16_t term[] = {K_ENTER, K_ESC, 0};
    headlessKeys({'q', K_ESC});
    setCursor(0, 0);
    EXPECT_TRUE(editLine(buf, 4, term, ""));
    EXPECT_EQ(LastKey, K_ESC);
}

TEST_F(Headless, EditAtPadsTrimsAndRedraws) {
    char buf[16] = "ab";
    static const uint16_t term[] = {K_ENTER, 0};
    // END lands behind the b because the text is padded to width 6 first; the "t" option then
    // trims "abc   " back to "abc".
    headlessKeys({K_END, 'c', K_ENTER});
    editAt(4, 6, buf, 6, term, "t");
    EXPECT_STREQ(buf, "abc");
    flush();
    EXPECT_EQ(row(6), "    abc");
}

TEST_F(Headless, EditCursorSitsOnTheLastColumnWhenFull) {
    char buf[8] = "    ";
    static const uint16_t term[] = {K_ENTER, 0};
    headlessType("abcd");
    // The check is queued between the keys, so it runs after the d and before ENTER. Four
    // characters from column 10 would put the cursor at 14; it must stay at 13.
    headlessCheck([] { EXPECT_EQ(headlessCursorCol(), 10 + 3); });
    headlessKey(K_ENTER);
    setCursor(10, 2);
    editLine(buf, 4, term, "");
}
