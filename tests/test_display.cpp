// Text screen: line feeds and scrolling, backspace, writing methods, frames,
// areas, scrolling of rectangles and the colour options.
#include <vector>

#include "storage/prefs.h"
#include "tests/harness.h"

TEST_F(Headless, LineFeedOnRow23ScrollsRowsZeroTo23AndKeepsRow24) {
    setCursor(0, 0);
    putString("TOP");
    setCursor(5, 24);
    selectInput();
    putString("KEEP");
    selectNormal();
    setCursor(0, 23);
    putString("LAST");
    putChar(10);
    flush();
    EXPECT_EQ(row(0), "");  // "TOP" scrolled off
    EXPECT_EQ(row(22), "LAST");
    EXPECT_EQ(row(23), "");
    EXPECT_EQ(row(24), "     KEEP");
    EXPECT_EQ(CursorRow, 23);
    EXPECT_EQ(CursorCol, 0);
    EXPECT_EQ(ScreenCells[23][10].attr, ColourTable[CT_NORMAL]);
}

TEST_F(Headless, LineFeedBelowRow23MovesToNextRow) {
    setCursor(7, 4);
    putChar(10);
    EXPECT_EQ(CursorCol, 0);
    EXPECT_EQ(CursorRow, 5);
}

TEST_F(Headless, BackspaceMovesLeftWithoutErasingAndStopsAtColumnZero) {
    setCursor(0, 3);
    putString("AB");
    putChar(8);
    EXPECT_EQ(CursorCol, 1);
    putChar(8);
    putChar(8);
    EXPECT_EQ(CursorCol, 0);
    flush();
    EXPECT_EQ(row(3), "AB");
}

TEST_F(Headless, BellCharacterBeepsAndWritesNothing) {
    setCursor(0, 3);
    putChar(7);
    flush();
    EXPECT_EQ(headlessBeeps(), 1);
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(CursorCol, 0);
}

static void drawSample() {
    fillBlanks(0, 0, 2000);
    selectInput();
    putPadded(3, 2, "ABC", 6);
    selectNormal();
    setCursor(0, 5);
    for (const char *p = "line\nnext"; *p; p++) putChar(static_cast<uint8_t>(*p));
    drawFrame(10, 10, 20, 14, 'D', 'S', 15, 1);
    scrollArea(10, 10, 20, 14, 1);
    Cell cells[3] = {{'x', 0x1E}, {'y', 0x2F}, {'z', 0x30}};
    writeCells(cells, 78, 7, 3);  // runs on into the next row
}

TEST_F(Headless, AllThreeWritingMethodsGiveTheSameCells) {
    std::vector<Cell> first;
    for (int method = 1; method <= 3; method++) {
        SCOPED_TRACE(method);
        WritingMethod = method;
        drawSample();
        std::vector<Cell> now(&ScreenCells[0][0], &ScreenCells[0][0] + 2000);
        if (first.empty()) {
            first = now;
            continue;
        }
        for (int i = 0; i < 2000; i++) {
            ASSERT_EQ(now[i].ch, first[i].ch) << "cell " << i;
            ASSERT_EQ(now[i].attr, first[i].attr) << "cell " << i;
        }
    }
}

struct FrameCase {
    const char *name;
    char h, v;
    int set;
    uint8_t topLeft, horizontal, vertical;
};

TEST_F(Headless, FrameSetsFollowTheStyleLetters) {
    const FrameCase cases[] = {
        {"single_single", 'S', 'S', 0, 0xDA, 0xC4, 0xB3},
        {"lower_case_letters", 's', 's', 0, 0xDA, 0xC4, 0xB3},
        {"single_double", 'S', 'D', 1, 0xD6, 0xC4, 0xBA},
        {"double_single", 'D', 'S', 2, 0xD5, 0xCD, 0xB3},
        {"other_horizontal_counts_double", 'X', 'S', 2, 0xD5, 0xCD, 0xB3},
        {"double_double", 'D', 'D', 3, 0xC9, 0xCD, 0xBA},
        {"run_time_set", '*', '!', 4, '*', '*', '!'},
    };
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frameSet(c.h, c.v), c.set);
        fillBlanks(0, 0, 2000);
        drawFrame(2, 3, 9, 6, c.h, c.v, 15, 1);
        EXPECT_EQ(ScreenCells[3][2].ch, c.topLeft);
        EXPECT_EQ(ScreenCells[3][5].ch, c.horizontal);
        EXPECT_EQ(ScreenCells[6][5].ch, c.horizontal);
        EXPECT_EQ(ScreenCells[4][2].ch, c.vertical);
        EXPECT_EQ(ScreenCells[5][9].ch, c.vertical);
        EXPECT_EQ(ScreenCells[3][9].ch, FrameSets[c.set][2]);
        EXPECT_EQ(ScreenCells[6][9].ch, FrameSets[c.set][4]);
        EXPECT_EQ(ScreenCells[6][2].ch, FrameSets[c.set][5]);
        EXPECT_EQ(ScreenCells[4][5].ch, 0);  // inside untouched
        EXPECT_EQ(ScreenCells[3][2].attr, 0x1F);
    }
}

