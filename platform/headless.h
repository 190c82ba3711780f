// Headless terminal for tests: keys and clicks come from a script, frames are
// kept as the last presented 80x25 cells and read back as text rows (code page
// 437 bytes) and attributes. When the script runs dry while the program waits
// for input, HeadlessEnd is thrown so a test regains control.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/term.h"

struct HeadlessEnd {};

void headlessReset();                        // empty script, blank frame, counters 0; makes it the backend
void headlessKey(uint16_t key);              // one key code
void headlessKeys(std::initializer_list<uint16_t> keys);
void headlessType(const std::string &text);  // each character as a key ('\n' is ENTER, code 10)
void headlessClick(int col, int row);
void headlessSignal(int signo);               // a SIGTERM/SIGHUP arriving at that point
void headlessCheck(std::function<void()> check);  // run when the script reaches it
int headlessPending();                       // steps not yet consumed

std::string headlessRow(int row);            // 80 bytes of the last frame
std::string headlessRowTrim(int row);        // the same without trailing blanks
uint8_t headlessAttr(int col, int row);
uint8_t headlessChar(int col, int row);
int headlessCursorCol();
int headlessCursorRow();
uint16_t headlessCursorShape();
int headlessBeeps();
int headlessFrames();                        // number of presents so far
std::string headlessScreen();                // all 25 rows joined by '\n', trailing blanks trimmed
