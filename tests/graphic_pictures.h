// Test helpers of the graphic Form 1040: a 1-bit picture, decoders that read
// printer output back into pictures as the printers would print it (HP PCL:
// soft fonts with their characters, rectangle fills and raster rows; Epson
// ESC/P: 8-dot bit images at 120 and 240 dpi with paper feed), and 1-bit
// PNG files for the reference pictures.
#pragma once
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> dots;  // one byte a dot, 1 = black

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), dots(static_cast<size_t>(w) * h, 0) {}
    void grow(int h) {
        if (h > height) {
            dots.resize(static_cast<size_t>(width) * h, 0);
            height = h;
        }
    }
    void set(int x, int y) {
        if (x < 0 || x >= width || y < 0) return;
        grow(y + 1);
        dots[static_cast<size_t>(y) * width + x] = 1;
    }
    bool at(int x, int y) const {
        return x >= 0 && x < width && y >= 0 && y < height && dots[static_cast<size_t>(y) * width + x];
    }
    long count() const {
        long n = 0;
        for (uint8_t d : dots) n += d;
        return n;
    }
    // The rows from 0 up to the last with a dot.
    void trim() {
        int last = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                if (dots[static_cast<size_t>(y) * width + x]) last = y + 1;
        dots.resize(static_cast<size_t>(width) * last);
        height = last;
    }
    // A band row of 300 bytes, most significant bit leftmost, as row y.
    void putRow(int y, const uint8_t *bytes, int dotCount) {
        for (int x = 0; x < dotCount; x++)
            if (bytes[x / 8] & (0x80 >> (x % 8))) set(x, y);
    }
};

// Dots that differ, with both pictures seen over the larger of their sizes.
inline long differences(const Picture &a, const Picture &b) {
    long n = 0;
    int w = std::max(a.width, b.width), h = std::max(a.height, b.height);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) n += a.at(x, y) != b.at(x, y);
    return n;
}

// ---------------------------------------------------------------- PCL

// One printed page of a PCL stream: what the soft-font characters and
// black rectangles put on paper (dots from the printer's cursor origin),
// the rectangles filled with a shading, and the raster rows (from the
// raster start).
struct PclShaded {
    int x, y, width, height, percent;
    bool operator==(const PclShaded &) const = default;
};
struct PclPage {
    Picture marks{2600, 0};
    std::vector<PclShaded> shaded;
    Picture raster{2400, 0};
};

struct PclReader {
    struct Glyph {
        int left = 0, top = 0, width = 0, height = 0, delta = 0;  // delta in quarter dots
        std::vector<uint8_t> rows;
    };
    std::map<int, std::map<int, Glyph>> fonts;  // font id -> code -> glyph
    std::map<int, std::vector<uint8_t>> headers;
    std::vector<PclPage> pages{1};
    int fontId = 0, charCode = 0, primary = -1;
    int x = 0, y = 0;  // cursor in dots
    int rectW = 0, rectH = 0, pattern = 0;
    int rasterRow = 0;
    bool rasterOn = false;
    int downloads = 0;     // characters downloaded
    int headerCount = 0;   // font headers downloaded
    std::vector<std::string> unknown;
    struct Printed {
        size_t page;
        int font, code, x, y;
    };
    std::vector<Printed> printed;  // every character put on paper

    // The characters of one font printed on a page, as lines of text: each
    // row of characters in order across, a blank where the gap is wider
    // than a character.
    std::string text(size_t page, int font) const {
        std::map<int, std::map<int, int>> rows;
        for (const Printed &p : printed)
            if (p.page == page && p.font == font) rows[p.y][p.x] = p.code;
        std::string out;
        for (const auto &[yy, row] : rows) {
            int last = -1000;
            for (const auto &[xx, code] : row) {
                if (xx - last > 40) out += ' ';
                out += static_cast<char>(code);
                last = xx;
            }
            out += '\n';
        }
        return out;
    }

    static int be16(const uint8_t *p) { return static_cast<int16_t>(p[0] << 8 | p[1]); }
    static int ube16(const uint8_t *p) { return p[0] << 8 | p[1]; }

    void printChar(int code) {
        auto f = fonts.find(primary);
        if (f == fonts.end()) return;
        auto g = f->second.find(code);
        if (g == f->second.end()) return;
        const Glyph &gl = g->second;
        printed.push_back(Printed{pages.size() - 1, primary, code, x, y});
        int rowBytes = (gl.width + 7) / 8;
        for (int r = 0; r < gl.height; r++)
            for (int c = 0; c < gl.width; c++)
                if (gl.rows[static_cast<size_t>(r) * rowBytes + c / 8] & (0x80 >> (c % 8)))
                    pages.back().marks.set(x + gl.left + c, y - gl.top + r);
        x += gl.delta / 4;
    }

