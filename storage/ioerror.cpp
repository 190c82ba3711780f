// The storage layer's fatal path: notice, numbered message, orderly exit.
#include "storage/ioerror.h"

#include <cstdio>

#include "display/box.h"
#include "core/exit.h"

// The call in ioErrorShow passes the line count 5 as a literal, so adding or removing a line here
// means changing it there too.
static const char *const IntegrityNotice[5] = {
    "In order to prevent incorrect results, data is thoroughly verified with",
    "checksums and other consistency tests.  File I/O has failed one of these",
    "checks.  This can be caused by power loss and other hardware failures.",
    "Even though some tax returns may still be accessible, it is recommended",
    "that any new returns be entered on a fresh installation of the program.",
};

// Shared tail of the three ioError functions; as it is noreturn, control must not come back from
// quitProgram.
[[noreturn]] static void ioErrorShow(const char *message) {
    // Large enough: the 15-character prefix, at most 127 characters of message and the NUL need
    // 143 bytes.
    char line[160];
    snprintf(line, sizeof line, "File I/O error %s", message);
    helpBox(IntegrityNotice, 5, 15);
    errorBox(line, 1);
    closeHelp();
    quitProgram(-1);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// A format without %d is fine, since snprintf ignores surplus arguments; text beyond 127
// characters is cut.
void ioError(const char *format, int number) {
    char message[128];
    snprintf(message, sizeof message, format, number);
    ioErrorShow(message);
}

void ioErrorText(const char *format, const char *text) {
    char message[128];
    snprintf(message, sizeof message, format, text);
    ioErrorShow(message);
}

// The format must take its arguments in this order: %s, %d, %d.
void ioErrorText2(const char *format, const char *text, int a, int b) {
    char message[128];
    snprintf(message, sizeof message, format, text, a, b);
    ioErrorShow(message);
}
#pragma GCC diagnostic pop
