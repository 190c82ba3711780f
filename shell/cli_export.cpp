// orvata export RETURN.T93 [--format json|text]: every stored record of a
// return with its selector, each slot and text field by its schema name,
// as JSON or as the editable text form, on standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "recio/taxreturn.h"
#include "shell/cli.h"
#include "shell/exchange.h"
#include "storage/blockfile.h"
#include "storage/keyindex.h"
#include "storage/records.h"

namespace {

// Every record of the open return in key order; false after a storage
// failure, reported.
bool readRecords(const char *path, std::vector<ExchangeRecord> &out) {
    std::vector<std::string> keys;
    uint8_t entry[KeyEntrySize] = {};
    int at;
    StorageError e = keySearch(entry, &at);
    while (!e && at <= 0) {
        keys.emplace_back(reinterpret_cast<const char *>(entry), KeyLength);
        e = keyNext(entry, &at);
    }
    for (const std::string &key : keys) {
        if (e) break;
        bool header = isHeaderKey(key);
        OwnedRecord r(header ? 310 : 200, header ? 513 : 1001);
        int found = 0;
        e = recordGet(&r.buffer, key.c_str(), &found);
        if (e || !found) continue;
        ExchangeRecord x;
        x.key = key;
        x.numbers = r.numbers;
        x.strings.assign(r.strings.data(), r.strings.size() - 1);
        out.push_back(std::move(x));
    }
    if (e) {
        cliError(CliFailed, "%s: damaged or unreadable: %s", path, e.text);
        return false;
    }
    return true;
}

}  // namespace

int cliExport(int argc, char **argv) {
    const char *path = nullptr;
    bool json = true;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--format") == 0 && i + 1 < argc) {
            const char *f = argv[++i];
            if (strcmp(f, "json") != 0 && strcmp(f, "text") != 0) return cliUsage("export");
            json = strcmp(f, "json") == 0;
        } else if (argv[i][0] == '-' || path) {
            return cliUsage("export");
        } else {
            path = argv[i];
        }
    }
    if (!path) return cliUsage("export");
    if (!cliOpenReturn(path)) return CliFailed;
    char full[sizeof ReturnFile.path];
    returnFilePath(path, full, sizeof full);
    std::vector<ExchangeRecord> records;
    bool ok = readRecords(full, records);
    cliCloseReturn();
    if (!ok) return CliFailed;
    const char *base = strrchr(full, '/');
    std::string source = base ? base + 1 : full;
    std::string out = json ? exportJson(records, source) : exportText(records, source);
    if (fwrite(out.data(), 1, out.size(), stdout) != out.size() || fflush(stdout) != 0)
        return cliError(CliFailed, "cannot write the export: %s", strerror(errno));
    return CliDone;
}
