// The list window: frame, heading, dividers, prompt and input line, the
// highlighted row, scrolling by keys, by the arrow groups on the list frame
// and by clicks on row lines. Screen cells: columns 0-79, rows 0-24.
//
// The terminal reports button presses only, never how long a button is held,
// so each click on an arrow group moves exactly one step; the hold-to-repeat
// of a mouse driver has no equivalent here.
#include "manage/listwin.h"

#include <cstdio>
#include <cstring>

#include "display/box.h"
#include "display/keys.h"

namespace {

// The cells under each window while it is open (a window never exceeds the screen).
Cell ReturnCells[ScreenCols * ScreenRows];
Cell InstanceCells[ScreenCols * ScreenRows];
Cell PrinterCells[ScreenCols * ScreenRows];
Cell SubjectCells[ScreenCols * ScreenRows];
Cell ManualCells[ScreenCols * ScreenRows];

constexpr uint8_t UpArrow = 30, DownArrow = 31;
// Divider lines across a double frame: single line with double-to-single joints.
constexpr uint8_t DividerLeft = 0xC7, DividerLine = 0xC4, DividerRight = 0xB6;

ListWindow *OpenWindow;  // the window listClick serves
ClickHandlerFn PreviousClick;

void setCellAt(int col, int row, uint8_t ch, uint8_t attr) {
    if (col >= 0 && col < ScreenCols && row >= 0 && row < ScreenRows) ScreenCells[row][col] = Cell{ch, attr};
}

void writeAt(int col, int row, const char *s, uint8_t attr, int maxCol) {
    for (; *s && col <= maxCol; s++, col++) setCellAt(col, row, static_cast<uint8_t>(*s), attr);
}

int innerWidth(const ListWindow &w) { return w.listRight - w.listLeft - 1; }

void drawRow(const ListWindow &w, int index) {
    if (!w.drawRow || index < ListFirst || index > ListLastShown) return;
    w.drawRow(w, index, listRowLine(w, index), !ListScrollOnly && index == ListHighlight);
}

void clearLine(const ListWindow &w, int line) {
    for (int c = w.listLeft + 1; c < w.listRight; c++) setCellAt(c, line, ' ', w.normalAttr);
}

void drawArrowGroups(const ListWindow &w, int row, uint8_t arrow) {
    static const int Offsets[] = {3, 6, 7, 10, 11, 12};
    for (int off : Offsets)
        if (w.listLeft + off < w.listRight) setCellAt(w.listLeft + off, row, arrow, w.normalAttr);
}

void drawDivider(const ListWindow &w, int row) {
    if (row <= w.boxTop || row >= w.boxBottom) return;  // the box border serves as the line
    setCellAt(w.boxLeft, row, DividerLeft, w.normalAttr);
    for (int c = w.boxLeft + 1; c < w.boxRight; c++) setCellAt(c, row, DividerLine, w.normalAttr);
    setCellAt(w.boxRight, row, DividerRight, w.normalAttr);
}

int promptRow(const ListWindow &w) { return w.listBottom + 1; }
int inputColumn(const ListWindow &w) {
    return w.boxLeft + 1 + (w.prompt ? static_cast<int>(strlen(w.prompt)) : 0);
}

void drawInput(const ListWindow &w) {
    if (w.inputLength <= 0) return;
    uint8_t saved = CurrentAttr;
    CurrentAttr = w.normalAttr;
    putPadded(inputColumn(w), promptRow(w), ListInput, w.inputLength);
    CurrentAttr = saved;
}

// Scrolls the row lines by one: n > 0 moves the text up (a new last row),
// n < 0 down (a new first row).
void scrollRows(const ListWindow &w, int n) {
    scrollArea(w.listLeft + 1, w.listTop + 1, w.listRight - 1, w.listBottom - 1, n);
}

// ---- movements ----

void stepUp(ListWindow &w) {
    if (ListLastIndex < 0) return;
    if (ListScrollOnly) {
        if (ListFirst == 0) return;
        ListFirst--;
        ListLastShown--;
        scrollRows(w, -1);
        drawRow(w, ListFirst);
        return;
    }
    if (ListHighlight == 0) return;
    int old = ListHighlight--;
    if (ListHighlight < ListFirst) {
        ListFirst--;
        ListLastShown--;
        scrollRows(w, -1);
    }
    drawRow(w, old);
    drawRow(w, ListHighlight);
}

void stepDown(ListWindow &w) {
    if (ListLastIndex < 0) return;
    if (ListScrollOnly) {
        if (ListLastShown >= ListLastIndex) return;
        ListFirst++;
        ListLastShown++;
        scrollRows(w, 1);
        drawRow(w, ListLastShown);
        return;
    }
    if (ListHighlight >= ListLastIndex) return;
    int old = ListHighlight++;
    if (ListHighlight > ListLastShown) {
        ListFirst++;
        ListLastShown++;
        scrollRows(w, 1);
    }
    drawRow(w, old);
    drawRow(w, ListHighlight);
}

void pageUp(ListWindow &w) {
    if (ListLastIndex < 0) return;
    if (ListFirst - ListLines >= 0) {
        ListFirst -= ListLines;
        ListLastShown -= ListLines;
        ListHighlight -= ListLines;
        listRedraw(w);
        return;
    }
    for (int i = 0; i < ListLines; i++) stepUp(w);
}

void pageDown(ListWindow &w) {
    if (ListLastIndex < 0) return;
    if (ListLastShown + ListLines <= ListLastIndex) {
        ListFirst += ListLines;
        ListLastShown += ListLines;
        ListHighlight += ListLines;
        listRedraw(w);
        return;
    }
    for (int i = 0; i < ListLines; i++) stepDown(w);
}

void home(ListWindow &w) {
    if (ListLastIndex < 0) return;
    ListHighlight = ListFirst = 0;
    ListLastShown = ListLines - 1 < ListLastIndex ? ListLines - 1 : ListLastIndex;
    listRedraw(w);
}

void end(ListWindow &w) {
    if (ListLastIndex < 0) return;
    ListHighlight = ListLastShown = ListLastIndex;
    ListFirst = ListLastIndex - ListLines + 1 > 0 ? ListLastIndex - ListLines + 1 : 0;
    listRedraw(w);
}

bool move(ListWindow &w, uint16_t key) {
    switch (key) {
    case K_UP: stepUp(w); return true;
    case K_DOWN: stepDown(w); return true;
    case K_PGUP: pageUp(w); return true;
    case K_PGDN: pageDown(w); return true;
    case K_HOME: home(w); return true;
    case K_END: end(w); return true;
    default: return false;
    }
}

const uint16_t InputTerminators[] = {K_UP, K_DOWN, K_PGUP, K_PGDN, K_HOME, K_END, K_ESC, 0};

}  // namespace

