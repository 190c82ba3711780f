// Text screen: cells, cursor, current attribute and colour table, with the
// operations of the three writing methods (which give identical cells here).
// Coordinates are (column 0-79, row 0-24); rectangles are inclusive.
#include <cstring>

#include "core/exit.h"
#include "display/display.h"
#include "display/keys.h"
#include "storage/prefs.h"

// Writers put character and attribute pairs into one in-memory grid, and nothing reaches the
// terminal until displayFlush hands that grid, a cursor position and the cursor shape to Term.
// putChar, putString and putPadded write at CursorCol and CursorRow in CurrentAttr and move the
// column on, while the area, frame and cell-run routines take their own coordinates and leave the
// cursor alone. Colours pass from an options record through applyDisplayOptions into ColourTable,
// and from there into CurrentAttr when an entry is selected, so a changed table shows only after
// the next selection. Term has to be set before applyDisplayOptions, displayFlush or beep runs.
CellGrid ScreenCells;

const uint8_t DefaultColours[ColourTableSize] = {0x07, 0x0F, 0x70, 0x0F, 0x0F, 0x0F, 0x70,
                                                 0x0F, 0x70, 0x0F, 0x70, 0x0F, 0x07, 0x00};
// Starts equal to DefaultColours; applyDisplayOptions then replaces single entries, so old and new
// colours can stand side by side.
uint8_t ColourTable[ColourTableSize] = {0x07, 0x0F, 0x70, 0x0F, 0x0F, 0x0F, 0x70,
                                        0x0F, 0x70, 0x0F, 0x70, 0x0F, 0x07, 0x00};

int CursorCol, CursorRow;
uint8_t CurrentAttr = 7;
int WritingMethod = 1;
bool MonochromeAdapter;
bool MonochromeMode;
// Must be set before initDisplay to count there; applyDisplayOptions reads it again.
bool MonochromeOption;
uint16_t StartupCursorShape = CursorOverwrite;

// The cursor the terminal shows: method 1 moves it while writing, methods
// 2 and 3 only through setCursor.
static int HardCursorCol, HardCursorRow;
static uint16_t CursorShape = CursorOverwrite;

// Order within a row, as drawFrame reads it: top left, horizontal, top right, vertical, bottom
// right, bottom left. The last row is overwritten by each frame drawn with characters of the
// caller's choice.
uint8_t FrameSets[5][6] = {
    {0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC0},
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBD, 0xD3},
    {0xD5, 0xCD, 0xB8, 0xB3, 0xBE, 0xD4},
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xC8},
    {0, 0, 0, 0, 0, 0},
};

static bool cellOnScreen(int col, int row) {
    return col >= 0 && col < ScreenCols && row >= 0 && row < ScreenRows;
}

// Drops a write outside the grid, so callers may pass rectangles or cursor positions that lie
// partly off the screen.
static void setCell(int col, int row, uint8_t ch, uint8_t attr) {
    if (cellOnScreen(col, row)) ScreenCells[row][col] = Cell{ch, attr};
}

// The terminal's part of the orderly exit: cursor on row 23 with its
// start-up shape, the last cells sent, the terminal given back.
static void restoreScreenAtExit() {
    EchoOn = false;
    setCursor(0, 23);
    setCursorShape(StartupCursorShape);
    // Has to come before close, since the cursor position and shape set above reach the terminal
    // only through this call.
    displayFlush();
    Term->close();
}

void initDisplay() {
    ExitScreenRestore = restoreScreenAtExit;
    // A terminal is never a monochrome adapter; option B or the options'
    // display type choose monochrome mode.
    MonochromeAdapter = false;
    MonochromeMode = MonochromeOption;
    CurrentAttr = 7;
    fillBlanks(0, 0, ScreenCols * ScreenRows);
    setCursor(0, 0);
}

void applyDisplayOptions(const OptionsRecord &options) {
    WritingMethod = options.screenMethod == '2' ? 2 : options.screenMethod == '3' ? 3 : 1;
    MonochromeMode = MonochromeAdapter || MonochromeOption || options.displayType == '2';
    const uint8_t *set = MonochromeMode ? options.monoSet : options.colourSet;
    for (int i = 0; i < ColourTableSize; i++) {
        uint8_t a = set[i];
        int fg = a & 0x0F;
        // Colour 8 counts as 0 for this comparison only. 0x08 compares 0 with 0 and is refused,
        // leaving the entry as it was; 0x78 compares 0 with 7 and is stored unchanged.
        if (fg == 8) fg = 0;
        int bg = (a >> 4) & 0x07;
        if (fg != bg) ColourTable[i] = a;
    }
    if (Term->setMonochrome) Term->setMonochrome(MonochromeMode);
}

void displayFlush() {
    int col = WritingMethod == 1 ? HardCursorCol : CursorCol;
    int row = WritingMethod == 1 ? HardCursorRow : CursorRow;
    Term->present(ScreenCells, col, row, CursorShape);
}

