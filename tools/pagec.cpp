// Page-image compiler: data/graphic/<NAME>.pg -> generated/graphic_pages.cpp
// with the drawing commands of the two pages of the graphic Form 1040 and
// of the drawn forms (a page named after the layout whose figures it
// takes, with the grid line each layout line lands on). A source places
// text runs by font and position, rules and boxes, and shaded areas, in
// inches, points or page units, or on the grid of the data lines; the
// compiler orders them downward, emits the command stream (listed in
// data/graphic/README.md) and then plays that stream back to check it:
// only downward moves, no move passing two text lines, nothing beyond 7.9
// inches across, every text line passed before the page end, and (with the
// glyph boxes of each printer's fonts) nothing drawn outside the raster
// band or above rows already printed.
// A refused source stops the build with "file:line: message".
//
// Usage: pagec --metrics FONTMETRICS.txt --out FILE.cpp 1040P1.pg 1040P2.pg [FORM.pg ...]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/source_text.h"

using namespace source_text;

namespace {

constexpr int FamilyCount = 3;
constexpr int FontCount = 10;
constexpr int32_t UnitsPerInch = 3600;
constexpr int32_t FirstTextLine = 1728;  // text line k at 1728 + 600 k
constexpr int32_t TextLinePitch = 600;
constexpr int32_t FirstColumn = 1800;  // column c at 1800 + 360 c
constexpr int32_t ColumnPitch = 360;
// 7.9 inches, so that a negative figure's ")" in the last data column (7.8
// to 7.9) gets its box. Within reach of every class: the DeskJet band ends
// at 8.2 inches (band column 2399), the Epson line at 8.25 (8 inches from
// band column 0), the LaserJet's logical page at 8.19 (2400 dots from its
// cursor's column 0).
constexpr int32_t RightLimit = 28440;
constexpr int32_t PageBottom = 39600;  // 11 inches
constexpr int32_t LineBelow = 162;     // B<k>: 0.045 inch below the baseline of line k
constexpr int32_t DotGrid = 12;        // one dot at 300 dpi: rules and baselines snap to it
constexpr int32_t RulePiece = 840;     // the longest piece of a vertical rule (0.233 inch)
constexpr int32_t LeaderPitch = 200;   // leader dots stand on this grid across the page
constexpr int TextColumns = 74;

const char *const PageNames[2] = {"1040P1", "1040P2"};
constexpr int MaxLayoutLines = 64;  // lines of a form's layout a drawn page can place

struct GlyphBox {
    int width, height, hoff, voff;
};
struct GlyphInfo {
    bool present = false;
    int advance = 0;
    std::string text;
    GlyphBox box[FamilyCount];
};
struct FontInfo {
    int space = 0;
    GlyphInfo glyphs[128];
};
FontInfo Fonts[FontCount];

// The printer classes as the renderer converts page units to device dots.
struct ClassGeometry {
    int xdiv, ydiv, xround, yround, family;
    bool epson;
    int ymul;  // down: device Y := (y * ymul + yround) div ydiv
};
constexpr ClassGeometry Classes[4] = {{12, 12, 6, 6, 0, false, 1},
                                      {12, 12, 6, 6, 0, false, 1},
                                      {15, 50, 7, 25, 1, true, 3},  // 216 rows an inch
                                      {15, 20, 7, 10, 2, true, 1}};
constexpr int BandRows = 100, BandDots = 2400, BandLeft = 61, FirstRow = 61;

bool readMetrics(const std::string &path) {
    std::vector<std::string> lines;
    if (!readLines(path, lines)) {
        refuse(path, 0, "cannot read the font metrics");
        return false;
    }
    for (size_t i = 0; i < lines.size(); i++) {
        std::istringstream in(lines[i]);
        std::string kind;
        in >> kind;
        if (kind == "space") {
            int f, adv;
            in >> f >> adv;
            if (f >= 0 && f < FontCount) Fonts[f].space = adv;
        } else if (kind == "glyph") {
            int f, c, adv;
            std::string hex;
            in >> f >> c >> adv >> hex;
            if (f < 0 || f >= FontCount || c < 0 || c > 127) continue;
            GlyphInfo &g = Fonts[f].glyphs[c];
            g.present = true;
            g.advance = adv;
            for (size_t k = 0; k + 1 < hex.size(); k += 2)
                g.text += static_cast<char>(strtol(hex.substr(k, 2).c_str(), nullptr, 16));
            for (GlyphBox &b : g.box) in >> b.width >> b.height >> b.hoff >> b.voff;
            if (!in) refuse(path, static_cast<int>(i) + 1, "a damaged glyph line");
        }
    }
    return Diags.empty();
}

// ---------------------------------------------------------------- source

struct Item {
    int32_t x, y;  // text: start and baseline; rule, shade: left and bottom edge
    int font;      // text only
    std::vector<int> codes;  // text: glyph codes, 32 for a space
    bool rule;
    bool shade;  // a shaded area: beneath rules and text, which may lie over it
    int32_t w, h;
    int line;  // source line
    int order;
};

std::string CurFile;
int CurLine;

// A check that fails for many glyphs of one statement is told once.
void refuseOnce(const std::string &file, int line, const std::string &message) {
    for (const Diag &d : Diags)
        if (d.file == file && d.line == line && d.message == message) return;
    refuse(file, line, message);
}

int32_t snap(int32_t v) { return static_cast<int32_t>(std::lround(static_cast<double>(v) / DotGrid)) * DotGrid; }

// One term: a number in inches (or with pt or u), or Lk, Bk, Tk, Ck.
bool parseTerm(const std::string &t, double &out) {
    if (t.empty()) return false;
    char kind = t[0];
    if (kind == 'L' || kind == 'B' || kind == 'T' || kind == 'C') {
        char *end = nullptr;
        double n = strtod(t.c_str() + 1, &end);
        if (!end || *end || t.size() < 2) return false;
        if (kind == 'C')
            out = FirstColumn + ColumnPitch * n;
        else if (kind == 'L')
            out = FirstTextLine + TextLinePitch * n;
        else if (kind == 'B')
            out = FirstTextLine + TextLinePitch * n + LineBelow;
        else
            out = FirstTextLine + TextLinePitch * (n - 1) + LineBelow;
        return true;
    }
    char *end = nullptr;
    double n = strtod(t.c_str(), &end);
    if (end == t.c_str()) return false;
    std::string unit(end);
    if (unit.empty() || unit == "in")
        out = n * UnitsPerInch;
    else if (unit == "pt")
        out = n * UnitsPerInch / 72.0;
    else if (unit == "u")
        out = n;
    else
        return false;
    return true;
}

bool parseExpr(const std::string &e, int32_t &out) {
    double sum = 0;
    size_t i = 0;
    int sign = 1;
    if (!e.empty() && (e[0] == '-' || e[0] == '+')) {
        sign = e[0] == '-' ? -1 : 1;
        i = 1;
    }
    while (i <= e.size()) {
        size_t j = i;
        // A term ends at the next + or - that does not follow an exponent-free digit start.
        while (j < e.size() && e[j] != '+' && e[j] != '-') j++;
        double v;
        if (!parseTerm(e.substr(i, j - i), v)) return false;
        sum += sign * v;
        if (j >= e.size()) break;
        sign = e[j] == '-' ? -1 : 1;
        i = j + 1;
    }
    out = static_cast<int32_t>(std::lround(sum));
    return true;
}

// The words of a statement; a double-quoted text is one word (kept with
// its quote mark in front so it is told from the others).
std::vector<std::string> splitStatement(const std::string &line, bool &bad) {
    std::vector<std::string> w;
    bad = false;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isspace(static_cast<unsigned char>(line[i]))) i++;
        if (i >= line.size() || line[i] == '#') break;
        if (line[i] == '"') {
            // A backslash takes the next character as it is (\" is a quote mark).
            std::string text = "\"";
            size_t k = i + 1;
            while (k < line.size() && line[k] != '"') {
                if (line[k] == '\\' && k + 1 < line.size()) k++;
                text += line[k++];
            }
            if (k >= line.size()) {
                bad = true;
                return w;
            }
            w.push_back(text);
            i = k + 1;
            continue;
        }
        size_t start = i;
        while (i < line.size() && !isspace(static_cast<unsigned char>(line[i]))) i++;
        w.push_back(line.substr(start, i - start));
    }
    return w;
}

