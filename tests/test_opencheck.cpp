// The check of a return at open: a maximal return (three key blocks, a
// record of many blocks, instances of every kind, a free list) damaged in
// its structure with every CRC written anew, so that only the check can
// see it; each damage is refused with its own numbered message and the
// file is left as it is. Blocks are 256 bytes numbered from 1.
#include <algorithm>
#include <map>

#include "storage/opencheck.h"
#include "tests/storage_check.h"
#include "tests/test_storage_fixture.h"

namespace {

constexpr const char *Ret = "MAX.T93";

// ---- the stored file read from its bytes (layout of storage/FORMAT.md) ----

unsigned w16(const std::vector<uint8_t> &f, size_t at) { return f.at(at) | (f.at(at + 1) << 8); }
size_t base(int b) { return static_cast<size_t>(b - 1) * 256; }

// The key blocks in chain order, block 1 first.
std::vector<int> keyBlocks(const std::vector<uint8_t> &f) {
    std::vector<int> chain;
    for (int kb = 1; kb != 0 && chain.size() < 100; kb = static_cast<int>(w16(f, base(kb)))) chain.push_back(kb);
    return chain;
}
struct Where {
    int keyBlock = 0, index = -1;
    size_t at = 0;  // byte offset of the entry in the file
};
Where entryOf(const std::vector<uint8_t> &f, const std::string &key) {
    for (int kb : keyBlocks(f))
        for (unsigned i = 0; i < w16(f, base(kb) + 2); i++) {
            size_t e = base(kb) + 14 + 8 * i;
            if (std::string(f.begin() + static_cast<long>(e), f.begin() + static_cast<long>(e) + 6) == key)
                return Where{kb, static_cast<int>(i), e};
        }
    return {};
}
std::vector<int> chainOf(const std::vector<uint8_t> &f, const std::string &key) {
    std::vector<int> blocks;
    Where w = entryOf(f, key);
    if (w.index < 0) return blocks;
    for (int b = static_cast<int>(w16(f, w.at + 6)); b != 0 && blocks.size() < 40; b = static_cast<int>(w16(f, base(b) + 7)))
        blocks.push_back(b);
    return blocks;
}
std::vector<int> freeBlocks(const std::vector<uint8_t> &f) {
    std::vector<int> blocks;
    for (int b = static_cast<int>(w16(f, 4)); b != 0 && blocks.size() < 100; b = static_cast<int>(w16(f, base(b))))
        blocks.push_back(b);
    return blocks;
}
// The keys held by a key block.
std::vector<std::string> keysIn(const std::vector<uint8_t> &f, int kb) {
    std::vector<std::string> keys;
    for (unsigned i = 0; i < w16(f, base(kb) + 2); i++) {
        size_t e = base(kb) + 14 + 8 * i;
        keys.emplace_back(f.begin() + static_cast<long>(e), f.begin() + static_cast<long>(e) + 6);
    }
    return keys;
}

std::string msg(const char *format, int a, int b = 0) {
    char t[128];
    snprintf(t, sizeof t, format, a, b);
    return t;
}

// The maximal return as the program would store it: the header, Form 1040
// page 1 filled to its last slot and character (many blocks), 26 W-2s,
// instances of the letter and the person kinds, more than 80 keys in all
// (three key blocks), and two W-2s erased again (a free list of two).
void buildMaximalReturn() {
    FileSyncEnabled = false;
    ASSERT_EQ(opened(Ret, 1), 1);
    auto put = [](RecordBuffer *r, const std::string &key, int32_t seed, bool full) {
        GetRec(r, key.c_str());
        int slots = full ? r->numberCount : 3;
        for (int i = 0; i < slots; i++) r->numbers[i] = seed * 1000 + i + 1;
        int chars = full ? r->stringSize - 1 : 12;
        for (int i = 0; i < chars; i++) r->strings[i] = static_cast<char>('A' + (i + seed) % 26);
        PutRec(r, 1);
    };
    put(&HeaderRecord, "0010", 1, true);
    put(&MainRecord, "1040A", 2, true);
    put(&MainRecord, "1040B", 3, false);
    for (char c = 'A'; c <= 'Z'; c++) put(&MainRecord, std::string("W010 ") + c, c, false);
    for (char c = 'A'; c <= 'L'; c++) put(&MainRecord, std::string("C010 ") + c, c, false);
    for (char c = 'A'; c <= 'L'; c++) put(&MainRecord, std::string("E010 ") + c, c, false);
    for (char c = 'A'; c <= 'L'; c++) put(&MainRecord, std::string("F010 ") + c, c, false);
    for (char c = 'A'; c <= 'L'; c++) put(&MainRecord, std::string("4562A") + c, c, false);
    for (const char *k : {"2106AS", "2106AT", "4137AT", "S010 T", "W012  ", "CALC  "}) put(&MainRecord, k, 7, false);
    for (const char *k : {"W010 M", "W010 N"}) {
        GetRec(&MainRecord, k);
        EraRec(&MainRecord);
    }
    recClose();
}

class OpenCheck : public Storage {
  protected:
    std::vector<uint8_t> sound;
    void SetUp() override {
        Storage::SetUp();
        buildMaximalReturn();
        sound = readAll(Ret);
        ASSERT_GE(keyBlocks(sound).size(), 3u) << "the index spans three key blocks";
        ASSERT_GE(chainOf(sound, "1040A ").size(), 8u) << "a record of many blocks";
        ASSERT_EQ(freeBlocks(sound).size(), 2u);
        ASSERT_TRUE(storagecheck::structureSound(sound));
    }
    void TearDown() override {
        FileSyncEnabled = true;
        Storage::TearDown();
    }
    // The open as the program makes it: the block file's checks, then the
    // check of the whole structure.
    static StorageError openChecked() {
        int isOpen = 0;
        STORAGE_TRY(recOpen(Ret, 0, &isOpen));
        if (!isOpen) return storageError("9999: not opened %d", 0);
        StorageError e = recCheckOpened();
        recClose();
        return e;
    }
};

}  // namespace

