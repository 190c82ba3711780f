// Block file of a return: 256-byte blocks numbered from 1 at byte offset
// (n-1)*256, each read through recGet checked by the CRC-16/ARC in bytes
// 254-255; block 1 is the header and the first key block.
//
// Header block (block 1), words little-endian. This layout must not change:
//   offset  size     meaning
//   0       2        second key block, 0 = the index has only block 1
//   2       2        key entries held in block 1 (0-30)
//   4       2        head of the free list, 0 = empty
//   6       2        next block number = block count + 1
//   8       6        not used, zero in a new file
//   14      30 x 8   key entries (keyindex.cpp)
//   254     2        CRC-16/ARC of bytes 0-253
// A free block holds in bytes 0-1 the next free block (0 = last); the rest
// of it is stale and its CRC is not kept, so it is never read through recGet.
// The file is always (next - 1) * 256 bytes long.
// Example: a new file is one block: 00 00 00 00 00 00 02 00, 246 zero bytes,
// then the CRC of those 254 bytes, 0x7339, stored as 39 73.
#include "storage/blockfile.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "storage/ioerror.h"
#include "storage/journal.h"

static constexpr auto makeCrcTable() {
    struct T {
        uint16_t v[256];
    } t{};
    for (unsigned i = 0; i < 256; i++) {
        unsigned c = i;
        for (int k = 0; k < 8; k++) c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
        t.v[i] = static_cast<uint16_t>(c);
    }
    return t;
}
static constexpr auto CrcTableData = makeCrcTable();
const uint16_t Crc16Table[256] = {
#define R(i) CrcTableData.v[i]
#define R8(i) R(i), R(i + 1), R(i + 2), R(i + 3), R(i + 4), R(i + 5), R(i + 6), R(i + 7)
#define R64(i) R8(i), R8(i + 8), R8(i + 16), R8(i + 24), R8(i + 32), R8(i + 40), R8(i + 48), R8(i + 56)
    R64(0), R64(64), R64(128), R64(192)
#undef R64
#undef R8
#undef R
};
static_assert(CrcTableData.v[1] == 0xC0C1 && CrcTableData.v[128] == 0xA001, "CRC-16/ARC table");

uint16_t crc16Arc(const uint8_t *data, size_t length) {
    uint16_t crc = 0;
    for (size_t i = 0; i < length; i++) crc = static_cast<uint16_t>((crc >> 8) ^ Crc16Table[(crc ^ data[i]) & 0xFF]);
    return crc;
}

BlockFile ReturnFile = {{}, {}, nullptr, 0, 0, 0, 0, -1, {}, {}, ioError, REC_OK};

void recError(const char *format, int number) {
    if (ReturnFile.errorHandler) ReturnFile.errorHandler(format, number);
    ioError(format, number);
}

void recBegin() { journalBegin(); }
void recEnd() { journalEnd(); }

static void setNext(int next) { put16(ReturnFile.header + HdrNextBlock, static_cast<unsigned>(next)); }

void recClose() {
    if (ReturnFile.isOpen && ReturnFile.handle != -1) {
        journalDetach();  // an operation cut short by a fatal error is rolled back at the next open
        fileClose(ReturnFile.handle);
        ReturnFile.handle = -1;
        // no stale keys of the closed file: a read now finds nothing
        memset(ReturnFile.header, 0, BlockSize);
        ReturnFile.keyCursorBlock = ReturnFile.header;
        ReturnFile.keyCursorNumber = 1;
        ReturnFile.keyCursorEntry = 0;
    }
}

// Reads a block (through the journal's view) and checks its CRC.
void recGet(int block, uint8_t *buffer) {
    if (block < 1 || block >= recNextBlock()) recError("1213: Record %d outside the file in recGet()", block);
    long got = journalRead(block, buffer, 0, BlockSize);
    if (got < 0) {
        if (errno == EINVAL) recError("1210: Can't lseek record %d in recGet()", block);
        recError("1211: Can't read record %d in recGet()", block);
    }
    // A short read is never taken as a block: stale bytes would pass unnoticed.
    if (got != BlockSize || crc16Arc(buffer, BlockPayload) != get16(buffer + BlockPayload))
        recError("1212: CRC error in record %d in recGet()", block);
}

