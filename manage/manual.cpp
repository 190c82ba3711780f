// The manual viewer. The window's frame is
// columns 5-74, rows 2-21; its 18 row lines (rows 3-20) show 68 columns of
// the manual's text lines, counted from 0 after the line-count line.
#include "manage/manual.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "display/menu.h"
#include "manage/listwin.h"
#include "print/manual_print.h"

ManualReader ManualFile;
ManualRow ManualRowCache[ManualRows];
int32_t ManualLastLine = -1;
int32_t ManualFirstShown;
int32_t ManualNextLine;

// ------------------------------------------------------------ the viewer

namespace {

uint32_t TextStart;        // offset of text line 0, after the line-count line
int32_t EofLine = -1;      // first line index that starts at the end of the file; -1 unknown
constexpr int32_t MaxLineCount = 100000000;  // a larger count in the first line is taken as this

void forgetRows() {
    for (ManualRow &row : ManualRowCache) row = ManualRow{-1, 0, MR_REREAD};
}

// Reads the line at the reader's position: at most 80 characters are kept,
// the rest of a longer line is passed over. False at the end of the file.
bool readWholeLine(char *text) {
    char chunk[ManualLineMax + 2];
    int kept = 0;
    bool any = false;
    for (;;) {
        int n = readerGets(ManualFile, chunk, sizeof chunk);
        if (n == 0) break;
        any = true;
        for (int i = 0; i < n && kept < ManualLineMax; i++) text[kept++] = chunk[i];
        if (chunk[n - 1] == '\n') break;
    }
    text[kept] = 0;  // with its line feed and carriage return: the caller trims
    return any;
}

int byteAt(uint32_t offset) {
    readerSeek(ManualFile, offset);
    return readerGetc(ManualFile);
}

// Moves the reader back until its next line is a (a < ManualNextLine), one
// line at a time, reading backwards to the line feed before each line.
void stepBackTo(int32_t a) {
    if (EofLine >= 0 && ManualNextLine > EofLine) {
        // Lines past the end of the file have no bytes; they all start there.
        ManualNextLine = a > EofLine ? a : EofLine;
    }
    while (ManualNextLine > a && ManualNextLine > 0) {
        uint32_t q = readerTell(ManualFile);
        if (q > TextStart && byteAt(q - 1) == '\n') q--;
        while (q > TextStart && byteAt(q - 1) != '\n') q--;
        readerSeek(ManualFile, q);
        ManualNextLine--;
    }
}

// Reads forwards until line a (a >= ManualNextLine) has been read; its text
// and starting offset are returned. Lines past the end of the file are empty.
void readForwardTo(int32_t a, char *text, uint32_t *offset) {
    text[0] = 0;
    *offset = readerTell(ManualFile);
    while (ManualNextLine <= a) {
        *offset = readerTell(ManualFile);
        if (EofLine >= 0 && ManualNextLine >= EofLine) {
            text[0] = 0;
            ManualNextLine = a + 1;
            return;
        }
        if (!readWholeLine(text)) {
            EofLine = ManualNextLine;
            text[0] = 0;
            ManualNextLine = a + 1;
            return;
        }
        ManualNextLine++;
    }
}

// Text line a, for row line r: from the offset a row line already noted for
// it (a line scrolled there, or any line after the window was left and
// opened again), otherwise by stepping the reader backwards or forwards.
void readManualLine(int r, int32_t a, char *text) {
    uint32_t offset = 0;
    const ManualRow *known = nullptr;
    for (const ManualRow &row : ManualRowCache)
        if (row.line == a) known = &row;
    if (a < 0 || a > ManualLastLine) {
        text[0] = 0;
    } else if (known) {
        readerSeek(ManualFile, known->offset);
        ManualNextLine = a;
        readForwardTo(a, text, &offset);
    } else {
        if (a < ManualNextLine) stepBackTo(a);
        readForwardTo(a, text, &offset);
    }
    ManualRowCache[r] = ManualRow{a, offset, MR_CURRENT};
}

// Row callback of the list window: the line cut at 80 characters, trailing
// control characters and blanks removed, cut or padded to the 68 columns.
void drawManualRow(const ListWindow &w, int index, int line, bool) {
    int r = line - (w.listTop + 1);
    if (r < 0 || r >= ManualRows) return;
    char text[ManualLineMax + 1];
    readManualLine(r, index, text);
    int n = static_cast<int>(strnlen(text, ManualLineMax));
    while (n > 0 && static_cast<uint8_t>(text[n - 1]) >= 1 && static_cast<uint8_t>(text[n - 1]) <= 32) n--;
    if (n > ManualWidth) n = ManualWidth;
    Cell cells[ManualWidth];
    for (int i = 0; i < ManualWidth; i++) {
        uint8_t ch = i < n ? static_cast<uint8_t>(text[i]) : ' ';
        cells[i] = Cell{ch == 0 ? static_cast<uint8_t>(' ') : ch, w.normalAttr};
    }
    writeCells(cells, w.listLeft + 1, line, ManualWidth);
}

// First use: open the file and read its line count.
bool openManual() {
    if (ManualFile.fd >= 0) return true;
    if (!readerOpen(ManualFile, ManualFileName)) {
        errorBoxf("CAN'T OPEN MANUAL FILE \"%s\"", ManualFileName);
        return false;
    }
    char first[21];
    int n = readerGets(ManualFile, first, sizeof first);
    // A first line longer than 20 characters is not a count; its rest is
    // passed over so the text still begins on the next line.
    if (n > 0 && first[n - 1] != '\n') {
        int c;
        while ((c = readerGetc(ManualFile)) >= 0 && c != '\n') {
        }
    }
    long count = strtol(first, nullptr, 10);
    if (count < 0) count = 0;
    if (count > MaxLineCount) count = MaxLineCount;
    ManualLastLine = static_cast<int32_t>(count) - 1;
    TextStart = readerTell(ManualFile);
    ManualNextLine = 0;
    EofLine = -1;
    forgetRows();
    return true;
}

}  // namespace

void viewManual() {
    if (!openManual()) return;
    // The key-hint line is the window's while it is open; the caller's comes back after.
    Cell savedHint[ScreenCols];
    char savedHintLine[sizeof HintLine];
    memcpy(savedHintLine, HintLine, sizeof HintLine);
    readCells(savedHint, 0, 23, ScreenCols);
    uint8_t savedAttr = CurrentAttr;

    ListWindow &w = ManualListWindow;
    w.rowCount = ManualLastLine + 1;
    w.drawRow = drawManualRow;
    ListScrollOnly = true;
    openList(w, ManualFirstShown, ManualFirstShown);
    for (;;) {
        if (listStep(w)) continue;
        if (LastKey == K_ESC) break;  // ENTER and other keys do nothing here
    }
    ManualFirstShown = ListFirst;
    for (ManualRow &row : ManualRowCache) row.state = MR_REREAD;
    ListScrollOnly = false;
    closeList(w);

    writeCells(savedHint, 0, 23, ScreenCols);
    memcpy(HintLine, savedHintLine, sizeof HintLine);
    CurrentAttr = savedAttr;
}

uint16_t viewManualCommand(const MenuItem &) {
    viewManual();
    return 0;
}

void manualForget() {
    readerClose(ManualFile);
    ManualFile.loads = 0;
    ManualLastLine = -1;
    ManualFirstShown = 0;
    ManualNextLine = 0;
    EofLine = -1;
    TextStart = 0;
    forgetRows();
}

void manualBind() {
    MenuCommands[MC_VIEW_MANUAL] = viewManualCommand;
    MenuCommands[MC_PRINT_MANUAL] = printManualCommand;
}
