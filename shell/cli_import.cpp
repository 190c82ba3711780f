// orvata import FILE [-o RETURN.T93] [--force]: reads an export (JSON or
// the text form; FILE - for standard input), checks every entry as its screen field would, and only
// when all are sound writes them as a new return: built under a temporary
// name and given its name whole, so a failure leaves no return half made.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "recio/taxreturn.h"
#include "shell/cli.h"
#include "shell/exchange.h"
#include "storage/blockfile.h"
#include "storage/records.h"

namespace {

// FILE without its directory and extension, with ".T93".
std::string defaultReturn(const std::string &file) {
    std::string base = file.substr(file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/') + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    return base + ".T93";
}

// Everything that can be read from fd; false on a read error (errno set).
// Plain reads: the streams library would set itself up at every start of
// the program for this one command.
bool readAllOf(int fd, std::string &content) {
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        content.append(buf, static_cast<size_t>(n));
    }
}

// Another program has the file open: its lock is held.
bool inUse(const char *path) {
    int fd = fileOpen(path);
    if (fd < 0) return false;
    bool held = fileLock(fd) == 0;
    fileClose(fd);
    return held;
}

// The records into the open (new) file, as one change.
StorageError writeRecords(const std::vector<ExchangeRecord> &records) {
    recBegin();
    StorageError e = StorageOk;
    for (const ExchangeRecord &x : records) {
        bool header = isHeaderKey(x.key);
        OwnedRecord r(header ? 310 : 200, header ? 513 : 1001);
        int found = 0;
        e = recordGet(&r.buffer, x.key.c_str(), &found);
        if (e) break;
        std::copy(x.numbers.begin(), x.numbers.end(), r.numbers.begin());
        memcpy(r.strings.data(), x.strings.data(), x.strings.size());
        r.buffer.modified = 1;
        e = recordPut(&r.buffer, 0);
        if (e) break;
    }
    return recEnd(e);
}

}  // namespace

int cliImport(int argc, char **argv) {
    const char *file = nullptr, *output = nullptr;
    bool force = false;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            output = argv[++i];
        } else if (strcmp(argv[i], "--force") == 0) {
            force = true;
        } else if ((argv[i][0] == '-' && argv[i][1]) || file) {
            return cliUsage("import");
        } else {
            file = argv[i];
        }
    }
    // "-" is standard input, which names no return.
    bool standardInput = file && strcmp(file, "-") == 0;
    if (!file || (standardInput && !output)) return cliUsage("import");

    std::string content;
    if (standardInput) {
        if (!readAllOf(0, content)) return cliError(CliFailed, "standard input cannot be read: %s", strerror(errno));
    } else {
        int fd = open(file, O_RDONLY | O_CLOEXEC);
        bool whole = fd >= 0 && readAllOf(fd, content);
        int err = errno;
        if (fd >= 0) close(fd);
        if (!whole) return cliError(CliFailed, "%s: cannot be read: %s", file, strerror(err));
    }
    std::vector<ExchangeRecord> records;
    std::vector<std::string> errors;
    bool changed = false;
    importReturn(file, content, records, errors, &changed);
    for (const std::string &e : errors) fprintf(stderr, "%s\n", e.c_str());
    if (!errors.empty())
        return cliError(CliFailed, "%s: %zu fault%s, no return written", file, errors.size(),
                        errors.size() == 1 ? "" : "s");

    std::string name = output ? output : defaultReturn(file);
    char full[sizeof ReturnFile.path];
    returnFilePath(name.c_str(), full, sizeof full);
    bool exists = fileExists(full);
    if (exists && !force) return cliError(CliFailed, "%s exists (--force replaces it)", full);
    if (exists && inUse(full)) return cliError(CliFailed, "%s: in use by another program", full);

    // Built as NAME.T93-copy, which a program that finds it left behind
    // removes, then given the return's name.
    std::string temporary = std::string(full) + "-copy";
    if (fileExists(temporary.c_str())) {
        if (inUse(temporary.c_str())) return cliError(CliFailed, "%s: in use by another program", temporary.c_str());
        fileUnlink(temporary.c_str());
    }
    int opened = 0;
    StorageError e = recOpen(temporary.c_str(), 1, &opened);
    if (!e && !opened) return cliError(CliFailed, "%s: cannot be created", temporary.c_str());
    if (!e) e = writeRecords(records);
    bool named = false;
    if (!e) {
        named = force ? fileRename(temporary.c_str(), full) : fileLinkNew(temporary.c_str(), full);
        if (named && !force) fileUnlink(temporary.c_str());
        if (named) fileSyncDir(full);
    }
    int err = errno;
    recClose();
    if (e || !named) {
        fileUnlink(temporary.c_str());
        if (e) return cliError(CliFailed, "%s: cannot be written: %s", full, e.text);
        return cliError(CliFailed, "%s: cannot be given its name: %s", full, strerror(err));
    }
    printf("%s: %zu record%s from %s\n", full, records.size(), records.size() == 1 ? "" : "s", file);
    if (changed)
        printf("%s: not as exported (edited, or written by hand): its complete calculation is outstanding\n", full);
    return CliDone;
}
