// orvata batch on one core: 20,000 made-up TAXSIM 35 rows of 1993 (every
// filing status, wages, businesses, gains, pensions, social security,
// itemized deductions, child care; tests/taxsim_rows.h), each read, made
// into a return in memory and calculated, its line of figures written to a
// string. Counters: rows per second, and the seconds for the 20,000 rows
// beside those of NBER's native TAXSIM 35 on the same kind of machine
// (0.43 s for 20,000 rows of 1993): "ratio_to_taxsim35" below 1 is faster.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "shell/taxsim.h"
#include "tests/taxsim_rows.h"

namespace {

constexpr int Rows = 20000;
constexpr double TaxsimSeconds = 0.43;  // native TAXSIM 35, 20,000 rows of 1993

void BM_BatchRowsOnOneCore(benchmark::State &state) {
    TaxsimRows made(1993);
    std::vector<std::string> lines;
    lines.reserve(Rows);
    for (int id = 1; id <= Rows; id++) {
        std::string line = made.row(id);
        line.pop_back();  // the "\n"
        lines.push_back(line);
    }
    std::string header = TaxsimRows::header();
    header.pop_back();
    TaxsimLayout layout;
    std::string error;
    if (!readTaxsimHeader(header, layout, error)) state.SkipWithError(error.c_str());
    TaxsimCalculator calc;
    std::string out, id;
    long refused = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        out.clear();
        for (const std::string &line : lines)
            if (!taxsimLine(calc, layout, line, out, id, error)) refused++;
        benchmark::DoNotOptimize(out.data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (refused) state.SkipWithError("a made-up row was refused");
    state.SetItemsProcessed(state.iterations() * Rows);
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(Rows), benchmark::Counter::kIsIterationInvariantRate);
    // Seconds for the 20,000 rows here, those of the native program, and
    // the one over the other.
    double here = state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
    state.counters["seconds_20000_rows"] = here;
    state.counters["taxsim35_seconds"] = TaxsimSeconds;
    state.counters["ratio_to_taxsim35"] = here / TaxsimSeconds;
}
BENCHMARK(BM_BatchRowsOnOneCore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
