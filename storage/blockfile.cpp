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

#include <strings.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files.h"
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

BlockFile ReturnFile = {{}, {}, nullptr, 0, 0, 0, 0, -1, {}, {}, REC_OK};

// What each block of the open file holds, as the check at open found it and
// the operations since have changed it. A block the free list hands out must
// be one the map knows as free: the free list never reaches a block in use.
enum BlockUse : uint8_t {
    USE_UNKNOWN,  // not reached from the header (lost, or behind damage the reads will report)
    USE_HEADER,
    USE_KEY,
    USE_RECORD,
    USE_FREE,
    USE_TAKEN,  // handed out since the file was opened
};
static std::vector<uint8_t> Use;

static void markUse(int block, BlockUse what) {
    if (block < 1) return;
    if (static_cast<size_t>(block) >= Use.size()) Use.resize(static_cast<size_t>(block) + 1, USE_UNKNOWN);
    Use[static_cast<size_t>(block)] = what;
}
static BlockUse useOf(int block) {
    return block >= 1 && static_cast<size_t>(block) < Use.size() ? static_cast<BlockUse>(Use[static_cast<size_t>(block)])
                                                                  : USE_UNKNOWN;
}

// The header and the block map as they were when the outermost transaction
// began: an abandoned transaction puts them back.
static uint8_t HeaderAtBegin[BlockSize];
static std::vector<uint8_t> UseAtBegin;

void recBegin() {
    if (!journalActive()) {
        memcpy(HeaderAtBegin, ReturnFile.header, BlockSize);
        UseAtBegin = Use;
    }
    journalBegin();
}

StorageError recEnd(StorageError result) {
    StorageError e = journalEnd(result);
    if (e && ReturnFile.handle != -1) {
        memcpy(ReturnFile.header, HeaderAtBegin, BlockSize);
        Use = UseAtBegin;
    }
    return e;
}

static void setNext(int next) { put16(ReturnFile.header + HdrNextBlock, static_cast<unsigned>(next)); }

bool recIsOpen() { return ReturnFile.isOpen && ReturnFile.handle != -1; }

