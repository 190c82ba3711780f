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

#include <cstdio>
#include <cstring>

#include "display/box.h"
#include "core/exit.h"
#include "core/state.h"
#include "storage/blockfile.h"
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

// ---- reader ----

static uint8_t getByte() {
    if (SrPos == SrDataAt + SrDataSize) {
        int link = get16(Sr + SrNextAt);
        if (link == 0 || SrIndex + 1 >= MaxSubRecords) recError("1020: U: Insuff sub-rec", 0);
        if (!recLinkValid(link)) recError("1018: G: SrNext %d out of range", link);
        SrRecord->Nextp[++SrIndex] = static_cast<uint16_t>(link);
        getBlock(link, Sr);
        if (Sr[SrSeqAt] != static_cast<uint8_t>(SrSeq)) recError("1023: U: Sub-rec seq err", 0);
        SrSeq++;
        if (memcmp(Sr + SrKeyAt, SrRecord->key.bytes, 6) != 0) recError("1024: U: Unequal key", 0);
        SrPos = SrDataAt;
    }
    return Sr[SrPos++];
}

int GetRec(RecordBuffer *buffer, const char *name) {
    clearRecord(buffer);
    buffer->fetched = 1;
    formatKey(&buffer->key, name);
    uint8_t entry[KeyEntrySize] = {};
    memcpy(entry, buffer->key.bytes, 6);
    if (keySearch(entry) != 0) return 0;
    int first = get16(entry + 6);
    if (!recLinkValid(first)) recError("1019: G: First block %d out of range", first);
    buffer->Nextp[0] = static_cast<uint16_t>(first);
    getBlock(first, Sr);
    if (Sr[SrSeqAt] != '0') recError("1013: G: sub-rec seq err", 0);
    if (memcmp(Sr + SrKeyAt, buffer->key.bytes, 6) != 0) recError("1014: Key error in GetRec()", 0);
    SrRecord = buffer;
    SrSeq = '1';
    SrIndex = 0;
    SrPos = SrDataAt;
    for (;;) {
        uint8_t b = getByte();
        if (b == StreamEnd) break;
        int index = b;
        if (b >= 250) index = getByte() + 250 * (b - 249);
        if (index >= buffer->numberCount) recError("1015: G: Num SS too large", index);
        uint32_t v = 0;
        for (int i = 0; i < 4; i++) v |= static_cast<uint32_t>(getByte()) << (8 * i);
        buffer->numbers[index] = static_cast<int32_t>(v);
    }
    // Text: nothing is ever stored at the last byte, so its NUL survives.
    int last = buffer->stringSize - 1, p = 0;
    for (;;) {
        uint8_t b = getByte();
        if (b == StreamEnd) break;
        if (b == SpaceRun) {
            p += getByte();
            if (p > last) recError("1016: Str SS too large", p);
        } else {
            if (p >= last) recError("1016: Str SS too large", p);
            buffer->strings[p++] = static_cast<char>(b);
        }
    }
    if (get16(Sr + SrNextAt) != 0) recError("1017: G: Final SrNext!=0", 0);
    buffer->exists = 1;
    return 1;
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
static void ensureFirstBlock() {
    RecordBuffer *r = SrRecord;
    if (r->Nextp[0] != 0) return;
    r->Nextp[0] = static_cast<uint16_t>(recAllocate());
    uint8_t entry[KeyEntrySize];
    memcpy(entry, r->key.bytes, 6);
    put16(entry + 6, r->Nextp[0]);
    keyInsert(entry);
}

static void putByte(uint8_t b) {
    if (SrPos == SrDataAt + SrDataSize) {
        RecordBuffer *r = SrRecord;
        ensureFirstBlock();
        if (SrIndex + 1 >= MaxSubRecords) recError("1020: U: Insuff sub-rec", 0);
        if (r->Nextp[SrIndex + 1] == 0) r->Nextp[SrIndex + 1] = static_cast<uint16_t>(recAllocate());
        put16(Sr + SrNextAt, r->Nextp[SrIndex + 1]);
        recPut(r->Nextp[SrIndex], Sr);
        startBlock(SrIndex + 1);
    }
    Sr[SrPos++] = b;
}

static bool isBlank(char c) {
    uint8_t u = static_cast<uint8_t>(c);
    return u == ' ' || u == SpaceRun || u == StreamEnd;
}

// Writes both parts; answers whether anything but the terminators was written.
static bool writeStream(const RecordBuffer *r) {
    bool wrote = false;
    for (int i = 0; i < r->numberCount; i++) {
        uint32_t v = static_cast<uint32_t>(r->numbers[i]);
        if (v == 0) continue;
        if (i < 250) {
            putByte(static_cast<uint8_t>(i));
        } else {
            putByte(static_cast<uint8_t>(249 + i / 250));
            putByte(static_cast<uint8_t>(i % 250));
        }
        for (int k = 0; k < 4; k++) putByte(static_cast<uint8_t>(v >> (8 * k)));
        wrote = true;
    }
    putByte(StreamEnd);
    int length = static_cast<int>(strnlen(r->strings, r->stringSize));
    while (length > 0 && isBlank(r->strings[length - 1])) length--;
    for (int i = 0; i < length;) {
        if (!isBlank(r->strings[i])) {
            putByte(static_cast<uint8_t>(r->strings[i++]));
            wrote = true;
            continue;
        }
        int run = 0;
        while (i < length && isBlank(r->strings[i])) run++, i++;
        while (run >= 3) {
            int n = run > 255 ? 255 : run;
            putByte(SpaceRun);
            putByte(static_cast<uint8_t>(n));
            run -= n;
        }
        while (run-- > 0) putByte(' ');
    }
    putByte(StreamEnd);
    return wrote;
}

void PutRec(RecordBuffer *buffer, int force) {
    if (!buffer->fetched) recError("1030: P: GetRec() not called before PutRec()", 0);
    if (!force && !buffer->modified) return;
    buffer->exists = 1;
    if (buffer->numberCount > MaxNumberCount) recError("1031: P: Num rec too large", buffer->numberCount);
    recBegin();
    SrRecord = buffer;
    startBlock(0);
    bool wrote = writeStream(buffer);
    put16(Sr + SrNextAt, 0);
    int keep;
    if (wrote) {
        ensureFirstBlock();
        memset(Sr + SrPos, StreamFill, static_cast<size_t>(SrDataAt + SrDataSize - SrPos));
        recPut(buffer->Nextp[SrIndex], Sr);
        keep = SrIndex + 1;
    } else {
        if (buffer->Nextp[0] != 0) {
            uint8_t entry[KeyEntrySize] = {};
            memcpy(entry, buffer->key.bytes, 6);
            keyDelete(entry);
        }
        buffer->exists = 0;
        keep = 0;
    }
    for (int j = keep; j < MaxSubRecords; j++) {
        if (buffer->Nextp[j] == 0) continue;
        recFree(buffer->Nextp[j]);
        buffer->Nextp[j] = 0;
    }
    recEnd();
}

void EraRec(RecordBuffer *buffer) {
    if (!buffer->fetched) recError("1051: GetRec() not called before EraRec()", 0);
    if (buffer->Nextp[0] != 0) {
        recBegin();
        uint8_t entry[KeyEntrySize] = {};
        memcpy(entry, buffer->key.bytes, 6);
        if (!keyDelete(entry)) recError("1052: keyDelete() error EraRec()", 0);
        if (get16(entry + 6) != buffer->Nextp[0]) recError("1053: Sr.SrNext!=Nextp[0] in EraRec()", 0);
        for (int j = 0; j < MaxSubRecords && buffer->Nextp[j] != 0; j++) recFree(buffer->Nextp[j]);
        recEnd();
    }
    clearRecord(buffer);
}

void listSelectors(char *output, const char *name) {
    char prefix[8];
    snprintf(prefix, sizeof prefix, "%-5.5s", name);
    uint8_t entry[KeyEntrySize] = {};
    memcpy(entry, prefix, 5);  // entry[5] = NUL: sorts before every key with this prefix
    int n = 0;
    for (int r = keySearch(entry); r <= 0; r = keyNext(entry)) {
        if (memcmp(entry, prefix, 5) != 0) break;  // sorted: no later key has the prefix
        if (n == 26) {
            errorBox("TOO MANY SELECTORS", 1);
            break;
        }
        output[n++] = static_cast<char>(entry[5]);
    }
    output[n] = 0;
}

// ---- opening a return ----

// The name without trailing blanks and controls, with ".T93" added when it
// has no extension; answers whether the extension was added.
static bool returnPath(const char *name, char *path, size_t size) {
    snprintf(path, size - 4, "%s", name);
    size_t n = strlen(path);
    while (n > 0 && static_cast<unsigned char>(path[n - 1]) >= 1 && static_cast<unsigned char>(path[n - 1]) <= 32)
        path[--n] = 0;
    if (strchr(path, '.')) return false;
    memcpy(path + n, ".T93", 5);
    return true;
}

static int opened() {
    addExitCloser(closeReturn);
    return 1;
}

int openReturn(const char *name) {
    char path[sizeof ReturnFile.path];
    bool added = returnPath(name, path, sizeof path);
    if (recOpen(path, 0)) return opened();
    if (ReturnFile.refusal == REC_LOCKED) {
        errorBoxf("File \"%s\" is in use by another program", path);
        return 0;
    }
    if (ReturnFile.refusal == REC_CANT_OPEN) {
        errorBoxf("Can't open file \"%s\"", path);
        return 0;
    }
    if (added) {
        char question[sizeof path + 48];
        snprintf(question, sizeof question, "Tax return file \"%s\" not found, create it", path);
        if (!askYesNo(18, question)) return 0;
    }
    if (recOpen(path, 1)) return opened();
    if (ReturnFile.refusal == REC_LOCKED)
        errorBoxf("File \"%s\" is in use by another program", path);
    else
        errorBoxf("Can't create file \"%s\"", path);
    return 0;
}

int useReturn(const char *name) {
    char path[sizeof ReturnFile.path];
    returnPath(name, path, sizeof path);
    if (ReturnFile.isOpen && ReturnFile.handle != -1 && strcmp(path, ReturnFile.path) == 0) return 1;
    return openReturn(name);
}

void closeReturn() {
    recClose();
    ReturnOpen = 0;
}
