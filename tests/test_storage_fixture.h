// Fixture of the storage tests: a fresh scratch directory (mkdtemp) as the
// working directory of each test, raw access to the blocks of a return file
// (256 bytes, numbered from 1), the failures the storage layer answers, and
// the check of the fatal path a failure takes through recio.
#pragma once
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "recio/records.h"
#include "storage/blockfile.h"
#include "storage/journal.h"
#include "storage/keyindex.h"
#include "storage/records.h"
#include "tests/harness.h"

// How a failure is shown in a test's report.
inline void PrintTo(const StorageError &e, std::ostream *os) { *os << (e ? e.text : "success"); }

// The numbered message of a failure, "" for success.
inline std::string failureOf(const StorageError &e) { return e ? e.text : ""; }

// A storage operation of a test's setting up, which must succeed.
#define STORED(expr) storedOk((expr), #expr, __FILE__, __LINE__)
inline void storedOk(const StorageError &e, const char *what, const char *file, int line) {
    if (e) ADD_FAILURE_AT(file, line) << what << " failed: " << e.text;
}
// The storage operations with results, for the setting up of tests.
inline int opened(const char *path, int create) {
    int isOpen = 0;
    STORED(recOpen(path, create, &isOpen));
    return isOpen;
}
inline int opened(const std::string &path, int create) { return opened(path.c_str(), create); }
inline int allocated() {
    int b = 0;
    STORED(recAllocate(&b));
    return b;
}
inline int searched(uint8_t *entry) {
    int r = 1;
    STORED(keySearch(entry, &r));
    return r;
}
inline int nextKey(uint8_t *entry) {
    int r = 1;
    STORED(keyNext(entry, &r));
    return r;
}

// Raw access to a stored file, blocks numbered from 1.
    // The file as stored.
inline std::vector<uint8_t> readAll(const std::string &path) {
    std::vector<uint8_t> bytes;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return bytes;
    int c;
    while ((c = fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    fclose(f);
    return bytes;
}
inline void writeAll(const std::string &path, const std::vector<uint8_t> &bytes) {
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) {
    ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
}
    fclose(f);
}
// Block n of the file on disk (zeros past its end).
inline std::vector<uint8_t> block(const std::string &path, int n) {
    std::vector<uint8_t> all = readAll(path), b(BlockSize, 0);
    for (int i = 0; i < BlockSize; i++) {
        size_t at = static_cast<size_t>(n - 1) * BlockSize + static_cast<size_t>(i);
        if (at < all.size()) b[static_cast<size_t>(i)] = all[at];
    }
    return b;
}
// Changes bytes of the stored file; reseal puts a right CRC into block n.
inline void patch(const std::string &path, int n, int offset, std::vector<uint8_t> bytes, bool reseal) {
    std::vector<uint8_t> all = readAll(path);
    size_t at = static_cast<size_t>(n - 1) * BlockSize;
    ASSERT_LE(at + BlockSize, all.size());
    for (size_t i = 0; i < bytes.size(); i++) all[at + static_cast<size_t>(offset) + i] = bytes[i];
    if (reseal) put16(all.data() + at + BlockPayload, crc16Arc(all.data() + at, BlockPayload));
    writeAll(path, all);
}
inline void patchWord(const std::string &path, int n, int offset, unsigned value, bool reseal = true) {
    patch(path, n, offset, {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)}, reseal);
}


class Storage : public Headless {
  protected:
    std::string dir, home;
    void SetUp() override {
        Headless::SetUp();
        char t[] = "/tmp/orvata-storage-XXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
        home = std::filesystem::current_path().string();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        FileFaultHook = nullptr;
        FileSyncEnabled = true;
    }
    void TearDown() override {
        FileFaultHook = nullptr;
        closeReturn();
        if (chdir(home.c_str()) != 0) ADD_FAILURE() << "chdir back";
        std::filesystem::remove_all(dir);
        Headless::TearDown();
    }

    // Text inside the error box (row 11), frame and blanks removed.
    static std::string boxMessage() {
        std::string r = headlessRow(11);
        size_t a = r.find('\xBA'), b = r.rfind('\xBA');
        if (a == std::string::npos || b == a) return r;
        std::string m = r.substr(a + 1, b - a - 1);
        size_t s = m.find_first_not_of(' '), e = m.find_last_not_of(' ');
        return s == std::string::npos ? std::string() : m.substr(s, e - s + 1);
    }

    // Runs body expecting the fatal I/O error: the integrity notice, the error
    // box with "File I/O error " and message, then exit code 1.
    void expectFatal(const std::function<void()> &body, const std::string &message) {
        std::string seen, notice;
        headlessCheck([&] {
            seen = boxMessage();
            notice = headlessRowTrim(16);
        });
        headlessKey(K_ESC);
        int code = -1;
        try {
            body();
        } catch (const ProgramExit &e) {
            code = e.code;
        }
        EXPECT_EQ(code, 1) << "expected the fatal error " << message;
        EXPECT_EQ(seen, "File I/O error " + message);
        EXPECT_NE(notice.find("In order to prevent incorrect results"), std::string::npos);
        closeReturn();
    }

    static std::string key6(const char *name) {
        char t[8];
        snprintf(t, sizeof t, "%-6.6s", name);
        return std::string(t, 6);
    }
    static mode_t modeOf(const std::string &path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
    }
};
