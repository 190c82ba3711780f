// Bytes the curses backend writes to a real terminal description when one
// field's text changes, against the number of cells that changed, and a
// full-screen redraw for comparison.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "platform/term.h"

namespace {

FILE *Out;
FILE *In;

long outputSize() {
    fflush(Out);
    struct stat st;
    fstat(fileno(Out), &st);
    return static_cast<long>(st.st_size);
}

void openTerminal() {
    if (Out) return;
    Out = tmpfile();
    In = fopen("/dev/null", "r");
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    termCursesStreams(In, Out, "xterm-256color");
    termUse(&CursesBackend);
    Term->open(false);
    // A typical data screen: captions, dot leaders and amount fields.
    fillBlanks(0, 0, 2000);
    for (int r = 3; r < 22; r++) {
        selectNormal();
        char caption[81];
        snprintf(caption, sizeof caption, "%2d  Line %d of the form ..........................", r, r);
        putPadded(0, r, caption, 60);
        selectInput();
        putPadded(62, r, "     12,345 ", 12);
    }
    displayFlush();
}

// One amount field of 12 columns gets a new value and the screen is sent.
void BM_OneFieldChanges(benchmark::State &state) {
    openTerminal();
    long bytes = 0, cells = 0;
    int value = 0;
    for (auto _ : state) {
        char text[13];
        snprintf(text, sizeof text, "%11d ", 10000 + (value++ % 80000));
        Cell before[12];
        readCells(before, 62, 10, 12);
        selectInput();
        putPadded(62, 10, text, 12);
        for (int i = 0; i < 12; i++)
            if (before[i].ch != ScreenCells[10][62 + i].ch) cells++;
        long start = outputSize();
        displayFlush();
        bytes += outputSize() - start;
    }
    state.counters["bytes_per_change"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    state.counters["cells_per_change"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneFieldChanges);

// Every cell of rows 3-21 changes (a new screen of the same kind).
void BM_WholeScreenChanges(benchmark::State &state) {
    openTerminal();
    long bytes = 0;
    int flip = 0;
    for (auto _ : state) {
        flip ^= 1;
        for (int r = 3; r < 22; r++) {
            char line[81];
            snprintf(line, sizeof line, "%-80s", flip ? "Schedule A  Itemized deductions ........." : "Schedule B  Interest and dividends .......");
            selectNormal();
            putPadded(0, r, line, 80);
        }
        long start = outputSize();
        displayFlush();
        bytes += outputSize() - start;
    }
    state.counters["bytes_per_screen"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeScreenChanges);

}  // namespace
