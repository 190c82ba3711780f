// The command line and its help lines.
#include "shell/shell.h"

const char *const HelpLines[4] = {
    "Command Line Options (may be upper or lower case):",
    "    /B   Start program in black & white mode (monochrome)",
    "    /M   Always use the mouse, even on a Linux kernel before 3.0",
    "    /N   Leave the mouse to the terminal (for selecting and copying text)",
};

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
