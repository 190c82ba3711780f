// scratch
#include <gtest/gtest.h>
#include "graphic/device.h"
#include "graphic/graphic.h"
#include "print/printers.h"
#include "tests/files.h"
#include "tests/graphic_pictures.h"

namespace {
std::string Stream;
std::vector<Picture> Seen;
void capture(const uint8_t *b, size_t n) { Stream.append(reinterpret_cast<const char *>(b), n); }
void seen(int row, const uint8_t *bytes) { Seen.back().putRow(row - FirstPageRow, bytes, BandDots); }

std::vector<std::vector<std::string>> irsPages() {
    std::string t = readBytes(std::string(ORVATA_TEST_DATA) + "/golden/F1040_IRS.TXT");
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    for (size_t i = 0; i < t.size(); i++) {
        char c = t[i];
        if (c == 27) { i++; continue; }
        if (c == '\r') continue;
        if (c == '\n' || c == '\f') { pages.back().push_back(line.size() > 5 ? line.substr(5) : ""); line.clear(); if (c == '\f') pages.emplace_back(); continue; }
        line += c;
    }
    return pages;
}
}

TEST(GraphicScratch, Dump) {
    auto pages = irsPages();
    for (int cls = 0; cls < 4; cls++) {
    Stream.clear(); Seen.clear();
    GraphicOut = capture; BandRowSeen = seen;
    ASSERT_TRUE(StartGraphicRun(cls));
    for (int p = 1; p <= 2; p++) {
        Seen.emplace_back(2400, 0);
        BeginGraphicPage(p);
        for (const std::string &l : pages[p - 1]) {
            uint16_t cells[81] = {};
            for (size_t c = 0; c < l.size() && c < 80; c++) cells[c] = static_cast<uint8_t>(l[c]);
            DrawTextLine(cells, static_cast<int>(l.size()));
        }
        FinishGraphicPage();
    }
    EndGraphicRun();
    fprintf(stderr, "class %d stream %zu bytes\n", cls, Stream.size());
    if (cls == 1) { writePng(Seen[0], "/tmp/gview/dj1.png"); writePng(Seen[1], "/tmp/gview/dj2.png"); }
    if (cls == 2) { writePng(Seen[0], "/tmp/gview/ep1.png"); }
    }
}
