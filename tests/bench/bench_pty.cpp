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
// program that only loads the terminfo entry and draws one screen). Each
// program's first full screen is found the same way: the screen it shows
// once it has gone quiet, learnt from untimed starts (which warm the caches
// for all three alike; a row that differs from start to start, as vim's
// appeal does, need only be drawn). A timed start has it at the read after
// which the terminal shows that screen, timed as the bytes arrive, before
// they are looked at, so that a program writing its screen in several pieces
// is not charged for the looking. The three start in turn, each round
// beginning with the next one; medians of the wall times from the start, and
// of the ratios round by round.
struct FirstScreen {
    std::vector<std::string> argv;
    std::vector<std::string> settled;  // its 25 rows once it has gone quiet
    std::vector<bool> varies;          // rows that differed between starts
    std::vector<double> times;
};

// One more untimed start: the screen it shows when nothing more has come
// for 300 ms, merged into what is known of the program's settled screen.
bool learnSettledScreen(FirstScreen &f, const std::string &dir) {
    PtyProgram p;
    p.answerQueries = true;
    if (!p.start(f.argv, dir) || !p.pump(10000)) return false;
    p.waitQuiet(300, 10000);
    for (int r = 0; r < 25; r++) {
        std::string row = p.screen.line(r);
        if (f.settled.size() < 25) {
            f.settled.push_back(row);
            f.varies.push_back(false);
        } else if (row != f.settled[static_cast<size_t>(r)]) {
            f.varies[static_cast<size_t>(r)] = true;
        }
    }
    return true;
}

// Bottom row first: a screen being drawn differs at its end.
bool showsSettled(const ScreenModel &s, const FirstScreen &f) {
    for (int r = 24; r >= 0; r--) {
        std::string row = s.line(r);
        if (f.varies[static_cast<size_t>(r)] ? row.find_first_not_of(' ') == std::string::npos
                                             : row != f.settled[static_cast<size_t>(r)])
            return false;
    }
    return true;
}

// Seconds to the first full screen, -1 when it did not come within 3 s.
double timeToFirstScreen(const FirstScreen &f, const std::string &dir) {
    auto t0 = BenchClock::now();
    PtyProgram p;
    p.answerQueries = true;
    if (!p.start(f.argv, dir)) return -1;
    while (secondsSince(t0) < 3)
        if (p.pump(20) && showsSettled(p.screen, f)) return std::chrono::duration<double>(p.lastRead - t0).count();
    return -1;
}

double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_StartToFirstFullScreen(benchmark::State &state) {
    DataDir dir;
    if (dir.path.empty()) return state.SkipWithError("no scratch directory with the data files");
    FirstScreen mine{{ORVATA_BINARY}, {}, {}};
    FirstScreen floor{{ORVATA_FLOOR_TERM}, {}, {}};
    FirstScreen vim{{Vim, "-u", "NONE", "-N"}, {}, {}};
    std::vector<FirstScreen *> all = {&mine, &floor};
    if (!Vim.empty()) all.push_back(&vim);
    for (FirstScreen *f : all)
        for (int i = 0; i < 6; i++)
            if (!learnSettledScreen(*f, dir.path)) return state.SkipWithError((f->argv[0] + ": no screen came").c_str());
    if (mine.settled[23].find("F10=MENU") == std::string::npos)
        return state.SkipWithError("the program's settled screen is not the sign-on screen");
    std::vector<double> toVim, toFloor;
    size_t round = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < all.size(); k++) {
            FirstScreen &f = *all[(round + k) % all.size()];
            double t = timeToFirstScreen(f, dir.path);
            // A screen not seen while learning: learn it too, and start again.
            if (t < 0 && learnSettledScreen(f, dir.path)) t = timeToFirstScreen(f, dir.path);
            if (t < 0) return state.SkipWithError((f.argv[0] + ": the first screen did not come").c_str());
            f.times.push_back(t);
        }
        round++;
        state.SetIterationTime(mine.times.back());
        toFloor.push_back(mine.times.back() / floor.times.back());
        if (!Vim.empty()) toVim.push_back(mine.times.back() / vim.times.back());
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
