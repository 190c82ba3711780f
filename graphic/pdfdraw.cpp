// The PDF copy for the system's print spooler, drawn with cairo straight
// into the PDF surface: the graphic pages (Form 1040 and the drawn forms)
// from the same page images and outline fonts as the printers get, each
// distinct form drawn once and its figures over it on every page that
// shows it, and every text printout as pages of 10 characters and 6 lines
// to the inch, a line of text per run of glyphs. The text bytes are read as
// a printer would: carriage return, line feed, form feed (a new page),
// overstrikes (a character struck twice is bold, an underscore under one
// underlines it) and the bold and underline codes of the PCL and Epson
// printer types. The document goes out when the print output closes. Built
// as the module orvata-pdf.so: it uses nothing of the program but the
// PdfHost it is handed.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <climits>
#include <cstring>
#include <malloc.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "graphic/pdfmodule.h"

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

const PdfHost *Host;

// ---------------------------------------------------------------- fonts

// Each outline font file is opened once: one cairo face for every size,
// so the document embeds one subset of it.
FT_Library FreeType;
struct Face {
    cairo_font_face_t *cairo = nullptr;
    FT_Face ft = nullptr;
};
std::map<std::string, Face> Faces;

// A font file is read through a descriptor as FreeType asks for its parts,
// not mapped whole: the document takes a few hundred glyphs of each, and
// the pages of the file it never reads then stay out of memory. FreeType
// asks for a few bytes at a time, from a few tables in turn; they come
// from the last few blocks of the file read.
struct FontFile {
    static constexpr unsigned long BlockSize = 8192;
    static constexpr int Blocks = 4;
    int fd;
    struct Block {
        unsigned long start = 0, length = 0;
        unsigned used = 0;  // when last read from
        unsigned char bytes[BlockSize];
    } blocks[Blocks];
    unsigned clock = 0;
};

unsigned long readFont(FT_Stream stream, unsigned long offset, unsigned char *buffer, unsigned long count) {
    if (count == 0) return 0;  // a seek: FreeType wants 0 for success
    FontFile &f = *static_cast<FontFile *>(stream->descriptor.pointer);
    unsigned long start = offset / FontFile::BlockSize * FontFile::BlockSize;
    if (offset + count > start + FontFile::BlockSize) {  // across blocks: read as asked
        ssize_t n = pread(f.fd, buffer, count, static_cast<off_t>(offset));
        return n > 0 ? static_cast<unsigned long>(n) : 0;
    }
    FontFile::Block *b = nullptr, *oldest = &f.blocks[0];
    for (FontFile::Block &k : f.blocks) {
        if (k.length && k.start == start) b = &k;
        if (k.used < oldest->used) oldest = &k;
    }
    if (!b) {
        b = oldest;
        b->start = start;
        ssize_t n = pread(f.fd, b->bytes, FontFile::BlockSize, static_cast<off_t>(start));
        b->length = n > 0 ? static_cast<unsigned long>(n) : 0;
    }
    b->used = ++f.clock;
    unsigned long at = offset - start;
    unsigned long have = at < b->length ? std::min(count, b->length - at) : 0;
    memcpy(buffer, b->bytes + at, have);
    return have;
}
void closeFont(FT_Stream stream) {
    FontFile *f = static_cast<FontFile *>(stream->descriptor.pointer);
    close(f->fd);
    delete f;
    delete stream;
}

FT_Face openFace(const std::string &file) {
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return nullptr;
    }
    FT_Stream stream = new FT_StreamRec();
    stream->size = static_cast<unsigned long>(st.st_size);
    stream->descriptor.pointer = new FontFile{fd};
    stream->read = readFont;
    stream->close = closeFont;
    FT_Open_Args args = {};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    FT_Face ft = nullptr;
    if (FT_Open_Face(FreeType, &args, 0, &ft) != 0) return nullptr;  // FreeType has closed the stream
    return ft;
}

const Face &faceOf(const std::string &file) {
    auto it = Faces.find(file);
    if (it != Faces.end()) return it->second;
    Face face;
    if (FreeType || FT_Init_FreeType(&FreeType) == 0) {
        if (FT_Face ft = openFace(file)) {
            face.ft = ft;
            face.cairo = cairo_ft_font_face_create_for_ft_face(ft, 0);
        }
    }
    return Faces[file] = face;
}

