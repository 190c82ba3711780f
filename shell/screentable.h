// The fixed table of the 109 screens, in PGUP/PGDN order: each row's packed
// image, field table, handler, print list, type, class, name, and the
// selector letter last used on it (the only part that changes at run time).
#pragma once
#include <cstdint>

#include "shell/protocol.h"

struct FieldDesc;
struct PrintList;

struct ScreenEntry {
    const uint8_t *image;         // 8-byte header, then the packed stream
    const FieldDesc *fields;      // as many as image[0]
    HandlerFn handler;
    const PrintList *printList;   // null when the screen prints nothing
    char type;                    // 'H', 'S', 'C', 'O' or ' '
    char cls;                     // class letter, ' ' for screens without records
    char name[6];                 // 5 characters, blank-padded, + NUL
    char lastSelector;            // 0 when none
};

constexpr int ScreenCount = 109;
constexpr int LastScreen = ScreenCount - 1;
extern ScreenEntry ScreenTable[ScreenCount];

// Moves CurrentScreen to the row named name ("%-5.5s", exact case).
bool findScreen(const char *name);
