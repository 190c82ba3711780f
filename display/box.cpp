// Error, question and help boxes, the key-hint line and the fatal error line.
// Each box saves the cells under it and restores them when it closes, so boxes
// close in reverse order of opening. Geometry is in screen cells.
#include "display/box.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "display/keys.h"
#include "display/text.h"
#include "core/exit.h"

char ErrorText[128];
char EditText[128];
bool HelpOpen;
char HintLine[81];
void (*ErrorBoxReport)(const char *message);

namespace {

BoxArea CurrentBox;  // the open error or question box, for its click handler

// Hot letters of the open question box: (row, column, upper-case letter).
struct HotLetter {
    int row, col;
    char letter;
};
std::vector<HotLetter> HotLetters;

Cell HelpCells[720];
BoxArea HelpArea = {HelpCells, 0, -1, 0, -1};

int fg(uint8_t attr) { return attr & 0x0F; }
int bg(uint8_t attr) { return (attr >> 4) & 0x0F; }

uint16_t errorBoxClick(int, int row, int col) { return inArea(CurrentBox, row, col) ? 0 : K_ESC; }

uint16_t askBoxClick(int, int row, int col) {
    for (const HotLetter &h : HotLetters)
        if (h.row == row && col >= h.col - 1 && col <= h.col + 1) return static_cast<uint16_t>(h.letter);
    return inArea(CurrentBox, row, col) ? 0 : K_ESC;
}

// Writes s at (col, row): '|' is not shown and marks the next character as a
// hot letter, drawn in entry 7 and registered for clicks.
void writeHotText(int col, int row, const char *s) {
    for (; *s; s++) {
        if (*s == '|' && s[1]) {
            s++;
            selectColour(CT_HOT);
            HotLetters.push_back(HotLetter{row, col, upperChar(*s)});
        } else {
            selectColour(CT_MENU);
        }
        setCursor(col++, row);
        putCharStay(static_cast<uint8_t>(*s));
    }
}

}  // namespace

void errorBox(const char *message, int flags) {
    if (ErrorBoxReport) {
        ErrorBoxReport(message);
        return;
    }
    char msg[81];
    snprintf(msg, sizeof msg, "%.76s", message);  // a box never leaves columns 0-79
    int len = static_cast<int>(strlen(msg));
    int w = len + 4;
    if (w < 17) w = 17;
    std::vector<Cell> saved(static_cast<size_t>(w * 5));
    BoxArea area = {saved.data(), 40 - w / 2, 9, 39 - w / 2 + w, 13};
    BoxArea outer = CurrentBox;
    saveArea(area);
    uint8_t frame = ColourTable[CT_ERROR_FRAME];
    fillArea(area, false, fg(frame), bg(frame), ' ');
    drawFrame(area.left, area.top, area.right, area.bottom, 'D', 'D', fg(frame), bg(frame));
    writeInArea(area, 99, 1, frame, " ERROR");
    writeInArea(area, (w - len) / 2, 2, ColourTable[CT_ERROR_TEXT], msg);
    writeInArea(area, 99, 3, frame, " Press ESC key");
    if (!(flags & 0x02)) beep();
    flushKeyboard();
    showHintText("ESC");
    CurrentBox = area;
    ClickHandlerFn previous = ClickHandler;
    ClickHandler = errorBoxClick;
    while (readEvent() != K_ESC) {
    }
    ClickHandler = previous;
    CurrentBox = outer;
    restoreArea(area);
}

void errorBoxf(const char *format, ...) {
    char line[81];
    va_list ap;
    va_start(ap, format);
    vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    errorBox(line, 1);
}

