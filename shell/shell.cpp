// Shell state shared by the whole program, the command line, today's date
// text and the orderly exit.
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "display/display.h"
#include "display/keys.h"

int16_t CurrentScreen;
int32_t ReturnOpen;
char CurrentSelector = ' ';
char TodayText[9];
int DosMajor = 5, DosMinor = 0;
ExitHookFn ExitHook;

const char *const HelpLines[4] = {
    "Command Line Options (may be upper or lower case):",
    "    /B   Start program in black & white mode (monochrome)",
    "    /M   Always check for mouse, even for DOS before 3.0",
    "    /N   Don't check for mouse, even for DOS 3.0 or later",
};

static std::vector<CloseFn> &closers() {
    static std::vector<CloseFn> list;
    return list;
}

void shellAddCloser(CloseFn fn) {
    for (CloseFn f : closers())
        if (f == fn) return;
    closers().push_back(fn);
}

CommandLine parseCommandLine(int argc, const char *const *argv) {
    CommandLine cl = {false, false, 0};
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        if (a[0] != '-' && a[0] != '/') break;
        char c = a[1];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        switch (c) {
        case '?': cl.help = true; return cl;
        case 'B': cl.monochrome = true; break;
        case 'M': cl.mouse = 1; break;
        case 'N': cl.mouse = -1; break;
        default: break;  // other letters are skipped silently
        }
    }
    return cl;
}

void formatToday(int year, int month, int day) {
    // The year of the century keeps the text 8 characters long after 1999.
    unsigned m = static_cast<unsigned>(month) % 100, d = static_cast<unsigned>(day) % 100;
    unsigned y = static_cast<unsigned>((year % 100 + 100) % 100);
    snprintf(TodayText, sizeof TodayText, "%02u/%02u/%02u", m, d, y);
}

void quitProgram(int request) {
    for (CloseFn f : closers()) f();
    EchoOn = false;
    setCursor(0, 23);
    setCursorShape(StartupCursorShape);
    displayFlush();
    Term->close();
    int code = request > 0 ? 0 : -request;
    if (ExitHook) ExitHook(code);
    fflush(stdout);
    exit(code);
}