void getBlock(int block, uint8_t *buffer) {
    if (block == 1) {
        if (buffer != ReturnFile.header) memcpy(buffer, ReturnFile.header, BlockSize);
        return;
    }
    recGet(block, buffer);
}

void recPut(int block, uint8_t *buffer) {
    int next = recNextBlock();
    if (block < 1 || (block > next && block > 1)) recError("1213: Record %d outside the file in recPut()", block);
    put16(buffer + BlockPayload, crc16Arc(buffer, BlockPayload));
    journalBegin();
    if (!journalWrite(block, buffer, 0, BlockSize)) {
        if (errno == EINVAL) recError("1210: Can't lseek record %d in recPut()", block);
        recError("1211: Can't write record %d in recPut()", block);
    }
    if (block == 1 && buffer != ReturnFile.header) memcpy(ReturnFile.header, buffer, BlockSize);
    // Growth rule: the header follows the file's end, then the length does;
    // the commit at the end of the operation makes both durable.
    if (block >= recNextBlock()) {
        setNext(block + 1);
        recPut(1, ReturnFile.header);
        journalSetBlocks(block);
    }
    journalEnd();
}

// Raw 2-byte link of a free block (its CRC is not kept).
static bool readLink(int block, int *link) {
    uint8_t w[2];
    if (journalRead(block, w, 0, 2) != 2) return false;
    *link = get16(w);
    return true;
}

int recAllocate() {
    journalBegin();
    int head = get16(ReturnFile.header + HdrFreeHead);
    int block;
    if (head != 0) {
        if (!recLinkValid(head)) recError("1311: Bad free list link %d in recAllocate()", head);
        int link;
        if (!readLink(head, &link)) recError("1310: Can't allocate record in recAllocate()", 0);
        if (link != 0 && !recLinkValid(link)) recError("1311: Bad free list link %d in recAllocate()", link);
        put16(ReturnFile.header + HdrFreeHead, static_cast<unsigned>(link));
        recPut(1, ReturnFile.header);
        block = head;
    } else {
        block = recNextBlock();
        if (block >= 0xFFFF) recError("1310: Can't allocate record in recAllocate()", 0);
        setNext(block + 1);
        recPut(1, ReturnFile.header);
        journalSetBlocks(block);  // the new block reads as zeros, whose CRC is 0
    }
    journalEnd();
    return block;
}

void recFree(int block) {
    if (!recLinkValid(block)) recError("1312: Can't free record %d in recFree()", block);
    journalBegin();
    uint8_t w[2];
    put16(w, get16(ReturnFile.header + HdrFreeHead));
    if (!journalWrite(block, w, 0, 2)) recError("1312: Can't free record %d in recFree()", block);
    put16(ReturnFile.header + HdrFreeHead, static_cast<unsigned>(block));
    recPut(1, ReturnFile.header);
    journalEnd();
}

// Header words and free list of a file just opened: a damaged file stops
// here with a numbered message instead of misleading later operations.
static void checkOpened(int64_t length) {
    const uint8_t *h = ReturnFile.header;
    int next = recNextBlock();
    if (next < 2) recError("1215: Bad block count %d in recOpen()", next);
    if (length != static_cast<int64_t>(next - 1) * BlockSize)
        recError("1214: File length doesn't match record count %d in recOpen()", next - 1);
    if (get16(h + HdrKeyCount) > 30) recError("1216: Bad key count in record %d", 1);
    int keyLink = get16(h + HdrKeyLink);
    if (keyLink != 0 && !recLinkValid(keyLink)) recError("1217: Bad key link %d in recOpen()", keyLink);
    int link = get16(h + HdrFreeHead);
    for (int steps = 0; link != 0; steps++) {
        if (!recLinkValid(link)) recError("1311: Bad free list link %d in recOpen()", link);
        if (steps >= next - 2) recError("1309: Free list loop at record %d in recOpen()", link);
        if (!readLink(link, &link)) recError("1310: Can't allocate record in recAllocate()", 0);
    }
}

