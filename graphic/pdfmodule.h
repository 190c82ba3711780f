// The PDF drawing module (orvata-pdf.so, loaded at the first PDF printout so
// that cairo, FreeType and their libraries stay out of the program's start):
// what the program hands the module and what the module answers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphic/device.h"
#include "graphic/fontdata.h"
#include "graphic/glyphs.h"

struct PdfHost {
    void (*write)(const uint8_t *bytes, size_t count);  // the finished document's bytes
    bool (*findGlyph)(int family, int font, int code, GlyphRef &glyph);
    const FontOutline *outlines;  // GraphicFontCount of them
    const char32_t *cp437;        // 256 code points
};

struct PdfModule {
    void (*begin)();
    void (*text)(uint8_t ch);
    void (*end)();
    int (*pagesMade)();
    GraphicDevice device;
};

// The module's one entry point; the host is kept for the module's lifetime.
#define ORVATA_PDF_ENTRY "orvataPdfModule"
extern "C" const PdfModule *orvataPdfModule(const PdfHost *host);
