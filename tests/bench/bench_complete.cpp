// The complete calculation on the maximal return (the pinned return file
// with several instances of every form that has them) and on a return holding the
// taxpayer information (return header), Form 1040 pages 1 and 2, 26 W-2
// forms (every letter, half the taxpayer's and half the
// spouse's, joint return), then the W-2 totals and "CALC" the calculation
// writes; in a scratch directory with durable writes on. Counters per
// calculation: "syncs" (fsync of a file or directory) and "bytes_written".
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/complete.h"
#include "calc/lines.h"
#include "manage/header.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "recio/records.h"
#include "shell/shell.h"
#include "tests/bench/bench_returns.h"
#include "tests/bench/maximal_return.h"

namespace {

std::string fileBytes(const char *path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}
void putFileBytes(const char *path, const std::string &bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

struct FullReturn : ScratchReturn {
    std::string entered;  // the file as typed in, before any calculation
    FullReturn() : ScratchReturn("BENCH.T93") {
        reopen();
        memcpy(HeaderRecord.strings + 30, "JOHN Q AND MARY PUBLIC", 22);  // name line
        memcpy(HeaderRecord.strings + 190, "111-22-3333", 11);
        memcpy(HeaderRecord.strings + 201, "444-55-6666", 11);
        HeaderRecord.strings[8] = '2';
        ReturnTotals[totals::filing_status] = 2;
        setFilingStatus(ShellReturn, 2);
        writeHeader();
        GetRec(&MainRecord, "1040A ");
        MainRecord.strings[0] = 'Y';  // 6a yourself
        MainRecord.strings[1] = 'Y';  // 6b spouse
        PutRec(&MainRecord, 1);
        GetRec(&MainRecord, "1040B ");
        MainRecord.strings[14] = 'N';  // no withholding from Form 1099
        MainRecord.numbers[60] = 150000;
        PutRec(&MainRecord, 1);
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
        // One of every other form there is.
        storeOneOfEachSchedule();
        closeReturn();
        entered = fileBytes("BENCH.T93");
        reopen();
    }
};

struct Counted {
    long syncs = 0, bytes = 0;
    void add(long s0, long b0) {
        syncs += FileSyncCount - s0;
        bytes += FileBytesWritten - b0;
    }
    void report(benchmark::State &state) const {
        state.counters["syncs"] = benchmark::Counter(static_cast<double>(syncs), benchmark::Counter::kAvgIterations);
        state.counters["bytes_written"] =
            benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    }
};

// The first calculation after the forms were typed in: every W-2, the
// schedules and Form 1040 get their calculated lines, the totals and "CALC"
// are new.
void BM_FirstCompleteCalculation(benchmark::State &state) {
    FullReturn r;
    Counted c;
    for (auto _ : state) {
        state.PauseTiming();
        closeReturn();
        putFileBytes("BENCH.T93", r.entered);
        r.reopen();
        long s0 = FileSyncCount, b0 = FileBytesWritten;
        state.ResumeTiming();
        benchmark::DoNotOptimize(completeCalculation());
        c.add(s0, b0);
    }
    c.report(state);
    if (ReturnTotals[136] == 0 || ReturnTotals[137] == 0) state.SkipWithError("the W-2 forms were not added up");
    if (ReturnTotals[totals::agi] == 0) state.SkipWithError("no adjusted gross income");
}
BENCHMARK(BM_FirstCompleteCalculation)->Unit(benchmark::kMicrosecond);

// The calculation again after a change that alters no figure.
void BM_CompleteCalculationAgain(benchmark::State &state) {
    FullReturn r;
    completeCalculation();  // the first run stores what the forms compute
    Counted c;
    for (auto _ : state) {
        ReturnStatus[1] = 'C';  // a change since the last run, as after an entry
        long s0 = FileSyncCount, b0 = FileBytesWritten;
        benchmark::DoNotOptimize(completeCalculation());
        c.add(s0, b0);
    }
    c.report(state);
    if (ReturnTotals[136] == 0 || ReturnTotals[137] == 0) state.SkipWithError("the W-2 forms were not added up");
    if (ReturnTotals[totals::agi] == 0) state.SkipWithError("no adjusted gross income");
}
BENCHMARK(BM_CompleteCalculationAgain)->Unit(benchmark::kMicrosecond);

// The maximal return (tests/bench/maximal_return.h): every form and
// worksheet has work to do.
struct MaximalReturn : ScratchReturn {
    std::string entered;
    MaximalReturn() : ScratchReturn("MAX.T93") {
        putFileBytes("MAX.T93", fileBytes(ORVATA_SOURCE_DIR "/tests/data/pinned/PINNED.T93"));
        reopen();
        addInstances();
        closeReturn();
        entered = fileBytes("MAX.T93");
        reopen();
    }
};

// The first calculation of the maximal return, and the calculation again
// after a change that alters no figure.
void BM_FirstCompleteCalculation_MaximalReturn(benchmark::State &state) {
    MaximalReturn r;
    Counted c;
    for (auto _ : state) {
        state.PauseTiming();
        closeReturn();
        putFileBytes("MAX.T93", r.entered);
        r.reopen();
        long s0 = FileSyncCount, b0 = FileBytesWritten;
        state.ResumeTiming();
        benchmark::DoNotOptimize(completeCalculation());
        c.add(s0, b0);
    }
    c.report(state);
    if (ReturnTotals[totals::agi] == 0) state.SkipWithError("no adjusted gross income");
}
BENCHMARK(BM_FirstCompleteCalculation_MaximalReturn)->Unit(benchmark::kMicrosecond);

void BM_CompleteCalculationAgain_MaximalReturn(benchmark::State &state) {
    MaximalReturn r;
    completeCalculation();
    Counted c;
    for (auto _ : state) {
        ReturnStatus[1] = 'C';
        long s0 = FileSyncCount, b0 = FileBytesWritten;
        benchmark::DoNotOptimize(completeCalculation());
        c.add(s0, b0);
    }
    c.report(state);
    if (ReturnTotals[totals::agi] == 0) state.SkipWithError("no adjusted gross income");
}
BENCHMARK(BM_CompleteCalculationAgain_MaximalReturn)->Unit(benchmark::kMicrosecond);

}  // namespace
