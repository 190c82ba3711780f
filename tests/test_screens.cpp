// Screen table, packed screen images and the screen compiler: the 109 rows,
// findScreen, the bit reader, the renderer and encoder on the cells of the
// headless terminal, every compiled image against its source, and the
// compiler's refusals with file and line.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "recio/taxreturn.h"
#include "print/printlists.h"
#include "screens/fields.h"
#include "screens/image.h"
#include "core/screentable.h"
#include "shell/loop.h"
#include "shell/registry.h"
#include "tests/harness.h"
#include "tests/files.h"
#include "worksheets/w2.h"

#ifndef ORVATA_SCREENC
#error "ORVATA_SCREENC (path of the screen compiler) is set by tools/screenc.cmake"
#endif

namespace {

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string pad80(std::string s) {
    s.resize(80, ' ');
    return s;
}

// ------------------------------------------------------------------ the table

// Whether a form declares screen row i (its screens with fields are then
// written, no longer placeholders).
bool declared(int i) { return rowDeclaration(i).form != nullptr; }

// The rows themselves (names, types, classes, records, field counts, print
// lists and handlers) are pinned by the golden file of test_tables.cpp;
// these are what every row must hold whatever the table says.
TEST(ScreenTable, EveryRowHasAnImageWithItsRecordAndItsFormsFieldsAndPages) {
    EXPECT_EQ(LastScreen, ScreenCount - 1);
    for (int i = 0; i < ScreenCount; i++) {
        const ScreenRowDef &def = ScreenRowDefs[i];
        const ScreenEntry &e = ScreenTable[i];
        SCOPED_TRACE("row " + std::to_string(i) + " " + def.name);
        EXPECT_STREQ(e.name, def.name);
        ASSERT_NE(e.image, nullptr);
        ASSERT_GE(e.imageSize, ImageHeaderSize + 2);  // header, end code, padding byte
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(e.image) + 1, 5), def.record);
        EXPECT_EQ(e.image[6], ' ');
        EXPECT_EQ(e.image[7], 0);
        bool placeholder = def.fieldCount > 0 && !declared(i);
        EXPECT_EQ(ScreenImages[i].placeholder, placeholder);
        EXPECT_EQ(static_cast<int>(e.image[0]), placeholder ? 0 : def.fieldCount);
        EXPECT_EQ(e.fields == nullptr, e.image[0] == 0);
        ASSERT_TRUE(declared(i));
        EXPECT_EQ(e.printCount, printListLength(printListOf(*rowDeclaration(i).form)));
        // A row takes its form's print list once the form prints; the list
        // holds as many pages as the row counts.
        if (e.printList) {
            EXPECT_EQ(printListLength(*e.printList), e.printCount);
        }
        EXPECT_EQ(e.lastSelector, 0);
        ASSERT_NE(e.handler, nullptr);
        if (e.type == 'H') {
            EXPECT_EQ(e.handler, &infoScreenHandler);
        } else if (i == LastScreen) {
            EXPECT_EQ(e.handler, &exitScreenHandler);
        }
    }
}

TEST(ScreenTable, EachRowRunsTheHandlerItsFormDeclaresAndRowsOfOneRecordShareIt) {
    for (int i = 0; i < ScreenCount; i++) {
        SCOPED_TRACE(ScreenRowDefs[i].name);
        RowDeclaration d = rowDeclaration(i);
        ASSERT_NE(d.form, nullptr);
        EXPECT_EQ(ScreenTable[i].handler, d.row->handler);
        EXPECT_EQ(ScreenTable[i].type, d.row->type);
        EXPECT_EQ(ScreenTable[i].cls, d.row->cls);
        // The complete calculation reaches a record's handler through it.
        if (std::string(ScreenRowDefs[i].record) != "     ") {
            EXPECT_EQ(recordHandler(ScreenRowDefs[i].record), ScreenTable[i].handler);
        }
    }
    EXPECT_EQ(recordHandler("W010"), &w2Handler) << "the record name without its padding";
    EXPECT_EQ(recordHandler("NONE"), &handlerNone);
    for (uint16_t ev : {EV_OPEN, EV_RECALC, EV_MAY_LEAVE, EV_SHOULD_SAVE, EV_CALC_END, EV_SETUP_EDIT})
        EXPECT_EQ(handlerNone(ShellReturn, ev), 1);
}

