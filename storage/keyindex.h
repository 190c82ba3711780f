// Key index of the return file: sorted 8-byte entries (6-byte record key,
// word first block) in a chain of key blocks starting at block 1. Entry
// indexes count from 0 within a block.
#pragma once
#include <cstdint>

// On-disk layout of a key block: it must not change.
constexpr int KeyBlockLink = 0;    // word: next key block, 0 = last
constexpr int KeyBlockCount = 2;   // word: entries in this block (0-30)
constexpr int KeyEntrySize = 8;    // 6 key bytes + word block number
constexpr int KeyLength = 6;
constexpr int KeysPerBlock = 30;

// Compares over at most 6 bytes as unsigned values, stopping after a NUL of
// the entry key: <0, 0 or >0 as a sorts before, with or after b.
int keyCompare(const uint8_t *a, const uint8_t *b);

int keySearch(uint8_t *entry);  // 0 equal, negative absent (entry := next higher), 1 beyond the last
int keyNext(uint8_t *entry);    // 0 and the next entry, or 1 at the end
void keyInsert(const uint8_t *entry);
int keyDelete(uint8_t *entry);  // 1 removed (entry := the removed one), 0 not present
