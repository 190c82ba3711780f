// Test harness: a fresh headless terminal and display for each test, and an
// exit hook that turns the program's exit into a ProgramExit exception.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "platform/headless.h"
#include "shell/shell.h"

inline void throwOnExit(int code) { throw ProgramExit{code}; }

class Headless : public ::testing::Test {
  protected:
    void SetUp() override {
        headlessReset();
        ExitHook = throwOnExit;
        memcpy(ColourTable, DefaultColours, sizeof ColourTable);
        MonochromeOption = false;
        WritingMethod = 1;
        initDisplay();
        MouseProbe = true;
        initMouse();
        ClickHandler = nullptr;
        HelpOpen = false;
        closeHelp();
    }
    // Row text of the last frame, trailing blanks removed.
    static std::string row(int r) { return headlessRowTrim(r); }
    // Flush the cells to the headless frame, as a wait for a key would.
    static void flush() { displayFlush(); }
};
