// The program on a terminal of the benchmark's own beside vim on the same
// terminal: start-up to the first full screen (beside vim and a minimal
// terminal program), and the
// CPU time and bytes written per keystroke for a burst of field edits (vim
// given the same keys in insert mode). Results are printed as ratios to vim;
// without vim the program's own figures are given and the label says so.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>

#include <string>
#include <vector>

#include "tests/bench/pty_driver.h"

namespace {

// A scratch directory with the delivered data files, removed at the end.
struct DataDir {
    std::string path;
    DataDir() {
        char tmpl[] = "/tmp/orvata-bench-XXXXXX";
        if (mkdtemp(tmpl)) path = tmpl;
        std::string copy = "cp " + std::string(ORVATA_BINARY_DIR) + "/data/* " + path + "/";
        if (path.empty() || system(copy.c_str()) != 0) path.clear();
    }
    ~DataDir() {
        if (!path.empty() && system(("rm -rf " + path).c_str()) != 0) {
        }
    }
};

const std::string Vim = findProgram("vim");

// Start to the first full screen on a terminal that answers what it is
// asked, beside vim -u NONE -N (to its intro screen) and floor/floor_term (a
// program that only loads the terminfo entry and draws one screen), started
// in turn; medians of the wall times from the start, and of the ratios run
// by run.
struct FirstScreen {
    std::vector<std::string> argv;
    bool (*full)(const ScreenModel &);
    std::vector<double> times;
};

bool programScreen(const ScreenModel &s) { return s.text().find("F10=MENU") != std::string::npos; }
bool vimScreen(const ScreenModel &s) {
    return s.text().find("Vi IMproved") != std::string::npos && s.line(23).rfind("~", 0) == 0;
}
bool floorScreen(const ScreenModel &s) { return s.line(24).rfind("READY", 0) == 0; }

double timeToFirstScreen(const FirstScreen &f, const std::string &dir) {
    auto t0 = BenchClock::now();
    PtyProgram p;
    p.answerQueries = true;
    if (!p.start(f.argv, dir)) return -1;
    while (secondsSince(t0) < 10) {
        if (f.full(p.screen)) return secondsSince(t0);
        p.pump(20);
    }
    return -1;
}

double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_StartToFirstFullScreen(benchmark::State &state) {
    DataDir dir;
    if (dir.path.empty()) return state.SkipWithError("no scratch directory with the data files");
    FirstScreen mine{{ORVATA_BINARY}, programScreen, {}};
    FirstScreen vim{{Vim, "-u", "NONE", "-N"}, vimScreen, {}};
    FirstScreen floor{{ORVATA_FLOOR_TERM}, floorScreen, {}};
    std::vector<double> toVim, toFloor;
    for (auto _ : state) {
        double m = timeToFirstScreen(mine, dir.path);
        if (m < 0) return state.SkipWithError("the program's first screen did not come");
        state.SetIterationTime(m);
        mine.times.push_back(m);
        double f = timeToFirstScreen(floor, dir.path);
        if (f < 0) return state.SkipWithError("the floor program's screen did not come");
        floor.times.push_back(f);
        toFloor.push_back(m / f);
        if (!Vim.empty()) {
            double v = timeToFirstScreen(vim, dir.path);
            if (v < 0) return state.SkipWithError("vim's first screen did not come");
            vim.times.push_back(v);
            toVim.push_back(m / v);
        }
    }
    state.counters["ms"] = medianOf(mine.times) * 1000;
    state.counters["floor_ms"] = medianOf(floor.times) * 1000;
    state.counters["ratio_to_floor"] = medianOf(toFloor);
    if (Vim.empty()) {
        state.SetLabel("vim is not installed: no ratios to vim");
        return;
    }
    state.counters["vim_ms"] = medianOf(vim.times) * 1000;
    state.counters["ratio_to_vim"] = medianOf(toVim);
}
BENCHMARK(BM_StartToFirstFullScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// One round of field edits: the taxpayer screen's twelve entries typed and
// entered, then Ctrl-Home back to the first field; each key is sent after
// the answer to the one before has come.
std::vector<std::string> roundOfKeys() {
    std::vector<std::string> keys;
    for (const char *e : {"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL", "N", "", "PAT LEE", "CLERK", "",
                          "", "1"}) {
        for (const char *c = e; *c; c++) keys.emplace_back(1, *c);
        keys.emplace_back("\r");
    }
    keys.emplace_back("\x1b[1;5H");
    return keys;
}

struct Burst {
    long long cpuNs = 0, bytes = 0, keys = 0;
    void run(PtyProgram &p, const std::vector<std::string> &keysOfRound) {
        p.waitQuiet(30);
        long long cpu0 = p.cpuNanoseconds(), bytes0 = p.bytesRead;
        for (const std::string &k : keysOfRound) p.key(k);
        p.waitQuiet(30);
        cpuNs += p.cpuNanoseconds() - cpu0;
        bytes += p.bytesRead - bytes0;
        keys += static_cast<long long>(keysOfRound.size());
    }
};

void BM_FieldEditKeystrokes(benchmark::State &state) {
    DataDir dir;
    if (dir.path.empty()) return state.SkipWithError("no scratch directory with the data files");
    // The program on a new return's taxpayer screen.
    PtyProgram p;
    if (!p.start({ORVATA_BINARY}, dir.path) || !p.waitForText("F10=MENU"))
        return state.SkipWithError("the first screen did not come");
    p.send("\x1b" "fa");
    if (!p.waitForText("No Tax Returns on File")) return state.SkipWithError("no return list");
    p.send("BENCH\r");
    if (!p.waitForText("not found, create it")) return state.SkipWithError("no question to create the return");
    p.send("y");
    if (!p.waitForText("Filing Status")) return state.SkipWithError("no taxpayer screen");
    // vim in insert mode on an empty buffer.
    PtyProgram v;
    bool withVim = !Vim.empty() && v.start({Vim, "-u", "NONE"}, dir.path);
    if (withVim) {
        v.waitQuiet(200);
        v.key("i");
    }
    const std::vector<std::string> keys = roundOfKeys();
    Burst mine, vims;
    for (auto _ : state) {
        long long before = mine.cpuNs;
        mine.run(p, keys);
        state.SetIterationTime(static_cast<double>(mine.cpuNs - before) / 1e9);
        if (withVim) vims.run(v, keys);
    }
    p.send("\x1b" "fx");
    p.waitExit();
    if (withVim) {
        v.send("\x1b:q!\r");
        v.waitExit();
    }
    if (mine.keys == 0) return;
    double cpuPerKey = static_cast<double>(mine.cpuNs) / 1000.0 / static_cast<double>(mine.keys);
    double bytesPerKey = static_cast<double>(mine.bytes) / static_cast<double>(mine.keys);
    state.counters["cpu_us_per_key"] = cpuPerKey;
    state.counters["bytes_per_key"] = bytesPerKey;
    if (!withVim || vims.keys == 0) {
        state.SetLabel("vim is not installed: no ratios to vim");
        return;
    }
    double vimCpu = static_cast<double>(vims.cpuNs) / 1000.0 / static_cast<double>(vims.keys);
    double vimBytes = static_cast<double>(vims.bytes) / static_cast<double>(vims.keys);
    state.counters["vim_cpu_us_per_key"] = vimCpu;
    state.counters["vim_bytes_per_key"] = vimBytes;
    state.counters["cpu_ratio_to_vim"] = cpuPerKey / vimCpu;
    state.counters["bytes_ratio_to_vim"] = bytesPerKey / vimBytes;
}
BENCHMARK(BM_FieldEditKeystrokes)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
