// Key index: a chain of key blocks from block 1, each with up to 30 sorted
// 8-byte entries; entry i of a block lies at byte 14 + 8*i.
//
// Key block layout (words little-endian). It must not change:
//   offset  size     meaning
//   0       2        next key block, 0 = last of the chain
//   2       2        entries in this block (0-30)
//   4       10       block 1: the header words of the block file; else unused
//   14      30 x 8   entries: 6 key bytes, then the record's first block (word)
//   254     2        CRC-16/ARC
// Example: block 1 of a return holding only "1040A " in block 2 starts
// 00 00 01 00 00 00 03 00, 6 zero bytes, "1040A " 02 00.
//
// Every walk checks what it reads: a link outside 2..next-1, a count above
// 30, a chain longer than the file or keys out of order are answered with a
// numbered message naming the operation that found it.
#include "storage/keyindex.h"

#include <cstdio>
#include <cstring>

#include "storage/blockfile.h"
#include "storage/journal.h"

static_assert(KeyEntriesAt + KeysPerBlock * KeyEntrySize == BlockPayload, "30 entries fill a key block");

int keyCompare(const uint8_t *a, const uint8_t *b) {
    for (int i = 0; i < KeyLength; i++) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        if (b[i] == 0) return 0;
    }
    return 0;
}

static StorageError keyError(const char *what, const char *op, int number) {
    char format[96];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    snprintf(format, sizeof format, what, op);
#pragma GCC diagnostic pop
    return storageError(format, number);
}

static uint8_t *entryAt(uint8_t *block, int i) { return block + KeyEntriesAt + KeyEntrySize * i; }

static StorageError countOf(const uint8_t *block, int number, int *count) {
    *count = get16(block + KeyBlockCount);
    if (*count > KeysPerBlock) return storageError("1216: Bad key count in record %d", number);
    return StorageOk;
}

// Follows a key link into the key buffer; steps counts the blocks entered
// so that a chain that loops ends after as many blocks as the file has.
static StorageError loadKeyBlock(int link, uint16_t *steps, const char *op, uint8_t **block) {
    if (!recLinkValid(link)) return keyError("1217: Bad key link %%d in %s()", op, link);
    if (++*steps > recNextBlock() - 2) return keyError("1218: Key chain loop at record %%d in %s()", op, link);
    STORAGE_TRY(getBlock(link, ReturnFile.keyBuffer));
    *block = ReturnFile.keyBuffer;
    return StorageOk;
}

// Keys must rise strictly along the whole chain.
struct OrderCheck {
    uint8_t last[KeyLength];
    bool have;
};
static StorageError checkOrder(OrderCheck &o, const uint8_t *key, int number) {
    if (o.have && keyCompare(o.last, key) >= 0) return storageError("1219: Key order error in record %d", number);
    memcpy(o.last, key, KeyLength);
    o.have = true;
    return StorageOk;
}
static OrderCheck CursorOrder;  // the keys visited by keySearch and keyNext

static StorageError search(uint8_t *entry, int *result) {
    BlockFile &f = ReturnFile;
    uint8_t *cur = f.header;
    int number = 1;
    f.keyCursorSteps = 0;
    CursorOrder.have = false;
    *result = 1;
    STORAGE_TRY(journalState());
    for (;;) {
        int count;
        STORAGE_TRY(countOf(cur, number, &count));
        for (int i = 0; i < count; i++) {
            uint8_t *e = entryAt(cur, i);
            STORAGE_TRY(checkOrder(CursorOrder, e, number));
            int r = keyCompare(entry, e);
            if (r <= 0) {
                f.keyCursorBlock = cur;
                f.keyCursorNumber = static_cast<uint16_t>(number);
                f.keyCursorEntry = static_cast<int16_t>(i);
                memcpy(entry, e, KeyEntrySize);
                *result = r;
                return StorageOk;
            }
        }
        int link = get16(cur + KeyBlockLink);
        if (link == 0) {
            f.keyCursorBlock = cur;
            f.keyCursorNumber = static_cast<uint16_t>(number);
            f.keyCursorEntry = static_cast<int16_t>(count);
            return StorageOk;
        }
        STORAGE_TRY(loadKeyBlock(link, &f.keyCursorSteps, "keySearch", &cur));
        number = link;
    }
}

