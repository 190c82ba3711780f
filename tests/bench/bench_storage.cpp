// Storage benchmarks: PutRec and GetRec of a typical one-block record and of
// the largest record (1000 slots and 1000 characters: 28 blocks of 256
// bytes), durability on; the counter "fsyncs" is per operation.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "recio/records.h"
#include "storage/blockfile.h"

namespace {

// A return in a fresh scratch directory for one benchmark.
struct Scratch {
    std::string dir, home;
    Scratch() {
        const char *tmp = getenv("TMPDIR");
        std::string t = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvata-bench-XXXXXX";
        std::vector<char> buf(t.begin(), t.end());
        buf.push_back(0);
        if (!mkdtemp(buf.data())) abort();
        dir = buf.data();
        home = std::filesystem::current_path().string();
        if (chdir(dir.c_str()) != 0) abort();
        FileSyncEnabled = true;
        int isOpen;
        if (recOpen("BENCH.T93", 1, &isOpen) || !isOpen) abort();
    }
    ~Scratch() {
        recClose();
        if (chdir(home.c_str()) != 0) abort();
        std::filesystem::remove_all(dir);
    }
};

// A W-2 as typed: a dozen amounts and a few names.
void fillTypical(RecordBuffer *r) {
    GetRec(r, "W010 B");
    for (int i = 0; i < 12; i++) r->numbers[i * 3] = 2345678 + i;
    const char *text = "ACME WIDGETS INC      12-3456789   100 MAIN ST      SPRINGFIELD  IL 62701";
    memcpy(r->strings, text, strlen(text));
}

struct Big {
    std::vector<int32_t> numbers = std::vector<int32_t>(1000);
    std::vector<char> strings = std::vector<char>(1001);
    RecordBuffer buffer = {numbers.data(), strings.data(), nullptr, nullptr, 1000, 1001, 0, 0, 0, {}, {}};
    Big() {
        GetRec(&buffer, "BIG  A");
        for (int i = 0; i < 1000; i++) numbers[static_cast<size_t>(i)] = 100000 + i;
        for (int i = 0; i < 1000; i++) strings[static_cast<size_t>(i)] = static_cast<char>('!' + i % 90);
    }
};

void report(benchmark::State &state, long syncsBefore) {
    state.counters["fsyncs"] =
        benchmark::Counter(static_cast<double>(FileSyncCount - syncsBefore), benchmark::Counter::kAvgIterations);
}

void BM_PutRecOneBlock(benchmark::State &state) {
    Scratch s;
    fillTypical(&MainRecord);
    PutRec(&MainRecord, 1);
    long before = FileSyncCount;
    for (auto _ : state) {
        MainRecord.numbers[0]++;  // a real change each time
        PutRec(&MainRecord, 1);
    }
    report(state, before);
}

void BM_GetRecOneBlock(benchmark::State &state) {
    Scratch s;
    fillTypical(&MainRecord);
    PutRec(&MainRecord, 1);
    long before = FileSyncCount;
    for (auto _ : state) benchmark::DoNotOptimize(GetRec(&MainRecord, "W010 B"));
    report(state, before);
}

void BM_PutRec28Blocks(benchmark::State &state) {
    Scratch s;
    Big big;
    PutRec(&big.buffer, 1);
    int blocks = 0;
    while (blocks < 30 && big.buffer.Nextp[blocks]) blocks++;
    long before = FileSyncCount;
    for (auto _ : state) {
        big.numbers[0]++;
        PutRec(&big.buffer, 1);
    }
    report(state, before);
    state.counters["blocks"] = blocks;
}

void BM_GetRec28Blocks(benchmark::State &state) {
    Scratch s;
    Big big;
    PutRec(&big.buffer, 1);
    long before = FileSyncCount;
    for (auto _ : state) benchmark::DoNotOptimize(GetRec(&big.buffer, "BIG  A"));
    report(state, before);
}

}  // namespace

BENCHMARK(BM_PutRecOneBlock);
BENCHMARK(BM_GetRecOneBlock);
BENCHMARK(BM_PutRec28Blocks);
BENCHMARK(BM_GetRec28Blocks);
