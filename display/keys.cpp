// Event reader (the program's key queue, the terminal's keys, left-button
// clicks turned into keys) and the line editor. Clicks arrive in cells:
// column 0-79, row 0-24.
#include "display/keys.h"

#include <cstring>

#include "display/box.h"
#include "display/display.h"
#include "display/text.h"
#include "core/exit.h"

ClickHandlerFn ClickHandler;
ClickHandlerFn MenuClickRule;
ClickHandlerFn FieldClickRule;
bool MousePresent;
bool MouseProbe = true;
bool EchoOn = true;
uint16_t LastKey;

namespace {

constexpr int KeyQueueSize = 8;
struct {
    uint16_t keys[KeyQueueSize];
    int write, read, count;
} KeyQueue;

// Scan codes of the letter and digit keys as Alt combinations.

struct HintWord {
    const char *text;
    uint16_t key;
};
const HintWord HintWords[] = {
    {"F10", K_F10}, {"F1", K_F1},     {"F2", K_F2},        {"F3", K_F3},   {"F4", K_F4},        {"F5", K_F5},
    {"F6", K_F6},   {"F7", K_F7},     {"F8", K_F8},        {"F9", K_F9},   {"PGUP", K_PGUP},    {"PGDN", K_PGDN},
    {"HOME", K_HOME}, {"END", K_END}, {"\x18TAB", K_SHIFT_TAB}, {"\x18", K_UP}, {"\x19", K_DOWN}, {"\x1A", K_RIGHT},
    {"\x1B", K_LEFT}, {"TAB", K_TAB}, {"ESC", K_ESC},      {"ENTER", K_ENTER},
    // the manual viewer's letters: "/=SEARCH", "N=NEXT", "C=CONTENTS"
    {"/=", '/'},      {"N=", 'N'},    {"C=", 'C'},
};

}  // namespace

void initMouse() {
    MousePresent = MouseProbe;
    if (Term->setMouse) Term->setMouse(MousePresent);
    EchoOn = true;
    KeyQueue.write = KeyQueue.read = KeyQueue.count = 0;
}

void pushKey(uint16_t key) {
    if (KeyQueue.count == KeyQueueSize) return;
    KeyQueue.keys[KeyQueue.write] = key;
    KeyQueue.write = (KeyQueue.write + 1) % KeyQueueSize;
    KeyQueue.count++;
}

uint16_t hintWordKey(const char *hintLine, int col) {
    int len = static_cast<int>(strnlen(hintLine, 80));
    if (col < 0 || col >= len || hintLine[col] == ' ') return 0;
    int start = col, end = col;
    while (start > 0 && hintLine[start - 1] != ' ') start--;
    while (end < len && hintLine[end] != ' ') end++;
    char word[81];
    memcpy(word, hintLine + start, static_cast<size_t>(end - start));
    word[end - start] = 0;
    for (const HintWord &h : HintWords)
        if (strstr(word, h.text)) return h.key;
    return 0;
}

static uint16_t clickToKey(int col, int row) {
    if (row == 23) return hintWordKey(HintLine, col);
    if (ClickHandler) return ClickHandler(1, row, col);
    uint16_t k = MenuClickRule ? MenuClickRule(1, row, col) : 0;
    if (k) return k;
    return FieldClickRule ? FieldClickRule(1, row, col) : 0;
}

uint16_t readEvent() {
    for (;;) {
        if (KeyQueue.count > 0) {
            uint16_t k = KeyQueue.keys[KeyQueue.read];
            KeyQueue.read = (KeyQueue.read + 1) % KeyQueueSize;
            KeyQueue.count--;
            return k;
        }
        displayFlush();
        TermEvent ev = Term->read(-1);
        switch (ev.kind) {
        case TE_KEY:
            return ev.key;
        case TE_SIGNAL:
            // SIGTERM or SIGHUP: an orderly end with the conventional status.
            quitProgram(-(128 + ev.key));
        case TE_CLICK:
            if (MousePresent) {
                uint16_t k = clickToKey(ev.col, ev.row);
                if (k) return k;
            }
            break;
        default:
            break;
        }
    }
}

