// Real terminal through the terminfo database of ncurses: the terminal's own
// control strings, with the program keeping what the terminal shows and
// sending only the cells that changed, each screen update in one write.
// Code page 437 becomes Unicode (or line-drawing characters outside UTF-8);
// PC attributes become colours, or plain/bold/reverse in monochrome mode.
// Input is read in blocks and decoded by term_keys; a terminal that hangs up
// or reaches end of file ends the program as SIGHUP does.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/keycodes.h"
#include "platform/term.h"
#include "platform/term_keys.h"

// The terminfo layer last: it names every capability as a macro.
#include <term.h>

namespace {

FILE *InStream, *OutStream;
const char *TermName;
int InFd = -1, OutFd = -1;
bool Loaded;        // terminfo entry read
bool IsOpen;
bool Mono;
bool TooSmall;
bool Utf8;          // the locale's character set is UTF-8
bool MouseOn;
int Rows = ScreenRows, Cols = ScreenCols;

// ---- the terminal's capabilities

struct Caps {
    const char *smcup, *rmcup, *smkx, *rmkx, *civis, *cnorm, *cvvis, *clear, *cup, *sgr0, *bold, *rev, *smul;
    const char *setaf, *setab, *setf, *setb, *smacs, *rmacs, *enacs, *acsc, *bel, *smam, *rmam, *xm, *cuf;
    bool am, xenl, mouse;
    int colors;
} Cap;

// A string capability as the entry holds it: null when absent or cancelled.
const char *present(const char *s) { return (s && s != reinterpret_cast<const char *>(-1) && *s) ? s : nullptr; }
const char *capString(const char *extendedName) { return present(tigetstr(extendedName)); }

char AcsMap[128];  // line-drawing letter -> the character the terminal wants, 0 when absent

// The capabilities are read from the loaded entry directly; only the
// extended ones (the Ctrl forms of the cursor keys, the mouse mode) are
// looked up by name.
void loadCaps() {
    Cap.smcup = present(enter_ca_mode);
    Cap.rmcup = present(exit_ca_mode);
    Cap.smkx = present(keypad_xmit);
    Cap.rmkx = present(keypad_local);
    Cap.civis = present(cursor_invisible);
    Cap.cnorm = present(cursor_normal);
    Cap.cvvis = present(cursor_visible);
    Cap.clear = present(clear_screen);
    Cap.cup = present(cursor_address);
    Cap.cuf = present(parm_right_cursor);
    Cap.sgr0 = present(exit_attribute_mode);
    Cap.bold = present(enter_bold_mode);
    Cap.rev = present(enter_reverse_mode);
    Cap.smul = present(enter_underline_mode);
    Cap.setaf = present(set_a_foreground);
    Cap.setab = present(set_a_background);
    Cap.setf = present(set_foreground);
    Cap.setb = present(set_background);
    Cap.smacs = present(enter_alt_charset_mode);
    Cap.rmacs = present(exit_alt_charset_mode);
    Cap.enacs = present(ena_acs);
    Cap.acsc = present(acs_chars);
    Cap.bel = present(bell);
    Cap.smam = present(enter_am_mode);
    Cap.rmam = present(exit_am_mode);
    Cap.xm = capString("XM");
    Cap.am = auto_right_margin;
    Cap.xenl = eat_newline_glitch;
    Cap.mouse = Cap.xm || present(key_mouse);
    Cap.colors = max_colors;
    memset(AcsMap, 0, sizeof AcsMap);
    if (Cap.acsc && Cap.smacs)
        for (const char *p = Cap.acsc; p[0] && p[1]; p += 2)
            if (static_cast<unsigned char>(p[0]) < 128) AcsMap[static_cast<unsigned char>(p[0])] = p[1];

    // The keys the entry names, tried before the built-in sequences.
    const struct {
        const char *sequence;
        uint16_t key;
    } keys[] = {
        {key_up, K_UP},       {key_down, K_DOWN},   {key_left, K_LEFT},  {key_right, K_RIGHT},
        {key_home, K_HOME},   {key_end, K_END},     {key_ic, K_INS},     {key_dc, K_DEL},
        {key_ppage, K_PGUP},  {key_npage, K_PGDN},  {key_btab, K_SHIFT_TAB}, {key_enter, K_ENTER},
        {key_f1, K_F1},       {key_f2, K_F2},       {key_f3, K_F3},      {key_f4, K_F4},
        {key_f5, K_F5},       {key_f6, K_F6},       {key_f7, K_F7},      {key_f8, K_F8},
        {key_f9, K_F9},       {key_f10, K_F10},     {key_f11, K_F11},    {key_f12, K_F12},
        {capString("kLFT5"), K_CTRL_LEFT}, {capString("kRIT5"), K_CTRL_RIGHT}, {capString("kHOM5"), K_CTRL_HOME},
        {capString("kEND5"), K_CTRL_END},  {capString("kPRV5"), K_CTRL_PGUP},  {capString("kNXT5"), K_CTRL_PGDN},
    };
    termKeysClear();
    for (const auto &k : keys) termKeysAdd(present(k.sequence), k.key);
}

// ---- output: everything for one update is collected and sent in one write

std::string Out;
bool OutputLost;
int CurRow = -1, CurCol = -1;  // where the terminal's cursor is; -1 unknown
int CurVisibility = -1;        // 0 hidden, 1 normal, 2 very visible; -1 unknown

int putOut(int c) {
    Out.push_back(static_cast<char>(c));
    return c;
}

void emit(const char *s) {
    if (s) tputs(s, 1, putOut);
}

void flushOut() {
    size_t done = 0;
    while (done < Out.size() && !OutputLost) {
        ssize_t n = write(OutFd, Out.data() + done, Out.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            struct pollfd p = {OutFd, POLLOUT, 0};
            poll(&p, 1, 1000);
        } else {
            OutputLost = true;  // the terminal is gone: the next read says so
        }
    }
    Out.clear();
}

bool ReturnMoves = true;  // carriage return and line feed move the cursor as they should

// Moves the terminal's cursor: a carriage return (and line feed) to the
// start of this or the next row, a move to the right along the row, or the
// terminal's cursor address.
void moveTo(int row, int col) {
    if (row == CurRow && col == CurCol) return;
    if (ReturnMoves && CurRow >= 0 && CurCol >= 0 && col == 0 && (row == CurRow || row == CurRow + 1) && row < Rows) {
        Out += row == CurRow ? "\r" : "\r\n";
    } else if (Cap.cuf && row == CurRow && CurCol >= 0 && col > CurCol) {
        emit(tiparm(Cap.cuf, col - CurCol));  // right along the row
    } else {
        emit(tiparm(Cap.cup, row, col));
    }
    CurRow = row;
    CurCol = col;
}

// ---- attributes

struct Style {
    int8_t fg, bg;  // terminal colour numbers, -1 for the default
    bool bold, rev, ul;
    bool operator==(const Style &) const = default;
};
Style CurStyle;
bool StyleKnown;
bool AcsActive;

const int PcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool colourMode() { return !Mono && Cap.colors >= 8 && ((Cap.setaf && Cap.setab) || (Cap.setf && Cap.setb)); }

// The style of a PC attribute byte; false when the text is invisible (the
// same colour on itself in monochrome). In monochrome, as on a monochrome
// adapter, foreground 1 on black (bright with 9) is underlined text.
bool styleOf(uint8_t attr, Style *s) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    *s = Style{-1, -1, false, false, false};
    if (!colourMode()) {
        if (bg != 0) {
            s->rev = true;
        } else {
            s->bold = (fg & 8) != 0;
            s->ul = (fg & 7) == 1 && Cap.smul;
        }
        return fg != bg;
    }
    bool ansi = Cap.setaf && Cap.setab;
    auto number = [&](int pc) { return static_cast<int8_t>(ansi ? PcToAnsi[pc] : pc); };
    if ((fg & 8) && Cap.colors >= 16)
        s->fg = static_cast<int8_t>(number(fg & 7) + 8);
    else {
        s->fg = number(fg & 7);
        s->bold = (fg & 8) != 0;
    }
    s->bg = number(bg);
    return true;
}