void setCursor(int col, int row) {
    CursorCol = col;
    CursorRow = row;
    HardCursorCol = col;
    HardCursorRow = row;
}

static void scrollUpFull() {
    // Rows 0-23 move up one line; row 24 stays as it is.
    memmove(&ScreenCells[0][0], &ScreenCells[1][0], sizeof(Cell) * ScreenCols * 23);
    // The freed row takes the normal colour of the table, not CurrentAttr.
    for (int c = 0; c < ScreenCols; c++) ScreenCells[23][c] = Cell{' ', ColourTable[CT_NORMAL]};
}

void putChar(uint8_t ch) {
    switch (ch) {
    case 10:
        CursorCol = 0;
        // From row 23 or 24 the text scrolls and the cursor keeps its row, so a line feed never
        // leads into row 24.
        if (CursorRow >= 23)
            scrollUpFull();
        else
            CursorRow++;
        break;
    case 8:
        // Moves only: the cell keeps its character, and column 0 does not step back to the row
        // above.
        if (CursorCol > 0) CursorCol--;
        break;
    case 7:
        beep();
        break;
    default:
        setCell(CursorCol, CursorRow, ch, CurrentAttr);
        // There is no wrap at the right edge: from column 80 on, characters are dropped until the
        // cursor is set again or a line feed comes.
        CursorCol++;
        break;
    }
    if (WritingMethod == 1) {
        HardCursorCol = CursorCol;
        HardCursorRow = CursorRow;
    }
}

void putCharStay(uint8_t ch) { setCell(CursorCol, CursorRow, ch, CurrentAttr); }

void putString(const char *s) {
    // One transfer for the whole run; characters are placed as they stand.
    for (; *s; s++) {
        // Codes 7, 8 and 10 become cells here, where putChar would act on them.
        setCell(CursorCol, CursorRow, static_cast<uint8_t>(*s), CurrentAttr);
        CursorCol++;
    }
    if (WritingMethod == 1) {
        HardCursorCol = CursorCol;
        HardCursorRow = CursorRow;
    }
}

void putPadded(int col, int row, const char *s, int n) {
    // A negative col continues at the current cursor and ignores row.
    if (col >= 0) setCursor(col, row);
    int len = static_cast<int>(strlen(s));
    // With n = 0 the text's own length is used. "AB" with n = 5 writes AB and three blanks; with n
    // = 1 only A.
    if (n == 0) n = len;
    for (int i = 0; i < n; i++) {
        setCell(CursorCol, CursorRow, i < len ? static_cast<uint8_t>(s[i]) : ' ', CurrentAttr);
        CursorCol++;
    }
    if (WritingMethod == 1) {
        HardCursorCol = CursorCol;
        HardCursorRow = CursorRow;
    }
}

void fillBlanks(int col, int row, int n) {
    // Counts cells across row ends: column 78, row 3, n = 4 starts at 318 and clears columns 78
    // and 79 of row 3, then 0 and 1 of row 4.
    int pos = row * ScreenCols + col;
    for (int i = 0; i < n; i++, pos++) {
        if (pos < 0 || pos >= ScreenCols * ScreenRows) break;
        ScreenCells[pos / ScreenCols][pos % ScreenCols] = Cell{0, 7};
    }
}

// entry must lie within 0 to ColourTableSize - 1; it is not checked.
void selectColour(int entry) { CurrentAttr = ColourTable[entry]; }
void selectNormal() { selectColour(CT_NORMAL); }
void selectDisplay() { selectColour(CT_DISPLAY); }
void selectInput() { selectColour(CT_INPUT); }
void selectHint() { selectColour(CT_HINT); }

void beep() { Term->beep(); }

void readCells(Cell *buffer, int col, int row, int n) {
    int pos = row * ScreenCols + col;
    for (int i = 0; i < n; i++, pos++)
        buffer[i] = (pos >= 0 && pos < ScreenCols * ScreenRows) ? ScreenCells[pos / ScreenCols][pos % ScreenCols]
                                                                : Cell{0, 7};
}

// Positions off the grid are skipped but still use up their buffer element, which keeps the layout
// of readCells.
void writeCells(const Cell *buffer, int col, int row, int n) {
    int pos = row * ScreenCols + col;
    for (int i = 0; i < n; i++, pos++)
        if (pos >= 0 && pos < ScreenCols * ScreenRows) ScreenCells[pos / ScreenCols][pos % ScreenCols] = buffer[i];
}

// The caller's buffer needs width x height cells, stored row by row: columns 10-19 and rows 5-7
// take 30. Off-screen cells are filled in too, so restoreArea finds the rest at the same indexes.
void saveArea(const BoxArea &area) {
    int w = area.right - area.left + 1;
    for (int r = area.top; r <= area.bottom; r++)
        for (int c = 0; c < w; c++) {
            int col = area.left + c;
            area.buffer[(r - area.top) * w + c] = cellOnScreen(col, r) ? ScreenCells[r][col] : Cell{0, 7};
        }
}

