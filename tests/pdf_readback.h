// Test helpers that read a PDF back with poppler-utils: its words with their
// boxes (pdftotext -bbox), a page rendered as a 1-bit picture (pdftoppm),
// a page in levels of grey, and the text of each page.
#pragma once
#include <cctype>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/files.h"
#include "tests/graphic_pictures.h"

inline bool havePopplerTools() {
    return system("command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1 && "
                  "command -v pdffonts >/dev/null 2>&1") == 0;
}

struct PdfWord {
    int page;  // from 1
    double xMin, yMin, xMax, yMax;  // points from the top left
    std::string text;
};

inline std::vector<PdfWord> pdfWords(const std::string &pdf) {
    std::string html = runCommand("pdftotext -bbox '" + pdf + "' - 2>/dev/null").output;
    std::vector<PdfWord> out;
    static const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    int page = 0;
    size_t at = 0;
    while (at < html.size()) {
        size_t pg = html.find("<page ", at), wd = html.find("<word ", at);
        if (wd == std::string::npos) break;
        if (pg != std::string::npos && pg < wd) {
            page++;
            at = pg + 1;
            continue;
        }
        size_t end = html.find("</word>", wd);
        std::smatch m;
        std::string one = html.substr(wd, end + 7 - wd);
        if (std::regex_match(one, m, word))
            out.push_back(PdfWord{page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
        at = end + 1;
    }
    return out;
}

// Page `page` (from 1) rendered by pdftoppm with `mode` (-mono, -gray) at
// dpi dots per inch: the netpbm file's bytes, its header's fields (magic,
// width, height and, for grey, the top level) and where its dots begin;
// no fields when it cannot be rendered.
struct RenderedPage {
    std::string bytes;
    std::vector<std::string> fields;
    size_t dots = 0;
};
inline RenderedPage renderPage(const std::string &pdf, int page, int dpi, const char *mode, size_t fieldCount) {
    std::string out = pdf + "-render" + mode;
    std::string cmd = std::string("pdftoppm ") + mode + " -r " + std::to_string(dpi) + " -f " +
                      std::to_string(page) + " -l " + std::to_string(page) + " -singlefile '" + pdf + "' '" + out +
                      "'";
    RenderedPage r;
    if (system(cmd.c_str()) != 0) return r;
    r.bytes = readBytes(out + (std::string(mode) == "-mono" ? ".pbm" : ".pgm"));
    const std::string &b = r.bytes;
    size_t at = 0;
    while (r.fields.size() < fieldCount && at < b.size()) {
        while (at < b.size() && isspace(static_cast<unsigned char>(b[at]))) at++;
        if (at < b.size() && b[at] == '#') {
            while (at < b.size() && b[at] != '\n') at++;
            continue;
        }
        size_t start = at;
        while (at < b.size() && !isspace(static_cast<unsigned char>(b[at]))) at++;
        r.fields.push_back(b.substr(start, at - start));
    }
    r.dots = at + 1;
    return r;
}

// Page `page` (from 1) at dpi dots per inch, dark dots set.
inline Picture pdfPicture(const std::string &pdf, int page, int dpi) {
    RenderedPage r = renderPage(pdf, page, dpi, "-mono", 3);
    Picture p;
    if (r.fields.size() < 3 || r.fields[0] != "P4") return p;
    int w = atoi(r.fields[1].c_str()), h = atoi(r.fields[2].c_str());
    size_t rowBytes = (static_cast<size_t>(w) + 7) / 8;
    if (r.bytes.size() < r.dots + rowBytes * static_cast<size_t>(h)) return p;
    p = Picture(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (static_cast<uint8_t>(r.bytes[r.dots + static_cast<size_t>(y) * rowBytes + x / 8]) & (0x80 >> (x % 8)))
                p.set(x, y);
    return p;
}

// Page `page` (from 1) at dpi dots per inch in 256 levels of grey (0 black,
// 255 white), one byte a dot; empty when it cannot be rendered.
struct GreyPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> levels;
    int at(int x, int y) const {
        return x >= 0 && x < width && y >= 0 && y < height ? levels[static_cast<size_t>(y) * width + x] : 255;
    }
};

inline GreyPicture pdfGreyPicture(const std::string &pdf, int page, int dpi) {
    RenderedPage r = renderPage(pdf, page, dpi, "-gray", 4);
    GreyPicture p;
    if (r.fields.size() < 4 || r.fields[0] != "P5" || r.fields[3] != "255") return p;
    int w = atoi(r.fields[1].c_str()), h = atoi(r.fields[2].c_str());
    size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (r.bytes.size() < r.dots + size) return p;
    p.width = w;
    p.height = h;
    p.levels.assign(r.bytes.begin() + static_cast<long>(r.dots), r.bytes.begin() + static_cast<long>(r.dots + size));
    return p;
}
