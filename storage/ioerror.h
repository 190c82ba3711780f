// The one handler for every storage failure: the integrity notice, "File I/O
// error " with the numbered message, then the orderly end with exit code 1.
#pragma once

// format holds at most one %d (the block number or count) or one %s.
[[noreturn]] void ioError(const char *format, int number);
[[noreturn]] void ioErrorText(const char *format, const char *text);
[[noreturn]] void ioErrorText2(const char *format, const char *text, int a, int b);
