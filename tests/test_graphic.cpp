// The graphic Form 1040: the page player and its grid, the raster band, the
// LaserJet, DeskJet and Epson output read back by the decoders of
// tests/graphic_pictures.h and compared with what the renderer drew, the
// height of the pages on paper of every class against the others, shaded
// areas on every class, the reference pictures and printer streams of both
// pages, the PK packing of the font compiler against the decoder, and the
// refusals of the compilers.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>

#include "graphic/device.h"
#include "graphic/fontdata.h"
#include "graphic/glyphs.h"
#include "graphic/graphic.h"
#include "print/printers.h"
#include "tests/files.h"
#include "tests/graphic_pictures.h"
#include "tools/pk_pack.h"

namespace {

// ---------------------------------------------------------------- capture

std::string Stream;
std::vector<Picture> Drawn;  // per page, what the band transmitted

void captureBytes(const uint8_t *b, size_t n) { Stream.append(reinterpret_cast<const char *>(b), n); }
void captureRow(int row, const uint8_t *bytes) {
    if (Drawn.empty()) Drawn.emplace_back(BandDots, 0);
    Drawn.back().putRow(row - FirstPageRow, bytes, BandDots);
}

using Lines = std::vector<std::string>;

// The data lines of both pages of the IRS (data-only) copy of the golden
// return of the print tests: what the layouts print over the page images.
std::vector<Lines> goldenDataLines() {
    std::string t = readBytes(std::string(ORVATA_TEST_DATA) + "/golden/F1040_IRS.TXT");
    std::vector<Lines> pages(1);
    std::string line;
    for (size_t i = 0; i < t.size(); i++) {
        char c = t[i];
        if (c == 27) {  // the bold codes of the IBM ProPrinter: ESC E, ESC F, ESC - 0
            i += t[i + 1] == '-' ? 2 : 1;
            continue;
        }
        if (c == '\r') continue;
        if (c == '\n' || c == '\f') {
            pages.back().push_back(line.size() > 5 ? line.substr(5) : "");
            line.clear();
            if (c == '\f') pages.emplace_back();
            continue;
        }
        line += c;
    }
    pages.resize(2);
    return pages;
}

void drawLine(const std::string &l) {
    uint16_t cells[81] = {};
    int n = 0;
    for (; n < static_cast<int>(l.size()) && n < 80; n++) cells[n] = static_cast<uint8_t>(l[n]);
    DrawTextLine(cells, n);
}

class Graphic : public ::testing::Test {
  protected:
    void (*savedOut)(const uint8_t *, size_t) = GraphicOut;
    void SetUp() override {
        Stream.clear();
        Drawn.clear();
        GraphicOut = captureBytes;
        BandRowSeen = captureRow;
    }
    void TearDown() override {
        EndGraphicRun();
        BandRowSeen = nullptr;
        GraphicOut = savedOut;
    }
    // A run of the given pages (page numbers in the run, each with its lines).
    void run(int cls, const std::vector<int> &pages, const std::vector<Lines> &lines) {
        ASSERT_TRUE(StartGraphicRun(cls));
        for (size_t p = 0; p < pages.size(); p++) {
            Drawn.emplace_back(BandDots, 0);
            BeginGraphicPage(pages[p]);
            if (p < lines.size())
                for (const std::string &l : lines[p]) drawLine(l);
            FinishGraphicPage();
        }
        EndGraphicRun();
    }
    // One page from a test image, with data lines.
    void runImage(int cls, const std::vector<uint8_t> &image, const Lines &lines = {}) {
        ASSERT_TRUE(StartGraphicRun(cls));
        Drawn.emplace_back(BandDots, 0);
        beginGraphicImage(image.data(), static_cast<uint32_t>(image.size()));
        for (const std::string &l : lines) drawLine(l);
        FinishGraphicPage();
        EndGraphicRun();
    }
};

// Commands of a test image.
void down(std::vector<uint8_t> &b, int to) {
    b.push_back(0xFD);
    b.push_back(static_cast<uint8_t>(to & 0xFF));
    b.push_back(static_cast<uint8_t>(to >> 8));
}
void atX(std::vector<uint8_t> &b, int x) {
    b.push_back(0xFC);
    b.push_back(static_cast<uint8_t>(x & 0xFF));
    b.push_back(static_cast<uint8_t>((x >> 8) & 0xFF));
}
void rule(std::vector<uint8_t> &b, int h, int w) {
    b.insert(b.end(), {0xFB, static_cast<uint8_t>(h & 0xFF), static_cast<uint8_t>(h >> 8),
                       static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)});
}

size_t countOf(const std::string &hay, const std::string &needle) {
    size_t n = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) n++;
    return n;
}

// Rows of a picture that hold a dot.
std::set<int> rowsWithDots(const Picture &p) {
    std::set<int> rows;
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++)
            if (p.at(x, y)) {
                rows.insert(y);
                break;
            }
    return rows;
}

}  // namespace

// ---------------------------------------------------------------- the grid

TEST_F(Graphic, ABlankLineDrawsNothingButAdvancesTheGrid) {
    // An image that only moves down past three text lines, 600 at a time.
    std::vector<uint8_t> img;
    down(img, 1200);
    for (int y = 1800; y <= 3600; y += 600) down(img, y);
    img.push_back(0xFF);
    runImage(PRINTER_DESKJET, img, {"", "I"});
    GlyphRef g;
    ASSERT_TRUE(findGlyph(0, 0, 'I', g));
    // Line 1 lies at 1728 + 600: device row (2328 + 6) / 12 = 194.
    int top = 194 - g.voff - FirstPageRow;
    std::set<int> want;
    for (int r = 0; r < g.height; r++) want.insert(top + r);
    EXPECT_EQ(rowsWithDots(Drawn[0]), want);
}

