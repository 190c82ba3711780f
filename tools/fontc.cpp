// Font compiler: data/graphic/FONTS.fnt -> generated/graphic_fonts.cpp with
// the glyph records of the ten fonts in each of the three printer
// resolutions, rendered from the DejaVu outline fonts with FreeType and
// packed in the PK run encoding, and a metrics file that the page-image
// compiler reads (advances, glyph boxes, what each code stands for).
// A source or glyph the records cannot hold stops the build with
// "file:line: message".
//
// Usage: fontc --fontdir DIR --out FILE.cpp --metrics FILE.txt SOURCE.fnt
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/pk_pack.h"
#include "tools/source_text.h"

using namespace source_text;

namespace {

constexpr int FamilyCount = 3;
constexpr int FontCount = 10;
constexpr int TallestGlyph = 71;  // rows; the band keeps room above and below it
constexpr int PageUnitsPerInch = 3600;

struct Family {
    int dpiX = 0, dpiY = 0;
    int line = 0;
};

struct CodeDef {
    uint32_t codePoint;  // rendered character
    std::string text;    // what the code stands for in page sources (UTF-8)
    int line;
};

struct FontDef {
    bool defined = false;
    std::string file;
    double size = 0;   // points
    int advance = -1;  // fixed advance in page units, or -1
    std::map<int, CodeDef> codes;
    int line = 0;
};

struct Glyph {
    int width = 0, height = 0, hoff = 0, voff = 0;
    std::vector<uint8_t> raster;  // packed, first byte included
};

std::string SourcePath;

std::string utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string hexText(const std::string &s) {
    std::string out;
    char b[3];
    for (unsigned char c : s) {
        snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}

std::vector<std::string> words(const std::string &line, std::string &quoted) {
    std::vector<std::string> w;
    quoted.clear();
    std::string cur;
    bool inQuote = false, hadQuote = false;
    for (char c : line) {
        if (inQuote) {
            if (c == '"') {
                inQuote = false;
                continue;
            }
            quoted += c;
            continue;
        }
        if (c == '#') break;
        if (c == '"') {
            inQuote = hadQuote = true;
            continue;
        }
        if (isspace(static_cast<unsigned char>(c))) {
            if (!cur.empty()) w.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) w.push_back(cur);
    if (hadQuote) w.push_back("\"");
    return w;
}

bool parseNumber(const std::string &s, double &out) {
    char *end = nullptr;
    out = strtod(s.c_str(), &end);
    return !s.empty() && end && *end == 0;
}

bool parseCodePoint(const std::string &s, uint32_t &out) {
    if (s.size() < 3 || (s[0] != 'U' && s[0] != 'u') || s[1] != '+') return false;
    char *end = nullptr;
    unsigned long v = strtoul(s.c_str() + 2, &end, 16);
    if (!end || *end || v == 0 || v > 0x10FFFF) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool parseSource(const std::string &path, Family (&families)[FamilyCount], FontDef (&fonts)[FontCount]) {
    std::vector<std::string> lines;
    if (!readLines(path, lines)) {
        refuse(path, 0, "cannot read the font source");
        return false;
    }
    int current = -1;
    for (size_t i = 0; i < lines.size(); i++) {
        int ln = static_cast<int>(i) + 1;
        std::string quoted;
        std::vector<std::string> w = words(lines[i], quoted);
        if (w.empty()) continue;
        if (w[0] == "family") {
            int n, dx, dy;
            if (w.size() != 4 || !parseInt(w[1], n, 1) || n >= FamilyCount || !parseInt(w[2], dx, 3) ||
                !parseInt(w[3], dy, 3) || dx == 0 || dy == 0) {
                refuse(path, ln, "expected: family N DPI-ACROSS DPI-DOWN (N 0-2)");
                continue;
            }
            families[n] = Family{dx, dy, ln};
            current = -1;
        } else if (w[0] == "font") {
            int n;
            double size;
            if (w.size() < 4 || !parseInt(w[1], n, 1) || !parseNumber(w[3], size) || size <= 0 || size > 72) {
                refuse(path, ln, "expected: font N FILE.ttf POINTS [advance UNITS]");
                current = -1;
                continue;
            }
            if (fonts[n].defined) refuse(path, ln, "font " + w[1] + " is defined twice");
            fonts[n] = FontDef();
            fonts[n].defined = true;
            fonts[n].file = w[2];
            fonts[n].size = size;
            fonts[n].line = ln;
            if (w.size() == 6 && w[4] == "advance") {
                int adv;
                if (!parseInt(w[5], adv, 5) || adv <= 0 || adv > 0x7FFF)
                    refuse(path, ln, "the advance must be 1 to 32767 page units");
                else
                    fonts[n].advance = adv;
            } else if (w.size() != 4) {
                refuse(path, ln, "expected: font N FILE.ttf POINTS [advance UNITS]");
            }
            current = n;
        } else if (w[0] == "glyphs" || w[0] == "code") {
            if (current < 0) {
                refuse(path, ln, "\"" + w[0] + "\" outside a font");
                continue;
            }
            FontDef &f = fonts[current];
            if (w[0] == "glyphs") {
                size_t dash = w.size() == 2 ? w[1].find('-') : std::string::npos;
                int a, b;
                if (dash == std::string::npos || !parseInt(w[1].substr(0, dash), a, 3) ||
                    !parseInt(w[1].substr(dash + 1), b, 3) || a < 33 || b > 126 || a > b) {
                    refuse(path, ln, "expected: glyphs FIRST-LAST within 33-126 (the space is never drawn)");
                    continue;
                }
                for (int c = a; c <= b; c++) {
                    if (f.codes.count(c)) refuse(path, ln, "code " + std::to_string(c) + " is given twice");
                    f.codes[c] = CodeDef{static_cast<uint32_t>(c), std::string(1, static_cast<char>(c)), ln};
                }
            } else {
                int c;
                uint32_t cp;
                bool hasText = !w.empty() && w.back() == "\"";
                size_t n = w.size() - (hasText ? 1 : 0);
                if (n != 3 || !parseInt(w[1], c, 3) || c < 1 || c > 126 || c == 32 || !parseCodePoint(w[2], cp)) {
                    refuse(path, ln, "expected: code N U+XXXX [\"TEXT\"] with N 1-126, not 32");
                    continue;
                }
                if (f.codes.count(c)) refuse(path, ln, "code " + std::to_string(c) + " is given twice");
                std::string text = hasText ? quoted : utf8(cp);
                if (text.empty()) refuse(path, ln, "the text of a code cannot be empty");
                f.codes[c] = CodeDef{cp, text, ln};
            }
        } else {
            refuse(path, ln, "unknown statement \"" + w[0] + "\"");
        }
    }
    for (int i = 0; i < FamilyCount; i++)
        if (!families[i].dpiX) refuse(path, 0, "family " + std::to_string(i) + " is missing");
    for (int i = 0; i < FontCount; i++)
        if (!fonts[i].defined) refuse(path, 0, "font " + std::to_string(i) + " is missing");
    if (fonts[0].defined && fonts[0].advance < 0) refuse(path, fonts[0].line, "font 0 needs a fixed advance");
    if (fonts[0].defined)
        for (int c = 33; c <= 126; c++)
            if (!fonts[0].codes.count(c)) {
                refuse(path, fonts[0].line, "font 0 needs every glyph from 33 to 126");
                break;
            }
    return Diags.empty();
}

// Renders one glyph in one resolution; false after refusing it.
bool render(FT_Face face, const FontDef &f, const CodeDef &code, int codeNumber, const Family &fam, Glyph &g) {
    std::string what = "font glyph " + std::to_string(codeNumber) + " (U+" + [&] {
        char b[16];
        snprintf(b, sizeof b, "%04X", code.codePoint);
        return std::string(b);
    }() + ") at " + std::to_string(fam.dpiX) + "x" + std::to_string(fam.dpiY) + " dpi";
    FT_UInt index = FT_Get_Char_Index(face, code.codePoint);
    if (!index) {
        refuse(SourcePath, code.line, what + ": " + f.file + " has no such character");
        return false;
    }
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::llround(f.size * 64)), static_cast<FT_UInt>(fam.dpiX),
                         static_cast<FT_UInt>(fam.dpiY)) ||
        FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) {
        refuse(SourcePath, code.line, what + ": FreeType cannot render it");
        return false;
    }
    const FT_Bitmap &bm = face->glyph->bitmap;
    int rows = static_cast<int>(bm.rows), cols = static_cast<int>(bm.width);
    auto dot = [&](int r, int c) {
        const unsigned char *row = bm.buffer + static_cast<long>(r) * bm.pitch;
        return (row[c >> 3] >> (7 - (c & 7))) & 1;
    };
    int top = rows, bottom = -1, left = cols, right = -1;
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++)
            if (dot(r, c)) {
                top = std::min(top, r);
                bottom = std::max(bottom, r);
                left = std::min(left, c);
                right = std::max(right, c);
            }
    if (bottom < 0) {
        refuse(SourcePath, code.line, what + ": renders no dots at " + std::to_string(f.size) + " points");
        return false;
    }
    g.width = right - left + 1;
    g.height = bottom - top + 1;
    g.hoff = -(face->glyph->bitmap_left + left);
    g.voff = face->glyph->bitmap_top - top;
    bool ok = true;
    if (g.width > 255) {
        refuse(SourcePath, code.line, what + ": " + std::to_string(g.width) + " dots wide, the record holds 255");
        ok = false;
    }
    if (g.height > TallestGlyph) {
        refuse(SourcePath, code.line,
               what + ": " + std::to_string(g.height) + " rows high, the band allows " + std::to_string(TallestGlyph));
        ok = false;
    }
    if (g.hoff < -128 || g.hoff > 127 || g.voff < -128 || g.voff > 127) {
        refuse(SourcePath, code.line, what + ": its offsets do not fit a signed byte");
        ok = false;
    }
    if (!ok) return false;
    std::vector<pk_pack::Row> bits(static_cast<size_t>(g.height), pk_pack::Row(static_cast<size_t>(g.width)));
    for (int r = 0; r < g.height; r++)
        for (int c = 0; c < g.width; c++) bits[r][c] = dot(top + r, left + c) != 0;
    g.raster = pk_pack::pack(bits);
    if (g.raster.size() > 255) {
        refuse(SourcePath, code.line,
               what + ": its packed raster takes " + std::to_string(g.raster.size()) + " bytes, the record holds 255");
        return false;
    }
    return true;
}