// A text in a font: the longest code text at each place (so "fi" takes the
// ligature where the font has one); a blank is a move, code 32.
bool mapText(int font, const std::string &text, std::vector<int> &codes) {
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            codes.push_back(32);
            i++;
            continue;
        }
        int best = -1;
        size_t bestLen = 0;
        for (int c = 1; c < 128; c++) {
            const GlyphInfo &g = Fonts[font].glyphs[c];
            if (!g.present || g.text.size() <= bestLen) continue;
            if (text.compare(i, g.text.size(), g.text) == 0) {
                best = c;
                bestLen = g.text.size();
            }
        }
        if (best < 0) {
            size_t len = 1;
            while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) len++;
            refuse(CurFile, CurLine, "font " + std::to_string(font) + " has no glyph for \"" + text.substr(i, len) + "\"");
            return false;
        }
        codes.push_back(best);
        i += bestLen;
    }
    return true;
}

int32_t textWidth(int font, const std::vector<int> &codes) {
    int32_t w = 0;
    for (int c : codes) w += c == 32 ? Fonts[font].space : Fonts[font].glyphs[c].advance;
    return w;
}

struct Page {
    std::string name;
    int textLines = -1;
    // A drawn form: the grid line of each layout line (-1 where none is said).
    std::vector<int> placeOf;
    std::vector<Item> items;
};