void setAcs(bool on) {
    if (on == AcsActive) return;
    emit(on ? Cap.smacs : Cap.rmacs);
    AcsActive = on;
}

void resetStyle() {
    setAcs(false);
    emit(Cap.sgr0);
    CurStyle = Style{-1, -1, false, false, false};
    StyleKnown = true;
}

void applyStyle(const Style &s) {
    if (StyleKnown && s == CurStyle) return;
    if (!StyleKnown || (CurStyle.bold && !s.bold) || (CurStyle.rev && !s.rev) || (CurStyle.ul && !s.ul)) resetStyle();
    if (s.bold && !CurStyle.bold) emit(Cap.bold);
    if (s.rev && !CurStyle.rev) emit(Cap.rev);
    if (s.ul && !CurStyle.ul) emit(Cap.smul);
    bool ansi = Cap.setaf && Cap.setab;
    if (s.fg >= 0 && s.fg != CurStyle.fg) emit(tiparm(ansi ? Cap.setaf : Cap.setf, s.fg));
    if (s.bg >= 0 && s.bg != CurStyle.bg) emit(tiparm(ansi ? Cap.setab : Cap.setb, s.bg));
    CurStyle = s;
}

// ---- characters

// Outside a UTF-8 locale the terminal cannot be sent Unicode: frames, arrows,
// blocks and bullets become the terminal's line-drawing characters (by their
// VT100 letters), other characters outside ASCII a '?'.
char lineDrawingLetter(uint8_t ch) {
    switch (ch) {
    case 0xDA: case 0xD5: case 0xD6: case 0xC9: return 'l';
    case 0xBF: case 0xB8: case 0xB7: case 0xBB: return 'k';
    case 0xC0: case 0xD4: case 0xD3: case 0xC8: return 'm';
    case 0xD9: case 0xBE: case 0xBD: case 0xBC: return 'j';
    case 0xC4: case 0xCD: return 'q';
    case 0xB3: case 0xBA: return 'x';
    case 0xC3: case 0xC6: case 0xC7: case 0xCC: return 't';
    case 0xB4: case 0xB5: case 0xB6: case 0xB9: return 'u';
    case 0xC2: case 0xD1: case 0xD2: case 0xCB: return 'w';
    case 0xC1: case 0xCF: case 0xD0: case 0xCA: return 'v';
    case 0xC5: case 0xD8: case 0xD7: case 0xCE: return 'n';
    case 0x1E: case 0x18: return '-';
    case 0x1F: case 0x19: return '.';
    case 0x10: case 0x1A: return '+';
    case 0x11: case 0x1B: return ',';
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: return '0';
    case 0xB0: case 0xB1: case 0xB2: return 'a';
    case 0x07: case 0xF9: case 0xFA: return '~';
    default: return 0;
    }
}

