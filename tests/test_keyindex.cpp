// Key index: search, next, insert and delete over the chain of key blocks
// (30 entries of 8 bytes per block from byte 14), checked on the stored
// blocks, against a model, and with planted damage in the chain.
#include <map>
#include <random>

#include "tests/test_storage_fixture.h"

namespace {

// These tests drive insert, delete, search and next on the key index and compare the answers with
// the blocks that result. The fixture starts each test with the file opened and wraps the calls so
// that a test handles plain keys and numbers. Two views back the checks: entries() decodes one
// block byte by byte, while walk() sees just what search and next report. A random run is held
// against a sorted map. The last part closes the file, damages block 2, reopens it and expects a
// numbered message from each operation, with the file left as it was.
constexpr const char *Ret = "KEYS.T93";

struct Entry {
    std::string key;
    int block;
};

class KeyIndexTest : public Storage {
  protected:
    void SetUp() override {
        Storage::SetUp();
        FileSyncEnabled = false;  // many small operations; durability is tested elsewhere
        ASSERT_EQ(opened(Ret, 1), 1);
    }
    // Builds the 8-byte entry: six key bytes, then the block number as a 16-bit word. The key must
    // have at least six characters, since six are copied whatever its length.
    static void insert(const std::string &key, int block) {
        uint8_t e[8];
        memcpy(e, key.data(), 6);
        put16(e + 6, static_cast<unsigned>(block));
        STORED(keyInsert(e));
    }
    // Returns 1 if the key was there and 0 if not. The block number comes back in the last two
    // bytes of the entry buffer, so *block means something only when the result is 1.
    static int remove(const std::string &key, int *block = nullptr) {
        uint8_t e[8] = {};
        memcpy(e, key.data(), 6);
        int r = 0;
        STORED(keyDelete(e, &r));
        if (block) *block = get16(e + 6);
        return r;
    }
    // The zero padding makes byte order equal to number order: k(5) is "K005 A" and sorts below
    // k(10), "K010 A". This holds for 0 to 999; a fourth digit would push the A out of the six
    // bytes and break the order.
    static std::string k(int i) {  // ascending 6-byte keys
        char t[8];
        snprintf(t, sizeof t, "K%03d A", i);
        return std::string(t, 6);
    }
    // The entries of one stored block, read from disk (block 1 from memory).
    static std::vector<Entry> entries(int b, int *link = nullptr) {
        std::vector<uint8_t> raw = b == 1 ? std::vector<uint8_t>(ReturnFile.header, ReturnFile.header + 256)
                                          : block(Ret, b);
        if (link) *link = get16(raw.data());
        std::vector<Entry> out;
        // The word at byte 0 is the link to the next block and the word at byte 2 the entry count.
        // Thirty entries end at byte 14 + 8 * 30 = 254, inside the 256 of a block.
        for (int i = 0; i < get16(raw.data() + 2); i++) {
            const uint8_t *e = raw.data() + 14 + 8 * i;
            out.push_back({std::string(reinterpret_cast<const char *>(e), 6), get16(e + 6)});
        }
        return out;
    }
    // The whole index through keySearch and keyNext.
    static std::vector<Entry> walk() {
        std::vector<Entry> out;
        uint8_t e[8] = {};
        // The zero key sorts below the keys used here, so the search answers with the first entry
        // (a negative result) and fills e with it. Each next then gives 0 until 1 marks the end.
        // In an empty index the search itself gives 1 and the list stays empty.
        for (int r = searched(e); r <= 0; r = nextKey(e))
            out.push_back({std::string(reinterpret_cast<char *>(e), 6), get16(e + 6)});
        return out;
    }
};

}  // namespace

TEST_F(KeyIndexTest, EmptyIndexFindsNothing) {
    uint8_t e[8] = {'A', 'B', 'C', 'D', 'E', 'F', 7, 7};
    EXPECT_EQ(searched(e), 1);
    EXPECT_EQ(e[6], 7) << "the buffer is unchanged";
    EXPECT_EQ(remove("ABCDEF"), 0);
    EXPECT_EQ(nextKey(e), 1);
}