void addRule(Page &p, int32_t x, int32_t top, int32_t w, int32_t h) {
    if (w < 0 || h < 0) {
        refuse(CurFile, CurLine, "a rule of negative size");
        return;
    }
    int32_t t = snap(top), bottom = snap(top + h);
    // Long vertical rules go in pieces, each drawn when the page reaches it.
    int32_t pieceTop = t;
    do {
        int32_t pieceBottom = std::min(bottom, pieceTop + RulePiece);
        Item it{};
        it.rule = true;
        it.x = x;
        it.y = pieceBottom;
        it.w = w;
        it.h = pieceBottom - pieceTop;
        it.line = CurLine;
        it.order = static_cast<int>(p.items.size());
        p.items.push_back(it);
        pieceTop = pieceBottom;
    } while (pieceTop < bottom);
}

// A shaded area from X1, Y1 to X2, Y2, on the page and the right way up.
// Its top and bottom go on the dot grid like a rule's; a tall one is cut in
// pieces like a long rule, each shaded when the page reaches it (the
// dither is tied to the device position, so the pieces meet seamlessly).
void addShade(Page &p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x2 < x1 || y2 < y1) {
        refuse(CurFile, CurLine, "a shaded area upside down: X2, Y2 must lie right of and below X1, Y1");
        return;
    }
    if (x2 == x1 || snap(y2) == snap(y1)) {
        refuse(CurFile, CurLine, "a shaded area of no size");
        return;
    }
    if (x1 < 0 || x2 > RightLimit || y1 < 0 || y2 > PageBottom) {
        refuse(CurFile, CurLine, "a shaded area outside the page (0 to 7.9 inches across, 0 to 11 down)");
        return;
    }
    int32_t top = snap(y1), bottom = snap(y2);
    for (int32_t pieceTop = top; pieceTop < bottom;) {
        int32_t pieceBottom = std::min(bottom, pieceTop + RulePiece);
        Item it{};
        it.shade = true;
        it.x = x1;
        it.y = pieceBottom;
        it.w = x2 - x1;
        it.h = pieceBottom - pieceTop;
        it.line = CurLine;
        it.order = static_cast<int>(p.items.size());
        p.items.push_back(it);
        pieceTop = pieceBottom;
    }
}

