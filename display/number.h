// Amounts are signed 32-bit integers in units of their last decimal place.
// Picture formatting, amount parsing, and multiply-divide with a 64-bit
// intermediate and the program's rounding rule (half away from zero).
#pragma once
#include <cstdint>

const char *formatPicture(const char *picture, int32_t value);
bool pictureOverflow();
int32_t parseAmount(const char *text, int decimals);  // sets ErrorText on bad input
uint32_t mulDiv(uint32_t a, uint32_t b, uint32_t c);
int32_t mulDivRound(int32_t a, int32_t b, int32_t c);
// Caret notation for printer codes: out[0] = count, then the bytes.
bool parseControlCodes(const char *text, int length, uint8_t *out);