TEST(ScreenTable, FindScreenPadsCutsAndMatchesExactly) {
    struct Case {
        const char *label, *name;
        bool found;
        int row;
    };
    const Case cases[] = {
        {"TPI is compared as TPI and two blanks", "TPI", true, 25},
        {"2106 finds row 70, not 2106B", "2106", true, 70},
        {"2106B", "2106B", true, 71},
        {"COLORS is cut to COLOR", "COLORS", true, 4},
        {"EXIT, the last row", "EXIT", true, LastScreen},
        {"SIGN, the first row", "SIGN", true, 0},
        {"unknown name", "NOSCR", false, 0},
        {"lower case does not match", "tpi", false, 0},
        {"empty name", "", false, 0},
        {"null name", nullptr, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        CurrentScreen = 42;
        EXPECT_EQ(findScreen(c.name), c.found);
        EXPECT_EQ(CurrentScreen, c.found ? c.row : 42);
    }
    for (int i = 0; i < ScreenCount; i++) {
        CurrentScreen = -1;
        EXPECT_TRUE(findScreen(trimRight(ScreenTable[i].name).c_str()));
        EXPECT_EQ(CurrentScreen, i) << ScreenTable[i].name;
    }
    CurrentScreen = 0;
}

TEST(ScreenTable, ClearLastSelectorsForgetsEveryRow) {
    ScreenTable[10].lastSelector = 'B';
    ScreenTable[70].lastSelector = 'T';
    clearLastSelectors();
    for (const ScreenEntry &e : ScreenTable) EXPECT_EQ(e.lastSelector, 0) << e.name;
}

// ----------------------------------------------------------------- bit reader

TEST(ReadBits, MostSignificantBitFirstAcrossBytes) {
    const uint8_t data[] = {0xA5, 0x3C, 0x00};
    startBits(data, sizeof data);
    EXPECT_EQ(readBits(3), 0b101u);
    EXPECT_EQ(bitPosition(), 3);
    EXPECT_EQ(readBits(9), 0b001010011u);  // bits 3-11 of A5 3C
    EXPECT_EQ(bitPosition(), 12);
    EXPECT_EQ(readBits(4), 0b1100u);
}

TEST(ReadBits, NineBitsAtTheLastBitOfAByteUseTheWholeWindow) {
    const uint8_t data[] = {0x01, 0xFF, 0x00};
    startBits(data, sizeof data);
    EXPECT_EQ(readBits(7), 0u);
    EXPECT_EQ(readBits(9), 0x1FFu);
    EXPECT_EQ(bitPosition(), 16);
}

TEST(ReadBits, PastTheStorageReadsOnesAndStopsAtItsEnd) {
    // Exactly one byte on the heap: a read past it would be reported.
    std::vector<uint8_t> one(1, 0x00);
    startBits(one.data(), 1);
    EXPECT_EQ(readBits(7), 0u);
    EXPECT_EQ(readBits(7), 0b0111111u);  // bit 7 of the byte, then six 1 bits from past the end
    EXPECT_EQ(bitPosition(), 8);
    EXPECT_EQ(readBits(9), 0x1FFu);
    EXPECT_EQ(bitPosition(), 8);
    startBits(nullptr, 10);
    EXPECT_EQ(readBits(7), 127u);
}

TEST(ReadBits, CountsOutsideOneToNineReadNothing) {
    const uint8_t data[] = {0xFF, 0xFF};
    startBits(data, sizeof data);
    EXPECT_EQ(readBits(0), 0u);
    EXPECT_EQ(readBits(10), 0u);
    EXPECT_EQ(readBits(-3), 0u);
    EXPECT_EQ(bitPosition(), 0);
    EXPECT_EQ(readBits(1), 1u);
}

// Codes of a stream as the renderer reads them (extended codes as 128-255).
std::vector<int> decodeCodes(const std::vector<uint8_t> &stream) {
    std::vector<uint8_t> storage = stream;
    storage.push_back(0);
    startBits(storage.data(), static_cast<int>(storage.size()));
    std::vector<int> codes;
    for (int guard = 0; guard < 10000; guard++) {
        int v = static_cast<int>(readBits(7));
        if (v < 32) v = 128 + 4 * v + static_cast<int>(readBits(2));
        codes.push_back(v);
        if (v == 127) break;
    }
    return codes;
}

// ------------------------------------------------------------------ renderer

class Renderer : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        ReturnOpen = 0;
        ReturnFileName = "";
        TaxpayerName = "";
    }
    void TearDown() override {
        ReturnOpen = 0;
        ReturnFileName = "";
        TaxpayerName = "";
    }
    // Draws a stream held in exactly its own heap storage.
    static void draw(const std::vector<uint8_t> &stream) {
        std::vector<uint8_t> storage = stream;
        drawScreenImage(storage.empty() ? nullptr : storage.data(), static_cast<int>(storage.size()));
        flush();
    }
    static std::vector<uint8_t> codes(std::initializer_list<int> list) {
        BitWriter w;
        for (int c : list) {
            if (c >= 128)
                w.extended(c);
            else
                w.put(static_cast<unsigned>(c), 7);
        }
        w.put(0, 8);  // the padding byte
        return w.bytes;
    }
    static std::vector<uint8_t> withText(std::initializer_list<int> before, const char *text,
                                         std::initializer_list<int> after) {
        BitWriter w;
        for (int c : before) c >= 128 ? w.extended(c) : w.put(static_cast<unsigned>(c), 7);
        for (const char *p = text; *p; p++) w.put(static_cast<unsigned char>(*p), 7);
        for (int c : after) c >= 128 ? w.extended(c) : w.put(static_cast<unsigned>(c), 7);
        w.put(0, 8);
        return w.bytes;
    }
    static std::string versionRow() { return std::string(71, ' ') + "1993 v2.0"; }
};

TEST_F(Renderer, EndCodeAloneDrawsTheMenuBarAndTheVersionText) {
    draw({0xFE, 0x00});
    EXPECT_EQ(headlessRow(1), versionRow());
    for (int r = 2; r < 25; r++) EXPECT_EQ(row(r), "") << "row " << r;
    EXPECT_NE(row(0), "");  // the menu bar
    EXPECT_EQ(headlessAttr(75, 1), ColourTable[CT_NORMAL]);
}

TEST_F(Renderer, OpenReturnAddsTheHeaderOnRowTwo) {
    // The name may point into a text area with no terminator: 45 characters are read.
    std::vector<char> name(45, 'N');
    memcpy(name.data(), "JOHN Q. PUBLIC", 14);
    ReturnOpen = 1;
    ReturnFileName = "PUBLIC.T93";
    TaxpayerName = name.data();
    draw({0xFE, 0x00});
    EXPECT_EQ(headlessRow(1), versionRow());
    EXPECT_EQ(row(2), "PUBLIC.T93  JOHN Q. PUBLIC" + std::string(31, 'N'));
    EXPECT_EQ(headlessAttr(0, 2), ColourTable[CT_DISPLAY]);

    TaxpayerName = "SHORT";
    draw({0xFE, 0x00});
    EXPECT_EQ(row(2), "PUBLIC.T93  SHORT");
    EXPECT_EQ(headlessAttr(56, 2), ColourTable[CT_DISPLAY]);  // padded to 45 in the display colour
    EXPECT_EQ(headlessAttr(57, 2), 0x07);
}

TEST_F(Renderer, HeaderOfAnOverlongFileNameStopsAtColumn79) {
    std::string longName(120, 'F');
    ReturnOpen = 1;
    ReturnFileName = longName.c_str();
    TaxpayerName = "X";
    draw({0xFE, 0x00});
    EXPECT_EQ(headlessRow(2), std::string(80, 'F'));
    EXPECT_EQ(row(3), "");
}