bool parsePage(const std::string &path, Page &page) {
    std::vector<std::string> lines;
    CurFile = path;
    CurLine = 0;
    if (!readLines(path, lines)) {
        refuse(path, 0, "cannot read the page source");
        return false;
    }
    int font = -1;
    int32_t lastEnd = 0, lastY = 0;  // where the last text ended
    for (size_t i = 0; i < lines.size(); i++) {
        CurLine = static_cast<int>(i) + 1;
        bool bad;
        std::vector<std::string> w = splitStatement(lines[i], bad);
        if (bad) {
            refuse(path, CurLine, "a text without its closing quote");
            continue;
        }
        if (w.empty()) continue;
        const std::string op = w[0];
        auto want = [&](size_t n, const char *form) {
            if (w.size() == n) return true;
            refuse(path, CurLine, std::string("expected: ") + form);
            return false;
        };
        auto expr = [&](size_t k, int32_t &v) {
            if (parseExpr(w[k], v)) return true;
            refuse(path, CurLine, "not a position or length: \"" + w[k] + "\"");
            return false;
        };
        if (op == "page:") {
            if (want(2, "page: NAME")) page.name = w[1];
        } else if (op == "text-lines:") {
            int n = 0;
            if (want(2, "text-lines: N") && (!parseInt(w[1], n, 3) || n < 1 || n > 62))
                refuse(path, CurLine, "the text lines must be 1 to 62");
            else if (w.size() == 2)
                page.textLines = n;
        } else if (op == "place") {
            // place K1 K2 G: layout lines K1 to K2 land on grid lines G, G + 1, ...
            int k1 = 0, k2 = 0, g = 0;
            if (!want(4, "place FIRST LAST GRIDLINE")) continue;
            if (!parseInt(w[1], k1, 2) || !parseInt(w[2], k2, 2) || !parseInt(w[3], g, 2) || k1 > k2 ||
                k2 >= MaxLayoutLines) {
                refuse(path, CurLine, "place needs layout lines 0-" + std::to_string(MaxLayoutLines - 1) +
                                          ", the first not after the last, and a grid line");
                continue;
            }
            if (page.placeOf.size() < static_cast<size_t>(k2 + 1)) page.placeOf.resize(k2 + 1, -1);
            for (int k = k1; k <= k2; k++) {
                if (page.placeOf[k] >= 0) refuse(path, CurLine, "layout line " + std::to_string(k) + " is placed twice");
                page.placeOf[k] = g + (k - k1);
            }
        } else if (op == "font") {
            int n = 0;
            if (want(2, "font N") && (!parseInt(w[1], n, 1) || n >= FontCount))
                refuse(path, CurLine, "fonts are 0 to 9");
            else if (w.size() == 2)
                font = n;
        } else if (op == "text" || op == "rtext" || op == "ctext" || op == "more") {
            // more "TEXT" goes on where the text before it ended, on its baseline.
            int32_t x = lastEnd, y = lastY;
            if (op == "more") {
                if (!want(2, "more \"TEXT\"")) continue;
                w.insert(w.begin() + 1, 2, std::string("0"));
            } else if (!want(4, "text X Y \"TEXT\"") || !expr(1, x) || !expr(2, y)) {
                continue;
            }
            if (w[3].empty() || w[3][0] != '"') {
                refuse(path, CurLine, "the text must be in double quotes");
                continue;
            }
            if (font < 0) {
                refuse(path, CurLine, "a text before the first font statement");
                continue;
            }
            Item it{};
            it.font = font;
            if (!mapText(font, w[3].substr(1), it.codes)) continue;
            int32_t width = textWidth(font, it.codes);
            it.x = op == "text" || op == "more" ? x : op == "rtext" ? x - width : x - width / 2;
            it.y = snap(y);
            lastEnd = it.x + width;
            lastY = y;
            it.line = CurLine;
            it.order = static_cast<int>(page.items.size());
            page.items.push_back(it);
        } else if (op == "leader") {
            int32_t x1, x2, y;
            if (!want(4, "leader X1 X2 Y") || !expr(1, x1) || !expr(2, x2) || !expr(3, y)) continue;
            if (font < 0 || !Fonts[font].glyphs['.'].present) {
                refuse(path, CurLine, "a leader needs a font with a '.'");
                continue;
            }
            int32_t adv = Fonts[font].glyphs['.'].advance;
            int32_t x = (x1 + LeaderPitch - 1) / LeaderPitch * LeaderPitch;
            Item it{};
            it.font = font;
            it.y = snap(y);
            it.line = CurLine;
            it.order = static_cast<int>(page.items.size());
            it.x = x;
            // Dots and the gaps between them as blanks of one pitch each.
            bool any = false;
            for (; x + adv <= x2; x += LeaderPitch) {
                if (any) it.codes.push_back(-(LeaderPitch - adv));  // a move, not a glyph
                it.codes.push_back('.');
                any = true;
            }
            if (any) page.items.push_back(it);
        } else if (op == "rule") {
            int32_t x, y, rw, rh;
            if (!want(5, "rule X Y WIDTH HEIGHT") || !expr(1, x) || !expr(2, y) || !expr(3, rw) || !expr(4, rh)) continue;
            addRule(page, x, y, rw, rh);
        } else if (op == "hline") {
            int32_t x1, x2, y, t = 0;
            if ((w.size() != 4 && w.size() != 5) || !expr(1, x1) || !expr(2, x2) || !expr(3, y) ||
                (w.size() == 5 && !expr(4, t))) {
                if (w.size() != 4 && w.size() != 5) refuse(path, CurLine, "expected: hline X1 X2 Y [THICKNESS]");
                continue;
            }
            addRule(page, x1, y, x2 - x1, t);
        } else if (op == "vline") {
            int32_t x, y1, y2, t = 0;
            if ((w.size() != 4 && w.size() != 5) || !expr(1, x) || !expr(2, y1) || !expr(3, y2) ||
                (w.size() == 5 && !expr(4, t))) {
                if (w.size() != 4 && w.size() != 5) refuse(path, CurLine, "expected: vline X Y1 Y2 [THICKNESS]");
                continue;
            }
            addRule(page, x, y1, t, y2 - y1);
        } else if (op == "frame") {
            int32_t x1, y1, x2, y2, t = 0;
            if ((w.size() != 5 && w.size() != 6) || !expr(1, x1) || !expr(2, y1) || !expr(3, x2) || !expr(4, y2) ||
                (w.size() == 6 && !expr(5, t))) {
                if (w.size() != 5 && w.size() != 6) refuse(path, CurLine, "expected: frame X1 Y1 X2 Y2 [THICKNESS]");
                continue;
            }
            addRule(page, x1, y1, x2 - x1, t);
            addRule(page, x1, y2 - t, x2 - x1, t);
            addRule(page, x1, y1, t, y2 - y1);
            addRule(page, x2 - t, y1, t, y2 - y1);
        } else if (op == "shade") {
            int32_t x1, y1, x2, y2;
            if (!want(5, "shade X1 Y1 X2 Y2") || !expr(1, x1) || !expr(2, y1) || !expr(3, x2) || !expr(4, y2)) continue;
            addShade(page, x1, y1, x2, y2);
        } else if (op == "rows") {
            // Rules under text lines K1 to K2 (at B<k>), from X1 to X2.
            int32_t x1, x2;
            int k1 = 0, k2 = 0;
            if (!want(5, "rows X1 X2 LINE1 LINE2") || !expr(1, x1) || !expr(2, x2)) continue;
            if (!parseInt(w[3], k1, 2) || !parseInt(w[4], k2, 2) || k1 > k2) {
                refuse(path, CurLine, "rows needs a first and a last line");
                continue;
            }
            for (int k = k1; k <= k2; k++) addRule(page, x1, FirstTextLine + TextLinePitch * k + LineBelow, x2 - x1, 0);
        } else if (op == "cell") {
            // A check box around the data cell at column C of text line K.
            int c, k;
            if (!want(3, "cell COLUMN LINE") || !parseInt(w[1], c, 2) || !parseInt(w[2], k, 2) ||
                c >= TextColumns) {
                if (w.size() == 3) refuse(path, CurLine, "a cell needs a column 0-73 and a line");
                continue;
            }
            int32_t x1 = FirstColumn + ColumnPitch * c - 54, x2 = x1 + 360;
            int32_t y2 = FirstTextLine + TextLinePitch * k + 72, y1 = y2 - 396;
            addRule(page, x1, y1, x2 - x1, 0);
            addRule(page, x1, y2, x2 - x1, 0);
            addRule(page, x1, y1, 0, y2 - y1);
            addRule(page, x2, y1, 0, y2 - y1);
        } else {
            refuse(path, CurLine, "unknown statement \"" + op + "\"");
        }
    }
    if (page.name.empty()) refuse(path, 1, "the source must begin with page: NAME");
    if (page.textLines < 0) refuse(path, 1, "the source must give text-lines: N");
    if (!page.name.empty() && baseName(path) != page.name + ".pg")
        refuse(path, 1, "page " + page.name + " must be in " + page.name + ".pg");
    return Diags.empty();
}

