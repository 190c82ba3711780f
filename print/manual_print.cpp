// Manual printing. A page of the printout is 59 lines: a blank line, the
// heading line and two blank lines (lines 1-4), the manual's lines indented
// by six blanks, blank lines up to line 58, then the maker's notice ended by
// "\r\f". Manual lines are read 80 characters at a time.
#include "print/manual_print.h"

#include <cstdio>
#include <cstring>

#include "display/box.h"
#include "display/display.h"
#include "print/manual_file.h"
#include "print/dest.h"

const char ManualNotice[] = "Orvata/1040 for Tax Year 1993 - Copyright (C) 1993, all rights reserved";

namespace {

constexpr int PageFill = 59;    // blank lines fill the page while the count stays below this
constexpr int FirstPage = -2;   // pages up to 0 carry no number: the fourth page is page 1
constexpr const char *PrintingText = "PRINTING NOW IN PROGRESS, CONTROL-BREAK TO STOP PRINTING";
constexpr const char *StoppedText = "\r\n*** PRINTING STOPPED BY OPERATOR ***\r\n";

void trimControls(char *s, int n) {
    // A NUL byte inside a line would end it early: it prints as a blank.
    for (int i = 0; i < n; i++)
        if (s[i] == 0) s[i] = ' ';
    while (n > 0 && static_cast<uint8_t>(s[n - 1]) >= 1 && static_cast<uint8_t>(s[n - 1]) <= 32) n--;
    s[n] = 0;
}

bool stopFromBreak() { return checkBreak(); }

}  // namespace

ManualStopFn ManualStopCheck = stopFromBreak;

bool printManualPages(ManualReader &reader, ManualOutFn out, ManualStopFn stop) {
    char line[ManualLineMax + 1];
    // The line-count line is not printed (a long one is passed over whole).
    int n = readerGets(reader, line, sizeof line);
    while (n > 0 && line[n - 1] != '\n') n = readerGets(reader, line, sizeof line);

    bool newPage = true;
    int page = FirstPage;
    int lines = 0;
    bool stopped = false;
    for (;;) {
        if (stop()) {
            stopped = true;
            break;
        }
        n = readerGets(reader, line, sizeof line);
        if (n == 0) break;
        if (newPage) {
            out("\r\n");
            if (page > 0) {
                char heading[96];
                snprintf(heading, sizeof heading, "%*s%*sPage %d", 44, "Orvata/1040", 26, " ", page);
                out(heading);
            }
            out("\r\n\r\n\r\n");
            page++;
            lines = 3;
        }
        newPage = memchr(line, '\f', static_cast<size_t>(n)) != nullptr;
        trimControls(line, n);
        if (line[0]) out("      ");
        out(line);
        out("\r\n");
        lines++;
        if (newPage) {
            while (++lines < PageFill) out("\r\n");
            char notice[128];
            snprintf(notice, sizeof notice, "%11s%s\r\f", "", ManualNotice);
            out(notice);
        }
    }
    return stopped;
}

int PrintManual() {
    static ManualReader reader;
    if (!readerOpen(reader, ManualFileName)) {
        errorBoxf("CAN'T OPEN MANUAL FILE \"%s\"", ManualFileName);
        return 0;
    }
    if (ChooseDestination(false) == DEST_NONE) {
        readerClose(reader);
        return 0;
    }
    // No stop request yet: a Ctrl-C pressed before this point is forgotten.
    preparePrintOutput();
    Cell savedStatus[ScreenCols];
    char savedHint[sizeof HintLine];
    readCells(savedStatus, 0, 23, ScreenCols);
    memcpy(savedHint, HintLine, sizeof HintLine);
    showHintText(PrintingText);
    displayFlush();

    bool stopped = printManualPages(reader, OutputString, ManualStopCheck);
    if (stopped) OutputString(StoppedText);
    CloseOutput();
    readerClose(reader);

    writeCells(savedStatus, 0, 23, ScreenCols);
    memcpy(HintLine, savedHint, sizeof HintLine);
    return 1;
}

uint16_t printManualCommand(const MenuItem &) {
    PrintManual();
    return 0;
}
