// Terminal layer: the only code that talks to the real terminal (or to the
// headless stand-in used by tests). It shows a grid of 80x25 cells of
// (code page 437 character, PC attribute byte) and delivers input as PC key
// codes and left-button clicks on cells (column, row from 0).
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 25;

struct Cell {
    uint8_t ch;    // code page 437 character
    uint8_t attr;  // background * 16 + foreground
};
using CellGrid = Cell[ScreenRows][ScreenCols];

enum TermEventKind : uint8_t {
    TE_NONE = 0,    // nothing arrived within the timeout
    TE_KEY = 1,     // key: PC key code (character, or scan code * 256)
    TE_CLICK = 2,   // left button pressed at (col, row)
    TE_SIGNAL = 3,  // SIGTERM or SIGHUP arrived; key holds the signal number
};

struct TermEvent {
    TermEventKind kind;
    uint16_t key;
    int col, row;
};

// Cursor shapes as the program names them (the PC's start/end scan lines).
constexpr uint16_t CursorHidden = 0x2100;
constexpr uint16_t CursorOverwrite = 0x0607;
constexpr uint16_t CursorInsert = 0x0407;

// One backend is active at a time; each is a table of functions.
struct TermBackend {
    const char *name;
    bool (*open)(bool monochrome);
    void (*close)();
    // Show the cells; only what differs from the last frame need be sent.
    void (*present)(const CellGrid &cells, int cursorCol, int cursorRow, uint16_t cursorShape);
    // Next input event; timeoutMs < 0 waits for ever, 0 only polls.
    TermEvent (*read)(int timeoutMs);
    void (*beep)();
    void (*setMonochrome)(bool on);
    void (*setMouse)(bool on);  // report left-button presses, or leave the mouse to the terminal
};

extern const TermBackend CursesBackend;
extern const TermBackend HeadlessBackend;

// The active backend (the headless one until termUse chooses another).
extern const TermBackend *Term;
void termUse(const TermBackend *backend);

// Set by the terminal's interrupt key (Ctrl-C), which never ends the program:
// the print command uses it as its stop request. Cleared by whoever acts on it.
extern volatile int BreakFlag;

// Code page 437 to Unicode, for the terminal.
extern const char32_t Cp437ToUnicode[256];

// Whether the locale the environment chooses for characters (LC_ALL, else
// LC_CTYPE, else LANG; empty ones do not count) uses UTF-8, as far as its
// name says: 1 yes ("C.UTF-8", "en_US.utf8@euro"), 0 no ("C", "POSIX",
// none, "de_DE.ISO-8859-1"), -1 when only the locale's own tables can tell
// (a name without its character set, such as "en_US").
int localeSaysUtf8(const char *lcAll, const char *lcCtype, const char *lang);

// Terminal of the curses backend for a run whose streams are not the process's
// own (benchmarks count the bytes written); call before termUse(&CursesBackend).
void termCursesStreams(FILE *in, FILE *out, const char *termName);
