// The glyphs of the graphic Form 1040's fonts: looking a glyph up in a font
// family's compiled bytes, and decoding its PK packed raster row by row
// (each row with the number of times it repeats), straight into whatever
// the caller draws it on.
#pragma once
#include <cstdint>

struct GlyphRef {
    int height, width;  // rows and dots
    int hoff;           // the left column lies this many dots left of the reference point
    int voff;           // the top row lies this many rows above the baseline
    int advance;        // page units
    const uint8_t *raster;  // PK packed raster, its first byte included
    int rasterLength;
};

// The glyph of code in font (0-9) of family (0-2); false when there is none.
bool findGlyph(int family, int font, int code, GlyphRef &glyph);

// A font's table entry: baseline, cell width and cell height in dots.
struct FontMetrics {
    int baseline, cellWidth, cellHeight;
};
bool fontMetrics(int family, int font, FontMetrics &metrics);

constexpr int GlyphRowBytesMax = 32;  // 255 dots

// Decodes the glyph's raster: row(context, bits, repeat) for each decoded
// row, bits being (width + 7) / 8 bytes, most significant bit leftmost,
// repeat the number of further times it stands. Answers false, after the
// rows that could be decoded, when the data is damaged or ends early.
using GlyphRowSink = void (*)(void *context, const uint8_t *bits, int repeat);
bool decodeGlyph(const GlyphRef &glyph, GlyphRowSink row, void *context);
