// Real terminal through ncursesw. Keeps the last frame it sent and passes only
// changed cells to curses (which again sends only what changed on the line).
// Code page 437 becomes Unicode; PC attributes become curses colour pairs, or
// plain/bold/reverse in monochrome mode. Input becomes PC key codes.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/keycodes.h"
#include "platform/term.h"

namespace {

FILE *InStream, *OutStream;
const char *TermName;
SCREEN *Screen;
bool IsOpen;
bool Mono;
bool TooSmall;
bool HaveColour;
bool Colours16;  // bright colours as colours 8-15 rather than bold
int SignalPipe[2] = {-1, -1};
volatile sig_atomic_t PendingSignal;

CellGrid Shown;        // what the terminal shows now
CellGrid Latest;       // last frame handed to present (for redraws after resize)
bool ShownValid;
int LatestCol, LatestRow;
uint16_t LatestShape = CursorHidden;

// Extended curses key codes of the Ctrl-modified cursor keys, found by name.
int KeyCtrlLeft = -1, KeyCtrlRight = -1, KeyCtrlHome = -1, KeyCtrlEnd = -1, KeyCtrlPgUp = -1, KeyCtrlPgDn = -1;

const short PcToCurses[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void onSignal(int signo) {
    if (signo == SIGINT) {
        BreakFlag = 1;
        return;
    }
    PendingSignal = signo;
    if (SignalPipe[1] >= 0) {
        char b = 1;
        ssize_t n = write(SignalPipe[1], &b, 1);
        (void)n;
    }
}

void installSignals() {
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

void findExtendedKeys() {
    for (int code = KEY_MAX + 1; code < KEY_MAX + 2048; code++) {
        const char *name = keyname(code);
        if (!name) continue;
        if (!strcmp(name, "kLFT5")) KeyCtrlLeft = code;
        else if (!strcmp(name, "kRIT5")) KeyCtrlRight = code;
        else if (!strcmp(name, "kHOM5")) KeyCtrlHome = code;
        else if (!strcmp(name, "kEND5")) KeyCtrlEnd = code;
        else if (!strcmp(name, "kPRV5")) KeyCtrlPgUp = code;
        else if (!strcmp(name, "kNXT5")) KeyCtrlPgDn = code;
    }
}

void setupColours() {
    HaveColour = has_colors();
    if (!HaveColour) return;
    start_color();
    Colours16 = COLORS >= 16;
    int pairs = COLOR_PAIRS - 1;
    if (pairs < 64) {
        HaveColour = false;
        return;
    }
    // Pair 1 + bg*16 + fg when 128 pairs fit, else 1 + bg*8 + (fg & 7).
    bool full = Colours16 && pairs >= 128;
    if (!full) Colours16 = false;
    for (int bg = 0; bg < 8; bg++)
        for (int fg = 0; fg < (full ? 16 : 8); fg++) {
            short cf = static_cast<short>(PcToCurses[fg & 7] + ((fg & 8) ? 8 : 0));
            init_pair(static_cast<short>(1 + bg * (full ? 16 : 8) + fg), cf, PcToCurses[bg]);
        }
}

// The curses attributes and colour pair of a PC attribute byte; false when
// the text is invisible (the same colour on itself in monochrome).
bool attributesOf(uint8_t attr, attr_t *attrs, short *pair) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    *attrs = A_NORMAL;
    *pair = 0;
    if (Mono || !HaveColour) {
        if (bg != 0)
            *attrs = A_REVERSE;
        else if (fg & 8)
            *attrs = A_BOLD;
        return fg != bg;
    }
    if (Colours16) {
        *pair = static_cast<short>(1 + bg * 16 + fg);
    } else {
        *pair = static_cast<short>(1 + bg * 8 + (fg & 7));
        if (fg & 8) *attrs = A_BOLD;
    }
    return true;
}

void cellToCurses(const Cell &cell, cchar_t *out) {
    wchar_t wc[2] = {static_cast<wchar_t>(Cp437ToUnicode[cell.ch]), 0};
    attr_t attrs;
    short pair;
    if (!attributesOf(cell.attr, &attrs, &pair)) wc[0] = L' ';  // invisible text stays invisible
    setcchar(out, wc, attrs, pair, nullptr);
}

// Outside a UTF-8 locale the terminal cannot be sent Unicode: frames, arrows,
// blocks and bullets become the terminal's line-drawing characters, other
// characters outside ASCII a '?'.
chtype asciiOrLineDrawing(uint8_t ch) {
    switch (ch) {
    case 0: return ' ';
    case 0xDA: case 0xD5: case 0xD6: case 0xC9: return ACS_ULCORNER;
    case 0xBF: case 0xB8: case 0xB7: case 0xBB: return ACS_URCORNER;
    case 0xC0: case 0xD4: case 0xD3: case 0xC8: return ACS_LLCORNER;
    case 0xD9: case 0xBE: case 0xBD: case 0xBC: return ACS_LRCORNER;
    case 0xC4: case 0xCD: return ACS_HLINE;
    case 0xB3: case 0xBA: return ACS_VLINE;
    case 0xC3: case 0xC6: case 0xC7: case 0xCC: return ACS_LTEE;
    case 0xB4: case 0xB5: case 0xB6: case 0xB9: return ACS_RTEE;
    case 0xC2: case 0xD1: case 0xD2: case 0xCB: return ACS_TTEE;
    case 0xC1: case 0xCF: case 0xD0: case 0xCA: return ACS_BTEE;
    case 0xC5: case 0xD8: case 0xD7: case 0xCE: return ACS_PLUS;
    case 0x1E: case 0x18: return ACS_UARROW;
    case 0x1F: case 0x19: return ACS_DARROW;
    case 0x10: case 0x1A: return ACS_RARROW;
    case 0x11: case 0x1B: return ACS_LARROW;
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: return ACS_BLOCK;
    case 0xB0: case 0xB1: case 0xB2: return ACS_CKBOARD;
    case 0x07: case 0xF9: case 0xFA: return ACS_BULLET;
    default: return (ch >= 32 && ch < 127) ? ch : '?';
    }
}

bool Utf8;  // the locale's character set is UTF-8

void checkSize() {
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    TooSmall = rows < ScreenRows || cols < ScreenCols;
}

void showTooSmall() {
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    erase();
    mvaddstr(0, 0, "Orvata/1040 needs a terminal");
    mvaddstr(1, 0, "of at least 80 columns by 25 rows.");
    char line[80];
    snprintf(line, sizeof line, "This one is %d by %d: please enlarge it.", cols, rows);
    mvaddstr(2, 0, line);
    curs_set(0);
    refresh();
}

void cursesPresent(const CellGrid &cells, int col, int row, uint16_t shape);

void redrawAll() {
    ShownValid = false;
    clearok(stdscr, TRUE);
    if (TooSmall) {
        showTooSmall();
        return;
    }
    erase();
    cursesPresent(Latest, LatestCol, LatestRow, LatestShape);
}

bool cursesOpen(bool monochrome) {
    if (IsOpen) return true;
    Mono = monochrome;
    setlocale(LC_ALL, "");
    Utf8 = strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (!InStream) InStream = stdin;
    if (!OutStream) OutStream = stdout;
    if (pipe(SignalPipe) == 0) {
        fcntl(SignalPipe[0], F_SETFL, O_NONBLOCK);
        fcntl(SignalPipe[1], F_SETFL, O_NONBLOCK);
        fcntl(SignalPipe[0], F_SETFD, FD_CLOEXEC);
        fcntl(SignalPipe[1], F_SETFD, FD_CLOEXEC);
    }
    installSignals();
    if (!getenv("ESCDELAY")) set_escdelay(25);
    Screen = newterm(TermName, OutStream, InStream);
    if (!Screen) return false;
    set_term(Screen);
    IsOpen = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    nodelay(stdscr, TRUE);
    mousemask(BUTTON1_PRESSED, nullptr);
    mouseinterval(0);
    setupColours();
    findExtendedKeys();
    checkSize();
    ShownValid = false;
    if (TooSmall) showTooSmall();
    return true;
}

void cursesClose() {
    if (!IsOpen) return;
    curs_set(1);
    endwin();
    delscreen(Screen);
    Screen = nullptr;
    IsOpen = false;
    fflush(OutStream);
}

void cursesPresent(const CellGrid &cells, int col, int row, uint16_t shape) {
    if (&cells != &Latest) memcpy(Latest, cells, sizeof Latest);
    LatestCol = col;
    LatestRow = row;
    LatestShape = shape;
    if (!IsOpen) return;
    if (TooSmall) return;
    cchar_t cc;
    for (int r = 0; r < ScreenRows; r++)
        for (int c = 0; c < ScreenCols; c++) {
            const Cell &cell = cells[r][c];
            if (ShownValid && Shown[r][c].ch == cell.ch && Shown[r][c].attr == cell.attr) continue;
            // curses writes the bottom-right cell without scrolling
            if (Utf8) {
                cellToCurses(cell, &cc);
                mvadd_wch(r, c, &cc);
            } else {
                attr_t attrs;
                short pair;
                chtype ch = attributesOf(cell.attr, &attrs, &pair) ? asciiOrLineDrawing(cell.ch) : ' ';
                mvaddch(r, c, ch | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
            }
            Shown[r][c] = cell;
        }
    ShownValid = true;
    bool hidden = (shape & 0x2000) != 0;
    if (col >= 0 && col < ScreenCols && row >= 0 && row < ScreenRows) move(row, col);
    curs_set(hidden ? 0 : shape == CursorInsert ? 2 : 1);
    refresh();
}

uint16_t fromCursesKey(int key) {
    if (key >= KEY_F(1) && key <= KEY_F(10)) return static_cast<uint16_t>(K_F1 + (key - KEY_F(1)) * 0x100);
    switch (key) {
    case KEY_UP: return K_UP;
    case KEY_DOWN: return K_DOWN;
    case KEY_LEFT: return K_LEFT;
    case KEY_RIGHT: return K_RIGHT;
    case KEY_HOME: return K_HOME;
    case KEY_END: return K_END;
    case KEY_PPAGE: return K_PGUP;
    case KEY_NPAGE: return K_PGDN;
    case KEY_IC: return K_INS;
    case KEY_DC: return K_DEL;
    case KEY_BTAB: return K_SHIFT_TAB;
    case KEY_BACKSPACE: return K_BACKSPACE;
    case KEY_ENTER: return K_ENTER;
    default: break;
    }
    if (key == KeyCtrlLeft) return K_CTRL_LEFT;
    if (key == KeyCtrlRight) return K_CTRL_RIGHT;
    if (key == KeyCtrlHome) return K_CTRL_HOME;
    if (key == KeyCtrlEnd) return K_CTRL_END;
    if (key == KeyCtrlPgUp) return K_CTRL_PGUP;
    if (key == KeyCtrlPgDn) return K_CTRL_PGDN;
    return 0;
}

// A typed character as a key code: 0 means "ignore".
uint16_t fromCharacter(wint_t ch) {
    switch (ch) {
    case 13:
    case 10: return K_ENTER;
    case 8:
    case 127: return K_BACKSPACE;  // whatever the terminal sends for Backspace
    case 9: return K_TAB;
    case 27: return K_ESC;
    case 0x15: return K_CTRL_BACKSPACE;  // Ctrl-U clears the field
    default: break;
    }
    if (ch < 32) return 0;
    if (ch < 127) return static_cast<uint16_t>(ch);
    for (int i = 128; i < 256; i++)
        if (Cp437ToUnicode[i] == static_cast<char32_t>(ch)) return static_cast<uint16_t>(i);
    return 0;
}

// Alt+letter or Alt+digit after an ESC prefix.
uint16_t altFromCharacter(wint_t ch) {
    if (ch >= 'a' && ch <= 'z') ch -= 32;
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return altKey(static_cast<char>(ch));
    return 0;
}

// One curses key without waiting; false when none is buffered or ready.
bool getKey(int *kind, wint_t *value) {
    int r = wget_wch(stdscr, value);
    if (r == ERR) return false;
    *kind = r;
    return true;
}

bool waitInput(int timeoutMs) {
    struct pollfd fds[2] = {{fileno(InStream), POLLIN, 0}, {SignalPipe[0], POLLIN, 0}};
    int n = poll(fds, SignalPipe[0] >= 0 ? 2 : 1, timeoutMs);
    if (n > 0 && (fds[1].revents & POLLIN)) {
        char buf[16];
        while (read(SignalPipe[0], buf, sizeof buf) > 0) {
        }
    }
    return n > 0;
}

TermEvent cursesRead(int timeoutMs) {
    for (;;) {
        if (PendingSignal) {
            int s = PendingSignal;
            PendingSignal = 0;
            return TermEvent{TE_SIGNAL, static_cast<uint16_t>(s), 0, 0};
        }
        int kind;
        wint_t value;
        if (!getKey(&kind, &value)) {
            if (!waitInput(timeoutMs) && timeoutMs >= 0 && !PendingSignal) {
                // Nothing within the timeout (a resize may still be pending).
                if (getKey(&kind, &value)) goto got;
                return TermEvent{TE_NONE, 0, 0, 0};
            }
            continue;
        }
    got:
        if (kind == KEY_CODE_YES) {
            if (value == KEY_RESIZE) {
                checkSize();
                redrawAll();
                continue;
            }
            if (TooSmall) continue;
            if (value == KEY_MOUSE) {
                MEVENT me;
                if (getmouse(&me) == OK && (me.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) &&
                    me.x < ScreenCols && me.y < ScreenRows)
                    return TermEvent{TE_CLICK, 0, me.x, me.y};
                continue;
            }
            uint16_t k = fromCursesKey(static_cast<int>(value));
            if (k) return TermEvent{TE_KEY, k, 0, 0};
            continue;
        }
        if (TooSmall) continue;
        if (value == 3) {  // Ctrl-C: the stop request of printing, never an exit
            BreakFlag = 1;
            continue;
        }
        if (value == 27) {
            // ESC followed at once by a letter or digit is Alt+that key.
            int k2;
            wint_t v2;
            if (getKey(&k2, &v2)) {
                if (k2 == OK) {
                    uint16_t alt = altFromCharacter(v2);
                    if (alt) return TermEvent{TE_KEY, alt, 0, 0};
                    unget_wch(static_cast<wchar_t>(v2));
                } else {
                    ungetch(static_cast<int>(v2));
                }
            }
            return TermEvent{TE_KEY, K_ESC, 0, 0};
        }
        uint16_t k = fromCharacter(value);
        if (k) return TermEvent{TE_KEY, k, 0, 0};
    }
}

void cursesBeep() {
    if (IsOpen) beep();
}

void cursesSetMono(bool on) {
    if (Mono == on) return;
    Mono = on;
    if (IsOpen) redrawAll();
}

void cursesSetMouse(bool on) {
    if (IsOpen) mousemask(on ? BUTTON1_PRESSED : 0, nullptr);
}

}  // namespace

const TermBackend CursesBackend = {
    "curses", cursesOpen, cursesClose, cursesPresent, cursesRead, cursesBeep, cursesSetMono, cursesSetMouse,
};

void termCursesStreams(FILE *in, FILE *out, const char *termName) {
    InStream = in;
    OutStream = out;
    TermName = termName;
}
