// The terminal input decoder: the sequences of xterm, tmux, screen, rxvt, the
// Linux console and PuTTY for every key of the key table, sequences the
// program does not know consumed whole (never typed), prefixes waited for,
// mouse reports, characters, and sequences added from a terminal description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/keys.h"
#include "platform/term_keys.h"

namespace {

// Keeps only the parts of a DecodedInput that most tests compare. The cell of a click and the
// interrupt flag are left out, so the mouse and character tests call termDecode directly.
struct Decoded {
    // Bytes the decoder used up from the front of the buffer; 0 means it found only the beginning
    // of a sequence and wants more input.
    int length;
    TermEventKind kind;
    uint16_t key;
};

// With complete false the decoder may answer that it needs more bytes; with complete true the
// buffer is all there is and a begun sequence has to be settled. The defaults are therefore the
// stricter check for a whole sequence, which must be recognised without waiting.
Decoded decode(const std::string &bytes, bool complete = false, bool utf8 = true) {
    DecodedInput d = termDecode(reinterpret_cast<const uint8_t *>(bytes.data()), static_cast<int>(bytes.size()),
                                complete, utf8);
    return Decoded{d.length, d.event.kind, d.event.key};
}

// Every key decoded from a buffer, with "x" typed after it.
std::vector<uint16_t> keysOf(std::string bytes) {
    // The buffer is a parameter taken by value, so the loop below can eat it from the front
    // without touching the caller's string.
    std::vector<uint16_t> keys;
    while (!bytes.empty()) {
        // Passing complete as true lets a prefix left at the very end be settled, where it would
        // otherwise give length 0 and end the loop with bytes still unread.
        DecodedInput d = termDecode(reinterpret_cast<const uint8_t *>(bytes.data()), static_cast<int>(bytes.size()),
                                    true, true);
        // A length of 0 would erase nothing and loop for ever; stopping here makes the caller's
        // comparison fail on the missing keys instead.
        if (d.length <= 0) break;
        // Events of other kinds are consumed but leave no trace in the result, which is how a test
        // can tell that nothing was typed.
        if (d.event.kind == TE_KEY) keys.push_back(d.event.key);
        // For ESC [ 5 ~ x the first pass removes 4 bytes and the second starts at the x.
        bytes.erase(0, static_cast<size_t>(d.length));
    }
    return keys;
}

// Sequences registered with termKeysAdd outlive the test that added them. Clearing on both sides
// gives each test the built-in sequences alone and leaves nothing behind for other tests in the
// same process.
class TermKeys : public ::testing::Test {
  protected:
    void SetUp() override { termKeysClear(); }
    void TearDown() override { termKeysClear(); }
};

// One expectation: these bytes, alone, give this key. The bytes end at the first zero byte, so a
// row cannot hold a sequence containing one.
struct KeyRow {
    const char *name;
    const char *bytes;
    uint16_t key;
};

// What each terminal sends for the keys of the key table.
const KeyRow TerminalKeys[] = {
    // xterm (normal and application cursor mode), and PuTTY in xterm mode
    {"xterm_Home_application", "\x1bOH", K_HOME},
    {"xterm_End_application", "\x1bOF", K_END},
    {"xterm_Home_normal", "\x1b[H", K_HOME},
    {"xterm_End_normal", "\x1b[F", K_END},
    {"xterm_Ins", "\x1b[2~", K_INS},
    {"xterm_Del", "\x1b[3~", K_DEL},
    {"xterm_PgUp", "\x1b[5~", K_PGUP},
    {"xterm_PgDn", "\x1b[6~", K_PGDN},
    {"xterm_F1", "\x1bOP", K_F1},
    {"xterm_F2", "\x1bOQ", K_F2},
    {"xterm_F3", "\x1bOR", K_F3},
    {"xterm_F4", "\x1bOS", K_F4},
    {"xterm_F5", "\x1b[15~", K_F5},
    {"xterm_F6", "\x1b[17~", K_F6},
    {"xterm_F7", "\x1b[18~", K_F7},
    {"xterm_F8", "\x1b[19~", K_F8},
    {"xterm_F9", "\x1b[20~", K_F9},
    {"xterm_F10", "\x1b[21~", K_F10},
    {"xterm_F11", "\x1b[23~", K_F11},
    {"xterm_F12", "\x1b[24~", K_F12},
    {"xterm_Up_application", "\x1bOA", K_UP},
    {"xterm_Down_application", "\x1bOB", K_DOWN},
    {"xterm_Right_application", "\x1bOC", K_RIGHT},
    {"xterm_Left_application", "\x1bOD", K_LEFT},
    {"xterm_Up_normal", "\x1b[A", K_UP},
    {"xterm_Down_normal", "\x1b[B", K_DOWN},
    {"xterm_Right_normal", "\x1b[C", K_RIGHT},
    {"xterm_Left_normal", "\x1b[D", K_LEFT},
    {"xterm_CtrlLeft", "\x1b[1;5D", K_CTRL_LEFT},
    {"xterm_CtrlRight", "\x1b[1;5C", K_CTRL_RIGHT},
    {"xterm_CtrlHome", "\x1b[1;5H", K_CTRL_HOME},
    {"xterm_CtrlEnd", "\x1b[1;5F", K_CTRL_END},
    {"xterm_CtrlPgUp", "\x1b[5;5~", K_CTRL_PGUP},
    {"xterm_CtrlPgDn", "\x1b[6;5~", K_CTRL_PGDN},
    {"xterm_ShiftTab", "\x1b[Z", K_SHIFT_TAB},
    {"xterm_AltF", "\x1b" "f", altKey('F')},
    {"xterm_AltShiftF", "\x1b" "F", altKey('F')},
    {"xterm_Alt1", "\x1b" "1", altKey('1')},
    {"xterm_AltF_modifyOtherKeys", "\x1b[27;3;102~", altKey('F')},
    {"xterm_AltF_CSI_u", "\x1b[102;3u", altKey('F')},
    {"xterm_old_CtrlLeft", "\x1b[5D", K_CTRL_LEFT},
    {"xterm_old_CtrlRight_SS3", "\x1bO5C", K_CTRL_RIGHT},
    {"xterm_keypad_1", "\x1bOq", '1'},
    {"xterm_keypad_0", "\x1bOp", '0'},
    {"xterm_keypad_point", "\x1bOn", '.'},
    {"xterm_keypad_minus", "\x1bOm", '-'},
    {"xterm_keypad_Enter", "\x1bOM", K_ENTER},
    // tmux and screen (VT220 editing keys)
    {"tmux_Home", "\x1b[1~", K_HOME},
    {"tmux_End", "\x1b[4~", K_END},
    {"tmux_CtrlLeft", "\x1b[1;5D", K_CTRL_LEFT},
    {"screen_Home", "\x1b[1~", K_HOME},
    {"screen_End", "\x1b[4~", K_END},
    // rxvt
    {"rxvt_Home", "\x1b[7~", K_HOME},
    {"rxvt_End", "\x1b[8~", K_END},
    {"rxvt_F1", "\x1b[11~", K_F1},
    {"rxvt_F2", "\x1b[12~", K_F2},
    {"rxvt_F3", "\x1b[13~", K_F3},
    {"rxvt_F4", "\x1b[14~", K_F4},
    {"rxvt_CtrlLeft", "\x1bOd", K_CTRL_LEFT},
    {"rxvt_CtrlRight", "\x1bOc", K_CTRL_RIGHT},
    {"rxvt_CtrlHome", "\x1b[7^", K_CTRL_HOME},
    {"rxvt_CtrlEnd", "\x1b[8^", K_CTRL_END},
    {"rxvt_CtrlPgUp", "\x1b[5^", K_CTRL_PGUP},
    {"rxvt_CtrlPgDn", "\x1b[6^", K_CTRL_PGDN},
    // the Linux console, and PuTTY in its Linux mode
    {"linux_F1", "\x1b[[A", K_F1},
    {"linux_F2", "\x1b[[B", K_F2},
    {"linux_F3", "\x1b[[C", K_F3},
    {"linux_F4", "\x1b[[D", K_F4},
    {"linux_F5", "\x1b[[E", K_F5},
    {"linux_F6", "\x1b[17~", K_F6},
    {"linux_Home", "\x1b[1~", K_HOME},
    {"linux_End", "\x1b[4~", K_END},
    // PuTTY's default ESC [ n ~ function keys
    {"putty_F1", "\x1b[11~", K_F1},
    {"putty_F4", "\x1b[14~", K_F4},
    {"putty_Home", "\x1b[1~", K_HOME},
    {"putty_End", "\x1b[4~", K_END},
};

TEST_F(TermKeys, EveryTerminalsSequenceForEachKey) {
    for (const KeyRow &row : TerminalKeys) {
        SCOPED_TRACE(row.name);
        std::string bytes = row.bytes;
        // Decoded with complete false, so a sequence that is whole but still makes the decoder
        // wait shows up as length 0.
        Decoded d = decode(bytes);
        EXPECT_EQ(d.length, static_cast<int>(bytes.size()));
        EXPECT_EQ(d.kind, TE_KEY);
        // Alt keys are expected under the capital letter: ESC f, ESC F and ESC [ 27;3;102 ~, where
        // 102 is the code of a small f, all have to give altKey('F').
        EXPECT_EQ(d.key, row.key);
        // Followed at once by a typed letter, the sequence still ends where it ends.
        EXPECT_EQ(keysOf(bytes + "x"), (std::vector<uint16_t>{row.key, 'x'}));
    }
}

// Has no key field because each row expects the same outcome: TE_NONE, with the length of the
// bytes.
struct UnknownRow {
    const char *name;
    const char *bytes;
};

// Sequences without a key in the program: consumed up to their final byte.
const UnknownRow UnknownSequences[] = {
    {"xterm_ShiftUp", "\x1b[1;2A"},
    {"xterm_CtrlUp", "\x1b[1;5A"},
    {"xterm_ShiftF1", "\x1b[1;2P"},
    {"xterm_CtrlF5", "\x1b[15;5~"},
    {"xterm_ShiftHome", "\x1b[1;2H"},
    {"xterm_AltHome", "\x1b[1;3H"},
    {"linux_ShiftF3", "\x1b[25~"},
    {"unassigned_number", "\x1b[99~"},
    {"bracketed_paste_start", "\x1b[200~"},
    {"focus_in", "\x1b[I"},
    {"device_attributes_reply", "\x1b[?1;2c"},
    {"cursor_position_reply", "\x1b[12;40R"},
    {"rxvt_ShiftUp", "\x1b[a"},
    {"rxvt_ShiftHome", "\x1b[7$"},
    {"rxvt_CtrlShiftHome", "\x1b[7@"},
    {"rxvt_CtrlUp", "\x1bOa"},
    {"mouse_wheel", "\x1b[<64;10;5M"},
    {"mouse_release", "\x1b[<0;10;5m"},
    {"mouse_right_button", "\x1b[<2;10;5M"},
    {"alt_period", "\x1b."},
    {"alt_enter", "\x1b\r"},
    {"alt_backspace", "\x1b\x7f"},
    {"alt_e_acute", "\x1b\xc3\xa9"},
    {"ctrl_alt_F1_old", "\x1bO5P"},
};

TEST_F(TermKeys, UnknownSequencesAreSwallowedWhole) {
    for (const UnknownRow &row : UnknownSequences) {
        SCOPED_TRACE(row.name);
        std::string bytes = row.bytes;
        // A digit is appended because digits are also legal inside a CSI sequence. A decoder that
        // ran past the final byte would take the 7 as well: ESC [ 200 ~ must report 6, not 7.
        Decoded d = decode(bytes + "7");
        EXPECT_EQ(d.length, static_cast<int>(bytes.size()));
        EXPECT_EQ(d.kind, TE_NONE);
        EXPECT_EQ(keysOf(bytes + "7"), std::vector<uint16_t>{'7'}) << "nothing of the sequence is typed";
    }
}

// Each row is decoded twice from the same bytes: first as if more could follow, then as if the
// input had ended. The first answer must be length 0, the second must use up the bytes so that the
// caller can go on.
TEST_F(TermKeys, ABegunSequenceWaitsAndIsSettledWhenNothingMoreComes) {
    struct Row {
        const char *name, *bytes;
        // In these rows it equals the number of bytes, so a cut sequence is dropped whole: ESC [ 1
        // ; 5 gives 5, and its digits do not come back as typed characters.
        int settledLength;
        TermEventKind kind;
        uint16_t key;
    } const rows[] = {
        {"lone_ESC_is_the_ESC_key", "\x1b", 1, TE_KEY, K_ESC},
        {"CSI_introducer_alone", "\x1b[", 2, TE_NONE, 0},
        {"CSI_cut_in_its_numbers", "\x1b[1;5", 5, TE_NONE, 0},
        {"CSI_cut_before_tilde", "\x1b[15", 4, TE_NONE, 0},
        {"linux_F_key_cut", "\x1b[[", 3, TE_NONE, 0},
        {"SS3_alone_is_Alt_shift_O", "\x1bO", 2, TE_KEY, altKey('O')},
        {"X10_mouse_cut", "\x1b[M !", 5, TE_NONE, 0},
        {"UTF8_cut", "\xc3", 1, TE_NONE, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(decode(row.bytes, false).length, 0) << "waits for the rest";
        // Two prefixes are keys in their own right once nothing follows: ESC alone is the ESC key,
        // and ESC O is the same two bytes as Alt with a capital O. The others turn into TE_NONE
        // with key 0.
        Decoded d = decode(row.bytes, true);
        EXPECT_EQ(d.length, row.settledLength);
        EXPECT_EQ(d.kind, row.kind);
        EXPECT_EQ(d.key, row.key);
    }
}

// The second ESC has to start a sequence of its own. If the decoder took ESC ESC as one Alt
// combination, the key behind it would be lost or its tail typed as text.
TEST_F(TermKeys, ESCTypedAheadOfAKeyStaysTheESCKey) {
    EXPECT_EQ(keysOf("\x1b\x1b[6~"), (std::vector<uint16_t>{K_ESC, K_PGDN}));
    // The literal is split because f is a hexadecimal digit and would otherwise be read as part of
    // the \x1b escape.
    EXPECT_EQ(keysOf("\x1b\x1b" "f"), (std::vector<uint16_t>{K_ESC, altKey('F')}));
    // Fourteen bytes arriving in one read give five keys: three sequences of 4 bytes and two
    // letters.
    EXPECT_EQ(keysOf("\x1b[1~\x1b[4~\x1b[3~ab"), (std::vector<uint16_t>{K_HOME, K_END, K_DEL, 'a', 'b'}));
}

TEST_F(TermKeys, MouseReportsAreLeftButtonClicksOnCells) {
    struct Row {
        const char *name, *bytes;
        TermEventKind kind;
        // Counted from 0, while the terminal counts from 1: the SGR report 0;10;1 is column 9, row
        // 0.
        int col, row;
    } const rows[] = {
        {"SGR_press_top_left", "\x1b[<0;1;1M", TE_CLICK, 0, 0},
        {"SGR_press_file_title", "\x1b[<0;10;1M", TE_CLICK, 9, 0},
        {"SGR_release", "\x1b[<0;10;1m", TE_NONE, 0, 0},
        {"X10_press", "\x1b[M !!", TE_CLICK, 0, 0},
        {"X10_press_at_80_25", "\x1b[M\x20\x70\x39", TE_CLICK, 79, 24},
        {"X10_release", "\x1b[M#!!", TE_NONE, 0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        std::string bytes = r.bytes;
        // An X10 report has no final byte; it is ESC [ M and three more bytes, each with 32 added.
        // In X10_press_at_80_25 the bytes 0x70 and 0x39 are 112 and 57, less 32 gives 80 and 25,
        // and counted from 0 that is 79 and 24.
        DecodedInput d = termDecode(reinterpret_cast<const uint8_t *>(bytes.data()), static_cast<int>(bytes.size()),
                                    false, true);
        EXPECT_EQ(d.length, static_cast<int>(bytes.size()));
        EXPECT_EQ(d.event.kind, r.kind);
        // The cell is compared only for clicks; the zeros in the release rows are not checked.
        if (r.kind == TE_CLICK) {
            EXPECT_EQ(d.event.col, r.col);
            EXPECT_EQ(d.event.row, r.row);
        }
    }
}

TEST_F(TermKeys, CharactersAndControlBytes) {
    struct Row {
        const char *name, *bytes;
        // Selects how bytes above 0x7F are read: e acute is C3 A9 in UTF-8 and the single byte E9
        // otherwise, and both must end as 0x82.
        bool utf8;
        int length;
        TermEventKind kind;
        // Characters are expected as code page 437 codes, not Unicode. The euro sign has no code
        // there, so its 3 bytes are used up and give no key.
        uint16_t key;
        // Set only for Ctrl-C, which arrives as TE_NONE; code that looks at the event kind alone
        // would miss the stop request.
        bool interrupt;
    } const rows[] = {
        {"letter", "a", true, 1, TE_KEY, 'a', false},
        {"carriage_return_is_ENTER", "\r", true, 1, TE_KEY, K_ENTER, false},
        {"line_feed_is_ENTER", "\n", true, 1, TE_KEY, K_ENTER, false},
        {"DEL_is_Backspace", "\x7f", true, 1, TE_KEY, K_BACKSPACE, false},
        {"ctrl_H_is_Backspace", "\x08", true, 1, TE_KEY, K_BACKSPACE, false},
        {"tab", "\t", true, 1, TE_KEY, K_TAB, false},
        {"ctrl_U_clears_the_field", "\x15", true, 1, TE_KEY, K_CTRL_BACKSPACE, false},
        {"ctrl_C_is_the_stop_request", "\x03", true, 1, TE_NONE, 0, true},
        {"ctrl_A_is_nothing", "\x01", true, 1, TE_NONE, 0, false},
        {"utf8_e_acute_is_cp437_0x82", "\xc3\xa9", true, 2, TE_KEY, 0x82, false},
        {"utf8_box_corner", "\xe2\x95\x94", true, 3, TE_KEY, 0xC9, false},
        {"utf8_not_in_cp437", "\xe2\x82\xac", true, 3, TE_NONE, 0, false},
        {"utf8_broken_lead", "\xff", true, 1, TE_NONE, 0, false},
        {"latin1_e_acute", "\xe9", false, 1, TE_KEY, 0x82, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        std::string bytes = r.bytes;
        // Not complete, so single control bytes must be answered at once, and the impossible lead
        // byte FF must be dropped as 1 byte rather than waited on.
        DecodedInput d = termDecode(reinterpret_cast<const uint8_t *>(bytes.data()), static_cast<int>(bytes.size()),
                                    false, r.utf8);
        EXPECT_EQ(d.length, r.length);
        EXPECT_EQ(d.event.kind, r.kind);
        EXPECT_EQ(d.event.key, r.key);
        EXPECT_EQ(d.interrupt, r.interrupt);
    }
}

// The terminal's description is tried first: the Linux console's Shift-Tab
// is ESC TAB, which would otherwise be Alt-Tab (nothing).
TEST_F(TermKeys, SequencesFromTheTerminalsDescriptionComeFirst) {
    // Checked before anything is added, so the change seen below can come only from termKeysAdd.
    EXPECT_EQ(decode("\x1b\t").kind, TE_NONE);
    termKeysAdd("\x1b\t", K_SHIFT_TAB);
    Decoded d = decode("\x1b\t");
    EXPECT_EQ(d.length, 2);
    EXPECT_EQ(d.key, K_SHIFT_TAB);
    // A description's sequence that a longer one extends is waited for.
    termKeysAdd("\x1b[2", K_INS);
    // Starts with the whole of the sequence just added, so ESC [ 2 is now both an entry and a
    // prefix of another.
    termKeysAdd("\x1b[2;5~", K_CTRL_HOME);
    EXPECT_EQ(decode("\x1b[2").length, 0);
    // Only when no more input is coming does the shorter entry win; answering earlier would leave
    // ;5~ to be typed as text.
    EXPECT_EQ(decode("\x1b[2", true).key, K_INS);
    EXPECT_EQ(decode("\x1b[2;5~").key, K_CTRL_HOME);
    // Single control characters keep their fixed meaning.
    termKeysAdd("\x7f", K_DEL);
    EXPECT_EQ(decode("\x7f").key, K_BACKSPACE);
}

}  // namespace
