// Packing of a glyph bitmap into the PK font format's raster encoding, for
// the font compiler: run lengths in PK packed numbers with repeat counts for
// repeated rows, or the plain bitmap (dyn_f 14) when that is shorter. The
// first byte holds dyn_f (high 4 bits) and whether the first run is black
// (bit 3); the nybbles or bits follow.
#pragma once
#include <cstdint>
#include <vector>

namespace pk_pack {

// One row of dots, true = black.
using Row = std::vector<bool>;

struct Token {
    bool repeat;     // a repeat count for the row the next run completes
    uint32_t value;  // the run length or the repeat count
};

// Length in nybbles of a packed number for dyn_f.
inline int packedLength(uint32_t n, int dynF) {
    if (n <= static_cast<uint32_t>(dynF)) return 1;
    if (n <= static_cast<uint32_t>((13 - dynF) * 16 + dynF)) return 2;
    uint32_t v = n - static_cast<uint32_t>((13 - dynF) * 16 + dynF) + 15;
    int digits = 0;
    while (v) {
        digits++;
        v >>= 4;
    }
    return 2 * digits - 1;
}

inline void putPacked(std::vector<uint8_t> &nyb, uint32_t n, int dynF) {
    if (n <= static_cast<uint32_t>(dynF)) {
        nyb.push_back(static_cast<uint8_t>(n));
        return;
    }
    if (n <= static_cast<uint32_t>((13 - dynF) * 16 + dynF)) {
        uint32_t m = n - static_cast<uint32_t>(dynF) - 1;
        nyb.push_back(static_cast<uint8_t>(m / 16 + static_cast<uint32_t>(dynF) + 1));
        nyb.push_back(static_cast<uint8_t>(m % 16));
        return;
    }
    uint32_t v = n - static_cast<uint32_t>((13 - dynF) * 16 + dynF) + 15;
    std::vector<uint8_t> digits;
    while (v) {
        digits.push_back(static_cast<uint8_t>(v & 15));
        v >>= 4;
    }
    for (size_t i = 1; i < digits.size(); i++) nyb.push_back(0);
    for (size_t i = digits.size(); i-- > 0;) nyb.push_back(digits[i]);
}

// The runs and repeat counts of a bitmap. Rows that repeat the row before
// them are left out of the runs and counted on the first of them; only a
// row with a change of colour gets a count, put before the run that holds
// its last dot (that run starts in the row, so it completes that row first).
inline std::vector<Token> tokens(const std::vector<Row> &rows, bool &firstBlack) {
    std::vector<Token> out;
    int h = static_cast<int>(rows.size());
    int w = h ? static_cast<int>(rows[0].size()) : 0;
    std::vector<int> kept, repeats;
    for (int r = 0; r < h;) {
        bool mixed = false;
        for (int c = 1; c < w; c++)
            if (rows[r][c] != rows[r][0]) mixed = true;
        int n = 0;
        if (mixed)
            while (r + 1 + n < h && rows[r + 1 + n] == rows[r]) n++;
        kept.push_back(r);
        repeats.push_back(n);
        r += 1 + n;
    }
    firstBlack = h > 0 && w > 0 && rows[0][0];
    bool colour = firstBlack;
    uint32_t run = 0;
    for (size_t k = 0; k < kept.size(); k++) {
        const Row &row = rows[kept[k]];
        for (int c = 0; c < w; c++) {
            if (row[c] != colour) {
                out.push_back(Token{false, run});
                run = 0;
                colour = row[c];
            }
            run++;
        }
        if (repeats[k] > 0) {
            // Insert the count before the run now open, which holds this
            // row's last dot and began inside this row (the row is mixed).
            out.push_back(Token{true, static_cast<uint32_t>(repeats[k])});
        }
    }
    out.push_back(Token{false, run});
    return out;
}

// The packed raster of a bitmap of rows of equal width, first byte included.
inline std::vector<uint8_t> pack(const std::vector<Row> &rows) {
    int h = static_cast<int>(rows.size());
    int w = h ? static_cast<int>(rows[0].size()) : 0;
    bool firstBlack = false;
    std::vector<Token> toks = tokens(rows, firstBlack);
    int bestDyn = 14;
    long bestLen = (static_cast<long>(w) * h + 3) / 4;  // the bitmap in nybbles
    for (int d = 1; d <= 13; d++) {
        long len = 0;
        for (const Token &t : toks) {
            if (t.repeat)
                len += t.value == 1 ? 1 : 1 + packedLength(t.value, d);
            else
                len += packedLength(t.value, d);
        }
        if (len < bestLen) {
            bestLen = len;
            bestDyn = d;
        }
    }
    std::vector<uint8_t> out;
    if (bestDyn == 14) {
        out.push_back(static_cast<uint8_t>(14 << 4));
        uint8_t acc = 0;
        int bits = 0;
        for (const Row &row : rows)
            for (bool b : row) {
                acc = static_cast<uint8_t>((acc << 1) | (b ? 1 : 0));
                if (++bits == 8) {
                    out.push_back(acc);
                    acc = 0;
                    bits = 0;
                }
            }
        if (bits) out.push_back(static_cast<uint8_t>(acc << (8 - bits)));
        return out;
    }
    out.push_back(static_cast<uint8_t>((bestDyn << 4) | (firstBlack ? 8 : 0)));
    std::vector<uint8_t> nyb;
    for (const Token &t : toks) {
        if (t.repeat) {
            if (t.value == 1) {
                nyb.push_back(15);
            } else {
                nyb.push_back(14);
                putPacked(nyb, t.value, bestDyn);
            }
        } else {
            putPacked(nyb, t.value, bestDyn);
        }
    }
    for (size_t i = 0; i < nyb.size(); i += 2)
        out.push_back(static_cast<uint8_t>((nyb[i] << 4) | (i + 1 < nyb.size() ? nyb[i + 1] : 0)));
    return out;
}

}  // namespace pk_pack
