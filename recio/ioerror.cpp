// The fatal path of a storage failure: notice, numbered message, orderly exit.
#include "recio/ioerror.h"

#include <cstdio>

#include "display/box.h"
#include "core/exit.h"

static const char *const IntegrityNotice[5] = {
    "In order to prevent incorrect results, data is thoroughly verified with",
    "checksums and other consistency tests.  File I/O has failed one of these",
    "checks.  This can be caused by power loss and other hardware failures.",
    "Even though some tax returns may still be accessible, it is recommended",
    "that any new returns be entered on a fresh installation of the program.",
};

void (*StorageFailureReport)(const StorageError &failure);

void storageFailed(const StorageError &failure) {
    if (StorageFailureReport) {
        StorageFailureReport(failure);
        quitProgram(-1);
    }
    char line[160];
    snprintf(line, sizeof line, "File I/O error %s", failure.text);
    helpBox(IntegrityNotice, 5, 15);
    errorBox(line, 1);
    closeHelp();
    quitProgram(-1);
}
