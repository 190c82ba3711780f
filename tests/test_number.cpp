// Number routines: pictures (sign positions, parentheses, floating dollar,
// overflow, the shared buffer), typed amounts with rounding and every error,
// multiply-divide with its rounding and signs, and printer caret codes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "display/box.h"
#include "display/number.h"

// ---------------------------------------------------------------------------
// formatPicture

struct PictureCase {
    // Shown through SCOPED_TRACE when a check fails, so each row needs its own name to be found
    // from the test output.
    const char *name;
    const char *picture;
    // The amount is a plain integer and the point in a picture is only a printed character.
    // 2345678 under "###,###,###.00-" therefore prints as 23,456.78.
    int32_t value;
    const char *expected;
    // True when the value has more digits than the picture has digit positions. A sign that finds
    // no room does not count: "##0>" with -123 gives "123)" and leaves this false.
    bool overflow;
};

// Digits fill the picture from the right, so an overflow keeps the low-order ones: "00" with 123
// gives "23". A "#" with no digit left turns blank, while a "0" always prints a digit, which is
// why -42 under "00000-" becomes "00042-". A parenthesis, a leading sign or a dollar sign then
// moves right to stand directly before the first printed character.
static const PictureCase PictureCases[] = {
    // Whole amounts.
    {"whole_negative", "###,###,##0-", -1234, "      1,234-", false},
    {"whole_positive", "###,###,##0-", 1234, "      1,234 ", false},
    // Ten blanks: the two commas blank out with the eight unused "#".
    {"whole_zero", "###,###,##0-", 0, "          0 ", false},
    {"whole_nine_digits", "###,###,##0-", 999999999, "999,999,999 ", false},
    {"whole_ten_digits_overflow", "###,###,##0-", 1234567890, "234,567,890 ", true},
    {"comma_blank_once_digits_run_out", "#,###", 234, "  234", false},
    // Dates and fixed digits.
    {"date", "00/00/00", 123193, "12/31/93", false},
    {"date_leading_zero", "00/00/00", 10193, "01/01/93", false},
    {"zeros_with_sign", "00000-", -42, "00042-", false},
    {"zeros_overflow", "00", 123, "23", true},
    // Layout pictures: '>' (a '-' in a layout) prints negatives in parentheses.
    {"layout_negative_parenthesised", "#,###,##0.>", -1234, "   (1,234.)", false},
    {"layout_cents_parenthesised", "##,###.00>", -5, "     (.05)", false},
    {"layout_positive", "#,###,##0.>", 1234, "    1,234. ", false},
    {"layout_zero", "#,###,##0.-", 0, "        0. ", false},
    {"close_paren_picture", " ###,###.)", -1234, "  (1,234.)", false},
    // A negative amount filling every position gets no '(' (nothing lies
    // before the first column).
    {"paren_full_width_no_open", "##0>", -123, "123)", false},
    {"paren_full_width_positive", "##0>", 123, "123 ", false},
    // A sign left of the digits floats right up to the number.
    {"leading_sign_floats", "-#####", -12, "   -12", false},
    {"leading_sign_full_width", "-###", -123, "-123", false},
    {"leading_sign_positive", "-#####", 12, "    12", false},
    // Floating dollar sign.
    {"dollar_floats", "$###,###. ", 1234, "  $1,234. ", false},
    {"dollar_zero", "$###,###. ", 0, "       $. ", false},
    {"dollar_full_width", "$###", 123, "$123", false},
    // Other characters are copied.
    {"schedule_prefix", "SCH ###,###.-", -50, "SCH      50.-", false},
    {"field_two_decimals", "###,###,###.00-", 2345678, "     23,456.78 ", false},
    {"field_nine_decimals", "###,###,###.000000000-", -1, "           .000000001-", false},
    {"smallest_value", "#,###,###,##0-", INT32_MIN, "2,147,483,648-", false},
    {"largest_value", "#,###,###,##0-", INT32_MAX, "2,147,483,647 ", false},
    {"empty_picture_zero", "", 0, "", false},
    {"empty_picture_value", "", 5, "", true},
    // The longest layout picture: 44 characters are all used.
    {"forty_four_characters", "###########################################-", -1,
     "                                          1-", false},
};