static int askBoxWith(int row, const char *title, const char *prompt, int width, AnswerReader reader,
                      const char *options) {
    int p = visibleLength(prompt);
    int w = p + width + 6;
    if (title && visibleLength(title) + 4 > w) w = visibleLength(title) + 4;
    if (w > ScreenCols) w = ScreenCols;
    int lines = title ? 2 : 1;
    int left = (80 - w) / 2;
    std::vector<Cell> saved(static_cast<size_t>(w * (lines + 2)));
    BoxArea area = {saved.data(), left, row, left + w - 1, row + lines + 1};
    BoxArea outer = CurrentBox;
    std::vector<HotLetter> outerHot;
    outerHot.swap(HotLetters);
    uint8_t attr = ColourTable[CT_MENU];
    saveArea(area);
    fillArea(area, false, fg(attr), bg(attr), ' ');
    drawFrame(area.left, area.top, area.right, area.bottom, 'D', 'D', fg(attr), bg(attr));
    int promptRow = row + 1;
    if (title) {
        writeHotText(left + 2, row + 1, title);
        promptRow = row + 2;
    }
    writeHotText(left + 2, promptRow, prompt);
    selectColour(CT_HOT);
    EditText[0] = 0;
    showHintText("ESC=CANCEL");
    CurrentBox = area;
    ClickHandlerFn previous = ClickHandler;
    ClickHandler = askBoxClick;
    int answerCol = left + 4 + p;
    int result = 0;
    if (reader) {
        setCursor(answerCol, promptRow);
        putCharStay('_');
        result = reader(answerCol, promptRow);
    } else {
        static const uint16_t terminators[] = {K_ENTER, K_ESC, 0};
        int n = width < static_cast<int>(sizeof EditText) - 1 ? width : static_cast<int>(sizeof EditText) - 1;
        editAt(answerCol, promptRow, EditText, n, terminators, options);
    }
    ClickHandler = previous;
    CurrentBox = outer;
    HotLetters.swap(outerHot);
    restoreArea(area);
    return result;
}

int askBox(int row, const char *title, const char *prompt, int width, AnswerReader reader) {
    return askBoxWith(row, title, prompt, width, reader, "u");
}

int askBoxEdit(int row, const char *title, const char *prompt, int width, const char *options) {
    return askBoxWith(row, title, prompt, width, nullptr, options ? options : "");
}

int yesNoReader(int col, int row) {
    for (;;) {
        setCursor(col, row);
        uint16_t k = readKeyEcho();
        if (k < 256) k = static_cast<uint16_t>(upperChar(static_cast<char>(k)));
        if (k == K_ESC || k == 'N') return 0;
        if (k == 'Y') return 1;
        beep();
    }
}

bool askYesNo(int row, const char *question) {
    char prompt[128];
    snprintf(prompt, sizeof prompt, "%s?  |Yes/|No?", question);
    return askBox(row, nullptr, prompt, 1, yesNoReader) != 0;
}

void helpBox(const char *const *lines, int count, int row) {
    closeHelp();
    int m = 0;
    for (int j = 0; j < count; j++) {
        int len = static_cast<int>(strlen(lines[j]));
        if (len > m) m = len;
    }
    if ((count + 2) * (m + 4) > 720) fatalError("Help too large");
    HelpArea = BoxArea{HelpCells, 38 - m / 2, row, m - m / 2 + 41, row + count + 1};
    saveArea(HelpArea);
    uint8_t attr = ColourTable[CT_HINT];
    fillArea(HelpArea, true, fg(attr), bg(attr), ' ');
    drawFrame(HelpArea.left, HelpArea.top, HelpArea.right, HelpArea.bottom, 'S', 'S', fg(attr), bg(attr));
    for (int j = 0; j < count; j++) writeInArea(HelpArea, 2, 1 + j, attr, lines[j]);
    HelpOpen = true;
}

void closeHelp() {
    if (HelpOpen && HelpArea.top >= 0) restoreArea(HelpArea);
    HelpArea.top = -1;
    HelpOpen = false;
}

void showHintText(const char *text) {
    char line[81];
    memset(line, ' ', 80);
    line[80] = 0;
    int len = static_cast<int>(strlen(text));
    if (len > 80) len = 80;
    memcpy(line + (80 - len) / 2, text, static_cast<size_t>(len));
    uint8_t saved = CurrentAttr;
    selectHint();
    putPadded(0, 23, line, 80);
    CurrentAttr = saved;
    memcpy(HintLine, line, sizeof line);
}

void fatalError(const char *message) {
    beep();
    fillBlanks(0, 22, 80);
    putPadded(0, 22, message, 0);
    quitProgram(-1);
}
