// Failures of the storage layer as values: every operation that can fail
// answers a StorageError, which holds the message number and its full
// numbered text ("1212: CRC error in record 2 in recGet()"), or number 0.
// The storage layer never draws and never ends the program; its caller
// decides what the user sees.
#pragma once

// Why a write of the return file failed, when the system said so: the
// caller can tell the user so instead of suspecting damage.
enum StorageCause : int {
    CAUSE_NONE = 0,
    CAUSE_DISK_FULL = 1,   // ENOSPC, EDQUOT
    CAUSE_FILE_LIMIT = 2,  // EFBIG: the file size limit
};

struct [[nodiscard]] StorageError {
    int number;     // 0 when the operation succeeded
    char text[120];  // the numbered message, empty on success
    int cause;      // a StorageCause
    bool ok() const { return number == 0; }
    explicit operator bool() const { return number != 0; }  // true when the operation failed
};
inline constexpr StorageError StorageOk = {0, {}, CAUSE_NONE};

// A failure from its message format; the number is the format's leading
// digits. The format holds at most one %d, two %d, one %s, or %s, %d and %d, or two %s.
StorageError storageError(const char *format, int value);
StorageError storageError2(const char *format, int a, int b);  // two %d
StorageError storageErrorText(const char *format, const char *text);
StorageError storageErrorText2(const char *format, const char *text, int a, int b);
StorageError storageErrorTexts(const char *format, const char *a, const char *b);  // two %s

// The failure with its cause taken from the errno of the call that failed.
StorageError withCause(StorageError e, int err);

// Hands a failure on to the caller.
#define STORAGE_TRY(expr)                          \
    do {                                           \
        if (StorageError tried_ = (expr)) return tried_; \
    } while (0)
