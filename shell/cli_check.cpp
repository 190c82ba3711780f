// orvata check RETURN.T93...: each return opened with the checks at open
// (header, length, key count and link, free list, journal), then the
// structural walk of storage/walk.h over its index, records and blocks.
// Every fault is printed with its numbered message; any fault ends with 1.
#include <cstdio>

#include "shell/cli.h"
#include "storage/blockfile.h"
#include "storage/opencheck.h"
#include "storage/records.h"
#include "storage/walk.h"

namespace {

// Faults found in one return, printed as "FILE: [WHERE: ]NUMBER: TEXT";
// -1 when the file could not be looked at at all.
int checkOne(const char *path) {
    char full[sizeof ReturnFile.path];
    returnFilePath(path, full, sizeof full);
    int isOpen = 0;
    if (StorageError e = recOpen(full, 0, &isOpen)) {
        printf("%s: %s\n", full, e.text);
        return 1;
    }
    if (!isOpen) {
        switch (ReturnFile.refusal) {
        case REC_MISSING: cliError(CliFailed, "%s: no such return", full); break;
        case REC_LOCKED: cliError(CliFailed, "%s: in use by another program", full); break;
        default: cliError(CliFailed, "%s: cannot be opened for reading and writing", full); break;
        }
        return -1;
    }
    // The program's own check at open (every block reached once, counts,
    // keys of records this program has), then the walk's.
    std::vector<WalkFault> faults;
    if (StorageError e = recCheckOpened()) faults.push_back(WalkFault{"", e});
    for (WalkFault &f : recWalk()) faults.push_back(f);
    recClose();
    for (const WalkFault &f : faults)
        printf("%s: %s%s%s\n", full, f.where.c_str(), f.where.empty() ? "" : ": ", f.error.text);
    if (faults.empty()) printf("%s: ok\n", full);
    return static_cast<int>(faults.size());
}

}  // namespace

int cliCheck(int argc, char **argv) {
    if (argc < 2) return cliUsage("check");
    int code = CliDone;
    for (int i = 1; i < argc; i++)
        if (checkOne(argv[i]) != 0) code = CliFailed;
    fflush(stdout);
    return code;
}
