// Start-up after the command line: display, mouse, options, colours, cursor,
// today's date, preparer file.
#include "shell/startup.h"

#include <csignal>
#include <ctime>

#include "calc/complete.h"
#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "graphic/graphic.h"
#include "manage/header.h"
#include "manage/manual.h"
#include "manage/returns.h"
#include "manage/subject.h"
#include "print/printcmd.h"
#include "recio/prefs.h"
#include "shell/loop.h"
#include "storage/blockfile.h"
#include "storage/prefs.h"

// The forms are bound into the screen table, the print entries and the
// pull-downs before main (shell/registry.cpp).
void startProgram(const CommandLine &cl) {
    // A file-size limit makes a write fail (EFBIG) instead of ending the
    // program: saving and printing then report it as any failed write.
    signal(SIGXFSZ, SIG_IGN);
    MonochromeOption = cl.monochrome;
    initDisplay();
    if (cl.mouse > 0)
        MouseProbe = true;
    else if (cl.mouse < 0)
        MouseProbe = false;
    else
        MouseProbe = DosMajor >= 3;
    initMouse();
    // The options and preparer file are looked up by their plain names in
    // the working directory; either one missing or damaged ends the program.
    readOptions();
    applyDisplayOptions(Options);
    StartupCursorShape = CursorOverwrite;
    setCursorShape(CursorHidden);
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    formatToday(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    openPreparerFile();
    // Returns half made or half copied by a program that was killed.
    recRemoveStaleTemporaries(".");
    shellBindMenuCommands();
    completeBind();
    headerBind();
    manualBind();
    returnsBind();
    subjectIndexBind();
    printBind();
    graphicBind();
    resetShellState();
}