// What a terminal without line drawing shows instead (as curses does).
char plainFor(char letter) {
    switch (letter) {
    case 'l': case 'k': case 'm': case 'j': case 't': case 'u': case 'w': case 'v': case 'n': return '+';
    case 'q': return '-';
    case 'x': return '|';
    case '-': return '^';
    case '.': return 'v';
    case '+': return '>';
    case ',': return '<';
    case '0': return '#';
    case 'a': return ':';
    case '~': return 'o';
    default: return '?';
    }
}

void putUtf8(char32_t u) {
    if (u < 0x80) {
        Out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        Out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        Out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        Out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        Out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

// The style of the attribute last written, for the runs of cells in one
// attribute that make up most of a screen; forgotten when the style rules
// change (monochrome on or off, another terminal description).
struct StyleMemo {
    bool valid;
    uint8_t attr;
    bool visible;
    Style style;
} Memo;

// Writes one cell at the terminal's cursor, which moves one column on.
void putCell(const Cell &cell) {
    if (!Memo.valid || Memo.attr != cell.attr) {
        Memo.visible = styleOf(cell.attr, &Memo.style);
        Memo.attr = cell.attr;
        Memo.valid = true;
    }
    applyStyle(Memo.style);
    uint8_t ch = Memo.visible ? cell.ch : ' ';
    if (Utf8) {
        setAcs(false);
        putUtf8(Cp437ToUnicode[ch]);
    } else if (char letter = lineDrawingLetter(ch)) {
        if (AcsMap[static_cast<unsigned char>(letter)]) {
            setAcs(true);
            Out.push_back(AcsMap[static_cast<unsigned char>(letter)]);
        } else {
            setAcs(false);
            Out.push_back(plainFor(letter));
        }
    } else {
        setAcs(false);
        Out.push_back(ch == 0 ? ' ' : (ch >= 32 && ch < 127) ? static_cast<char>(ch) : '?');
    }
    CurCol++;
    if (CurCol >= Cols) CurCol = CurRow = -1;  // at the margin: where it stands depends on the terminal
}

// ---- frames

CellGrid Shown;   // what the terminal shows now
CellGrid Latest;  // last frame handed to present (for redraws)
bool ShownValid;
int LatestCol, LatestRow;
uint16_t LatestShape = CursorHidden;

bool sameCell(const Cell &a, const Cell &b) { return a.ch == b.ch && a.attr == b.attr; }

// True when writing the cells from the cursor up to col again is no longer
// than moving there: a few unchanged cells in the current style.
bool cheaperToRewrite(int row, int col) {
    if (CurRow != row || CurCol < 0 || CurCol >= col || col - CurCol > 4 || !StyleKnown) return false;
    for (int c = CurCol; c < col; c++) {
        Style s;
        if (!styleOf(Shown[row][c].attr, &s) || !(s == CurStyle)) return false;
        uint8_t ch = Shown[row][c].ch;
        if (!Utf8 && (lineDrawingLetter(ch) != 0) != AcsActive) return false;
    }
    return true;
}

void drawCells(const CellGrid &cells) {
    for (int r = 0; r < ScreenRows; r++) {
        if (ShownValid && memcmp(Shown[r], cells[r], sizeof Shown[r]) == 0) continue;
        for (int c = 0; c < ScreenCols; c++) {
            const Cell &cell = cells[r][c];
            if (ShownValid && sameCell(Shown[r][c], cell)) continue;
            // The bottom-right cell of a terminal that scrolls when it is written.
            bool corner = r == Rows - 1 && c == Cols - 1 && Cap.am && !Cap.xenl;
            if (corner && !(Cap.rmam && Cap.smam)) continue;
            if (cheaperToRewrite(r, c)) {
                for (int g = CurCol; g < c; g++) putCell(Shown[r][g]);
            } else {
                moveTo(r, c);
            }
            if (corner) emit(Cap.rmam);
            putCell(cell);
            if (corner) emit(Cap.smam);
            Shown[r][c] = cell;
        }
    }
    ShownValid = true;
}

void showCursor(int col, int row, uint16_t shape) {
    int want = (shape & 0x2000) ? 0 : shape == CursorInsert ? 2 : 1;
    if (want != 0 && col >= 0 && col < ScreenCols && row >= 0 && row < ScreenRows) moveTo(row, col);
    if (want != CurVisibility) {
        emit(want == 0 ? Cap.civis : want == 2 && Cap.cvvis ? Cap.cvvis : Cap.cnorm);
        CurVisibility = want;
    }
}

void showTooSmall() {
    resetStyle();
    emit(Cap.clear);
    CurRow = CurCol = -1;
    const char *text[2] = {"Orvata/1040 needs a terminal", "of at least 80 columns by 25 rows."};
    for (int i = 0; i < 2; i++) {
        moveTo(i, 0);
        Out += text[i];
        CurCol = -1;
    }
    char line[80];
    snprintf(line, sizeof line, "This one is %d by %d: please enlarge it.", Cols, Rows);
    moveTo(2, 0);
    Out += line;
    CurRow = CurCol = -1;
    emit(Cap.civis);
    CurVisibility = 0;
    ShownValid = false;
}

void cursesPresent(const CellGrid &cells, int col, int row, uint16_t shape);

void redrawAll() {
    ShownValid = false;
    if (TooSmall) {
        showTooSmall();
        flushOut();
        return;
    }
    resetStyle();
    emit(Cap.clear);
    CurRow = CurCol = -1;
    cursesPresent(Latest, LatestCol, LatestRow, LatestShape);
}

// ---- terminal modes, size, signals

struct termios SavedModes, RawModes;
int ModesFd = -1;  // the descriptor whose modes were changed, -1 when none

void readSize() {
    struct winsize ws;
    int rows = 0, cols = 0;
    if ((ioctl(OutFd, TIOCGWINSZ, &ws) == 0 || ioctl(InFd, TIOCGWINSZ, &ws) == 0) && ws.ws_row && ws.ws_col) {
        rows = ws.ws_row;
        cols = ws.ws_col;
    } else {
        const char *l = getenv("LINES"), *c = getenv("COLUMNS");
        rows = l ? atoi(l) : 0;
        cols = c ? atoi(c) : 0;
        if (rows <= 0) rows = lines;
        if (cols <= 0) cols = columns;
    }
    Rows = rows > 0 ? rows : ScreenRows;
    Cols = cols > 0 ? cols : ScreenCols;
    TooSmall = Rows < ScreenRows || Cols < ScreenCols;
}

void mouseReports(bool on);

// The terminal as the program needs it: alternate screen, keypad keys,
// line drawing, mouse reports when asked for; the state of the terminal's
// cursor and attributes is unknown from here.
void sendStartStrings() {
    emit(Cap.smcup);
    emit(Cap.enacs);
    emit(Cap.smkx);
    if (MouseOn) mouseReports(true);
    AcsActive = false;
    StyleKnown = false;
    CurRow = CurCol = -1;
    CurVisibility = -1;
}

// Raw input: every byte as it comes, no echo, no signals from the keyboard
// (Ctrl-C arrives as a byte), no flow control, carriage return kept. The
// modes found are kept to be put back.
void enterModes() {
    ModesFd = isatty(InFd) ? InFd : isatty(OutFd) ? OutFd : -1;
    if (ModesFd >= 0 && tcgetattr(ModesFd, &SavedModes) == 0) {
        RawModes = SavedModes;
        RawModes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
        RawModes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        RawModes.c_cflag = (RawModes.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
        RawModes.c_cc[VMIN] = 1;
        RawModes.c_cc[VTIME] = 0;
        tcsetattr(ModesFd, TCSADRAIN, &RawModes);
        ReturnMoves = !((RawModes.c_oflag & OPOST) && (RawModes.c_oflag & OCRNL));
    } else {
        ModesFd = -1;
    }
    sendStartStrings();
}

// Continued after a stop the program did not see coming: the raw modes and
// the start strings again (the modes to put back at the end stay).
void resumeModes() {
    if (ModesFd >= 0) tcsetattr(ModesFd, TCSADRAIN, &RawModes);
    sendStartStrings();
}

void leaveModes() {
    if (MouseOn) mouseReports(false);
    resetStyle();
    emit(Cap.cnorm);
    CurVisibility = 1;
    emit(Cap.rmkx);
    emit(Cap.rmcup);
    flushOut();
    if (ModesFd >= 0) tcsetattr(ModesFd, TCSADRAIN, &SavedModes);
    ModesFd = -1;
}

void mouseReports(bool on) {
    if (!Cap.mouse) return;
    if (Cap.xm)
        emit(tiparm(Cap.xm, on ? 1 : 0));
    else
        Out += on ? "\x1b[?1000h\x1b[?1006h" : "\x1b[?1006l\x1b[?1000l";
}

int SignalPipe[2] = {-1, -1};
volatile sig_atomic_t PendingSignal, PendingResize, PendingStop, PendingResume;

void onSignal(int signo) {
    switch (signo) {
    case SIGINT: BreakFlag = 1; return;
    case SIGWINCH: PendingResize = 1; break;
    case SIGTSTP: PendingStop = 1; break;
    case SIGCONT: PendingResume = 1; break;
    default: PendingSignal = signo; break;
    }
    if (SignalPipe[1] >= 0) {
        int saved = errno;
        char b = 1;
        ssize_t n = write(SignalPipe[1], &b, 1);
        (void)n;
        errno = saved;
    }
}

void catchSignal(int signo) {
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(signo, &sa, nullptr);
}

void installSignals() {
    if (SignalPipe[0] < 0 && pipe2(SignalPipe, O_NONBLOCK | O_CLOEXEC) != 0) SignalPipe[0] = SignalPipe[1] = -1;
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGWINCH, SIGCONT}) catchSignal(s);
    // A stop request is honoured with the terminal put back first, unless
    // whoever started the program chose to ignore it.
    struct sigaction old;
    if (sigaction(SIGTSTP, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) catchSignal(SIGTSTP);
    // A terminal that went away shows as a failed write, not as a signal.
    signal(SIGPIPE, SIG_IGN);
}

// Stopped (kill -TSTP): the terminal as it was while stopped, the screen
// again when continued.
void stopHere() {
    leaveModes();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    catchSignal(SIGTSTP);
    PendingResume = 0;
    enterModes();
    readSize();
    redrawAll();
}

// ---- input

uint8_t InBuf[4096];
int InLen;
bool InComplete;  // what is buffered will get nothing more in time
bool InputLost;
int EscDelayMs = 25;
constexpr int SequenceDelayMs = 200;  // a sequence already begun gets longer to arrive

void consume(int n) {
    memmove(InBuf, InBuf + n, static_cast<size_t>(InLen - n));
    InLen -= n;
    if (InLen == 0) InComplete = false;
}

// Waits up to timeoutMs (< 0: for ever) for input or a signal; reads what has
// come. False on a timeout.
bool waitInput(int timeoutMs) {
    struct pollfd fds[2] = {{InFd, POLLIN, 0}, {SignalPipe[0], POLLIN, 0}};
    int n = poll(fds, SignalPipe[0] >= 0 ? 2 : 1, timeoutMs);
    if (n < 0) return errno == EINTR;
    if (n == 0) return false;
    if (SignalPipe[0] >= 0 && (fds[1].revents & POLLIN)) {
        char buf[64];
        while (read(SignalPipe[0], buf, sizeof buf) > 0) {
        }
    }
    short ev = fds[0].revents;
    if (ev & POLLNVAL) {
        InputLost = true;
    } else if (ev & (POLLIN | POLLHUP | POLLERR)) {
        ssize_t got = read(InFd, InBuf + InLen, sizeof InBuf - static_cast<size_t>(InLen));
        if (got > 0) {
            InLen += static_cast<int>(got);
            InComplete = false;
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            InputLost = true;  // end of file, or the terminal hung up
        }
    }
    return true;
}

TermEvent cursesRead(int timeoutMs) {
    bool waited = false;
    // A timed read ends by the steady clock: input that is dropped or a
    // signal that wakes the wait does not start the time again.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        if (PendingSignal) {
            int s = PendingSignal;
            PendingSignal = 0;
            return TermEvent{TE_SIGNAL, static_cast<uint16_t>(s), 0, 0};
        }
        if (PendingStop) {
            PendingStop = 0;
            if (IsOpen) stopHere();
        }
        if (PendingResume || PendingResize) {
            if (PendingResume && IsOpen) resumeModes();
            PendingResume = 0;
            PendingResize = 0;
            if (IsOpen) {
                readSize();
                redrawAll();
            }
        }
        while (InLen > 0) {
            DecodedInput d = termDecode(InBuf, InLen, InComplete || InputLost, Utf8);
            if (d.length == 0) break;
            consume(d.length);
            if (d.interrupt) {  // Ctrl-C: the stop request of printing, never an exit
                BreakFlag = 1;
                continue;
            }
            if (TooSmall || d.event.kind == TE_NONE) continue;
            if (d.event.kind == TE_CLICK && (d.event.col >= ScreenCols || d.event.row >= ScreenRows)) continue;
            return d.event;
        }
        if (InputLost || OutputLost) {
            // The terminal is gone: an orderly end, as on SIGHUP (every later read says the same).
            InLen = 0;
            return TermEvent{TE_SIGNAL, SIGHUP, 0, 0};
        }
        if (!Out.empty()) flushOut();
        int wait;
        if (InLen > 0) {
            wait = InLen == 1 ? EscDelayMs : SequenceDelayMs;  // a lone ESC, or a sequence begun
        } else if (timeoutMs == 0) {
            if (waited) return TermEvent{TE_NONE, 0, 0, 0};
            wait = 0;
        } else if (timeoutMs < 0) {
            wait = -1;
        } else {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 && waited) return TermEvent{TE_NONE, 0, 0, 0};
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        waited = true;
        if (!waitInput(wait)) {
            if (InLen > 0) {
                InComplete = true;  // settle the prefix
                continue;
            }
            return TermEvent{TE_NONE, 0, 0, 0};
        }
    }
}

