// Text screen: the 80x25 cells of (code page 437 character, attribute), the
// logical cursor, the current attribute, the colour table, and the operations
// that write characters, strings and rectangles. Columns 0-79, rows 0-24;
// the program uses rows 0-23 and line feeds never touch row 24.
#pragma once
#include <cstdint>

#include "platform/term.h"

struct OptionsRecord;

// The screen as the program sees it; only displayFlush sends it to the terminal.
extern CellGrid ScreenCells;

// Colour table roles.
enum : int {
    CT_NORMAL = 0,
    CT_DISPLAY = 2,
    CT_INPUT = 4,
    CT_MENU = 6,
    CT_HOT = 7,
    CT_HINT = 8,
    CT_ERROR_FRAME = 10,
    CT_ERROR_TEXT = 11,
};
constexpr int ColourTableSize = 14;
extern uint8_t ColourTable[ColourTableSize];
extern const uint8_t DefaultColours[ColourTableSize];

extern int CursorCol, CursorRow;
extern uint8_t CurrentAttr;
extern int WritingMethod;      // 1, 2 or 3; all give the same cells here
extern bool MonochromeAdapter; // the display reports a monochrome adapter
extern bool MonochromeMode;    // adapter, option B, or the options' display type "2"
extern bool MonochromeOption;  // command-line option B

struct BoxArea {
    Cell *buffer;  // (right-left+1) * (bottom-top+1) cells, row by row
    int left, top, right, bottom;
};

void initDisplay();
void applyDisplayOptions(const OptionsRecord &options);
void displayFlush();  // send the cells and cursor to the terminal

void setCursor(int col, int row);
void putChar(uint8_t ch);
void putCharStay(uint8_t ch);
void putString(const char *s);
void putPadded(int col, int row, const char *s, int n);
void fillBlanks(int col, int row, int n);
void selectNormal();
void selectDisplay();
void selectInput();
void selectHint();
void selectColour(int entry);  // current attribute = ColourTable[entry]
void beep();

void readCells(Cell *buffer, int col, int row, int n);
void writeCells(const Cell *buffer, int col, int row, int n);
void saveArea(const BoxArea &area);
void restoreArea(const BoxArea &area);
void fillArea(const BoxArea &area, bool inset, int foreground, int background, uint8_t ch);
void drawFrame(int left, int top, int right, int bottom, char horizontalStyle, char verticalStyle,
               int foreground, int background);
void writeInArea(const BoxArea &area, int col, int row, uint8_t attr, const char *s);
void scrollArea(int left, int top, int right, int bottom, int n);
bool inArea(const BoxArea &area, int row, int col);

uint16_t getCursorShape();
void setCursorShape(uint16_t shape);
extern uint16_t StartupCursorShape;  // restored at exit

// The six frame characters of a set: top-left, horizontal, top-right,
// vertical, bottom-right, bottom-left. Set 4 is filled by drawFrame.
extern uint8_t FrameSets[5][6];
int frameSet(char horizontalStyle, char verticalStyle);

