// Field editor through the headless terminal: descriptors, drawing, every
// input type with its checks and messages, the date check, the handler's
// check and show events, terminator keys, and movement between fields.
#include <string>
#include <vector>

#include "display/number.h"
#include "screens/fields.h"
#include "core/protocol.h"
#include "tests/harness.h"

namespace {

// What the test handler saw and how it answers.
struct HandlerLog {
    int checks = 0, shows = 0;
    uint16_t showAnswer = 1;
    const char *refuseText = nullptr;  // set as ErrorText when EditText starts with refuseOn
    char refuseOn = 0;
    int seenField = 0, seenSpecial = 0;
    int32_t seenValue = 0;
    std::string seenEdit;
} Log;

uint16_t testHandler(TaxReturn &, uint16_t event) {
    if (event == EV_CHECK_FIELD) {
        Log.checks++;
        Log.seenField = CurField;
        Log.seenSpecial = DecodedField.special;
        Log.seenValue = EnteredValue;
        Log.seenEdit = EditText;
        if (Log.refuseText && EditText[0] == Log.refuseOn) snprintf(ErrorText, sizeof ErrorText, "%s", Log.refuseText);
        decodeField(1);  // a handler may look at other fields; the editor keeps its own
        return 1;
    }
    if (event == EV_SHOW_FIELD) {
        Log.shows++;
        return Log.showAnswer;
    }
    return 1;
}

constexpr int Slots = 200, TextSize = 1001;

class Fields : public Headless {
  protected:
    std::vector<int32_t> slots = std::vector<int32_t>(Slots, 0);
    std::vector<char> text = std::vector<char>(TextSize, ' ');

    void SetUp() override {
        Headless::SetUp();
        FieldSlots = slots.data();
        FieldSlotCount = Slots;
        FieldTextArea = text.data();
        FieldTextSize = TextSize;
        FieldHandler = testHandler;
        Log = HandlerLog{};
        SkipLeading = 0;
        CursorField = 1;
        PreferredColumn = 0;
        ErrorText[0] = 0;
        LastInputLength = 0;
    }
    void TearDown() override {
        FieldSlots = nullptr;
        FieldSlotCount = 0;
        FieldTextArea = nullptr;
        FieldTextSize = 0;
        FieldHandler = nullptr;
        useFieldTable(nullptr, 0);
    }
    // Edits one field with the screen loop's terminators.
    uint16_t edit(int field) {
        CursorField = static_cast<int16_t>(field);
        return editField(ScreenTerminators);
    }
    std::string stored(int pos, int width) const { return std::string(text.data() + pos - 1, static_cast<size_t>(width)); }
    void store(int pos, const std::string &s) { memcpy(text.data() + pos - 1, s.data(), s.size()); }
    static std::string cells(int col, int row, int n) {
        flush();
        return headlessRow(row).substr(static_cast<size_t>(col), static_cast<size_t>(n));
    }
};

// One field on row 5 at column 10 for the entry tests.
FieldDesc one(int type, int width, int offset, int special = 0, bool upper = false) {
    return makeFieldDesc(10, 5, special, offset, upper, type, width, true);
}

}  // namespace

TEST(FieldDescriptor, DecodesEveryMember) {
    FieldDesc table[] = {
        makeFieldDesc(79, 23, 15, 1023, true, 31, 127, true),
        makeFieldDesc(0, 0, 0, 0, false, 0, 0, false),
        makeFieldDesc(12, 7, 3, 45, false, 8, 1, true),  // type 8 is always upper-cased
        makeFieldDesc(12, 7, 0, 45, false, 9, 1, true),
        makeFieldDesc(12, 7, 0, 45, false, 7, 1, true),
        makeFieldDesc(12, 7, 0, 45, false, 3, 8, true),
    };
    useFieldTable(table, 6);
    decodeField(1);
    EXPECT_EQ(CurField, 1);
    EXPECT_EQ(DecodedField.column, 79);
    EXPECT_EQ(DecodedField.row, 23);
    EXPECT_EQ(DecodedField.special, 15);
    EXPECT_EQ(DecodedField.offset, 1023);
    EXPECT_TRUE(DecodedField.upper);
    EXPECT_EQ(DecodedField.type, 31);
    EXPECT_EQ(DecodedField.width, 127);
    EXPECT_TRUE(DecodedField.input);
    decodeField(2);
    EXPECT_EQ(DecodedField.column + DecodedField.row + DecodedField.width + DecodedField.type, 0);
    EXPECT_FALSE(DecodedField.upper);
    EXPECT_FALSE(DecodedField.input);
    for (int n = 3; n <= 5; n++) {
        decodeField(n);
        EXPECT_TRUE(DecodedField.upper) << n;
    }
    decodeField(6);
    EXPECT_FALSE(DecodedField.upper);
    // The stored bytes: column 12, row 7 -> word 0 = 12 | 7 << 7 | 3 << 12.
    EXPECT_EQ(table[2].bytes[0], (12 | 7 << 7) & 0xFF);
    EXPECT_EQ(table[2].bytes[1], (12 | 7 << 7 | 3 << 12) >> 8);
    EXPECT_EQ(table[2].bytes[4], 0x81);
    decodeField(7);  // past the table: nothing to show or enter
    EXPECT_EQ(DecodedField.width, 0);
    EXPECT_FALSE(DecodedField.input);
    useFieldTable(nullptr, 0);
}

TEST(FieldDescriptor, NumericTypes) {
    for (int t = 0; t < 32; t++) EXPECT_EQ(isNumericType(t), t == 1 || (t >= 10 && t <= 19)) << t;
}

