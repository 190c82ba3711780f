// Rollback journal of the return file. Blocks are 256 bytes numbered from 1
// at offset (n-1)*256; the journal holds the original images of the blocks an
// operation overwrites, so a crash at any moment leaves the before or after state.
//
// Commit of one transaction (the outermost journalEnd), which may span many
// record operations; only blocks whose contents really change are written:
//   1. if it overwrites any block that exists on disk: write the journal
//      (original length and original images) under path + "-journal-new",
//      fsync it, rename it to path + "-journal" (the commit point), fsync
//      the directory;
//   2. set the new length, write the changed blocks in place, fsync the file;
//   3. remove the journal and fsync the directory (also done when the file
//      only grew, so the grown file is committed before the program goes on).
// At most four syncs, however many records the transaction wrote. A crash
// before the rename leaves no journal (at most the temporary one) and an
// untouched file; after it, the next open copies the images back and cuts
// the file to its original length (which is idempotent, so a crash during
// recovery is mended by the next open again).
//
// Journal file format (words little-endian). It must not change, since a
// journal left by one run is rolled back by the next:
//   offset      size      meaning
//   0           8         magic "ORVJRNL1"
//   8           4         original length of the return file in bytes
//   12          2         n, the number of block images
//   14          2         0
//   16 + 258*i  2         block number of image i (1 .. original length / 256)
//   18 + 258*i  256       original contents of that block
//   16 + 258*n  4         CRC-32 (reflected 0xEDB88320, initial and final
//                         XOR 0xFFFFFFFF) of bytes 0 .. 15 + 258*n
// The file is exactly 20 + 258*n bytes. It is written under a temporary
// name and renamed, so one under its own name was complete: one that fails
// any check (its length, its count, its CRC, impossible values) was damaged
// afterwards, and is reported; only the temporary one is ever removed.
// Example: an operation rewriting block 1 and block 3 of a 4-block file and
// appending block 5 writes n = 2: "ORVJRNL1", 00 04 00 00, 02 00, 00 00,
// 01 00 + the old block 1, 03 00 + the old block 3, CRC: 536 bytes.
#include "storage/journal.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "storage/blockfile.h"

constexpr char JournalMagic[8] = {'O', 'R', 'V', 'J', 'R', 'N', 'L', '1'};
constexpr int JournalHead = 16;
constexpr int JournalEntry = 2 + BlockSize;
constexpr int JournalTrailer = 4;
static_assert(JournalEntry == 258, "journal entry is a block number and a block");

struct PendingBlock {
    uint16_t block;
    uint8_t data[BlockSize];
};

struct JournalState {
    int fd = -1;
    std::string path;         // the return file
    int diskBlocks = 0;       // its length on disk in blocks
    int blocks = 0;           // its length after the pending operation
    int depth = 0;            // nesting of journalBegin
    std::vector<PendingBlock> pending;
    StorageError failed = StorageOk;  // the abandoned transaction's failure, until its outermost end
    StorageError broken = StorageOk;  // a commit failed part of the way: nothing more until reopened
};
static JournalState J;

std::string journalPath(const char *returnPath) { return std::string(returnPath) + "-journal"; }

