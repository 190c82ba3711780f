// The orderly exit: every closer registered by the layers above (the return
// file, the preparer file, a running print command, then the terminal) runs
// once, and the process ends with its exit code.
#pragma once

// Closers run in the order they were added, each once; the terminal's
// restore runs after them (ExitScreenRestore). Exit code 0 for a positive
// request, -request otherwise.
[[noreturn]] void quitProgram(int request);

using CloseFn = void (*)();
void addExitCloser(CloseFn fn);

// Set by the display: puts the cursor on row 23 with its start-up shape,
// flushes the screen and gives the terminal back. Runs after the closers.
extern CloseFn ExitScreenRestore;

// Tests replace the final process exit (e.g. by throwing ProgramExit).
struct ProgramExit {
    int code;
};
using ExitHookFn = void (*)(int code);
extern ExitHookFn ExitHook;
