// Start-up in its fixed order and the main loop over the current screen.
#pragma once
#include "shell/shell.h"

void startProgram(const CommandLine &cl);  // steps after the command line, up to the first screen
[[noreturn]] void mainLoop();
