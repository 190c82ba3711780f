// The PDF copy for the system's print spooler, drawn with cairo: the graphic
// Form 1040 from the same page images and outline fonts as the printers get
// (as vector text and rules on US letter pages), and every text printout as
// pages of 10 characters and 6 lines to the inch. The text bytes are read as
// a printer would: carriage return, line feed, form feed (a new page),
// overstrikes (a character struck twice is bold, an underscore under one
// underlines it) and the bold and underline codes of the PCL and Epson
// printer types. The document goes out when the print output closes.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "graphic/device.h"
#include "graphic/fontdata.h"
#include "graphic/glyphs.h"
#include "graphic/pdf.h"
#include "platform/term.h"
#include "print/dest.h"

namespace {

constexpr double PageWidth = 612, PageHeight = 792;  // US letter in points
constexpr double UnitsPerPoint = 50;                 // 3600 page units to the inch
constexpr double TextLeft = 18, TextTop = 18;        // quarter-inch margins of text pages
constexpr double CellWidth = 7.2, LinePitch = 12;    // 10 characters and 6 lines to the inch
constexpr double TextFontSize = 11;
// The underline of a text page: close under the baseline and thin, so that
// it stays clear of the tallest characters of the line below.
constexpr double UnderlineBelow = 0.9, UnderlineHeight = 0.6;
constexpr int TextColumns = 82;
constexpr int TextLines = 63;  // a longer page runs on to the next sheet

void sendToOutput(const uint8_t *bytes, size_t count) { outputRaw(bytes, count); }

// ---------------------------------------------------------------- fonts

FT_Library FreeType;
std::map<std::string, cairo_font_face_t *> Faces;

// The cairo face of an outline font file, or null when it cannot be read.
cairo_font_face_t *faceOf(const std::string &file) {
    auto it = Faces.find(file);
    if (it != Faces.end()) return it->second;
    cairo_font_face_t *face = nullptr;
    if (FreeType || FT_Init_FreeType(&FreeType) == 0) {
        FT_Face ft;
        if (FT_New_Face(FreeType, file.c_str(), 0, &ft) == 0) face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    }
    Faces[file] = face;
    return face;
}

std::string directoryOf(const char *file) {
    std::string s(file);
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

void setFace(cairo_t *cr, const std::string &file, const char *fallbackFamily, bool bold, double size) {
    cairo_font_face_t *face = faceOf(file);
    if (face)
        cairo_set_font_face(cr, face);
    else
        cairo_select_font_face(cr, fallbackFamily, CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

std::string utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// ---------------------------------------------------------------- document

cairo_status_t writeBytes(void *, const unsigned char *data, unsigned int length) {
    PdfOut(data, length);
    return CAIRO_STATUS_SUCCESS;
}

struct Document {
    cairo_surface_t *surface = nullptr;
    cairo_t *cr = nullptr;
    int pages = 0;
};
Document Doc;

cairo_t *documentPage() {
    if (!Doc.surface) {
        Doc.surface = cairo_pdf_surface_create_for_stream(writeBytes, nullptr, PageWidth, PageHeight);
        cairo_pdf_surface_set_metadata(Doc.surface, CAIRO_PDF_METADATA_CREATOR, "Orvata/1040");
        Doc.cr = cairo_create(Doc.surface);
    }
    return Doc.cr;
}

void finishPage() {
    cairo_show_page(Doc.cr);
    Doc.pages++;
}

// ---------------------------------------------------------------- text pages

struct TextCell {
    uint8_t ch;
    bool bold, underline;
};

struct TextPage {
    TextCell cells[TextLines][TextColumns];
    int line, col;
    bool content;
    bool bold, underline;  // switched by the printer codes
    // An escape sequence being read: its bytes so far.
    uint8_t esc[16];
    int escLength;
    bool inEscape;
};
TextPage Text;

void clearTextPage() {
    memset(Text.cells, 0, sizeof Text.cells);
    for (auto &row : Text.cells)
        for (TextCell &c : row) c.ch = ' ';
    Text.line = Text.col = 0;
    Text.content = false;
}

void drawTextPage() {
    cairo_t *cr = documentPage();
    std::string dir = directoryOf(FontOutlines[0].file);
    for (int l = 0; l < TextLines; l++) {
        double baseline = TextTop + LinePitch * l + 9;
        for (int c = 0; c < TextColumns; c++) {
            const TextCell &cell = Text.cells[l][c];
            double x = TextLeft + CellWidth * c;
            if (cell.ch != ' ') {
                setFace(cr, dir + (cell.bold ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf"), "DejaVu Sans Mono",
                        cell.bold, TextFontSize);
                cairo_move_to(cr, x, baseline);
                cairo_show_text(cr, utf8(static_cast<uint32_t>(Cp437ToUnicode[cell.ch])).c_str());
            }
            if (cell.underline) {
                cairo_rectangle(cr, x, baseline + UnderlineBelow, CellWidth, UnderlineHeight);
                cairo_fill(cr);
            }
        }
    }
    finishPage();
}

void flushTextPage() {
    if (Text.content) drawTextPage();
    clearTextPage();
}

void strike(uint8_t ch) {
    if (Text.line >= TextLines) {
        flushTextPage();
        Text.line = 0;
    }
    if (Text.col < 0) Text.col = 0;
    if (Text.col < TextColumns) {
        TextCell &cell = Text.cells[Text.line][Text.col];
        if (ch == '_') {
            cell.underline = true;
        } else if (ch != ' ') {
            if (cell.ch == ch) cell.bold = true;  // struck again
            cell.ch = ch;
            if (Text.bold) cell.bold = true;
        }
        if (Text.underline) cell.underline = true;
        if (ch != ' ' || cell.underline) Text.content = true;
    }
    Text.col++;
}

// A finished escape sequence: the bold and underline codes change the state,
// any other is left out.
void escapeDone() {
    std::string s(reinterpret_cast<const char *>(Text.esc), static_cast<size_t>(Text.escLength));
    if (s == "&dD" || (s.size() >= 3 && s.compare(0, 2, "&d") == 0 && s.back() == 'D')) Text.underline = true;
    else if (s == "&d@") Text.underline = false;
    else if (s.size() >= 3 && s.compare(0, 2, "(s") == 0 && s.back() == 'B') Text.bold = s != "(s0B" && s[2] != '-';
    else if (s == "-1" || s == std::string("-\x01")) Text.underline = true;
    else if (s == "-0" || s == std::string("-\x00", 2)) Text.underline = false;
    else if (s == "E" || s == "G") Text.bold = true;
    else if (s == "F" || s == "H") Text.bold = false;
    Text.inEscape = false;
    Text.escLength = 0;
}

// Reads escape sequences: two-byte ones, the Epson underline code with its
// argument, and PCL's parameterised ones (a group of values, each ended by a
// letter, the last by a capital).
void escapeByte(uint8_t ch) {
    if (Text.escLength < static_cast<int>(sizeof Text.esc)) Text.esc[Text.escLength++] = ch;
    int n = Text.escLength;
    uint8_t first = Text.esc[0];
    if (n == 1) {
        if (first == '-') return;                  // Epson underline: one more byte
        if (first >= 33 && first <= 47) return;    // PCL parameterised
        escapeDone();
        return;
    }
    if (first == '-') {
        escapeDone();
        return;
    }
    if (n == 2) return;  // the group character
    if (ch >= '@' && ch <= '^') {
        escapeDone();
        return;
    }
    if (n >= static_cast<int>(sizeof Text.esc)) escapeDone();  // too long: given up
}

void textByte(uint8_t ch) {
    if (Text.inEscape) {
        escapeByte(ch);
        return;
    }
    switch (ch) {
    case 27:
        Text.inEscape = true;
        Text.escLength = 0;
        return;
    case '\r':
        Text.col = 0;
        return;
    case '\n':
        Text.line++;
        return;
    case '\f':
        flushTextPage();
        return;
    case '\b':
        if (Text.col > 0) Text.col--;
        return;
    case '\t':
        Text.col = (Text.col / 8 + 1) * 8;
        return;
    default:
        if (ch < 32 || ch == 127) return;
        strike(ch);
    }
}

void pdfBegin() {
    clearTextPage();
    Text.bold = Text.underline = Text.inEscape = false;
    Text.escLength = 0;
    Doc = Document();
}

void pdfEnd() {
    flushTextPage();
    if (!Doc.surface) return;  // nothing was printed: no document
    cairo_destroy(Doc.cr);
    cairo_surface_finish(Doc.surface);
    cairo_surface_destroy(Doc.surface);
    Doc = Document();
}

// ---------------------------------------------------------------- graphic pages

cairo_surface_t *Recording;
cairo_t *PageCr;

bool pdfRunStart() { return true; }

void pdfPageStart() {
    // What the text printout had on its page goes first.
    flushTextPage();
    cairo_rectangle_t extents = {0, 0, PageWidth, PageHeight};
    Recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    PageCr = cairo_create(Recording);
    cairo_scale(PageCr, 1 / UnitsPerPoint, 1 / UnitsPerPoint);
}

int pdfCharacter(int font, int code, int32_t x, int32_t y) {
    GlyphRef g;
    if (!PageCr || !findGlyph(0, font, code, g)) return 0;
    uint32_t cp = FontOutlines[font].codePoints[code];
    if (cp) {
        setFace(PageCr, FontOutlines[font].file, "DejaVu Sans", false,
                FontOutlines[font].sizeMilliPoints / 1000.0 * UnitsPerPoint);
        cairo_move_to(PageCr, x, y);
        cairo_show_text(PageCr, utf8(cp).c_str());
    }
    return g.advance;
}

void pdfRule(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!PageCr) return;
    // As wide and high as the rule on a 300-dpi printer: one dot more.
    cairo_rectangle(PageCr, x - 6, y - h - 6, w + 12, h + 12);
    cairo_fill(PageCr);
}

void dropPage() {
    if (PageCr) cairo_destroy(PageCr);
    if (Recording) cairo_surface_destroy(Recording);
    PageCr = nullptr;
    Recording = nullptr;
}

void pdfPageEnd() {
    if (!Recording) return;
    cairo_t *cr = documentPage();
    cairo_set_source_surface(cr, Recording, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    finishPage();
    dropPage();
}

void pdfRunEnd() { dropPage(); }

}  // namespace

void (*PdfOut)(const uint8_t *bytes, size_t count) = sendToOutput;

const GraphicDevice PdfDevice = {pdfRunStart, pdfPageStart, pdfCharacter, pdfRule, pdfPageEnd, dropPage, pdfRunEnd};

void pdfOutputBegin() { pdfBegin(); }
void pdfOutputText(uint8_t ch) { textByte(ch); }
void pdfOutputEnd() { pdfEnd(); }
int pdfPagesMade() { return Doc.pages; }

void pdfBind() {
    PdfOutput.begin = pdfOutputBegin;
    PdfOutput.text = pdfOutputText;
    PdfOutput.end = pdfOutputEnd;
}