TEST_F(Graphic, ColumnsZeroAndSeventyThreeOnTheLaserJet) {
    std::vector<uint8_t> img;
    down(img, 1000);
    down(img, 1600);
    down(img, 2200);
    img.push_back(0xFF);
    runImage(PRINTER_LASERJET, img, {"A" + std::string(72, ' ') + "A"});
    // Column 0 at x = 1800: device column (1800 + 6) / 12 = 150, sent as
    // 150 - 58; line 0 at y = 1728: row 144, sent as 144 - 66. Column 73 at
    // x = 28080, column 2340: after the first A (28 dots) a move of 2162.
    size_t first = Stream.find("\033*p92x78Y");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(Stream.find("\033*p+2162XA", first), std::string::npos) << "the second A, already downloaded";
    PclReader r;
    r.read(Stream);
    ASSERT_EQ(r.printed.size(), 2u);
    EXPECT_EQ(r.printed[0].x, 92);
    EXPECT_EQ(r.printed[1].x, 92 + 2190);
}

TEST_F(Graphic, ARuleTwentyFourDotsWideSetsAllTwentyFourDots) {
    std::vector<uint8_t> img;
    down(img, 1200);
    atX(img, 1200);  // device column 100, band column 39
    rule(img, 0, 23 * 12);
    img.push_back(0xFF);
    runImage(PRINTER_DESKJET, img);
    const Picture &p = Drawn[0];
    int row = 100 - FirstPageRow;
    for (int x = 0; x < BandDots; x++) EXPECT_EQ(p.at(x, row), x >= 39 && x < 63) << x;
    EXPECT_EQ(p.count(), 24);
}

TEST_F(Graphic, AGlyphPartlyLeftOfBandColumnZeroLosesOnlyThoseDots) {
    GlyphRef g;
    ASSERT_TRUE(findGlyph(0, 0, 'W', g));
    // The W drawn with its left edge 3 dots left of band column 0, and
    // again 100 dots further right.
    auto image = [&](int leftEdge) {
        std::vector<uint8_t> img;
        down(img, 1200);
        atX(img, (BandLeft + leftEdge + g.hoff) * 12);
        img.push_back(0xE0);
        img.push_back('W');
        img.push_back(0xFF);
        return img;
    };
    runImage(PRINTER_DESKJET, image(-3));
    runImage(PRINTER_DESKJET, image(97));
    const Picture &cut = Drawn[0], &whole = Drawn[1];
    long lost = 0;
    for (int y = 0; y < whole.height; y++)
        for (int x = 0; x < g.width; x++) {
            bool dot = whole.at(97 + x, y);  // the whole glyph from its left edge
            if (x < 3)
                lost += dot;
            else
                EXPECT_EQ(cut.at(x - 3, y), dot) << x << "," << y;
        }
    EXPECT_GT(lost, 0) << "the W has dots in its first three columns";
    EXPECT_EQ(cut.count() + lost, whole.count());
}

TEST_F(Graphic, PagesOneAndTwoThenTwoAgainEachFromTheStartOfItsImage) {
    run(PRINTER_DESKJET, {1, 2, 3}, {});
    ASSERT_EQ(Drawn.size(), 3u);
    EXPECT_GT(Drawn[0].count(), 10000);
    EXPECT_GT(differences(Drawn[0], Drawn[1]), 10000) << "page 1 and page 2 differ";
    EXPECT_EQ(differences(Drawn[1], Drawn[2]), 0) << "a third page draws the page-2 image again";
    EXPECT_EQ(countOf(Stream, "\033*rB\r\f"), 3u);
}

// ---------------------------------------------------------------- LaserJet

TEST_F(Graphic, TheLaserJetDownloadsEachGlyphOncePerRun) {
    std::vector<Lines> data = {{"AAA  AAA", "fifi"}, {"AAA", "A"}};
    run(PRINTER_LASERJET, {1, 2}, data);
    EXPECT_EQ(countOf(Stream, "\033*c0d65E"), 1u) << "the data font's A, on both pages";
    PclReader r;
    r.read(Stream);
    ASSERT_EQ(r.pages.size(), 3u);  // two pages and what follows the last form feed
    std::set<std::pair<int, int>> used;
    for (const auto &p : r.printed) used.insert({p.font, p.code});
    EXPECT_EQ(r.downloads, static_cast<int>(used.size())) << "one download for each glyph used";
    EXPECT_EQ(r.headerCount, 10) << "each of the ten fonts once";
    // Page 2 sends nothing that page 1 sent.
    size_t page2 = Stream.find("\r\f");
    std::set<std::string> onPage1;
    // Each font header ("*c<f>d4F") and glyph ("*c<f>d<c>E") command whole.
    auto command = [](size_t at) { return Stream.substr(at, Stream.find_first_of("EFP", at) + 1 - at); };
    for (size_t at = Stream.find("\033*c"); at < page2; at = Stream.find("\033*c", at + 1)) onPage1.insert(command(at));
    for (size_t at = Stream.find("\033*c", page2); at != std::string::npos; at = Stream.find("\033*c", at + 1)) {
        std::string cmd = command(at);
        if (cmd.back() == 'P') continue;  // a rectangle
        EXPECT_EQ(onPage1.count(cmd), 0u) << "sent again on page 2: " << cmd.substr(1);
    }
}

TEST_F(Graphic, LigaturesAreSentAsTransparentDataAndSoftFontsSelectedFirst) {
    run(PRINTER_LASERJET, {1}, {});
    // "fi" of "first name" in font 3 is code 12, which a printer would take
    // for a form feed unless it comes as one byte of transparent data.
    EXPECT_NE(Stream.find("\033&p1X\x0c"), std::string::npos);
    size_t at = 0;
    while ((at = Stream.find("\033&p1X", at)) != std::string::npos) {
        EXPECT_LE(static_cast<uint8_t>(Stream[at + 5]), 32) << "only codes up to 32 go as transparent data";
        at += 6;
    }
}

TEST_F(Graphic, TheFirstCharacterOfARunSelectsItsSoftFont) {
    // After the reset that starts the run no soft font is selected in the
    // printer, font 0 no more than another.
    std::vector<uint8_t> img;
    down(img, 1200);
    atX(img, 2400);
    img.push_back(0xE0);
    img.push_back('A');
    img.push_back(0xFF);
    runImage(PRINTER_LASERJET, img);
    EXPECT_NE(Stream.find("\033(0X\033*c0d65E"), std::string::npos) << Stream.substr(0, 80);
}

