// The check of a return file as the program opens it: the whole file read
// once, every block accounted for exactly once (header, key blocks, record
// chains, free list), and every key one of the records this program keeps.
#pragma once
#include <cstdint>

#include "storage/error.h"

// What a 6-byte record key names.
enum KeyKind : uint8_t {
    KEY_OF_RECORD,     // a record of this program with a selector its form may have
    KEY_HAS_NUL,       // a NUL byte: keys hold none
    KEY_NO_RECORD,     // a name that is no record of this program
    KEY_BAD_SELECTOR,  // the name of a record, with a selector its form cannot have
};
KeyKind recordKeyKind(const uint8_t *key);

// Checks the file that recOpen has just opened and answers the first fault
// found, StorageOk for a sound file. Nothing is written.
StorageError recCheckOpened();
