// Bytes from the terminal as the program's key codes: the escape sequences of
// xterm, tmux, screen, rxvt, the Linux console and PuTTY, those the terminal's
// terminfo entry names, UTF-8 (or Latin-1) characters, Alt+letter as an ESC
// prefix, and mouse reports. A sequence the program has no use for is
// consumed whole, so none of it is ever taken for typed characters.
#pragma once
#include <cstdint>

#include "platform/term.h"

struct DecodedInput {
    int length;       // bytes consumed; 0 means they begin a longer sequence: wait for more
    TermEvent event;  // TE_NONE when the bytes mean nothing to the program
    bool interrupt;   // Ctrl-C
};

// Forgets the sequences added from a terminal description.
void termKeysClear();
// A sequence the terminal's description gives for a key; it is tried before
// the built-in ones. Sequences that do not start with ESC are ignored (single
// control characters keep their fixed meaning).
void termKeysAdd(const char *sequence, uint16_t key);

// Decodes the first key of n > 0 bytes. With complete false a prefix of a
// possible sequence answers length 0; with complete true (nothing more came
// in time) every prefix is settled: a lone ESC is the ESC key, a cut-off
// sequence is dropped. utf8 tells how bytes from 0x80 up are characters.
DecodedInput termDecode(const uint8_t *bytes, int n, bool complete, bool utf8);

// A typed Unicode character as a key code, 0 when the program has none for it.
uint16_t termCharacterKey(char32_t ch);