TEST_F(Graphic, ALeftwardMoveOfFiveDotsIsARelativeMove) {
    std::vector<uint8_t> img;
    down(img, 1200);
    atX(img, 2400);
    img.push_back(0xE0);
    img.push_back('A');  // 336 units: the printer moves 28 dots
    img.push_back(0xB0);
    img.push_back(60);  // back 60 units: 5 dots left of where A left the cursor
    img.push_back('B');
    img.push_back(0xFF);
    runImage(PRINTER_LASERJET, img);
    EXPECT_NE(Stream.find("\033*p-5X"), std::string::npos);
    PclReader r;
    r.read(Stream);
    ASSERT_EQ(r.printed.size(), 2u);
    EXPECT_EQ(r.printed[1].x - r.printed[0].x, 28 - 5);
}

TEST_F(Graphic, CharacterDescriptorsKeepSignedOffsetsAndWideAdvances) {
    // The underscore lies below its baseline (a negative top offset); the
    // large numerals advance 65 dots, 260 quarter dots: past one byte.
    GlyphRef under, one;
    ASSERT_TRUE(findGlyph(0, 0, '_', under));
    ASSERT_TRUE(findGlyph(0, 6, '1', one));
    ASSERT_LT(under.voff, 0);
    ASSERT_GT((one.advance + 6) / 12 * 4, 255);
    run(PRINTER_LASERJET, {1}, {{"_"}});
    PclReader r;
    r.read(Stream);
    const PclReader::Glyph &u = r.fonts[0]['_'];
    EXPECT_EQ(u.top, under.voff);
    EXPECT_EQ(u.left, -under.hoff);
    const PclReader::Glyph &d = r.fonts[6]['1'];
    EXPECT_EQ(d.delta, (one.advance + 6) / 12 * 4);
}

// ---------------------------------------------------------------- DeskJet and Epson

TEST_F(Graphic, ABlankDeskJetRowIsSentAsOneZeroByte) {
    std::vector<uint8_t> img;
    down(img, 63 * 12);  // device row 63: two blank rows above it
    atX(img, 1200);
    rule(img, 0, 0);
    img.push_back(0xFF);
    runImage(PRINTER_DESKJET, img);
    std::string blank("\033*b1W\0", 6);
    std::string start = "\033E\033*t300R\033&l1X\033&a1L\033&l1E\033*p1x1Y\033*r1A";
    EXPECT_EQ(Stream.substr(0, start.size() + 12), start + blank + blank);
    // Row 63: one dot at band column 39, so 5 bytes.
    EXPECT_EQ(Stream.substr(start.size() + 12, 10), std::string("\033*b5W\0\0\0\0\x01", 10));
}

TEST_F(Graphic, ABlankEpsonBandSendsNothingAndItsFeedIsSplitAt255) {
    std::vector<uint8_t> img;
    down(img, 349 * 50 / 3);  // 9-pin row 349 (3 rows per 50 units): twelve blank bands of 24 rows above it
    atX(img, 1500);
    rule(img, 0, 0);
    img.push_back(0xFF);
    runImage(PRINTER_EPSON9, img);
    // 288 rows of feed before the first pass: 255 and 33.
    EXPECT_EQ(Stream.substr(0, 7), std::string("\r\033J\xff\033J\x21", 7));
    EXPECT_EQ(Stream.substr(7, 2), "\033L");
    EscpReader r;
    r.read(Stream);
    EXPECT_EQ(r.pages[0].count(), 1);
    EXPECT_TRUE(r.pages[0].at(100 - BandLeft, 288)) << "the dot at band column 39, row 61 + 288";
}

// ---------------------------------------------------------------- shaded areas

namespace {

void shade(std::vector<uint8_t> &b, int h, int w) {
    b.insert(b.end(), {0xFA, static_cast<uint8_t>(h & 0xFF), static_cast<uint8_t>(h >> 8),
                       static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)});
}

// A box shaded from x = 3000 to 9000 and y = 1928 to 2628, with what lies
// over it: data line 1 (y = 2328) with a figure from column 5, drawn
// before it; a rule 24 units high across it at y = 2524, drawn before it;
// a W of font 1 standing on its bottom edge, drawn after it. Each area is
// given by its top and bottom, in order; with none the page is plain.
std::vector<uint8_t> shadedPage(const std::vector<std::pair<int, int>> &areas) {
    std::vector<uint8_t> img;
    down(img, 1600);
    down(img, 2200);
    down(img, 2524);
    atX(img, 2400);
    rule(img, 24, 7200);
    for (auto [top, bottom] : areas) {
        down(img, bottom);
        atX(img, 3000);
        shade(img, bottom - top, 6000);
    }
    down(img, 2628);
    atX(img, 8000);
    img.push_back(0xE1);
    img.push_back('W');
    down(img, 3200);
    img.push_back(0xFF);
    return img;
}
const Lines ShadedLines = {"", "     12,345."};

// The dots a class prints of a page: the DeskJet's raster rows and the
// Epson bit images read back from the stream.
Picture printedPicture(int cls, const std::string &stream) {
    if (cls == PRINTER_DESKJET) {
        PclReader r;
        r.read(stream);
        return r.pages[0].raster;
    }
    EscpReader r;
    r.read(stream);
    return r.pages[0];
}

}  // namespace

