// Program shell: command line, start-up, the state that the whole program
// shares about where the user is, and the orderly exit.
#pragma once
#include <cstdint>

extern int16_t CurrentScreen;
extern int32_t ReturnOpen;
extern char CurrentSelector;
extern char TodayText[9];  // "MM/DD/YY", year of the century
extern int DosMajor, DosMinor;

struct CommandLine {
    bool help;        // "?" was given
    bool monochrome;  // B
    int mouse;        // 0 default, 1 always probe (M), -1 never (N)
};
CommandLine parseCommandLine(int argc, const char *const *argv);
extern const char *const HelpLines[4];

void formatToday(int year, int month, int day);

// Orderly exit: close the files, cursor to row 23 with its start-up shape,
// terminal restored, exit code 0 for a positive request, -request otherwise.
[[noreturn]] void quitProgram(int request);

// Tests replace the final process exit (e.g. by throwing ProgramExit).
struct ProgramExit {
    int code;
};
using ExitHookFn = void (*)(int code);
extern ExitHookFn ExitHook;

// Closers run by quitProgram before the process ends (return file, preparer file).
using CloseFn = void (*)();
void shellAddCloser(CloseFn fn);
