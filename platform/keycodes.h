// The program's key codes, as the terminal layer delivers them: a character
// key is its character (carriage return is 10); other keys are the PC's scan
// code * 256; Alt+letter is character 0 with the letter key's scan code.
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