static void attach(int fd, const char *path, int diskBlocks) {
    ReturnFile.handle = fd;
    ReturnFile.isOpen = 1;
    snprintf(ReturnFile.fileName, sizeof ReturnFile.fileName, "%.12s", path);
    snprintf(ReturnFile.path, sizeof ReturnFile.path, "%s", path);
    ReturnFile.keyCursorBlock = ReturnFile.header;
    ReturnFile.keyCursorNumber = 1;
    ReturnFile.keyCursorEntry = 0;
    ReturnFile.keyCursorSteps = 0;
    journalAttach(fd, path, diskBlocks);
}

// Opens an existing file: lock, roll back an interrupted operation, read and
// check the header. -1: not there (errno ENOENT), 0: refused, 1: open.
static int openExisting(const char *path) {
    int fd = fileOpen(path);
    if (fd < 0) {
        if (errno == ENOENT) return -1;
        ReturnFile.refusal = REC_CANT_OPEN;
        return 0;
    }
    if (fileLock(fd) == 0) {  // another program holds it; leave the file alone
        fileClose(fd);
        ReturnFile.refusal = REC_LOCKED;
        return 0;
    }
    attach(fd, path, 0);
    if (journalRecover(fd, path) < 0) recError("1221: Can't roll back the journal", 0);
    int64_t length = fileLength(fd);
    long got = fileRead(fd, ReturnFile.header, BlockSize, 0);
    if (got < 0) recError("1211: Can't read record %d in recGet()", 1);
    if (got != BlockSize || crc16Arc(ReturnFile.header, BlockPayload) != get16(ReturnFile.header + BlockPayload))
        recError("1212: CRC error in record %d in recGet()", 1);
    journalAttach(fd, path, static_cast<int>(length / BlockSize));
    checkOpened(length);
    return 1;
}

// Creates the file under a temporary name, writes the fresh header and only
// then gives it its name, so a crash never leaves a half-made return.
// -1: the name appeared meanwhile, 0: cannot create, 1: open.
static int createNew(const char *path) {
    std::string tmp = std::string(path) + "-new";
    fileUnlink(tmp.c_str());
    int fd = fileCreate(tmp.c_str());
    if (fd < 0) {
        ReturnFile.refusal = REC_CANT_CREATE;
        return 0;
    }
    fileLock(fd);
    attach(fd, path, 0);
    memset(ReturnFile.header, 0, BlockSize);
    recPut(1, ReturnFile.header);  // the growth rule makes next 2 and the file 256 bytes
    std::string jp = journalPath(path);
    fileUnlink(jp.c_str());  // a journal left by a deleted return is no part of this one
    if (!fileLinkNew(tmp.c_str(), path)) {
        int err = errno;
        journalDetach();
        fileClose(fd);
        fileUnlink(tmp.c_str());
        ReturnFile.handle = -1;
        if (err == EEXIST) return -1;
        ReturnFile.refusal = REC_CANT_CREATE;
        return 0;
    }
    fileUnlink(tmp.c_str());
    if (!fileSyncDir(path)) recError("1225: Can't sync the directory", 0);
    return 1;
}

int recOpen(const char *path, int create) {
    recClose();
    ReturnFile.refusal = REC_OK;
    for (int attempt = 0; attempt < 2; attempt++) {
        int r = openExisting(path);
        if (r >= 0) return r;
        if (!create) {
            ReturnFile.refusal = REC_MISSING;
            return 0;
        }
        r = createNew(path);
        if (r >= 0) return r;
    }
    ReturnFile.refusal = REC_CANT_CREATE;
    return 0;
}