// ---- the backend

bool cursesOpen(bool monochrome) {
    if (IsOpen) return true;
    Mono = monochrome;
    Memo.valid = false;
    // Only the character set matters here: numbers and messages stay as they
    // are. A locale name that says its character set is taken at its word;
    // loading the locale's tables would cost every start several files.
    int said = localeSaysUtf8(getenv("LC_ALL"), getenv("LC_CTYPE"), getenv("LANG"));
    if (said < 0) {
        setlocale(LC_CTYPE, "");
        Utf8 = strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    } else {
        Utf8 = said == 1;
    }
    InFd = fileno(InStream ? InStream : stdin);
    OutFd = fileno(OutStream ? OutStream : stdout);
    if (!Loaded) {
        int err = 0;
        if (setupterm(TermName, OutFd, &err) != 0) return false;
        loadCaps();
        Loaded = true;
    }
    if (!Cap.cup) return false;  // a terminal without cursor addressing cannot show the screens
    if (const char *d = getenv("ESCDELAY")) EscDelayMs = atoi(d) > 0 ? atoi(d) : 25;
    installSignals();
    Out.reserve(8192);  // a whole screen without growing on the way
    OutputLost = InputLost = false;
    InLen = 0;
    enterModes();
    readSize();
    IsOpen = true;
    ShownValid = false;
    if (TooSmall) {
        showTooSmall();
    } else {
        resetStyle();
        emit(Cap.clear);
        CurRow = CurCol = -1;
    }
    // Sent with the first frame.
    return true;
}