// ---------------------------------------------------------------- text and rules

// No text of the form may run into a rule or a check box: the box around
// a text run's ink, as the 300-dpi family draws it and less one dot all
// round for the soft edges, must stay off every rule (a rule is drawn one
// dot wider and higher than its size), so that no rule crosses a run even
// between two of its letters. The data lines are not looked at: they print
// in the places the rules leave for them.
void checkTextClearOfRules(const Page &page) {
    constexpr int32_t Dot = 12;  // page units of a 300-dpi dot
    struct Box {
        int32_t x1, y1, x2, y2;  // left, top, right, bottom
        bool meets(const Box &o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
    };
    std::vector<Box> rules;
    std::vector<int> ruleLines;
    for (const Item &r : page.items)
        if (r.rule) {
            rules.push_back(Box{r.x, r.y - r.h - Dot, r.x + r.w + Dot, r.y});
            ruleLines.push_back(r.line);
        }
    for (const Item &t : page.items) {
        if (t.rule || t.shade) continue;
        int32_t gx = t.x;
        std::string text;
        Box ink{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int c : t.codes) {
            if (c < 0) {  // a leader's gap
                gx -= c;
                continue;
            }
            const GlyphInfo &g = Fonts[t.font].glyphs[c];
            text += c == 32 ? std::string(" ") : g.text.empty() ? std::string(1, static_cast<char>(c)) : g.text;
            if (c != 32 && g.present && g.box[0].width > 0) {
                const GlyphBox &b = g.box[0];
                ink.x1 = std::min(ink.x1, gx - b.hoff * Dot);
                ink.x2 = std::max(ink.x2, gx + (b.width - b.hoff) * Dot);
                ink.y1 = std::min(ink.y1, t.y - b.voff * Dot);
                ink.y2 = std::max(ink.y2, t.y + (b.height - b.voff) * Dot);
            }
            gx += c == 32 ? Fonts[t.font].space : g.advance;
        }
        if (ink.x1 >= ink.x2) continue;
        ink = Box{ink.x1 + Dot, ink.y1 + Dot, ink.x2 - Dot, ink.y2 - Dot};
        for (size_t k = 0; k < rules.size(); k++)
            if (ink.meets(rules[k])) {
                refuse(CurFile, t.line,
                       "the text \"" + text + "\" runs into the rule or box of line " + std::to_string(ruleLines[k]));
                break;
            }
    }
}

// ---------------------------------------------------------------- emitting

struct Emitter {
    std::vector<uint8_t> bytes;
    std::vector<int> lineOf;  // source line of each byte
    int32_t x = 0, y = 0;
    int font = -1;
    int line = 0;

    void put(int b) {
        bytes.push_back(static_cast<uint8_t>(b));
        lineOf.push_back(line);
    }
    void word(int32_t v) {
        put(v & 0xFF);
        put((v >> 8) & 0xFF);
    }
    void moveX(int32_t to) {
        int32_t d = to - x;
        if (d == 0) return;
        if (d > 0 && d <= 15)
            put(0x90 | d);
        else if (d < 0 && d >= -15)
            put(0x80 | -d);
        else if (d > 0 && d <= 4095) {
            put(0xC0 | (d >> 8));
            put(d & 0xFF);
        } else if (d < 0 && d >= -4095) {
            put(0xB0 | (-d >> 8));
            put(-d & 0xFF);
        } else {
            put(0xFC);
            word(to);
        }
        x = to;
    }
    // Down to `to`: the first move ends above the first text line, every
    // later one goes at most 600 units, so no move passes two text lines.
    void moveDown(int32_t to) {
        while (y < to) {
            int32_t step = y == 0 && first ? std::min(to, FirstTextLine) : std::min(to, y + TextLinePitch);
            first = false;
            int32_t d = step - y;
            if (d <= 15)
                put(0xA0 | d);
            else if (d <= 4095) {
                put(0xD0 | (d >> 8));
                put(d & 0xFF);
            } else {
                put(0xFD);
                word(step);
            }
            y = step;
        }
    }
    bool first = true;
};

std::vector<uint8_t> emit(const Page &page, std::vector<int> &lineOf) {
    std::vector<Item> items = page.items;
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.y < b.y; });
    Emitter e;
    for (const Item &it : items) {
        e.line = it.line;
        e.moveDown(it.y);
        e.moveX(it.x);
        if (it.rule || it.shade) {
            e.put(it.rule ? 0xFB : 0xFA);
            e.word(it.h);
            e.word(it.w);
            continue;
        }
        if (it.font != e.font) {
            e.put(0xE0 + it.font);
            e.font = it.font;
        }
        for (int c : it.codes) {
            if (c < 0)
                e.moveX(e.x - c);
            else if (c == 32)
                e.moveX(e.x + Fonts[it.font].space);
            else {
                e.put(c);
                e.x += Fonts[it.font].glyphs[c].advance;
            }
        }
    }
    // Past the last text line, so that every line of the page is drawn.
    e.line = 0;
    e.moveDown(FirstTextLine + TextLinePitch * (page.textLines - 1) + 1);
    e.put(0xFF);
    lineOf = e.lineOf;
    return e.bytes;
}

