// The page player of the graphic Form 1040: reads a page image's commands,
// keeps the drawing position and font, and lays each data line over the
// image when a downward move passes that line's place on the grid (line k
// at 1728 + 600 k page units, column c at 1800 + 360 c, in font 0). Drawing
// itself is the printer class's (graphic/device.h). The commands are listed
// in data/graphic/README.md ("The compiled page stream").
#include <cstdarg>
#include <cstdio>

#include "graphic/device.h"
#include "graphic/fontdata.h"
#include "graphic/graphic.h"
#include "print/dest.h"
#include "print/printers.h"

namespace {

// The drawing of each graphic language at each resolution a printer class
// asks for: the device and the parameters that turn page units into its dots.
struct GraphicMode {
    GraphicLanguage language;
    uint16_t dpiX, dpiY;
    const GraphicDevice *device;
    ClassParams params;
};
constexpr GraphicMode GraphicModes[] = {
    {GraphicLanguage::PclSoftFonts, 300, 300, &LaserJetDevice, {12, 12, 6, 6, -58, -66, 0, 1}},
    {GraphicLanguage::PclRaster, 300, 300, &DeskJetDevice, {12, 12, 6, 6, -58, -66, 0, 1}},
    // The 9-pin printers feed the paper in 1/216 inch: 3 rows per 50 page units.
    {GraphicLanguage::EscP, 240, 216, &EpsonDevice, {15, 50, 7, 25, -46, -47, 1, 3}},
    {GraphicLanguage::EscP, 240, 180, &EpsonDevice, {15, 20, 7, 10, -46, -40, 2, 1}},
    // PDF is drawn in page units; the parameters are those of 300 dpi.
    {GraphicLanguage::Pdf, 0, 0, &PdfDevice, {12, 12, 6, 6, -58, -66, 0, 1}},
};

// A class's dots per inch set how many page units make a dot: across,
// xdiv of them; down, ydiv / ymul (216 dpi: 50 / 3).
constexpr int PageUnitsPerInch = 3600;

constexpr const GraphicMode *graphicMode(const PrinterClassRow &c) {
    for (const GraphicMode &m : GraphicModes)
        if (m.language == c.graphic && m.dpiX == c.dpiX && m.dpiY == c.dpiY) return &m;
    return nullptr;
}

constexpr bool modesMatchClasses() {
    for (const GraphicMode &m : GraphicModes)
        if (m.dpiX && (m.params.xdiv * m.dpiX != PageUnitsPerInch ||
                       m.params.ydiv * m.dpiY != PageUnitsPerInch * m.params.ymul))
            return false;
    for (const PrinterClassRow &c : PrinterClasses)
        if ((c.graphic != GraphicLanguage::None) != (graphicMode(c) != nullptr)) return false;
    return true;
}
static_assert(modesMatchClasses(),
              "every printer class with a graphic language has its drawing here, at its dots per inch");

}  // namespace

const ClassParams *Params = &GraphicModes[0].params;
void (*GlyphPlayed)(int font, int code, int32_t x, int32_t y);
void (*RulePlayed)(int32_t x, int32_t y, int32_t w, int32_t h);

namespace {

void sendThroughOutput(const uint8_t *bytes, size_t count) {
    for (size_t i = 0; i < count; i++) OutputChar(bytes[i]);
}

constexpr int32_t FirstTextLine = 1728;
constexpr int32_t TextLinePitch = 600;
constexpr int32_t FirstColumn = 1800;
constexpr int32_t ColumnPitch = 360;
constexpr int DataFont = 0;

// The state of the page being drawn. The font and the device position
// carry over from page to page.
struct PageState {
    const uint8_t *image;
    uint32_t size;
    uint32_t at;  // read position
    int32_t x, y;
    int font;
    int32_t nextTextY;
    int32_t pendingTarget;  // a move not finished: it would pass another text line
    bool textSuppressed;    // a form feed in a data line ends the data of the page
    bool finished;
    bool open;
};
PageState Page;
const GraphicDevice *Device;

const uint16_t *DataCells;
int DataCount;

// The data line laid over the image at the current y.
void overlayLine() {
    if (Page.textSuppressed) return;
    for (int c = 0; c < DataCount; c++) {
        int ch = DataCells[c] & 0x7F;
        if (ch == 0) break;
        if (ch == 12) {
            Page.textSuppressed = true;
            break;
        }
        if (ch > 32 && ch < 127) {
            if (GlyphPlayed) GlyphPlayed(DataFont, ch, FirstColumn + ColumnPitch * c, Page.y);
            Device->character(DataFont, ch, FirstColumn + ColumnPitch * c, Page.y);
        }
    }
}

// Moves down to target. Answers true when the move consumed the data line:
// it stops on the line's place, draws it, and goes on only as far as it can
// without passing the next line (the rest waits for the next data line).
bool moveDown(int32_t target, bool lineConsumed) {
    if (target <= Page.y) {
        // The images only move downward; an upward move sets y and no more.
        Page.y = target;
        return false;
    }
    bool consumed = false;
    if (!lineConsumed && Page.nextTextY < target) {
        Page.y = Page.nextTextY;
        overlayLine();
        Page.nextTextY += TextLinePitch;
        consumed = true;
    }
    if ((consumed || lineConsumed) && Page.nextTextY < target) {
        Page.y = Page.nextTextY;  // stop on the next line's place
        Page.pendingTarget = target;
        return consumed;
    }
    Page.y = target;
    return consumed;
}

int word(const uint8_t *p) { return p[0] | p[1] << 8; }

void endPage() {
    Page.finished = true;
    Device->pageEnd();
}

}  // namespace