void cursesClose() {
    if (!IsOpen) return;
    leaveModes();
    MouseOn = false;
    IsOpen = false;
}

void cursesPresent(const CellGrid &cells, int col, int row, uint16_t shape) {
    if (&cells != &Latest) memcpy(Latest, cells, sizeof Latest);
    LatestCol = col;
    LatestRow = row;
    LatestShape = shape;
    if (!IsOpen) return;
    if (!TooSmall) {
        drawCells(cells);
        showCursor(col, row, shape);
    }
    if (!Out.empty()) flushOut();
}

void cursesBeep() {
    if (!IsOpen) return;
    if (Cap.bel)
        emit(Cap.bel);
    else
        Out.push_back('\a');
}

void cursesSetMono(bool on) {
    if (Mono == on) return;
    Mono = on;
    Memo.valid = false;
    if (IsOpen) redrawAll();
}

void cursesSetMouse(bool on) {
    if (!IsOpen || on == MouseOn) return;
    MouseOn = on;
    mouseReports(on);
}

}  // namespace

int localeSaysUtf8(const char *lcAll, const char *lcCtype, const char *lang) {
    const char *name = "";
    for (const char *v : {lcAll, lcCtype, lang})
        if (v && *v) {
            name = v;
            break;
        }
    if (!*name || strcmp(name, "C") == 0 || strcmp(name, "POSIX") == 0) return 0;
    if (strchr(name, '/')) return -1;  // a locale given by its path
    const char *dot = strchr(name, '.');
    if (!dot) return -1;
    // The character set as the C library compares it: letters in lower case
    // and digits, other characters left out ("UTF-8", "utf8", "UTF_8").
    std::string set;
    for (const char *p = dot + 1; *p && *p != '@'; p++) {
        char c = *p;
        if (c >= 'A' && c <= 'Z') set += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) set += c;
    }
    if (set.empty()) return -1;
    return set == "utf8" ? 1 : 0;
}

const TermBackend CursesBackend = {
    "curses", cursesOpen, cursesClose, cursesPresent, cursesRead, cursesBeep, cursesSetMono, cursesSetMouse,
};

void termCursesStreams(FILE *in, FILE *out, const char *termName) {
    InStream = in;
    OutStream = out;
    TermName = termName;
}