ListWindow ReturnListWindow = {
    {ReturnCells, 0, 0, 0, 0}, nullptr, 0, 12, 6, 75, 16, 12, 8, 75, 14, 0x70, 0x0F, nullptr,
    "  Tax return file name", nullptr, "  or enter existing or new file name:  ", 8, nullptr, 0, 0};
ListWindow InstanceListWindow = {
    {InstanceCells, 0, 0, 0, 0}, nullptr, 0, 5, 5, 67, 15, 5, 7, 67, 13, 0x70, 0x0F, nullptr,
    "Letter  Name", nullptr, "  Existing or new selector letter:  ", 1, nullptr, 0, 0};
ListWindow PrinterListWindow = {
    {PrinterCells, 0, 0, 0, 0}, nullptr, 0, 5, 5, 48, 15, 5, 7, 48, 13, 0x70, 0x0F, nullptr,
    "  Type of Printer", nullptr, nullptr, 0, nullptr, 0, 0};
ListWindow SubjectListWindow = {
    {SubjectCells, 0, 0, 0, 0}, nullptr, 0, 4, 4, 74, 19, 4, 6, 74, 17, 0x70, 0x0F, nullptr,
    "  Form                            Subject Index", nullptr, "  Search key and/or Enter key:  ", 0, nullptr, 0, 0};
ListWindow ManualListWindow = {
    {ManualCells, 0, 0, 0, 0}, nullptr, 0, 5, 2, 74, 21, 5, 2, 74, 21, 0x70, 0x0F, nullptr,
    nullptr, " View Manual ", nullptr, 0, nullptr, 0, 0};

int ListHighlight;
int ListFirst;
int ListLastShown;
int ListLastIndex = -1;
int ListLines;
bool ListScrollOnly;
char ListInput[81];
bool ListRowClicked;

const char ListKeyLine[] = "\x18  \x19    PGUP  PGDN  HOME  END  ESC  ENTER";

int listRowLine(const ListWindow &w, int index) { return w.listTop + 1 + (index - ListFirst); }

void listPutRow(const ListWindow &w, int line, bool highlighted, const char *text) {
    uint8_t attr = highlighted ? w.highlightAttr : w.normalAttr;
    int width = innerWidth(w);
    char buf[ScreenCols + 1];
    snprintf(buf, sizeof buf, "%s%s", highlighted ? "->" : "  ", text ? text : "");
    int n = static_cast<int>(strlen(buf));
    for (int i = 0; i < width; i++)
        setCellAt(w.listLeft + 1 + i, line, i < n ? static_cast<uint8_t>(buf[i]) : ' ', attr);
}

void listRedraw(ListWindow &w) {
    for (int i = 0; i < ListLines; i++) {
        int index = ListFirst + i;
        int line = w.listTop + 1 + i;
        if (ListLastIndex >= 0 && index <= ListLastShown) drawRow(w, index);
        else clearLine(w, line);
    }
}

void listNotice(const ListWindow &w, const char *text) {
    int line = w.listTop + 1 + (ListLines - 1) / 2;
    int len = static_cast<int>(strlen(text));
    int col = w.listLeft + 1 + (innerWidth(w) - len) / 2;
    if (col < w.listLeft + 1) col = w.listLeft + 1;
    writeAt(col, line, text, w.normalAttr, w.listRight - 1);
}