// ---------------------------------------------------------------- checking

struct BandCheck {
    ClassGeometry g;
    int32_t top = FirstRow;
    bool refused = false;
    // Rows r0..r1 and band columns c0..c1 are to be drawn.
    void draw(int r0, int r1, int c0, int c1, int srcLine, int cls) {
        if (refused) return;
        if (c0 < 0 || c1 >= BandDots) {
            refuseOnce(CurFile, srcLine, "draws outside the band across on printer class " + std::to_string(cls));
            refused = true;
            return;
        }
        while (top + BandRows <= r1) top += g.epson ? 24 : r1 - BandRows + 1 - top;
        if (r0 < top) {
            refuseOnce(CurFile, srcLine,
                   "draws above rows already printed on printer class " + std::to_string(cls) + " (row " +
                       std::to_string(r0) + ", band from " + std::to_string(top) + ")");
            refused = true;
        }
    }
};

// Plays the stream as the renderer does and checks it.
void check(const Page &page, const std::vector<uint8_t> &b, const std::vector<int> &lineOf) {
    BandCheck bands[4];
    for (int k = 0; k < 4; k++) bands[k].g = Classes[k];
    int32_t x = 0, y = 0, nextText = FirstTextLine;
    int font = -1, linesDrawn = 0;
    bool ended = false, firstMove = true;
    auto srcLine = [&](size_t at) { return at < lineOf.size() && lineOf[at] ? lineOf[at] : 1; };
    auto glyphAt = [&](int f, int c, int32_t gx, int32_t gy, int line) {
        const GlyphInfo &g = Fonts[f].glyphs[c];
        for (int k = 0; k < 4; k++) {
            const ClassGeometry &cg = Classes[k];
            const GlyphBox &box = g.box[cg.family];
            int X = (gx + cg.xround) / cg.xdiv, Y = (gy * cg.ymul + cg.yround) / cg.ydiv;
            int c0 = X - box.hoff - BandLeft, r0 = Y - box.voff;
            bands[k].draw(r0, r0 + box.height - 1, c0, c0 + box.width - 1, line, k);
        }
    };
    // A text line: the data font's glyphs at columns 0 and 73.
    auto textLine = [&](int32_t ty, int line) {
        for (int c = 33; c <= 126; c++)
            if (Fonts[0].glyphs[c].present) {
                glyphAt(0, c, FirstColumn, ty, line);
                glyphAt(0, c, FirstColumn + ColumnPitch * (TextColumns - 1), ty, line);
            }
    };
    auto moveTo = [&](int32_t to, size_t at) {
        if (to < y) {
            refuseOnce(CurFile, srcLine(at), "a move upward");
            return;
        }
        int passed = 0;
        while (nextText < to) {
            textLine(nextText, srcLine(at));
            nextText += TextLinePitch;
            linesDrawn++;
            passed++;
        }
        if (passed > 1) refuseOnce(CurFile, srcLine(at), "a move passes " + std::to_string(passed) + " text lines");
        if (!firstMove && to - y > TextLinePitch) refuseOnce(CurFile, srcLine(at), "a move of more than 600 units");
        if (firstMove && passed > 0) refuseOnce(CurFile, srcLine(at), "the first move passes a text line");
        firstMove = false;
        y = to;
    };
    for (size_t i = 0; i < b.size() && !ended; i++) {
        int cmd = b[i], n = cmd & 15;
        auto operand = [&](size_t k) { return i + k < b.size() ? b[i + k] : 0; };
        if (cmd < 0x80) {
            if (font < 0 || !Fonts[font].glyphs[cmd].present) {
                refuseOnce(CurFile, srcLine(i), "a glyph the font does not have");
                continue;
            }
            int32_t adv = Fonts[font].glyphs[cmd].advance;
            if (x < 0 || x + adv > RightLimit) refuseOnce(CurFile, srcLine(i), "text beyond 7.9 inches across");
            glyphAt(font, cmd, x, y, srcLine(i));
            x += adv;
        } else if (cmd < 0x90) {
            x -= n;
        } else if (cmd < 0xA0) {
            x += n;
        } else if (cmd < 0xB0) {
            moveTo(y + n, i);
        } else if (cmd < 0xC0) {
            x -= n * 256 + operand(1);
            i++;
        } else if (cmd < 0xD0) {
            x += n * 256 + operand(1);
            i++;
        } else if (cmd < 0xE0) {
            moveTo(y + n * 256 + operand(1), i);
            i++;
        } else if (cmd < 0xFA) {
            font = cmd - 0xE0;
            if (font >= FontCount) refuseOnce(CurFile, srcLine(i), "a font beyond 9");
        } else if (cmd == 0xFA) {
            // The shaded dots: columns from the device column of x up to
            // that of x + w, rows from that of y - h up to that of y.
            int32_t h = operand(1) | operand(2) << 8, w = operand(3) | operand(4) << 8;
            i += 4;
            if (x < 0 || x + w > RightLimit) refuseOnce(CurFile, srcLine(i), "a shaded area beyond 7.9 inches across");
            for (int k = 0; k < 4; k++) {
                const ClassGeometry &cg = Classes[k];
                int X0 = (x + cg.xround) / cg.xdiv, X1 = (x + w + cg.xround) / cg.xdiv;
                int Y0 = ((y - h) * cg.ymul + cg.yround) / cg.ydiv, Y1 = (y * cg.ymul + cg.yround) / cg.ydiv;
                if (X1 > X0 && Y1 > Y0) bands[k].draw(Y0, Y1 - 1, X0 - BandLeft, X1 - 1 - BandLeft, srcLine(i), k);
            }
        } else if (cmd == 0xFB) {
            int32_t h = operand(1) | operand(2) << 8, w = operand(3) | operand(4) << 8;
            i += 4;
            if (x < 0 || x + w > RightLimit) refuseOnce(CurFile, srcLine(i), "a rule beyond 7.9 inches across");
            for (int k = 0; k < 4; k++) {
                const ClassGeometry &cg = Classes[k];
                int X = (x + cg.xround) / cg.xdiv, Y = (y * cg.ymul + cg.yround) / cg.ydiv;
                int W = (w + cg.xround) / cg.xdiv + 1, H = (h * cg.ymul + cg.yround) / cg.ydiv + 1;
                bands[k].draw(Y - H + 1, Y, X - BandLeft, X - BandLeft + W - 1, srcLine(i), k);
            }
        } else if (cmd == 0xFC) {
            x = static_cast<int16_t>(operand(1) | operand(2) << 8);
            i += 2;
        } else if (cmd == 0xFD) {
            moveTo(operand(1) | operand(2) << 8, i);
            i += 2;
        } else if (cmd == 0xFF) {
            ended = true;
            if (i + 1 != b.size()) refuseOnce(CurFile, srcLine(i), "commands after the page end");
        }
    }
    if (!ended) refuseOnce(CurFile, 1, "the page has no end");
    if (linesDrawn < page.textLines)
        refuseOnce(CurFile, 1,
               "the page ends after " + std::to_string(linesDrawn) + " of its " + std::to_string(page.textLines) +
                   " text lines");
}

}  // namespace