TEST_F(OpenCheck, SoundMaximalReturnOpensWithEveryRecord) {
    EXPECT_EQ(failureOf(openChecked()), "");
    ASSERT_EQ(openReturn("MAX"), 1);
    ASSERT_EQ(GetRec(&MainRecord, "1040A"), 1);
    EXPECT_EQ(MainRecord.numbers[199], 2 * 1000 + 200);
    ASSERT_EQ(GetRec(&MainRecord, "W010 Z"), 1);
    EXPECT_EQ(GetRec(&MainRecord, "W010 M"), 0);
    char sel[27];
    listSelectors(sel, "W010");
    EXPECT_STREQ(sel, "ABCDEFGHIJKLOPQRSTUVWXYZ");
    closeReturn();
    EXPECT_EQ(readAll(Ret), sound) << "the check writes nothing";
}

// ---- damage that every CRC agrees with ----

struct Damage {
    const char *name;
    // Changes the file's bytes (every CRC is written anew afterwards) and
    // answers the message the open must give.
    std::function<std::string(std::vector<uint8_t> &)> plant;
};

void PrintTo(const Damage &d, std::ostream *os) { *os << d.name; }

class DamagedMaximalReturn : public OpenCheck, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedMaximalReturn, IsRefusedAtOpenWithItsMessage) {
    std::vector<uint8_t> f = sound;
    std::string expected = GetParam().plant(f);
    // Every block that is not free gets a right CRC again: only the check
    // of the structure can see the damage.
    std::vector<int> free = freeBlocks(f);
    for (int b = 1; static_cast<size_t>(b) * 256 <= f.size(); b++)
        if (std::find(free.begin(), free.end(), b) == free.end())
            put16(f.data() + base(b) + 254, crc16Arc(f.data() + base(b), 254));
    writeAll(Ret, f);
    EXPECT_EQ(failureOf(openChecked()), expected);
    EXPECT_FALSE(recIsOpen());
    EXPECT_EQ(readAll(Ret), f) << "the damaged file is left as it is";
    EXPECT_FALSE(fileExists(journalPath(Ret).c_str()));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedMaximalReturn,
    ::testing::Values(
        // counts
        Damage{"HeaderKeyCountCutToZero",
               [](std::vector<uint8_t> &f) {
                   put16(f.data() + 2, 0);
                   return msg("1229: Key count %d in record %d is wrong in recOpen()", 0, 1);
               }},
        Damage{"LastKeyBlockCountCutByOne",
               [](std::vector<uint8_t> &f) {
                   int kb = keyBlocks(f).back();
                   unsigned count = w16(f, base(kb) + 2);
                   put16(f.data() + base(kb) + 2, count - 1);
                   return msg("1229: Key count %d in record %d is wrong in recOpen()",
                              static_cast<int>(count - 1), kb);
               }},
        Damage{"LastKeyBlockCountRaisedPastItsEntries",
               [](std::vector<uint8_t> &f) {
                   int kb = keyBlocks(f).back();
                   unsigned count = w16(f, base(kb) + 2);
                   EXPECT_LT(count, 30u);
                   memset(f.data() + base(kb) + 14 + 8 * count, 0, 8);  // an entry never written
                   put16(f.data() + base(kb) + 2, count + 1);
                   return msg("1229: Key count %d in record %d is wrong in recOpen()",
                              static_cast<int>(count + 1), kb);
               }},
        Damage{"SecondKeyBlockCountZero",
               [](std::vector<uint8_t> &f) {
                   int kb = keyBlocks(f)[1];
                   put16(f.data() + base(kb) + 2, 0);
                   return msg("1229: Key count %d in record %d is wrong in recOpen()", 0, kb);
               }},
        // links
        Damage{"HeaderKeyLinkCleared",
               [](std::vector<uint8_t> &f) {
                   // the later key blocks and their records: the lowest of them is reported
                   std::vector<int> lost;
                   std::vector<int> chain = keyBlocks(f);
                   for (size_t i = 1; i < chain.size(); i++) {
                       lost.push_back(chain[i]);
                       for (const std::string &k : keysIn(f, chain[i]))
                           for (int b : chainOf(f, k)) lost.push_back(b);
                   }
                   put16(f.data() + 0, 0);
                   return msg("1227: Block %d is reached by nothing in recOpen()", *std::min_element(lost.begin(), lost.end()));
               }},
        Damage{"KeyLinkIntoARecordOfBlock1",
               [](std::vector<uint8_t> &f) {
                   int r = chainOf(f, keysIn(f, 1).front())[0];
                   put16(f.data() + 0, static_cast<unsigned>(r));
                   return msg("1228: Block %d is reached twice in recOpen()", r);
               }},
        Damage{"KeyChainLoopsBackToTheSecondKeyBlock",
               [](std::vector<uint8_t> &f) {
                   std::vector<int> chain = keyBlocks(f);
                   put16(f.data() + base(chain.back()), static_cast<unsigned>(chain[1]));
                   return msg("1218: Key chain loop at record %d in recOpen()", chain[1]);
               }},
        Damage{"RecordLinkCleared",
               [](std::vector<uint8_t> &f) {
                   std::vector<int> c = chainOf(f, "1040A ");
                   put16(f.data() + base(c[2]) + 7, 0);
                   int lowest = *std::min_element(c.begin() + 3, c.end());
                   return msg("1227: Block %d is reached by nothing in recOpen()", lowest);
               }},
        Damage{"RecordLinkIntoAnotherRecord",
               [](std::vector<uint8_t> &f) {
                   std::vector<int> c = chainOf(f, "1040A ");
                   int other = chainOf(f, "0010  ")[0];  // a record walked before it
                   put16(f.data() + base(c.back()) + 7, static_cast<unsigned>(other));
                   return msg("1228: Block %d is reached twice in recOpen()", other);
               }},
        Damage{"TwoKeysNameOneBlock",
               [](std::vector<uint8_t> &f) {
                   int a = chainOf(f, "W010 A")[0];
                   put16(f.data() + entryOf(f, "W010 B").at + 6, static_cast<unsigned>(a));
                   return msg("1228: Block %d is reached twice in recOpen()", a);
               }},
        Damage{"RecordLinkOutsideTheFile",
               [](std::vector<uint8_t> &f) {
                   std::vector<int> c = chainOf(f, "1040A ");
                   int past = static_cast<int>(f.size() / 256) + 1;
                   put16(f.data() + base(c[1]) + 7, static_cast<unsigned>(past));
                   return msg("1018: G: SrNext %d out of range", past);
               }},
        // keys
        Damage{"KeyHoldsANul",
               [](std::vector<uint8_t> &f) {
                   Where w = entryOf(f, "1040B ");
                   f[w.at + 5] = 0;
                   return msg("1230: Key with a NUL in record %d in recOpen()", w.keyBlock);
               }},
        Damage{"KeyRenamedToNoRecordOfTheProgram",
               [](std::vector<uint8_t> &f) {
                   Where w = entryOf(f, "0010  ");
                   memcpy(f.data() + w.at, "0011  ", 6);
                   for (int b : chainOf(f, "0011  ")) memcpy(f.data() + base(b), "0011  ", 6);
                   return msg("1231: Key \"0011  \" in record %d names no record", w.keyBlock);
               }},
        Damage{"PersonFormRenamedToALetter",
               [](std::vector<uint8_t> &f) {
                   Where w = entryOf(f, "4137AT");
                   for (int b : chainOf(f, "4137AT")) f[base(b) + 5] = 'G';
                   f[w.at + 5] = 'G';
                   return msg("1232: Key \"4137AG\" in record %d has a wrong selector",
                              w.keyBlock);
               }},
        Damage{"SingleFormGivenASelector",
               [](std::vector<uint8_t> &f) {
                   Where w = entryOf(f, "1040B ");
                   for (int b : chainOf(f, "1040B ")) f[base(b) + 5] = 'A';
                   f[w.at + 5] = 'A';
                   return msg("1232: Key \"1040BA\" in record %d has a wrong selector",
                              w.keyBlock);
               }},
        Damage{"KeysOutOfOrder",
               [](std::vector<uint8_t> &f) {
                   Where w = entryOf(f, "W010 C");
                   f[w.at + 5] = 'A';  // a second "W010 A"
                   return msg("1219: Key order error in record %d", w.keyBlock);
               }},
        // sequence and record keys
        Damage{"FirstBlockSequenceChanged",
               [](std::vector<uint8_t> &f) {
                   f[base(chainOf(f, "W010 D")[0]) + 6] = '1';
                   return std::string("1013: G: sub-rec seq err");
               }},
        Damage{"LaterBlockSequenceChanged",
               [](std::vector<uint8_t> &f) {
                   f[base(chainOf(f, "1040A ")[4]) + 6] = '7';
                   return std::string("1023: U: Sub-rec seq err");
               }},
        Damage{"LaterBlockKeyChanged",
               [](std::vector<uint8_t> &f) {
                   f[base(chainOf(f, "1040A ")[3]) + 4] = 'B';
                   return std::string("1024: U: Unequal key");
               }},
        // free list
        Damage{"FreeListHeadCleared",
               [](std::vector<uint8_t> &f) {
                   std::vector<int> free = freeBlocks(f);
                   put16(f.data() + 4, 0);
                   return msg("1227: Block %d is reached by nothing in recOpen()", *std::min_element(free.begin(), free.end()));
               }},
        Damage{"FreeListCutAfterItsFirstBlock",
               [](std::vector<uint8_t> &f) {
                   std::vector<int> free = freeBlocks(f);
                   put16(f.data() + base(free[0]), 0);
                   return msg("1227: Block %d is reached by nothing in recOpen()", free[1]);
               }},
        Damage{"FreeListIntoAKeyBlock",
               [](std::vector<uint8_t> &f) {
                   int kb = keyBlocks(f)[1];
                   put16(f.data() + base(freeBlocks(f)[1]), static_cast<unsigned>(kb));
                   return msg("1313: Free list link %d into a block in use in recOpen()", kb);
               }},
        // a block added that nothing holds
        Damage{"SpareBlockAppended",
               [](std::vector<uint8_t> &f) {
                   int added = static_cast<int>(f.size() / 256) + 1;
                   f.resize(f.size() + 256, 0);
                   put16(f.data() + 6, static_cast<unsigned>(added + 1));
                   return msg("1227: Block %d is reached by nothing in recOpen()", added);
               }}),
    [](const auto &row) { return std::string(row.param.name); });