TEST_F(KeyIndexTest, SearchAnswersEqualNextHigherOrBeyond) {
    insert("BBBBBB", 20);
    insert("DDDDDD", 40);
    uint8_t e[8] = {'D', 'D', 'D', 'D', 'D', 'D', 0, 0};
    EXPECT_EQ(searched(e), 0);
    EXPECT_EQ(get16(e + 6), 40);
    memcpy(e, "CCCCCC", 6);
    EXPECT_LT(searched(e), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(e), 6), "DDDDDD");
    EXPECT_EQ(get16(e + 6), 40);
    memcpy(e, "EEEEEE\x05\x00", 8);
    EXPECT_EQ(searched(e), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(e), 6), "EEEEEE");
}

TEST_F(KeyIndexTest, ThirtyKeysFillBlock1AndThe31stInAscendingOrderOpensBlock2) {
    for (int i = 0; i < 30; i++) insert(k(i), 100 + i);
    int link;
    EXPECT_EQ(entries(1, &link).size(), 30u);
    EXPECT_EQ(link, 0);
    EXPECT_EQ(recNextBlock(), 2) << "no block allocated yet";
    // Block 1 is not split: the new highest key goes alone into block 2, and block 1 keeps its
    // thirty entries.
    insert(k(30), 130);
    std::vector<Entry> b1 = entries(1, &link);
    EXPECT_EQ(link, 2);
    EXPECT_EQ(b1.size(), 30u);
    EXPECT_EQ(b1.back().key, k(29));
    int link2;
    std::vector<Entry> b2 = entries(2, &link2);
    ASSERT_EQ(b2.size(), 1u);
    EXPECT_EQ(b2[0].key, k(30));
    EXPECT_EQ(b2[0].block, 130);
    EXPECT_EQ(link2, 0);
    // entries(1) looks at memory, so this comparison is what ties the checks on block 1 to the
    // disk.
    EXPECT_EQ(block(Ret, 1), std::vector<uint8_t>(ReturnFile.header, ReturnFile.header + 256))
        << "the header on disk is the one in memory";
}

TEST_F(KeyIndexTest, KeyBelowAFullLastBlock1SpillsItsLastEntryIntoANewBlock) {
    for (int i = 1; i <= 30; i++) insert(k(i), i);
    // k(0) belongs at the front of a full block, so k(30) is pushed out at the end and takes its
    // block number 30 with it into block 2.
    insert(k(0), 99);
    std::vector<Entry> b1 = entries(1);
    ASSERT_EQ(b1.size(), 30u);
    EXPECT_EQ(b1[0].key, k(0));
    EXPECT_EQ(b1[0].block, 99);
    EXPECT_EQ(b1[29].key, k(29));
    std::vector<Entry> b2 = entries(2);
    ASSERT_EQ(b2.size(), 1u);
    EXPECT_EQ(b2[0].key, k(30));
    EXPECT_EQ(b2[0].block, 30);
}

TEST_F(KeyIndexTest, InsertingAnExistingKeyReplacesOnlyItsBlock) {
    for (int i = 0; i < 40; i++) insert(k(i), i + 1);
    insert(k(5), 500);   // in block 1
    insert(k(35), 700);  // in block 2
    std::vector<Entry> all = walk();
    ASSERT_EQ(all.size(), 40u);
    EXPECT_EQ(all[5].block, 500);
    EXPECT_EQ(all[35].block, 700);
    // Counts still at 30 and 10 show that the existing entries were overwritten and no second ones
    // added.
    EXPECT_EQ(entries(1).size(), 30u);
    EXPECT_EQ(entries(2).size(), 10u);
}

TEST_F(KeyIndexTest, DeletingTheOnlyEntryOfALaterBlockFreesIt) {
    for (int i = 0; i < 31; i++) insert(k(i), i + 1);
    int removed = 0;
    EXPECT_EQ(remove(k(30), &removed), 1);
    EXPECT_EQ(removed, 31);
    int link;
    EXPECT_EQ(entries(1, &link).size(), 30u);
    EXPECT_EQ(link, 0) << "unlinked";
    EXPECT_EQ(get16(ReturnFile.header + HdrFreeHead), 2) << "and on the free list";
    EXPECT_EQ(remove(k(30)), 0);
}

