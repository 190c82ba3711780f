// The check at open of a return (256-byte blocks numbered from 1, block n
// at byte (n-1)*256): from one read of the whole file, the key chain from
// block 1, each key's record chain and the free list are walked, and every
// block must be reached exactly once. Damage that the CRCs cannot see (a
// key count cut with the CRC written anew, a cleared link, a renamed key)
// would otherwise drop records without a word: a file that holds records
// never opens as an empty return.
//
// Faults in the order they are looked for, each answered with its own
// numbered message (storage/FORMAT.md, "Checks at open"):
//   key chain    1217 link outside the file, 1218 loop, 1228 a block that
//                something else holds, 1212 CRC, 1216 count above 30,
//                1229 a later key block with no entry or an entry counted
//                that was never written, 1230 a NUL in a key, 1219 order,
//                1231 a key that names no record, 1232 a selector its form
//                cannot have
//   records      1019 first block outside the file, 1018 link outside the
//                file, 1228 a block that something else holds, 1212 CRC,
//                1013/1014 first block's sequence/key, 1023/1024 later
//                block's sequence/key, 1020 more than 30 blocks
//   free list    1311 link outside the file, 1313 into a block in use,
//                1309 loop
//   afterwards   1229 a count that leaves out an entry still naming its
//                record, 1227 a block that nothing reaches
#include "storage/opencheck.h"

#include <string.h>

#include <cstring>
#include <vector>

#include "platform/files.h"
#include "storage/blockfile.h"
#include "storage/keyindex.h"
#include "storage/records.h"

namespace {

// The records this program keeps (name padded to 5) and the selectors
// their forms may have: a blank for a form a return holds once, a letter
// for an instance, T or S for the taxpayer's or the spouse's copy.
enum Selectors : uint8_t { ONCE, LETTERS, PERSONS };
struct KnownRecord {
    char name[6];
    Selectors selectors;
};
constexpr KnownRecord KnownRecords[] = {
    {"0010 ", ONCE},    {"1040A", ONCE},    {"1040B", ONCE},    {"2106A", PERSONS}, {"2119A", ONCE},
    {"2441A", ONCE},    {"3903A", ONCE},    {"4137A", PERSONS}, {"4562A", LETTERS}, {"4562B", LETTERS},
    {"4562C", LETTERS}, {"6251A", ONCE},    {"8606A", PERSONS}, {"8615A", ONCE},    {"8829A", LETTERS},
    {"A010 ", ONCE},    {"B010 ", ONCE},    {"B020 ", ONCE},    {"B030 ", ONCE},    {"C010 ", LETTERS},
    {"CALC ", ONCE},    {"D010 ", ONCE},    {"D020 ", ONCE},    {"D030 ", ONCE},    {"D060 ", ONCE},
    {"E010 ", LETTERS}, {"E020 ", ONCE},    {"E030 ", ONCE},    {"E040 ", ONCE},    {"E050 ", ONCE},
    {"F010 ", LETTERS}, {"O010 ", ONCE},    {"R010 ", ONCE},    {"S010 ", PERSONS}, {"W010 ", LETTERS},
    {"W012 ", ONCE},    {"W020 ", ONCE},    {"W030 ", ONCE},    {"W040 ", ONCE},    {"W050 ", ONCE},
    {"W060 ", ONCE},    {"W080 ", ONCE},    {"W090 ", LETTERS},
};

enum Use : uint8_t { UNREACHED, HEADER, KEY, RECORD, FREE };

struct Walk {
    std::vector<uint8_t> file;  // return data: wiped before it is freed
    std::vector<uint8_t> use;
    int next = 0;
    const uint8_t *at(int b) const { return file.data() + static_cast<size_t>(b - 1) * BlockSize; }
    bool inside(int b) const { return b >= 2 && b < next; }
    bool crcRight(int b) const { return crc16Arc(at(b), BlockPayload) == get16(at(b) + BlockPayload); }
    ~Walk() {
        if (!file.empty()) explicit_bzero(file.data(), file.size());
    }
};

// An entry past a key block's count: what keyDelete leaves behind, or an
// entry that a count cut too low left out.
struct LeftOut {
    int keyBlock, count;
    uint8_t entry[KeyEntrySize];
};

// The key as text for a message: bytes that cannot be shown become "?".
void keyText(const uint8_t *key, char out[7]) {
    for (int i = 0; i < KeyLength; i++) out[i] = key[i] >= 32 && key[i] < 127 && key[i] != '"' ? static_cast<char>(key[i]) : '?';
    out[6] = 0;
}

StorageError keyFault(const char *format, const uint8_t *key, int block) {
    char text[7];
    keyText(key, text);
    return storageErrorText2(format, text, block, 0);
}

bool allZero(const uint8_t *p, int n) {
    for (int i = 0; i < n; i++)
        if (p[i]) return false;
    return true;
}

StorageError walkRecord(Walk &w, const uint8_t *entry) {
    int rb = get16(entry + KeyLength);
    if (!w.inside(rb)) return storageError("1019: G: First block %d out of range", rb);
    for (int seq = 0; rb != 0; seq++) {
        if (seq >= MaxSubRecords) return storageError("1020: U: Insuff sub-rec", 0);
        if (!w.inside(rb)) return storageError("1018: G: SrNext %d out of range", rb);
        if (w.use[static_cast<size_t>(rb)] != UNREACHED)
            return storageError("1228: Block %d is reached twice in recOpen()", rb);
        if (!w.crcRight(rb)) return storageError("1212: CRC error in record %d in recGet()", rb);
        const uint8_t *r = w.at(rb);
        if (r[SrSeqAt] != '0' + seq)
            return storageError(seq == 0 ? "1013: G: sub-rec seq err" : "1023: U: Sub-rec seq err", 0);
        if (memcmp(r + SrKeyAt, entry, KeyLength) != 0)
            return storageError(seq == 0 ? "1014: Key error in GetRec()" : "1024: U: Unequal key", 0);
        w.use[static_cast<size_t>(rb)] = RECORD;
        rb = get16(r + SrNextAt);
    }
    return StorageOk;
}

StorageError walkIndex(Walk &w, std::vector<LeftOut> &leftOut) {
    uint8_t last[KeyLength];
    bool haveLast = false;
    for (int kb = 1;;) {
        const uint8_t *k = w.at(kb);
        int count = get16(k + KeyBlockCount);
        if (count > KeysPerBlock) return storageError("1216: Bad key count in record %d", kb);
        if (kb != 1 && count == 0)
            return storageError2("1229: Key count %d in record %d is wrong in recOpen()", count, kb);
        for (int i = 0; i < KeysPerBlock; i++) {
            const uint8_t *e = k + KeyEntriesAt + KeyEntrySize * i;
            if (i >= count) {
                if (!allZero(e, KeyEntrySize)) {
                    LeftOut l = {kb, count, {}};
                    memcpy(l.entry, e, KeyEntrySize);
                    leftOut.push_back(l);
                }
                continue;
            }
            if (allZero(e, KeyEntrySize))
                return storageError2("1229: Key count %d in record %d is wrong in recOpen()", count, kb);
            KeyKind kind = recordKeyKind(e);
            if (kind == KEY_HAS_NUL) return storageError("1230: Key with a NUL in record %d in recOpen()", kb);
            if (haveLast && keyCompare(last, e) >= 0) return storageError("1219: Key order error in record %d", kb);
            memcpy(last, e, KeyLength);
            haveLast = true;
            if (kind == KEY_NO_RECORD) return keyFault("1231: Key \"%s\" in record %d names no record", e, kb);
            if (kind == KEY_BAD_SELECTOR)
                return keyFault("1232: Key \"%s\" in record %d has a wrong selector", e, kb);
            STORAGE_TRY(walkRecord(w, e));
        }
        int link = get16(k + KeyBlockLink);
        if (link == 0) return StorageOk;
        if (!w.inside(link)) return storageError("1217: Bad key link %d in recOpen()", link);
        if (w.use[static_cast<size_t>(link)] == KEY)
            return storageError("1218: Key chain loop at record %d in recOpen()", link);
        if (w.use[static_cast<size_t>(link)] != UNREACHED)
            return storageError("1228: Block %d is reached twice in recOpen()", link);
        if (!w.crcRight(link)) return storageError("1212: CRC error in record %d in recGet()", link);
        w.use[static_cast<size_t>(link)] = KEY;
        kb = link;
    }
}

StorageError walkFreeList(Walk &w) {
    for (int link = get16(w.at(1) + HdrFreeHead); link != 0; link = get16(w.at(link))) {
        if (!w.inside(link)) return storageError("1311: Bad free list link %d in recOpen()", link);
        uint8_t u = w.use[static_cast<size_t>(link)];
        if (u == FREE) return storageError("1309: Free list loop at record %d in recOpen()", link);
        if (u != UNREACHED) return storageError("1313: Free list link %d into a block in use in recOpen()", link);
        w.use[static_cast<size_t>(link)] = FREE;
    }
    return StorageOk;
}

}  // namespace

