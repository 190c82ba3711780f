// The main loop over the current screen (first cut: the sign-on text and the
// exit question; the screen table and its screens replace it).
#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "shell/startup.h"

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