TEST(Picture, FormatsTheExamples) {
    for (const PictureCase &c : PictureCases) {
        SCOPED_TRACE(c.name);
        // Copying into a std::string takes the text out of the shared buffer, so the checks below
        // do not depend on that buffer staying unchanged.
        std::string got = formatPicture(c.picture, c.value);
        EXPECT_EQ(got, c.expected);
        // The result is as wide as its picture even on overflow or zero, so columns built from
        // these texts stay aligned.
        EXPECT_EQ(got.size(), strlen(c.picture));
        EXPECT_EQ(pictureOverflow(), c.overflow);
    }
}

TEST(Picture, SharedBufferAndFlagFollowTheLastCall) {
    // Ten digits against nine positions set the flag, which gives the second call something to
    // clear.
    const char *first = formatPicture("###,###,##0-", 1234567890);
    EXPECT_TRUE(pictureOverflow());
    const char *second = formatPicture("00/00/00", 123193);
    // Both arguments are const char pointers, so EXPECT_EQ compares addresses and not text. A
    // caller that needs two formatted values at once must copy the first before asking for the
    // second.
    EXPECT_EQ(first, second);  // one buffer, overwritten
    EXPECT_STREQ(first, "12/31/93");
    EXPECT_FALSE(pictureOverflow());
}

TEST(Picture, OverlongPictureIsCut) {
    // Twenty positions more than the limit, all "#", so that a single digit shows where the cut
    // picture ends.
    std::string picture(PictureMax + 20, '#');
    std::string got = formatPicture(picture.c_str(), 7);
    ASSERT_EQ(got.size(), static_cast<size_t>(PictureMax));
    EXPECT_EQ(got.back(), '7');
    // The 7 stands in the last kept column with only blanks before it, so the value is aligned to
    // the shortened picture and not to the one passed in.
    EXPECT_EQ(got.find_first_not_of(' '), static_cast<size_t>(PictureMax - 1));
}

// ---------------------------------------------------------------------------
// parseAmount

struct AmountCase {
    const char *name;
    const char *text;
    // Number of decimal digits kept in the scaled integer result: "23,456.7" with 2 gives 2345670,
    // and "5" with 2 gives 500.
    int decimals;
    int32_t expected;  // 0 for the refused ones
    bool valid;
};

// Two separate limits apply. At most nine digits are accepted, counting leading zeros and kept
// decimals but not the extra decimals: "0.000000001" with 9 has ten and is refused, while
// ".000000001" passes. The scaled result must also fit 32 bits: "2" with 9 decimals gives
// 2000000000, but "5" would need 5000000000 and is refused.
static const AmountCase AmountCases[] = {
    {"plain", "1234", 0, 1234, true},
    {"typical_entry", "23,456.78", 2, 2345678, true},
    {"commas_anywhere", "1,2,3", 0, 123, true},
    {"leading_minus", "-5", 0, -5, true},
    {"trailing_minus", "5-", 0, -5, true},
    {"blanks_around", "  42  ", 0, 42, true},
    {"blank_after_trailing_minus", "42- ", 0, -42, true},
    {"missing_decimals_filled", "23,456.7", 2, 2345670, true},
    {"no_point_with_decimals", "5", 2, 500, true},
    {"point_alone", ".", 0, 0, true},
    {"nine_digits", "999999999", 0, 999999999, true},
    {"nine_decimal_digits", ".000000001", 9, 1, true},
    // Rounding on the first extra decimal digit, half away from zero.
    {"half_rounds_up", "0.125", 2, 13, true},
    {"half_rounds_up_negative", "-0.125", 2, -13, true},
    {"below_half_down", "0.124", 2, 12, true},
    {"only_first_extra_digit", "0.1249", 2, 12, true},
    {"later_extra_digits_ignored", "0.1251", 2, 13, true},
    {"rounding_carries", "0.995", 2, 100, true},
    {"rounding_whole", "2.5", 0, 3, true},
    {"extra_digits_not_counted", "1.23456789012", 2, 123, true},
    // Empty texts.
    {"empty", "", 0, 0, true},
    {"blanks", "     ", 2, 0, true},
    {"minus_alone", "-", 0, 0, true},
    // Errors.
    {"second_point", "12.3.4", 0, 0, false},
    {"two_minus_signs", "-5-", 0, 0, false},
    {"ten_digits", "1234567890", 0, 0, false},
    {"ten_digits_with_decimals", "12345678.90", 2, 0, false},
    {"leading_zero_counts", "0.000000001", 9, 0, false},
    {"letters_left_over", "12a", 0, 0, false},
    {"blank_inside", "12 3", 0, 0, false},
    {"dollar_sign", "$5", 0, 0, false},
    {"minus_then_blank", "- 5", 0, 0, false},
    // Beyond 32 bits once scaled to the decimals.
    {"scaled_out_of_range", "5", 9, 0, false},
    {"scaled_out_of_range_negative", "-3", 9, 0, false},
    {"scaled_just_inside", "2", 9, 2000000000, true},
    {"one_decimal_out_of_range", "214748365", 1, 0, false},
    {"one_decimal_inside", "214748364", 1, 2147483640, true},
    {"one_decimal_negative_out_of_range", "-214748365", 1, 0, false},
    {"one_decimal_negative_inside", "-214748364", 1, -2147483640, true},
};