    void read(const std::string &s) {
        size_t i = 0, n = s.size();
        auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
        while (i < n) {
            uint8_t c = byte(i);
            if (c != 27) {
                i++;
                if (c == '\r')
                    x = 0;
                else if (c == '\f')
                    pages.emplace_back();
                else if (c == '\n')
                    y += 50;
                else if (c > 32)
                    printChar(c);
                continue;
            }
            if (i + 1 >= n) break;
            uint8_t p = byte(i + 1);
            if (p == 'E') {  // reset: the fonts are kept here to be looked at
                primary = -1;
                i += 2;
                continue;
            }
            if (p < 33 || p > 47) {
                unknown.push_back(s.substr(i, 2));
                i += 2;
                continue;
            }
            // Parameterised: ESC p [group] (value letter)+, the last letter a capital.
            size_t k = i + 2;
            char group = 0;
            if (k < n && byte(k) >= 96 && byte(k) <= 126) group = static_cast<char>(byte(k++));
            for (;;) {
                size_t start = k;
                while (k < n && (isdigit(byte(k)) || byte(k) == '+' || byte(k) == '-' || byte(k) == '.')) k++;
                if (k >= n) return;
                std::string num = s.substr(start, k - start);
                bool relative = !num.empty() && (num[0] == '+' || num[0] == '-');
                int v = num.empty() ? 0 : atoi(num.c_str());
                char term = static_cast<char>(byte(k++));
                char up = static_cast<char>(toupper(term));
                std::string key = std::string(1, static_cast<char>(p)) + (group ? std::string(1, group) : "") + up;
                if (key == "*pX") {
                    x = relative ? x + v : v;
                } else if (key == "*pY") {
                    y = relative ? y + v : v;
                } else if (key == "*cD") {
                    fontId = v;
                } else if (key == "*cE") {
                    charCode = v;
                } else if (key == "*cA") {
                    rectW = v;
                } else if (key == "*cB") {
                    rectH = v;
                } else if (key == "*cG") {
                    pattern = v;
                } else if (key == "*cP" && v == 2) {
                    pages.back().shaded.push_back(PclShaded{x, y, rectW, rectH, pattern});
                } else if (key == "*cP" && v == 0) {
                    for (int r = 0; r < rectH; r++)
                        for (int q = 0; q < rectW; q++) pages.back().marks.set(x + q, y + r);
                } else if (key == "*cP") {
                    unknown.push_back(s.substr(i, k - i));
                } else if (key == ")sW") {
                    headers[fontId] = std::vector<uint8_t>(s.begin() + static_cast<long>(k),
                                                           s.begin() + static_cast<long>(k + static_cast<size_t>(v)));
                    fonts[fontId];
                    headerCount++;
                    k += static_cast<size_t>(v);
                } else if (key == "(sW") {
                    const uint8_t *d = reinterpret_cast<const uint8_t *>(s.data()) + k;
                    Glyph g;
                    g.left = be16(d + 6);
                    g.top = be16(d + 8);
                    g.width = ube16(d + 10);
                    g.height = ube16(d + 12);
                    g.delta = be16(d + 14);
                    g.rows.assign(d + 16, d + v);
                    fonts[fontId][charCode] = g;
                    downloads++;
                    k += static_cast<size_t>(v);
                } else if (key == "(X") {
                    primary = v;
                } else if (key == "&pX") {
                    for (int q = 0; q < v && k < n; q++) printChar(byte(k++));
                } else if (key == "*rA") {
                    rasterOn = true;
                    rasterRow = 0;
                } else if (key == "*rB") {
                    rasterOn = false;
                } else if (key == "*bW") {
                    PclPage &pg = pages.back();
                    pg.raster.grow(rasterRow + 1);
                    for (int q = 0; q < v * 8 && k + static_cast<size_t>(q / 8) < n; q++)
                        if (byte(k + static_cast<size_t>(q / 8)) & (0x80 >> (q % 8))) pg.raster.set(q, rasterRow);
                    rasterRow++;
                    k += static_cast<size_t>(v);
                }
                if (term >= 'A' && term <= '^') break;  // a capital ends the sequence
            }
            i = k;
        }
    }
};

// ---------------------------------------------------------------- ESC/P

struct EscpReader {
    std::vector<Picture> pages{Picture(2400, 0)};
    int x = 0, y = 0;  // head position: 240-dpi columns, rows
    int maxFeed = 0;   // the largest single ESC J
    std::vector<int> feeds;