// The glyph index of a Unicode character in a face (0: none).
unsigned long glyphIndex(const Face &face, uint32_t cp) { return face.ft ? FT_Get_Char_Index(face.ft, cp) : 0; }

// A glyph's advance at a size, unhinted, as the PDF reader sets the next
// glyph after it (0 when the face cannot tell); each glyph of a face is
// looked up once.
std::map<std::pair<const Face *, unsigned long>, int32_t> Advances;  // in font units

double advanceUnits(const Face &face, unsigned long index, double size) {
    if (!face.ft || !face.ft->units_per_EM) return 0;
    auto [at, added] = Advances.try_emplace({&face, index}, 0);
    if (added) {
        FT_Fixed v = 0;
        if (FT_Get_Advance(face.ft, static_cast<FT_UInt>(index), FT_LOAD_NO_SCALE, &v) == 0)
            at->second = static_cast<int32_t>(v);
    }
    return static_cast<double>(at->second) / face.ft->units_per_EM * size;
}

std::string directoryOf(const char *file) {
    std::string s(file);
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

// A run of glyphs of one face and size, drawn with one call. A face may be
// drawn wider than its size (width): the text pages' monospaced face is, so
// that its advance is the cell.
struct GlyphRun {
    const Face *face = nullptr;
    double size = 0, width = 0;
    std::vector<cairo_glyph_t> glyphs;

    void draw(cairo_t *cr) {
        if (!glyphs.empty() && face && face->cairo) {
            cairo_matrix_t m;
            cairo_matrix_init(&m, width > 0 ? width : size, 0, 0, size, 0, 0);
            cairo_set_font_face(cr, face->cairo);
            cairo_set_font_matrix(cr, &m);
            cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        }
        glyphs.clear();
    }
    // Starts a new run when the face or size changes.
    void use(cairo_t *cr, const Face *f, double s) {
        if (f == face && s == size) return;
        draw(cr);
        face = f;
        size = s;
    }
    void add(unsigned long index, double x, double y) {
        if (index) glyphs.push_back(cairo_glyph_t{index, x, y});
    }
};

// ---------------------------------------------------------------- document

cairo_status_t writeBytes(void *, const unsigned char *data, unsigned int length) {
    Host->write(data, length);
    return CAIRO_STATUS_SUCCESS;
}

struct Document {
    cairo_surface_t *surface = nullptr;
    cairo_t *cr = nullptr;
    int pages = 0;
};
Document Doc;

// Outlines and advances as the font file has them: no hinting, which a
// PDF reader does its own way at the size it shows, and no advances rounded
// to the units drawn in (glyphs are placed against the natural advance).
void unhinted(cairo_t *cr) {
    cairo_font_options_t *o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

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

// The monospaced face of the text pages is drawn as wide as makes its
// advance the cell of 10 to the inch, as high as its size: a line of text
// then needs no placing glyph by glyph.
double textFontWidth(const Face &face) {
    double ems = advanceUnits(face, glyphIndex(face, '0'), 1);
    return ems > 0 ? CellWidth / ems : TextFontSize;
}

// A page goes out as two runs of glyphs, its plain and its bold ones, placed
// on the grid of 10 to the inch, and its underlines as one path. A few
// blanks between two glyphs of a run are drawn as spaces, which keeps the
// run one string.
constexpr int SpacesInRun = 4;

void drawTextPage() {
    cairo_t *cr = documentPage();
    std::string dir = directoryOf(Host->outlines[0].file);
    const Face *plain = &faceOf(dir + "DejaVuSansMono.ttf");
    const Face *bold = &faceOf(dir + "DejaVuSansMono-Bold.ttf");
    if (!plain->cairo) plain = bold;
    if (!bold->cairo) bold = plain;
    const double widths[2] = {textFontWidth(*plain), textFontWidth(*bold)};
    GlyphRun run;
    for (int weight = 0; weight < 2; weight++) {
        const Face *face = weight ? bold : plain;
        run.use(cr, face, TextFontSize);
        run.width = widths[weight];
        unsigned long space = glyphIndex(*face, ' ');
        for (int l = 0; l < TextLines; l++) {
            double baseline = TextTop + LinePitch * l + 9;
            int last = -1;  // the column of the line's last glyph of this weight
            for (int c = 0; c < TextColumns; c++) {
                const TextCell &cell = Text.cells[l][c];
                if (cell.ch == ' ' || cell.bold != (weight == 1)) continue;
                bool blanks = last >= 0 && c - last - 1 <= SpacesInRun;
                for (int b = last + 1; blanks && b < c; b++) blanks = Text.cells[l][b].ch == ' ';
                for (int b = last + 1; blanks && b < c; b++) run.add(space, TextLeft + CellWidth * b, baseline);
                run.add(glyphIndex(*run.face, static_cast<uint32_t>(Host->cp437[cell.ch])), TextLeft + CellWidth * c,
                        baseline);
                last = c;
            }
        }
        run.draw(cr);
    }
    bool underlined = false;
    for (int l = 0; l < TextLines; l++) {
        double baseline = TextTop + LinePitch * l + 9;
        for (int c = 0; c < TextColumns; c++) {
            if (!Text.cells[l][c].underline) continue;
            int end = c;
            while (end < TextColumns && Text.cells[l][end].underline) end++;
            cairo_rectangle(cr, TextLeft + CellWidth * c, baseline + UnderlineBelow, CellWidth * (end - c),
                            UnderlineHeight);
            underlined = true;
            c = end;
        }
    }
    if (underlined) cairo_fill(cr);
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

void releaseDrawings();

void pdfEnd() {
    flushTextPage();
    if (!Doc.surface) return;  // nothing was printed: no document
    cairo_destroy(Doc.cr);
    cairo_surface_finish(Doc.surface);
    releaseDrawings();
    cairo_surface_destroy(Doc.surface);
    Doc = Document();
}

// ---------------------------------------------------------------- graphic pages

// A graphic page is gathered while it is played and drawn when it ends (a
// page given up leaves nothing): the form itself (its rules and captions)
// and over it the return's figures, the glyphs of the data font. The form
// is recorded once for each distinct drawing and referenced by every page
// that shows it (a form printed for several instances), so the document
// holds it once.
constexpr int DataFont = 0;
constexpr int32_t Dot = 12;  // page units of a 300-dpi dot

struct PlacedGlyph {
    uint16_t font;
    uint16_t index;
    int32_t x, y;
};
struct Rule {
    int32_t x, y, w, h;
};
struct PageContent {
    std::vector<PlacedGlyph> glyphs;
    std::vector<Rule> rules;
    std::vector<Rule> shades;  // the form's shaded areas, beneath everything
    void clear() {
        glyphs.clear();
        glyphs.shrink_to_fit();
        rules.clear();
        rules.shrink_to_fit();
        shades.clear();
        shades.shrink_to_fit();
    }
};
bool PageOpen;
PageContent Form, Figures;

// Where a glyph's natural place (just after the glyph before, as the PDF
// reader sets it) may stand in for its place on the page: up to a dot to
// the left, half a dot to the right (within the rounding of 300 dpi), so
// no caption grows towards what lies after it.
bool naturalFits(double natural, int32_t place) { return natural >= place - Dot && natural <= place + Dot / 2; }

// The glyphs in runs of one face and size. A glyph goes where the one
// before leaves the pen when that is near enough its place, and a gap as
// wide as a space (or two) is drawn as spaces, so that a caption is mostly
// one string and not a placing per glyph.
constexpr int SpacesInGap = 2;

void drawGlyphs(cairo_t *cr, std::vector<PlacedGlyph> glyphs) {
    // Font by font (the glyphs are black on white; none covers another's
    // place), each font's in the order played: few runs to record.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const PlacedGlyph &a, const PlacedGlyph &b) { return a.font < b.font; });
    GlyphRun run;
    double pen = 0;
    int32_t line = INT32_MIN;  // the baseline the pen is on
    unsigned long space = 0;
    double spaceWidth = 0;
    for (const PlacedGlyph &g : glyphs) {
        const FontOutline &o = Host->outlines[g.font];
        const Face *face = &faceOf(o.file);
        double size = o.sizeMilliPoints / 1000.0 * UnitsPerPoint;
        if (face != run.face || size != run.size) {
            run.use(cr, face, size);
            line = INT32_MIN;
            space = glyphIndex(*face, ' ');
            spaceWidth = space ? advanceUnits(*face, space, size) : 0;
        }
        double x = g.x;
        if (g.y == line) {
            int spaces = 0;
            while (spaces <= SpacesInGap && !naturalFits(pen + spaces * spaceWidth, g.x)) spaces++;
            if (spaceWidth > 0 && spaces <= SpacesInGap) {
                for (int n = 0; n < spaces; n++) run.add(space, pen + n * spaceWidth, g.y);
                x = pen + spaces * spaceWidth;
            }
        }
        run.add(g.index, x, g.y);
        pen = x + advanceUnits(*face, g.index, size);
        line = g.y;
    }
    run.draw(cr);
}

// The rules, each as wide and high as on a 300-dpi printer (one dot more),
// stroked along its length; those of one thickness in one path, and rules
// that continue one another (the edges of boxes side by side) as one line.
void drawRules(cairo_t *cr, const std::vector<Rule> &rules) {
    // Each rule as a line along its length: its thickness, whether it runs
    // across, its middle (in half units) and its two ends.
    struct Line {
        int32_t thickness;
        bool across;
        int32_t middle, from, to;
        bool operator<(const Line &o) const {
            return std::tie(thickness, across, middle, from) < std::tie(o.thickness, o.across, o.middle, o.from);
        }
    };
    std::vector<Line> lines;
    lines.reserve(rules.size());
    for (const Rule &r : rules) {
        if (r.w >= r.h) lines.push_back(Line{r.h + Dot, true, 2 * r.y - r.h, r.x - Dot / 2, r.x + r.w + Dot / 2});
        else lines.push_back(Line{r.w + Dot, false, 2 * r.x + r.w, r.y - r.h - Dot / 2, r.y + Dot / 2});
    }
    std::sort(lines.begin(), lines.end());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (size_t i = 0; i < lines.size();) {
        int32_t t = lines[i].thickness;
        cairo_new_path(cr);
        while (i < lines.size() && lines[i].thickness == t) {
            // Lines on one middle that meet or overlap are one line.
            Line l = lines[i++];
            for (; i < lines.size() && lines[i].thickness == t && lines[i].across == l.across &&
                   lines[i].middle == l.middle && lines[i].from <= l.to;
                 i++)
                l.to = std::max(l.to, lines[i].to);
            if (l.across) {
                cairo_move_to(cr, l.from, l.middle / 2.0);
                cairo_line_to(cr, l.to, l.middle / 2.0);
            } else {
                cairo_move_to(cr, l.middle / 2.0, l.from);
                cairo_line_to(cr, l.middle / 2.0, l.to);
            }
        }
        cairo_set_line_width(cr, t);
        cairo_stroke(cr);
    }
}

// The shaded areas in the forms' light screen (80 % white), in one path,
// so that the rules and glyphs drawn after them lie over them.
constexpr double ShadeGrey = 0.8;
void drawShades(cairo_t *cr, const std::vector<Rule> &shades) {
    if (shades.empty()) return;
    cairo_new_path(cr);
    for (const Rule &r : shades) cairo_rectangle(cr, r.x, r.y - r.h, r.w, r.h);
    cairo_set_source_rgb(cr, ShadeGrey, ShadeGrey, ShadeGrey);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
}

// The recorded forms, each known by two hashes of all it draws. Only the
// last two are kept (each holds its glyphs in memory): the instances of a
// form print one after another, a page or two each.
struct FormDrawing {
    uint64_t hash[2];
    cairo_surface_t *recording;
};
std::vector<FormDrawing> Drawings;
constexpr size_t KeptDrawings = 2;

void hashIn(uint64_t h[2], int64_t v) {
    h[0] = (h[0] ^ static_cast<uint64_t>(v)) * 0x100000001b3ULL;
    h[1] = (h[1] + static_cast<uint64_t>(v) + 0x9e3779b97f4a7c15ULL) * 0xbf58476d1ce4e5b9ULL;
    h[1] ^= h[1] >> 31;
}

cairo_surface_t *formDrawing(const PageContent &form) {
    uint64_t h[2] = {0xcbf29ce484222325ULL, 0};
    hashIn(h, static_cast<int64_t>(form.glyphs.size()));
    for (const PlacedGlyph &g : form.glyphs) {
        hashIn(h, g.font << 16 | g.index);
        hashIn(h, static_cast<int64_t>(g.x) << 32 | static_cast<uint32_t>(g.y));
    }
    for (const std::vector<Rule> *boxes : {&form.rules, &form.shades}) {
        hashIn(h, static_cast<int64_t>(boxes->size()));
        for (const Rule &r : *boxes) {
            hashIn(h, static_cast<int64_t>(r.x) << 32 | static_cast<uint32_t>(r.y));
            hashIn(h, static_cast<int64_t>(r.w) << 32 | static_cast<uint32_t>(r.h));
        }
    }
    for (const FormDrawing &d : Drawings)
        if (d.hash[0] == h[0] && d.hash[1] == h[1]) return d.recording;
    cairo_rectangle_t page = {0, 0, PageWidth, PageHeight};
    cairo_surface_t *rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &page);
    cairo_t *cr = cairo_create(rec);
    unhinted(cr);
    cairo_scale(cr, 1 / UnitsPerPoint, 1 / UnitsPerPoint);
    drawShades(cr, form.shades);
    drawRules(cr, form.rules);
    drawGlyphs(cr, form.glyphs);
    cairo_destroy(cr);
    if (Drawings.size() >= KeptDrawings) {
        cairo_surface_destroy(Drawings.front().recording);
        Drawings.erase(Drawings.begin());
    }
    Drawings.push_back(FormDrawing{{h[0], h[1]}, rec});
    return rec;
}

void releaseDrawings() {
    for (FormDrawing &d : Drawings) cairo_surface_destroy(d.recording);
    Drawings.clear();
    Drawings.shrink_to_fit();
}

bool pdfRunStart() { return true; }

void pdfPageStart() {
    // What the text printout had on its page goes first.
    flushTextPage();
    Form.clear();
    Figures.clear();
    PageOpen = true;
}

int pdfCharacter(int font, int code, int32_t x, int32_t y) {
    GlyphRef g;
    if (!PageOpen || !Host->findGlyph(0, font, code, g)) return 0;
    uint32_t cp = Host->outlines[font].codePoints[code];
    unsigned long index = cp ? glyphIndex(faceOf(Host->outlines[font].file), cp) : 0;
    if (index && index <= UINT16_MAX)
        (font == DataFont ? Figures : Form)
            .glyphs.push_back(PlacedGlyph{static_cast<uint16_t>(font), static_cast<uint16_t>(index), x, y});
    return g.advance;
}

void pdfRule(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!PageOpen) return;
    Form.rules.push_back(Rule{x, y, w, h});
}

void pdfShade(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (PageOpen) Form.shades.push_back(Rule{x, y, w, h});
}

void closePage(bool keep) {
    if (!PageOpen) return;
    PageOpen = false;
    if (keep) {
        cairo_t *cr = documentPage();
        cairo_set_source_surface(cr, formDrawing(Form), 0, 0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_save(cr);
        cairo_scale(cr, 1 / UnitsPerPoint, 1 / UnitsPerPoint);
        drawGlyphs(cr, Figures.glyphs);
        cairo_restore(cr);
        finishPage();
    }
    Form.clear();
    Figures.clear();
}

void pdfPageEnd() { closePage(true); }
void dropPage() { closePage(false); }
void pdfRunEnd() { closePage(false); }

int pagesMade() { return Doc.pages; }

const PdfModule Module = {pdfBegin, textByte, pdfEnd, pagesMade,
                          {pdfRunStart, pdfPageStart, pdfCharacter, pdfRule, pdfShade, pdfPageEnd, dropPage, pdfRunEnd}};

}  // namespace

extern "C" __attribute__((visibility("default"))) const PdfModule *orvataPdfModule(const PdfHost *host) {
    Host = host;
    // A page's glyphs, runs and recordings come and go in blocks of tens of
    // kilobytes: each in a mapping of its own (a fixed bound, which the C
    // library would otherwise raise after the first ones freed), so they go
    // back when freed instead of leaving the heap as large as the most they
    // ever needed at once.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    return &Module;
}
