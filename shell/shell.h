// The shell's own part of start-up: the command line and its help lines.
// Program-wide state is in core/state.h, the orderly exit in core/exit.h.
#pragma once

#include "core/exit.h"
#include "core/state.h"

struct CommandLine {
    bool help;        // "?" was given
    bool monochrome;  // B
    int mouse;        // 0 default, 1 always probe (M), -1 never (N)
};
CommandLine parseCommandLine(int argc, const char *const *argv);
extern const char *const HelpLines[4];
