// One user action through a whole headless session of the program: on the
// W-2 screen of instance A, type a new amount into the wages field and leave
// the screen with PGDN (the W-2, the figures its wages reach on other forms
// and the return header are saved). Durable
// writes on; counters per action: "syncs" (fsync of a file or directory)
// and "bytes_written".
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
#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "display/menu.h"
#include "manage/header.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "recio/prefs.h"
#include "recio/records.h"
#include "shell/loop.h"
#include "core/screentable.h"
#include "shell/shell.h"
#include "shell/startup.h"
#include "tests/bench/bench_returns.h"

namespace {

void throwOnExit(int code) { throw ProgramExit{code}; }

// The program started in a scratch directory with the delivered files, on
// a return whose W-2 A is stored.
struct Program {
    std::string dir, home;
    int w2Screen = -1;
    explicit Program(bool full = false) {
        headlessReset();
        ExitHook = throwOnExit;
        memcpy(ColourTable, DefaultColours, sizeof ColourTable);
        initDisplay();
        const char *tmp = getenv("TMPDIR");
        std::string t = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvata-bench-XXXXXX";
        std::vector<char> buf(t.begin(), t.end());
        buf.push_back(0);
        if (!mkdtemp(buf.data())) abort();
        dir = buf.data();
        home = std::filesystem::current_path().string();
        std::string copy = std::string("cp ") + ORVATA_BINARY_DIR + "/data/TOPTN.DAT " + ORVATA_BINARY_DIR +
                           "/data/TPREP.DAT " + dir + "/";
        if (system(copy.c_str()) != 0) abort();
        if (chdir(dir.c_str()) != 0) abort();
        FileSyncEnabled = true;
        resetMenu();
        startProgram(CommandLine{false, false, -1});
        headlessKey('y');  // "Tax return file ... not found, create it"
        if (openReturn("BENCH") != 1) abort();
        readHeader();
        ReturnOpen = 1;
        memcpy(HeaderRecord.strings + 30, "JOHN Q PUBLIC", 13);
        memcpy(HeaderRecord.strings + 190, "111-22-3333", 11);
        HeaderRecord.strings[8] = '1';
        ReturnTotals[totals::filing_status] = 1;
        setFilingStatus(ShellReturn, 1);
        writeHeader();
        GetRec(&MainRecord, "W010 A");
        MainRecord.strings[0] = 'A';
        MainRecord.strings[1] = 'T';
        memcpy(MainRecord.strings + 70, "ACME WIDGETS", 12);
        MainRecord.numbers[12] = 2345678;
        PutRec(&MainRecord, 1);
        if (full) storeTheOtherForms();
        if (!findScreen("W2")) abort();
        w2Screen = CurrentScreen;
    }
    // A return as a preparer's gets: Form 1040 pages 1 and 2, 25 W-2 forms
    // more (B to Z), Schedule A (a medical item and real estate taxes),
    // Schedule B (interest and dividends) and a short-term sale on Schedule
    // D, all calculated once.
    static void storeTheOtherForms() {
        GetRec(&MainRecord, "1040A ");
        MainRecord.strings[0] = 'Y';  // 6a yourself
        PutRec(&MainRecord, 1);
        GetRec(&MainRecord, "1040B ");
        MainRecord.strings[14] = 'N';  // no withholding from Form 1099
        PutRec(&MainRecord, 1);
        for (char letter = 'B'; letter <= 'Z'; letter++) {
            char key[7];
            snprintf(key, sizeof key, "W010 %c", letter);
            GetRec(&MainRecord, key);
            MainRecord.strings[0] = letter;
            MainRecord.strings[1] = 'T';
            memcpy(MainRecord.strings + 70, "EMPLOYER OF THE BENCHMARK", 25);
            MainRecord.numbers[12] = 2345678 + letter;  // wages
            MainRecord.numbers[11] = 345678;            // federal tax withheld
            MainRecord.numbers[5] = 2345678;            // social security wages
            MainRecord.numbers[16] = 2345678;           // Medicare wages
            PutRec(&MainRecord, 1);
        }
        storeOneOfEachSchedule();
        completeCalculation();
    }
    ~Program() {
        closeReturn();
        closePreparerFile();
        clearLastSelectors();
        if (chdir(home.c_str()) != 0) abort();
        std::filesystem::remove_all(dir);
    }
    // Runs the main loop over the queued keys until it waits for another.
    static void run() {
        try {
            mainLoop();
        } catch (const HeadlessEnd &) {
        }
    }
};

// The W-2 on its own return (full 0), or one of 26 on a return with
// Schedules A, B and D (full 1): the W-2, every form its wages reach and
// the header are written.
void BM_EditOneAmountAndLeaveTheScreen(benchmark::State &state) {
    Program p(state.range(0) != 0);
    long syncs = 0, bytes = 0;
    int32_t amount = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        CurrentScreen = static_cast<int16_t>(p.w2Screen);
        CurrentSelector = 'A';
        LastClass = ScreenTable[p.w2Screen].cls;
        amount += 100;  // a real change each time
        headlessKey(K_CTRL_HOME);                               // the person field
        for (int i = 0; i < 5; i++) headlessKey(K_ENTER);       // on to the wages field
        headlessType(std::to_string(amount / 100) + "\n");      // the new wages
        headlessKey(K_PGDN);                                    // leave: the W-2 and the header are saved
        long s0 = FileSyncCount, b0 = FileBytesWritten;
        state.ResumeTiming();
        Program::run();
        state.PauseTiming();
        syncs += FileSyncCount - s0;
        bytes += FileBytesWritten - b0;
        state.ResumeTiming();
    }
    state.counters["syncs"] = benchmark::Counter(static_cast<double>(syncs), benchmark::Counter::kAvgIterations);
    state.counters["bytes_written"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    GetRec(&SecondRecord, "W010 A");
    if (SecondRecord.numbers[12] != amount) state.SkipWithError("the wages typed were not saved");
}
BENCHMARK(BM_EditOneAmountAndLeaveTheScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
