// Return records: the stored stream byte for byte, sub-record chains growing
// and shrinking, erasing, listing selectors, opening a return, a decoder of
// our own written from the byte layout, and every numbered record fault.
#include <map>

#include "tests/test_storage_fixture.h"

namespace {

// Exercises the record layer by filling a buffer, storing it with PutRec and comparing the result
// with what GetRec, the raw file bytes or a separate decoder report. GetRec has to come before
// PutRec or EraRec on the same buffer, since it sets the key and the chain of blocks that those
// two work on. The stored form is one byte stream, slots first and text second, cut into pieces of
// 245 bytes over linked blocks. The fault cases damage such a chain or its index entry, or misuse
// a buffer, and compare the numbered message. The tests share the global buffers and the one open
// return file.
constexpr const char *Ret = "REC.T93";

// ---- a decoder written from the stored layout alone ----
// Block n at (n-1)*256; header words: +0 key link, +2 count, +6 next block;
// key entries of 8 bytes at +14; sub-record block: key +0, sequence +6,
// next +7, 245 data bytes +9.
struct Decoded {
    // Stays false when the key is in no index block, which tells a missing record from one that
    // holds nothing.
    bool found = false;
    // Holds just the slots present in the stream. A slot whose value is zero is not stored, so it
    // has no entry here.
    std::map<int, int32_t> slots;
    std::string text;  // without the spaces the stream left out at the end
    int blocks = 0;
};

// Reads a word with its low byte first, so the bytes 3, 0 give 3. The checked at() throws on an
// offset past the end of the file, so a bad link cannot read stray memory.
unsigned w16(const std::vector<uint8_t> &f, size_t at) { return f.at(at) | (f.at(at + 1) << 8); }

// Works in three passes: find the key's first block through the index blocks, join the data bytes
// of the chain, then decode slots and text. It calls none of the storage functions, so an error
// shared by writer and reader still shows up.
Decoded decodeFromBytes(const std::vector<uint8_t> &f, const std::string &key) {
    Decoded d;
    unsigned first = 0;
    // Block 1, the header, is also the first index block. The hop limit ends the walk if the index
    // links form a circle.
    for (size_t kb = 1, hops = 0; kb != 0 && hops < 100; hops++) {
        size_t base = (kb - 1) * 256;
        for (unsigned i = 0; i < w16(f, base + 2); i++) {
            // Entry 0 starts at offset 14 of the block and entry 1 at 22. The first block number
            // of the record follows the six key characters, at offset 20 for entry 0.
            size_t e = base + 14 + 8 * i;
            if (std::string(f.begin() + static_cast<long>(e), f.begin() + static_cast<long>(e) + 6) == key)
                first = w16(f, e + 6);
        }
        kb = w16(f, base);
    }
    if (!first) return d;
    d.found = true;
    std::vector<uint8_t> stream;
    char seq = '0';
    for (unsigned b = first; b != 0; seq++) {
        size_t base = (b - 1) * 256;
        EXPECT_EQ(std::string(f.begin() + static_cast<long>(base), f.begin() + static_cast<long>(base) + 6), key);
        EXPECT_EQ(static_cast<char>(f.at(base + 6)), seq);
        // Takes offsets 9 to 253, which are 245 bytes. The last two bytes of a block hold its CRC
        // and are not part of the stream.
        stream.insert(stream.end(), f.begin() + static_cast<long>(base) + 9, f.begin() + static_cast<long>(base) + 254);
        d.blocks++;
        b = w16(f, base + 7);
    }
    size_t p = 0;
    while (stream.at(p) != 0xFF) {
        int index = stream[p++];
        // An index of 250 or more takes two bytes. The pair 250, 10 gives 250 * 1 + 10 = 260, and
        // 251, 0 would give 500.
        if (index >= 250) index = 250 * (index - 249) + stream[p++];
        // The value has its low byte first: CE CA 23 00 gives 2345678. The top byte is widened to
        // unsigned before the shift, so a negative number does not overflow a signed int.
        uint32_t v = stream[p] | stream[p + 1] << 8 | stream[p + 2] << 16 | static_cast<uint32_t>(stream[p + 3]) << 24;
        p += 4;
        d.slots[index] = static_cast<int32_t>(v);
    }
    // Steps over the 0xFF that ends the slots. The next 0xFF met at the start of a text item ends
    // the text.
    p++;
    while (stream.at(p) != 0xFF) {
        // A 0x1F is followed by a count and stands for that many spaces, so 0x1F, 4 adds four.
        if (stream[p] == 0x1F) {
            d.text.append(stream[p + 1], ' ');
            p += 2;
        } else {
            d.text.push_back(static_cast<char>(stream[p++]));
        }
    }
    // The rest of the last block has to be 0xEE up to its CRC, which shows that no leftover data
    // was written behind the stream.
    for (p++; p < stream.size(); p++) EXPECT_EQ(stream[p], 0xEE) << "fill after the stream";
    return d;
}

}  // namespace

