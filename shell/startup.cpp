// Start-up after the command line: display, mouse, options, colours, cursor,
// today's date, preparer file; then the main loop over the current screen.
#include "shell/startup.h"

#include <ctime>

#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"

void startProgram(const CommandLine &cl) {
    MonochromeOption = cl.monochrome;
    initDisplay();
    if (cl.mouse > 0)
        MouseProbe = true;
    else if (cl.mouse < 0)
        MouseProbe = false;
    else
        MouseProbe = DosMajor >= 3;
    initMouse();
    StartupCursorShape = CursorOverwrite;
    setCursorShape(CursorHidden);
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    formatToday(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    CurrentScreen = 0;
    ReturnOpen = 0;
    CurrentSelector = ' ';
}

// The exit question; Yes ends the program.
static void exitRoutine() {
    ReturnOpen = 0;
    if (askYesNo(13, "Exit to Operating System")) quitProgram(1);
}

static void drawSignOn() {
    fillBlanks(0, 0, ScreenCols * ScreenRows);
    selectNormal();
    putPadded(70, 1, "1993 v2.0", 0);
    putPadded(22, 6, "Orvata/1040  -  Tax Year 1993", 0);
    putPadded(14, 8, "Preparation of the U.S. Individual Income Tax Return", 0);
}

void mainLoop() {
    for (;;) {
        drawSignOn();
        showHintText("ESC=EXIT");
        uint16_t k = readEvent();
        if (k == K_ESC)
            exitRoutine();
        else
            beep();
    }
}
