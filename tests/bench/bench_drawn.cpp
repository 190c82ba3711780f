// The full return's PDF side by side with the plain text route: the pinned
// return (every form stored) printed by `orvata print --full` on the PDF
// type, the IRS forms drawn, against its text printout run through
// `enscript -B | ps2pdf`. Both start a process per iteration, as a user
// would; the text printout is made once, before the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

std::string workDir() {
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/orvata-bench-drawn-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        std::string setup = "mkdir -p '" + dir + "/home' && cp '" + std::string(ORVATA_TEST_DATA) +
                            "/pinned/PINNED.T93' '" + dir + "/' && cd '" + dir + "' && ORVATA_HOME='" + dir +
                            "/home' " + ORVATA_BINARY + " print PINNED --calc --full --printer Generic -o FULL.TXT";
        if (system(setup.c_str()) != 0) dir.clear();
    }
    return dir;
}

void run(benchmark::State &state, const std::string &command) {
    std::string dir = workDir();
    if (dir.empty()) {
        state.SkipWithError("the pinned return could not be printed");
        return;
    }
    std::string cmd = "cd '" + dir + "' && " + command + " >/dev/null 2>&1";
    for (auto _ : state)
        if (system(cmd.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
}

void BM_FullReturnPdf_DrawnForms(benchmark::State &state) {
    std::string dir = workDir();
    run(state, "ORVATA_HOME='" + dir + "/home' " + std::string(ORVATA_BINARY) +
                   " print PINNED --calc --full --printer PDF -o FULL.PDF");
}

void BM_FullReturnPdf_EnscriptPs2pdf(benchmark::State &state) {
    if (system("command -v enscript >/dev/null && command -v ps2pdf >/dev/null") != 0) {
        state.SkipWithError("enscript or ps2pdf is not installed");
        return;
    }
    run(state, "enscript -B -q -o - FULL.TXT | ps2pdf - TEXT.PDF");
}

}  // namespace

BENCHMARK(BM_FullReturnPdf_DrawnForms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullReturnPdf_EnscriptPs2pdf)->Unit(benchmark::kMillisecond);
