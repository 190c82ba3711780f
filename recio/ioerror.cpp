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
// A full disk or the file size limit is no damage: the notice says which,
// and that the change was not made (the transaction was abandoned, or its
// journal puts the return back when it is next opened).
static const char *const DiskFullNotice[2] = {
    "The disk is full: the return is unchanged, the last change was not saved.",
    "Make room on the disk, then start the program again.",
};
static const char *const FileLimitNotice[2] = {
    "The file size limit stops the return from growing: the last change was",
    "not saved, and the return is unchanged. Raise the limit and start again.",
};

void storageFailed(const StorageError &failure) {
    if (StorageFailureReport) {
        StorageFailureReport(failure);
        quitProgram(-1);
    }
    char line[160];
    snprintf(line, sizeof line, "File I/O error %s", failure.text);
    if (failure.cause == CAUSE_DISK_FULL)
        helpBox(DiskFullNotice, 2, 15);
    else if (failure.cause == CAUSE_FILE_LIMIT)
        helpBox(FileLimitNotice, 2, 15);
    else
        helpBox(IntegrityNotice, 5, 15);
    errorBox(line, 1);
    closeHelp();
    quitProgram(-1);
}
