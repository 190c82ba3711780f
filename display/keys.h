// Keyboard and mouse events as 16-bit key codes, the program's own key queue,
// and the line editor used by every text and number entry. A character key is
// its character (carriage return is 10); other keys are scan code * 256.
#pragma once
#include <cstdint>

enum : uint16_t {
    K_BACKSPACE = 8,
    K_TAB = 9,
    K_ENTER = 10,
    K_ESC = 27,
    K_CTRL_BACKSPACE = 127,
    K_SHIFT_TAB = 0x0F00,
    K_F1 = 0x3B00,
    K_F2 = 0x3C00,
    K_F3 = 0x3D00,
    K_F4 = 0x3E00,
    K_F5 = 0x3F00,
    K_F6 = 0x4000,
    K_F7 = 0x4100,
    K_F8 = 0x4200,
    K_F9 = 0x4300,
    K_F10 = 0x4400,
    K_HOME = 0x4700,
    K_UP = 0x4800,
    K_PGUP = 0x4900,
    K_LEFT = 0x4B00,
    K_RIGHT = 0x4D00,
    K_END = 0x4F00,
    K_DOWN = 0x5000,
    K_PGDN = 0x5100,
    K_INS = 0x5200,
    K_DEL = 0x5300,
    K_CTRL_LEFT = 0x7300,
    K_CTRL_RIGHT = 0x7400,
    K_CTRL_END = 0x7500,
    K_CTRL_PGDN = 0x7600,
    K_CTRL_HOME = 0x7700,
    K_CTRL_PGUP = 0x8400,
    K_F11 = 0x8500,  // the enhanced keyboard's F11 and F12: no command uses them
    K_F12 = 0x8600,
    K_FIELD_CLICK = 0xF001,
};

// Alt+letter: character 0 and the PC scan code of the letter key.
uint16_t altKey(char letterOrDigit);
char altLetter(uint16_t key);  // the letter or digit, or 0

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

bool editLine(char *buffer, int width, const uint16_t *terminators, const char *options);
void editAt(int col, int row, char *buffer, int width, const uint16_t *terminators, const char *options);