// Block 1 also holds the file's header, with the head of the free list, so it is not freed when
// its last entry goes. It stays as an empty start of the chain and must keep its link, or k(30) in
// block 2 would be lost.
TEST_F(KeyIndexTest, DeletingTheLastEntryOfBlock1KeepsItsLink) {
    for (int i = 0; i < 31; i++) insert(k(i), i + 1);
    for (int i = 0; i < 30; i++) ASSERT_EQ(remove(k(i)), 1);
    int link;
    EXPECT_EQ(entries(1, &link).size(), 0u);
    EXPECT_EQ(link, 2);
    std::vector<Entry> all = walk();
    ASSERT_EQ(all.size(), 1u) << "keyNext passes over the empty block 1";
    EXPECT_EQ(all[0].key, k(30));
}

TEST_F(KeyIndexTest, DeleteMovesEntriesUpWithinTheirBlockOnly) {
    for (int i = 0; i < 35; i++) insert(k(i), i + 1);
    ASSERT_EQ(remove(k(3)), 1);
    std::vector<Entry> b1 = entries(1);
    ASSERT_EQ(b1.size(), 29u);
    EXPECT_EQ(b1[3].key, k(4));
    EXPECT_EQ(entries(2).size(), 5u) << "later blocks are not compacted";
}

TEST_F(KeyIndexTest, PrefixSearchThenNextVisitsTheRestInOrder) {
    const char *keys[] = {"A010 A", "W010 A", "W010 C", "W010 D", "W012  ", "Z999  "};
    // Inserted from the highest key down, so the order seen later comes from the index and not
    // from the order of the calls.
    for (int i = 5; i >= 0; i--) insert(keys[i], i + 2);
    // Five characters and a zero byte sort just below "W010 A", so the search passes "A010 A" and
    // stops at the first key with this prefix.
    uint8_t e[8] = {'W', '0', '1', '0', ' ', 0, 0, 0};
    EXPECT_LT(searched(e), 0);
    std::vector<std::string> seen{std::string(reinterpret_cast<char *>(e), 6)};
    while (nextKey(e) == 0) seen.emplace_back(reinterpret_cast<char *>(e), 6);
    EXPECT_EQ(seen, (std::vector<std::string>{"W010 A", "W010 C", "W010 D", "W012  ", "Z999  "}));
    EXPECT_EQ(nextKey(e), 1);
}

TEST_F(KeyIndexTest, RandomInsertsAndDeletesMatchASortedModel) {
    // The fixed seed repeats the same steps in each run. With only 150 possible keys, inserts
    // often meet an existing key and deletes often miss.
    std::mt19937 rng(1993);
    std::map<std::string, int> model;
    for (int step = 0; step < 3000; step++) {
        std::string key = k(static_cast<int>(rng() % 150));
        if (rng() % 3 != 0) {
            int b = static_cast<int>(rng() % 60000) + 2;
            insert(key, b);
            model[key] = b;
        } else {
            int b = 0;
            int r = remove(key, &b);
            ASSERT_EQ(r, model.count(key) ? 1 : 0) << "step " << step;
            if (r) {
                EXPECT_EQ(b, model[key]);
            }
            model.erase(key);
        }
        if (step % 50 != 0) continue;
        std::vector<Entry> all = walk();
        ASSERT_EQ(all.size(), model.size()) << "step " << step;
        size_t i = 0;
        for (const auto &[mk, mb] : model) {
            ASSERT_EQ(all[i].key, mk) << "step " << step;
            ASSERT_EQ(all[i].block, mb);
            i++;
        }
        // no key block is empty except perhaps block 1
        uint8_t buf[256];
        // Starts from the link in block 1, which exempts block 1 itself. A later block with no
        // entries should have been unlinked by the delete that emptied it.
        for (int b = get16(ReturnFile.header); b != 0; b = get16(buf)) {
            STORED(getBlock(b, buf));
            ASSERT_GT(get16(buf + 2), 0) << "block " << b << " step " << step;
        }
    }
}

// ---- damaged chains: numbered messages from the operation that read them ----

struct ChainFault {
    std::string name;
    int op;  // 0 keySearch, 1 keyNext, 2 keyInsert, 3 keyDelete
    // Runs while the file is closed, so the damage is on disk before the reopening reads anything.
    std::function<void()> plant;
    std::string message;
};

class PlantedChainFault : public KeyIndexTest, public ::testing::WithParamInterface<ChainFault> {};

static const char *const OpNames[] = {"keySearch", "keyNext", "keyInsert", "keyDelete"};