uint16_t readKeyEcho() {
    setCursorShape(StartupCursorShape);
    uint16_t k = readEvent();
    if (EchoOn && k >= 32 && k <= 126) putChar(static_cast<uint8_t>(k));
    setCursorShape(CursorHidden);
    return k;
}

void flushKeyboard() {
    for (;;) {
        TermEvent ev = Term->read(0);
        if (ev.kind == TE_NONE) return;
        if (ev.kind == TE_SIGNAL) quitProgram(-(128 + ev.key));
    }
}

namespace {

bool isTerminator(uint16_t key, const uint16_t *terminators) {
    if (!terminators) return false;
    for (; *terminators; terminators++)
        if (*terminators == key) return true;
    return false;
}

int firstNonBlank(const char *buf, int width) {
    for (int i = 0; i < width; i++)
        if (buf[i] != ' ') return i;
    return 0;
}

void redrawFrom(const char *buf, int width, int c0, int r, int from) {
    for (int i = from; i < width; i++) {
        setCursor(c0 + i, r);
        putCharStay(static_cast<uint8_t>(buf[i]));
    }
}

// One edit in progress: the text edited in place with its cursor position,
// the text as it was (for ESC) and the editor's modes.
struct LineEdit {
    char *buf;
    int width;
    int c0, r;  // where the text starts on the screen
    bool upper;     // option "u": letters typed are upper-cased
    bool extended;  // option "x": characters 128-255 are kept too (for the caller to refuse)
    char original[256];
    int keep;  // how much of the text `original` holds
    int p;  // cursor position in the text
    bool changed = false, insert = false;
    bool firstKey = true;  // typing a character now replaces the old content
};

// Starts at the first non-blank character, in overwrite mode.
void startLineEdit(LineEdit &e, char *buf, int width, const char *options) {
    e.buf = buf;
    e.width = width;
    e.c0 = CursorCol;
    e.r = CursorRow;
    e.upper = options && strchr(options, 'u');
    e.extended = options && strchr(options, 'x');
    e.keep = width < 255 ? width : 255;
    memcpy(e.original, buf, static_cast<size_t>(e.keep));
    setCursorShape(StartupCursorShape);
    setCursorShape(CursorOverwrite);
    e.p = firstNonBlank(buf, width);
}

// The cursor stays on the last character when the position is past it.
void placeEditCursor(const LineEdit &e) { setCursor(e.c0 + (e.p == e.width ? e.p - 1 : e.p), e.r); }

// Del: the characters after the cursor move one place left.
void deleteCharacter(LineEdit &e) {
    if (e.p >= e.width) e.p = e.width - 1;
    memmove(e.buf + e.p, e.buf + e.p + 1, static_cast<size_t>(e.width - 1 - e.p));
    e.buf[e.width - 1] = ' ';
    redrawFrom(e.buf, e.width, e.c0, e.r, e.p);
    e.changed = true;
}

// ESC: the text as it was, nothing changed.
void restoreOriginalText(LineEdit &e) {
    memcpy(e.buf, e.original, static_cast<size_t>(e.keep));
    e.changed = false;
    redrawFrom(e.buf, e.width, e.c0, e.r, 0);
    e.p = 0;
}

// Ctrl-Backspace: all blanks.
void blankLine(LineEdit &e) {
    memset(e.buf, ' ', static_cast<size_t>(e.width));
    e.changed = true;
    redrawFrom(e.buf, e.width, e.c0, e.r, 0);
    e.p = 0;
}

void toggleInsert(LineEdit &e) {
    e.insert = !e.insert;
    setCursorShape(e.insert ? CursorInsert : CursorOverwrite);
}

// The cursor keys: Home, End, left and right, a word left or right with
// Ctrl. False for any other key.
bool moveInLine(LineEdit &e, uint16_t key) {
    const char *buf = e.buf;
    const int width = e.width;
    int &p = e.p;
    switch (key) {
    case K_HOME:
        p = firstNonBlank(buf, width);
        return true;
    case K_LEFT:
        if (p >= width) p = width - 1;
        if (p > 0) p--;
        return true;
    case K_RIGHT:
        if (p < width - 1) p++;
        return true;
    case K_END: {
        int last = width - 1;
        while (last >= 0 && buf[last] == ' ') last--;
        p = last + 1;
        return true;
    }
    case K_CTRL_LEFT:
        if (p >= width) p = width - 1;
        if (p > 0) p--;
        while (p > 0 && buf[p] == ' ') p--;
        while (p > 0 && buf[p - 1] != ' ') p--;
        return true;
    case K_CTRL_RIGHT:
        while (p < width - 1 && buf[p] != ' ') p++;
        while (p < width - 1 && buf[p] == ' ') p++;
        return true;
    default:
        return false;
    }
}

// A printable character at the cursor: the first key typed replaces the old
// content; insert mode pushes the rest right (the last character is lost).
// False when there is no room for it.
bool typeCharacter(LineEdit &e, uint16_t key) {
    bool printable = (key >= 32 && key <= 126) || (e.extended && key >= 128 && key <= 255);
    if (!printable || e.p >= e.width) return false;
    char ch = static_cast<char>(key);
    if (e.firstKey) {
        memset(e.buf, ' ', static_cast<size_t>(e.width));
        redrawFrom(e.buf, e.width, e.c0, e.r, 0);
        e.p = 0;
    }
    if (e.upper && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    if (e.insert) {
        memmove(e.buf + e.p + 1, e.buf + e.p, static_cast<size_t>(e.width - 1 - e.p));
        e.buf[e.p] = ch;
        redrawFrom(e.buf, e.width, e.c0, e.r, e.p);
    } else {
        e.buf[e.p] = ch;
        setCursor(e.c0 + e.p, e.r);
        putCharStay(static_cast<uint8_t>(ch));
    }
    if (e.width > 1) e.p++;
    e.changed = true;
    return true;
}

// One key that does not end the edit; false (after a beep) when it is
// rejected.
bool applyEditKey(LineEdit &e, uint16_t key) {
    switch (key) {
    case K_BACKSPACE:
        if (e.p == 0) return true;
        e.p--;
        deleteCharacter(e);
        return true;
    case K_DEL:
        deleteCharacter(e);
        return true;
    case K_ESC:
        restoreOriginalText(e);
        return true;
    case K_CTRL_BACKSPACE:
        blankLine(e);
        return true;
    case K_INS:
        toggleInsert(e);
        return true;
    default:
        if (moveInLine(e, key) || typeCharacter(e, key)) return true;
        beep();
        return false;
    }
}

}  // namespace

bool editLine(char *buf, int width, const uint16_t *terminators, const char *options) {
    if (width <= 0) {
        buf[0] = 0;
        return false;
    }
    LineEdit e;
    startLineEdit(e, buf, width, options);
    for (;;) {
        placeEditCursor(e);
        uint16_t key = readEvent();
        if (isTerminator(key, terminators) || altLetter(key) || key == K_ENTER) {
            LastKey = key;
            break;
        }
        if (applyEditKey(e, key)) e.firstKey = false;
    }
    // Callers treat an empty result as nothing entered.
    if (!e.changed) buf[0] = 0;
    setCursorShape(CursorHidden);
    return e.changed;
}

void editAt(int col, int row, char *buf, int width, const uint16_t *terminators, const char *options) {
    int len = static_cast<int>(strnlen(buf, static_cast<size_t>(width)));
    for (int i = len; i < width; i++) buf[i] = ' ';
    buf[width] = 0;
    setCursor(col, row);
    putPadded(col, row, buf, width);
    setCursor(col, row);
    editLine(buf, width, terminators, options);
    if (options && strchr(options, 't')) trimRight(buf);
    if (!(options && strchr(options, 'n'))) {
        putPadded(col, row, buf, width);
    }
}
