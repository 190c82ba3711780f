// The program's export and import run as subprocesses in a test's
// directory, and the records of return files compared: what the exchange
// tests and the whole-return tests share.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "recio/taxreturn.h"
#include "shell/exchange.h"
#include "tests/pinned/pinned_file.h"
#include "tests/test_storage_fixture.h"

extern char **environ;

namespace exchange_check {

struct Ran {
    int code = -1;
    std::string out, err;
};

inline std::string fileText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program with args in dir; its exit code, standard output and error.
// Standard input is input when given, else empty.
inline Ran runOrvata(const std::string &dir, const std::vector<std::string> &args, const std::string &input = "") {
    std::string outPath = dir + "/.stdout", errPath = dir + "/.stderr", inPath = dir + "/.stdin";
    std::ofstream(inPath, std::ios::binary) << input;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    std::vector<std::string> all = {ORVATA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    Ran r;
    pid_t pid;
    if (posix_spawn(&pid, ORVATA_BINARY, &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = fileText(outPath);
    r.err = fileText(errPath);
    return r;
}

// Every record of a return file, by key: its slots and its text area.
inline std::map<std::string, ExchangeRecord> recordsOf(const std::string &path) {
    std::map<std::string, ExchangeRecord> out;
    if (opened(path, 0) != 1) {
        ADD_FAILURE() << path << " cannot be opened";
        return out;
    }
    std::vector<std::string> keys;
    uint8_t entry[KeyEntrySize] = {};
    for (int r = searched(entry); r <= 0; r = nextKey(entry)) keys.emplace_back(reinterpret_cast<char *>(entry), 6);
    for (const std::string &key : keys) {
        OwnedRecord b(isHeaderKey(key) ? 310 : 200, isHeaderKey(key) ? 513 : 1001);
        int found = 0;
        STORED(recordGet(&b.buffer, key.c_str(), &found));
        out[key] = {key, b.numbers, std::string(b.strings.data(), b.strings.size() - 1)};
    }
    recClose();
    return out;
}

// The first difference of two returns, "" when they hold the same records.
inline std::string difference(const std::map<std::string, ExchangeRecord> &a, const std::map<std::string, ExchangeRecord> &b) {
    for (const auto &[key, r] : a) {
        auto o = b.find(key);
        if (o == b.end()) return "record \"" + key + "\" is missing";
        for (size_t s = 0; s < r.numbers.size(); s++)
            if (r.numbers[s] != o->second.numbers[s])
                return "record \"" + key + "\" slot " + std::to_string(s) + ": " + std::to_string(o->second.numbers[s]) +
                       ", not " + std::to_string(r.numbers[s]);
        for (size_t p = 0; p < r.strings.size(); p++)
            if (r.strings[p] != o->second.strings[p])
                return "record \"" + key + "\" text position " + std::to_string(p + 1) + ": " +
                       pinned::shown(o->second.strings.substr(p, 1)) + ", not " + pinned::shown(r.strings.substr(p, 1));
    }
    for (const auto &[key, r] : b)
        if (!a.count(key)) return "record \"" + key + "\" was added";
    return "";
}

// Export in one form, import that into a new return, compare.
inline void roundTrip(const std::string &dir, const std::string &source, const char *format) {
    SCOPED_TRACE(format);
    Ran ex = runOrvata(dir, {"export", source, "--format", format});
    ASSERT_EQ(ex.code, 0) << ex.err;
    std::string file = std::string("back.") + format, back = std::string("BACK") + (format[0] == 'j' ? "J" : "T");
    std::ofstream(dir + "/" + file, std::ios::binary) << ex.out;
    Ran im = runOrvata(dir, {"import", file, "-o", back});
    ASSERT_EQ(im.code, 0) << im.err;
    EXPECT_EQ(difference(recordsOf(dir + "/" + source), recordsOf(dir + "/" + back + ".T93")), "");
}

}  // namespace exchange_check
