// The program on a terminal of the benchmark's own beside vim on the same
// terminal: start-up to the first screen and exit (vim -u NONE -c q), and the
// CPU time and bytes written per keystroke for a burst of field edits (vim
// given the same keys in insert mode). Results are printed as ratios to vim;
// without vim the program's own figures are given and the label says so.
#include <benchmark/benchmark.h>
#include <stdlib.h>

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

// Start to the first screen and exit through File > Exit (Alt-F, x); vim
// is started to quit at once. Wall and CPU time of each, per start.
void BM_StartToFirstScreenAndExit(benchmark::State &state) {
    DataDir dir;
    if (dir.path.empty()) return state.SkipWithError("no scratch directory with the data files");
    double wall = 0, cpu = 0, vimWall = 0, vimCpu = 0;
    int runs = 0;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        PtyProgram p;
        if (!p.start({ORVATA_BINARY}, dir.path)) return state.SkipWithError("cannot start the program");
        if (!p.waitForText("F10=MENU")) return state.SkipWithError("the first screen did not come");
        p.send("\x1b" "fx");
        if (!p.waitExit()) return state.SkipWithError("the program did not end");
        double w = secondsSince(t0);
        state.SetIterationTime(w);
        wall += w;
        cpu += PtyProgram::cpuSeconds(p.usage);
        if (!Vim.empty()) {
            auto v0 = BenchClock::now();
            PtyProgram v;
            if (!v.start({Vim, "-u", "NONE", "-c", "q"}, dir.path) || !v.waitExit())
                return state.SkipWithError("vim did not start and end");
            vimWall += secondsSince(v0);
            vimCpu += PtyProgram::cpuSeconds(v.usage);
        }
        runs++;
    }
    if (runs == 0) return;
    state.counters["ms"] = wall * 1000 / runs;
    state.counters["cpu_ms"] = cpu * 1000 / runs;
    if (Vim.empty()) {
        state.SetLabel("vim is not installed: no ratios to vim");
        return;
    }
    state.counters["vim_ms"] = vimWall * 1000 / runs;
    state.counters["vim_cpu_ms"] = vimCpu * 1000 / runs;
    state.counters["ratio_to_vim"] = wall / vimWall;
    state.counters["cpu_ratio_to_vim"] = cpu / vimCpu;
}
BENCHMARK(BM_StartToFirstScreenAndExit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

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