// A three-block record "C010  " in blocks 2, 3, 4, then a one-block "D010  " in block 5.
static void threeBlocks() {
    // The size is chosen to need three blocks: 100 slots of 5 bytes, a 0xFF, 100 characters and
    // another 0xFF make 602 bytes, and two blocks hold only 490. The slot values start at 1000
    // because a zero would not be stored.
    GetRec(&MainRecord, "C010");
    for (int i = 0; i < 100; i++) MainRecord.numbers[i] = 1000 + i;
    for (int i = 0; i < 100; i++) MainRecord.strings[i] = 'x';
    PutRec(&MainRecord, 1);
    GetRec(&MainRecord, "D010");
    MainRecord.numbers[1] = 1;
    PutRec(&MainRecord, 1);
    // The fault cases patch blocks by number, so this pins the layout: header in 1, records in 2
    // to 5, and 6 as the next new block. A fatal assertion needs a void function, so it ends this
    // helper but not the calling case.
    ASSERT_EQ(recNextBlock(), 6);
}
// The record read again after the file was closed and opened.
static StorageError reopenAndRead(const char *name) {
    // Closing and opening again makes the read start from the patched file and not from the state
    // left by the writes.
    recClose();
    EXPECT_EQ(opened(Ret, 0), 1);
    int found;
    return recordGet(&MainRecord, name, &found);
}
// recordGet hands its error back, whereas GetRec ends the program on a failure. That is why the
// fault cases can compare the message.
static StorageError readRecord(RecordBuffer *r, const char *name) {
    int found;
    return recordGet(r, name, &found);
}
// A record stored from a stream given byte for byte, in a well-formed chain.
static void storeRaw(const std::string &key, std::vector<uint8_t> s) {
    // Rounds up to whole blocks: 245 bytes need one, 246 need two.
    size_t n = (s.size() + 244) / 245;
    std::vector<int> blocks;
    // The blocks are all allocated before the first is written, because each one carries the
    // number of the next.
    for (size_t i = 0; i < n; i++) blocks.push_back(allocated());
    for (size_t i = 0; i < n; i++) {
        uint8_t b[256];
        memset(b, 0xEE, sizeof b);
        memcpy(b, key.data(), 6);
        // The sequence is a character counted up from '0' and simply runs on past '9': the
        // eleventh block gets ':'.
        b[6] = static_cast<uint8_t>('0' + i);
        put16(b + 7, i + 1 < n ? static_cast<unsigned>(blocks[i + 1]) : 0);
        // The last piece may be shorter than 245 bytes, and what it leaves of the block keeps the
        // 0xEE fill.
        memcpy(b + 9, s.data() + 245 * i, std::min<size_t>(245, s.size() - 245 * i));
        STORED(recPut(blocks[i], b));
    }
    uint8_t e[8];
    memcpy(e, key.data(), 6);
    put16(e + 6, static_cast<unsigned>(blocks[0]));
    STORED(keyInsert(e));
}
// Builds a stream with no slots, hence the leading 0xFF, followed by space runs only. The closing
// 0xFF is left to the caller, so a case can put more text after the runs or leave the end out.
static std::vector<uint8_t> skips(int pairs, int each) {
    std::vector<uint8_t> s{0xFF};
    for (int i = 0; i < pairs; i++) {
        s.push_back(0x1F);
        s.push_back(static_cast<uint8_t>(each));
    }
    return s;
}

// Makes a buffer of unusual size, without saved copies and not yet fetched. The vectors are static
// because the buffer holds bare pointers into them. They are shared between calls, so a buffer is
// to be used only until the next call.
static RecordBuffer bigBuffer(int slots, int chars) {
    static std::vector<int32_t> nums;
    static std::vector<char> text;
    nums.assign(static_cast<size_t>(slots), 0);
    text.assign(static_cast<size_t>(chars), ' ');
    RecordBuffer r = {nums.data(), text.data(), nullptr, nullptr, static_cast<uint16_t>(slots),
                      static_cast<uint16_t>(chars), 0, 0, 0, {}, {}};
    return r;
}

namespace {

class RecordTest : public Storage {
  protected:
    void SetUp() override {
        Storage::SetUp();
        FileSyncEnabled = false;
        ASSERT_EQ(opened(Ret, 1), 1);
    }
    // The position counts from 1, so 1 writes strings[0]. Only the characters given are replaced;
    // the text is not ended or padded, and the caller keeps it inside the string area.
    static void setText(RecordBuffer *r, int pos1, const std::string &t) {
        memcpy(r->strings + pos1 - 1, t.data(), t.size());
    }
    // The stored stream of a record: the data bytes of its chain, in order.
    static std::vector<uint8_t> stream(const std::string &key) {
        // Finds the first block through the index and then follows the links in the raw file. The
        // result includes the 0xEE fill of the last block, so callers compare only a prefix of it.
        std::vector<uint8_t> f = readAll(Ret), s;
        uint8_t e[8] = {};
        memcpy(e, key.data(), 6);
        // A search result other than 0 means the key is not there, and the stream comes back
        // empty.
        if (searched(e) != 0) return s;
        for (unsigned b = get16(e + 6); b != 0; b = w16(f, (b - 1) * 256 + 7))
            s.insert(s.end(), f.begin() + (b - 1) * 256 + 9, f.begin() + (b - 1) * 256 + 254);
        return s;
    }
    // Puts a record of about `blocks` sub-record blocks into MainRecord's key.
    static void fillMain(int slots, int textLength) {
        // Values from 1000 up are never zero, so each slot filled takes up room in the stream.
        // Setting modified lets a later PutRec with 0 write the record.
        for (int i = 0; i < slots; i++) MainRecord.numbers[i] = 1000 + i;
        for (int i = 0; i < textLength; i++) MainRecord.strings[i] = static_cast<char>('a' + i % 26);
        MainRecord.modified = 1;
    }
    // Lists the free blocks from the head kept in the open file's header, then along the word at
    // offset 0 of each block. The limit of 100 ends the walk if the links form a circle.
    static std::vector<int> freeList() {
        std::vector<int> out;
        std::vector<uint8_t> f = readAll(Ret);
        for (unsigned b = get16(ReturnFile.header + HdrFreeHead); b != 0 && out.size() < 100;
             b = w16(f, (b - 1) * 256))
            out.push_back(static_cast<int>(b));
        return out;
    }
};

std::vector<uint8_t> bytesOf(std::initializer_list<int> l) {
    std::vector<uint8_t> v;
    for (int x : l) v.push_back(static_cast<uint8_t>(x));
    return v;
}
// A stream shorter than n comes back whole, so the comparison fails on its length and nothing is
// read past the end.
std::vector<uint8_t> prefix(const std::vector<uint8_t> &s, size_t n) {
    return std::vector<uint8_t>(s.begin(), s.begin() + static_cast<long>(std::min(n, s.size())));
}

}  // namespace