// On each raster class the shaded box adds the screen's dots inside its
// device rows and columns and nothing outside them; every dot of the page
// without it is still set (the rule, the figure and the W stay black); the
// screen is 20 % (13 dots in 64), repeats every 8 dots and rows, and no two
// of its dots touch; the printer's stream carries exactly the band.
TEST_F(Graphic, AShadedBoxAddsItsScreenAndNothingElseOnTheRasterClasses) {
    struct Case {
        const char *name;
        int cls;
        int X0, X1, Y0, Y1;  // the box's device columns and rows, by hand
    };
    // 300 dpi: (v + 6) div 12; 9-pin: (x + 7) div 15, (3 y + 25) div 50;
    // 24-pin: (y + 10) div 20.
    const Case cases[] = {{"DeskJet", PRINTER_DESKJET, 250, 750, 161, 219},
                          {"Epson 9-pin", PRINTER_EPSON9, 200, 600, 116, 158},
                          {"Epson 24-pin", PRINTER_EPSON24, 200, 600, 96, 131}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Drawn.clear();
        Stream.clear();
        runImage(c.cls, shadedPage({}), ShadedLines);
        Picture plain = Drawn.back();
        Drawn.clear();
        Stream.clear();
        runImage(c.cls, shadedPage({{1928, 2628}}), ShadedLines);
        Picture shaded = Drawn.back();
        ASSERT_GT(plain.count(), 1000);
        long outside = 0, lost = 0, screen = 0, bare = 0, unrepeated = 0, touching = 0;
        int x0 = c.X0 - BandLeft, x1 = c.X1 - BandLeft, y0 = c.Y0 - FirstPageRow, y1 = c.Y1 - FirstPageRow;
        auto inBox = [&](int x, int y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
        int h = std::max(plain.height, shaded.height);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < BandDots; x++) {
                bool p = plain.at(x, y), q = shaded.at(x, y);
                lost += p && !q;
                if (!inBox(x, y)) {
                    outside += p != q;
                    continue;
                }
                if (p) continue;
                bare++;
                screen += q;
                if (!q) continue;
                // The screen's dots repeat every 8 and never touch another.
                auto bareAt = [&](int bx, int by) { return inBox(bx, by) && !plain.at(bx, by); };
                unrepeated += (bareAt(x + 8, y) && !shaded.at(x + 8, y)) + (bareAt(x, y + 8) && !shaded.at(x, y + 8));
                touching += (bareAt(x + 1, y) && shaded.at(x + 1, y)) + (bareAt(x, y + 1) && shaded.at(x, y + 1));
            }
        EXPECT_EQ(outside, 0) << "dots changed outside the box";
        EXPECT_EQ(lost, 0) << "dots of the rule, the figure or the W lost";
        EXPECT_EQ(unrepeated, 0) << "screen dots without their like 8 dots right or down";
        EXPECT_EQ(touching, 0) << "screen dots beside another";
        ASSERT_GT(bare, 10000);
        EXPECT_NEAR(static_cast<double>(screen) / static_cast<double>(bare), 13.0 / 64, 0.02);
        // Exactly 13 dots in each 8 x 8 tile of the box that nothing else
        // touches.
        int tiles = 0;
        for (int ty = y0; ty + 8 <= y1; ty += 8)
            for (int tx = x0; tx + 8 <= x1; tx += 8) {
                int dots = 0, other = 0;
                for (int y = ty; y < ty + 8; y++)
                    for (int x = tx; x < tx + 8; x++) {
                        other += plain.at(x, y);
                        dots += shaded.at(x, y);
                    }
                if (other) continue;
                tiles++;
                EXPECT_EQ(dots, 13) << "the tile at " << tx << "," << ty;
            }
        EXPECT_GT(tiles, 100);
        // The box's first and last rows and columns hold screen dots.
        auto rowHas = [&](int y) {
            for (int x = x0; x < x1; x++)
                if (shaded.at(x, y) && !plain.at(x, y)) return true;
            return false;
        };
        auto columnHas = [&](int x) {
            for (int y = y0; y < y1; y++)
                if (shaded.at(x, y) && !plain.at(x, y)) return true;
            return false;
        };
        EXPECT_TRUE(rowHas(y0) || rowHas(y0 + 1)) << "the screen starts at the box's top";
        EXPECT_TRUE(rowHas(y1 - 1) || rowHas(y1 - 2)) << "and ends at its bottom";
        EXPECT_TRUE(columnHas(x0) || columnHas(x0 + 1)) << "the screen starts at the box's left";
        EXPECT_TRUE(columnHas(x1 - 1) || columnHas(x1 - 2)) << "and ends at its right";
        Picture printed = printedPicture(c.cls, Stream);
        printed.trim();
        shaded.trim();
        EXPECT_EQ(differences(printed, shaded), 0) << "the stream carries the band";
    }
}

// The same box shaded in two pieces that meet at y = 2300 prints the same
// dots as in one piece on every raster class, and as two rectangles that
// meet on the LaserJet: no seam, no row shaded twice.
TEST_F(Graphic, AShadedBoxInTwoPiecesPrintsAsOne) {
    for (int cls : {PRINTER_DESKJET, PRINTER_EPSON9, PRINTER_EPSON24}) {
        SCOPED_TRACE(cls);
        Drawn.clear();
        runImage(cls, shadedPage({{1928, 2628}}), ShadedLines);
        Picture one = Drawn.back();
        Drawn.clear();
        runImage(cls, shadedPage({{1928, 2300}, {2300, 2628}}), ShadedLines);
        EXPECT_EQ(differences(one, Drawn.back()), 0);
    }
    Stream.clear();
    runImage(PRINTER_LASERJET, shadedPage({{1928, 2300}, {2300, 2628}}), ShadedLines);
    PclReader r;
    r.read(Stream);
    ASSERT_EQ(r.pages[0].shaded.size(), 2u);
    const PclShaded &a = r.pages[0].shaded[0], &b = r.pages[0].shaded[1];
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.y + a.height, b.y) << "the second piece starts on the row after the first";
    EXPECT_EQ(a.height + b.height, 58);
}

