// Keyboard and mouse events as 16-bit key codes, the program's own key queue,
// and the line editor used by every text and number entry. A character key is
// its character (carriage return is 10); other keys are scan code * 256.
#pragma once
#include <cstdint>

#include "platform/keycodes.h"

// A box's or window's mouse handler: (buttons, row, column) -> key or 0.
using ClickHandlerFn = uint16_t (*)(int buttons, int row, int col);
extern ClickHandlerFn ClickHandler;
// The menu bar's and the field editor's click rules, consulted when no box
// handler is installed; each answers a key or 0. Set by their modules.
extern ClickHandlerFn MenuClickRule;
extern ClickHandlerFn FieldClickRule;

extern bool MousePresent;
extern bool MouseProbe;  // command line: probe for the mouse
extern bool EchoOn;      // readKeyEcho writes printable keys
extern uint16_t LastKey; // key that ended the last edit or prompt

void initMouse();
void pushKey(uint16_t key);
uint16_t readEvent();
uint16_t readKeyEcho();
void flushKeyboard();

// The word of the key-hint line at a column, as its key (0 if none).
uint16_t hintWordKey(const char *hintLine, int col);

// Options: "u" upper-cases a-z as typed; "x" takes the characters 128-255
// of code page 437 too (a name checked afterwards refuses them by name),
// which are otherwise refused with a beep.
bool editLine(char *buffer, int width, const uint16_t *terminators, const char *options);
void editAt(int col, int row, char *buffer, int width, const uint16_t *terminators, const char *options);
