// Graphic Form 1040 benchmarks: one page 1 with data lines per printer
// class (LaserJet, DeskJet, 9-pin and 24-pin Epson, PDF). The counters give
// the bytes sent, the largest single heap block taken while the page was
// drawn and the most heap held at once: the 30,000-byte band must stay the
// only large buffer of the raster classes. (cairo's own allocations for the
// PDF copy go through its C library calls and are not counted.)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "graphic/device.h"
#include "graphic/graphic.h"
#include "graphic/pdf.h"
#include "print/printers.h"

namespace {

// Heap use, counted by the replaced allocation functions below and by
// the band's calloc (the only malloc-family call of the renderer).
size_t Held, PeakHeld, Largest;
bool Counting;

void noteAlloc(size_t n) {
    if (!Counting) return;
    Held += n;
    if (Held > PeakHeld) PeakHeld = Held;
    if (n > Largest) Largest = n;
}

size_t Sent;
void countBytes(const uint8_t *, size_t n) { Sent += n; }

void onePage(benchmark::State &state, int cls) {
    uint16_t cells[81];
    const char *line = "  JOHN Q SAMPLE                           123-45-6789       83,501.";
    for (auto _ : state) {
        Sent = 0;
        Held = PeakHeld = Largest = 0;
        Counting = true;
        if (cls == PRINTER_PDF) pdfOutputBegin();
        if (!StartGraphicRun(cls)) {
            state.SkipWithError("the run did not start");
            break;
        }
        if (cls != PRINTER_LASERJET && cls != PRINTER_PDF) noteAlloc(static_cast<size_t>(BandRows) * BandRowBytes);
        BeginGraphicPage(1);
        for (int k = 0; k < 60; k++) {
            int n = 0;
            for (; line[n]; n++) cells[n] = static_cast<uint8_t>(line[n]);
            DrawTextLine(cells, n);
        }
        FinishGraphicPage();
        EndGraphicRun();
        if (cls == PRINTER_PDF) pdfOutputEnd();
        Counting = false;
    }
    state.counters["bytes_sent"] = static_cast<double>(Sent);
    state.counters["largest_block"] = static_cast<double>(Largest);
    state.counters["peak_heap"] = static_cast<double>(PeakHeld);
}

void BM_GraphicPage_LaserJet(benchmark::State &s) { onePage(s, PRINTER_LASERJET); }
void BM_GraphicPage_DeskJet(benchmark::State &s) { onePage(s, PRINTER_DESKJET); }
void BM_GraphicPage_Epson9Pin(benchmark::State &s) { onePage(s, PRINTER_EPSON9); }
void BM_GraphicPage_Epson24Pin(benchmark::State &s) { onePage(s, PRINTER_EPSON24); }
void BM_GraphicPage_Pdf(benchmark::State &s) { onePage(s, PRINTER_PDF); }

struct Sinks {
    Sinks() {
        GraphicOut = countBytes;
        PdfOut = countBytes;
    }
} SetSinks;

}  // namespace

BENCHMARK(BM_GraphicPage_LaserJet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicPage_DeskJet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicPage_Epson9Pin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicPage_Epson24Pin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicPage_Pdf)->Unit(benchmark::kMillisecond);

// Every operator new of the benchmark program is counted (the sizes freed
// are taken from the sized forms).
void *operator new(size_t n) {
    noteAlloc(n);
    void *p = malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void operator delete(void *p) noexcept { free(p); }
void operator delete(void *p, size_t n) noexcept {
    if (Counting && Held >= n) Held -= n;
    free(p);
}
