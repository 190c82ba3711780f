// The manual viewer. The window's frame is
// columns 5-74, rows 2-21; its 18 row lines (rows 3-20) show 68 columns of
// the manual's text lines, counted from 0 after the line-count line. It
// finds phrases, lists the headings to jump to, and opens at a screen's section.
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
#include "display/text.h"
#include "manage/listwin.h"
#include "manage/manual_index.h"
#include "print/manual_print.h"

ManualReader ManualFile;
ManualRow ManualRowCache[ManualRows];
int32_t ManualLastLine = -1;
int32_t ManualFirstShown;
int32_t ManualNextLine;
std::string ManualPhrase;
int32_t ManualMatchLine = -1;
int ManualMatchColumn, ManualMatchLength;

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

// Text line a: from the offset a row line already noted for it (a line
// scrolled there, or any line after the window was left and opened again),
// otherwise by stepping the reader backwards or forwards. Answers where the
// line starts.
uint32_t readLine(int32_t a, char *text) {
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
    return offset;
}

// Text line a for row line r.
void readManualLine(int r, int32_t a, char *text) {
    uint32_t offset = readLine(a, text);
    ManualRowCache[r] = ManualRow{a, offset, MR_CURRENT};
}

// The length of a line as shown: trailing control characters and blanks
// (line feed and carriage return among them) do not count.
int shownLength(const char *text) {
    int n = static_cast<int>(strnlen(text, ManualLineMax));
    while (n > 0 && static_cast<uint8_t>(text[n - 1]) >= 1 && static_cast<uint8_t>(text[n - 1]) <= 32) n--;
    return n;
}

// Line a as shown, NUL-terminated at its shown length; false for a line
// past the end of the file (every later one is past it too).
bool shownLine(int32_t a, char *text) {
    readLine(a, text);
    text[shownLength(text)] = 0;
    return !(EofLine >= 0 && a >= EofLine);
}

// Row callback of the list window: the line cut at 80 characters, trailing
// control characters and blanks removed, cut or padded to the 68 columns;
// the phrase found last stands out on its line.
void drawManualRow(const ListWindow &w, int index, int line, bool) {
    int r = line - (w.listTop + 1);
    if (r < 0 || r >= ManualRows) return;
    char text[ManualLineMax + 1];
    readManualLine(r, index, text);
    int n = shownLength(text);
    if (n > ManualWidth) n = ManualWidth;
    Cell cells[ManualWidth];
    for (int i = 0; i < ManualWidth; i++) {
        uint8_t ch = i < n ? static_cast<uint8_t>(text[i]) : ' ';
        bool found = index == ManualMatchLine && i >= ManualMatchColumn && i < ManualMatchColumn + ManualMatchLength;
        cells[i] = Cell{ch == 0 ? static_cast<uint8_t>(' ') : ch, found ? w.highlightAttr : w.normalAttr};
    }
    writeCells(cells, w.listLeft + 1, line, ManualWidth);
}

// ------------------------------------------------------------- headings

std::vector<ManualHeading> Headings;
bool HeadingsRead;

bool underlines(const char *text, int n, int headingLength) {
    if (n < 3 || n != headingLength || (text[0] != '=' && text[0] != '-')) return false;
    for (int i = 1; i < n; i++)
        if (text[i] != text[0]) return false;
    return true;
}

// One pass over the manual: each line followed by its underline.
void readHeadings() {
    if (HeadingsRead) return;
    HeadingsRead = true;
    Headings.clear();
    char previous[ManualLineMax + 1] = "";
    char text[ManualLineMax + 1];
    for (int32_t a = 0; a <= ManualLastLine && shownLine(a, text); a++) {
        int n = static_cast<int>(strlen(text));
        int m = static_cast<int>(strlen(previous));
        if (a > 0 && previous[0] != ' ' && underlines(text, n, m))
            Headings.push_back(ManualHeading{a - 1, text[0] == '=', previous});
        memcpy(previous, text, static_cast<size_t>(n) + 1);
    }
}

// The line after the section that starts at the heading on line h.
int32_t sectionEnd(int32_t h) {
    for (const ManualHeading &next : Headings)
        if (next.line > h) return next.line;
    return ManualLastLine + 1;
}