int advanceUnits(FT_Face face, uint32_t codePoint, double size) {
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    FT_Fixed adv = 0;
    if (!index || FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &adv)) return -1;
    // Points are 1/72 inch: PageUnitsPerInch / 72 = 50 page units to the point.
    return static_cast<int>(std::lround(static_cast<double>(adv) * size * (PageUnitsPerInch / 72.0) / face->units_per_EM));
}

void put16(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

int main(int argc, char **argv) {
    std::string fontDir, outPath, metricsPath;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--fontdir" && i + 1 < argc)
            fontDir = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            outPath = argv[++i];
        else if (a == "--metrics" && i + 1 < argc)
            metricsPath = argv[++i];
        else
            SourcePath = a;
    }
    if (fontDir.empty() || outPath.empty() || metricsPath.empty() || SourcePath.empty()) {
        fprintf(stderr, "usage: fontc --fontdir DIR --out FILE.cpp --metrics FILE.txt SOURCE.fnt\n");
        return 2;
    }
    Family families[FamilyCount];
    FontDef fonts[FontCount];
    if (!parseSource(SourcePath, families, fonts)) {
        printDiags();
        return 1;
    }
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) {
        fprintf(stderr, "%s:0: FreeType does not start\n", SourcePath.c_str());
        return 1;
    }
    // FreeType and every face opened are let go on the way out.
    struct Release {
        FT_Library lib;
        ~Release() { FT_Done_FreeType(lib); }
    } release{lib};
    FT_Face faces[FontCount] = {};
    for (int i = 0; i < FontCount; i++) {
        std::string path = fontDir + "/" + fonts[i].file;
        if (FT_New_Face(lib, path.c_str(), 0, &faces[i])) refuse(SourcePath, fonts[i].line, "cannot open " + path);
    }
    if (!Diags.empty()) {
        printDiags();
        return 1;
    }

    // The glyphs, then each family's bytes: the font table (10 entries of
    // 6 bytes and a 0 word), then per font its glyph table of 128 offsets
    // and its glyph records. Offsets are 16-bit from the family's start.
    std::ostringstream metrics;
    std::vector<uint8_t> blobs[FamilyCount];
    std::vector<std::vector<Glyph>> glyphs(FontCount * FamilyCount, std::vector<Glyph>(128));
    std::vector<std::vector<int>> advances(FontCount, std::vector<int>(128, -1));
    for (int f = 0; f < FontCount; f++) {
        int space = advanceUnits(faces[f], ' ', fonts[f].size);
        metrics << "space " << f << " " << (fonts[f].advance > 0 ? fonts[f].advance : space) << "\n";
        for (const auto &[c, def] : fonts[f].codes) {
            int adv = fonts[f].advance > 0 ? fonts[f].advance : advanceUnits(faces[f], def.codePoint, fonts[f].size);
            if (adv <= 0 || adv > 0x7FFF) {
                refuse(SourcePath, def.line, "code " + std::to_string(c) + ": its advance does not fit 15 bits");
                continue;
            }
            advances[f][c] = adv;
            metrics << "glyph " << f << " " << c << " " << adv << " " << hexText(def.text);
            for (int fam = 0; fam < FamilyCount; fam++) {
                Glyph &g = glyphs[fam * FontCount + f][c];
                if (!render(faces[f], fonts[f], def, c, families[fam], g)) continue;
                metrics << " " << g.width << " " << g.height << " " << g.hoff << " " << g.voff;
            }
            metrics << "\n";
        }
    }
    if (!Diags.empty()) {
        printDiags();
        return 1;
    }
    for (int fam = 0; fam < FamilyCount; fam++) {
        std::vector<uint8_t> &b = blobs[fam];
        b.assign(FontCount * 6 + 2, 0);
        for (int f = 0; f < FontCount; f++) {
            size_t table = b.size();
            b.resize(table + 256, 0);
            int baseline = 0, below = 0, cellWidth = 0;
            for (int c = 0; c < 128; c++) {
                const Glyph &g = glyphs[fam * FontCount + f][c];
                if (g.raster.empty()) continue;
                baseline = std::max(baseline, g.voff);
                below = std::max(below, g.height - g.voff);
                cellWidth = std::max(cellWidth, g.width);
                size_t at = b.size();
                put16(b, table + 2 * static_cast<size_t>(c), static_cast<uint32_t>(at));
                b.push_back(static_cast<uint8_t>(g.height));
                b.push_back(static_cast<uint8_t>(g.width));
                b.push_back(static_cast<uint8_t>(static_cast<int8_t>(g.hoff)));
                b.push_back(static_cast<uint8_t>(static_cast<int8_t>(g.voff)));
                b.push_back(static_cast<uint8_t>(advances[f][c] & 0xFF));
                b.push_back(static_cast<uint8_t>(advances[f][c] >> 8));
                b.push_back(static_cast<uint8_t>(g.raster.size()));
                b.insert(b.end(), g.raster.begin(), g.raster.end());
            }
            int cellHeight = baseline + below;
            if (cellWidth > 255 || cellHeight > 255)
                refuse(SourcePath, fonts[f].line, "font " + std::to_string(f) + ": its cell does not fit the font table");
            put16(b, static_cast<size_t>(f) * 6, static_cast<uint32_t>(table));
            b[f * 6 + 2] = static_cast<uint8_t>(baseline);
            b[f * 6 + 3] = static_cast<uint8_t>(cellWidth);
            b[f * 6 + 4] = static_cast<uint8_t>(cellHeight);
            b[f * 6 + 5] = 0;
        }
        if (b.size() > 0xFFFF)
            refuse(SourcePath, families[fam].line,
                   "family " + std::to_string(fam) + ": " + std::to_string(b.size()) +
                       " bytes, more than 16-bit offsets reach");
    }
    if (!Diags.empty()) {
        printDiags();
        return 1;
    }

    std::ostringstream out;
    out << "// Generated by tools/fontc from data/graphic/FONTS.fnt. Do not edit.\n"
        << "#include \"graphic/fontdata.h\"\n\nnamespace {\n";
    for (int fam = 0; fam < FamilyCount; fam++) {
        out << "const uint8_t Family" << fam << "[" << blobs[fam].size() << "] = {";
        for (size_t i = 0; i < blobs[fam].size(); i++) {
            if (i % 24 == 0) out << "\n   ";
            out << " " << static_cast<int>(blobs[fam][i]) << ",";
        }
        out << "\n};\n";
    }
    out << "}  // namespace\n\nconst FontFamilyData FontFamilies[FontFamilyCount] = {\n";
    for (int fam = 0; fam < FamilyCount; fam++)
        out << "    {Family" << fam << ", " << blobs[fam].size() << ", " << families[fam].dpiX << ", "
            << families[fam].dpiY << "},\n";
    out << "};\n\nconst FontOutline FontOutlines[GraphicFontCount] = {\n";
    for (int f = 0; f < FontCount; f++) {
        out << "    {\"" << fontDir << "/" << fonts[f].file << "\", " << std::lround(fonts[f].size * 1000) << ", {";
        for (int c = 0; c < 128; c++) {
            if (c % 16 == 0) out << "\n        ";
            auto it = fonts[f].codes.find(c);
            out << (it == fonts[f].codes.end() ? 0u : it->second.codePoint) << ",";
        }
        out << "}},\n";
    }
    out << "};\n";
    if (writeGenerated(metricsPath, metrics.str())) return 1;
    return writeGenerated(outPath, out.str());
}
