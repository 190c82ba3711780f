// Key index of the return file: sorted 8-byte entries (6-byte record key,
// word first block) in a chain of key blocks starting at block 1. Entry
// indexes count from 0 within a block.
#pragma once
#include <cstdint>

#include "storage/error.h"

// On-disk layout of a key block: it must not change.
constexpr int KeyBlockLink = 0;    // word: next key block, 0 = last
constexpr int KeyBlockCount = 2;   // word: entries in this block (0-30)
constexpr int KeyEntrySize = 8;    // 6 key bytes + word block number
constexpr int KeyLength = 6;
constexpr int KeysPerBlock = 30;

// Compares over at most 6 bytes as unsigned values, stopping after a NUL of
// the entry key: <0, 0 or >0 as a sorts before, with or after b.
int keyCompare(const uint8_t *a, const uint8_t *b);

// *result 0 equal, negative absent (entry := the next higher), 1 beyond the last.
StorageError keySearch(uint8_t *entry, int *result);
// *result 0 and entry := the next entry, or 1 at the end.
StorageError keyNext(uint8_t *entry, int *result);
StorageError keyInsert(const uint8_t *entry);
// *removed 1 (entry := the removed one) or 0 when the key is not present.
StorageError keyDelete(uint8_t *entry, int *removed);