    void column(uint8_t b) {
        for (int j = 0; j < 8; j++)
            if (b & (0x80 >> j)) pages.back().set(x, y + 3 * j);
    }
    void read(const std::string &s) {
        size_t i = 0, n = s.size();
        auto byte = [&](size_t k) { return k < n ? static_cast<uint8_t>(s[k]) : 0; };
        while (i < n) {
            uint8_t c = byte(i);
            if (c == '\r') {
                x = 0;
                i++;
            } else if (c == '\f') {
                pages.emplace_back(2400, 0);
                x = y = 0;
                i++;
            } else if (c == 27 && byte(i + 1) == 'J') {
                y += byte(i + 2);
                feeds.push_back(byte(i + 2));
                maxFeed = std::max(maxFeed, static_cast<int>(byte(i + 2)));
                i += 3;
            } else if (c == 27 && (byte(i + 1) == 'L' || byte(i + 1) == 'Z')) {
                int step = byte(i + 1) == 'L' ? 2 : 1;  // 120 or 240 dpi
                int count = byte(i + 2) | byte(i + 3) << 8;
                i += 4;
                for (int k = 0; k < count; k++, x += step) column(byte(i++));
            } else {
                i++;
            }
        }
    }
};

// ---------------------------------------------------------------- PNG

// A picture as a 1-bit greyscale PNG (black dots on white).
inline std::string pngBytes(const Picture &p) {
    auto be32 = [](std::string &s, uint32_t v) {
        for (int k = 3; k >= 0; k--) s += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    auto chunk = [&](std::string &out, const char *type, const std::string &data) {
        be32(out, static_cast<uint32_t>(data.size()));
        std::string body = std::string(type, 4) + data;
        out += body;
        be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(body.data()), static_cast<uInt>(body.size()))));
    };
    int rowBytes = (p.width + 7) / 8;
    std::string raw;
    for (int y = 0; y < p.height; y++) {
        raw += '\0';  // no filter
        for (int b = 0; b < rowBytes; b++) {
            uint8_t v = 0xFF;
            for (int k = 0; k < 8; k++)
                if (p.at(8 * b + k, y)) v = static_cast<uint8_t>(v & ~(0x80 >> k));
            raw += static_cast<char>(v);
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef *>(&packed[0]), &size, reinterpret_cast<const Bytef *>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    be32(ihdr, static_cast<uint32_t>(p.width));
    be32(ihdr, static_cast<uint32_t>(p.height));
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, greyscale
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

inline bool writePng(const Picture &p, const std::string &path) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return false;
    std::string b = pngBytes(p);
    bool ok = fwrite(b.data(), 1, b.size(), f) == b.size();
    return fclose(f) == 0 && ok;
}

// Reads a 1-bit greyscale PNG as writePng writes it.
inline bool readPng(const std::string &path, Picture &p) {
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string s;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    if (s.size() < 33 || s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    auto be32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(s[at]) << 24 | static_cast<uint8_t>(s[at + 1]) << 16 |
                                     static_cast<uint8_t>(s[at + 2]) << 8 | static_cast<uint8_t>(s[at + 3]));
    };
    size_t at = 8;
    uint32_t w = 0, h = 0;
    std::string idat;
    while (at + 8 <= s.size()) {
        uint32_t len = be32(at);
        std::string type = s.substr(at + 4, 4);
        if (at + 12 + len > s.size()) return false;
        if (type == "IHDR") {
            w = be32(at + 8);
            h = be32(at + 12);
            if (s[at + 16] != 1 || s[at + 17] != 0) return false;
        } else if (type == "IDAT") {
            idat += s.substr(at + 8, len);
        }
        at += 12 + len;
    }
    int rowBytes = static_cast<int>((w + 7) / 8);
    uLongf size = static_cast<uLongf>((rowBytes + 1) * static_cast<long>(h));
    std::string raw(size, '\0');
    if (uncompress(reinterpret_cast<Bytef *>(&raw[0]), &size, reinterpret_cast<const Bytef *>(idat.data()),
                   static_cast<uLong>(idat.size())) != Z_OK)
        return false;
    p = Picture(static_cast<int>(w), static_cast<int>(h));
    for (uint32_t y = 0; y < h; y++) {
        if (raw[y * (rowBytes + 1)] != 0) return false;  // only unfiltered rows are written
        for (uint32_t x = 0; x < w; x++)
            if (!(static_cast<uint8_t>(raw[y * (rowBytes + 1) + 1 + x / 8]) & (0x80 >> (x % 8))))
                p.set(static_cast<int>(x), static_cast<int>(y));
    }
    return true;
}
