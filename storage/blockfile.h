// Block file: the return file as numbered 256-byte blocks (block n at byte
// offset (n-1)*256) with a CRC-16/ARC in bytes 254-255, the free list and the
// growth rule. Every operation that can fail answers a StorageError.
#pragma once
#include <cstddef>
#include <cstdint>

#include "storage/error.h"

// On-disk constants of the return file format: they must not change.
constexpr int BlockSize = 256;
constexpr int BlockPayload = 254;  // bytes covered by the CRC
constexpr int HdrKeyLink = 0;      // word: second key block, 0 = none
constexpr int HdrKeyCount = 2;     // word: key entries held in block 1 (0-30)
constexpr int HdrFreeHead = 4;     // word: head of the free list, 0 = empty
constexpr int HdrNextBlock = 6;    // word: one past the highest block (block count + 1)
constexpr int HdrUnused = 8;       // 6 bytes, zero in a new file
constexpr int KeyEntriesAt = 14;   // 30 entries of 8 bytes
static_assert(KeyEntriesAt + 30 * 8 == BlockPayload, "key entries end where the CRC begins");

// Little-endian words of the stored formats.
inline uint16_t get16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void put16(uint8_t *p, unsigned v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// CRC-16/ARC: reflected polynomial 0xA001, initial value 0, no final XOR.
extern const uint16_t Crc16Table[256];
uint16_t crc16Arc(const uint8_t *data, size_t length);

// Why the last recOpen answered 0.
enum RecRefusal : uint8_t {
    REC_OK = 0,
    REC_MISSING = 1,      // no such file and no creation asked for
    REC_CANT_CREATE = 2,  // the file could not be created
    REC_LOCKED = 3,       // another program has the file open (advisory lock)
    REC_CANT_OPEN = 4,    // it exists but cannot be opened for reading and writing
};

struct BlockFile {
    uint8_t header[BlockSize];     // image of block 1, always current
    uint8_t keyBuffer[BlockSize];  // key blocks other than block 1
    uint8_t *keyCursorBlock;       // header or keyBuffer
    uint16_t keyCursorNumber;      // its block number
    int16_t keyCursorEntry;        // entry index within it
    uint16_t keyCursorSteps;       // key blocks entered since keySearch (bounds the walk)
    uint8_t isOpen;
    int handle;                    // -1 when closed
    char fileName[13];             // the path, at most 12 characters kept
    char path[256];                // the whole path, for useReturn and the journal
    RecRefusal refusal;            // why the last recOpen left no file open
};
extern BlockFile ReturnFile;

// One past the highest block, and the blocks a link may name (2 to next-1).
inline int recNextBlock() { return get16(ReturnFile.header + HdrNextBlock); }
inline bool recLinkValid(int block) { return block >= 2 && block < recNextBlock(); }

// *opened := 1 when the file is open afterwards, 0 when it was refused
// (ReturnFile.refusal says why). A damaged file is a failure.
StorageError recOpen(const char *path, int create, int *opened);
void recClose();
bool recIsOpen();
StorageError recGet(int block, uint8_t *buffer);
StorageError getBlock(int block, uint8_t *buffer);
StorageError recPut(int block, uint8_t *buffer);
StorageError recAllocate(int *block);
StorageError recFree(int block);

// Removes from dir what a program killed while creating a return left
// (NAME.T93-new, TMISC.DAT-new) or while copying one (NAME.T93-copy), each
// holding return data; a temporary a running program holds (its lock) is
// left alone. Answers how many were removed.
int recRemoveStaleTemporaries(const char *dir);

// Operations that change the file run between these two, nested freely; the
// outermost recEnd makes all their writes durable at once (see journal.h).
// recEnd takes the result of the work it closes: after a failure anywhere
// inside, the whole transaction is abandoned (nothing of it reaches the
// file, the header in memory is as before it) and every recEnd of the nest,
// and every operation until the outermost recEnd, answers that failure.
void recBegin();
StorageError recEnd(StorageError result = StorageOk);