void openList(ListWindow &w, int first, int highlighted) {
    w.saved.left = w.boxLeft;
    w.saved.top = w.boxTop;
    w.saved.right = w.boxRight;
    w.saved.bottom = w.boxBottom;
    saveArea(w.saved);
    ListLines = w.listBottom - w.listTop - 1;
    if (ListLines < 1) ListLines = 1;
    ListLastIndex = w.rowCount - 1;
    if (ListLastIndex < -1) ListLastIndex = -1;
    if (first < 0 || first > ListLastIndex) first = 0;
    if (highlighted < first || highlighted > ListLastIndex) highlighted = first;
    ListFirst = first;
    ListHighlight = ListLastIndex < 0 ? 0 : highlighted;
    ListLastShown = first + ListLines - 1 < ListLastIndex ? first + ListLines - 1 : ListLastIndex;
    ListInput[0] = 0;
    ListRowClicked = false;

    fillArea(w.saved, false, w.normalAttr & 0x0F, (w.normalAttr >> 4) & 0x0F, ' ');
    drawFrame(w.boxLeft, w.boxTop, w.boxRight, w.boxBottom, 'D', 'D', w.normalAttr & 0x0F,
              (w.normalAttr >> 4) & 0x0F);
    if (w.title) {
        int len = static_cast<int>(strlen(w.title));
        writeAt(w.boxLeft + (w.boxRight - w.boxLeft + 1 - len) / 2, w.boxTop, w.title, w.normalAttr, w.boxRight - 1);
    }
    if (w.heading) writeAt(w.boxLeft + 1, w.boxTop + 1, w.heading, w.normalAttr, w.boxRight - 1);
    drawDivider(w, w.listTop);
    drawDivider(w, w.listBottom);
    if (w.prompt) writeAt(w.boxLeft + 1, promptRow(w), w.prompt, w.normalAttr, w.boxRight - 1);
    drawArrowGroups(w, w.listTop, UpArrow);
    drawArrowGroups(w, w.listBottom, DownArrow);
    showHintText(ListKeyLine);
    if (w.helpLines && w.helpCount > 0) helpBox(w.helpLines, w.helpCount, w.helpRow);
    drawInput(w);
    listRedraw(w);
    PreviousClick = ClickHandler;
    ClickHandler = listClick;
    OpenWindow = &w;
}

uint16_t listClick(int, int row, int col) {
    ListWindow *w = OpenWindow;
    if (!w) return 0;
    if (row < w->boxTop || row > w->boxBottom || col < w->boxLeft || col > w->boxRight) return K_ESC;
    int offset = col - w->listLeft;
    if ((row == w->listTop || row == w->listBottom) && offset >= 1 && offset <= 12) {
        bool top = row == w->listTop;
        if (offset <= 3) return top ? K_UP : K_DOWN;
        if (offset <= 7) return top ? K_PGUP : K_PGDN;
        return top ? K_HOME : K_END;
    }
    if (row > w->listTop && row < w->listBottom && !ListScrollOnly) {
        int index = ListFirst + (row - w->listTop - 1);
        if (ListLastIndex < 0 || index > ListLastShown) return 0;
        bool mark = false;
        for (int c = col - 1; c <= col + 1; c++)
            if (c > w->listLeft && c < w->listRight && ScreenCells[row][c].ch != ' ') mark = true;
        if (!mark) return 0;
        int old = ListHighlight;
        ListHighlight = index;
        drawRow(*w, old);
        drawRow(*w, index);
        ListRowClicked = true;
        return K_ENTER;
    }
    return 0;
}

int listStep(ListWindow &w) {
    ListRowClicked = false;
    uint16_t key;
    if (w.inputLength > 0) {
        int width = w.inputLength < static_cast<int>(sizeof ListInput) - 1 ? w.inputLength
                                                                          : static_cast<int>(sizeof ListInput) - 1;
        char buf[sizeof ListInput];
        snprintf(buf, sizeof buf, "%-*.*s", width, width, ListInput);
        uint8_t saved = CurrentAttr;
        CurrentAttr = w.normalAttr;
        setCursor(inputColumn(w), promptRow(w));
        // The return list takes letters outside ASCII too, so that the name
        // check refuses them by name instead of the editor dropping them.
        bool changed = editLine(buf, width, InputTerminators, &w == &ReturnListWindow ? "ux" : "u");
        CurrentAttr = saved;
        // What was typed before a movement key stays: the line editor reports
        // nothing typed for this call only.
        if (changed) {
            buf[width] = 0;
            int n = width;
            while (n > 0 && buf[n - 1] == ' ') n--;
            buf[n] = 0;
            memcpy(ListInput, buf, static_cast<size_t>(n) + 1);
        }
        key = LastKey;
        // A click on a row chooses that row, whatever was typed.
        if (ListRowClicked) ListInput[0] = 0;
        drawInput(w);
    } else {
        key = readEvent();
        LastKey = key;
    }
    return move(w, key) ? 1 : 0;
}

void closeList(ListWindow &w) {
    if (OpenWindow == &w) {
        ClickHandler = PreviousClick;
        OpenWindow = nullptr;
    }
    if (w.helpLines && w.helpCount > 0) closeHelp();
    restoreArea(w.saved);
}
