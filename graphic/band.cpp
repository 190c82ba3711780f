// The raster band of the DeskJet and Epson classes: 100 rows of 2400 dots
// used as a ring, glyphs decoded straight into it, rules filled into it and
// shaded areas dithered into it, and the transmission of its rows: DeskJet
// PCL raster rows cut at their last dot, Epson bit-image bands of 24 rows
// in three interleaved 8-wire passes of two half passes each, blank passes
// becoming paper feed.
#include <cstdlib>
#include <cstring>

#include "graphic/device.h"
#include "graphic/glyphs.h"

RasterBand Band;
void (*BandRowSeen)(int row, const uint8_t *bytes);

namespace {

constexpr int EpsonBandRows = 24;

int floorMod(int a, int m) { return ((a % m) + m) % m; }

void clearRow(int row) { memset(bandRow(row), 0, BandRowBytes); }

struct GlyphDraw {
    int row;  // device row of the next decoded row
    int col;  // band column of the glyph's left edge
    int width;
};

void drawGlyphRow(void *context, const uint8_t *bits, int repeat) {
    GlyphDraw &d = *static_cast<GlyphDraw *>(context);
    for (int k = 0; k <= repeat; k++, d.row++) {
        if (!bandRowReady(d.row)) continue;
        bandOr(d.row, d.col, bits, d.width);
        if (d.row + 1 > Band.bottom) Band.bottom = d.row + 1;
    }
}

}  // namespace

bool obtainBand() {
    if (!Band.rows) Band.rows = static_cast<uint8_t *>(calloc(BandRows, BandRowBytes));
    return Band.rows != nullptr;
}

void releaseBand() {
    free(Band.rows);
    Band.rows = nullptr;
}

void resetBand() {
    if (Band.rows) memset(Band.rows, 0, BandRows * BandRowBytes);
    Band.top = FirstPageRow;
    Band.bottom = 0;
    Band.pendingFeed = 0;
}

uint8_t *bandRow(int row) { return Band.rows + floorMod(row, BandRows) * BandRowBytes; }

bool bandRowReady(int row) {
    if (!Band.rows || row < Band.top) return false;
    while (Band.top + BandRows <= row) Band.transmit();
    return true;
}

void bandOr(int row, int col, const uint8_t *bits, int width) {
    uint8_t *out = bandRow(row);
    int bytes = (width + 7) / 8;
    int shift = floorMod(col, 8);
    int first = (col - shift) / 8;  // band byte of the glyph's first byte
    for (int i = 0; i < bytes; i++) {
        uint8_t b = bits[i];
        if (!b) continue;
        int at = first + i;
        if (at >= 0 && at < BandRowBytes) out[at] |= static_cast<uint8_t>(b >> shift);
        if (shift && at + 1 >= 0 && at + 1 < BandRowBytes) out[at + 1] |= static_cast<uint8_t>(b << (8 - shift));
    }
}

