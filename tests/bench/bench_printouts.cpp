// The printouts of a maximal return (the pinned return file: every named
// slot of every record, calculated) made by the program as a whole process,
// each beside what it is measured against, in turn: the full return as PDF
// beside its text printout turned into PDF by `enscript -B | ps2pdf`, and
// the graphic Form 1040 as PDF beside floor/floor_cairo, a cairo program
// drawing the same glyphs and rules one call per glyph. Medians of the
// wall times, the ratios, the file sizes and the peak resident memory.
// The full return is measured twice beside enscript: as printed (the IRS
// forms drawn) and in the typewriter style only, printed by
// tools/typewriter_print (the program's command line with no form drawn).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphic/device.h"
#include "graphic/fontdata.h"
#include "graphic/graphic.h"
#include "graphic/pdf.h"
#include "platform/headless.h"
#include "print/printers.h"
#include "recio/records.h"
#include "recio/taxreturn.h"
#include "tests/bench/maximal_return.h"
#include "shell/shell.h"

namespace {

struct Run {
    double seconds = -1;
    long maxRssKb = 0;
    int status = -1;
};

// Runs argv in dir, output thrown away; its wall time and peak memory.
Run runProcess(const std::vector<std::string> &argv, const std::string &dir) {
    Run r;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        std::vector<char *> args;
        for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status;
    struct rusage u;
    if (wait4(pid, &status, 0, &u) != pid) return r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.maxRssKb = u.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return r;
}

long fileSize(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::string readAll(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

const std::string Program = ORVATA_BINARY;

// The maximal return (the pinned file with several instances of each form
// that has them), calculated, in a scratch directory with the delivered
// data files; its text printouts made once.
struct MaximalReturn {
    std::string dir, error;
    MaximalReturn() {
        char tmpl[] = "/tmp/orvata-bench-XXXXXX";
        if (!mkdtemp(tmpl)) {
            error = "no scratch directory";
            return;
        }
        dir = tmpl;
        std::string copy = "cp " + std::string(ORVATA_BINARY_DIR) + "/data/* " + std::string(ORVATA_SOURCE_DIR) +
                           "/tests/data/pinned/PINNED.T93 " + dir + "/";
        if (system(copy.c_str()) != 0) {
            error = "cannot copy the data files and the pinned return";
            return;
        }
        std::string home = std::filesystem::current_path().string();
        headlessReset();
        if (chdir(dir.c_str()) != 0 || openReturn("PINNED.T93") != 1) {
            error = "cannot open the pinned return";
        } else {
            ReturnOpen = 1;
            addInstances();
            closeReturn();
        }
        if (chdir(home.c_str()) != 0) error = "cannot return to the working directory";
        if (!error.empty()) return;
        if (runProcess({Program, "calc", "PINNED.T93"}, dir).status != 0) error = "the calculation failed";
        else if (runProcess({Program, "print", "PINNED.T93", "--full", "--printer", "1", "-o", "full.txt"}, dir).status)
            error = "the text printout failed";
        else if (runProcess({Program, "print", "PINNED.T93", "--1040", "--printer", "1", "-o", "f1040.txt"}, dir).status)
            error = "the Form 1040 printout failed";
    }
    ~MaximalReturn() {
        if (!dir.empty() && system(("rm -rf " + dir).c_str()) != 0) {
        }
    }
    std::string path(const std::string &name) const { return dir + "/" + name; }
};

MaximalReturn &maximal() {
    static MaximalReturn m;
    return m;
}

// Runs a and b in turn, iteration by iteration, and reports medians.
struct SideBySide {
    std::vector<double> a, b, ratio;
    long aRss = 0, bRss = 0;
    bool add(benchmark::State &state, const Run &ra, const Run &rb) {
        if (ra.status != 0 || rb.status != 0) {
            state.SkipWithError("a command failed");
            return false;
        }
        state.SetIterationTime(ra.seconds);
        a.push_back(ra.seconds);
        b.push_back(rb.seconds);
        ratio.push_back(ra.seconds / rb.seconds);
        aRss = std::max(aRss, ra.maxRssKb);
        bRss = std::max(bRss, rb.maxRssKb);
        return true;
    }
    void report(benchmark::State &state, const char *peer) {
        if (a.empty()) return;
        state.counters["ms"] = median(a) * 1000;
        state.counters[std::string(peer) + "_ms"] = median(b) * 1000;
        state.counters["ratio"] = median(ratio);
        state.counters["peak_rss_kb"] = static_cast<double>(aRss);
        state.counters[std::string(peer) + "_rss_kb"] = static_cast<double>(bRss);
    }
};

// The full return printed as PDF by `program` into `output`, beside
// enscript | ps2pdf of its text printout.
void fullReturnBesideEnscript(benchmark::State &state, const char *program, const char *output) {
    MaximalReturn &m = maximal();
    if (!m.error.empty()) return state.SkipWithError(m.error.c_str());
    if (system("command -v enscript >/dev/null && command -v ps2pdf >/dev/null") != 0)
        return state.SkipWithError("enscript or ps2pdf is not installed (./bench.sh installs them)");
    SideBySide s;
    for (auto _ : state) {
        Run mine = runProcess({program, "print", "PINNED.T93", "--full", "--printer", "PDF", "-o", output}, m.dir);
        Run peer = runProcess({"sh", "-c", "enscript -B -q -o - full.txt | ps2pdf - enscript.pdf"}, m.dir);
        if (!s.add(state, mine, peer)) return;
    }
    s.report(state, "enscript");
    state.counters["kb"] = static_cast<double>(fileSize(m.path(output))) / 1000;
    state.counters["enscript_kb"] = static_cast<double>(fileSize(m.path("enscript.pdf"))) / 1000;
}

void BM_FullReturnPdf_BesideEnscriptPs2pdf(benchmark::State &state) {
    fullReturnBesideEnscript(state, Program.c_str(), "full.pdf");
}
BENCHMARK(BM_FullReturnPdf_BesideEnscriptPs2pdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same, with every form in the typewriter style: the text printout's
// own pages as PDF beside enscript's.
void BM_FullReturnTypewriterPdf_BesideEnscriptPs2pdf(benchmark::State &state) {
    fullReturnBesideEnscript(state, ORVATA_TYPEWRITER_PRINT, "typewriter.pdf");
}
BENCHMARK(BM_FullReturnTypewriterPdf_BesideEnscriptPs2pdf)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The glyphs and rules of the graphic Form 1040's two pages, in points, as
// the page player hands them to the PDF drawing.
FILE *List;
long Glyphs, Rules;
void listGlyph(int font, int code, int32_t x, int32_t y) {
    uint32_t cp = FontOutlines[font].codePoints[code];
    if (!cp) return;
    fprintf(List, "g %d %u %.2f %.2f\n", font, cp, x / 50.0, y / 50.0);
    Glyphs++;
}
void listRule(int32_t x, int32_t y, int32_t w, int32_t h) {
    fprintf(List, "r %.2f %.2f %.2f %.2f\n", (x - 6) / 50.0, (y - h - 6) / 50.0, (w + 12) / 50.0, (h + 12) / 50.0);
    Rules++;
}
void discard(const uint8_t *, size_t) {}

// The Form 1040 text printout's pages as the graphic run's data lines.
bool writeFloorList(const MaximalReturn &m, const std::string &list) {
    std::string t = readAll(m.path("f1040.txt"));
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    for (char c : t) {
        if (c == '\r') continue;
        if (c == '\n' || c == '\f') {
            pages.back().push_back(line.size() > 5 ? line.substr(5) : "");
            line.clear();
            if (c == '\f') pages.emplace_back();
            continue;
        }
        line += c;
    }
    pages.resize(2);
    List = fopen(list.c_str(), "w");
    if (!List) return false;
    for (int f = 0; f < GraphicFontCount; f++)
        fprintf(List, "f %d %.3f %s\n", f, FontOutlines[f].sizeMilliPoints / 1000.0, FontOutlines[f].file);
    void (*savedOut)(const uint8_t *, size_t) = PdfOut;
    PdfOut = discard;
    GlyphPlayed = listGlyph;
    RulePlayed = listRule;
    Glyphs = Rules = 0;
    pdfOutputBegin();
    bool started = StartGraphicRun(PRINTER_PDF);
    for (int p = 0; started && p < 2; p++) {
        fprintf(List, "p\n");
        BeginGraphicPage(p + 1);
        for (const std::string &l : pages[static_cast<size_t>(p)]) {
            uint16_t cells[200];
            int n = 0;
            for (; n < static_cast<int>(l.size()) && n < 200; n++) cells[n] = static_cast<uint8_t>(l[static_cast<size_t>(n)]);
            DrawTextLine(cells, n);
        }
        FinishGraphicPage();
    }
    if (started) EndGraphicRun();
    pdfOutputEnd();
    GlyphPlayed = nullptr;
    RulePlayed = nullptr;
    PdfOut = savedOut;
    fclose(List);
    return started;
}

void BM_GraphicForm1040Pdf_BesideCairoFloor(benchmark::State &state) {
    MaximalReturn &m = maximal();
    if (!m.error.empty()) return state.SkipWithError(m.error.c_str());
    if (!writeFloorList(m, m.path("floor.list"))) return state.SkipWithError("the graphic run did not start");
    SideBySide s;
    for (auto _ : state) {
        Run mine = runProcess({Program, "print", "PINNED.T93", "--graphic", "--printer", "PDF", "-o", "g.pdf"}, m.dir);
        Run peer = runProcess({ORVATA_FLOOR_CAIRO, "floor.list", "floor.pdf"}, m.dir);
        if (!s.add(state, mine, peer)) return;
    }
    s.report(state, "floor");
    state.counters["glyphs"] = static_cast<double>(Glyphs);
    state.counters["rules"] = static_cast<double>(Rules);
    state.counters["kb"] = static_cast<double>(fileSize(m.path("g.pdf"))) / 1000;
    state.counters["floor_kb"] = static_cast<double>(fileSize(m.path("floor.pdf"))) / 1000;
}
BENCHMARK(BM_GraphicForm1040Pdf_BesideCairoFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Every printout of the maximal return in one process: the full return and
// the graphic Form 1040, as PDF; the peak resident memory of each.
void BM_PeakMemoryOfThePrintouts(benchmark::State &state) {
    MaximalReturn &m = maximal();
    if (!m.error.empty()) return state.SkipWithError(m.error.c_str());
    long full = 0, graphic = 0, text = 0;
    for (auto _ : state) {
        Run a = runProcess({Program, "print", "PINNED.T93", "--full", "--printer", "PDF", "-o", "full.pdf"}, m.dir);
        Run b = runProcess({Program, "print", "PINNED.T93", "--graphic", "--printer", "PDF", "-o", "g.pdf"}, m.dir);
        Run c = runProcess({Program, "print", "PINNED.T93", "--full", "--printer", "1", "-o", "full.txt"}, m.dir);
        if (a.status || b.status || c.status) return state.SkipWithError("a printout failed");
        state.SetIterationTime(a.seconds + b.seconds + c.seconds);
        full = std::max(full, a.maxRssKb);
        graphic = std::max(graphic, b.maxRssKb);
        text = std::max(text, c.maxRssKb);
    }
    state.counters["full_pdf_rss_kb"] = static_cast<double>(full);
    state.counters["graphic_pdf_rss_kb"] = static_cast<double>(graphic);
    state.counters["full_text_rss_kb"] = static_cast<double>(text);
}
BENCHMARK(BM_PeakMemoryOfThePrintouts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