TEST(Amount, ParsesAndRefuses) {
    for (const AmountCase &c : AmountCases) {
        SCOPED_TRACE(c.name);
        // Old text is planted before each call, so a valid amount passes only if parseAmount
        // itself empties ErrorText.
        snprintf(ErrorText, sizeof ErrorText, "LEFT OVER");
        int32_t got = parseAmount(c.text, c.decimals);
        EXPECT_EQ(got, c.expected);
        // The return value alone cannot tell a refusal from a real zero, since "", "-" and "12a"
        // all give 0. ErrorText is what separates them.
        EXPECT_STREQ(ErrorText, c.valid ? "" : "INVALID NUMERIC VALUE");
    }
}

// ---------------------------------------------------------------------------
// mulDiv and mulDivRound

struct MulDivCase {
    const char *name;
    // The expected value is a * b / c, rounded to the nearest whole number.
    int32_t a, b, c, expected;
};

// Halves move away from zero on both sides: 7 * 1 / 2 is 3.5 and gives 4, and -7 gives -4. In
// credit_example, 18500 * 5025 is 92962500, and dividing by 100000 gives 929.625, so 930. The
// product needs more than 32 bits in wide_product. A zero divisor yields 0, and results beyond the
// int32_t range stop at its limits.
static const MulDivCase RoundCases[] = {
    {"seven_halves", 7, 1, 2, 4},
    {"seven_halves_negative", -7, 1, 2, -4},
    {"negative_second_factor", 7, -1, 2, -4},
    {"both_negative", -7, -1, 2, 4},
    {"three_halves_negative", -3, 1, 2, -2},
    {"half_of_one", 1, 1, 2, 1},
    {"five_thirds_up", 5, 1, 3, 2},
    {"one_third_down", 1, 1, 3, 0},
    {"two_thirds_up", 2, 1, 3, 1},
    {"four_thirds_down", 4, 1, 3, 1},
    {"three_sevenths_down", 3, 1, 7, 0},
    {"four_sevenths_up", 4, 1, 7, 1},
    {"minus_one_third", -1, 1, 3, 0},
    {"minus_two_thirds", -2, 1, 3, -1},
    {"half_by_ten", 1, 5, 10, 1},
    {"minus_half_by_ten", -1, 5, 10, -1},
    {"zero_factor", 0, 5, 10, 0},
    {"zero_second_factor", 5, 0, 10, 0},
    {"zero_divisor", 5, 5, 0, 0},
    {"rate_rounds_down", 75, 1001, 1000, 75},
    {"rate_rounds_up", 500, 3, 1000, 2},
    {"rate_negative", 500, -3, 1000, -2},
    {"credit_example", 18500, 5025, 100000, 930},
    {"wide_product", 2000000000, 2000000000, 2000000000, 2000000000},
    {"smallest_value", INT32_MIN, 1, 1, INT32_MIN},
    {"negative_divisor", 3, 1, -2, -2},
    {"saturates_high", INT32_MAX, INT32_MAX, 1, INT32_MAX},
    {"saturates_low", INT32_MIN, 2, 1, INT32_MIN},
};

TEST(MulDiv, RoundsHalfAwayFromZero) {
    for (const MulDivCase &c : RoundCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mulDivRound(c.a, c.b, c.c), c.expected);
    }
}