static StorageError next(uint8_t *entry, int *result) {
    BlockFile &f = ReturnFile;
    uint8_t *cur = f.keyCursorBlock ? f.keyCursorBlock : f.header;
    int number = f.keyCursorNumber ? f.keyCursorNumber : 1;
    int index = f.keyCursorEntry;
    *result = 1;
    for (;;) {
        int count;
        STORAGE_TRY(countOf(cur, number, &count));
        if (index + 1 < count) {
            index++;
            f.keyCursorEntry = static_cast<int16_t>(index);
            uint8_t *e = entryAt(cur, index);
            STORAGE_TRY(checkOrder(CursorOrder, e, number));
            memcpy(entry, e, KeyEntrySize);
            *result = 0;
            return StorageOk;
        }
        int link = get16(cur + KeyBlockLink);
        if (link == 0) {
            f.keyCursorEntry = static_cast<int16_t>(count);
            return StorageOk;
        }
        STORAGE_TRY(loadKeyBlock(link, &f.keyCursorSteps, "keyNext", &cur));
        number = link;
        f.keyCursorBlock = cur;
        f.keyCursorNumber = static_cast<uint16_t>(number);
        index = -1;
        f.keyCursorEntry = -1;
    }
}

StorageError keySearch(uint8_t *entry, int *result) { return journalFailed(search(entry, result)); }

StorageError keyNext(uint8_t *entry, int *result) { return journalFailed(next(entry, result)); }

static StorageError insertEntry(const uint8_t *newEntry) {
    BlockFile &f = ReturnFile;
    uint8_t carried[KeyEntrySize];
    memcpy(carried, newEntry, KeyEntrySize);
    uint8_t *cur = f.header;
    int number = 1;
    uint16_t steps = 0;
    OrderCheck order = {{}, false};
    for (;;) {
        int count;
        STORAGE_TRY(countOf(cur, number, &count));
        bool shifting = false;
        for (int i = 0; i < count; i++) {
            uint8_t *e = entryAt(cur, i);
            STORAGE_TRY(checkOrder(order, e, number));
            int r = keyCompare(carried, e);
            if (r == 0) {
                memcpy(e, carried, KeyEntrySize);
                return recPut(number, cur);
            }
            if (r < 0) shifting = true;
            if (shifting) {
                uint8_t t[KeyEntrySize];
                memcpy(t, e, KeyEntrySize);
                memcpy(e, carried, KeyEntrySize);
                memcpy(carried, t, KeyEntrySize);
            }
        }
        int link = get16(cur + KeyBlockLink);
        if (count < KeysPerBlock && (shifting || link == 0)) {
            memcpy(entryAt(cur, count), carried, KeyEntrySize);
            put16(cur + KeyBlockCount, static_cast<unsigned>(count + 1));
            return recPut(number, cur);
        }
        if (link != 0) {
            if (shifting) STORAGE_TRY(recPut(number, cur));
            STORAGE_TRY(loadKeyBlock(link, &steps, "keyInsert", &cur));
            number = link;
            continue;
        }
        // Full and last: a new key block takes the carried entry.
        int added;
        STORAGE_TRY(recAllocate(&added));
        put16(cur + KeyBlockLink, static_cast<unsigned>(added));
        STORAGE_TRY(recPut(number, cur));
        cur = f.keyBuffer;
        memset(cur, 0, BlockSize);
        number = added;
    }
}

StorageError keyInsert(const uint8_t *newEntry) {
    recBegin();
    return recEnd(insertEntry(newEntry));
}

static StorageError deleteEntry(uint8_t *entry, int *removed) {
    BlockFile &f = ReturnFile;
    uint8_t *cur = f.header;
    int number = 1, previous = 0;
    uint16_t steps = 0;
    OrderCheck order = {{}, false};
    bool found = false;
    for (;;) {
        int count;
        STORAGE_TRY(countOf(cur, number, &count));
        for (int i = 0; i < count; i++) {
            uint8_t *e = entryAt(cur, i);
            STORAGE_TRY(checkOrder(order, e, number));
            if (found) {
                memcpy(entryAt(cur, i - 1), e, KeyEntrySize);
            } else if (keyCompare(entry, e) == 0) {
                memcpy(entry, e, KeyEntrySize);
                found = true;
            }
        }
        if (found) {
            *removed = 1;
            put16(cur + KeyBlockCount, static_cast<unsigned>(count - 1));
            if (count - 1 > 0 || number == 1) return recPut(number, cur);
            // a later block became empty: unlink and free it
            int link = get16(cur + KeyBlockLink);
            uint8_t *prev = f.header;
            if (previous != 1) {
                STORAGE_TRY(getBlock(previous, f.keyBuffer));
                prev = f.keyBuffer;
            }
            put16(prev + KeyBlockLink, static_cast<unsigned>(link));
            STORAGE_TRY(recPut(previous, prev));
            return recFree(number);
        }
        int link = get16(cur + KeyBlockLink);
        if (link == 0) return StorageOk;
        previous = number;
        STORAGE_TRY(loadKeyBlock(link, &steps, "keyDelete", &cur));
        number = link;
    }
}

StorageError keyDelete(uint8_t *entry, int *removed) {
    *removed = 0;
    recBegin();
    return recEnd(deleteEntry(entry, removed));
}