void bandRun(int row, int col, int width) {
    uint8_t *out = bandRow(row);
    int from = col < 0 ? 0 : col, to = col + width > BandDots ? BandDots : col + width;
    for (int c = from; c < to; c++) out[c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
}

int bandCharacter(int font, int code, int32_t x, int32_t y) {
    GlyphRef g;
    if (!findGlyph(Params->family, font, code, g)) return 0;
    GlyphDraw d{deviceY(y) - g.voff, deviceX(x) - g.hoff - BandLeft, g.width};
    decodeGlyph(g, drawGlyphRow, &d);
    return g.advance;
}

void bandRule(int32_t x, int32_t y, int32_t w, int32_t h) {
    int X = deviceX(x), Y = deviceY(y);
    int W = (w + Params->xround) / Params->xdiv + 1, H = (h * Params->ymul + Params->yround) / Params->ydiv + 1;
    for (int row = Y - H + 1; row <= Y; row++) {
        if (!bandRowReady(row)) continue;
        bandRun(row, X - BandLeft, W);
        if (row + 1 > Band.bottom) Band.bottom = row + 1;
    }
}

// A shaded area: the dots of the ordered dither that fall in it, ORed in,
// so rules and glyphs drawn before or after it stay black.
void bandShade(int32_t x, int32_t y, int32_t w, int32_t h) {
    ShadeSpan s = shadeSpan(x, y, w, h);
    int from = s.X0 - BandLeft < 0 ? 0 : s.X0 - BandLeft;
    int to = s.X1 - BandLeft > BandDots ? BandDots : s.X1 - BandLeft;
    if (from >= to) return;
    for (int row = s.Y0; row < s.Y1; row++) {
        if (!bandRowReady(row)) continue;
        uint8_t *out = bandRow(row);
        for (int c = from; c < to; c++)
            if (shadeDot(c + BandLeft, row)) out[c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
        if (row + 1 > Band.bottom) Band.bottom = row + 1;
    }
}

// DeskJet: the top row as one raster row, cut after its last dot (at least
// one byte, so a blank row still moves the paper).
void transmitDeskJetRow() {
    uint8_t *row = bandRow(Band.top);
    int n = BandRowBytes;
    while (n > 1 && row[n - 1] == 0) n--;
    if (BandRowSeen) BandRowSeen(Band.top, row);
    graphicSendf("\033*b%dW", n);
    graphicSend(row, static_cast<size_t>(n));
    clearRow(Band.top);
    Band.top++;
}

// Epson: 24 rows from the top in three passes one row apart; each pass takes
// every third row (8 wires) and prints its even columns, then after a shift
// of one 240-dpi column its odd ones, at 120 dpi each.
void transmitEpsonBand() {
    uint8_t pass[BandDots];
    for (int k = 0; k < 3; k++) {
        int n = 0;
        for (int i = 0; i < BandDots; i++) {
            uint8_t b = 0;
            for (int j = 0; j < 8; j++)
                if (bandRow(Band.top + 3 * j)[i / 8] & (0x80 >> (i % 8))) b |= static_cast<uint8_t>(0x80 >> j);
            pass[i] = b;
            if (b) n = i + 1;
        }
        if (n > 0) {
            while (Band.pendingFeed > 0) {
                int feed = Band.pendingFeed > 255 ? 255 : Band.pendingFeed;
                uint8_t cmd[3] = {27, 'J', static_cast<uint8_t>(feed)};
                graphicSend(cmd, 3);
                Band.pendingFeed -= feed;
            }
            int k1 = n - n / 2, k2 = n / 2;
            uint8_t head[4] = {27, 'L', static_cast<uint8_t>(k1 & 0xFF), static_cast<uint8_t>(k1 >> 8)};
            graphicSend(head, 4);
            for (int i = 0; i < n; i += 2) graphicSend(&pass[i], 1);
            graphicSend("\r");
            const uint8_t shift[5] = {27, 'Z', 1, 0, 0};
            graphicSend(shift, 5);
            uint8_t head2[4] = {27, 'L', static_cast<uint8_t>(k2 & 0xFF), static_cast<uint8_t>(k2 >> 8)};
            graphicSend(head2, 4);
            for (int i = 1; i < n; i += 2) graphicSend(&pass[i], 1);
            graphicSend("\r");
        }
        int done = k < 2 ? 1 : EpsonBandRows - 2;
        Band.pendingFeed += done;
        for (int r = 0; r < done; r++) {
            if (BandRowSeen) BandRowSeen(Band.top, bandRow(Band.top));
            clearRow(Band.top);
            Band.top++;
        }
    }
}

// ---------------------------------------------------------------- devices

namespace {

bool deskJetRunStart() {
    if (!obtainBand()) return false;
    Band.transmit = transmitDeskJetRow;
    graphicSend("\033E\033*t300R\033&l1X\033&a1L\033&l1E");
    return true;
}

bool epsonRunStart() {
    if (!obtainBand()) return false;
    Band.transmit = transmitEpsonBand;
    graphicSend("\r");
    return true;
}

void deskJetPageStart() {
    resetBand();
    graphicSend("\033*p1x1Y\033*r1A");
}

void epsonPageStart() { resetBand(); }

void transmitDrawnRows() {
    while (Band.top < Band.bottom) Band.transmit();
}

void deskJetPageEnd() {
    transmitDrawnRows();
    graphicSend("\033*rB");
    graphicSend("\r\f");
}

void epsonPageEnd() {
    transmitDrawnRows();
    graphicSend("\r\f");
}

void nothing() {}

void deskJetRunEnd() {
    graphicSend("\033E");
    releaseBand();
}

}  // namespace

const GraphicDevice DeskJetDevice = {deskJetRunStart, deskJetPageStart, bandCharacter, bandRule, bandShade,
                                     deskJetPageEnd,  nothing,          deskJetRunEnd};
const GraphicDevice EpsonDevice = {epsonRunStart, epsonPageStart, bandCharacter, bandRule, bandShade,
                                   epsonPageEnd,  nothing,        releaseBand};