TEST(MulDiv, UnsignedQuotientAndRemainder) {
    struct Case {
        const char *name;
        // Unlike mulDivRound, the quotient is cut off and the rest is reported: 10 * 3 / 7 gives 4
        // with remainder 2. When the quotient saturates or the divisor is zero, the remainder is
        // expected to be 0.
        uint32_t a, b, c, quotient, remainder;
    } cases[] = {
        {"small", 10, 3, 7, 4, 2},
        {"exact", 7, 2, 7, 2, 0},
        {"full_64_bit_product", 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0},
        {"product_beyond_32_bits", 100000, 100000, 3, 3333333333u, 1},
        {"quotient_beyond_32_bits_saturates", 0xFFFFFFFFu, 2, 1, 0xFFFFFFFFu, 0},
        {"zero_divisor", 5, 5, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects 12345, so a call that left the global untouched would fail, including in
        // the rows whose remainder is 0.
        MulDivRemainder = 12345;
        EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.quotient);
        EXPECT_EQ(MulDivRemainder, c.remainder);
    }
}

// ---------------------------------------------------------------------------
// parseControlCodes

struct CodesCase {
    const char *name;
    const char *text;
    // An explicit length may end before the text does or run past a NUL, as in "A\0B" with 3,
    // where parsing still stops at the NUL.
    int length;  // -1: the whole text
    bool valid;
    // Expected codes without the leading count byte; left empty for refused texts.
    std::vector<uint8_t> bytes;
};

// A caret turns the next character, from "@" to "_", into its code less 64: "[" is 91 and gives
// 27. Only letters are upper-cased first; taking 32 off a backquote or a brace would wrongly turn
// them into "@" and "[". Plain blanks are skipped, so "^#" is the way to write a real one, and
// "^!" the way to write a caret.
static const CodesCase CodesCases[] = {
    {"escape_e", "^[E", -1, true, {27, 69}},
    {"lower_case_letter", "^a", -1, true, {1}},
    {"escape_sequence", "^[&d@", -1, true, {27, '&', 'd', '@'}},
    {"printer_setup_example", "^[(s3B", -1, true, {27, '(', 's', '3', 'B'}},
    {"null_code", "^@", -1, true, {0}},
    {"last_control_code", "^_", -1, true, {31}},
    {"delete", "^?", -1, true, {127}},
    {"caret", "^!", -1, true, {'^'}},
    {"blank", "^#", -1, true, {' '}},
    {"blanks_skipped", " ^[ E ", -1, true, {27, 69}},
    {"padded_field", "^[E            ", 15, true, {27, 69}},
    {"plain_characters", "AB", -1, true, {'A', 'B'}},
    {"empty", "", -1, true, {}},
    {"only_blanks", "     ", -1, true, {}},
    {"length_cuts_the_text", "^[EXYZ", 3, true, {27, 69}},
    {"stops_at_nul", "A\0B", 3, true, {'A'}},
    {"caret_alone", "^", -1, false, {}},
    {"caret_last", "^[E^", -1, false, {}},
    {"caret_last_within_length", "A^[", 2, false, {}},
    {"percent_after_caret", "^%", -1, false, {}},
    {"blank_after_caret", "^ E", -1, false, {}},
    {"backquote_not_upper_cased", "^`", -1, false, {}},
    {"brace_after_caret", "^{", -1, false, {}},
    {"digit_after_caret", "^1", -1, false, {}},
    {"invalid_after_valid", "^[E^%", -1, false, {}},
};

TEST(ControlCodes, CaretNotation) {
    for (const CodesCase &c : CodesCases) {
        SCOPED_TRACE(c.name);
        int length = c.length < 0 ? static_cast<int>(strlen(c.text)) : c.length;
        // The first byte receives the count and the codes follow it. The longest row needs five
        // codes, so 32 bytes leave room to spot extra writes.
        uint8_t out[32];
        memset(out, 0xAA, sizeof out);
        bool ok = parseControlCodes(c.text, length, out);
        // ASSERT_EQ leaves the whole test at the first wrong verdict, so the remaining rows are
        // not run.
        ASSERT_EQ(ok, c.valid);
        if (!ok) {
            // A refusal must leave a count of 0 even when valid codes came first, as in "^[E^%",
            // so no partial sequence is handed on.
            EXPECT_EQ(out[0], 0);
            continue;
        }
        // This has to be an ASSERT: the count sets the range read below, and a wrong one could
        // reach beyond the 32 bytes of out.
        ASSERT_EQ(out[0], c.bytes.size());
        EXPECT_EQ(std::vector<uint8_t>(out + 1, out + 1 + out[0]), c.bytes);
        EXPECT_EQ(out[1 + out[0]], 0xAA);  // nothing written past the bytes
    }
}
