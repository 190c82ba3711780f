// Storage failures as values: the numbered message formatted once, where the
// failure is found; the number is read back from its leading digits.
#include "storage/error.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

static StorageError numbered(StorageError e) {
    e.number = atoi(e.text);
    if (e.number == 0) e.number = -1;  // a failure always has a number other than 0
    return e;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
StorageError storageError(const char *format, int value) {
    StorageError e = {0, {}, CAUSE_NONE};
    snprintf(e.text, sizeof e.text, format, value);
    return numbered(e);
}

StorageError storageError2(const char *format, int a, int b) {
    StorageError e = {0, {}, CAUSE_NONE};
    snprintf(e.text, sizeof e.text, format, a, b);
    return numbered(e);
}

StorageError storageErrorText(const char *format, const char *text) {
    StorageError e = {0, {}, CAUSE_NONE};
    snprintf(e.text, sizeof e.text, format, text);
    return numbered(e);
}

StorageError storageErrorText2(const char *format, const char *text, int a, int b) {
    StorageError e = {0, {}, CAUSE_NONE};
    snprintf(e.text, sizeof e.text, format, text, a, b);
    return numbered(e);
}
StorageError storageErrorTexts(const char *format, const char *a, const char *b) {
    StorageError e = {0, {}, CAUSE_NONE};
    snprintf(e.text, sizeof e.text, format, a, b);
    return numbered(e);
}
#pragma GCC diagnostic pop

StorageError withCause(StorageError e, int err) {
    if (err == ENOSPC || err == EDQUOT)
        e.cause = CAUSE_DISK_FULL;
    else if (err == EFBIG)
        e.cause = CAUSE_FILE_LIMIT;
    return e;
}
