// The HP LaserJet class: characters as PCL soft-font characters, each font
// and glyph downloaded at its first use in a run, rules as rectangle fills
// (black, or the printer's shading for a shaded area), and cursor moves
// sent only when the position changes (relative moves across a line,
// absolute ones to a new row).
#include <cstring>

#include "graphic/device.h"
#include "graphic/glyphs.h"

namespace {

constexpr int NoFont = -1;
constexpr int Unknown = -1000000;

struct LaserJetState {
    int currentFont;  // the PCL font selected in the printer, NoFont before the first selection
    int lastX, lastY;  // device position of the printer's cursor as last sent
    bool fontSent[10];
    bool glyphSent[10][128];
};
LaserJetState Laser;

void put16(uint8_t *p, int v) {
    p[0] = static_cast<uint8_t>((v >> 8) & 0xFF);
    p[1] = static_cast<uint8_t>(v & 0xFF);
}

// Moves the printer's cursor to the device position of (x, y).
void position(int32_t x, int32_t y) {
    int X = deviceX(x), Y = deviceY(y);
    if (Y != Laser.lastY) {
        // An absolute position is never negative: a sign would make the
        // number a relative move.
        int px = X + Params->pclX, py = Y + Params->pclY;
        if (px < 0) px = 0;
        if (py < 0) py = 0;
        graphicSendf("\033*p%dx%dY", px, py);
        Laser.lastX = px - Params->pclX;
        Laser.lastY = Y;
    }
    if (X != Laser.lastX) {
        int d = X - Laser.lastX;
        graphicSendf(d < 0 ? "\033*p%dX" : "\033*p+%dX", d);
        Laser.lastX = X;
    }
}

void selectFont(int font) {
    if (font == Laser.currentFont) return;
    graphicSendf("\033(%dX", font);
    Laser.currentFont = font;
}

struct RasterOut {
    int rowBytes;
};

void sendGlyphRow(void *context, const uint8_t *bits, int repeat) {
    const RasterOut &r = *static_cast<RasterOut *>(context);
    for (int k = 0; k <= repeat; k++) graphicSend(bits, static_cast<size_t>(r.rowBytes));
}

// The font header of a soft font (26 bytes, numbers big-endian).
void sendFontHeader(int font) {
    FontMetrics m{0, 0, 0};
    fontMetrics(Params->family, font, m);
    uint8_t h[26];
    memset(h, 0, sizeof h);
    put16(h + 0, 26);
    h[3] = 1;  // 8-bit font: codes below 32 print as transparent data
    put16(h + 6, m.baseline);
    put16(h + 8, m.cellWidth);
    put16(h + 10, m.cellHeight);
    h[12] = 0;  // portrait
    h[13] = 1;  // proportional
    put16(h + 16, 2);
    put16(h + 18, m.cellHeight);
    graphicSendf("\033*c%dd4F\033)s26W", font);
    graphicSend(h, sizeof h);
}

void downloadGlyph(int font, int code, const GlyphRef &g) {
    if (!Laser.fontSent[font]) {
        sendFontHeader(font);
        Laser.fontSent[font] = true;
    }
    selectFont(font);
    int rowBytes = (g.width + 7) / 8;
    graphicSendf("\033*c%dd%dE", font, code);
    graphicSendf("\033(s%dW", g.height * rowBytes + 16);
    // The character descriptor: offsets signed and every number a full 16
    // bits, so a glyph left of or below its reference point, or one whose
    // advance passes 63 dots, is placed where it belongs.
    uint8_t d[16];
    memset(d, 0, sizeof d);
    d[0] = 4;   // format
    d[2] = 14;  // descriptor size
    d[3] = 1;   // bitmap
    put16(d + 6, -g.hoff);
    put16(d + 8, g.voff);
    put16(d + 10, g.width);
    put16(d + 12, g.height);
    put16(d + 14, (g.advance + 6) / 12 * 4);
    graphicSend(d, sizeof d);
    RasterOut r{rowBytes};
    decodeGlyph(g, sendGlyphRow, &r);
    Laser.glyphSent[font][code] = true;
}

bool laserRunStart() {
    graphicSend("\033E\033&a1L\033*c0F\033&l0o1e0L");
    memset(&Laser, 0, sizeof Laser);
    Laser.currentFont = NoFont;
    Laser.lastX = Laser.lastY = Unknown;
    return true;
}

void laserPageStart() {
    graphicSend("\033*p1x1Y\033*r1A");
    // The page start puts the cursor at its own place: the next character
    // positions itself in full.
    Laser.lastX = Laser.lastY = Unknown;
}

int laserCharacter(int font, int code, int32_t x, int32_t y) {
    position(x, y);
    GlyphRef g;
    if (!findGlyph(Params->family, font, code, g)) return 0;
    if (!Laser.glyphSent[font][code]) downloadGlyph(font, code, g);
    selectFont(font);
    if (code <= 32) {
        uint8_t t[6] = {27, '&', 'p', '1', 'X', static_cast<uint8_t>(code)};
        graphicSend(t, sizeof t);
    } else {
        uint8_t c = static_cast<uint8_t>(code);
        graphicSend(&c, 1);
    }
    Laser.lastX += (g.advance + 6) / 12;
    return g.advance;
}

void laserRule(int32_t x, int32_t y, int32_t w, int32_t h) {
    position(x, y - h);
    graphicSendf("\033*c%da%db0P", (w + 6) / 12 + 1, (h + 6) / 12 + 1);
}

// A shaded area as a rectangle filled with the printer's shading of that
// percentage; the pattern's white leaves what lies under it black.
void laserShade(int32_t x, int32_t y, int32_t w, int32_t h) {
    ShadeSpan s = shadeSpan(x, y, w, h);
    if (s.X1 <= s.X0 || s.Y1 <= s.Y0) return;
    position(x, y - h);
    graphicSendf("\033*c%da%db%dg2P", s.X1 - s.X0, s.Y1 - s.Y0, ShadePercent);
}

void laserPageEnd() { graphicSend("\r\f"); }

void laserPageAbort() {
    const uint8_t reset[5] = {27, '(', '0', '@', 15};
    graphicSend(reset, sizeof reset);
    // The printer is back on its own font now.
    Laser.currentFont = NoFont;
}

void laserRunEnd() { graphicSend("\033E"); }

}  // namespace

const GraphicDevice LaserJetDevice = {laserRunStart, laserPageStart, laserCharacter, laserRule, laserShade,
                                      laserPageEnd,  laserPageAbort, laserRunEnd};