// The LaserJet prints the box as one rectangle of its 20 % shading at the
// box's device position (cursor 58 columns and 66 rows less: 250 - 58,
// 161 - 66), 500 dots wide and 58 high; everything else it prints is what
// it prints without the box.
TEST_F(Graphic, TheLaserJetShadesTheBoxWithItsTwentyPercentFill) {
    runImage(PRINTER_LASERJET, shadedPage({}), ShadedLines);
    PclReader plain;
    plain.read(Stream);
    Stream.clear();
    runImage(PRINTER_LASERJET, shadedPage({{1928, 2628}}), ShadedLines);
    EXPECT_NE(Stream.find("\033*p192x95Y\033*c500a58b20g2P"), std::string::npos);
    PclReader r;
    r.read(Stream);
    EXPECT_TRUE(r.unknown.empty()) << r.unknown.front();
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(r.pages[0].shaded, (std::vector<PclShaded>{{192, 95, 500, 58, 20}}));
    EXPECT_TRUE(plain.pages[0].shaded.empty());
    EXPECT_GT(plain.pages[0].marks.count(), 1000);
    EXPECT_EQ(differences(r.pages[0].marks, plain.pages[0].marks), 0) << "the rule, the figure and the W";
    EXPECT_EQ(r.printed.size(), plain.printed.size());
    // The worked example of data/graphic/README.md as compiled: columns 300
    // to 599 and rows 144 to 193.
    Stream.clear();
    runImage(PRINTER_LASERJET, {0xD6, 0xC0, 0xD2, 0x58, 0xCE, 0x10, 0xFA, 0x58, 0x02, 0x10, 0x0E, 0xA1, 0xFF});
    EXPECT_NE(Stream.find("\033*p242x78Y\033*c300a50b20g2P"), std::string::npos) << Stream;
}

// ---------------------------------------------------------------- both pages on every class

class GraphicPages : public Graphic, public ::testing::WithParamInterface<int> {};

TEST_P(GraphicPages, ThePrintedOutputReadBackIsWhatTheRendererDrew) {
    int cls = GetParam();
    std::vector<Lines> data = goldenDataLines();
    ASSERT_GT(data[0].size(), 50u);
    // The band pictures of the 300-dpi raster class are the reference of
    // the LaserJet, which draws with the same fonts at the same resolution.
    run(cls == PRINTER_LASERJET ? PRINTER_DESKJET : cls, {1, 2}, data);
    std::vector<Picture> band = Drawn;
    ASSERT_EQ(band.size(), 2u);
    for (Picture &p : band) p.trim();
    std::string stream;
    if (cls == PRINTER_LASERJET) {
        Stream.clear();
        Drawn.clear();
        run(cls, {1, 2}, data);
    }
    stream = Stream;
    std::vector<Picture> printed;
    if (cls == PRINTER_LASERJET || cls == PRINTER_DESKJET) {
        PclReader r;
        r.read(stream);
        ASSERT_EQ(r.pages.size(), 3u);
        for (int p = 0; p < 2; p++) {
            if (cls == PRINTER_DESKJET) {
                printed.push_back(r.pages[p].raster);
            } else {
                // Soft-font marks sit at the PCL cursor: device column = x + 58,
                // row = y + 66; band columns start at 61, page rows at 61.
                Picture q(BandDots, 0);
                const Picture &m = r.pages[p].marks;
                for (int y = 0; y < m.height; y++)
                    for (int x = 0; x < m.width; x++)
                        if (m.at(x, y)) q.set(x + 58 - BandLeft, y + 66 - FirstPageRow);
                printed.push_back(q);
            }
        }
        EXPECT_TRUE(r.unknown.empty()) << r.unknown.front();
    } else {
        EscpReader r;
        r.read(stream);
        ASSERT_EQ(r.pages.size(), 3u);
        EXPECT_LE(r.maxFeed, 255);
        for (int p = 0; p < 2; p++) printed.push_back(r.pages[p]);
    }
    for (int p = 0; p < 2; p++) {
        printed[p].trim();
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_GT(band[p].count(), 20000);
        EXPECT_EQ(differences(printed[p], band[p]), 0) << "decoded " << printed[p].count() << " dots, drawn "
                                                        << band[p].count();
    }
    // The reference pictures, kept as 1-bit PNG files.
    static const char *const names[4][2] = {{"GRAPHIC_LJ_P1.png", "GRAPHIC_LJ_P2.png"},
                                           {"GRAPHIC_DJ_P1.png", "GRAPHIC_DJ_P2.png"},
                                           {"GRAPHIC_FX_P1.png", "GRAPHIC_FX_P2.png"},
                                           {"GRAPHIC_LQ_P1.png", "GRAPHIC_LQ_P2.png"}};
    if (cls == PRINTER_LASERJET) return;  // the same picture as the DeskJet's
    for (int p = 0; p < 2; p++) {
        std::string path = std::string(ORVATA_TEST_DATA) + "/golden/" + names[cls][p];
        if (getenv("ORVATA_UPDATE_GOLDEN")) {
            ASSERT_TRUE(writePng(printed[p], path));
        }
        Picture golden;
        ASSERT_TRUE(readPng(path, golden)) << path;
        long diff = differences(golden, printed[p]);
        // Loosely: a change of a figure or two moves a few hundred dots.
        EXPECT_LT(diff, golden.count() / 200) << names[cls][p] << ": " << diff << " dots differ";
    }
}

std::string className(const ::testing::TestParamInfo<int> &i) {
    static const char *const names[4] = {"LaserJet", "DeskJet", "Epson9Pin", "Epson24Pin"};
    return names[i.param];
}
INSTANTIATE_TEST_SUITE_P(Classes, GraphicPages,
                         ::testing::Values(PRINTER_LASERJET, PRINTER_DESKJET, PRINTER_EPSON9, PRINTER_EPSON24),
                         className);

