// Number routines every amount passes through: picture formatting, parsing
// of typed amounts, multiply-divide with the rounding rule, and the caret
// notation of printer codes. Amounts are in units of their last decimal.
#include "display/number.h"

#include <cstdio>
#include <cstring>

#include "display/box.h"
#include "display/text.h"

// ---------------------------------------------------------------------------
// Pictures

static char PictureBuffer[PictureMax + 1];
static bool PictureOverflowFlag = false;

// Position of the last blank before the next non-blank character right of
// `from` (or the last position when only blanks follow).
static int lastBlankBeforeText(const char *buf, int len, int from) {
    int j = from;
    while (j + 1 < len && buf[j + 1] == ' ') j++;
    return j;
}

const char *formatPicture(const char *picture, int32_t value) {
    if (!picture) picture = "";
    int len = static_cast<int>(strnlen(picture, PictureMax));
    memcpy(PictureBuffer, picture, static_cast<size_t>(len));
    PictureBuffer[len] = 0;

    // The magnitude in unsigned arithmetic, so -2147483648 has one too.
    uint32_t v = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    bool digitPlaced = false;
    char sign = 0;
    char *buf = PictureBuffer;
    for (int i = len - 1; i >= 0; i--) {
        switch (buf[i]) {
        case '#':
            buf[i] = ' ';
            digitPlaced = true;
            if (v > 0) {
                buf[i] = static_cast<char>('0' + v % 10);
                v /= 10;
            }
            break;
        case '0':
            digitPlaced = true;
            buf[i] = static_cast<char>('0' + v % 10);
            v /= 10;
            break;
        case ',':
            if (v == 0) buf[i] = ' ';
            break;
        case '-':
        case ')':
        case '>': {
            char mark = buf[i] == '-' ? '-' : ')';
            buf[i] = ' ';
            if (value < 0) {
                // A sign left of the digits floats right up to the number.
                int at = digitPlaced ? lastBlankBeforeText(buf, len, i) : i;
                buf[at] = mark;
                sign = mark;
            }
            break;
        }
        case '$':
            buf[i] = ' ';
            buf[lastBlankBeforeText(buf, len, i)] = '$';
            break;
        default:
            break;
        }
    }
    PictureOverflowFlag = v != 0;

    if (sign == ')') {
        // The opening parenthesis takes the blank before the number; a
        // number that starts in the first column gets none.
        int first = 0;
        while (first < len && buf[first] == ' ') first++;
        if (first > 0 && first < len) buf[first - 1] = '(';
    }
    return PictureBuffer;
}

bool pictureOverflow() { return PictureOverflowFlag; }

// ---------------------------------------------------------------------------
// Typed amounts

static void invalidNumber() { snprintf(ErrorText, sizeof ErrorText, "INVALID NUMERIC VALUE"); }

int32_t parseAmount(const char *text, int decimals) {
    ErrorText[0] = 0;
    if (!text) return 0;
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;

    const char *p = text;
    int minus = 0;
    while (*p == ' ') p++;
    if (*p == '-') {
        minus++;
        p++;
    }
    // At most 9 digits are accepted, scaled by at most 10^9: the value
    // stays far inside 64 bits and is checked against 32 bits at the end.
    int64_t magnitude = 0;
    int digits = 0, decimalDigits = 0;
    bool inDecimals = false, secondPoint = false, roundUp = false, extraSeen = false;
    for (; *p && strchr("0123456789.,", *p); p++) {
        char c = *p;
        if (c == '.') {
            if (inDecimals) secondPoint = true;
            inDecimals = true;
        } else if (c >= '0' && c <= '9') {
            if (inDecimals && decimalDigits >= decimals) {
                // Only the first digit beyond the requested decimals counts.
                if (!extraSeen) roundUp = c >= '5';
                extraSeen = true;
            } else {
                if (digits < 9) magnitude = magnitude * 10 + (c - '0');
                digits++;
                if (inDecimals) decimalDigits++;
            }
        }
        // A ',' is ignored wherever it stands.
    }
    for (int i = decimalDigits; i < decimals; i++) magnitude *= 10;
    if (roundUp) magnitude++;
    if (*p == '-') {
        minus++;
        p++;
    }
    while (*p == ' ') p++;

    if (secondPoint || *p || minus > 1 || digits > 9 || magnitude > INT32_MAX) {
        invalidNumber();
        return 0;
    }
    int32_t result = static_cast<int32_t>(magnitude);
    return minus ? -result : result;
}

// ---------------------------------------------------------------------------
// Multiply and divide

uint32_t MulDivRemainder = 0;

// The 64-bit quotient and its remainder.
static uint64_t mulDiv64(uint32_t a, uint32_t b, uint32_t c, uint32_t &remainder) {
    if (c == 0) {
        remainder = 0;
        return 0;
    }
    uint64_t product = static_cast<uint64_t>(a) * b;
    remainder = static_cast<uint32_t>(product % c);
    return product / c;
}

uint32_t mulDiv(uint32_t a, uint32_t b, uint32_t c) {
    uint64_t q = mulDiv64(a, b, c, MulDivRemainder);
    return q > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(q);
}

static uint32_t magnitudeOf(int32_t x) { return x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x); }

int32_t mulDivRound(int32_t a, int32_t b, int32_t c) {
    if (a == 0 || b == 0 || c == 0) return 0;
    // Divisors are positive in use; a negative one still gives the true sign.
    bool negative = ((a < 0) ^ (b < 0) ^ (c < 0)) != 0;
    uint32_t divisor = magnitudeOf(c);
    // The remainder stays its own: rounding reads nothing another caller
    // of mulDiv may have left.
    uint32_t remainder;
    uint64_t q = mulDiv64(magnitudeOf(a), magnitudeOf(b), divisor, remainder);
    // Half away from zero: up when the remainder is at least half the divisor.
    if (2 * static_cast<uint64_t>(remainder) >= divisor) q++;
    // A result beyond 32 bits (never met in the forms) saturates.
    if (negative) return q > 0x80000000u ? INT32_MIN : static_cast<int32_t>(-static_cast<int64_t>(q));
    return q > INT32_MAX ? INT32_MAX : static_cast<int32_t>(q);
}

// ---------------------------------------------------------------------------
// Printer codes in caret notation: "^X" is control code X - 64 for X from
// '@' to '_' (letters in either case), "^?" is 127, "^!" a caret and "^#" a
// blank; blanks are skipped and other characters stand for themselves.

bool parseControlCodes(const char *text, int length, uint8_t *out) {
    out[0] = 0;
    if (length > 255) return false;  // the count is one byte
    int n = 0;
    for (int i = 0; i < length && text[i]; i++) {
        char c = text[i];
        if (c == ' ') continue;
        if (c != '^') {
            out[1 + n++] = static_cast<uint8_t>(c);
            continue;
        }
        if (i + 1 >= length || !text[i + 1]) return false;
        unsigned char x = static_cast<unsigned char>(upperChar(text[++i]));
        uint8_t code;
        if (x >= 64 && x <= 95) {
            code = static_cast<uint8_t>(x - 64);
        } else if (x == '?') {
            code = 127;
        } else if (x == '!') {
            code = '^';
        } else if (x == '#') {
            code = ' ';
        } else {
            out[0] = 0;
            return false;
        }
        out[1 + n++] = code;
    }
    out[0] = static_cast<uint8_t>(n);
    return true;
}
