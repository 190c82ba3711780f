// The complete calculation on a return with 26 W-2 forms (every letter),
// half the taxpayer's and half the spouse's on a joint return, in a scratch
// directory with durable writes on; the counter "fsyncs" is per calculation.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/complete.h"
#include "calc/lines.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "recio/records.h"
#include "shell/shell.h"

namespace {

struct W2Return {
    std::string dir, home;
    W2Return() {
        headlessReset();
        const char *tmp = getenv("TMPDIR");
        std::string t = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvata-bench-XXXXXX";
        std::vector<char> buf(t.begin(), t.end());
        buf.push_back(0);
        if (!mkdtemp(buf.data())) abort();
        dir = buf.data();
        home = std::filesystem::current_path().string();
        if (chdir(dir.c_str()) != 0) abort();
        FileSyncEnabled = true;
        if (openReturn("BENCH.T93") != 1) abort();
        ReturnOpen = 1;
        GetRec(&HeaderRecord, "0010");
        ReturnTotals[totals::filing_status] = 2;
        setFilingStatus(2);
        for (char letter = 'A'; letter <= 'Z'; letter++) {
            char key[7];
            snprintf(key, sizeof key, "W010 %c", letter);
            GetRec(&MainRecord, key);
            MainRecord.strings[0] = letter;
            MainRecord.strings[1] = (letter - 'A') % 2 ? 'S' : 'T';
            memcpy(MainRecord.strings + 70, "EMPLOYER OF THE BENCHMARK", 25);
            MainRecord.numbers[12] = 2345678 + letter;  // wages
            MainRecord.numbers[11] = 345678;            // federal tax withheld
            MainRecord.numbers[5] = 2345678;            // social security wages
            MainRecord.numbers[1] = 145432;             // social security tax
            MainRecord.numbers[16] = 2345678;           // Medicare wages
            MainRecord.numbers[3] = 34012;              // Medicare tax
            MainRecord.numbers[18] = 98765;             // state tax
            PutRec(&MainRecord, 1);
        }
    }
    ~W2Return() {
        closeReturn();
        if (chdir(home.c_str()) != 0) abort();
        std::filesystem::remove_all(dir);
    }
};

void BM_CompleteCalculation26W2(benchmark::State &state) {
    W2Return r;
    completeCalculation();  // the first run stores what the W-2 forms compute
    long before = FileSyncCount;
    for (auto _ : state) {
        ReturnStatus[1] = 'C';  // a change since the last run, as after an entry
        benchmark::DoNotOptimize(completeCalculation());
    }
    state.counters["fsyncs"] =
        benchmark::Counter(static_cast<double>(FileSyncCount - before), benchmark::Counter::kAvgIterations);
    if (ReturnTotals[136] == 0 || ReturnTotals[137] == 0) state.SkipWithError("the W-2 forms were not added up");
}
BENCHMARK(BM_CompleteCalculation26W2)->Unit(benchmark::kMicrosecond);

}  // namespace