// Through the program: the key count cut to 0 opened the return as a blank
// taxpayer screen. Now it ends with the notice and the message, and the
// file is kept for a backup or a look.
TEST_F(OpenCheck, ReturnWithItsKeyCountCutToZeroNeverOpensEmpty) {
    std::vector<uint8_t> f = sound;
    put16(f.data() + 2, 0);
    put16(f.data() + 254, crc16Arc(f.data(), 254));
    writeAll(Ret, f);
    expectFatal([] { openReturn("MAX"); }, "1229: Key count 0 in record 1 is wrong in recOpen()");
    EXPECT_FALSE(recIsOpen());
    EXPECT_EQ(readAll(Ret), f);
}

TEST(RecordKeyKind, KeysOfThisProgramAndOthers) {
    struct Case {
        const char *name;
        const char *key;
        KeyKind kind;
    } cases[] = {
        {"header", "0010  ", KEY_OF_RECORD},
        {"w2_instance", "W010 B", KEY_OF_RECORD},
        {"w2_without_letter", "W010  ", KEY_BAD_SELECTOR},
        {"w2_lower_case", "W010 b", KEY_BAD_SELECTOR},
        {"spouse_copy", "2106AS", KEY_OF_RECORD},
        {"person_form_letter", "4137AG", KEY_BAD_SELECTOR},
        {"person_form_blank", "S010  ", KEY_BAD_SELECTOR},
        {"once_form_letter", "1040AA", KEY_BAD_SELECTOR},
        {"order_blank", "O010  ", KEY_OF_RECORD},
        {"diagnostics", "CALC  ", KEY_OF_RECORD},
        {"unknown", "ZPAD A", KEY_NO_RECORD},
        {"prefix_of_a_name", "W01  A", KEY_NO_RECORD},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recordKeyKind(reinterpret_cast<const uint8_t *>(c.key)), c.kind);
    }
    const uint8_t nul[6] = {'W', '0', '1', '0', 0, 'A'};
    EXPECT_EQ(recordKeyKind(nul), KEY_HAS_NUL);
}