void (*GraphicOut)(const uint8_t *bytes, size_t count) = sendThroughOutput;

void graphicSend(const uint8_t *bytes, size_t count) {
    if (count) GraphicOut(bytes, count);
}

void graphicSend(const char *text) {
    size_t n = 0;
    while (text[n]) n++;
    graphicSend(reinterpret_cast<const uint8_t *>(text), n);
}

void graphicSendf(const char *format, ...) {
    char buf[64];
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n > 0) graphicSend(reinterpret_cast<const uint8_t *>(buf), static_cast<size_t>(n < 64 ? n : 63));
}

bool StartGraphicRun(int value) {
    const GraphicMode *mode = graphicMode(printerClass(value));
    if (!mode) return false;
    Params = &mode->params;
    Device = mode->device;
    Page.open = false;
    if (!Device->runStart()) {
        Device = nullptr;
        return false;
    }
    return true;
}

void BeginGraphicPage(int page) {
    const PageImageData &img = PageImages[page == 1 ? 0 : 1];
    beginGraphicImage(img.bytes, img.size);
}

void beginGraphicImage(const uint8_t *bytes, uint32_t size) {
    if (!Device) return;
    // Every page is played from the start of its own image: the read
    // position of the page before stays on that page's end.
    Page.image = bytes;
    Page.size = size;
    Page.at = 0;
    Page.x = Page.y = 0;
    Page.nextTextY = FirstTextLine;
    Page.pendingTarget = -1;
    Page.textSuppressed = Page.finished = false;
    Page.open = true;
    Device->pageStart();
}

void DrawTextLine(const uint16_t *cells, int count) {
    if (!Device || !Page.open || Page.finished) return;
    DataCells = cells;
    DataCount = cells ? count : 0;
    bool consumed = false;
    if (Page.pendingTarget > Page.y) {
        int32_t target = Page.pendingTarget;
        Page.pendingTarget = -1;
        consumed = moveDown(target, false);
    }
    while (!consumed) {
        if (Page.at >= Page.size) {  // an image without its end byte ends here
            endPage();
            return;
        }
        const uint8_t *p = Page.image + Page.at;
        uint32_t left = Page.size - Page.at;
        int cmd = p[0], n = cmd & 15;
        uint32_t length = cmd >= 0xB0 && cmd < 0xE0 ? 2 : cmd == 0xFA || cmd == 0xFB ? 5 : cmd == 0xFC || cmd == 0xFD ? 3 : 1;
        if (length > left) {
            endPage();
            return;
        }
        if (cmd == 0xFF) {
            // The read position stays on the end byte.
            endPage();
            return;
        }
        Page.at += length;
        if (cmd < 0x80) {
            if (GlyphPlayed) GlyphPlayed(Page.font, cmd, Page.x, Page.y);
            Page.x += Device->character(Page.font, cmd, Page.x, Page.y);
        } else if (cmd < 0x90) {
            Page.x -= n;
        } else if (cmd < 0xA0) {
            Page.x += n;
        } else if (cmd < 0xB0) {
            consumed = moveDown(Page.y + n, false);
        } else if (cmd < 0xC0) {
            Page.x -= n * 256 + p[1];
        } else if (cmd < 0xD0) {
            Page.x += n * 256 + p[1];
        } else if (cmd < 0xE0) {
            consumed = moveDown(Page.y + n * 256 + p[1], false);
        } else if (cmd < 0xFA) {
            Page.font = cmd - 0xE0;
        } else if (cmd == 0xFA) {
            // A shaded area, its operands those of a rule.
            Device->shade(Page.x, Page.y, word(p + 3), word(p + 1));
        } else if (cmd == 0xFB) {
            if (RulePlayed) RulePlayed(Page.x, Page.y, word(p + 3), word(p + 1));
            Device->rule(Page.x, Page.y, word(p + 3), word(p + 1));
        } else if (cmd == 0xFC) {
            Page.x = static_cast<int16_t>(word(p + 1));
        } else if (cmd == 0xFD) {
            consumed = moveDown(word(p + 1), false);
        }
    }
}

void FinishGraphicPage() {
    static const uint16_t empty[1] = {0};
    while (Device && Page.open && !Page.finished) DrawTextLine(empty, 0);
    Page.open = false;
}

void AbortGraphicPage() {
    if (!Device || !Page.open) return;
    Device->pageAbort();
    Page.open = false;
}

void EndGraphicRun() {
    if (!Device) return;
    Device->runEnd();
    Device = nullptr;
}