void recClose() {
    if (ReturnFile.isOpen && ReturnFile.handle != -1) {
        journalDetach();  // an operation cut short by a failure is rolled back at the next open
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
static StorageError readBlock(int block, uint8_t *buffer) {
    STORAGE_TRY(journalState());
    if (block < 1 || block >= recNextBlock()) return storageError("1213: Record %d outside the file in recGet()", block);
    long got = journalRead(block, buffer, 0, BlockSize);
    if (got < 0) {
        if (errno == EINVAL) return storageError("1210: Can't lseek record %d in recGet()", block);
        return storageError("1211: Can't read record %d in recGet()", block);
    }
    // A short read is never taken as a block: stale bytes would pass unnoticed.
    if (got != BlockSize || crc16Arc(buffer, BlockPayload) != get16(buffer + BlockPayload))
        return storageError("1212: CRC error in record %d in recGet()", block);
    return StorageOk;
}

StorageError recGet(int block, uint8_t *buffer) { return journalFailed(readBlock(block, buffer)); }

StorageError getBlock(int block, uint8_t *buffer) {
    if (block == 1) {
        STORAGE_TRY(journalState());
        if (buffer != ReturnFile.header) memcpy(buffer, ReturnFile.header, BlockSize);
        return StorageOk;
    }
    return recGet(block, buffer);
}

static StorageError putBlock(int block, uint8_t *buffer) {
    STORAGE_TRY(journalState());
    int next = recNextBlock();
    if (block < 1 || (block > next && block > 1))
        return storageError("1213: Record %d outside the file in recPut()", block);
    put16(buffer + BlockPayload, crc16Arc(buffer, BlockPayload));
    if (!journalWrite(block, buffer, 0, BlockSize)) {
        if (errno == EINVAL) return storageError("1210: Can't lseek record %d in recPut()", block);
        return storageError("1211: Can't write record %d in recPut()", block);
    }
    if (block == 1 && buffer != ReturnFile.header) memcpy(ReturnFile.header, buffer, BlockSize);
    // Growth rule: the header follows the file's end, then the length does;
    // the commit at the end of the operation makes both durable.
    if (block >= recNextBlock()) {
        markUse(block, USE_TAKEN);
        setNext(block + 1);
        STORAGE_TRY(putBlock(1, ReturnFile.header));
        journalSetBlocks(block);
    }
    return StorageOk;
}

StorageError recPut(int block, uint8_t *buffer) {
    recBegin();
    return recEnd(putBlock(block, buffer));
}

// Raw 2-byte link of a free block (its CRC is not kept).
static bool readLink(int block, int *link) {
    uint8_t w[2];
    if (journalRead(block, w, 0, 2) != 2) return false;
    *link = get16(w);
    return true;
}

static StorageError allocateBlock(int *block) {
    STORAGE_TRY(journalState());
    int head = get16(ReturnFile.header + HdrFreeHead);
    if (head != 0) {
        if (!recLinkValid(head)) return storageError("1311: Bad free list link %d in recAllocate()", head);
        // Checked again before the block is used: a free list changed since
        // the file was opened must not hand out a block in use.
        if (useOf(head) != USE_FREE)
            return storageError("1313: Free list link %d into a block in use in recAllocate()", head);
        int link;
        if (!readLink(head, &link)) return storageError("1310: Can't allocate record in recAllocate()", 0);
        if (link != 0 && !recLinkValid(link)) return storageError("1311: Bad free list link %d in recAllocate()", link);
        if (link != 0 && useOf(link) != USE_FREE)
            return storageError("1313: Free list link %d into a block in use in recAllocate()", link);
        put16(ReturnFile.header + HdrFreeHead, static_cast<unsigned>(link));
        STORAGE_TRY(putBlock(1, ReturnFile.header));
        markUse(head, USE_TAKEN);
        *block = head;
        return StorageOk;
    }
    int added = recNextBlock();
    if (added >= 0xFFFF) return storageError("1310: Can't allocate record in recAllocate()", 0);
    markUse(added, USE_TAKEN);
    setNext(added + 1);
    STORAGE_TRY(putBlock(1, ReturnFile.header));
    journalSetBlocks(added);  // the new block reads as zeros, whose CRC is 0
    *block = added;
    return StorageOk;
}

StorageError recAllocate(int *block) {
    *block = 0;
    recBegin();
    return recEnd(allocateBlock(block));
}

static StorageError freeBlock(int block) {
    STORAGE_TRY(journalState());
    if (!recLinkValid(block)) return storageError("1312: Can't free record %d in recFree()", block);
    uint8_t w[2];
    put16(w, get16(ReturnFile.header + HdrFreeHead));
    if (!journalWrite(block, w, 0, 2)) return storageError("1312: Can't free record %d in recFree()", block);
    put16(ReturnFile.header + HdrFreeHead, static_cast<unsigned>(block));
    markUse(block, USE_FREE);
    return putBlock(1, ReturnFile.header);
}

StorageError recFree(int block) {
    recBegin();
    return recEnd(freeBlock(block));
}

// The blocks that the header, the key index and the record chains of a file
// just opened hold, from one read of the whole file. The walk only follows
// what is sound (links inside the file, right CRCs, counts, keys and
// sequence characters): whatever damage stops it is reported later, by the
// operation that reads it, as before.
static void mapBlocks(const std::vector<uint8_t> &file, int next) {
    Use.assign(static_cast<size_t>(next), USE_UNKNOWN);
    Use[1] = USE_HEADER;
    auto blockAt = [&](int b) { return file.data() + static_cast<size_t>(b - 1) * BlockSize; };
    auto sound = [&](int b) {
        return recLinkValid(b) && useOf(b) == USE_UNKNOWN && crc16Arc(blockAt(b), BlockPayload) == get16(blockAt(b) + BlockPayload);
    };
    for (int kb = 1;;) {
        const uint8_t *k = blockAt(kb);
        int count = get16(k + 2);
        if (count > 30) break;
        for (int i = 0; i < count; i++) {
            const uint8_t *entry = k + KeyEntriesAt + 8 * i;
            int rb = get16(entry + 6);
            for (int seq = 0; seq < 30 && rb != 0 && sound(rb); seq++) {
                const uint8_t *r = blockAt(rb);
                if (memcmp(r, entry, 6) != 0 || r[6] != '0' + seq) break;
                markUse(rb, USE_RECORD);
                rb = get16(r + 7);
            }
        }
        int link = get16(k);
        if (link == 0 || !sound(link)) break;
        markUse(link, USE_KEY);
        kb = link;
    }
}

// Header words and free list of a file just opened: a damaged file stops
// here with a numbered message instead of misleading later operations. The
// free list must not share a block with the header, the index or a record.
static StorageError checkOpened(int fd, int64_t length) {
    const uint8_t *h = ReturnFile.header;
    int next = recNextBlock();
    if (next < 2) return storageError("1215: Bad block count %d in recOpen()", next);
    if (length != static_cast<int64_t>(next - 1) * BlockSize)
        return storageError("1214: File length doesn't match record count %d in recOpen()", next - 1);
    if (get16(h + HdrKeyCount) > 30) return storageError("1216: Bad key count in record %d", 1);
    int keyLink = get16(h + HdrKeyLink);
    if (keyLink != 0 && !recLinkValid(keyLink)) return storageError("1217: Bad key link %d in recOpen()", keyLink);
    std::vector<uint8_t> file(static_cast<size_t>(length));
    if (fileRead(fd, file.data(), file.size(), 0) != static_cast<long>(length))
        return storageError("1211: Can't read record %d in recGet()", 1);
    memcpy(file.data(), ReturnFile.header, BlockSize);
    mapBlocks(file, next);
    int link = get16(h + HdrFreeHead);
    for (int steps = 0; link != 0; steps++) {
        if (!recLinkValid(link)) return storageError("1311: Bad free list link %d in recOpen()", link);
        BlockUse use = useOf(link);
        if (use == USE_HEADER || use == USE_KEY || use == USE_RECORD)
            return storageError("1313: Free list link %d into a block in use in recOpen()", link);
        if (steps >= next - 2) return storageError("1309: Free list loop at record %d in recOpen()", link);
        markUse(link, USE_FREE);
        link = get16(file.data() + static_cast<size_t>(link - 1) * BlockSize);
    }
    return StorageOk;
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
// check the header. *state -1: not there (errno ENOENT), 0: refused, 1: open.
// A file that fails its checks is left open (and locked) with the failure;
// the caller closes it.
static StorageError openExisting(const char *path, int *state) {
    int fd = fileOpen(path);
    if (fd < 0) {
        *state = errno == ENOENT ? -1 : 0;
        if (*state == 0) ReturnFile.refusal = REC_CANT_OPEN;
        return StorageOk;
    }
    *state = 0;
    if (fileLock(fd) == 0) {  // another program holds it; leave the file alone
        fileClose(fd);
        ReturnFile.refusal = REC_LOCKED;
        return StorageOk;
    }
    *state = 1;
    attach(fd, path, 0);
    int recovered = journalRecover(fd, path);
    if (recovered < 0) return storageError("1221: Can't roll back the journal", 0);
    if (recovered == 3) {
        std::string jp = journalPath(path);
        return storageErrorTexts("1226: Bad journal \"%s\" of \"%s\"", jp.c_str(), path);
    }
    int64_t length = fileLength(fd);
    long got = fileRead(fd, ReturnFile.header, BlockSize, 0);
    if (got < 0) return storageError("1211: Can't read record %d in recGet()", 1);
    if (got != BlockSize || crc16Arc(ReturnFile.header, BlockPayload) != get16(ReturnFile.header + BlockPayload))
        return storageError("1212: CRC error in record %d in recGet()", 1);
    journalAttach(fd, path, static_cast<int>(length / BlockSize));
    return checkOpened(fd, length);
}

// Creates the file under a temporary name, writes the fresh header and only
// then gives it its name, so a crash never leaves a half-made return.
// *state -1: the name appeared meanwhile, 0: cannot create, 1: open.
static StorageError createNew(const char *path, int *state) {
    std::string tmp = std::string(path) + "-new";
    int fd = -1;
    // The lock tells a starting program that the temporary is in use; one
    // that removed it before the lock was taken makes this try again.
    for (int attempt = 0; attempt < 3 && fd < 0; attempt++) {
        fileUnlink(tmp.c_str());
        fd = fileCreate(tmp.c_str());
        if (fd < 0) break;
        // A starting program may hold the lock for a moment while it looks
        // at the temporary: without the lock the return would be open
        // unlocked, and a second program could open it too.
        if (fileLock(fd) == 0 || !fileNamedBy(fd, tmp.c_str())) {
            fileClose(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        ReturnFile.refusal = REC_CANT_CREATE;
        *state = 0;
        return StorageOk;
    }
    attach(fd, path, 0);
    *state = 1;
    Use.assign(2, USE_UNKNOWN);
    Use[1] = USE_HEADER;
    memset(ReturnFile.header, 0, BlockSize);
    // the growth rule makes next 2 and the file 256 bytes
    if (StorageError e = recPut(1, ReturnFile.header)) {
        recClose();
        fileUnlink(tmp.c_str());
        *state = 0;
        return e;
    }
    std::string jp = journalPath(path);
    fileUnlink(jp.c_str());  // a journal left by a deleted return is no part of this one
    if (!fileLinkNew(tmp.c_str(), path)) {
        int err = errno;
        journalDetach();
        fileClose(fd);
        fileUnlink(tmp.c_str());
        ReturnFile.handle = -1;
        *state = err == EEXIST ? -1 : 0;
        if (*state == 0) ReturnFile.refusal = REC_CANT_CREATE;
        return StorageOk;
    }
    fileUnlink(tmp.c_str());
    if (!fileSyncDir(path)) return storageError("1225: Can't sync the directory", 0);
    return StorageOk;
}

StorageError recOpen(const char *path, int create, int *opened) {
    *opened = 0;
    recClose();
    ReturnFile.refusal = REC_OK;
    for (int attempt = 0; attempt < 2; attempt++) {
        int state;
        StorageError e = openExisting(path, &state);
        if (!e && state == -1 && create) e = createNew(path, &state);
        if (e) {
            recClose();
            return e;
        }
        if (state == 1) {
            *opened = 1;
            return StorageOk;
        }
        if (state == 0) return StorageOk;
        if (!create) {
            ReturnFile.refusal = REC_MISSING;
            return StorageOk;
        }
    }
    ReturnFile.refusal = REC_CANT_CREATE;
    return StorageOk;
}

// ---- temporaries of killed programs ----

static bool endsWith(const std::string &s, const char *suffix) {
    size_t n = strlen(suffix);
    return s.size() > n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

int recRemoveStaleTemporaries(const char *dir) {
    int removed = 0;
    // One listing of the directory serves both kinds of temporary.
    for (const std::string &name : fileList(dir, "")) {
        for (const char *suffix : {"-new", "-copy"}) {
            if (!endsWith(name, suffix)) continue;
            std::string base = name.substr(0, name.size() - strlen(suffix));
            bool ours = endsWith(base, ".T93") || (strcmp(suffix, "-new") == 0 && strcasecmp(base.c_str(), "TMISC.DAT") == 0);
            if (!ours) continue;
            std::string path = std::string(dir) + "/" + name;
            int fd = fileOpen(path.c_str());
            if (fd < 0) continue;
            // Held by a running program: it is still being made.
            if (fileLock(fd) == 1 && fileNamedBy(fd, path.c_str()) && fileUnlink(path.c_str())) removed++;
            fileClose(fd);
        }
    }
    return removed;
}