int main(int argc, char **argv) {
    std::string metricsPath, outPath;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--metrics" && i + 1 < argc)
            metricsPath = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            outPath = argv[++i];
        else
            sources.push_back(a);
    }
    if (metricsPath.empty() || outPath.empty() || sources.empty()) {
        fprintf(stderr, "usage: pagec --metrics FONTMETRICS.txt --out FILE.cpp PAGE.pg ...\n");
        return 2;
    }
    if (!readMetrics(metricsPath)) {
        printDiags();
        return 1;
    }
    std::vector<uint8_t> images[2];
    bool have[2] = {false, false};
    // The drawn forms, in the order of their sources.
    struct Drawn {
        std::string name;
        std::vector<uint8_t> image;
        std::vector<int> gridLine;
        int textLines;
    };
    std::vector<Drawn> drawn;
    for (const std::string &src : sources) {
        Page page;
        if (!parsePage(src, page)) continue;
        int index = -1;
        for (int k = 0; k < 2; k++)
            if (page.name == PageNames[k]) index = k;
        if (index >= 0 && !page.placeOf.empty()) {
            refuse(src, 1, "the Form 1040 pages take their data lines in order: no place");
            continue;
        }
        std::vector<int> lineOf;
        std::vector<uint8_t> image = emit(page, lineOf);
        CurFile = src;
        check(page, image, lineOf);
        checkTextClearOfRules(page);
        if (index >= 0) {
            images[index] = image;
            have[index] = true;
            continue;
        }
        Drawn d{page.name, image, {}, page.textLines};
        for (int k = 0; k < MaxLayoutLines; k++) {
            int g = k < static_cast<int>(page.placeOf.size()) && page.placeOf[k] >= 0 ? page.placeOf[k] : k;
            if (g >= page.textLines) {
                if (k < static_cast<int>(page.placeOf.size()) && page.placeOf[k] >= 0)
                    refuse(src, 1, "layout line " + std::to_string(k) + " is placed below the page's text lines");
                g = -1;
            }
            d.gridLine.push_back(g);
        }
        drawn.push_back(d);
    }
    for (int k = 0; k < 2; k++)
        if (Diags.empty() && !have[k]) refuse(PageNames[k] + std::string(".pg"), 0, "the page source is missing");
    if (!Diags.empty()) {
        printDiags();
        return 1;
    }
    std::ostringstream out;
    out << "// Generated by tools/pagec from data/graphic/*.pg. Do not edit.\n"
        << "#include \"graphic/drawn.h\"\n#include \"graphic/fontdata.h\"\n\nnamespace {\n";
    auto bytes = [&](const std::string &name, const std::vector<uint8_t> &image) {
        out << "const uint8_t " << name << "[" << image.size() << "] = {";
        for (size_t i = 0; i < image.size(); i++) {
            if (i % 24 == 0) out << "\n   ";
            out << " " << static_cast<int>(image[i]) << ",";
        }
        out << "\n};\n";
    };
    for (int k = 0; k < 2; k++) bytes("Page" + std::to_string(k), images[k]);
    for (size_t k = 0; k < drawn.size(); k++) {
        bytes("Form" + std::to_string(k), drawn[k].image);
        out << "const int8_t Lines" << k << "[" << MaxLayoutLines << "] = {";
        for (int g : drawn[k].gridLine) out << g << ",";
        out << "};\n";
    }
    out << "}  // namespace\n\nconst PageImageData PageImages[PageImageCount] = {\n"
        << "    {Page0, " << images[0].size() << "},\n    {Page1, " << images[1].size() << "},\n};\n";
    out << "\nconst DrawnPageData DrawnPages[] = {\n";
    for (size_t k = 0; k < drawn.size(); k++)
        out << "    {\"" << drawn[k].name << "\", Form" << k << ", " << drawn[k].image.size() << ", "
            << drawn[k].textLines << ", Lines" << k << "},\n";
    out << "    {nullptr, nullptr, 0, 0, nullptr},\n};\n";
    return writeGenerated(outPath, out.str());
}
