// Return records: the record stream (numeric slots from 0, text positions
// from 1) cut into 245-byte slices in a chain of sub-record blocks, found
// through the key index; GetRec, PutRec, EraRec and opening a return.
//
// Sub-record block (a block file block owned by one record). Must not change:
//   offset  size  meaning
//   0       6     record key: name padded with spaces to 5, then the selector
//   6       1     sequence character: '0' in the first block, then '1', '2', ...
//   7       2     SrNext: the record's next block, 0 in the last block
//   9       245   a slice of the record stream; after its end 0xEE
//   254     2     CRC-16/ARC
//
// Record stream:
//   numeric part: for each non-zero slot in ascending order its index (below
//     250 one byte; i >= 250 two bytes, 249 + i / 250 and i % 250), then the
//     value as 4 bytes little-endian; the part ends with 0xFF.
//   string part: the text area up to its NUL without trailing spaces; a run
//     of 3 or more spaces is 0x1F and a count (at most 255 per pair, a
//     remainder of 1 or 2 stays plain spaces); the part ends with 0xFF.
// Example: record "W010 B" with slot 3 = 2345678 and text "AB   C":
//   block: "W010 B" '0' 00 00 | 03 CE CA 23 00 FF 'A' 'B' 1F 03 'C' FF | 0xEE x 233 | CRC
// The characters 0x1F and 0xFF cannot be stored in the text (they would end
// or garble the stream); the writer stores them as spaces.
#include "storage/records.h"

#include <string.h>

#include <cstdio>
#include <cstring>

#include "storage/blockfile.h"
#include "storage/journal.h"
#include "storage/keyindex.h"

static int32_t MainNumbers[200], MainSavedNumbers[200];
static char MainStrings[1001], MainSavedStrings[1001];
static int32_t SecondNumbers[200], SecondSavedNumbers[200];
static char SecondStrings[1001], SecondSavedStrings[1001];
static int32_t PrintNumbers[200], PrintSavedNumbers[200];
static char PrintStrings[1001], PrintSavedStrings[1001];
static int32_t HeaderNumbers[310];
static char HeaderStrings[513];

RecordBuffer MainRecord = {MainNumbers, MainStrings, MainSavedNumbers, MainSavedStrings, 200, 1001, 0, 0, 0, {}, {}};
RecordBuffer SecondRecord = {SecondNumbers, SecondStrings, SecondSavedNumbers, SecondSavedStrings, 200, 1001, 0, 0, 0,
                             {}, {}};
RecordBuffer PrintRecord = {PrintNumbers, PrintStrings, PrintSavedNumbers, PrintSavedStrings, 200, 1001, 0, 0, 0, {},
                            {}};
RecordBuffer HeaderRecord = {HeaderNumbers, HeaderStrings, nullptr, nullptr, 310, 513, 0, 0, 0, {}, {}};

RecordBuffer *CurrentRecord = &MainRecord;
int32_t *CurrentNumbers = MainNumbers;
char *CurrentStrings = MainStrings;

void setCurrentRecord(RecordBuffer *buffer) {
    CurrentRecord = buffer;
    CurrentNumbers = buffer->numbers;
    CurrentStrings = buffer->strings;
}

void clearRecord(RecordBuffer *buffer) {
    buffer->modified = 0;
    buffer->exists = 0;
    memset(buffer->numbers, 0, sizeof(int32_t) * buffer->numberCount);
    if (buffer->stringSize > 0) {
        memset(buffer->strings, ' ', buffer->stringSize - 1u);
        buffer->strings[buffer->stringSize - 1] = 0;
    }
    memset(buffer->Nextp, 0, sizeof buffer->Nextp);
}

static void formatKey(RecordKey *key, const char *name) {
    char text[8];
    snprintf(text, sizeof text, "%-6.6s", name);
    memcpy(key->bytes, text, 6);
}

// The one block-sized work buffer and position of the reader and writer.
static uint8_t Sr[BlockSize];
static int SrPos;
static int SrIndex;   // index into Nextp of the block in hand
static char SrSeq;    // reader: the sequence character the next block must carry
static RecordBuffer *SrRecord;
static StorageError SrFailure;  // why getByte or putByte answered false

