// The scrolling list window shared by the return list, the instance list, the
// printer list, the subject index and the manual viewer: a framed box with a
// heading, a list frame whose inner lines show the rows, and an optional
// input line under the rows. Screen cells: columns 0-79, rows 0-24.
#pragma once
#include <cstdint>

#include "display/display.h"

struct ListWindow;

// Draws row `index` of the feature's data on screen row `line`; most
// callbacks format their text and hand it to listPutRow.
using ListRowFn = void (*)(const ListWindow &w, int index, int line, bool highlighted);

// One static descriptor per feature. The list frame (listLeft..listBottom)
// is the rectangle of lines around the rows: the rows are the lines strictly
// inside it (columns listLeft+1 .. listRight-1, rows listTop+1 .. listBottom-1);
// its top and bottom lines are the dividers under the heading and above the
// prompt (or the box border itself when the list fills the box), and carry
// the arrow groups the mouse can click.
struct ListWindow {
    BoxArea saved;      // the cells under the box while it is open
    const void *data;   // the feature's rows, set before opening
    int rowCount;       // number of rows in data, set before opening (0: empty list)
    int boxLeft, boxTop, boxRight, boxBottom;
    int listLeft, listTop, listRight, listBottom;
    uint8_t normalAttr;     // 0x70
    uint8_t highlightAttr;  // 0x0F
    ListRowFn drawRow;
    const char *heading;  // null: none
    const char *title;    // null: none; otherwise centred on the top border
    const char *prompt;   // null: none
    int inputLength;      // 0: no input line
    const char *const *helpLines;  // null: none
    int helpCount;
    int helpRow;
};

// The five windows.
extern ListWindow ReturnListWindow;
extern ListWindow InstanceListWindow;
extern ListWindow PrinterListWindow;
extern ListWindow SubjectListWindow;
extern ListWindow ManualListWindow;

// Window state, one list open at a time.
extern int ListHighlight;  // index of the highlighted row
extern int ListFirst;      // first row shown
extern int ListLastShown;  // last row shown
extern int ListLastIndex;  // rowCount - 1; -1 for an empty list
extern int ListLines;      // row lines in the list area
extern bool ListScrollOnly;  // set by the manual viewer: UP and DOWN scroll, no highlight
// What the user typed on the input line, trailing blanks removed ("" when
// nothing); kept across listStep calls until the window is opened again.
extern char ListInput[81];
// True when the last ENTER came from a click on a row line.
extern bool ListRowClicked;

// The text that stands in for ESC and ENTER ... on the key-hint line.
extern const char ListKeyLine[];

void openList(ListWindow &w, int first, int highlighted);
// One event: 1 when it was a movement the window handled, 0 otherwise (the
// feature then looks at LastKey: K_ENTER, K_ESC or another key).
int listStep(ListWindow &w);
void closeList(ListWindow &w);

// Helpers for features and row callbacks.
int listRowLine(const ListWindow &w, int index);  // screen row of a shown row
void listPutRow(const ListWindow &w, int line, bool highlighted, const char *text);
void listRedraw(ListWindow &w);                   // every shown row, blank lines below
// Centres text on the middle row line (the feature's notice for an empty list).
void listNotice(const ListWindow &w, const char *text);
// The mouse rule of the open window: a key, or 0 to ignore the click.
uint16_t listClick(int buttons, int row, int col);
