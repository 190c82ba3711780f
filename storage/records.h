// Return records: keyed records of 32-bit numeric slots (from 0) and a text
// area (positions from 1, last byte NUL), stored as a compact byte stream in
// a chain of sub-record blocks; the four record buffers; opening a return.
#pragma once
#include <cstddef>
#include <cstdint>

#include "storage/error.h"

// On-disk layout of a sub-record block: it must not change.
constexpr int SrKeyAt = 0;     // 6 bytes: the record key
constexpr int SrSeqAt = 6;     // 1 byte: '0' in the first block, then '1', '2', ...
constexpr int SrNextAt = 7;    // word: the record's next block, 0 in the last
constexpr int SrDataAt = 9;    // 245 bytes: a slice of the record stream
constexpr int SrDataSize = 245;
constexpr int MaxSubRecords = 30;  // entries of Nextp
constexpr int MaxNumberCount = 1000;
constexpr uint8_t StreamEnd = 0xFF;   // ends the numeric part and the string part
constexpr uint8_t SpaceRun = 0x1F;    // followed by a count of spaces (3-255)
constexpr uint8_t StreamFill = 0xEE;  // the unused data bytes of the last block
static_assert(SrDataAt + SrDataSize == 254, "the data ends where the CRC begins");

struct RecordKey {
    char bytes[6];  // name padded with spaces to 5, then the selector; no NUL
};
static_assert(sizeof(RecordKey) == 6, "record keys are 6 bytes");

struct RecordBuffer {
    int32_t *numbers;
    char *strings;
    int32_t *savedNumbers;  // nullptr when the buffer keeps no copies
    char *savedStrings;
    uint16_t numberCount;
    uint16_t stringSize;  // including the NUL
    uint16_t exists;
    uint16_t modified;
    uint16_t fetched;
    uint16_t Nextp[MaxSubRecords];
    RecordKey key;
};

extern RecordBuffer MainRecord;    // 200 slots, 1001 characters, with copies
extern RecordBuffer SecondRecord;  // 200, 1001, with copies
extern RecordBuffer PrintRecord;   // 200, 1001, with copies
extern RecordBuffer HeaderRecord;  // "0010": 310 slots, 513 characters, no copies

// The current record and its areas, worked on by the field editor and handlers.
extern RecordBuffer *CurrentRecord;
extern int32_t *CurrentNumbers;
extern char *CurrentStrings;
void setCurrentRecord(RecordBuffer *buffer);

void clearRecord(RecordBuffer *buffer);
// Zeroes the four record buffers, their copies and the reader's work block
// (what they held stays nowhere in memory): at the end of the run.
void wipeRecordBuffers();

// The record operations (the program calls them through recio/records.h as
// GetRec, PutRec, EraRec and listSelectors).
// Reads the record name (formatted "%-6.6s") into buffer: *found 1 when it
// is stored, 0 when not (the buffer is left cleared).
StorageError recordGet(RecordBuffer *buffer, const char *name, int *found);
// Writes buffer under its key when it is modified or force is 1; an empty
// record is removed.
StorageError recordPut(RecordBuffer *buffer, int force);
// Removes the record held in buffer and clears the buffer.
StorageError recordErase(RecordBuffer *buffer);
// The selectors of the records whose key begins with the first 5
// characters of name, in key order, NUL-terminated (output: at least 27
// bytes); at most 26: *tooMany is set when more are stored.
StorageError recordSelectors(char *output, const char *name, bool *tooMany);

// The file of a return name: the name without trailing blanks and control
// characters, with ".T93" added when it has no extension. Answers whether
// the extension was added.
bool returnFilePath(const char *name, char *path, size_t size);