static uint32_t crc32(const uint8_t *p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; i++) {
        c ^= p[i];
        for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

static void put32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
static uint32_t get32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void journalAttach(int fd, const char *returnPath, int diskBlocks) {
    J.fd = fd;
    J.path = returnPath;
    J.diskBlocks = J.blocks = diskBlocks;
    J.depth = 0;
    J.pending.clear();
    J.failed = J.broken = StorageOk;
}

void journalDetach() {
    J.fd = -1;
    J.depth = 0;
    J.pending.clear();
    J.blocks = J.diskBlocks;
    J.failed = J.broken = StorageOk;
}

bool journalActive() { return J.depth > 0; }

StorageError journalState() {
    if (J.broken) return J.broken;
    return J.failed;
}

static PendingBlock *findPending(int block) {
    for (PendingBlock &p : J.pending)
        if (p.block == block) return &p;
    return nullptr;
}

long journalRead(int block, uint8_t *buf, int offset, int length) {
    if (const PendingBlock *p = findPending(block)) {
        memcpy(buf, p->data + offset, static_cast<size_t>(length));
        return length;
    }
    if (block > J.diskBlocks && block <= J.blocks) {  // added by this operation, still zeros
        memset(buf, 0, static_cast<size_t>(length));
        return length;
    }
    return fileRead(J.fd, buf, static_cast<size_t>(length), static_cast<int64_t>(block - 1) * BlockSize + offset);
}

bool journalWrite(int block, const uint8_t *data, int offset, int length) {
    PendingBlock *p = findPending(block);
    if (!p) {
        PendingBlock fresh{static_cast<uint16_t>(block), {}};
        if (offset != 0 || length != BlockSize) {  // a partial write keeps the rest of the block
            long got = journalRead(block, fresh.data, 0, BlockSize);
            if (got != BlockSize) {
                if (got >= 0) errno = EIO;
                return false;
            }
        }
        J.pending.push_back(fresh);
        p = &J.pending.back();
    }
    memcpy(p->data + offset, data, static_cast<size_t>(length));
    return true;
}

void journalSetBlocks(int blocks) { J.blocks = blocks; }

std::string journalWritingPath(const char *returnPath) { return journalPath(returnPath) + "-new"; }

// Step 1: the journal of the original images. It is written under its
// temporary name, synced, and only then given its name, which is the
// commit point: a journal under its own name was completely written.
static StorageError writeJournal(const std::vector<PendingBlock> &old) {
    std::vector<uint8_t> image(JournalHead + JournalEntry * old.size() + JournalTrailer, 0);
    memcpy(image.data(), JournalMagic, 8);
    put32(image.data() + 8, static_cast<uint32_t>(J.diskBlocks) * BlockSize);
    put16(image.data() + 12, static_cast<unsigned>(old.size()));
    for (size_t i = 0; i < old.size(); i++) {
        uint8_t *e = image.data() + JournalHead + JournalEntry * i;
        put16(e, old[i].block);
        memcpy(e + 2, old[i].data, BlockSize);
    }
    size_t body = image.size() - JournalTrailer;
    put32(image.data() + body, crc32(image.data(), body));
    std::string jp = journalPath(J.path.c_str()), writing = journalWritingPath(J.path.c_str());
    if (!fileUnlink(writing.c_str())) return storageError("1222: Can't remove the journal", 0);
    bool ok;
    int err = 0;
    {
        struct Closer {
            int fd;
            ~Closer() { fileClose(fd); }  // also when a test's simulated crash unwinds through here
        } journal{fileCreate(writing.c_str())};
        if (journal.fd < 0) return withCause(storageError("1220: Can't write the journal", 0), errno);
        long put = fileWrite(journal.fd, image.data(), image.size(), 0);
        ok = put == static_cast<long>(image.size());
        if (ok) ok = fileSync(journal.fd);
        if (!ok) err = errno;
    }
    if (ok && !fileRename(writing.c_str(), jp.c_str())) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        fileUnlink(writing.c_str());
        return withCause(storageError("1220: Can't write the journal", 0), err);
    }
    if (!fileSyncDir(jp.c_str())) return storageError("1225: Can't sync the directory", 0);
    return StorageOk;
}

static bool allZero(const uint8_t *p) {
    for (int i = 0; i < BlockSize; i++)
        if (p[i]) return false;
    return true;
}

static StorageError commit() {
    // Only blocks whose contents change are written: a pending block that
    // equals the one on disk is dropped, a block added at the end that is
    // all zeros comes with the new length. The disk images of the others
    // go into the journal.
    std::vector<PendingBlock> old;
    std::vector<const PendingBlock *> changed;
    for (const PendingBlock &p : J.pending) {
        if (p.block <= J.diskBlocks) {
            PendingBlock disk{p.block, {}};
            long got = fileRead(J.fd, disk.data, BlockSize, static_cast<int64_t>(p.block - 1) * BlockSize);
            if (got != BlockSize) return storageError("1211: Can't read record %d in recGet()", p.block);
            if (memcmp(disk.data, p.data, BlockSize) == 0) continue;
            old.push_back(disk);
        } else if (p.block > J.blocks || allZero(p.data)) {
            continue;
        }
        changed.push_back(&p);
    }
    if (changed.empty() && J.blocks == J.diskBlocks) {
        J.pending.clear();
        return StorageOk;
    }
    bool journaled = !old.empty() || J.blocks < J.diskBlocks;
    if (journaled) STORAGE_TRY(writeJournal(old));
    if (J.blocks != J.diskBlocks && !fileSetLength(J.fd, static_cast<int64_t>(J.blocks) * BlockSize))
        return withCause(storageError("1224: Can't set the file length to record %d", J.blocks), errno);
    // Ascending order keeps the writes sequential; block 1 (the header) first.
    for (size_t i = 1; i < changed.size(); i++)
        for (size_t k = i; k > 0 && changed[k - 1]->block > changed[k]->block; k--)
            std::swap(changed[k - 1], changed[k]);
    for (const PendingBlock *p : changed) {
        long put = fileWrite(J.fd, p->data, BlockSize, static_cast<int64_t>(p->block - 1) * BlockSize);
        if (put != BlockSize) {
            if (put < 0 && errno == EINVAL) return storageError("1210: Can't lseek record %d in recPut()", p->block);
            return withCause(storageError("1211: Can't write record %d in recPut()", p->block), errno);
        }
    }
    if (!fileSync(J.fd)) return withCause(storageError("1223: Can't sync the file", 0), errno);
    bool grew = J.blocks > J.diskBlocks;
    J.diskBlocks = J.blocks;
    J.pending.clear();
    if (journaled) {
        std::string jp = journalPath(J.path.c_str());
        if (!fileUnlink(jp.c_str())) return storageError("1222: Can't remove the journal", 0);
    }
    if ((journaled || grew) && !fileSyncDir(J.path.c_str()))
        return storageError("1225: Can't sync the directory", 0);
    return StorageOk;
}