TEST_F(RecordTest, TheFourBuffersHaveTheirSizes) {
    EXPECT_EQ(MainRecord.numberCount, 200);
    // The string sizes count the closing zero: 1001 leaves 1000 characters of text, and 513 leaves
    // 512.
    EXPECT_EQ(MainRecord.stringSize, 1001);
    EXPECT_NE(MainRecord.savedNumbers, nullptr);
    EXPECT_EQ(SecondRecord.numberCount, 200);
    EXPECT_EQ(SecondRecord.stringSize, 1001);
    EXPECT_NE(SecondRecord.savedStrings, nullptr);
    EXPECT_EQ(PrintRecord.numberCount, 200);
    EXPECT_EQ(PrintRecord.stringSize, 1001);
    EXPECT_EQ(HeaderRecord.numberCount, 310);
    EXPECT_EQ(HeaderRecord.stringSize, 513);
    EXPECT_EQ(HeaderRecord.savedNumbers, nullptr);
    EXPECT_EQ(HeaderRecord.savedStrings, nullptr);
    setCurrentRecord(&HeaderRecord);
    EXPECT_EQ(CurrentRecord, &HeaderRecord);
    EXPECT_EQ(CurrentNumbers, HeaderRecord.numbers);
    EXPECT_EQ(CurrentStrings, HeaderRecord.strings);
    // The current record is a global, so it is set back to MainRecord and not left on the header
    // buffer.
    setCurrentRecord(&MainRecord);
}

TEST_F(RecordTest, AbsentRecordReadsClearedAndAnUnchangedPutWritesNothing) {
    // Soils the buffer first, so that the zeros and spaces seen afterwards must come from GetRec.
    MainRecord.numbers[3] = 9;
    MainRecord.modified = 1;
    std::vector<uint8_t> before = readAll(Ret);
    EXPECT_EQ(GetRec(&MainRecord, "1040A"), 0);
    EXPECT_EQ(MainRecord.fetched, 1);
    EXPECT_EQ(MainRecord.modified, 0);
    EXPECT_EQ(MainRecord.exists, 0);
    EXPECT_EQ(std::string(MainRecord.key.bytes, 6), "1040A ");
    for (int i = 0; i < 200; i++) ASSERT_EQ(MainRecord.numbers[i], 0);
    EXPECT_EQ(std::string(MainRecord.strings), std::string(1000, ' '));
    // With 0 as its second argument PutRec writes only if modified is set. GetRec has just cleared
    // that mark, so the file has to stay the same to the byte.
    PutRec(&MainRecord, 0);
    EXPECT_EQ(readAll(Ret), before);
}

TEST_F(RecordTest, ClearRecordKeepsKeyAndFetched) {
    GetRec(&MainRecord, "W010 B");
    MainRecord.numbers[0] = 5;
    MainRecord.Nextp[2] = 7;
    MainRecord.modified = 1;
    clearRecord(&MainRecord);
    EXPECT_EQ(MainRecord.numbers[0], 0);
    // The block numbers go as well, so a cleared buffer no longer knows which blocks its stored
    // record occupies.
    EXPECT_EQ(MainRecord.Nextp[2], 0);
    EXPECT_EQ(MainRecord.modified, 0);
    EXPECT_EQ(MainRecord.fetched, 1);
    EXPECT_EQ(std::string(MainRecord.key.bytes, 6), "W010 B");
    EXPECT_EQ(MainRecord.strings[1000], 0);
}

TEST_F(RecordTest, Slot260IsStoredAsTheTwoBytes250And10) {
    GetRec(&HeaderRecord, "0010");
    HeaderRecord.numbers[260] = 7;
    PutRec(&HeaderRecord, 1);
    // The expected bytes are the index pair 250, 10 for 260, the value 7 with its low byte first,
    // the 0xFF ending the slots and the 0xFF ending an empty text.
    EXPECT_EQ(prefix(stream("0010  "), 8), bytesOf({250, 10, 7, 0, 0, 0, 0xFF, 0xFF}));
    GetRec(&HeaderRecord, "0010");
    EXPECT_EQ(HeaderRecord.numbers[260], 7);
}

struct TextCase {
    const char *name;
    std::string text;
    std::vector<uint8_t> stored;  // the string part with its 0xFF
};

class StoredText : public RecordTest, public ::testing::WithParamInterface<TextCase> {};

// Each row is checked both ways: the stored bytes against the table, then the text read back
// through GetRec.
TEST_P(StoredText, IsCodedAsDocumented) {
    GetRec(&MainRecord, "A010");
    setText(&MainRecord, 1, GetParam().text);
    PutRec(&MainRecord, 1);
    std::vector<uint8_t> s = stream("A010  ");
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s[0], 0xFF) << "no slot set";
    EXPECT_EQ(prefix(std::vector<uint8_t>(s.begin() + 1, s.end()), GetParam().stored.size()), GetParam().stored);
    std::string expect = GetParam().text;
    // The characters 0x1F and 0xFF have meanings of their own in the stream, so they are stored as
    // spaces and come back as spaces.
    for (char &c : expect)
        if (c == '\x1F' || c == '\xFF') c = ' ';
    // A fetched record has its whole string area filled, so the expected text is padded to 1000
    // characters.
    expect.resize(1000, ' ');
    GetRec(&MainRecord, "A010");
    EXPECT_EQ(std::string(MainRecord.strings), expect);
}