void restoreArea(const BoxArea &area) {
    int w = area.right - area.left + 1;
    for (int r = area.top; r <= area.bottom; r++)
        for (int c = 0; c < w; c++) setCell(area.left + c, r, area.buffer[(r - area.top) * w + c].ch,
                                            area.buffer[(r - area.top) * w + c].attr);
}

void fillArea(const BoxArea &area, bool inset, int foreground, int background, uint8_t ch) {
    // Inset leaves the outermost ring of cells untouched, so a frame already drawn there survives.
    int d = inset ? 1 : 0;
    uint8_t attr = static_cast<uint8_t>((background << 4) | (foreground & 0x0F));
    for (int r = area.top + d; r <= area.bottom - d; r++)
        for (int c = area.left + d; c <= area.right - d; c++) setCell(c, r, ch, attr);
}

int frameSet(char horizontalStyle, char verticalStyle) {
    bool hs = horizontalStyle == 'S' || horizontalStyle == 's';
    char v = verticalStyle;
    // Once the vertical style is S or D, any horizontal style other than S counts as double.
    if (v == 'S' || v == 's') return hs ? 0 : 2;
    if (v == 'D' || v == 'd') return hs ? 1 : 3;
    return 4;
}

void drawFrame(int left, int top, int right, int bottom, char horizontalStyle, char verticalStyle, int foreground,
               int background) {
    int set = frameSet(horizontalStyle, verticalStyle);
    if (set == 4) {
        uint8_t h = static_cast<uint8_t>(horizontalStyle), v = static_cast<uint8_t>(verticalStyle);
        // The horizontal character also serves for all four corners.
        uint8_t chars[6] = {h, h, h, v, h, h};
        memcpy(FrameSets[4], chars, 6);
    }
    const uint8_t *f = FrameSets[set];
    uint8_t attr = static_cast<uint8_t>((background << 4) | (foreground & 0x0F));
    setCell(left, top, f[0], attr);
    for (int c = left + 1; c < right; c++) setCell(c, top, f[1], attr);
    setCell(right, top, f[2], attr);
    for (int r = top + 1; r < bottom; r++) {
        setCell(left, r, f[3], attr);
        setCell(right, r, f[3], attr);
    }
    setCell(left, bottom, f[5], attr);
    for (int c = left + 1; c < right; c++) setCell(c, bottom, f[1], attr);
    setCell(right, bottom, f[4], attr);
}

void writeInArea(const BoxArea &area, int col, int row, uint8_t attr, const char *s) {
    int len = static_cast<int>(strlen(s));
    // 99 asks for centring: in columns 10-49 a text of 10 gives (39 - 10) / 2 = 14 and starts at
    // screen column 24.
    if (col == 99) col = (area.right - area.left - len) / 2;
    for (int i = 0; i < len; i++) setCell(area.left + col + i, area.top + row, static_cast<uint8_t>(s[i]), attr);
}

void scrollArea(int left, int top, int right, int bottom, int n) {
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right >= ScreenCols) right = ScreenCols - 1;
    if (bottom >= ScreenRows) bottom = ScreenRows - 1;
    if (n == 0 || left > right || top > bottom) return;
    int height = bottom - top + 1;
    // Taken before any row moves, as the copying below may overwrite this cell.
    uint8_t fill = n > 0 ? ScreenCells[bottom][left].attr : ScreenCells[top][left].attr;
    int k = n > 0 ? n : -n;
    // At the full height the copy loops do nothing and the whole area is blanked.
    if (k > height) k = height;
    if (n > 0) {
        // Top down, so each source row is read before it is overwritten. Rows 5-9 with n = 2: 5-7
        // take 7-9, then 8 and 9 are blanked.
        for (int r = top; r <= bottom - k; r++)
            for (int c = left; c <= right; c++) ScreenCells[r][c] = ScreenCells[r + k][c];
        for (int r = bottom - k + 1; r <= bottom; r++)
            for (int c = left; c <= right; c++) ScreenCells[r][c] = Cell{' ', fill};
    } else {
        // Bottom up for the same reason, as the rows now move down.
        for (int r = bottom; r >= top + k; r--)
            for (int c = left; c <= right; c++) ScreenCells[r][c] = ScreenCells[r - k][c];
        for (int r = top; r < top + k; r++)
            for (int c = left; c <= right; c++) ScreenCells[r][c] = Cell{' ', fill};
    }
}

// Takes row before column, unlike the drawing routines.
bool inArea(const BoxArea &area, int row, int col) {
    return row >= area.top && row <= area.bottom && col >= area.left && col <= area.right;
}

uint16_t getCursorShape() { return CursorShape; }
// Shows at the next displayFlush.
void setCursorShape(uint16_t shape) { CursorShape = shape; }