KeyKind recordKeyKind(const uint8_t *key) {
    for (int i = 0; i < KeyLength; i++)
        if (key[i] == 0) return KEY_HAS_NUL;
    for (const KnownRecord &r : KnownRecords) {
        if (memcmp(key, r.name, 5) != 0) continue;
        uint8_t s = key[5];
        bool fits = r.selectors == ONCE ? s == ' ' : r.selectors == LETTERS ? s >= 'A' && s <= 'Z' : s == 'T' || s == 'S';
        return fits ? KEY_OF_RECORD : KEY_BAD_SELECTOR;
    }
    return KEY_NO_RECORD;
}

StorageError recCheckOpened() {
    Walk w;
    w.next = recNextBlock();
    if (w.next < 2) return storageError("1215: Bad block count %d in recOpen()", w.next);
    int64_t length = static_cast<int64_t>(w.next - 1) * BlockSize;
    w.file.resize(static_cast<size_t>(length));
    if (fileRead(ReturnFile.handle, w.file.data(), w.file.size(), 0) != static_cast<long>(length))
        return storageError("1214: File length doesn't match record count %d in recOpen()", w.next - 1);
    memcpy(w.file.data(), ReturnFile.header, BlockSize);  // block 1 as the program holds it
    w.use.assign(static_cast<size_t>(w.next), UNREACHED);
    w.use[1] = HEADER;
    std::vector<LeftOut> leftOut;
    STORAGE_TRY(walkIndex(w, leftOut));
    STORAGE_TRY(walkFreeList(w));
    // An entry past the count whose record nothing else reaches: the count
    // was cut, and the record would be lost.
    for (const LeftOut &l : leftOut) {
        int rb = get16(l.entry + KeyLength);
        if (!w.inside(rb) || w.use[static_cast<size_t>(rb)] != UNREACHED || !w.crcRight(rb)) continue;
        const uint8_t *r = w.at(rb);
        if (r[SrSeqAt] == '0' && memcmp(r + SrKeyAt, l.entry, KeyLength) == 0)
            return storageError2("1229: Key count %d in record %d is wrong in recOpen()", l.count,
                                 l.keyBlock);
    }
    for (int b = 2; b < w.next; b++)
        if (w.use[static_cast<size_t>(b)] == UNREACHED)
            return storageError("1227: Block %d is reached by nothing in recOpen()", b);
    return StorageOk;
}