// The first line of the section on line h that begins with start, or -1.
int32_t paragraphLine(int32_t h, const char *start) {
    char text[ManualLineMax + 1];
    size_t n = strlen(start);
    for (int32_t a = h + 2, end = sectionEnd(h); a < end && shownLine(a, text); a++)
        if (strncmp(text, start, n) == 0) return a;
    return -1;
}

// The first line to show so that the window is full where it can be.
int32_t windowStart(int32_t line) {
    int32_t last = ManualLastLine - ManualRows + 1;
    if (line > last) line = last;
    return line < 0 ? 0 : line;
}

// ------------------------------------------------------ the window's keys

const char ViewerKeyLine[] = "\x18  \x19  PGUP  PGDN  HOME  END  /=SEARCH  N=NEXT  C=CONTENTS  ESC";

// The window's first line moves to first; every row line is drawn again.
void showFrom(ListWindow &w, int32_t first) {
    ListFirst = ListHighlight = first;
    ListLastShown = first + ListLines - 1 < ListLastIndex ? first + ListLines - 1 : ListLastIndex;
    listRedraw(w);
}

// Where phrase stands in the line (of n characters), letters in any case
// and a blank of the phrase for any run of blanks: true with its columns.
bool phraseIn(const char *text, int n, const std::string &phrase, int *column, int *length) {
    const int m = static_cast<int>(phrase.size());
    for (int start = 0; start < n; start++) {
        int i = start, j = 0;
        while (j < m) {
            if (phrase[j] == ' ') {
                if (i >= n || text[i] != ' ') break;
                while (i < n && text[i] == ' ') i++;
                while (j < m && phrase[j] == ' ') j++;
                continue;
            }
            if (i >= n || upperChar(text[i]) != upperChar(phrase[j])) break;
            i++;
            j++;
        }
        if (j == m) {
            *column = start;
            *length = i - start;
            return true;
        }
    }
    return false;
}

// The first line from line `from` on that holds the phrase, going round from
// the end to the start: the match is noted, or ManualMatchLine is -1.
bool searchManual(int32_t from) {
    char text[ManualLineMax + 1];
    for (int pass = 0; pass < 2; pass++) {
        int32_t end = pass == 0 ? ManualLastLine + 1 : from;
        for (int32_t a = pass == 0 ? from : 0; a < end && shownLine(a, text); a++)
            if (phraseIn(text, static_cast<int>(strlen(text)), ManualPhrase, &ManualMatchColumn, &ManualMatchLength)) {
                ManualMatchLine = a;
                return true;
            }
    }
    ManualMatchLine = -1;
    return false;
}

// Finds the phrase from line `from` on and shows the line it is on: the
// window stays when that line is in it, otherwise the line comes first.
void findPhrase(ListWindow &w, int32_t from) {
    if (searchManual(from)) {
        bool shown = ManualMatchLine >= ListFirst && ManualMatchLine <= ListLastShown;
        showFrom(w, shown ? ListFirst : windowStart(ManualMatchLine));
        return;
    }
    listRedraw(w);  // no phrase stands out any more
    errorBoxf("\"%.40s\" NOT FOUND IN THE MANUAL", ManualPhrase.c_str());
    showHintText(ViewerKeyLine);
}

// "/": the phrase, found from the window's first line on. ENTER on an empty
// answer looks for the last phrase again, from after where it was found.
void askPhrase(ListWindow &w) {
    askBoxEdit(10, nullptr, "Search for:", 30, "t");
    uint16_t ending = LastKey;
    showHintText(ViewerKeyLine);
    if (ending != K_ENTER) return;
    std::string phrase = EditText;
    phrase.erase(0, phrase.find_first_not_of(' '));
    if (phrase.empty()) {
        if (ManualPhrase.empty()) return;
        bool shown = ManualMatchLine >= ListFirst && ManualMatchLine <= ListLastShown;
        findPhrase(w, shown ? ManualMatchLine + 1 : ListFirst);
        return;
    }
    ManualPhrase = phrase;
    findPhrase(w, ListFirst);
}

// N: the next line with the phrase, after the one found last while it is in
// the window, else from the window's first line.
void nextMatch(ListWindow &w) {
    if (ManualPhrase.empty()) {
        beep();
        return;
    }
    bool shown = ManualMatchLine >= ListFirst && ManualMatchLine <= ListLastShown;
    findPhrase(w, shown ? ManualMatchLine + 1 : ListFirst);
}

// ------------------------------------------------------- the contents