// The height of both pages on paper, read back from each class's stream as
// its printer feeds the paper (PCL dots of 1/300 inch, 9-pin rows of 1/216,
// 24-pin rows of 1/180): from the top of the first mark to the bottom of
// the last, every class within 0.3 % of the DeskJet's.
TEST_F(Graphic, EveryClassPrintsThePagesAsTallAsTheOthers) {
    std::vector<Lines> data = goldenDataLines();
    auto inches = [](const Picture &p, double rowsPerInch) {
        std::set<int> rows = rowsWithDots(p);
        return rows.empty() ? 0.0 : (*rows.rbegin() - *rows.begin() + 1) / rowsPerInch;
    };
    double height[4][2] = {};
    for (int cls : {PRINTER_LASERJET, PRINTER_DESKJET, PRINTER_EPSON9, PRINTER_EPSON24}) {
        Stream.clear();
        Drawn.clear();
        run(cls, {1, 2}, data);
        for (int p = 0; p < 2; p++) {
            if (cls == PRINTER_LASERJET || cls == PRINTER_DESKJET) {
                PclReader r;
                r.read(Stream);
                ASSERT_EQ(r.pages.size(), 3u);
                height[cls][p] = inches(cls == PRINTER_LASERJET ? r.pages[p].marks : r.pages[p].raster, 300.0);
            } else {
                EscpReader r;
                r.read(Stream);
                ASSERT_EQ(r.pages.size(), 3u);
                height[cls][p] = inches(r.pages[p], cls == PRINTER_EPSON9 ? 216.0 : 180.0);
            }
        }
    }
    static const char *const names[4] = {"LaserJet", "DeskJet", "Epson 9-pin", "Epson 24-pin"};
    for (int p = 0; p < 2; p++) {
        ASSERT_GT(height[PRINTER_DESKJET][p], 9.0) << "page " << p + 1;
        for (int cls = 0; cls < 4; cls++) {
            double ratio = height[cls][p] / height[PRINTER_DESKJET][p];
            EXPECT_NEAR(ratio, 1.0, 0.003) << names[cls] << " page " << p + 1 << ": " << height[cls][p]
                                           << " inches against the DeskJet's " << height[PRINTER_DESKJET][p];
        }
    }
    printf("page heights (inches), page 1 / page 2: LaserJet %.3f / %.3f, DeskJet %.3f / %.3f, "
           "9-pin %.3f / %.3f, 24-pin %.3f / %.3f\n",
           height[0][0], height[0][1], height[1][0], height[1][1], height[2][0], height[2][1], height[3][0],
           height[3][1]);
}

// The printer streams of a small page, byte for byte: a rule, a text run in
// two fonts with a ligature, and a data line.
TEST_F(Graphic, TheStreamsOfASmallPageByteForByte) {
    std::vector<uint8_t> img;
    down(img, 1200);
    atX(img, 1000);
    rule(img, 24, 4000);
    down(img, 1500);
    img.push_back(0xE3);
    for (char c : std::string("Wages, salaries")) img.push_back(static_cast<uint8_t>(c == ' ' ? 0x9F : c));
    img.push_back(0xE2);
    img.push_back(12);  // fi
    img.push_back('x');
    down(img, 2000);
    down(img, 2600);
    img.push_back(0xFF);
    const char *names[4] = {"GRAPHIC_SMALL_LJ.bin", "GRAPHIC_SMALL_DJ.bin", "GRAPHIC_SMALL_FX.bin",
                            "GRAPHIC_SMALL_LQ.bin"};
    for (int cls = 0; cls < 4; cls++) {
        SCOPED_TRACE(names[cls]);
        Stream.clear();
        runImage(cls, img, {"  12,345."});
        std::string path = std::string(ORVATA_TEST_DATA) + "/golden/" + names[cls];
        if (getenv("ORVATA_UPDATE_GOLDEN")) {
            FILE *f = fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            fwrite(Stream.data(), 1, Stream.size(), f);
            fclose(f);
        }
        std::string want = readBytes(path);
        ASSERT_FALSE(want.empty()) << path;
        EXPECT_EQ(Stream.size(), want.size());
        EXPECT_TRUE(Stream == want) << "differs from byte "
                                    << std::mismatch(Stream.begin(), Stream.end(), want.begin(), want.end()).first -
                                           Stream.begin();
    }
}

// ---------------------------------------------------------------- the player's faults

TEST_F(Graphic, LinesAfterThePageEndSendNothingMore) {
    std::vector<uint8_t> img;
    down(img, 1200);
    img.push_back(0xFF);
    ASSERT_TRUE(StartGraphicRun(PRINTER_LASERJET));
    beginGraphicImage(img.data(), static_cast<uint32_t>(img.size()));
    drawLine("A");  // ends the page: the image has no text line
    size_t afterEnd = Stream.size();
    drawLine("B");
    FinishGraphicPage();
    EXPECT_EQ(Stream.size(), afterEnd);
    EXPECT_EQ(countOf(Stream, "\r\f"), 1u);
}

TEST_F(Graphic, AMovePastTwoTextLinesDrawsBothInTheirPlaces) {
    // One move from above line 0 to below line 2: the player stops on each
    // line's place in turn instead of losing one.
    std::vector<uint8_t> img;
    down(img, 1200);
    down(img, 3500);
    img.push_back(0xFF);
    runImage(PRINTER_DESKJET, img, {"I", "I", "I"});
    GlyphRef g;
    ASSERT_TRUE(findGlyph(0, 0, 'I', g));
    std::set<int> want;
    for (int k = 0; k < 3; k++) {
        int row = (1728 + 600 * k + 6) / 12 - g.voff - FirstPageRow;
        for (int r = 0; r < g.height; r++) want.insert(row + r);
    }
    EXPECT_EQ(rowsWithDots(Drawn[0]), want);
}

// ---------------------------------------------------------------- fonts

TEST(GraphicFonts, EveryFamilyHasTheDataFontAndTheFormFonts) {
    for (int fam = 0; fam < FontFamilyCount; fam++) {
        SCOPED_TRACE(fam);
        int data = 0;
        for (int c = 33; c <= 126; c++) {
            GlyphRef g;
            if (findGlyph(fam, 0, c, g)) {
                data++;
                EXPECT_EQ(g.advance, 336);
                EXPECT_LE(g.height, 71);
            }
        }
        EXPECT_EQ(data, 94);
        GlyphRef space, fi;
        EXPECT_FALSE(findGlyph(fam, 1, ' ', space)) << "the space is never drawn";
        EXPECT_TRUE(findGlyph(fam, 1, 12, fi)) << "fi in a control position";
        for (int f = 0; f < GraphicFontCount; f++) {
            FontMetrics m;
            EXPECT_TRUE(fontMetrics(fam, f, m)) << f;
        }
    }
}

