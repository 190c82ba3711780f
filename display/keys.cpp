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

}  // namespace

bool editLine(char *buf, int width, const uint16_t *terminators, const char *options) {
    if (width <= 0) {
        buf[0] = 0;
        return false;
    }
    const int c0 = CursorCol, r = CursorRow;
    const bool upper = options && strchr(options, 'u');
    const bool extended = options && strchr(options, 'x');
    char original[256];
    int keep = width < 255 ? width : 255;
    memcpy(original, buf, static_cast<size_t>(keep));
    bool changed = false, insert = false, firstKey = true;
    setCursorShape(StartupCursorShape);
    setCursorShape(CursorOverwrite);
    int p = firstNonBlank(buf, width);
    for (;;) {
        setCursor(c0 + (p == width ? p - 1 : p), r);
        uint16_t key = readEvent();
        if (isTerminator(key, terminators) || altLetter(key)) {
            LastKey = key;
            break;
        }
        bool rejected = false;
        switch (key) {
        case K_BACKSPACE:
            if (p == 0) break;
            p--;
            [[fallthrough]];
        case K_DEL:
            if (p >= width) p = width - 1;
            memmove(buf + p, buf + p + 1, static_cast<size_t>(width - 1 - p));
            buf[width - 1] = ' ';
            redrawFrom(buf, width, c0, r, p);
            changed = true;
            break;
        case K_ENTER:
            LastKey = K_ENTER;
            goto done;
        case K_ESC:
            memcpy(buf, original, static_cast<size_t>(keep));
            changed = false;
            redrawFrom(buf, width, c0, r, 0);
            p = 0;
            break;
        case K_CTRL_BACKSPACE:
            memset(buf, ' ', static_cast<size_t>(width));
            changed = true;
            redrawFrom(buf, width, c0, r, 0);
            p = 0;
            break;
        case K_HOME:
            p = firstNonBlank(buf, width);
            break;
        case K_LEFT:
            if (p >= width) p = width - 1;
            if (p > 0) p--;
            break;
        case K_RIGHT:
            if (p < width - 1) p++;
            break;
        case K_END: {
            int last = width - 1;
            while (last >= 0 && buf[last] == ' ') last--;
            p = last + 1;
            break;
        }
        case K_INS:
            insert = !insert;
            setCursorShape(insert ? CursorInsert : CursorOverwrite);
            break;
        case K_CTRL_LEFT:
            if (p >= width) p = width - 1;
            if (p > 0) p--;
            while (p > 0 && buf[p] == ' ') p--;
            while (p > 0 && buf[p - 1] != ' ') p--;
            break;
        case K_CTRL_RIGHT:
            while (p < width - 1 && buf[p] != ' ') p++;
            while (p < width - 1 && buf[p] == ' ') p++;
            break;
        default:
            if (((key >= 32 && key <= 126) || (extended && key >= 128 && key <= 255)) && p < width) {
                char ch = static_cast<char>(key);
                if (firstKey) {
                    memset(buf, ' ', static_cast<size_t>(width));
                    redrawFrom(buf, width, c0, r, 0);
                    p = 0;
                }
                if (upper && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
                if (insert) {
                    memmove(buf + p + 1, buf + p, static_cast<size_t>(width - 1 - p));
                    buf[p] = ch;
                    redrawFrom(buf, width, c0, r, p);
                } else {
                    buf[p] = ch;
                    setCursor(c0 + p, r);
                    putCharStay(static_cast<uint8_t>(ch));
                }
                if (width > 1) p++;
                changed = true;
            } else {
                beep();
                rejected = true;
            }
            break;
        }
        if (!rejected) firstKey = false;
    }
done:
    if (!changed) buf[0] = 0;
    setCursorShape(CursorHidden);
    return changed;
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
