// Printing of the user manual ORVA93.MAN to the printer or a file: pages as
// the manual's form feeds end them, a heading with the page number from the
// fourth page on (numbered 1), and the maker's notice at line 59 of each page.
#pragma once
#include <cstdint>

struct ManualReader;
struct MenuItem;

// The maker's notice printed at the foot of every page that a form feed ends.
extern const char ManualNotice[];

// Print > Print Manual: 1 when printing ran (also when it was stopped), 0 when
// it did not start (manual missing, destination cancelled or not opened).
int PrintManual();
uint16_t printManualCommand(const MenuItem &item);  // answers 0: the screen stays

// The printout proper, from the reader's current position (the start of the
// file): the line-count line is passed over, then every line is printed until
// the file ends or stop() answers true before a line. Each piece of output
// goes to out. Answers true when it was stopped.
using ManualOutFn = void (*)(const char *text);
using ManualStopFn = bool (*)();
bool printManualPages(ManualReader &reader, ManualOutFn out, ManualStopFn stop);

// What PrintManual asks before every line: the stop request from the
// terminal's Ctrl-C (checkBreak). Tests put their own check here.
extern ManualStopFn ManualStopCheck;
