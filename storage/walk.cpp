// The structural walk: the passes over the index, the records, the free
// list and the blocks, each on what the storage operations offer (keySearch,
// keyNext, recordGet, getBlock) and a raw read of the free blocks' links.
//
// Its own messages, beside those of the operations it calls:
//   1240 "Record N held twice"  a block belongs to two owners (two records,
//        a record and a key block, or either and the free list)
//   1241 "Record N lost"        a block that nothing holds: no key block, no
//        record, not on the free list
#include "storage/walk.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "storage/blockfile.h"
#include "storage/keyindex.h"
#include "storage/records.h"

struct WalkState {
    // What holds each block 1..next-1: "" nothing yet, else its owner.
    std::vector<std::string> owner;
    // The index's entries in key order (6 key bytes, first block).
    std::vector<std::string> keys;
};

namespace {

std::string recordName(const std::string &key) {
    char text[32];
    snprintf(text, sizeof text, "record \"%.6s\"", key.c_str());
    return text;
}

// Marks a block as held by owner; a second owner is a fault (faults null:
// a block of a record that failed to read, which only keeps it from
// counting as lost).
void hold(WalkState &s, int block, const std::string &owner, std::vector<WalkFault> *faults) {
    if (block < 1 || static_cast<size_t>(block) >= s.owner.size()) return;
    std::string &o = s.owner[static_cast<size_t>(block)];
    if (!o.empty() && o != owner) {
        if (faults) faults->push_back({owner, storageError("1240: Record %d held twice", block)});
        return;
    }
    o = owner;
}

// The keys of the index through keySearch and keyNext, which check the
// counts, links, loops and order of the key chain.
void walkIndex(WalkState &s, std::vector<WalkFault> &faults) {
    uint8_t entry[KeyEntrySize] = {};  // below every key
    int r;
    StorageError e = keySearch(entry, &r);
    while (!e && r != 1) {
        s.keys.emplace_back(reinterpret_cast<const char *>(entry), KeyEntrySize);
        e = keyNext(entry, &r);
    }
    if (e) faults.push_back({"the key index", e});
}

// The key blocks after block 1, by their links (the index pass has reported
// whatever stops this walk).
void walkKeyBlocks(WalkState &s, std::vector<WalkFault> &faults) {
    hold(s, 1, "the header", &faults);
    uint8_t block[BlockSize];
    int link = get16(ReturnFile.header + HdrKeyLink);
    for (int steps = 0; link != 0 && recLinkValid(link) && steps < recNextBlock(); steps++) {
        hold(s, link, "the key index", &faults);
        if (getBlock(link, block)) break;
        link = get16(block + KeyBlockLink);
    }
}

// Every record read back whole into a buffer of the size the program
// reads it into: the return header "0010" as HeaderRecord, every other
// record as MainRecord. A record stored wider than that fails here as it
// would in the program.
void walkRecords(WalkState &s, std::vector<WalkFault> &faults) {
    std::vector<int32_t> numbers(MaxNumberCount);
    std::vector<char> strings(MaxNumberCount + 1);
    for (const std::string &entry : s.keys) {
        const RecordBuffer &size = entry.compare(0, 5, "0010 ") == 0 ? HeaderRecord : MainRecord;
        RecordBuffer b = {};
        b.numbers = numbers.data();
        b.strings = strings.data();
        b.numberCount = size.numberCount;
        b.stringSize = size.stringSize;
        char name[7];
        memcpy(name, entry.data(), 6);
        name[6] = 0;
        std::string who = recordName(entry);
        int found = 0;
        StorageError e = recordGet(&b, name, &found);
        if (e) faults.push_back({who, e});
        for (int i = 0; i < MaxSubRecords && b.Nextp[i]; i++) hold(s, b.Nextp[i], who, e ? nullptr : &faults);
    }
}

// The free list, whose links are the first two bytes of free blocks (not
// covered by their CRC). The checks at open have refused a list that leaves
// the file, loops or reaches a block in use.
void walkFreeList(WalkState &s, std::vector<WalkFault> &faults) {
    int link = get16(ReturnFile.header + HdrFreeHead);
    for (int steps = 0; link != 0 && recLinkValid(link) && steps < recNextBlock(); steps++) {
        hold(s, link, "the free list", &faults);
        uint8_t w[2];
        if (fileRead(ReturnFile.handle, w, 2, static_cast<int64_t>(link - 1) * BlockSize) != 2) {
            faults.push_back({"the free list", storageError("1211: Can't read record %d in recGet()", link)});
            return;
        }
        link = get16(w);
    }
}

// Every block is held by something. After another fault the owners of
// some blocks are not known, so this pass says nothing then.
void walkLostBlocks(WalkState &s, std::vector<WalkFault> &faults) {
    if (!faults.empty()) return;
    for (size_t b = 2; b < s.owner.size(); b++)
        if (s.owner[b].empty()) faults.push_back({"", storageError("1241: Record %d lost", static_cast<int>(b))});
}

}  // namespace

const std::vector<WalkPass> WalkPasses = {
    {"index", walkIndex},
    {"key blocks", walkKeyBlocks},
    {"records", walkRecords},
    {"free list", walkFreeList},
    {"lost blocks", walkLostBlocks},
};

std::vector<WalkFault> recWalk() {
    std::vector<WalkFault> faults;
    if (!recIsOpen()) return faults;
    WalkState s;
    s.owner.assign(static_cast<size_t>(recNextBlock() > 1 ? recNextBlock() : 1), "");
    for (const WalkPass &p : WalkPasses) p.run(s, faults);
    return faults;
}