TEST_F(Headless, ScrollAreaUpAndDownFillWithTheEdgeAttribute) {
    for (int r = 0; r < 5; r++) {
        CurrentAttr = static_cast<uint8_t>(0x10 + r);
        putPadded(0, r, std::string(1, static_cast<char>('A' + r)).c_str(), 4);
    }
    scrollArea(0, 0, 3, 4, 2);
    flush();
    EXPECT_EQ(row(0), "C");
    EXPECT_EQ(row(2), "E");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(headlessAttr(0, 4), 0x14);  // attribute of the old bottom line
    scrollArea(0, 0, 3, 4, -1);
    flush();
    EXPECT_EQ(row(0), "");
    EXPECT_EQ(row(1), "C");
    EXPECT_EQ(headlessAttr(0, 0), 0x12);  // attribute of the old top line
}

TEST_F(Headless, SaveAndRestoreAreaPutsBackEveryCell) {
    drawSample();
    std::vector<Cell> before(&ScreenCells[0][0], &ScreenCells[0][0] + 2000);
    Cell buf[12 * 6];
    BoxArea area = {buf, 8, 9, 19, 14};
    saveArea(area);
    fillArea(area, false, 15, 4, '#');
    EXPECT_EQ(ScreenCells[9][8].ch, '#');
    restoreArea(area);
    for (int i = 0; i < 2000; i++) ASSERT_EQ((&ScreenCells[0][0])[i].ch, before[i].ch) << i;
}

TEST_F(Headless, WriteInAreaCentresOnColumn99) {
    Cell buf[1];
    BoxArea area = {buf, 10, 5, 30, 8};
    writeInArea(area, 99, 1, 0x70, "ABCD");
    EXPECT_EQ(ScreenCells[6][10 + (30 - 10 - 4) / 2].ch, 'A');
    EXPECT_TRUE(inArea(area, 5, 10));
    EXPECT_TRUE(inArea(area, 8, 30));
    EXPECT_FALSE(inArea(area, 9, 30));
}

TEST_F(Headless, WritesOutsideTheScreenAreDropped) {
    setCursor(78, 24);
    putString("ABCDEF");
    EXPECT_EQ(ScreenCells[24][78].ch, 'A');
    EXPECT_EQ(ScreenCells[24][79].ch, 'B');
    EXPECT_EQ(ScreenCells[0][0].ch, 0);  // nothing wrapped to the top
    putPadded(-1, 0, "x", 3);
    drawFrame(-5, 2, 100, 100, 'S', 'S', 7, 0);
    EXPECT_EQ(ScreenCells[2][0].ch, 0xC4);  // the frame's top edge, clipped to the screen
    EXPECT_EQ(ScreenCells[2][79].ch, 0xC4);
    scrollArea(-3, -3, 200, 200, 3);
    EXPECT_EQ(ScreenCells[24][78].ch, ' ');  // blank lines come in at the bottom
    EXPECT_EQ(ScreenCells[21][78].ch, 'A');
    flush();  // nothing above may have written outside the cells (the sanitizer build checks)
}

TEST_F(Headless, ColourOptionsWithEqualForegroundAndBackgroundAreIgnored) {
    OptionsRecord o{};
    o.screenMethod = '3';
    o.displayType = '1';
    for (int i = 0; i < 15; i++) o.colourSet[i] = 0x1E;
    o.colourSet[2] = 0x77;  // grey on grey: ignored
    o.colourSet[4] = 0x08;  // dark grey counts as black on black: ignored
    o.colourSet[5] = 0x80;  // blink bit only: black on black, ignored
    applyDisplayOptions(o);
    EXPECT_EQ(WritingMethod, 3);
    EXPECT_EQ(ColourTable[0], 0x1E);
    EXPECT_EQ(ColourTable[2], DefaultColours[2]);
    EXPECT_EQ(ColourTable[4], DefaultColours[4]);
    EXPECT_EQ(ColourTable[5], DefaultColours[5]);
    EXPECT_EQ(ColourTable[13], 0x1E);
}

TEST_F(Headless, MonochromeChoicesUseTheMonochromeSet) {
    struct Case {
        const char *name;
        bool option;
        char displayType;
        bool mono;
    } cases[] = {
        {"colour", false, '1', false},
        {"option_B", true, '1', true},
        {"display_type_2", false, '2', true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        memcpy(ColourTable, DefaultColours, sizeof ColourTable);
        MonochromeOption = c.option;
        OptionsRecord o{};
        o.screenMethod = 'x';
        o.displayType = c.displayType;
        for (int i = 0; i < 15; i++) {
            o.colourSet[i] = 0x1E;
            o.monoSet[i] = 0x70;
        }
        applyDisplayOptions(o);
        EXPECT_EQ(WritingMethod, 1);
        EXPECT_EQ(MonochromeMode, c.mono);
        EXPECT_EQ(ColourTable[0], c.mono ? 0x70 : 0x1E);
    }
    MonochromeOption = false;
}
