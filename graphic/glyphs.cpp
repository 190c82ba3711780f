// Glyph look-up in the compiled font families and the PK raster decoder.
// Every offset and length read from the font bytes is checked against the
// block, so a damaged table draws nothing instead of reading past it.
#include "graphic/glyphs.h"

#include <cstring>

#include "graphic/fontdata.h"

namespace {

int word(const uint8_t *p) { return p[0] | p[1] << 8; }

// Reads 4-bit groups, high group of each byte first.
struct Nybbles {
    const uint8_t *data;
    int length;  // bytes
    int at = 0;  // groups read
    bool failed = false;
    int next() {
        if (at >= 2 * length) {
            failed = true;
            return 0;
        }
        int b = data[at / 2];
        int v = at % 2 ? b & 15 : b >> 4;
        at++;
        return v;
    }
};

struct Decoder {
    Nybbles in;
    int dynF;
    int repeat = 0;
    bool failed = false;

    // A PK packed number; 14 and 15 set the repeat count of the row that
    // the following run completes.
    int packed(int depth = 0) {
        int i = in.next();
        if (i == 0) {
            int j;
            do {
                j = in.next();
                i++;
            } while (j == 0 && !in.failed && i < 8);
            if (j == 0) {
                failed = true;
                return 0;
            }
            while (i-- > 0) j = j * 16 + in.next();
            return j - 15 + (13 - dynF) * 16 + dynF;
        }
        if (i <= dynF) return i;
        if (i < 14) return (i - dynF - 1) * 16 + in.next() + dynF + 1;
        if (depth > 0 || repeat != 0) {  // a second repeat count for one row
            failed = true;
            return 0;
        }
        repeat = i == 14 ? packed(1) : 1;
        return packed(1);
    }
};

}  // namespace

bool findGlyph(int family, int font, int code, GlyphRef &g) {
    if (family < 0 || family >= FontFamilyCount || font < 0 || font >= GraphicFontCount || code < 0 || code > 127)
        return false;
    const uint8_t *b = FontFamilies[family].bytes;
    uint32_t size = FontFamilies[family].size;
    uint32_t table = static_cast<uint32_t>(word(b + 6 * font));
    if (table == 0 || table + 256 > size) return false;
    uint32_t at = static_cast<uint32_t>(word(b + table + 2 * code));
    if (at == 0 || at + 7 > size) return false;
    const uint8_t *r = b + at;
    g.height = r[0];
    g.width = r[1];
    g.hoff = static_cast<int8_t>(r[2]);
    g.voff = static_cast<int8_t>(r[3]);
    g.advance = word(r + 4) & 0x7FFF;
    g.rasterLength = r[6];
    g.raster = r + 7;
    if (at + 7 + static_cast<uint32_t>(g.rasterLength) > size || g.rasterLength < 1) return false;
    return g.height > 0 && g.width > 0;
}

bool fontMetrics(int family, int font, FontMetrics &m) {
    if (family < 0 || family >= FontFamilyCount || font < 0 || font >= GraphicFontCount) return false;
    const uint8_t *e = FontFamilies[family].bytes + 6 * font;
    m = FontMetrics{e[2], e[3], e[4]};
    return word(e) != 0;
}

bool decodeGlyph(const GlyphRef &g, GlyphRowSink sink, void *context) {
    if (g.width <= 0 || g.width > 8 * GlyphRowBytesMax || g.height <= 0 || g.rasterLength < 1) return false;
    uint8_t row[GlyphRowBytesMax];
    int rowBytes = (g.width + 7) / 8;
    memset(row, 0, sizeof row);
    int dynF = g.raster[0] >> 4;
    bool black = (g.raster[0] & 8) != 0;
    const uint8_t *data = g.raster + 1;
    int length = g.rasterLength - 1;
    if (dynF == 14) {
        // A plain bitmap: width x height bits, rows not padded.
        long bit = 0;
        for (int r = 0; r < g.height; r++) {
            memset(row, 0, static_cast<size_t>(rowBytes));
            for (int c = 0; c < g.width; c++, bit++) {
                if (bit / 8 >= length) return false;
                if (data[bit / 8] & (0x80 >> (bit % 8))) row[c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
            }
            sink(context, row, 0);
        }
        return true;
    }
    if (dynF < 1 || dynF > 13) return false;
    Decoder d{Nybbles{data, length}, dynF};
    int rowsLeft = g.height, left = g.width;  // dots still to fill in the row
    while (rowsLeft > 0) {
        int count = d.packed();
        if (d.failed || d.in.failed) return false;
        while (count > 0 && rowsLeft > 0) {
            int take = count < left ? count : left;
            if (black)
                for (int c = g.width - left; c < g.width - left + take; c++)
                    row[c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
            left -= take;
            count -= take;
            if (left == 0) {
                int repeat = d.repeat < rowsLeft - 1 ? d.repeat : rowsLeft - 1;
                sink(context, row, repeat);
                rowsLeft -= 1 + repeat;
                d.repeat = 0;
                memset(row, 0, static_cast<size_t>(rowBytes));
                left = g.width;
            }
        }
        black = !black;
    }
    return true;
}