TEST_F(Renderer, DotCodesAndTheirLimits) {
    struct Case {
        const char *label;
        int code;
        int dots;
    };
    for (Case c : {Case{"code 232 is one dot", 232, 1}, Case{"code 255 is 24 dots", 255, 24},
                   Case{"code 240 is 9 dots", 240, 9}}) {
        SCOPED_TRACE(c.label);
        draw(codes({208 + 4, c.code, 127}));
        EXPECT_EQ(row(4), std::string(static_cast<size_t>(c.dots), '.'));
    }
}

TEST_F(Renderer, EncoderUsesOneCodeFor24DotsAndTwoFor25) {
    std::vector<uint8_t> stream;
    std::string error;
    std::vector<std::string> rows(24);
    rows[1] = std::string(24, '.');
    ASSERT_TRUE(encodeScreenImage(rows, stream, error));
    EXPECT_EQ(decodeCodes(stream), (std::vector<int>{255, 127}));
    EXPECT_EQ(stream, (std::vector<uint8_t>{0x3F, 0xFF}));
    rows[1] = std::string(25, '.');
    ASSERT_TRUE(encodeScreenImage(rows, stream, error));
    EXPECT_EQ(decodeCodes(stream), (std::vector<int>{255, '.', 127}));
    rows[1] = std::string(50, '.');
    ASSERT_TRUE(encodeScreenImage(rows, stream, error));
    EXPECT_EQ(decodeCodes(stream), (std::vector<int>{255, 255, 233, 127}));
}

TEST_F(Renderer, RowMoveReturnsToTheMarginSetByTheFirstColumnMoveAfterIt) {
    // Row 5, column 10, "AB"; row 6 lands on column 10; its first column move
    // (12) sets the margin, its second (22) does not; row 7 starts at 12.
    BitWriter w;
    auto text = [&](const char *s) {
        for (; *s; s++) w.put(static_cast<unsigned char>(*s), 7);
    };
    w.extended(213);
    w.extended(138);
    text("AB");
    w.extended(214);
    text("CD");
    w.extended(140);
    text("EF");
    w.extended(150);
    text("GH");
    w.extended(215);
    text("IJ");
    w.put(127, 7);
    w.put(0, 8);
    draw(w.bytes);
    EXPECT_EQ(row(5), std::string(10, ' ') + "AB");
    EXPECT_EQ(row(6), std::string(10, ' ') + "CDEF" + std::string(8, ' ') + "GH");
    EXPECT_EQ(row(7), std::string(12, ' ') + "IJ");
}

TEST_F(Renderer, ColumnMoveBeforeAnyRowMoveLeavesTheMarginAtZero) {
    draw(withText({133}, "A", {208 + 3, 'B', 127}));
    EXPECT_EQ(headlessRow(1).substr(0, 6), "     A");
    EXPECT_EQ(row(3), "B");
}

TEST_F(Renderer, TextNeverRunsPastColumn79) {
    draw(withText({208 + 4, 128 + 77}, "ABCDEFG", {127}));
    EXPECT_EQ(headlessRow(4).substr(77), "ABC");
    EXPECT_EQ(row(5), "");
    // A run longer than a row, with no move to end it, and dots beyond it.
    std::string hundred(100, 'x');
    draw(withText({208 + 6}, hundred.c_str(), {255, 255, 127}));
    EXPECT_EQ(headlessRow(6), std::string(80, 'x'));
    EXPECT_EQ(row(7), "");
    draw(codes({208 + 8, 255, 255, 255, 255, 255, 128 + 3, 'Z', 127}));
    EXPECT_EQ(headlessRow(8), "...Z" + std::string(76, '.'));
}

TEST_F(Renderer, StreamWithoutEndCodeStopsAtTheEndOfItsStorage) {
    // Three bytes with no end code: the renderer stops where the storage ends.
    BitWriter w;
    w.extended(208 + 9);
    w.put('O', 7);
    w.put('K', 7);
    draw(w.bytes);  // 23 bits in 3 bytes, nothing after them
    EXPECT_EQ(row(9), "OK");
    draw({});
    EXPECT_EQ(headlessRow(1), versionRow());
    EXPECT_EQ(row(3), "");
}