TEST(GraphicFonts, PkPackingAndDecodingAgree) {
    // Bitmaps with repeated rows, rows of one colour, runs across rows, and
    // noise, packed as the font compiler packs them and decoded again.
    std::mt19937 rng(1993);
    struct Case {
        const char *name;
        int w, h;
        int kind;
    };
    const Case cases[] = {{"stripes with repeats", 20, 30, 0}, {"solid", 9, 9, 1},     {"noise", 37, 23, 2},
                          {"one dot", 1, 1, 3},               {"wide bar", 255, 4, 4}, {"sparse", 64, 70, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<pk_pack::Row> rows(static_cast<size_t>(c.h), pk_pack::Row(static_cast<size_t>(c.w)));
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++) {
                bool v = false;
                switch (c.kind) {
                case 0: v = (y / 5) % 2 ? x < 7 : (x > 3 && x < 15); break;
                case 1: v = true; break;
                case 2: v = rng() % 2; break;
                case 3: v = true; break;
                case 4: v = y == 1 || y == 2 || x == 0; break;
                case 5: v = rng() % 17 == 0 || (y > 30 && y < 40); break;
                }
                rows[y][x] = v;
            }
        std::vector<uint8_t> packed = pk_pack::pack(rows);
        GlyphRef g{c.h, c.w, 0, 0, 100, packed.data(), static_cast<int>(packed.size())};
        std::vector<pk_pack::Row> back;
        struct Sink {
            std::vector<pk_pack::Row> *out;
            int w;
        } sink{&back, c.w};
        ASSERT_TRUE(decodeGlyph(
            g,
            [](void *ctx, const uint8_t *bits, int repeat) {
                Sink &s = *static_cast<Sink *>(ctx);
                pk_pack::Row r(static_cast<size_t>(s.w));
                for (int x = 0; x < s.w; x++) r[x] = bits[x / 8] & (0x80 >> (x % 8));
                for (int k = 0; k <= repeat; k++) s.out->push_back(r);
            },
            &sink));
        EXPECT_EQ(back, rows);
    }
    // A damaged raster stops the decoding instead of reading past its end.
    std::vector<uint8_t> bad = {0x40, 0x00};
    GlyphRef g{10, 10, 0, 0, 100, bad.data(), 2};
    int rowsSeen = 0;
    EXPECT_FALSE(decodeGlyph(g, [](void *ctx, const uint8_t *, int) { ++*static_cast<int *>(ctx); }, &rowsSeen));
}

// ---------------------------------------------------------------- compilers

namespace {

struct Compiled {
    int code;
    std::string output;
    std::string generated;  // the generated source, when the compiler made one
};

Compiled compilePage(const std::string &body) {
    std::string dir = "/tmp/orvata-pagec-" + std::to_string(getpid());
    runCommand("mkdir -p " + dir);
    FILE *f = fopen((dir + "/1040P1.pg").c_str(), "w");
    fputs(body.c_str(), f);
    fclose(f);
    f = fopen((dir + "/1040P2.pg").c_str(), "w");
    fputs("page: 1040P2\ntext-lines: 2\n", f);
    fclose(f);
    RunResult r = runCommand(std::string(ORVATA_PAGEC) + " --metrics " + ORVATA_FONT_METRICS + " --out " + dir +
                                 "/out.cpp " + dir + "/1040P1.pg " + dir + "/1040P2.pg 2>&1");
    std::string generated = exists(dir + "/out.cpp") ? readBytes(dir + "/out.cpp") : "";
    runCommand("rm -rf " + dir);
    return {r.status, r.output, generated};
}

}  // namespace