void wipeRecordBuffers() {
    for (RecordBuffer *r : {&MainRecord, &SecondRecord, &PrintRecord, &HeaderRecord}) {
        explicit_bzero(r->numbers, sizeof(int32_t) * r->numberCount);
        explicit_bzero(r->strings, r->stringSize);
        if (r->savedNumbers) explicit_bzero(r->savedNumbers, sizeof(int32_t) * r->numberCount);
        if (r->savedStrings) explicit_bzero(r->savedStrings, r->stringSize);
    }
    explicit_bzero(Sr, sizeof Sr);
}

// ---- reader ----

static bool readFailed(StorageError e) {
    SrFailure = e;
    return false;
}

static bool getByte(uint8_t *b) {
    if (SrPos == SrDataAt + SrDataSize) {
        int link = get16(Sr + SrNextAt);
        if (link == 0 || SrIndex + 1 >= MaxSubRecords) return readFailed(storageError("1020: U: Insuff sub-rec", 0));
        if (!recLinkValid(link)) return readFailed(storageError("1018: G: SrNext %d out of range", link));
        SrRecord->Nextp[++SrIndex] = static_cast<uint16_t>(link);
        if (StorageError e = getBlock(link, Sr)) return readFailed(e);
        if (Sr[SrSeqAt] != static_cast<uint8_t>(SrSeq)) return readFailed(storageError("1023: U: Sub-rec seq err", 0));
        SrSeq++;
        if (memcmp(Sr + SrKeyAt, SrRecord->key.bytes, 6) != 0)
            return readFailed(storageError("1024: U: Unequal key", 0));
        SrPos = SrDataAt;
    }
    *b = Sr[SrPos++];
    return true;
}

#define GET_BYTE(b)                            \
    do {                                       \
        if (!getByte(&(b))) return SrFailure;  \
    } while (0)

static StorageError getRecord(RecordBuffer *buffer, const char *name, int *found) {
    clearRecord(buffer);
    buffer->fetched = 1;
    formatKey(&buffer->key, name);
    uint8_t entry[KeyEntrySize] = {};
    memcpy(entry, buffer->key.bytes, 6);
    int r;
    STORAGE_TRY(keySearch(entry, &r));
    if (r != 0) return StorageOk;
    int first = get16(entry + 6);
    if (!recLinkValid(first)) return storageError("1019: G: First block %d out of range", first);
    buffer->Nextp[0] = static_cast<uint16_t>(first);
    STORAGE_TRY(getBlock(first, Sr));
    if (Sr[SrSeqAt] != '0') return storageError("1013: G: sub-rec seq err", 0);
    if (memcmp(Sr + SrKeyAt, buffer->key.bytes, 6) != 0) return storageError("1014: Key error in GetRec()", 0);
    SrRecord = buffer;
    SrSeq = '1';
    SrIndex = 0;
    SrPos = SrDataAt;
    for (;;) {
        uint8_t b;
        GET_BYTE(b);
        if (b == StreamEnd) break;
        int index = b;
        if (b >= 250) {
            uint8_t low;
            GET_BYTE(low);
            index = low + 250 * (b - 249);
        }
        if (index >= buffer->numberCount) return storageError("1015: G: Num SS too large", index);
        uint32_t v = 0;
        for (int i = 0; i < 4; i++) {
            uint8_t byte;
            GET_BYTE(byte);
            v |= static_cast<uint32_t>(byte) << (8 * i);
        }
        buffer->numbers[index] = static_cast<int32_t>(v);
    }
    // Text: nothing is ever stored at the last byte, so its NUL survives.
    int last = buffer->stringSize - 1, p = 0;
    for (;;) {
        uint8_t b;
        GET_BYTE(b);
        if (b == StreamEnd) break;
        if (b == SpaceRun) {
            uint8_t n;
            GET_BYTE(n);
            p += n;
            if (p > last) return storageError("1016: Str SS too large", p);
        } else {
            if (p >= last) return storageError("1016: Str SS too large", p);
            buffer->strings[p++] = static_cast<char>(b);
        }
    }
    if (get16(Sr + SrNextAt) != 0) return storageError("1017: G: Final SrNext!=0", 0);
    buffer->exists = 1;
    *found = 1;
    return StorageOk;
}

