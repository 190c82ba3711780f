// The one fatal path of the program's file I/O: a storage failure is shown
// as the integrity notice and "File I/O error " with its numbered message,
// then the program ends in order with exit code 1. A write that failed for
// a full disk or the file size limit shows a notice saying so in place of
// the integrity notice.
#pragma once
#include "storage/error.h"

[[noreturn]] void storageFailed(const StorageError &failure);

// Set by a program without a screen (the command line): reports a storage
// failure in its own way instead of the notice and the message box; the
// program then ends in order with exit code 1 all the same.
extern void (*StorageFailureReport)(const StorageError &failure);

// The operations of recio hand every failure of the storage layer here.
inline void mustSucceed(const StorageError &result) {
    if (result) storageFailed(result);
}