TEST_F(Renderer, ArbitraryBytesNeverWriteOutsideTheScreen) {
    // Any bytes decode to something; whatever they say stays on the 80x25
    // cells (the sanitizers watch the reads and writes), and the run ends.
    uint32_t seed = 12345;
    for (int n = 1; n <= 300; n += 7) {
        std::vector<uint8_t> bytes(static_cast<size_t>(n));
        for (uint8_t &b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
        draw(bytes);
        ASSERT_EQ(row(24), "") << "row 24 is never drawn (" << n << " bytes)";
    }
}

// ------------------------------------------------------------------- encoder

// Draws encoded rows and compares rows 1-23 with them (row 1 under the version text).
void expectRoundTrip(const std::vector<std::string> &rows) {
    std::vector<uint8_t> stream;
    std::string error;
    ASSERT_TRUE(encodeScreenImage(rows, stream, error)) << error;
    stream.push_back(0);
    drawScreenImage(stream.data(), static_cast<int>(stream.size()));
    displayFlush();
    for (int r = 1; r < 24; r++) {
        std::string want = r < static_cast<int>(rows.size()) ? pad80(rows[static_cast<size_t>(r)]) : pad80("");
        if (r == 1) {
            std::string shown = headlessRow(1);
            EXPECT_EQ(shown.substr(0, 71), want.substr(0, 71)) << "row 1";
        } else {
            EXPECT_EQ(headlessRow(r), want) << "row " << r;
        }
    }
}

TEST_F(Renderer, EncoderRoundTrips) {
    struct Case {
        const char *label;
        std::vector<std::string> rows;  // index = screen row
    };
    std::vector<Case> cases = {
        {"empty image", {}},
        {"text at column 0 of row 1", {"", "Form 1040"}},
        {"indented rows share their margin", {"", "", "", "    Name", "    ...", "    Address"}},
        {"single blanks stay literal, longer gaps move", {"", "", "a b  c   d    e"}},
        {"dot runs of 1, 2, 24, 25 and 49", {"", "", "x.x..x" + std::string(24, '.') + "x" + std::string(25, '.'),
                                              std::string(49, '.')}},
        {"text up to column 79", {"", "", "", std::string(79, ' ') + "Z", std::string(80, 'W')}},
        {"row 22 only", std::vector<std::string>(22, "")},
        {"every printable character", {"", "", " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`",
                                        "abcdefghijklmnopqrstuvwxyz{|}~"}},
        {"margins change from row to row", {"", "", "          ten", "  two", "                    twenty", "  two",
                                             "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                             "last row 23"}},
    };
    cases[6].rows.push_back("Line 22 ........ end");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        expectRoundTrip(c.rows);
    }
}

TEST(Encoder, TheDocumentedExampleGivesItsBytes) {
    std::vector<std::string> rows(24);
    rows[3] = "    Name";
    rows[4] = "    ...";
    std::vector<uint8_t> stream;
    std::string error;
    ASSERT_TRUE(encodeScreenImage(rows, stream, error));
    EXPECT_EQ(stream, (std::vector<uint8_t>{0x29, 0x81, 0x27, 0x61, 0xDB, 0x94, 0xA8, 0x6A, 0xFE}));
    EXPECT_EQ(decodeCodes(stream), (std::vector<int>{211, 132, 'N', 'a', 'm', 'e', 212, 234, 127}));
}

TEST(Encoder, TextAtColumnZeroOfRowOneNeedsNoPositioning) {
    std::vector<std::string> rows = {"", "AB"};
    std::vector<uint8_t> stream;
    std::string error;
    ASSERT_TRUE(encodeScreenImage(rows, stream, error));
    EXPECT_EQ(decodeCodes(stream), (std::vector<int>{'A', 'B', 127}));
}

TEST(Encoder, RefusesWhatTheFormatCannotHold) {
    struct Case {
        const char *label;
        std::vector<std::string> rows;
        int row, col;
    };
    const Case cases[] = {
        {"a tab", {"", "", "ab\tc"}, 2, 2},
        {"character 127", {"", "", "", "x\x7f"}, 3, 1},
        {"a character above 126", {"", "\xC4"}, 1, 0},
        {"81 columns", {"", "", std::string(81, 'x')}, 2, 80},
        {"a 25th row", std::vector<std::string>(25, "x"), 24, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<uint8_t> stream{1, 2, 3};
        std::string error;
        int r = -1, col = -1;
        EXPECT_FALSE(encodeScreenImage(c.rows, stream, error, &r, &col));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(r, c.row);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(stream, (std::vector<uint8_t>{1, 2, 3}));
    }
}

// ------------------------------------------------- compiled images vs sources

struct SourceFile {
    std::vector<std::string> picture;  // screen rows 0-23
    struct FieldLine {
        int number, row, col, width;
        bool input;
    };
    std::vector<FieldLine> fields;
    bool placeholder = false;
};

// A reading of a source independent of the compiler: the 23 "NN|" rows and
// the leading members of each field line.
SourceFile readSource(const std::string &path) {
    SourceFile s;
    s.picture.assign(24, "");
    std::ifstream in(path);
    std::string line;
    bool inFields = false;
    while (std::getline(in, line)) {
        if (line == "placeholder: yes") s.placeholder = true;
        if (line.size() >= 3 && isdigit(static_cast<unsigned char>(line[0])) &&
            isdigit(static_cast<unsigned char>(line[1])) && line[2] == '|' && !inFields) {
            int r = std::stoi(line.substr(0, 2));
            if (r >= 1 && r <= 23) s.picture[static_cast<size_t>(r)] = trimRight(line.substr(3));
            continue;
        }
        if (line == "fields:") {
            inFields = true;
            continue;
        }
        std::string body = line.substr(0, line.find('#'));
        std::istringstream f(body);
        SourceFile::FieldLine fl{};
        std::string pos, type, where, io;
        if (inFields && (f >> fl.number >> pos >> type >> where >> fl.width >> io)) {
            sscanf(pos.c_str(), "%d,%d", &fl.row, &fl.col);
            fl.input = io == "input";
            s.fields.push_back(fl);
        }
    }
    return s;
}

// Every form is written: no screen source is left as a placeholder, and
// every row with fields has its form registered.
TEST(ScreenSources, NoScreenIsAPlaceholder) {
    for (int i = 0; i < ScreenCount; i++) {
        SCOPED_TRACE(ScreenRowDefs[i].name);
        EXPECT_FALSE(ScreenImages[i].placeholder);
        if (ScreenRowDefs[i].fieldCount > 0) {
            EXPECT_TRUE(declared(i));
        }
    }
}

TEST_F(Renderer, EveryCompiledImageDrawsItsSource) {
    for (int i = 0; i < ScreenCount; i++) {
        const ScreenEntry &e = ScreenTable[i];
        std::string name = trimRight(e.name);
        SCOPED_TRACE(name);
        std::string path = std::string(ORVATA_SOURCE_DIR) + "/data/screens/" + name + ".scr";
        ASSERT_TRUE(std::filesystem::exists(path));
        SourceFile src = readSource(path);
        EXPECT_EQ(src.placeholder, ScreenRowDefs[i].fieldCount > 0 && !declared(i));

        drawScreenEntry(e);
        flush();
        for (int r = 1; r <= 23; r++) {
            std::string want = pad80(src.picture[static_cast<size_t>(r)]);
            for (char &c : want)
                if (c == '_') c = ' ';
            if (r == 1) want.replace(71, 9, "1993 v2.0");
            EXPECT_EQ(headlessRow(r), want) << "row " << r;
            for (int c = 0; c < 80; c++) {
                if (want[static_cast<size_t>(c)] != ' ' && !(r == 1 && c >= 71)) {
                    ASSERT_EQ(headlessAttr(c, r), ColourTable[CT_NORMAL]) << "row " << r << " column " << c;
                }
            }
        }
        if (src.placeholder) {
            bool shown = false;
            for (int r = 1; r <= 22; r++) shown = shown || row(r).find("Screen " + name) != std::string::npos;
            EXPECT_TRUE(shown) << "a placeholder shows its screen's name";
        }

        // The field table: as many descriptors as field lines, each where its
        // line says, on blank cells of the image, inside the screen and record.
        ASSERT_EQ(e.image[0], src.fields.size());
        bool header = std::string(reinterpret_cast<const char *>(e.image) + 1, 5) == "0010 ";
        for (size_t k = 0; k < src.fields.size(); k++) {
            DecodedFieldT d = decodeFieldDesc(e.fields[k]);
            const SourceFile::FieldLine &fl = src.fields[k];
            SCOPED_TRACE("field " + std::to_string(k + 1));
            EXPECT_EQ(fl.number, static_cast<int>(k + 1));
            EXPECT_EQ(d.row, fl.row);
            EXPECT_EQ(d.column, fl.col);
            EXPECT_EQ(d.width, fl.width);
            EXPECT_EQ(d.input, fl.input);
            bool numeric = d.type == 1 || (d.type >= 10 && d.type <= 19);
            int span = numeric ? d.width + 1 : d.width;
            EXPECT_GE(d.row, 1);
            EXPECT_LE(d.row, 22);
            EXPECT_LE(d.column + span, 80);
            if (numeric) {
                EXPECT_LT(d.offset, header ? 310 : 200);
            } else {
                EXPECT_LE(d.offset + d.width - 1, header ? 513 : 1001);
            }
            for (int c = d.column; c < d.column + span && c < 80; c++) {
                uint8_t ch = headlessChar(c, d.row);
                EXPECT_TRUE(ch == 0 || ch == ' ') << "image text under the field at column " << c;
            }
        }
    }
}

// ------------------------------------------------------------------ compiler

// True when the output has a line "path:line: ..." that contains part.
bool hasDiag(const std::string &output, const std::string &path, int line, const std::string &part) {
    std::string prefix = path + ":" + std::to_string(line) + ": ";
    std::istringstream lines(output);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind(prefix, 0) == 0 && l.find(part) != std::string::npos) return true;
    return false;
}

class Compiler : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/orvata_screenc_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string &file, const std::string &text) {
        std::filesystem::path p = dir / file;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    static RunResult run(const std::string &args) {
        return runCommand(std::string(ORVATA_SCREENC) + " " + args + " 2>&1");
    }
};

// The worked example of data/screens/README.md, in full.
std::string exampleSource() {
    std::vector<std::string> pic(24);
    pic[1] = "Form 3903                        MOVING EXPENSES";
    pic[4] = "  1 Miles from your old home to your new workplace ........ __________";
    pic[5] = "  2 Miles from your old home to your old workplace ........ __________";
    pic[6] = "  3 Subtract line 2 from line 1 ........................... __________";
    pic[8] = "  4 Transportation and storage of household goods ......... __________";
    pic[9] = "    Married filing separately, spouse also started work?  _";
    std::string s =
        "# Form 3903: distance test and direct moving expenses.\n"
        "screen: 3903B\n"
        "record: 3903A\n"
        "\n"
        "picture:\n";
    for (int r = 1; r <= 23; r++) {
        char prefix[4];
        snprintf(prefix, sizeof prefix, "%02d|", r);
        s += prefix + pic[static_cast<size_t>(r)] + "\n";
    }
    s += "\n"
         "fields:\n"
         "# no  row,col  type     where   width  input|display\n"
         "   1   4,60    amount   [1]     9      input            # line 1\n"
         "   2   5,60    amount   [2]     9      input            # line 2\n"
         "   3   6,60    amount   [3]     9      display          # line 3: 1 - 2\n"
         "   4   8,60    amount   [5]     9      input            # line 4\n"
         "   5   9,58    yesno    @13     1      input\n";
    return s;
}

// Line numbers of the example: picture row r is line 5 + r, "fields:" line 30,
// field n line 31 + n.
constexpr int ExampleFieldsLine = 30;
int examplePictureLine(int r) { return 5 + r; }
int exampleFieldLine(int n) { return ExampleFieldsLine + 1 + n; }

std::string replaceLine(const std::string &text, int lineNo, const std::string &with) {
    std::istringstream in(text);
    std::string out, line;
    for (int n = 1; std::getline(in, line); n++) out += (n == lineNo ? with : line) + "\n";
    return out;
}

TEST_F(Compiler, TheDocumentedExampleCompilesAndDumpsItsImageAndFields) {
    std::string path = write("3903B.scr", exampleSource());
    RunResult r = run("--dump --check " + path);  // --dump must come first
    EXPECT_EQ(r.status, 2) << "usage: --check --dump";
    r = run("--check --dump " + path);
    ASSERT_EQ(r.status, 0) << r.output;

    // "image N" then the bytes, then "field n: b0 b1 b2 b3 b4".
    std::istringstream in(r.output);
    std::string word, screen;
    size_t size = 0;
    in >> word >> screen;
    EXPECT_EQ(screen, "3903B");
    in >> word >> size;
    std::vector<uint8_t> image;
    for (size_t k = 0; k < size; k++) {
        std::string b;
        in >> b;
        image.push_back(static_cast<uint8_t>(std::stoul(b, nullptr, 16)));
    }
    ASSERT_EQ(image.size(), size);
    EXPECT_EQ(image[0], 5);
    EXPECT_EQ(std::string(image.begin() + 1, image.begin() + 8), std::string("3903A ") + '\0');
    EXPECT_EQ(image.back(), 0) << "padding byte";

    std::vector<FieldDesc> fields;
    for (std::string label; in >> word >> label;) {
        FieldDesc d{};
        for (uint8_t &b : d.bytes) {
            std::string hex;
            in >> hex;
            b = static_cast<uint8_t>(std::stoul(hex, nullptr, 16));
        }
        fields.push_back(d);
    }
    ASSERT_EQ(fields.size(), 5u);
    struct Want {
        int row, col, type, offset, width;
        bool input, upper;
    };
    const Want want[] = {{4, 60, 1, 1, 9, true, false}, {5, 60, 1, 2, 9, true, false}, {6, 60, 1, 3, 9, false, false},
                         {8, 60, 1, 5, 9, true, false}, {9, 58, 8, 13, 1, true, true}};
    for (size_t k = 0; k < 5; k++) {
        SCOPED_TRACE("field " + std::to_string(k + 1));
        DecodedFieldT d = decodeFieldDesc(fields[k]);
        EXPECT_EQ(d.row, want[k].row);
        EXPECT_EQ(d.column, want[k].col);
        EXPECT_EQ(d.type, want[k].type);
        EXPECT_EQ(d.offset, want[k].offset);
        EXPECT_EQ(d.width, want[k].width);
        EXPECT_EQ(d.input, want[k].input);
        EXPECT_EQ(d.upper, want[k].upper);
        EXPECT_EQ(d.special, 0);
    }

    // The image draws the picture with the marks left blank.
    headlessReset();
    initDisplay();
    drawScreenImage(image.data() + ImageHeaderSize, static_cast<int>(image.size()) - ImageHeaderSize);
    displayFlush();
    EXPECT_EQ(headlessRowTrim(4), "  1 Miles from your old home to your new workplace ........");
    EXPECT_EQ(headlessRowTrim(8), "  4 Transportation and storage of household goods .........");
    EXPECT_EQ(headlessRowTrim(9), "    Married filing separately, spouse also started work?");
    EXPECT_EQ(headlessRow(1).substr(0, 48), "Form 3903                        MOVING EXPENSES");
}

TEST_F(Compiler, MarksListsTheRunsInReadingOrder) {
    std::string path = write("3903B.scr", exampleSource());
    RunResult r = run("--marks " + path);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("  1   4,60"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("  5   9,58"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("  6 "), std::string::npos) << r.output;
}

TEST_F(Compiler, RefusesBadSourcesWithFileAndLine) {
    struct Case {
        const char *label;
        int line;                 // line to replace in the example
        std::string with;
        int expectLine;           // line the message names
        const char *message;      // part of the message
    };
    const int f5 = exampleFieldLine(5), f4 = exampleFieldLine(4);
    const std::vector<Case> cases = {
        {"overlapping fields", f5, "   5   8,62    yesno    @13     1      input", f5, "fields 4 and 5 overlap at 8,62"},
        {"field leaving the screen on the right", f4, "   4   8,72    amount   [5]     9      input", f4,
         "leaves the screen"},
        {"field on the key-hint row", f5, "   5  23,58    yesno    @13     1      input", f5, "leaves the screen"},
        {"field on the menu bar row", f5, "   5   0,58    yesno    @13     1      input", f5, "leaves the screen"},
        {"field over the version text", f5, "   5   1,70    yesno    @13     1      input", f5, "record marks"},
        {"field over the return header", f5, "   5   2,10    yesno    @13     1      input", f5, "return header"},
        {"one field too few", f5, "", ExampleFieldsLine, "has 5 fields in the screen table, the source 4"},
        {"one field too many", 0, "   6   9,59    yesno    @14     1      input", ExampleFieldsLine,
         "the source 6"},
        {"text run wider than its row", examplePictureLine(12), "12|" + std::string(81, 'x'), examplePictureLine(12),
         "does not fit its row"},
        {"tab in the picture", examplePictureLine(12), "12|  a\tb", examplePictureLine(12), "character 9"},
        {"character above 126", examplePictureLine(12), "12|  \xC4", examplePictureLine(12), "character 196"},
        {"text on the key-hint line", examplePictureLine(23), "23|  hint", examplePictureLine(23), "key-hint line"},
        {"text over the version", examplePictureLine(1), "01|Form 3903" + std::string(64, ' ') + "v2", examplePictureLine(1),
         "version text"},
        {"text over the return header", examplePictureLine(2), "02|   Name", examplePictureLine(2), "return header"},
        {"slot at the slot count", exampleFieldLine(1), "   1   4,60    amount   [200]   9      input", exampleFieldLine(1),
         "slot 200 is past the record's 200 slots"},
        {"text past the text area", f5, "   5   9,58    yesno    @1002   1      input", f5, "past the record's text area"},
        {"whole amount 12 wide", exampleFieldLine(1), "   1   4,60    amount   [1]    12      input", exampleFieldLine(1),
         "at most 11 wide"},
        {"cents 15 wide", exampleFieldLine(1), "   1   4,60    dec2     [1]    15      input", exampleFieldLine(1),
         "at most 14 wide"},
        {"number at a text position", exampleFieldLine(1), "   1   4,60    amount   @1      9      input",
         exampleFieldLine(1), "numeric slot"},
        {"text in a slot", f5, "   5   9,58    yesno    [13]    1      input", f5, "text position"},
        {"field whose columns are not all marked", f5, "   5   9,57    yesno    @13     1      input", f5,
         "is not marked '_'"},
        {"marks that belong to no field", examplePictureLine(12), "12|   ____", examplePictureLine(12),
         "belong to no field"},
        {"numbers out of order", f5, "   6   9,58    yesno    @13     1      input", f5, "expected field 5"},
        {"unknown type", f5, "   5   9,58    maybe    @13     1      input", f5, "unknown input type"},
        {"neither input nor display", f5, "   5   9,58    yesno    @13     1      edit", f5, "input or display"},
        {"special code 16", f5, "   5   9,58    yesno    @13     1      input special=16", f5, "1 to 15"},
        {"wrong record", 3, "record: 3903B", 3, "edits record 3903A"},
        {"unknown screen", 2, "screen: 9999", 2, "not a screen"},
        {"placeholder with fields", 4, "placeholder: yes", 4, "a placeholder has no fields"},
        {"missing picture row", examplePictureLine(7), "08|", examplePictureLine(7), "expected picture row \"07|\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        std::string text = exampleSource();
        if (c.line == 0) {
            text += c.with + "\n";  // appended
        } else if (c.with.empty()) {
            // drop the line (and the mark it covered)
            text = replaceLine(text, c.line, "# (removed)");
            text = replaceLine(text, examplePictureLine(9), "09|    Married filing separately, spouse also started work?");
        } else {
            text = replaceLine(text, c.line, c.with);
        }
        if (std::string(c.label) == "one field too many")
            text = replaceLine(text, examplePictureLine(9),
                               "09|    Married filing separately, spouse also started work?  __");
        std::string path = write("3903B.scr", text);
        RunResult r = run("--check " + path);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_TRUE(hasDiag(r.output, path, c.expectLine, c.message))
            << "want " << path << ":" << c.expectLine << ": ..." << c.message << "\ngot:\n" << r.output;
    }
}

// A schema of the example's record, and the example with its fields named.
const char *const ExampleSchema =
    "record: 3903A\n"
    "slot 1 new_workplace_miles\n"
    "slot 2 old_workplace_miles\n"
    "slot 3 distance\n"
    "slot 5 transport\n"
    "text 13 1 spouse_started_work\n"
    "slot 10 travel pair\n";

std::string namedExampleSource() {
    std::string text = exampleSource();
    const char *named[] = {
        "   1   4,60    amount   [new_workplace_miles]  9  input   # line 1",
        "   2   5,60    amount   [old_workplace_miles]  9  input   # line 2",
        "   3   6,60    amount   [distance]             9  display # line 3: 1 - 2",
        "   4   8,60    amount   [transport]            9  input   # line 4",
        "   5   9,58    yesno    @spouse_started_work   1  input",
    };
    for (int n = 1; n <= 5; n++) text = replaceLine(text, exampleFieldLine(n), named[n - 1]);
    return text;
}

TEST_F(Compiler, NamedFieldsCompileToTheSlotsAndPositionsOfTheSchema) {
    std::filesystem::create_directory(dir / "schemas");
    write("schemas/3903A.sch", ExampleSchema);
    std::string schemas = "--schemas " + (dir / "schemas").string() + " ";
    // With the schema the numbers it names are refused: the numbers compile without it.
    RunResult numbers = run("--check --dump " + write("3903B.scr", exampleSource()));
    ASSERT_EQ(numbers.status, 0) << numbers.output;
    RunResult names = run(schemas + "--check --dump " + write("3903B.scr", namedExampleSource()));
    ASSERT_EQ(names.status, 0) << names.output;
    EXPECT_EQ(names.output, numbers.output) << "the same image and descriptors";
}

TEST_F(Compiler, RefusesNamesTheSchemaDoesNotHoldAndNumbersItNames) {
    struct Case {
        const char *label;
        int field;                // the field line replaced in the named example
        std::string with;
        const char *message;      // part of the message on that line; "" when accepted
    };
    const std::string f3 = "   3   6,60    amount   ";
    const Case cases[] = {
        {"a name the schema lacks", 3, f3 + "[moving]  9  display", "field 3: \"moving\" is not a name of 3903A.sch"},
        {"text named as a slot", 3, f3 + "[spouse_started_work]  9  display",
         "field 3: spouse_started_work is text in 3903A.sch; write @spouse_started_work"},
        {"a slot named as text", 5, "   5   9,58    yesno    @distance  1  input",
         "field 5: distance is a slot in 3903A.sch; write [distance]"},
        {"a pair without its element", 3, f3 + "[travel]  9  display",
         "field 3: travel is a run of 2; name one of them: travel.taxpayer ... travel.spouse"},
        {"an element the pair lacks", 3, f3 + "[travel.child]  9  display", "field 3: travel has no element .child"},
        {"the element of a pair", 3, f3 + "[travel.spouse]  9  display", ""},
        {"a number the schema names", 3, f3 + "[3]  9  display", "field 3: slot 3 is distance in 3903A.sch; write [distance]"},
        {"a position the schema names", 5, "   5   9,58    yesno    @13  1  input",
         "field 5: position 13 is part of spouse_started_work in 3903A.sch; write @spouse_started_work"},
        {"a number the schema leaves unnamed", 3, f3 + "[7]  9  display", ""},
        {"text wider than its name", 5, "   5   9,57    yesno    @spouse_started_work  2  input",
         "field 5: the field is 2 wide, spouse_started_work only 1"},
    };
    std::filesystem::create_directory(dir / "schemas");
    write("schemas/3903A.sch", ExampleSchema);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        std::string text = replaceLine(namedExampleSource(), exampleFieldLine(c.field), c.with);
        if (c.field == 5 && c.with.find(" 2  input") != std::string::npos)
            text = replaceLine(text, examplePictureLine(9), "09|    Married filing separately, spouse also started work? __");
        std::string path = write("3903B.scr", text);
        RunResult r = run("--schemas " + (dir / "schemas").string() + " --check " + path);
        if (!*c.message) {
            EXPECT_EQ(r.status, 0) << r.output;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_TRUE(hasDiag(r.output, path, exampleFieldLine(c.field), c.message))
            << "want " << path << ":" << exampleFieldLine(c.field) << ": ..." << c.message << "\ngot:\n" << r.output;
    }
}

TEST_F(Compiler, NamesNeedTheSchemaOfTheRecord) {
    std::string path = write("3903B.scr", namedExampleSource());
    RunResult r = run("--check " + path);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(hasDiag(r.output, path, exampleFieldLine(1),
                        "field 1: [new_workplace_miles] is a name: give the schemas with --schemas DIR"))
        << r.output;

    std::filesystem::create_directory(dir / "schemas");
    write("schemas/W010.sch", "record: W010\nslot 12 wages\n");
    r = run("--schemas " + (dir / "schemas").string() + " --check " + path);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(hasDiag(r.output, path, exampleFieldLine(1), "record 3903A has no schema 3903A.sch")) << r.output;

    // A refused schema stops the compiler before any screen is read.
    std::string bad = write("schemas/3903A.sch", "record: 3903A\nslot 3 distance\nslot 3 again\n");
    r = run("--schemas " + (dir / "schemas").string() + " --check " + path);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(hasDiag(r.output, bad, 3, "slot 3 is already distance")) << r.output;
    EXPECT_EQ(r.output.find("3903B.scr"), std::string::npos) << r.output;
}

TEST_F(Compiler, LimitsAreInclusiveAtTheirBoundaries) {
    struct Case {
        const char *label;
        std::string line1;  // replaces field 1
        std::string row4;   // picture row 4
    };
    const std::string dotted = "04|  1 Miles from your old home to your new workplace ........ ";
    const Case cases[] = {
        {"slot 199", "   1   4,60    amount   [199]   9      input", dotted + "__________"},
        {"whole amount 11 wide", "   1   4,60    amount   [1]    11      input", dotted + "____________"},
        {"cents 14 wide", "   1   4,60    dec2     [1]    14      input", dotted + "_______________"},
        {"text at 1000 and 1001", "   1   4,60    text     @1000   2      input upper special=15", dotted + "__"},
        {"a field ending in column 79", "   1   4,60    amount   [1]    19      input",
         "04|  1 Miles from your old home to your new workplace ........ ____________________"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        std::string text = replaceLine(exampleSource(), exampleFieldLine(1), c.line1);
        text = replaceLine(text, examplePictureLine(4), c.row4);
        std::string path = write("3903B.scr", text);
        RunResult r = run("--check " + path);
        if (std::string(c.label) == "a field ending in column 79") {
            // 19 wide is too wide for an amount, but it stays on the screen.
            EXPECT_EQ(r.output.find("leaves the screen"), std::string::npos) << r.output;
            EXPECT_NE(r.output.find("at most 11 wide"), std::string::npos) << r.output;
        } else {
            EXPECT_EQ(r.status, 0) << r.output;
        }
    }
}

// A return-header screen (TPI, 17 fields) built from a list of fields.
std::string tpiSource(const std::string &lastField) {
    std::string s = "screen: TPI\nrecord: 0010\npicture:\n";
    for (int r = 1; r <= 23; r++) {
        char prefix[4];
        snprintf(prefix, sizeof prefix, "%02d|", r);
        std::string text;
        if (r >= 3 && r <= 19) text = std::string(10, ' ') + (r == 19 ? std::string(10, '_') : "_");
        s += prefix + text + "\n";
    }
    s += "fields:\n";
    for (int k = 1; k <= 16; k++)
        s += std::to_string(k) + "  " + std::to_string(k + 2) + ",10  text  @" + std::to_string(k) + "  1  input\n";
    return s + lastField + "\n";
}

TEST_F(Compiler, TheReturnHeaderRecordHasItsOwnSizes) {
    struct Case {
        const char *label;
        std::string field17;
        bool ok;
        const char *message;
    };
    const Case cases[] = {
        {"slot 309", "17  19,10  amount  [309]  9  input", true, ""},
        {"slot 310", "17  19,10  amount  [310]  9  input", false, "slot 310 is past the record's 310 slots"},
        {"text 504-513", "17  19,10  text  @504  10  input", true, ""},
        {"text 505-514", "17  19,10  text  @505  10  input", false, "positions 505-514 run past the record's text area of 513"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = write("TPI.scr", tpiSource(c.field17));
        RunResult r = run("--check " + path);
        EXPECT_EQ(r.status, c.ok ? 0 : 1) << r.output;
        const int field17Line = 3 + 23 + 1 + 17;
        if (!c.ok) {
            EXPECT_TRUE(hasDiag(r.output, path, field17Line, std::string("field 17: ") + c.message)) << r.output;
            EXPECT_EQ(r.output.find("belong to no field"), std::string::npos) << "the field still owns its marks";
        }
    }
}

TEST_F(Compiler, PlaceholderHasNoFieldsAndNeedsNone) {
    std::string text = "screen: 2106B\nrecord: 2106A\nplaceholder: yes\npicture:\n";
    for (int r = 1; r <= 23; r++) {
        char prefix[4];
        snprintf(prefix, sizeof prefix, "%02d|", r);
        text += prefix + std::string(r == 4 ? "    Screen 2106B" : "") + "\n";
    }
    text += "fields:\n";
    RunResult r = run("--check " + write("2106B.scr", text));
    EXPECT_EQ(r.status, 0) << r.output;
    // Without the placeholder line the count of the table applies.
    std::string full = replaceLine(text, 3, "placeholder: no");
    std::string path = write("2106B.scr", full);
    r = run("--check " + path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(path + ":28: screen 2106B has 12 fields in the screen table, the source 0"),
              std::string::npos)
        << r.output;
}

TEST_F(Compiler, FileMustBeNamedAfterItsScreen) {
    std::string path = write("3903C.scr", exampleSource());
    RunResult r = run("--check " + path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(path + ":2: the source of screen 3903B must be named 3903B.scr"), std::string::npos)
        << r.output;
}

TEST_F(Compiler, WholeDirectoryNeedsEveryRowAndNoStrayFile) {
    std::filesystem::path data = std::filesystem::path(ORVATA_SOURCE_DIR) / "data" / "screens";
    for (const auto &entry : std::filesystem::directory_iterator(data))
        if (entry.path().extension() == ".scr") std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    std::string out = (dir / "out.cpp").string();
    const std::string schemas = "--schemas " + std::string(ORVATA_SOURCE_DIR) + "/data/schemas ";
    RunResult r = run(schemas + "--out " + out + " " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(out));

    std::filesystem::remove(out);
    std::filesystem::remove(dir / "LIC.scr");
    write("LICENSE.scr", "screen: LIC\n");
    r = run(schemas + "--out " + out + " " + dir.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find((dir / "LIC.scr").string() + ":0: cannot read the file"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find((dir / "LICENSE.scr").string() + ":1: no row of the screen table"), std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(out)) << "nothing is written when a source is refused";
}

}  // namespace