StorageError recordGet(RecordBuffer *buffer, const char *name, int *found) {
    *found = 0;
    return journalFailed(getRecord(buffer, name, found));
}

// ---- writer ----

static void startBlock(int index) {
    memset(Sr, 0, sizeof Sr);
    memcpy(Sr + SrKeyAt, SrRecord->key.bytes, 6);
    Sr[SrSeqAt] = static_cast<uint8_t>('0' + index);
    SrIndex = index;
    SrPos = SrDataAt;
}

// A new record takes its first block and its key entry when the first block
// is about to be written.
static StorageError ensureFirstBlock() {
    RecordBuffer *r = SrRecord;
    if (r->Nextp[0] != 0) return StorageOk;
    int first;
    STORAGE_TRY(recAllocate(&first));
    r->Nextp[0] = static_cast<uint16_t>(first);
    uint8_t entry[KeyEntrySize];
    memcpy(entry, r->key.bytes, 6);
    put16(entry + 6, r->Nextp[0]);
    return keyInsert(entry);
}

static StorageError nextBlock() {
    RecordBuffer *r = SrRecord;
    STORAGE_TRY(ensureFirstBlock());
    if (SrIndex + 1 >= MaxSubRecords) return storageError("1020: U: Insuff sub-rec", 0);
    if (r->Nextp[SrIndex + 1] == 0) {
        int added;
        STORAGE_TRY(recAllocate(&added));
        r->Nextp[SrIndex + 1] = static_cast<uint16_t>(added);
    }
    put16(Sr + SrNextAt, r->Nextp[SrIndex + 1]);
    STORAGE_TRY(recPut(r->Nextp[SrIndex], Sr));
    startBlock(SrIndex + 1);
    return StorageOk;
}

static bool putByte(uint8_t b) {
    if (SrPos == SrDataAt + SrDataSize) {
        if (StorageError e = nextBlock()) {
            SrFailure = e;
            return false;
        }
    }
    Sr[SrPos++] = b;
    return true;
}

#define PUT_BYTE(b)                           \
    do {                                      \
        if (!putByte(b)) return SrFailure;    \
    } while (0)

static bool isBlank(char c) {
    uint8_t u = static_cast<uint8_t>(c);
    return u == ' ' || u == SpaceRun || u == StreamEnd;
}

// Writes both parts; *wrote tells whether anything but the terminators was written.
static StorageError writeStream(const RecordBuffer *r, bool *wrote) {
    *wrote = false;
    for (int i = 0; i < r->numberCount; i++) {
        uint32_t v = static_cast<uint32_t>(r->numbers[i]);
        if (v == 0) continue;
        if (i < 250) {
            PUT_BYTE(static_cast<uint8_t>(i));
        } else {
            PUT_BYTE(static_cast<uint8_t>(249 + i / 250));
            PUT_BYTE(static_cast<uint8_t>(i % 250));
        }
        for (int k = 0; k < 4; k++) PUT_BYTE(static_cast<uint8_t>(v >> (8 * k)));
        *wrote = true;
    }
    PUT_BYTE(StreamEnd);
    int length = static_cast<int>(strnlen(r->strings, r->stringSize));
    while (length > 0 && isBlank(r->strings[length - 1])) length--;
    for (int i = 0; i < length;) {
        if (!isBlank(r->strings[i])) {
            PUT_BYTE(static_cast<uint8_t>(r->strings[i++]));
            *wrote = true;
            continue;
        }
        int run = 0;
        while (i < length && isBlank(r->strings[i])) run++, i++;
        while (run >= 3) {
            int n = run > 255 ? 255 : run;
            PUT_BYTE(SpaceRun);
            PUT_BYTE(static_cast<uint8_t>(n));
            run -= n;
        }
        while (run-- > 0) PUT_BYTE(' ');
    }
    PUT_BYTE(StreamEnd);
    return StorageOk;
}