TEST(GraphicCompilers, ThePageCompilerRefusesWhatTheStreamCannotHold) {
    struct Case {
        const char *name;
        const char *source;
        const char *message;
    };
    const Case cases[] = {
        {"text past 7.9 inches", "page: 1040P1\ntext-lines: 2\nfont 1\ntext 7.8 L1 \"Wages\"\n",
         "1040P1.pg:4: text beyond 7.9 inches across"},
        {"a rule past 7.9 inches", "page: 1040P1\ntext-lines: 2\nhline 7 7.91 L1\n",
         "1040P1.pg:3: a rule beyond 7.9 inches across"},
        {"a glyph the font lacks", "page: 1040P1\ntext-lines: 2\nfont 6\ntext 1 L1 \"A\"\n",
         "1040P1.pg:4: font 6 has no glyph for \"A\""},
        {"drawing above the first row", "page: 1040P1\ntext-lines: 2\nrule 1 0.1 1 0.05\n",
         "1040P1.pg:3: draws above rows already printed on printer class 0"},
        {"drawing left of the band", "page: 1040P1\ntext-lines: 2\nrule 0.1 1 1 0\n",
         "1040P1.pg:3: draws outside the band across on printer class 2"},
        {"no text lines", "page: 1040P1\nfont 1\n", "1040P1.pg:1: the source must give text-lines: N"},
        {"an unknown statement", "page: 1040P1\ntext-lines: 2\ncircle 1 1 1\n",
         "1040P1.pg:3: unknown statement \"circle\""},
        // Text and rules: a caption standing on a rule, a rule between two
        // letters of a run, a check box drawn over words.
        {"a caption on a rule", "page: 1040P1\ntext-lines: 2\nfont 3\ntext C3 L1 \"state, and ZIP code\"\nhline C2 C20 L1\n",
         "1040P1.pg:4: the text \"state, and ZIP code\" runs into the rule or box of line 5"},
        {"a rule between two letters", "page: 1040P1\ntext-lines: 2\nfont 1\ntext C10 L1 \"Form 8615 (see page 25).\"\nvline C19.3 L0 L1+0.05\n",
         "1040P1.pg:4: the text \"Form 8615 (see page 25).\" runs into the rule or box of line 5"},
        {"a check box over words", "page: 1040P1\ntext-lines: 2\nfont 3\nrtext C58.1 L1 \"Add the number of\"\ncell 52 1\n",
         "1040P1.pg:4: the text \"Add the number of\" runs into the rule or box of line 5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Compiled r = compilePage(c.source);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    Compiled ok = compilePage("page: 1040P1\ntext-lines: 2\nfont 1\ntext 1 L1 \"fine\"\nrule 1 1 1 0\n");
    EXPECT_EQ(ok.code, 0) << ok.output;
    // Up to 7.9 inches every printer class draws: a rule, a box's side, a
    // shaded area and a figure's ")" in the last data column.
    Compiled edge = compilePage("page: 1040P1\ntext-lines: 2\nfont 0\ntext C73 L1 \")\"\nhline 7 7.9 B1\n"
                                "vline 7.9 T1 B1\nshade 7.5 T1 7.9 B1\n");
    EXPECT_EQ(edge.code, 0) << edge.output;
    // A box before its caption and a rule under the line: both clear.
    Compiled beside = compilePage("page: 1040P1\ntext-lines: 2\nfont 1\ncell 19 1\ntext C20.5 L1 \"You were 65 or older,\"\n"
                                  "hline C2 C40 B1\n");
    EXPECT_EQ(beside.code, 0) << beside.output;
}

// shade X1 Y1 X2 Y2: refused upside down, of no size, off the page or
// where a printer class could not draw it; text, leaders and check boxes
// may lie over it. The stream holds it as 0xFA, h, w (little-endian words).
TEST(GraphicCompilers, ThePageCompilerShadesAreasAndRefusesWhatItCannotShade) {
    struct Case {
        const char *name;
        const char *statement;
        const char *message;
    };
    const Case cases[] = {
        {"right edge left of the left", "shade 2 L0 1 L1", "1040P1.pg:3: a shaded area upside down"},
        {"bottom above the top", "shade 1 L1 2 L0", "1040P1.pg:3: a shaded area upside down"},
        {"no width", "shade 1 L0 1 L1", "1040P1.pg:3: a shaded area of no size"},
        {"less than a dot high", "shade 1 L0 2 L0+5u", "1040P1.pg:3: a shaded area of no size"},
        {"past 7.9 inches", "shade 7 L0 7.91 L1", "1040P1.pg:3: a shaded area outside the page"},
        {"left of the page", "shade -0.1 L0 1 L1", "1040P1.pg:3: a shaded area outside the page"},
        {"below the page", "shade 1 10.9 2 11.1", "1040P1.pg:3: a shaded area outside the page"},
        {"left of the band", "shade 0.1 L0 1 L1", "1040P1.pg:3: draws outside the band across on printer class 0"},
        {"above the first row", "shade 1 0.1 2 0.3", "1040P1.pg:3: draws above rows already printed on printer class 0"},
        {"a corner missing", "shade 1 L0 2", "1040P1.pg:3: expected: shade X1 Y1 X2 Y2"},
        {"not a position", "shade 1 L0 2 Q1", "1040P1.pg:3: not a position or length: \"Q1\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Compiled r = compilePage(std::string("page: 1040P1\ntext-lines: 2\n") + c.statement + "\n");
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    // The worked example of data/graphic/README.md: down to line 0 (1728),
    // to line 1 (2328), across to x = 3600, the area 600 high and 3600
    // wide, one unit down past line 1 and the page end.
    Compiled one = compilePage("page: 1040P1\ntext-lines: 2\nshade 1 L0 2 L1\n");
    ASSERT_EQ(one.code, 0) << one.output;
    EXPECT_NE(one.generated.find("Page0[13] = {\n    214, 192, 210, 88, 206, 16, 250, 88, 2, 16, 14, 161, 255,\n};"),
              std::string::npos)
        << one.generated;
    // A tall area in pieces of 840 units, each when the page reaches its
    // bottom: 1728 to 3528 is 840, 840 and 120, the same width.
    Compiled tall = compilePage("page: 1040P1\ntext-lines: 4\nshade 1 L0 2 L3\n");
    ASSERT_EQ(tall.code, 0) << tall.output;
    EXPECT_NE(tall.generated.find("250, 72, 3, 16, 14,"), std::string::npos) << tall.generated;
    EXPECT_EQ(countOf(tall.generated, "250, 72, 3, 16, 14,"), 2u);
    EXPECT_NE(tall.generated.find("250, 120, 0, 16, 14,"), std::string::npos) << tall.generated;
    // Text, a leader and a check box over a shaded area: no refusal.
    Compiled under = compilePage("page: 1040P1\ntext-lines: 2\nfont 1\nshade C2 T1 C30 B1\n"
                                 "text C3 L1 \"state, and ZIP code\"\nleader C15 C25 L1\ncell 27 1\n");
    EXPECT_EQ(under.code, 0) << under.output;
}

TEST(GraphicCompilers, TheFontCompilerRefusesAGlyphWiderThanItsRecord) {
    std::string src = readBytes(std::string(ORVATA_SOURCE_DIR) + "/data/graphic/FONTS.fnt");
    size_t at = src.find("font 6  DejaVuSans-Bold.ttf  22.4");
    ASSERT_NE(at, std::string::npos);
    // At 72 points an em dash is 300 dots long at 300 dpi.
    src.replace(at, 33, "font 6  DejaVuSans-Bold.ttf  72\n  code 33 U+2014");
    std::string dir = "/tmp/orvata-fontc-" + std::to_string(getpid());
    runCommand("mkdir -p " + dir);
    FILE *f = fopen((dir + "/FONTS.fnt").c_str(), "w");
    fputs(src.c_str(), f);
    fclose(f);
    RunResult r = runCommand(std::string(ORVATA_FONTC) + " --fontdir " + ORVATA_DEJAVU_DIR + " --out " + dir +
                                 "/f.cpp --metrics " + dir + "/m.txt " + dir + "/FONTS.fnt 2>&1");
    runCommand("rm -rf " + dir);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("FONTS.fnt:60: font glyph 33 (U+2014) at 300x300 dpi: 268 dots wide, the record holds 255"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("FONTS.fnt:61: font glyph 48 (U+0030) at 300x300 dpi: 227 rows high, the band allows 71"),
              std::string::npos)
        << r.output;
}
