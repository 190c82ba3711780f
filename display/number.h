// Amounts are signed 32-bit integers in units of their last decimal place.
// Picture formatting, amount parsing, and multiply-divide with a 64-bit
// intermediate and the program's rounding rule (half away from zero).
#pragma once
#include <cstdint>

// Longest picture formatPicture takes; a longer picture is cut to this.
constexpr int PictureMax = 80;

// Formats value through picture into one shared buffer (the next call
// overwrites it); the text is as long as the picture.
const char *formatPicture(const char *picture, int32_t value);
// True when the last formatPicture could not place every digit.
bool pictureOverflow();

// Parses typed text into an integer with exactly `decimals` (0..9) decimal
// places, rounding half away from zero on the first extra decimal digit.
// ErrorText is cleared first and set to "INVALID NUMERIC VALUE" on bad input
// (the result is then 0), so an empty ErrorText afterwards means success.
int32_t parseAmount(const char *text, int decimals);

// Unsigned a x b / c with the exact 64-bit product; the remainder is kept in
// MulDivRemainder. A quotient beyond 32 bits gives 0xFFFFFFFF; c = 0 gives 0.
uint32_t mulDiv(uint32_t a, uint32_t b, uint32_t c);
extern uint32_t MulDivRemainder;
// Signed a x b / c rounded half away from zero; 0 when a, b or c is 0.
int32_t mulDivRound(int32_t a, int32_t b, int32_t c);

// Caret notation for printer codes: reads `length` characters of text (fewer
// when a NUL comes first) into out[0] = count, then the bytes; out needs room
// for length + 1 bytes. False (and out[0] = 0) for an invalid text.
bool parseControlCodes(const char *text, int length, uint8_t *out);
