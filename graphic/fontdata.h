// The compiled fonts and page images of the graphic Form 1040, made at
// build time by tools/fontc and tools/pagec from data/graphic/. Each font
// family is one byte block: a font table of ten 6-byte entries ended by a 0
// word (glyph table offset, baseline, cell width, cell height, a sent byte
// that stays 0 here), then per font 128 16-bit glyph offsets (0 = none) and
// the glyph records; numbers are little-endian, offsets count from the
// block's start.
#pragma once
#include <cstdint>

constexpr int FontFamilyCount = 3;
constexpr int GraphicFontCount = 10;

struct FontFamilyData {
    const uint8_t *bytes;
    uint32_t size;
    uint16_t dpiX, dpiY;  // the resolution the glyphs were rendered at
};
// Family 0: 300 x 300 dpi (LaserJet, DeskJet); 1: 240 x 216 (9-pin);
// 2: 240 x 180 (24-pin).
extern const FontFamilyData FontFamilies[FontFamilyCount];

// The outline behind each font, for drawing it as vector text: the font
// file, the size in thousandths of a point, and for each code the Unicode
// character drawn for it (0 = none).
struct FontOutline {
    const char *file;
    int32_t sizeMilliPoints;
    uint32_t codePoints[128];
};
extern const FontOutline FontOutlines[GraphicFontCount];

// The page images: page 1 and page 2 of Form 1040 as drawing commands.
struct PageImageData {
    const uint8_t *bytes;
    uint32_t size;
};
constexpr int PageImageCount = 2;
extern const PageImageData PageImages[PageImageCount];