TEST_F(Fields, FormatsThroughTheCutPicture) {
    struct Case {
        const char *name;
        int type, width;
        int32_t value;
        bool showZero;
        const char *text;
        bool overflow;
    } cases[] = {
        {"whole_width_9", 1, 9, 1234567, false, "1,234,567 ", false},
        {"whole_negative", 10, 9, -1234, false, "    1,234-", false},
        {"whole_width_11", 1, 11, 123456789, false, "123,456,789 ", false},
        {"width_8_leading_comma_is_a_digit", 1, 8, 1234567, false, "1234,567 ", false},
        {"width_8_negative", 1, 8, -1234567, false, "1234,567-", false},
        {"width_8_too_long", 1, 8, 12345678, false, "2345,678 ", true},
        {"zero_blank", 1, 9, 0, false, "          ", false},
        {"zero_shown", 1, 9, 0, true, "        0 ", false},
        {"cents", 12, 9, 1250, false, "    12.50 ", false},
        {"cents_zero_shown", 12, 9, 0, true, "      .00 ", false},
        {"four_decimals", 14, 9, -12346, false, "   1.2346-", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FieldDesc t[] = {one(c.type, c.width, 7)};
        useFieldTable(t, 1);
        slots[7] = c.value;
        decodeField(1);
        EXPECT_TRUE(isNumeric());
        EXPECT_EQ(fieldEditWidth(), c.width + 1);
        EXPECT_EQ(formatField(c.showZero), c.overflow);
        EXPECT_EQ(std::string(FieldText), c.text);
    }
}

TEST_F(Fields, TextFieldsShowPrintableCharactersOnly) {
    FieldDesc t[] = {one(0, 6, 20)};
    useFieldTable(t, 1);
    store(20, std::string("ab\tc\x01") + '\xB3' + "zz");
    decodeField(1);
    EXPECT_FALSE(isNumeric());
    EXPECT_EQ(fieldEditWidth(), 6);
    EXPECT_FALSE(formatField(false));
    EXPECT_EQ(std::string(FieldText), "ab c  ");
}

TEST_F(Fields, DrawModesAndColours) {
    FieldDesc t[] = {
        makeFieldDesc(10, 3, 0, 5, false, 1, 9, true),
        makeFieldDesc(30, 3, 0, 6, false, 1, 9, false),
        makeFieldDesc(50, 3, 0, 100, false, 0, 4, true),
    };
    useFieldTable(t, 3);
    struct Case {
        const char *name;
        int field, mode;
        int32_t value;
        const char *expect;  // the ten cells at the field after drawing over "xxxxxxxxxx"
    } cases[] = {
        {"mode_1_zero_is_0", 1, 1, 0, "        0 "},
        {"mode_0_zero_is_blank", 1, 0, 0, "          "},
        {"mode_2_zero_draws_nothing", 1, 2, 0, "xxxxxxxxxx"},
        {"mode_2_value_drawn", 1, 2, 42, "       42 "},
        {"display_field", 2, 1, 77, "       77 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        decodeField(c.field);
        int col = DecodedField.column;
        selectNormal();
        putPadded(col, 3, "xxxxxxxxxx", 10);
        slots[static_cast<size_t>(DecodedField.offset)] = c.value;
        drawField(c.mode);
        EXPECT_EQ(cells(col, 3, 10), c.expect);
        if (std::string(c.expect) != "xxxxxxxxxx") {
            EXPECT_EQ(headlessAttr(col, 3), ColourTable[DecodedField.input ? CT_INPUT : CT_DISPLAY]);
        }
    }
    // A text field of blanks in mode 2 is not drawn either.
    putPadded(50, 3, "yyyy", 4);
    decodeField(3);
    drawField(2);
    EXPECT_EQ(cells(50, 3, 4), "yyyy");
    store(100, "ABCD");
    drawField(2);
    EXPECT_EQ(cells(50, 3, 4), "ABCD");
    EXPECT_EQ(headlessAttr(50, 3), ColourTable[CT_INPUT]);
    EXPECT_EQ(Log.shows, 0);  // no special codes, no events
}

TEST_F(Fields, ShowFieldAnsweringZeroDrawsNothing) {
    FieldDesc t[] = {makeFieldDesc(10, 3, 4, 5, false, 1, 9, true), makeFieldDesc(40, 3, 5, 60, false, 7, 1, true)};
    useFieldTable(t, 2);
    slots[5] = 1234;
    putPadded(10, 3, "xxxxxxxxxx", 10);
    Log.showAnswer = 0;
    decodeField(1);
    drawField(1);
    EXPECT_EQ(cells(10, 3, 10), "xxxxxxxxxx");
    EXPECT_EQ(Log.shows, 1);
    Log.showAnswer = 1;
    drawField(1);
    EXPECT_EQ(cells(10, 3, 10), "    1,234 ");
    EXPECT_EQ(Log.shows, 2);
    // At the end of an edit: "1" is stored as "X" but the editor does not
    // draw the normalised text over what was typed.
    Log.showAnswer = 0;
    headlessType("1\n");
    EXPECT_EQ(edit(2), K_ENTER);
    EXPECT_EQ(text[59], 'X');
    EXPECT_EQ(Log.shows, 3);
    EXPECT_EQ(Log.checks, 1);
    EXPECT_EQ(cells(40, 3, 1), "1");
    Log.showAnswer = 1;
    headlessType("1\n");
    EXPECT_EQ(edit(2), K_ENTER);
    EXPECT_EQ(cells(40, 3, 1), "X");
}

// Every refusal of an entry: the message in the error box on row 11 while it
// waits for ESC, then the field edited again with its stored value, which the
// entry has not changed.
TEST_F(Fields, EveryInputTypeMessageAndItsReEdit) {
    struct Case {
        const char *name;
        int type, width;
        const char *typed;
        const char *message;
    } cases[] = {
        {"letters_in_a_number", 1, 9, "12a", "INVALID NUMERIC VALUE"},
        {"two_points", 12, 9, "1.2.3", "INVALID NUMERIC VALUE"},
        {"two_minus_signs", 10, 9, "-5-", "INVALID NUMERIC VALUE"},
        {"ten_digits", 1, 11, "1234567890", "INVALID NUMERIC VALUE"},
        {"too_long_width_5", 1, 5, "12345", "NUMBER TOO LONG"},
        {"too_long_width_8", 1, 8, "12345678", "NUMBER TOO LONG"},
        {"too_long_cents", 12, 6, "1234.5", "NUMBER TOO LONG"},
        {"type_7_not_x", 7, 1, "Y", "MUST BE \"X\", \"1\", or BLANK"},
        {"type_8_not_yes_no", 8, 1, "Q", "MUST BE \"Y\", \"N\", \"1\", \"2\" or BLANK"},
        {"type_8_digit_3", 8, 1, "3", "MUST BE \"Y\", \"N\", \"1\", \"2\" or BLANK"},
        {"type_9_not_t_s", 9, 1, "x", "MUST BE \"T\" or \"S\""},
        {"type_2_bad_day", 2, 8, "2/29/93", "INVALID DATE"},
        {"type_3_bad_month", 3, 8, "13/01/93", "INVALID DATE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Log = HandlerLog{};
        FieldDesc t[] = {one(c.type, c.width, isNumericType(c.type) ? 3 : 40, 5)};
        useFieldTable(t, 1);
        std::string before;
        if (isNumericType(c.type)) {
            slots[3] = 7;
            before = "7";
        } else {
            before = c.type <= 3 ? "01/02/93" : c.type == 9 ? "T" : "N";
            if (c.type == 7) before = "X";
            store(40, before);
        }
        int beeps = headlessBeeps();
        headlessType(c.typed);
        headlessKey(K_ENTER);
        headlessCheck([&] {
            // The box is message + 4 wide, centred; the text starts 2 inside it.
            size_t w = strlen(c.message) + 4;
            EXPECT_EQ(row(11).find(c.message), 40 - w / 2 + 2) << row(11);
            EXPECT_NE(row(12).find("Press ESC key"), std::string::npos);
        });
        headlessKey(K_ENTER);  // only ESC closes the box
        headlessKey(K_ESC);
        headlessCheck([&] {
            EXPECT_EQ(row(11).find("ERROR"), std::string::npos);
            EXPECT_NE(row(5).substr(10).find(before), std::string::npos) << row(5);
        });
        headlessKey(K_ESC);  // leave the edit again
        EXPECT_EQ(edit(1), K_ESC);
        EXPECT_EQ(headlessPending(), 0);
        EXPECT_EQ(LastInputLength, 0);
        EXPECT_EQ(headlessBeeps(), beeps + 1);
        EXPECT_EQ(Log.checks, 0);  // the handler never sees a refused entry
        if (isNumericType(c.type))
            EXPECT_EQ(slots[3], 7);
        else
            EXPECT_EQ(stored(40, static_cast<int>(before.size())), before);
        EXPECT_STREQ(ErrorText, "");
    }
}

TEST_F(Fields, DateCheck) {
    struct Case {
        const char *name;
        int type;
        const char *typed;
        const char *stored;  // null: "INVALID DATE"
    } cases[] = {
        {"leap_day_92", 2, "2/29/92", "02/29/92"},
        {"leap_day_00", 2, "2/29/00", "02/29/00"},
        {"no_leap_day_93", 2, "2/29/93", nullptr},
        {"six_digits", 3, "123193", "12/31/93"},
        {"five_digits", 3, "10194", "01/01/94"},
        {"six_digits_type_2", 2, "123193", "12/31/93"},
        {"blanks_removed", 2, "12 31 93", "12/31/93"},
        {"thirty_first_of_april", 2, "4/31/93", nullptr},
        {"month_zero", 2, "0/10/93", nullptr},
        {"four_digit_year", 2, "1/1/1993", nullptr},
        {"one_slash", 2, "12/3193", nullptr},
        {"word_type_3", 3, "VARIOUS", "VARIOUS "},
        {"small_number_type_3", 3, "7", "7       "},
        {"big_number_type_3", 3, "1234567", "1234567 "},
        {"word_type_2", 2, "VARIOUS", nullptr},
        {"small_number_type_2", 2, "7", nullptr},
        {"letters_in_a_part_type_3", 3, "1/AB/93", nullptr},
        {"empty_year", 2, "12/31/", nullptr},
        {"empty_day", 3, "12//93", nullptr},
        {"signed_number_type_2", 2, "-123193", nullptr},
        {"eight_digits_type_2", 2, "10101993", nullptr},
    };
    FieldDesc t[] = {one(2, 8, 50)};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        t[0] = one(c.type, 8, 50);
        useFieldTable(t, 1);
        store(50, "11/11/11");
        headlessType(c.typed);
        headlessKey(K_ENTER);
        if (!c.stored) {
            headlessCheck([] { EXPECT_NE(row(11).find("INVALID DATE"), std::string::npos); });
            headlessKeys({K_ESC, K_ESC});
        }
        EXPECT_EQ(edit(1), c.stored ? K_ENTER : K_ESC);
        EXPECT_EQ(headlessPending(), 0);
        EXPECT_EQ(stored(50, 8), c.stored ? c.stored : "11/11/11");
        if (c.stored) {
            EXPECT_EQ(LastInputLength, 8);
            EXPECT_EQ(cells(10, 5, 8), c.stored);  // shown as normalised
        }
    }
    // An all-blank entry clears the date.
    headlessKeys({K_CTRL_BACKSPACE, K_ENTER});
    EXPECT_EQ(edit(1), K_ENTER);
    EXPECT_EQ(stored(50, 8), "        ");
}

TEST_F(Fields, NumbersStored) {
    struct Case {
        const char *name;
        int type, width;
        int32_t before;
        std::vector<uint16_t> keys;
        int32_t after;
    } cases[] = {
        {"commas_ignored", 1, 9, 0, {'1', ',', '2', '3', '4'}, 1234},
        {"two_decimals", 12, 9, 0, {'1', '2', '.', '5'}, 1250},
        {"dropped_5_rounds_up", 12, 9, 0, {'1', '2', '.', '3', '4', '5'}, 1235},
        {"dropped_4_cut", 12, 9, 0, {'1', '2', '.', '3', '4', '4'}, 1234},
        {"four_decimals", 14, 9, 0, {'1', '.', '2', '3', '4', '5', '6'}, 12346},
        {"leading_minus", 1, 9, 0, {'-', '5'}, -5},
        {"trailing_minus", 10, 9, 0, {'5', '-'}, -5},
        {"width_8_seven_digits", 1, 8, 0, {'1', '2', '3', '4', '5', '6', '7'}, 1234567},
        {"ctrl_backspace_stores_0", 1, 9, 1234, {K_CTRL_BACKSPACE}, 0},
        // "    1,234 ": the cursor starts on the 1; five Del keys remove it all.
        {"all_deleted_stores_0", 1, 9, 1234, {K_DEL, K_DEL, K_DEL, K_DEL, K_DEL}, 0},
        {"typing_replaces", 1, 9, 1234, {'5'}, 5},
        {"right_then_overwrite", 1, 9, 1234, {K_RIGHT, '5'}, 15234},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FieldDesc t[] = {one(c.type, c.width, 9, 2)};
        useFieldTable(t, 1);
        slots[9] = c.before;
        Log = HandlerLog{};
        for (uint16_t k : c.keys) headlessKey(k);
        headlessKey(K_ENTER);
        EXPECT_EQ(edit(1), K_ENTER);
        EXPECT_EQ(slots[9], c.after);
        EXPECT_EQ(LastInputLength, c.width + 1);
        EXPECT_EQ(Log.checks, 1);
        EXPECT_EQ(Log.seenValue, c.after);  // EnteredValue during the check
        EXPECT_EQ(Log.seenSpecial, 2);
        EXPECT_EQ(Log.seenField, 1);
        EXPECT_EQ(CurField, 1);  // the handler's decodeField(1) did not disturb the editor
    }
}

TEST_F(Fields, HandlerSeesTheOldSlotDuringItsCheck) {
    FieldDesc t[] = {one(1, 9, 4, 1)};
    useFieldTable(t, 1);
    slots[4] = 10;
    static int32_t seenSlot;
    FieldHandler = [](TaxReturn &, uint16_t event) -> uint16_t {
        if (event == EV_CHECK_FIELD) seenSlot = FieldSlots[4];
        return 1;
    };
    headlessType("20\n");
    edit(1);
    EXPECT_EQ(seenSlot, 10);
    EXPECT_EQ(slots[4], 20);
}

TEST_F(Fields, EnterWithoutTypingChangesNothing) {
    FieldDesc t[] = {one(1, 9, 9, 1), makeFieldDesc(10, 7, 1, 30, false, 0, 10, true)};
    useFieldTable(t, 2);
    struct Case {
        const char *name;
        int field;
        std::vector<uint16_t> keys;
        uint16_t ending;
    } cases[] = {
        {"enter_on_a_number", 1, {K_ENTER}, K_ENTER},
        {"moves_only", 1, {K_RIGHT, K_HOME, K_END, K_INS, K_TAB}, K_TAB},
        {"enter_on_text", 2, {K_ENTER}, K_ENTER},
    };
    // A zero value is shown as "0" once the edit ends without an entry.
    slots[9] = 0;
    store(30, "SOME TEXT ");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Log = HandlerLog{};
        for (uint16_t k : c.keys) headlessKey(k);
        EXPECT_EQ(edit(c.field), c.ending);
        EXPECT_EQ(LastInputLength, 0);
        EXPECT_EQ(Log.checks, 0);
        EXPECT_EQ(slots[9], 0);
        EXPECT_EQ(stored(30, 10), "SOME TEXT ");
    }
    EXPECT_EQ(cells(10, 5, 10), "        0 ");
    // Typing and then ESC discards the entry.
    headlessKeys({'5', '5', K_ESC});
    EXPECT_EQ(edit(1), K_ESC);
    EXPECT_EQ(LastInputLength, 0);
    EXPECT_EQ(slots[9], 0);
    EXPECT_EQ(cells(10, 5, 10), "        0 ");
}

TEST_F(Fields, LetterCodes) {
    struct Case {
        const char *name;
        int type;
        char typed;
        char stored;
    } cases[] = {
        {"type_7_x", 7, 'x', 'X'},  {"type_7_X", 7, 'X', 'X'},   {"type_7_1", 7, '1', 'X'},   {"type_7_blank", 7, ' ', ' '},
        {"type_8_y", 8, 'y', 'Y'},  {"type_8_1", 8, '1', 'Y'},   {"type_8_n", 8, 'n', 'N'},   {"type_8_2", 8, '2', 'N'},
        {"type_8_blank", 8, ' ', ' '}, {"type_9_t", 9, 't', 'T'}, {"type_9_s", 9, 's', 'S'}, {"type_9_blank", 9, ' ', ' '},
        {"type_0_upper_flag_off", 0, 'q', 'q'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FieldDesc t[] = {one(c.type, 1, 60)};
        useFieldTable(t, 1);
        store(60, "?");
        headlessKeys({static_cast<uint16_t>(c.typed), K_ENTER});
        EXPECT_EQ(edit(1), K_ENTER);
        EXPECT_EQ(text[59], c.stored);
        EXPECT_EQ(cells(10, 5, 1)[0], c.stored);
    }
}

TEST_F(Fields, TextEntryIsStoredPaddedToItsWidth) {
    FieldDesc t[] = {one(0, 10, 70, 0, true), makeFieldDesc(10, 6, 0, 90, false, 4, 5, true)};
    useFieldTable(t, 2);
    store(70, "OLD NAME X|");
    headlessType("smith\n");
    EXPECT_EQ(edit(1), K_ENTER);
    EXPECT_EQ(stored(70, 11), "SMITH     |");  // upper flag; the next position untouched
    EXPECT_EQ(LastInputLength, 10);
    headlessType("Ab 1\n");  // type 4 behaves as text
    EXPECT_EQ(edit(2), K_ENTER);
    EXPECT_EQ(stored(90, 5), "Ab 1 ");
    // storeText stops at the end of FieldText and pads.
    decodeField(1);
    snprintf(FieldText, sizeof FieldText, "AB");
    storeText();
    EXPECT_EQ(stored(70, 11), "AB        |");
}

TEST_F(Fields, HandlerRefusesThroughErrorText) {
    FieldDesc t[] = {one(0, 1, 90, 6, true)};
    useFieldTable(t, 1);
    store(90, "P");
    Log.refuseText = "MUST BE \"P\", \"S\" or BLANK";
    Log.refuseOn = 'Q';
    headlessKeys({'q', K_ENTER});
    headlessCheck([] { EXPECT_NE(row(11).find("MUST BE \"P\", \"S\" or BLANK"), std::string::npos); });
    headlessKey(K_ESC);
    headlessCheck([] { EXPECT_EQ(row(5).substr(10, 1), "P"); });
    headlessKeys({'s', K_ENTER});
    EXPECT_EQ(edit(1), K_ENTER);
    EXPECT_EQ(headlessPending(), 0);
    EXPECT_EQ(Log.checks, 2);
    EXPECT_EQ(Log.seenEdit, "S");
    EXPECT_EQ(Log.seenSpecial, 6);
    EXPECT_EQ(text[89], 'S');
}

TEST_F(Fields, EveryTerminatorEndsTheEdit) {
    FieldDesc t[] = {one(1, 9, 11)};
    useFieldTable(t, 1);
    const uint16_t expected[] = {K_F1,       K_F2,     K_F3,      K_F4,          K_F5,        K_PGUP,
                                 K_F6,       K_PGDN,   K_F7,      K_UP,          K_F8,        K_DOWN,
                                 K_ENTER,    K_F9,     K_SHIFT_TAB, K_F10,       K_TAB,       K_CTRL_HOME,
                                 K_CTRL_PGUP, K_CTRL_END, K_CTRL_PGDN, K_ESC,     K_FIELD_CLICK};
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; i++) EXPECT_EQ(ScreenTerminators[i], expected[i]) << i;
    EXPECT_EQ(ScreenTerminators[23], 0);
    std::vector<uint16_t> enders(std::begin(expected), std::end(expected));
    enders.push_back(altKey('S'));
    for (uint16_t key : enders) {
        SCOPED_TRACE(key);
        slots[11] = 1;
        headlessKeys({'5', key});
        EXPECT_EQ(edit(1), key);
        EXPECT_EQ(LastKey, key);
        EXPECT_EQ(slots[11], key == K_ESC ? 1 : 5);
        EXPECT_EQ(LastInputLength, key == K_ESC ? 0 : 10);
    }
    // A key that is neither a terminator nor an edit beeps and the edit goes on.
    int beeps = headlessBeeps();
    headlessKeys({0x8500, '6', K_ENTER});
    EXPECT_EQ(edit(1), K_ENTER);
    EXPECT_EQ(headlessBeeps(), beeps + 1);
    EXPECT_EQ(slots[11], 6);
}

namespace {

// A screen for movement: field 1 is the selector place on row 2; field 4 is
// display only.
const FieldDesc MoveTable[] = {
    makeFieldDesc(0, 2, 0, 1, true, 0, 1, true),      // 1
    makeFieldDesc(10, 4, 0, 1, false, 1, 9, true),    // 2
    makeFieldDesc(40, 4, 0, 2, false, 1, 9, true),    // 3
    makeFieldDesc(20, 6, 0, 3, false, 1, 9, false),   // 4 display only
    makeFieldDesc(60, 6, 0, 10, false, 0, 10, true),  // 5
    makeFieldDesc(5, 8, 0, 4, false, 1, 9, true),     // 6
    makeFieldDesc(45, 8, 0, 5, false, 1, 9, true),    // 7
    makeFieldDesc(30, 10, 0, 30, false, 8, 1, true),  // 8
};
constexpr int MoveCount = 8;

}  // namespace

TEST_F(Fields, MovementByKey) {
    useFieldTable(MoveTable, MoveCount);
    struct Case {
        const char *name;
        int skip, from;
        uint16_t key;
        int p, to, pAfter;
    } cases[] = {
        {"tab_right_on_the_row", 1, 2, K_TAB, 0, 3, 40},
        {"tab_next_row_passes_display_field", 1, 3, K_TAB, 0, 5, 60},
        {"tab_leftmost_of_next_row", 1, 5, K_TAB, 0, 6, 5},
        {"tab_within_row_8", 1, 6, K_TAB, 0, 7, 45},
        {"tab_from_last_wraps_to_first", 1, 8, K_TAB, 0, 2, 10},
        {"tab_wraps_to_field_1_without_skip", 0, 8, K_TAB, 0, 1, 0},
        {"tab_from_a_skipped_field", 1, 1, K_TAB, 0, 2, 10},
        {"shift_tab_left_on_the_row", 1, 3, K_SHIFT_TAB, 0, 2, 10},
        {"shift_tab_rightmost_of_previous_row", 1, 6, K_SHIFT_TAB, 0, 5, 60},
        {"shift_tab_previous_row_8", 1, 8, K_SHIFT_TAB, 0, 7, 45},
        {"shift_tab_from_first_wraps_to_last", 1, 2, K_SHIFT_TAB, 0, 8, 30},
        {"up_closest_to_preferred", 1, 8, K_UP, 40, 7, 40},
        {"up_other_side", 1, 8, K_UP, 10, 6, 10},
        {"up_tie_takes_table_order", 1, 8, K_UP, 25, 6, 25},
        {"up_passes_display_field", 1, 6, K_UP, 20, 5, 20},
        {"up_from_top_wraps_to_bottom", 1, 2, K_UP, 3, 8, 3},
        {"up_to_row_4_not_skipped_row_2", 1, 3, K_UP, 0, 8, 0},
        {"up_reaches_skipped_row_without_skip", 0, 3, K_UP, 0, 1, 0},
        {"down_next_row", 1, 3, K_DOWN, 40, 5, 40},
        {"down_from_bottom_wraps_to_top", 1, 8, K_DOWN, 35, 3, 35},
        {"down_wraps_to_row_2_without_skip", 0, 8, K_DOWN, 35, 1, 35},
        {"enter_next_input_field", 1, 3, K_ENTER, 0, 5, 60},
        {"enter_from_last_wraps_after_skip_1", 1, 8, K_ENTER, 0, 2, 10},
        {"enter_from_last_wraps_after_skip_2", 2, 8, K_ENTER, 0, 3, 40},
        {"enter_from_last_without_skip", 0, 8, K_ENTER, 0, 1, 0},
        {"enter_from_below_skip_starts_after_it", 3, 1, K_ENTER, 0, 5, 60},
        {"ctrl_home_first", 1, 6, K_CTRL_HOME, 0, 2, 10},
        {"ctrl_pgup_first", 2, 6, K_CTRL_PGUP, 0, 3, 40},
        {"ctrl_end_last", 1, 3, K_CTRL_END, 0, 8, 30},
        {"ctrl_pgdn_last", 1, 3, K_CTRL_PGDN, 0, 8, 30},
        {"ctrl_home_without_skip", 0, 6, K_CTRL_HOME, 0, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SkipLeading = static_cast<int16_t>(c.skip);
        CursorField = static_cast<int16_t>(c.from);
        PreferredColumn = static_cast<int16_t>(c.p);
        EXPECT_TRUE(moveByKey(c.key));
        EXPECT_EQ(CursorField, c.to);
        EXPECT_EQ(PreferredColumn, c.pAfter);
    }
    for (uint16_t key : std::vector<uint16_t>{'a', K_F2, K_PGDN, K_ESC, K_LEFT, K_HOME, altKey('F')}) {
        CursorField = 3;
        EXPECT_FALSE(moveByKey(key)) << key;
        EXPECT_EQ(CursorField, 3);
    }
}

TEST_F(Fields, MovementFunctionsAndEmptyScreens) {
    useFieldTable(MoveTable, MoveCount);
    SkipLeading = 1;
    CursorField = 0;
    EXPECT_TRUE(nextInputField());
    EXPECT_EQ(CursorField, 2);
    EXPECT_TRUE(prevInputField());
    EXPECT_EQ(CursorField, 8);
    EXPECT_TRUE(prevInputField());
    EXPECT_EQ(CursorField, 7);
    CursorField = 5;
    EXPECT_TRUE(prevInputField());
    EXPECT_EQ(CursorField, 3);
    EXPECT_TRUE(firstInputField());
    EXPECT_EQ(CursorField, 2);
    EXPECT_TRUE(lastInputField());
    EXPECT_EQ(CursorField, 8);
    // Everything skipped: no input field, the cursor field stays.
    SkipLeading = 8;
    CursorField = 4;
    EXPECT_FALSE(nextInputField());
    EXPECT_FALSE(prevInputField());
    EXPECT_FALSE(firstInputField());
    EXPECT_FALSE(lastInputField());
    EXPECT_EQ(CursorField, 4);
    // Only display fields, and only one row of input fields.
    const FieldDesc display[] = {makeFieldDesc(1, 1, 0, 1, false, 1, 9, false), makeFieldDesc(1, 3, 0, 2, false, 1, 9, false)};
    useFieldTable(display, 2);
    SkipLeading = 0;
    CursorField = 1;
    EXPECT_FALSE(nextInputField());
    EXPECT_TRUE(moveByKey(K_TAB));
    EXPECT_EQ(CursorField, 1);
    const FieldDesc oneRow[] = {makeFieldDesc(1, 3, 0, 1, false, 1, 9, true), makeFieldDesc(30, 3, 0, 2, false, 1, 9, true)};
    useFieldTable(oneRow, 2);
    CursorField = 2;
    PreferredColumn = 0;
    EXPECT_TRUE(moveByKey(K_UP));
    EXPECT_EQ(CursorField, 2);
    EXPECT_TRUE(moveByKey(K_DOWN));
    EXPECT_EQ(CursorField, 2);
    EXPECT_TRUE(moveByKey(K_TAB));
    EXPECT_EQ(CursorField, 1);  // wraps to the first
}

TEST_F(Fields, ClickOnAnInputFieldMakesItCurrent) {
    useFieldTable(MoveTable, MoveCount);
    EXPECT_EQ(FieldClickRule, &fieldClickRule);
    struct Case {
        const char *name;
        int skip, col, row, field;  // 0: ignored
    } cases[] = {
        {"text_field_first_column", 1, 60, 6, 5},
        {"text_field_last_column", 1, 69, 6, 5},
        {"past_the_width", 1, 70, 6, 0},
        {"display_field", 1, 22, 6, 0},
        {"number_digits", 1, 18, 4, 2},
        {"number_sign_column", 1, 19, 4, 0},
        {"skipped_field", 1, 0, 2, 0},
        {"not_skipped", 0, 0, 2, 1},
        {"empty_place", 1, 35, 12, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SkipLeading = static_cast<int16_t>(c.skip);
        CursorField = 7;
        headlessClick(c.col, c.row);
        headlessKey('z');
        uint16_t k = readEvent();
        if (c.field) {
            EXPECT_EQ(k, K_FIELD_CLICK);
            EXPECT_EQ(CursorField, c.field);
            EXPECT_TRUE(moveByKey(k));
            EXPECT_EQ(CursorField, c.field);
            EXPECT_EQ(PreferredColumn, MoveTable[c.field - 1].bytes[0] & 0x7F);
            k = readEvent();
        } else {
            EXPECT_EQ(CursorField, 7);
        }
        EXPECT_EQ(k, 'z');
    }
}

TEST_F(Fields, ClickWhileEditing) {
    useFieldTable(MoveTable, MoveCount);
    SkipLeading = 1;
    // The entry is stored and the clicked field becomes current.
    headlessType("42");
    headlessClick(45, 4);
    EXPECT_EQ(edit(2), K_FIELD_CLICK);
    EXPECT_EQ(slots[1], 42);
    EXPECT_EQ(CursorField, 3);
    EXPECT_TRUE(moveByKey(LastKey));
    EXPECT_EQ(PreferredColumn, 40);
    // A refused entry keeps the cursor on the field it was typed into.
    headlessType("4x");
    headlessClick(45, 4);
    headlessCheck([] { EXPECT_NE(row(11).find("INVALID NUMERIC VALUE"), std::string::npos); });
    headlessKeys({K_ESC, K_ESC});
    EXPECT_EQ(edit(2), K_ESC);
    EXPECT_EQ(CursorField, 2);
    EXPECT_EQ(slots[1], 42);
}

TEST_F(Fields, SetFieldInputOpensAndClosesFields) {
    useFieldTable(MoveTable, MoveCount);
    SkipLeading = 1;
    setFieldInput(3, false);
    CursorField = 2;
    EXPECT_TRUE(moveByKey(K_TAB));
    EXPECT_EQ(CursorField, 5);
    decodeField(3);
    EXPECT_FALSE(DecodedField.input);
    slots[2] = 5;
    drawField(1);
    flush();
    EXPECT_EQ(headlessChar(48, 4), '5');
    EXPECT_EQ(headlessAttr(48, 4), ColourTable[CT_DISPLAY]);
    CursorField = 3;  // a closed field takes no entry: one key is read and returned
    headlessKeys({'7', K_ENTER});
    EXPECT_EQ(editField(ScreenTerminators), '7');
    EXPECT_EQ(LastInputLength, 0);
    EXPECT_EQ(slots[2], 5);
    EXPECT_EQ(readEvent(), K_ENTER);
    setFieldInput(3, true);
    setFieldInput(4, true);
    CursorField = 3;
    EXPECT_TRUE(moveByKey(K_TAB));
    EXPECT_EQ(CursorField, 4);
    decodeField(4);
    drawField(1);
    flush();
    EXPECT_EQ(headlessChar(28, 6), '0');
    EXPECT_EQ(headlessAttr(28, 6), ColourTable[CT_INPUT]);
    setFieldInput(99, true);  // no such field: nothing happens
    setFieldInput(0, true);
    // A new table starts from its descriptors.
    useFieldTable(MoveTable, MoveCount);
    CursorField = 3;
    EXPECT_TRUE(moveByKey(K_TAB));
    EXPECT_EQ(CursorField, 5);
    setFieldInput(3, false);
    const FieldDesc other[] = {makeFieldDesc(1, 1, 0, 1, false, 1, 9, true), makeFieldDesc(1, 3, 0, 2, false, 1, 9, true),
                               makeFieldDesc(1, 5, 0, 3, false, 1, 9, true)};
    FieldTable = other;
    FieldCount = 3;
    decodeField(3);
    EXPECT_TRUE(DecodedField.input);
}

// Descriptors that point outside the record or the screen are neither drawn,
// edited, stored nor stopped at. The record arrays have their exact sizes, so
// the sanitizers catch any access past them.
TEST_F(Fields, BadDescriptorsStayInsideTheRecordAndTheScreen) {
    const FieldDesc bad[] = {
        makeFieldDesc(75, 3, 0, 1, false, 1, 9, true),       // 1: ten columns from 75
        makeFieldDesc(10, 5, 0, 250, false, 1, 9, true),     // 2: slot past 200
        makeFieldDesc(10, 7, 0, 995, false, 0, 10, true),    // 3: text past 1001
        makeFieldDesc(0, 31, 0, 1, false, 0, 5, true),       // 4: row 31
        makeFieldDesc(10, 9, 0, 1, false, 0, 0, true),       // 5: width 0
        makeFieldDesc(10, 11, 0, 6, false, 12, 15, true),    // 6: wider than the picture
        makeFieldDesc(0, 0, 0, 0, false, 0, 5, true),        // 7: text position 0
        makeFieldDesc(0, 12, 0, 1001, false, 0, 1, true),    // 8: the last text position
        makeFieldDesc(0, 14, 0, 199, false, 19, 21, true),   // 9: the last slot, widest picture
    };
    useFieldTable(bad, 9);
    for (int r = 0; r < 25; r++) putPadded(0, r, std::string(80, '.').c_str(), 80);
    flush();
    std::string before = headlessScreen();
    for (int n = 1; n <= 7; n++) {
        SCOPED_TRACE(n);
        decodeField(n);
        EXPECT_FALSE(fieldUsable());
        drawField(1);
        EXPECT_FALSE(formatField(true));
        storeText();
        flush();
        EXPECT_EQ(headlessScreen(), before);
        headlessKey(K_F5);
        EXPECT_EQ(edit(n), K_F5);
        EXPECT_EQ(LastInputLength, 0);
    }
    CursorField = 0;
    EXPECT_TRUE(nextInputField());
    EXPECT_EQ(CursorField, 8);
    EXPECT_TRUE(nextInputField());
    EXPECT_EQ(CursorField, 9);
    EXPECT_TRUE(nextInputField());
    EXPECT_EQ(CursorField, 8);
    headlessClick(76, 3);
    headlessClick(12, 5);
    headlessKey('z');
    EXPECT_EQ(readEvent(), 'z');
    // The good ones at the edges work.
    headlessType("Q\n");
    EXPECT_EQ(edit(8), K_ENTER);
    EXPECT_EQ(text[1000], 'Q');
    headlessType(".123456789\n");
    EXPECT_EQ(edit(9), K_ENTER);
    EXPECT_EQ(slots[199], 123456789);
    // Without a record nothing is usable.
    FieldSlots = nullptr;
    FieldTextArea = nullptr;
    CursorField = 0;
    EXPECT_FALSE(nextInputField());
    decodeField(9);
    EXPECT_FALSE(fieldUsable());
}

// Two columns of lines, numbered down the left column first: TAB and
// shift-TAB follow the numbers, not the rows.
TEST_F(Fields, TabFollowsTheFieldOrderDownAColumn) {
    const FieldDesc columns[] = {
        makeFieldDesc(10, 4, 0, 1, false, 1, 9, true),   // 1 left column, line 1
        makeFieldDesc(10, 5, 0, 2, false, 1, 9, true),   // 2 left column, line 2
        makeFieldDesc(10, 6, 0, 3, false, 1, 9, false),  // 3 left column, a total (display only)
        makeFieldDesc(50, 4, 0, 4, false, 1, 9, true),   // 4 right column, line 3
        makeFieldDesc(50, 5, 0, 5, false, 1, 9, true),   // 5 right column, line 4
    };
    useFieldTable(columns, 5);
    SkipLeading = 0;
    struct Case {
        const char *name;
        int from;
        uint16_t key;
        int to;
    } cases[] = {
        {"tab_down_the_left_column", 1, K_TAB, 2},
        {"tab_passes_the_total_to_the_right_column", 2, K_TAB, 4},
        {"tab_down_the_right_column", 4, K_TAB, 5},
        {"tab_from_the_last_wraps_to_the_first", 5, K_TAB, 1},
        {"shift_tab_back_to_the_left_column", 4, K_SHIFT_TAB, 2},
        {"shift_tab_from_the_first_wraps_to_the_last", 1, K_SHIFT_TAB, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CursorField = static_cast<int16_t>(c.from);
        EXPECT_TRUE(moveByKey(c.key));
        EXPECT_EQ(CursorField, c.to);
        decodeField(c.to);
        EXPECT_EQ(PreferredColumn, DecodedField.column);
    }
}

// A check box takes X as the manual says; the forms read "Y" for a checked
// box, so that is what is stored, and the screen shows the box as checked.
TEST_F(Fields, CheckBoxTakesXStoresYAndShowsX) {
    struct Case {
        const char *name;
        char before, typed;
        char stored, shown;
    } cases[] = {
        {"x_checks", ' ', 'x', 'Y', 'X'},         {"capital_x_checks", ' ', 'X', 'Y', 'X'},
        {"one_checks", ' ', '1', 'Y', 'X'},       {"y_still_checks", ' ', 'y', 'Y', 'X'},
        {"blank_clears", 'Y', ' ', ' ', ' '},     {"n_clears", 'Y', 'n', ' ', ' '},
        {"two_clears", 'Y', '2', ' ', ' '},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FieldDesc t[] = {one(CheckBoxType, 1, 60)};
        useFieldTable(t, 1);
        store(60, std::string(1, c.before));
        headlessKeys({static_cast<uint16_t>(c.typed), K_ENTER});
        EXPECT_EQ(edit(1), K_ENTER);
        EXPECT_EQ(text[59], c.stored);
        EXPECT_EQ(cells(10, 5, 1)[0], c.shown);
    }
    // Drawn from the record: a stored "Y" shows as X, anything else as blank.
    for (char stored : {'Y', 'N', ' '}) {
        FieldDesc t[] = {one(CheckBoxType, 1, 60)};
        useFieldTable(t, 1);
        store(60, std::string(1, stored));
        decodeField(1);
        drawField(1);
        EXPECT_EQ(cells(10, 5, 1)[0], stored == 'Y' ? 'X' : ' ') << stored;
    }
    // Anything else is refused with the check box message; the box keeps its mark.
    FieldDesc t[] = {one(CheckBoxType, 1, 60)};
    useFieldTable(t, 1);
    store(60, "Y");
    headlessKeys({'Q', K_ENTER});
    headlessKey(K_ESC);  // closes the error box
    headlessKey(K_ESC);  // leaves the edit
    int beeps = headlessBeeps();
    EXPECT_EQ(edit(1), K_ESC);
    EXPECT_EQ(headlessBeeps(), beeps + 1);
    EXPECT_EQ(text[59], 'Y');
    EXPECT_EQ(cells(10, 5, 1)[0], 'X');
}

// An amount accepted in a field shows in its picture at once, not only when
// the screen is drawn again.
TEST_F(Fields, AnAcceptedAmountShowsInItsPictureAtOnce) {
    struct Case {
        const char *name;
        int type, width;
        const char *typed, *shown;
    } cases[] = {
        {"whole_dollars", 1, 9, "41000", "41,000 "},
        {"negative", 1, 9, "-1234", "1,234-"},
        {"cents", 12, 9, "23456.78", "23,456.78 "},
        {"zero_shows_0", 1, 9, "0", "0 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FieldDesc t[] = {one(c.type, c.width, 3)};
        useFieldTable(t, 1);
        slots[3] = 0;
        headlessType(c.typed);
        headlessKey(K_ENTER);
        EXPECT_EQ(edit(1), K_ENTER);
        // Right-aligned over the field, the last column for the sign.
        std::string tail = c.shown;
        std::string expect = std::string(static_cast<size_t>(c.width + 1) - tail.size(), ' ') + tail;
        EXPECT_EQ(cells(10, 5, c.width + 1), expect);
    }
}

namespace {

// checkFieldEntry (the check a program makes of an entry it did not get
// from the keyboard) gives what typing the same entry gives: the stored
// number or text, or the same message.
TEST_F(Fields, CheckingAnEntryAgreesWithTypingIt) {
    struct Case {
        const char *name;
        int type, width;
        bool upper;
        const char *entry;
    } cases[] = {
        {"whole_amount_with_commas", 1, 9, false, "1,234"},
        {"cents_rounded", 12, 9, false, "12.345"},
        {"negative_cents", 12, 9, false, "-7.5"},
        {"too_long", 1, 5, false, "12345"},
        {"letters_in_a_number", 1, 9, false, "12a"},
        {"yes_from_1", 8, 1, false, "1"},
        {"no_from_n", 8, 1, false, "n"},
        {"not_yes_or_no", 8, 1, false, "Q"},
        {"check_from_x", 7, 1, false, "x"},
        {"spouse_lower_case", 9, 1, false, "s"},
        {"not_a_person", 9, 1, false, "x"},
        {"date_as_digits", 2, 8, false, "123193"},
        {"no_such_day", 2, 8, false, "2/29/93"},
        {"a_word_for_a_date", 3, 8, false, "VARIOUS"},
        {"text_as_typed", 0, 10, false, "abc Def"},
        {"text_upper_cased", 0, 10, true, "abc Def"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool numeric = isNumericType(c.type);
        FieldDesc t[] = {one(c.type, c.width, numeric ? 3 : 40, 0, c.upper)};
        DecodedFieldT d = decodeFieldDesc(t[0]);
        bool taken = checkFieldEntry(d, c.entry);
        std::string message = ErrorText, checked(FieldText, static_cast<size_t>(c.width));
        int32_t value = EnteredValue;
        ErrorText[0] = 0;

        useFieldTable(t, 1);
        slots[3] = 0;
        store(40, std::string(static_cast<size_t>(c.width), ' '));
        headlessType(c.entry);
        headlessKey(K_ENTER);
        if (!taken) {
            headlessCheck([&] { EXPECT_NE(row(11).find(message), std::string::npos) << row(11); });
            headlessKey(K_ESC);  // the box
            headlessKey(K_ESC);  // the edit
        }
        edit(1);
        if (!taken) {
            EXPECT_FALSE(message.empty());
            EXPECT_EQ(slots[3], 0);
            EXPECT_EQ(stored(40, c.width), std::string(static_cast<size_t>(c.width), ' '));
        } else if (numeric) {
            EXPECT_EQ(slots[3], value);
        } else {
            EXPECT_EQ(stored(40, c.width), checked);
        }
    }
}

}  // namespace