void journalBegin() { J.depth++; }

// Drops what the transaction wrote; the file on disk is as before it.
static void abandon(const StorageError &failure) {
    if (!J.failed) J.failed = failure;
    J.pending.clear();
    J.blocks = J.diskBlocks;
}

StorageError journalFailed(StorageError result) {
    if (result && J.depth > 0) abandon(result);
    return result;
}

StorageError journalEnd(StorageError result) {
    if (J.depth <= 0) return J.broken ? J.broken : result;
    if (result) abandon(result);
    if (--J.depth > 0) return J.failed;
    if (J.failed) {
        StorageError failure = J.failed;
        J.failed = StorageOk;
        return failure;
    }
    if (J.broken) return J.broken;
    if (StorageError e = commit()) {
        // Part of it may be on disk, with the journal beside it: only a new
        // open, which rolls it back, may go on from here.
        J.broken = e;
        J.pending.clear();
        J.blocks = J.diskBlocks;
        return e;
    }
    return StorageOk;
}

int journalRecover(int fd, const char *returnPath) {
    // A journal still under its temporary name never reached its commit
    // point: the file was not touched after it was begun.
    std::string writing = journalWritingPath(returnPath);
    if (fileExists(writing.c_str()) && !fileUnlink(writing.c_str())) return -1;
    std::string jp = journalPath(returnPath);
    if (!fileExists(jp.c_str())) return 0;
    int jfd = fileOpen(jp.c_str());
    if (jfd < 0) return -1;
    int64_t len = fileLength(jfd);
    std::vector<uint8_t> image;
    bool readable = len >= JournalHead + JournalTrailer && len <= JournalHead + JournalEntry * 65535L + JournalTrailer;
    if (readable) {
        image.resize(static_cast<size_t>(len));
        if (fileRead(jfd, image.data(), image.size(), 0) != static_cast<long>(len)) {
            fileClose(jfd);
            return -1;
        }
    }
    fileClose(jfd);
    // Under its own name the journal reached its commit point: it was
    // completely written, and the return beside it may be half-written.
    // Whatever check it fails (its length, the count of images that length
    // must match, the CRC-32, the values it holds), it was damaged after
    // that point, and nothing can tell how to mend the return: both files
    // are left as they are, to be examined or restored from a backup.
    if (!readable) return 3;
    size_t n = get16(image.data() + 12);
    size_t body = JournalHead + JournalEntry * n;
    if (image.size() != body + JournalTrailer) return 3;
    uint32_t original = get32(image.data() + 8);
    bool valid = memcmp(image.data(), JournalMagic, 8) == 0 && get32(image.data() + body) == crc32(image.data(), body) &&
                 original % BlockSize == 0 && original / BlockSize <= 65535;
    for (size_t i = 0; valid && i < n; i++) {
        unsigned b = get16(image.data() + JournalHead + JournalEntry * i);
        valid = b >= 1 && b <= original / BlockSize;
    }
    if (!valid) return 3;
    for (size_t i = 0; i < n; i++) {
        const uint8_t *e = image.data() + JournalHead + JournalEntry * i;
        if (fileWrite(fd, e + 2, BlockSize, static_cast<int64_t>(get16(e) - 1) * BlockSize) != BlockSize) return -1;
    }
    if (!fileSetLength(fd, original) || !fileSync(fd)) return -1;
    if (!fileUnlink(jp.c_str()) || !fileSyncDir(jp.c_str())) return -1;
    return 1;
}
