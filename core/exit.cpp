// The orderly exit: closers in the order they were added, the terminal's
// restore, then the exit hook of the tests or the process exit.
#include "core/exit.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

ExitHookFn ExitHook;
CloseFn ExitScreenRestore;

static std::vector<CloseFn> &closers() {
    static std::vector<CloseFn> list;
    return list;
}

void addExitCloser(CloseFn fn) {
    for (CloseFn f : closers())
        if (f == fn) return;
    closers().push_back(fn);
}

void quitProgram(int request) {
    for (CloseFn f : closers()) f();
    if (ExitScreenRestore) ExitScreenRestore();
    int code = request > 0 ? 0 : -request;
    if (ExitHook) ExitHook(code);
    fflush(stdout);
    exit(code);
}
