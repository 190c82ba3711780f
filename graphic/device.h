// Inside the graphic Form 1040: what the page player asks of a printer
// class (run, page, character, rule, shaded area, page end, abandon, run
// end), the class parameters that turn page units into device dots, the
// raster band that classes 1-3 draw into, and the two byte sinks
// (printer-language bytes and PDF bytes) that tests may redirect.
#pragma once
#include <cstddef>
#include <cstdint>

struct ClassParams {
    int xdiv, ydiv, xround, yround;  // device X := (x + xround) div xdiv; Y as ymul says
    int pclX, pclY;                  // added to a device position in PCL cursor moves
    int family;                      // font family of the class
    int ymul;                        // down: device Y := (y * ymul + yround) div ydiv
};

// The drawing operations of one printer class. character answers the
// advance it moved by (0 when the font has no such glyph).
struct GraphicDevice {
    bool (*runStart)();
    void (*pageStart)();
    int (*character)(int font, int code, int32_t x, int32_t y);
    void (*rule)(int32_t x, int32_t y, int32_t w, int32_t h);  // bottom edge at y
    // A w by h area in the forms' light screen, bottom edge at y; what is
    // drawn over it stays black.
    void (*shade)(int32_t x, int32_t y, int32_t w, int32_t h);
    void (*pageEnd)();
    void (*pageAbort)();
    void (*runEnd)();
};
extern const GraphicDevice LaserJetDevice, DeskJetDevice, EpsonDevice, PdfDevice;

// Begins a page played from the given image instead of a Form 1040 page
// (BeginGraphicPage uses it with the stored images; tests with their own).
void beginGraphicImage(const uint8_t *bytes, uint32_t size);

// Set by benchmarks: each glyph and rule the page player hands the device.
extern void (*GlyphPlayed)(int font, int code, int32_t x, int32_t y);
extern void (*RulePlayed)(int32_t x, int32_t y, int32_t w, int32_t h);

// The parameters of the running graphic run's class.
extern const ClassParams *Params;

// Page units to device dots, rounding as the class does (floor division, so
// a position left of the page is never pulled onto it).
inline int deviceX(int32_t x) {
    int32_t v = x + Params->xround;
    return static_cast<int>(v >= 0 ? v / Params->xdiv : -((-v + Params->xdiv - 1) / Params->xdiv));
}
inline int deviceY(int32_t y) {
    int32_t v = y * Params->ymul + Params->yround;
    return static_cast<int>(v >= 0 ? v / Params->ydiv : -((-v + Params->ydiv - 1) / Params->ydiv));
}

// The forms' light screen: 20 % of the paper inked. The LaserJet asks for
// its shading of that percentage; the raster classes set the dots of an
// 8 x 8 ordered dither whose threshold passes 13 of 64 (20.3 %), the pattern
// tied to the device position so that pieces of one area meet seamlessly.
constexpr int ShadePercent = 20;
constexpr int ShadeDitherLevel = 13;  // of 64
inline bool shadeDot(int X, int Y) {
    static constexpr uint8_t Bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                            {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                            {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                            {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    return Bayer[Y & 7][X & 7] < ShadeDitherLevel;
}
// The device rows and columns a shaded area covers: from the dot of its
// top left up to, not including, the dot of its bottom right, so that two
// areas that meet neither overlap nor leave a gap.
struct ShadeSpan {
    int X0, X1, Y0, Y1;  // device columns X0 to X1 - 1, rows Y0 to Y1 - 1
};
inline ShadeSpan shadeSpan(int32_t x, int32_t y, int32_t w, int32_t h) {
    return ShadeSpan{deviceX(x), deviceX(x + w), deviceY(y - h), deviceY(y)};
}

// Printer-language bytes go here; by default through OutputChar.
extern void (*GraphicOut)(const uint8_t *bytes, size_t count);
void graphicSend(const char *text);
void graphicSend(const uint8_t *bytes, size_t count);
void graphicSendf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// ---------------------------------------------------------------- the band

constexpr int BandRows = 100;
constexpr int BandRowBytes = 300;  // 2400 dots
constexpr int BandDots = 2400;
constexpr int BandLeft = 61;   // device column of band column 0
constexpr int FirstPageRow = 61;  // device row of a page's first row

struct RasterBand {
    uint8_t *rows;  // BandRows x BandRowBytes, a ring: row Y in slot Y mod 100
    int top;        // next row to transmit
    int bottom;     // one past the lowest row drawn
    int pendingFeed;  // Epson: rows fed on paper but not yet commanded
    void (*transmit)();  // sends rows from top on (one for the DeskJet, 24 for Epson)
};
extern RasterBand Band;

// Set by tests: each band row as it is transmitted (device row, 300 bytes).
extern void (*BandRowSeen)(int row, const uint8_t *bytes);

bool obtainBand();
void releaseBand();
void resetBand();
uint8_t *bandRow(int row);
// Makes room for device row `row` (transmitting rows above it); false when
// the row cannot be drawn (it was transmitted already or lies above the page).
bool bandRowReady(int row);
// ORs width dots of bits (most significant bit first) into row at band column col.
void bandOr(int row, int col, const uint8_t *bits, int width);
void bandRun(int row, int col, int width);
int bandCharacter(int font, int code, int32_t x, int32_t y);
void bandRule(int32_t x, int32_t y, int32_t w, int32_t h);
void bandShade(int32_t x, int32_t y, int32_t w, int32_t h);
void transmitDeskJetRow();
void transmitEpsonBand();