Cell ContentsCells[ScreenCols * ScreenRows];
ListWindow ContentsWindow = {
    {ContentsCells, 0, 0, 0, 0}, nullptr, 0, 5, 2, 74, 21, 5, 2, 74, 21, 0x70, 0x0F, nullptr,
    nullptr, " Contents ", nullptr, 0, nullptr, 0, 0};

void drawContentsRow(const ListWindow &w, int index, int line, bool highlighted) {
    const ManualHeading &h = Headings[static_cast<size_t>(index)];
    std::string text = (h.chapter ? "" : "    ") + h.text;
    listPutRow(w, line, highlighted, text.c_str());
}

// The contents list in the window's place, its pointer on the heading of
// the part being read: the line of the heading chosen, or -1 after ESC.
int32_t chooseHeading(int32_t reading) {
    readHeadings();
    if (Headings.empty()) {
        errorBox("THE MANUAL HAS NO HEADINGS", 0);
        return -1;
    }
    int at = 0;
    for (size_t i = 0; i < Headings.size(); i++)
        if (Headings[i].line <= reading) at = static_cast<int>(i);
    ListWindow &w = ContentsWindow;
    w.rowCount = static_cast<int>(Headings.size());
    w.drawRow = drawContentsRow;
    int lines = w.listBottom - w.listTop - 1;
    int first = at - lines / 2;
    if (first > w.rowCount - lines) first = w.rowCount - lines;
    if (first < 0) first = 0;
    openList(w, first, at);
    int32_t chosen = -1;
    for (;;) {
        if (listStep(w)) continue;
        if (LastKey == K_ESC) break;
        if (LastKey == K_ENTER) {
            chosen = Headings[static_cast<size_t>(ListHighlight)].line;
            break;
        }
    }
    closeList(w);
    return chosen;
}

// C: the manual's window gives way to the contents list and comes back at
// the heading chosen, or where it was.
void contents(ListWindow &w) {
    int32_t reading = ListFirst;
    ListScrollOnly = false;
    closeList(w);
    int32_t chosen = chooseHeading(reading);
    ListScrollOnly = true;
    int32_t first = chosen >= 0 ? windowStart(chosen) : reading;
    openList(w, first, first);
    showHintText(ViewerKeyLine);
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
    HeadingsRead = false;
    Headings.clear();
    return true;
}

}  // namespace

const std::vector<ManualHeading> &manualHeadings() {
    if (openManual()) readHeadings();
    return Headings;
}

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
    ManualMatchLine = -1;
    openList(w, ManualFirstShown, ManualFirstShown);
    showHintText(ViewerKeyLine);
    for (;;) {
        if (listStep(w)) continue;
        uint16_t key = LastKey;
        if (key == K_ESC) break;
        char letter = key < 256 ? upperChar(static_cast<char>(key)) : 0;
        if (letter == '/') askPhrase(w);
        else if (letter == 'N') nextMatch(w);
        else if (letter == 'C') contents(w);
        // ENTER and other keys do nothing here
    }
    ManualFirstShown = ListFirst;
    ManualMatchLine = -1;
    for (ManualRow &row : ManualRowCache) row.state = MR_REREAD;
    ListScrollOnly = false;
    closeList(w);

    writeCells(savedHint, 0, 23, ScreenCols);
    memcpy(HintLine, savedHintLine, sizeof HintLine);
    CurrentAttr = savedAttr;
}

void viewManualAt(const char *heading, const char *paragraph) {
    if (!openManual()) return;
    readHeadings();
    for (const ManualHeading &h : Headings) {
        if (h.text != heading) continue;
        int32_t first = h.line;
        int32_t p = paragraph ? paragraphLine(h.line, paragraph) : -1;
        if (p >= 0 && p - h.line >= ManualRows / 2) first = p;
        ManualFirstShown = windowStart(first);
        break;
    }
    viewManual();
}

bool hasManualPlace(const char *screenName) { return manualPlaceOf(screenName) != nullptr; }

bool viewManualFor(const char *screenName) {
    const ManualPlace *place = manualPlaceOf(screenName);
    if (!place) return false;
    viewManualAt(place->heading, place->paragraph);
    return true;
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
    HeadingsRead = false;
    Headings.clear();
    ManualPhrase.clear();
    ManualMatchLine = -1;
}

void manualBind() {
    MenuCommands[MC_VIEW_MANUAL] = viewManualCommand;
    MenuCommands[MC_PRINT_MANUAL] = printManualCommand;
}
