// What the calculation and session benchmarks share: Schedules A, B and D
// entered once each, and a return file in a scratch directory of its own
// with durable writes, opened as the return list opens it.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "manage/header.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "recio/records.h"

// Schedule A (a medical item and real estate taxes), Schedule B (interest
// and dividends) and a short-term sale on Schedule D, in the open return.
inline void storeOneOfEachSchedule() {
    GetRec(&MainRecord, "A010  ");
    MainRecord.numbers[1] = 9000;
    MainRecord.numbers[9] = 4200;
    PutRec(&MainRecord, 1);
    GetRec(&MainRecord, "B010  ");
    memcpy(MainRecord.strings + 10, "FIRST BANK", 10);
    MainRecord.numbers[2] = 900;
    PutRec(&MainRecord, 1);
    GetRec(&MainRecord, "B020  ");
    memcpy(MainRecord.strings + 10, "FUND COMPANY", 12);
    MainRecord.numbers[1] = 700;
    PutRec(&MainRecord, 1);
    GetRec(&MainRecord, "D010  ");
    memcpy(MainRecord.strings + 29, "100 SH XYZ", 10);
    MainRecord.numbers[40] = 12000;
    MainRecord.numbers[60] = 9000;
    PutRec(&MainRecord, 1);
}

// The return file `file` in a fresh scratch directory (the working directory
// while it lives), with fsync on and the header written as the program
// writes it; removed with the directory at the end.
struct ScratchReturn {
    std::string dir, home, file;
    explicit ScratchReturn(const char *name) : file(name) {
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
        headerBind();  // the header is written when its totals changed, as in the program
    }
    ScratchReturn(const ScratchReturn &) = delete;
    ScratchReturn &operator=(const ScratchReturn &) = delete;
    // The return opened as the return list opens it.
    void reopen() {
        closeReturn();
        if (openReturn(file.c_str()) != 1) abort();
        ReturnOpen = 1;
        readHeader();
    }
    ~ScratchReturn() {
        closeReturn();
        if (chdir(home.c_str()) != 0) abort();
        std::filesystem::remove_all(dir);
    }
};