static StorageError putRecord(RecordBuffer *buffer, int force) {
    if (!buffer->fetched) return storageError("1030: P: GetRec() not called before PutRec()", 0);
    if (!force && !buffer->modified) return StorageOk;
    buffer->exists = 1;
    if (buffer->numberCount > MaxNumberCount) return storageError("1031: P: Num rec too large", buffer->numberCount);
    SrRecord = buffer;
    startBlock(0);
    bool wrote;
    STORAGE_TRY(writeStream(buffer, &wrote));
    put16(Sr + SrNextAt, 0);
    int keep;
    if (wrote) {
        STORAGE_TRY(ensureFirstBlock());
        memset(Sr + SrPos, StreamFill, static_cast<size_t>(SrDataAt + SrDataSize - SrPos));
        STORAGE_TRY(recPut(buffer->Nextp[SrIndex], Sr));
        keep = SrIndex + 1;
    } else {
        if (buffer->Nextp[0] != 0) {
            uint8_t entry[KeyEntrySize] = {};
            memcpy(entry, buffer->key.bytes, 6);
            int removed;
            STORAGE_TRY(keyDelete(entry, &removed));
        }
        buffer->exists = 0;
        keep = 0;
    }
    for (int j = keep; j < MaxSubRecords; j++) {
        if (buffer->Nextp[j] == 0) continue;
        STORAGE_TRY(recFree(buffer->Nextp[j]));
        buffer->Nextp[j] = 0;
    }
    return StorageOk;
}

StorageError recordPut(RecordBuffer *buffer, int force) {
    recBegin();
    return recEnd(putRecord(buffer, force));
}

static StorageError eraseRecord(RecordBuffer *buffer) {
    if (!buffer->fetched) return storageError("1051: GetRec() not called before EraRec()", 0);
    if (buffer->Nextp[0] == 0) return StorageOk;
    uint8_t entry[KeyEntrySize] = {};
    memcpy(entry, buffer->key.bytes, 6);
    int removed;
    STORAGE_TRY(keyDelete(entry, &removed));
    if (!removed) return storageError("1052: keyDelete() error EraRec()", 0);
    if (get16(entry + 6) != buffer->Nextp[0]) return storageError("1053: Sr.SrNext!=Nextp[0] in EraRec()", 0);
    for (int j = 0; j < MaxSubRecords && buffer->Nextp[j] != 0; j++) STORAGE_TRY(recFree(buffer->Nextp[j]));
    return StorageOk;
}

StorageError recordErase(RecordBuffer *buffer) {
    recBegin();
    STORAGE_TRY(recEnd(eraseRecord(buffer)));
    clearRecord(buffer);
    return StorageOk;
}

static StorageError selectors(char *output, const char *name, bool *tooMany) {
    *tooMany = false;
    output[0] = 0;
    char prefix[8];
    snprintf(prefix, sizeof prefix, "%-5.5s", name);
    uint8_t entry[KeyEntrySize] = {};
    memcpy(entry, prefix, 5);  // entry[5] = NUL: sorts before every key with this prefix
    int n = 0, r;
    STORAGE_TRY(keySearch(entry, &r));
    while (r <= 0) {
        if (memcmp(entry, prefix, 5) != 0) break;  // sorted: no later key has the prefix
        if (n == 26) {
            *tooMany = true;
            break;
        }
        output[n++] = static_cast<char>(entry[5]);
        output[n] = 0;
        STORAGE_TRY(keyNext(entry, &r));
    }
    output[n] = 0;
    return StorageOk;
}

StorageError recordSelectors(char *output, const char *name, bool *tooMany) {
    return journalFailed(selectors(output, name, tooMany));
}

// ---- the file of a return ----

bool returnFilePath(const char *name, char *path, size_t size) {
    snprintf(path, size - 4, "%s", name);
    size_t n = strlen(path);
    while (n > 0 && static_cast<unsigned char>(path[n - 1]) >= 1 && static_cast<unsigned char>(path[n - 1]) <= 32)
        path[--n] = 0;
    if (strchr(path, '.')) return false;
    memcpy(path + n, ".T93", 5);
    return true;
}