TEST_P(PlantedChainFault, FailsWithItsMessage) {
    const ChainFault &f = GetParam();
    for (int i = 0; i < 40; i++) insert(k(i), i + 1);  // block 1 (30) -> block 2 (10)
    recClose();
    f.plant();
    ASSERT_EQ(opened(Ret, 0), 1);
    // Taken after the opening, so the comparison at the end covers the operation and the closing
    // alone.
    std::vector<uint8_t> planted = readAll(Ret);
    auto run = [&]() -> StorageError {
        uint8_t e[8] = {};
        // Sorts above all the K keys, so search, insert and delete must go past block 1 and read
        // the damaged block 2.
        std::string high = "ZZZZZZ";
        int r;
        switch (f.op) {
        case 0: memcpy(e, high.data(), 6); return keySearch(e, &r);
        case 1:
            // Next has to walk there from the first key. STORAGE_TRY leaves the lambda with the
            // first error; a walk that reaches the end returns StorageOk, which is not the message
            // expected.
            STORAGE_TRY(keySearch(e, &r));
            do STORAGE_TRY(keyNext(e, &r));
            while (r == 0);
            return StorageOk;
        case 2: memcpy(e, high.data(), 6); return keyInsert(e);
        default: memcpy(e, high.data(), 6); return keyDelete(e, &r);
        }
    };
    EXPECT_EQ(failureOf(run()), f.message);
    recClose();
    EXPECT_EQ(readAll(Ret), planted) << "nothing of a failed operation reaches the file";
}

// Builds 24 rows, six kinds of damage for each of the four operations. The operation's name with a
// capital first letter starts the row's name, which keeps the test names distinct.
static std::vector<ChainFault> chainFaults() {
    std::vector<ChainFault> rows;
    for (int op = 0; op < 4; op++) {
        std::string name = OpNames[op];
        name[0] = static_cast<char>(toupper(name[0]));
        auto msg = [&](const char *fmt, int n) {
            char t[100];
            snprintf(t, sizeof t, fmt, n, OpNames[op]);
            return std::string(t);
        };
        // Bytes 0 and 1 of block 2 hold its link; the value 2 makes the block follow itself.
        rows.push_back({name + "KeyChainLoop", op, [] { patchWord(Ret, 2, 0, 2); },
                        msg("1218: Key chain loop at record %d in %s()", 2)});
        rows.push_back({name + "KeyLinkOutsideFile", op, [] { patchWord(Ret, 2, 0, 9); },
                        msg("1217: Bad key link %d in %s()", 9)});
        rows.push_back({name + "KeyLinkBackToBlock1", op, [] { patchWord(Ret, 2, 0, 1); },
                        msg("1217: Bad key link %d in %s()", 1)});
        rows.push_back({name + "KeyCountAbove30", op, [] { patchWord(Ret, 2, 2, 31); },
                        "1216: Bad key count in record 2"});
        // Overwrites the fifth key of block 2, k(34), with one that sorts below k(33) before it.
        // The last argument is true here; the checksum row passes false and gets the CRC message
        // instead.
        rows.push_back({name + "KeysOutOfOrder", op,
                        [] { patch(Ret, 2, 14 + 8 * 4, {'A', 'A', 'A', 'A', 'A', 'A'}, true); },
                        "1219: Key order error in record 2"});
        // Byte 20 lies in the block number of the first entry (14 + 6), so link, count and key
        // order stay good and only the checksum shows the damage.
        rows.push_back({name + "KeyBlockChecksum", op, [] { patch(Ret, 2, 20, {0}, false); },
                        "1212: CRC error in record 2 in recGet()"});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Faults, PlantedChainFault, ::testing::ValuesIn(chainFaults()),
                         [](const auto &row) { return row.param.name; });

TEST_F(KeyIndexTest, KeysOutOfOrderInBlock1) {
    for (int i = 0; i < 5; i++) insert(k(i), i + 1);
    // The fourth key now sorts below the third. The search key, a Z and zeros, is above them all,
    // so the search cannot stop before it meets the pair.
    memcpy(ReturnFile.header + 14 + 8 * 3, "A00000", 6);
    STORED(recPut(1, ReturnFile.header));
    uint8_t e[8] = {'Z'};
    int r;
    EXPECT_EQ(failureOf(keySearch(e, &r)), "1219: Key order error in record 1");
}