static std::string run(const std::string &a, int spaces, const std::string &b) {
    return a + std::string(static_cast<size_t>(spaces), ' ') + b;
}

// Runs of three or more spaces become 0x1F and a count of at most 255, and one or two spaces stay
// as they are. So 300 spaces give 255 and 45, while 256 give 255 and one plain space. Spaces at
// the end are dropped. The full-length row lists 1000 bytes without the end mark, as only that
// many are compared. The split literals keep the B from being read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredText,
    ::testing::Values(TextCase{"RunOf300AsTwoPairs", run("AB", 300, "C"),
                               bytesOf({'A', 'B', 0x1F, 255, 0x1F, 45, 'C', 0xFF})},
                      TextCase{"TwoSpacesStayPlain", run("A", 2, "B") + "      ", bytesOf({'A', ' ', ' ', 'B', 0xFF})},
                      TextCase{"ThreeSpacesArePaired", run("A", 3, "B"), bytesOf({'A', 0x1F, 3, 'B', 0xFF})},
                      TextCase{"Run256LeavesOnePlain", run("A", 256, "B"), bytesOf({'A', 0x1F, 255, ' ', 'B', 0xFF})},
                      TextCase{"Run257LeavesTwoPlain", run("A", 257, "B"),
                               bytesOf({'A', 0x1F, 255, ' ', ' ', 'B', 0xFF})},
                      TextCase{"Run258IsTwoPairs", run("A", 258, "B"), bytesOf({'A', 0x1F, 255, 0x1F, 3, 'B', 0xFF})},
                      TextCase{"LeadingRun", run("", 10, "X"), bytesOf({0x1F, 10, 'X', 0xFF})},
                      TextCase{"FullLengthText", std::string(1000, 'Q'), std::vector<uint8_t>(1000, 'Q')},
                      TextCase{"StreamControlCharactersBecomeSpaces", "A\x1F\xFF\x1F" "B",
                               bytesOf({'A', 0x1F, 3, 'B', 0xFF})},
                      TextCase{"OneControlCharacterIsOneSpace", "A\xFF" "B", bytesOf({'A', ' ', 'B', 0xFF})}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(RecordTest, RecordReadsBackThroughAnIndependentDecoder) {
    GetRec(&HeaderRecord, "0010");
    // The slots sit on both sides of 250, where the index changes from one byte to two, and
    // include 309, the last of the header buffer. The values include the two extremes of a 32-bit
    // number.
    const int slots[] = {0, 1, 130, 249, 250, 251, 299, 309};
    const int32_t values[] = {1, -1, 2345678, INT32_MIN, INT32_MAX, 0x01020304, -250, 255};
    for (int i = 0; i < 8; i++) HeaderRecord.numbers[slots[i]] = values[i];
    std::string text = "SMITH, JOHN Q" + std::string(30, ' ') + "123-45-6789  X" + std::string(200, ' ') + "END";
    for (int i = 0; i < 25; i++) text += "word" + std::to_string(i) + "   ";
    // The string area takes 512 characters and setText does not check the length, so the test
    // stops here if the text has grown too long.
    ASSERT_LT(text.size(), 512u);
    setText(&HeaderRecord, 1, text);
    PutRec(&HeaderRecord, 1);
    recClose();
    Decoded d = decodeFromBytes(readAll(Ret), "0010  ");
    ASSERT_TRUE(d.found);
    // The slots take 44 bytes and an end mark and the coded text 223, which makes 268, more than
    // the 245 of one block.
    EXPECT_GE(d.blocks, 2) << "the record spans blocks";
    std::map<int, int32_t> expect;
    for (int i = 0; i < 8; i++) expect[slots[i]] = values[i];
    EXPECT_EQ(d.slots, expect);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Spaces at the end are not stored, so they were taken off the expected text before this
    // comparison.
    EXPECT_EQ(d.text, text);
}

TEST_F(RecordTest, ARecordWrittenByTheLayoutIsReadByTheLayer) {
    // stream made by hand: slot 2 = 0x11223344, slot 199 = -2, text "AB", 4 spaces, "C"
    storeRaw("1040B ", bytesOf({2, 0x44, 0x33, 0x22, 0x11, 199, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 'A', 'B', 0x1F, 4,
                                   'C', 0xFF}));
    ASSERT_EQ(GetRec(&MainRecord, "1040B"), 1);
    EXPECT_EQ(MainRecord.numbers[2], 0x11223344);
    // The bytes of -2 include three of 0xFF. They must not end the slot part, because the end mark
    // counts only where an index is due.
    EXPECT_EQ(MainRecord.numbers[199], -2);
    EXPECT_EQ(std::string(MainRecord.strings, 8), "AB    C ");
    EXPECT_EQ(MainRecord.exists, 1);
}

TEST_F(RecordTest, EmptiedRecordVanishesWithAllItsBlocks) {
    GetRec(&MainRecord, "C010");
    fillMain(100, 100);  // three blocks
    PutRec(&MainRecord, 0);
    ASSERT_EQ(GetRec(&MainRecord, "C010"), 1);
    // The chain is noted while the buffer still has it, since the emptying PutRec sets the block
    // numbers to zero.
    std::vector<int> chain{MainRecord.Nextp[0], MainRecord.Nextp[1], MainRecord.Nextp[2]};
    EXPECT_EQ(MainRecord.Nextp[3], 0);
    for (int i = 0; i < 200; i++) MainRecord.numbers[i] = 0;
    memset(MainRecord.strings, ' ', 1000);
    // With zero slots and blank text there is nothing to store, so PutRec removes the key and
    // frees the blocks; no empty record is written.
    PutRec(&MainRecord, 1);
    EXPECT_EQ(MainRecord.exists, 0);
    for (int i = 0; i < 30; i++) EXPECT_EQ(MainRecord.Nextp[i], 0);
    uint8_t e[8] = {'C', '0', '1', '0', ' ', ' '};
    EXPECT_NE(searched(e), 0) << "key removed";
    std::vector<int> freed = freeList();
    // Both lists are sorted because the order in which blocks are freed is not what the test is
    // about.
    std::sort(freed.begin(), freed.end());
    std::sort(chain.begin(), chain.end());
    EXPECT_EQ(freed, chain);
    EXPECT_EQ(GetRec(&MainRecord, "C010"), 0);
}

TEST_F(RecordTest, GrowthFromOneBlockToThreeAndBack) {
    GetRec(&MainRecord, "E010");
    MainRecord.numbers[0] = 1;
    PutRec(&MainRecord, 1);
    GetRec(&MainRecord, "E010");
    int first = MainRecord.Nextp[0];
    EXPECT_EQ(MainRecord.Nextp[1], 0);
    int nextBefore = recNextBlock();
    // Grows the stream to 602 bytes, which is three blocks. One is already there, so two new ones
    // are taken.
    fillMain(100, 100);
    PutRec(&MainRecord, 0);
    EXPECT_EQ(MainRecord.Nextp[0], first) << "the first block is reused";
    EXPECT_NE(MainRecord.Nextp[1], 0);
    EXPECT_NE(MainRecord.Nextp[2], 0);
    EXPECT_EQ(MainRecord.Nextp[3], 0);
    EXPECT_EQ(recNextBlock(), nextBefore + 2) << "two blocks taken";
    GetRec(&MainRecord, "E010");
    EXPECT_EQ(MainRecord.numbers[99], 1099);
    std::vector<int> extra{MainRecord.Nextp[1], MainRecord.Nextp[2]};
    clearRecord(&MainRecord);
    // clearRecord has zeroed the block numbers, so they are put back by hand. PutRec works from
    // them: it writes the now short record into the first block and frees the other two.
    MainRecord.Nextp[0] = static_cast<uint16_t>(first);
    MainRecord.Nextp[1] = static_cast<uint16_t>(extra[0]);
    MainRecord.Nextp[2] = static_cast<uint16_t>(extra[1]);
    MainRecord.numbers[5] = 5;
    PutRec(&MainRecord, 1);
    EXPECT_EQ(MainRecord.Nextp[0], first);
    EXPECT_EQ(MainRecord.Nextp[1], 0);
    std::vector<int> freed = freeList();
    std::sort(freed.begin(), freed.end());
    std::sort(extra.begin(), extra.end());
    EXPECT_EQ(freed, extra);
    GetRec(&MainRecord, "E010");
    EXPECT_EQ(MainRecord.numbers[5], 5);
    // Slot 0 held a value before the rewrite and was not set again, so a zero shows that the new
    // stream replaced the old one and was not merged with it.
    EXPECT_EQ(MainRecord.numbers[0], 0);
}

TEST_F(RecordTest, PutRecKeepsModifiedAndGetRecClearsIt) {
    GetRec(&MainRecord, "S010");
    MainRecord.numbers[1] = 3;
    MainRecord.modified = 1;
    PutRec(&MainRecord, 0);
    // The mark outlives the write, and it is the next GetRec that clears it.
    EXPECT_EQ(MainRecord.modified, 1);
    EXPECT_EQ(MainRecord.exists, 1);
    GetRec(&MainRecord, "S010");
    EXPECT_EQ(MainRecord.modified, 0);
    EXPECT_EQ(MainRecord.numbers[1], 3);
}

TEST_F(RecordTest, EraRecRemovesTheRecordAndFreesItsBlocks) {
    GetRec(&MainRecord, "F010");
    // 60 slots and 20 characters make 322 bytes, so the chain has two blocks and the free list
    // must gain both.
    fillMain(60, 20);
    PutRec(&MainRecord, 1);
    GetRec(&MainRecord, "F010");
    int blocks = 0;
    while (MainRecord.Nextp[blocks]) blocks++;
    EraRec(&MainRecord);
    EXPECT_EQ(MainRecord.exists, 0);
    EXPECT_EQ(MainRecord.numbers[0], 0);
    EXPECT_EQ(static_cast<int>(freeList().size()), blocks);
    EXPECT_EQ(GetRec(&MainRecord, "F010"), 0);
}

TEST_F(RecordTest, EraRecOfARecordNeverStoredOnlyClears) {
    GetRec(&MainRecord, "R010");
    MainRecord.numbers[4] = 4;
    std::vector<uint8_t> before = readAll(Ret);
    // The record was fetched but does not exist in the file, so there is no key to delete and no
    // block to free.
    EraRec(&MainRecord);
    EXPECT_EQ(MainRecord.numbers[4], 0);
    EXPECT_EQ(readAll(Ret), before);
}

TEST_F(RecordTest, ListSelectorsGivesTheInstancesInKeyOrder) {
    // The selector is the sixth character of the key. The instances are stored out of order,
    // between neighbours that share only part of the name: "W012 Q" and "W01  Z" must not add
    // their letters.
    for (const char *k : {"W010 D", "W010 A", "W012 Q", "W01  Z", "W010 B"}) {
        GetRec(&MainRecord, k);
        MainRecord.numbers[0] = 1;
        PutRec(&MainRecord, 1);
    }
    char out[32];
    listSelectors(out, "W010");
    EXPECT_STREQ(out, "ABD");
    listSelectors(out, "X999");
    EXPECT_STREQ(out, "");
}

TEST_F(RecordTest, ListSelectorsStopsAt26WithAMessage) {
    for (int i = 0; i < 27; i++) {
        char k[8];
        // The character '[' comes right after 'Z' in ASCII, so the 27th instance sorts last and is
        // the one left out.
        snprintf(k, sizeof k, "W010 %c", i < 26 ? 'A' + i : '[');
        GetRec(&MainRecord, k);
        MainRecord.numbers[0] = 1;
        PutRec(&MainRecord, 1);
    }
    std::string seen;
    // The check is queued ahead of the key, so it reads the message while the box is still up,
    // before K_ESC dismisses it.
    headlessCheck([&] { seen = boxMessage(); });
    headlessKey(K_ESC);
    char out[32];
    listSelectors(out, "W010");
    EXPECT_EQ(seen, "TOO MANY SELECTORS");
    EXPECT_STREQ(out, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

// ---- opening a return ----

class OpenReturnTest : public Storage {};

TEST_F(OpenReturnTest, NameWithoutExtensionGetsT93AndIsCreatedOnYes) {
    std::string question;
    headlessCheck([&] { question = headlessRowTrim(19); });
    headlessKey('y');
    // The name carries spaces and a tab at its end, which must be gone before the extension is
    // added.
    EXPECT_EQ(openReturn("SMITH  \t"), 1);
    EXPECT_NE(question.find("Tax return file \"SMITH.T93\" not found, create it?"), std::string::npos) << question;
    EXPECT_TRUE(fileExists("SMITH.T93"));
    EXPECT_EQ(modeOf("SMITH.T93"), 0600u);
    closeReturn();
    EXPECT_EQ(openReturn("SMITH"), 1) << "found: no question";
    // The single 'y' was used up by the first question, and the second opening had no answer
    // waiting.
    EXPECT_EQ(headlessPending(), 0);
}

TEST_F(OpenReturnTest, NoToTheQuestionCreatesNothing) {
    headlessKey('N');
    EXPECT_EQ(openReturn("JONES"), 0);
    EXPECT_FALSE(fileExists("JONES.T93"));
    // A handle of -1 is the closed state, so a refusal leaves no return open.
    EXPECT_EQ(ReturnFile.handle, -1);
}

TEST_F(OpenReturnTest, NameWithItsOwnExtensionIsCreatedWithoutAsking) {
    EXPECT_EQ(openReturn("TMISC.DAT"), 1);
    EXPECT_TRUE(fileExists("TMISC.DAT"));
    EXPECT_EQ(headlessPending(), 0);
}

TEST_F(OpenReturnTest, CreationFailureIsShownInABox) {
    std::string seen;
    headlessCheck([&] { seen = boxMessage(); });
    headlessKey(K_ESC);
    // The directory does not exist, so creating the file is bound to fail. The name has an
    // extension of its own, so no question comes first.
    EXPECT_EQ(openReturn("no-such-dir/X.DAT"), 0);
    EXPECT_EQ(seen, "Can't create file \"no-such-dir/X.DAT\"");
}

TEST_F(OpenReturnTest, UseReturnKeepsTheOpenFileOfThatName) {
    ASSERT_EQ(openReturn("A.DAT"), 1);
    int handle = ReturnFile.handle;
    EXPECT_EQ(useReturn("A.DAT"), 1);
    // An unchanged handle shows that the file was kept and not closed and opened again.
    EXPECT_EQ(ReturnFile.handle, handle);
    EXPECT_EQ(useReturn("B.DAT"), 1);
    EXPECT_STREQ(ReturnFile.fileName, "B.DAT");
}

TEST_F(OpenReturnTest, SecondProgramGetsAClearMessageAndLeavesTheFileAlone) {
    ASSERT_EQ(opened("BUSY.T93", 1), 1);
    recClose();
    // Plays the other program: it opens the file by itself and holds the lock while openReturn
    // tries. The return was closed above, otherwise its own lock would be in the way.
    int other = fileOpen("BUSY.T93");
    ASSERT_EQ(fileLock(other), 1);
    std::vector<uint8_t> before = readAll("BUSY.T93");
    std::string seen;
    headlessCheck([&] { seen = boxMessage(); });
    headlessKey(K_ESC);
    EXPECT_EQ(openReturn("BUSY"), 0);
    EXPECT_EQ(seen, "File \"BUSY.T93\" is in use by another program");
    EXPECT_EQ(readAll("BUSY.T93"), before);
    fileClose(other);
}

TEST_F(OpenReturnTest, QuitProgramClosesTheReturn) {
    ASSERT_EQ(openReturn("Q.DAT"), 1);
    ReturnOpen = 1;
    // Under test quitProgram ends in a ProgramExit exception, so the state it leaves behind can
    // still be examined.
    EXPECT_THROW(quitProgram(1), ProgramExit);
    EXPECT_EQ(ReturnFile.handle, -1);
    EXPECT_EQ(ReturnOpen, 0);
    // the lock went with it: another program may open it now
    int other = fileOpen("Q.DAT");
    EXPECT_EQ(fileLock(other), 1);
    fileClose(other);
}

// ---- planted record faults ----

struct RecordFault {
    const char *name;
    // Plants the damage, makes the call that should notice it and returns that call's error.
    std::function<StorageError()> plantAndRun;
    const char *message;
};

class PlantedRecordFault : public RecordTest, public ::testing::WithParamInterface<RecordFault> {};

TEST_P(PlantedRecordFault, FailsWithItsMessage) { EXPECT_EQ(failureOf(GetParam().plantAndRun()), GetParam().message); }

// C010 lies in blocks 2, 3 and 4 and D010 in 5. In a block, offset 0 is the key, 6 the sequence
// and 7 the link; in the header, 14 + 6 is the first block of the first entry, C010. In these rows
// patch is called with true, which lets the damaged block pass the CRC check and reach the check
// under test.
INSTANTIATE_TEST_SUITE_P(
    Faults, PlantedRecordFault,
    ::testing::Values(
        RecordFault{"FirstBlockSequenceWrong",
                    [] {
                        threeBlocks();
                        patch(Ret, 2, 6, {'X'}, true);
                        return reopenAndRead("C010");
                    },
                    "1013: G: sub-rec seq err"},
        RecordFault{"FirstBlockKeyWrong",
                    [] {
                        threeBlocks();
                        patch(Ret, 2, 0, {'Q'}, true);
                        return reopenAndRead("C010");
                    },
                    "1014: Key error in GetRec()"},
        RecordFault{"SlotIndexTooLarge",
                    [] {
                        threeBlocks();
                        patch(Ret, 5, 9, {200}, true);  // D010's slot 1 becomes slot 200
                        return reopenAndRead("D010");
                    },
                    "1015: G: Num SS too large"},
        RecordFault{"TextStoredAtTheLastByte",
                    [] {
                        std::vector<uint8_t> s = skips(4, 250);  // position 1000 of 0..1000
                        // The four runs fill positions 0 to 999, so the X would land on the byte
                        // kept for the closing zero.
                        s.push_back('X');
                        s.push_back(0xFF);
                        storeRaw("A010  ", s);
                        return readRecord(&MainRecord, "A010");
                    },
                    "1016: Str SS too large"},
        RecordFault{"TextSkipPastTheStringArea",
                    [] {
                        // Five runs of 201 make 1005 spaces, more than the 1000 characters there
                        // is room for.
                        std::vector<uint8_t> s = skips(5, 201);
                        s.push_back(0xFF);
                        storeRaw("A010  ", s);
                        return readRecord(&MainRecord, "A010");
                    },
                    "1016: Str SS too large"},
        RecordFault{"FinalBlockHasSrNext",
                    [] {
                        threeBlocks();
                        // D010 ends within its only block, so a link to block 3 is an error even
                        // though that block exists.
                        patchWord(Ret, 5, 7, 3);
                        return reopenAndRead("D010");
                    },
                    "1017: G: Final SrNext!=0"},
        RecordFault{"SrNextOutsideFile",
                    [] {
                        threeBlocks();
                        patchWord(Ret, 2, 7, 99);
                        return reopenAndRead("C010");
                    },
                    "1018: G: SrNext 99 out of range"},
        RecordFault{"SrNextToTheHeader",
                    [] {
                        threeBlocks();
                        // Block 1 is inside the file, but it is the header and can never belong to
                        // a record, so the range starts at 2.
                        patchWord(Ret, 3, 7, 1);
                        return reopenAndRead("C010");
                    },
                    "1018: G: SrNext 1 out of range"},
        RecordFault{"IndexEntryOutsideFile",
                    [] {
                        threeBlocks();
                        patchWord(Ret, 1, 14 + 6, 99);
                        return reopenAndRead("C010");
                    },
                    "1019: G: First block 99 out of range"},
        RecordFault{"ChainEndsEarly",
                    [] {
                        threeBlocks();
                        // Cuts the chain after two blocks. They give 490 of the 602 bytes, so the
                        // stream breaks off before its end mark.
                        patchWord(Ret, 3, 7, 0);
                        return reopenAndRead("C010");
                    },
                    "1020: U: Insuff sub-rec"},
        RecordFault{"ChainLongerThan30Blocks",
                    [] {
                        // 3797 pairs and the leading 0xFF make 7595 bytes, exactly 31 blocks. Runs
                        // of zero spaces add no text, so the string area cannot overflow before
                        // the limit of 30 blocks is met.
                        storeRaw("A010  ", skips(31 * 245 / 2, 0));
                        return readRecord(&MainRecord, "A010");
                    },
                    "1020: U: Insuff sub-rec"},
        RecordFault{"RecordNeedsA31stBlock",
                    [] {
                        static RecordBuffer big = bigBuffer(1000, 3001);
                        GetRec(&big, "BIG");
                        // The slots take 250 * 5 + 750 * 6 = 5750 bytes and the text 3000, which
                        // with two end marks needs 36 blocks.
                        for (int i = 0; i < 1000; i++) big.numbers[i] = i + 1;
                        for (int i = 0; i < 3000; i++) big.strings[i] = 'z';
                        return recordPut(&big, 1);
                    },
                    "1020: U: Insuff sub-rec"},
        RecordFault{"SecondBlockSequenceWrong",
                    [] {
                        threeBlocks();
                        patch(Ret, 3, 6, {'5'}, true);
                        return reopenAndRead("C010");
                    },
                    "1023: U: Sub-rec seq err"},
        RecordFault{"RecordChainLoop",
                    [] {
                        threeBlocks();
                        // Block 3 leads back to block 2, whose sequence is '0' where '2' is due.
                        // The sequence check is thus what ends a circular chain.
                        patchWord(Ret, 3, 7, 2);
                        return reopenAndRead("C010");
                    },
                    "1023: U: Sub-rec seq err"},
        RecordFault{"SecondBlockKeyWrong",
                    [] {
                        threeBlocks();
                        patch(Ret, 3, 5, {'Z'}, true);
                        return reopenAndRead("C010");
                    },
                    "1024: U: Unequal key"},
        RecordFault{"IndexEntryPointsAtAFreeBlock",
                    [] {
                        threeBlocks();
                        GetRec(&SecondRecord, "D010");
                        EraRec(&SecondRecord);  // block 5 is free now
                        recClose();
                        // Block 5 is still inside the file, so the range check lets it through and
                        // the freed block is caught by its CRC.
                        patchWord(Ret, 1, 14 + 6, 5);  // C010 -> block 5
                        return reopenAndRead("C010");
                    },
                    "1212: CRC error in record 5 in recGet()"},
        RecordFault{"PutRecBeforeGetRec",
                    [] {
                        static RecordBuffer r = bigBuffer(10, 10);
                        return recordPut(&r, 1);
                    },
                    "1030: P: GetRec() not called before PutRec()"},
        RecordFault{"MoreThan1000Slots",
                    [] {
                        static RecordBuffer r = bigBuffer(1001, 10);
                        // GetRec comes first so that the missing fetch, message 1030, is not what
                        // gets reported. The buffer has one slot more than the 1000 allowed.
                        GetRec(&r, "BIG");
                        return recordPut(&r, 1);
                    },
                    "1031: P: Num rec too large"},
        RecordFault{"EraRecBeforeGetRec",
                    [] {
                        static RecordBuffer r = bigBuffer(10, 10);
                        return recordErase(&r);
                    },
                    "1051: GetRec() not called before EraRec()"},
        RecordFault{"EraRecKeyGoneFromTheIndex",
                    [] {
                        threeBlocks();
                        GetRec(&MainRecord, "C010");
                        uint8_t e[8] = {'C', '0', '1', '0', ' ', ' '};
                        int removed;
                        // The key goes behind the buffer's back: MainRecord still takes the record
                        // as stored, but the index no longer has it.
                        STORED(keyDelete(e, &removed));
                        return recordErase(&MainRecord);
                    },
                    "1052: keyDelete() error EraRec()"},
        RecordFault{"EraRecIndexPointsElsewhere",
                    [] {
                        threeBlocks();
                        GetRec(&MainRecord, "C010");
                        // The last two bytes are block number 5, low byte first. The index then
                        // names block 5 for C010 while the buffer still has 2.
                        uint8_t e[8] = {'C', '0', '1', '0', ' ', ' ', 5, 0};
                        STORED(keyInsert(e));
                        return recordErase(&MainRecord);
                    },
                    "1053: Sr.SrNext!=Nextp[0] in EraRec()"}),
    [](const auto &row) { return std::string(row.param.name); });

// Through recio a failure takes the program's one fatal path: the integrity
// notice, "File I/O error " with the numbered message, exit code 1.
TEST_F(RecordTest, DamagedRecordBlockReadThroughGetRecEndsTheProgram) {
    threeBlocks();
    recClose();
    // With false the CRC is left as it was, so the changed byte no longer agrees with it.
    patch(Ret, 3, 100, {0x5A}, false);
    ASSERT_EQ(opened(Ret, 0), 1);
    expectFatal([] { GetRec(&MainRecord, "C010"); }, "1212: CRC error in record 3 in recGet()");
}

TEST_F(RecordTest, RecordNeedingA31stBlockLeavesTheFileAsItWas) {
    threeBlocks();
    std::vector<uint8_t> before = readAll(Ret);
    static RecordBuffer big = bigBuffer(1000, 3001);
    expectFatal(
        [] {
            GetRec(&big, "BIG");
            for (int i = 0; i < 1000; i++) big.numbers[i] = i + 1;
            for (int i = 0; i < 3000; i++) big.strings[i] = 'z';
            PutRec(&big, 1);
        },
        "1020: U: Insuff sub-rec");
    // The refusal has to come before anything is written. A half-stored record would show here as
    // changed blocks, index or free list.
    EXPECT_EQ(readAll(Ret), before);
    ASSERT_EQ(opened(Ret, 0), 1);
    ASSERT_EQ(GetRec(&MainRecord, "C010"), 1);
    EXPECT_EQ(MainRecord.numbers[99], 1099);
}

TEST_F(RecordTest, TheLargestRecordFitsIn28Blocks) {
    static RecordBuffer big = bigBuffer(1000, 1001);
    GetRec(&big, "BIG");
    // No value is zero and no character below is a space, so nothing is left out or shortened and
    // the stream reaches full size: 5750 + 1 + 1000 + 1 = 6752 bytes, which take 28 blocks.
    for (int i = 0; i < 1000; i++) big.numbers[i] = -1 - i;
    for (int i = 0; i < 1000; i++) big.strings[i] = static_cast<char>('!' + i % 90);
    PutRec(&big, 1);
    GetRec(&big, "BIG");
    int n = 0;
    while (n < 30 && big.Nextp[n]) n++;
    EXPECT_EQ(n, 28);
    EXPECT_EQ(big.numbers[999], -1000);
    EXPECT_EQ(big.strings[999], static_cast<char>('!' + 999 % 90));
    EXPECT_EQ(big.strings[1000], 0);
}

// The worked example of storage/FORMAT.md, byte for byte.
TEST_F(RecordTest, TheDocumentedExampleIsWhatIsWritten) {
    GetRec(&MainRecord, "W010 B");
    MainRecord.numbers[3] = 2345678;
    setText(&MainRecord, 1, "AB   C");
    PutRec(&MainRecord, 1);
    recClose();
    std::vector<uint8_t> f = readAll(Ret);
    // One header block and one record block of 256 bytes each.
    ASSERT_EQ(f.size(), 512u);
    // The header reads: no further index block, one key, 3 as the next new block and an empty free
    // list. At offset 14 follows the entry, the key and block number 2.
    std::vector<uint8_t> h = bytesOf({0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 'W', '0', '1', '0', ' ', 'B', 2, 0});
    h.resize(254, 0);
    EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 254), h);
    // After the key come sequence '0' and a link of 0, then slot 3 with its value, the end mark
    // and the text with its three spaces as a pair.
    std::vector<uint8_t> r = bytesOf({'W', '0', '1', '0', ' ', 'B', '0', 0, 0, 3, 0xCE, 0xCA, 0x23, 0, 0xFF, 'A', 'B',
                                      0x1F, 3, 'C', 0xFF});
    r.resize(254, 0xEE);
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 256, f.begin() + 510), r);
    // The CRC covers the first 254 bytes of the block and is stored in the last two, low byte
    // first.
    EXPECT_EQ(get16(&f[510]), crc16Arc(&f[256], 254));
}
