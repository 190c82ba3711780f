// Block file: new file layout, CRC-16/ARC, allocation and free list, the
// in-memory header, and every numbered fault of the layer planted on disk or
// through the file layer's fault hook. Blocks are 256 bytes from 1.
#include <sys/file.h>

#include "tests/test_storage_fixture.h"

namespace {

constexpr const char *Ret = "TEST.T93";

class BlockFileTest : public Storage {
  protected:
    void create() { ASSERT_EQ(opened(Ret, 1), 1); }
    // A file of n blocks: the header and n - 1 blocks with a byte pattern.
    void createBlocks(int n) {
        create();
        for (int b = 2; b <= n; b++) {
            ASSERT_EQ(allocated(), b);
            uint8_t buf[BlockSize];
            memset(buf, b, sizeof buf);
            STORED(recPut(b, buf));
        }
    }
};

// Fault plan for the file layer: fail the nth operation of a kind.
struct Plan {
    FileOp op;
    int nth;
    int err;
    size_t shortTo;  // for reads and writes: deliver only this many bytes (0 = fail)
};
Plan CurrentPlan;
int PlanCount;
int planHook(FileOp op, bool after, size_t *length) {
    if (after || op != CurrentPlan.op) return 0;
    if (++PlanCount != CurrentPlan.nth) return 0;
    if (CurrentPlan.shortTo) {
        *length = CurrentPlan.shortTo;
        return 0;
    }
    return CurrentPlan.err;
}
void plan(FileOp op, int nth, int err, size_t shortTo = 0) {
    CurrentPlan = {op, nth, err, shortTo};
    PlanCount = 0;
    FileFaultHook = planHook;
}

}  // namespace

TEST(Crc16Arc, CheckValueTableAndZeroBlock) {
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(crc16Arc(check, sizeof check), 0xBB3D);
    EXPECT_EQ(Crc16Table[0], 0x0000);
    EXPECT_EQ(Crc16Table[1], 0xC0C1);
    EXPECT_EQ(Crc16Table[255], 0x4040);
    uint8_t zeros[BlockPayload] = {};
    EXPECT_EQ(crc16Arc(zeros, sizeof zeros), 0);  // why an appended block reads back without error
}

TEST_F(BlockFileTest, NewFileIsOneBlockWithHeaderWords0002) {
    FileSyncCount = 0;
    create();
    std::vector<uint8_t> f = readAll(Ret);
    ASSERT_EQ(f.size(), 256u);
    EXPECT_EQ(get16(&f[0]), 0);
    EXPECT_EQ(get16(&f[2]), 0);
    EXPECT_EQ(get16(&f[4]), 0);
    EXPECT_EQ(get16(&f[6]), 2);
    for (int i = 8; i < 254; i++) ASSERT_EQ(f[static_cast<size_t>(i)], 0) << "byte " << i;
    EXPECT_EQ(get16(&f[254]), crc16Arc(f.data(), 254));
    EXPECT_EQ(get16(&f[254]), 0x7339);
    EXPECT_EQ(modeOf(Ret), 0600u) << "taxpayer data is readable by its owner only";
    EXPECT_FALSE(fileExists("TEST.T93-new"));
    EXPECT_FALSE(fileExists(journalPath(Ret).c_str()));
    EXPECT_GE(FileSyncCount, 2) << "the file and its directory are synced after creation";
    EXPECT_STREQ(ReturnFile.fileName, "TEST.T93");
}

TEST_F(BlockFileTest, OpenMissingFileWithoutCreateLeavesNoFile) {
    EXPECT_EQ(opened(Ret, 0), 0);
    EXPECT_EQ(ReturnFile.refusal, REC_MISSING);
    EXPECT_FALSE(fileExists(Ret));
}

TEST_F(BlockFileTest, CreateWhereFilesCannotBeCreatedAnswers0) {
    EXPECT_EQ(opened("no-such-dir/TEST.T93", 1), 0);
    EXPECT_EQ(ReturnFile.refusal, REC_CANT_CREATE);
    EXPECT_EQ(ReturnFile.handle, -1);
}

TEST_F(BlockFileTest, ReopenKeepsTheHeaderAsStored) {
    createBlocks(4);
    STORED(recFree(3));
    recClose();
    ASSERT_EQ(opened(Ret, 0), 1);
    EXPECT_EQ(recNextBlock(), 5);
    EXPECT_EQ(get16(ReturnFile.header + HdrFreeHead), 3);
    uint8_t buf[BlockSize];
    STORED(recGet(4, buf));
    EXPECT_EQ(buf[0], 4);
}

TEST_F(BlockFileTest, AllocateFromEmptyFreeListAppendsAZeroBlock) {
    createBlocks(3);
    FileSyncCount = 0;
    EXPECT_EQ(allocated(), 4);
    EXPECT_EQ(readAll(Ret).size(), 4u * 256);
    EXPECT_EQ(recNextBlock(), 5);
    EXPECT_GE(FileSyncCount, 1) << "growth is committed before the program goes on";
    uint8_t buf[BlockSize];
    memset(buf, 0x77, sizeof buf);
    STORED(recGet(4, buf));
    for (int i = 0; i < BlockSize; i++) ASSERT_EQ(buf[i], 0);
}

TEST_F(BlockFileTest, FreedBlocksComeBackLastFreedFirst) {
    createBlocks(5);
    STORED(recFree(3));
    EXPECT_EQ(allocated(), 3);
    STORED(recFree(3));
    std::vector<uint8_t> before = block(Ret, 5);
    STORED(recFree(5));
    std::vector<uint8_t> after = block(Ret, 5);
    EXPECT_EQ(get16(after.data()), 3) << "the free block holds the next free block";
    EXPECT_TRUE(std::equal(before.begin() + 2, before.end(), after.begin() + 2)) << "the rest is left as it was";
    EXPECT_EQ(get16(block(Ret, 1).data() + HdrFreeHead), 5);
    EXPECT_EQ(allocated(), 5);
    EXPECT_EQ(allocated(), 3);
    EXPECT_EQ(allocated(), 6);
}

TEST_F(BlockFileTest, WritingBlock1FromAnotherBufferUpdatesTheHeader) {
    createBlocks(2);
    uint8_t buf[BlockSize];
    STORED(getBlock(1, buf));
    put16(buf + HdrKeyCount, 1);
    memcpy(buf + KeyEntriesAt, "XYZ   \x02\x00", 8);
    STORED(recPut(1, buf));
    EXPECT_EQ(get16(ReturnFile.header + HdrKeyCount), 1);
    // getBlock of block 1 answers from memory: change the disk behind its back
    patchWord(Ret, 1, HdrKeyCount, 9);
    uint8_t again[BlockSize];
    STORED(getBlock(1, again));
    EXPECT_EQ(get16(again + HdrKeyCount), 1);
    EXPECT_EQ(memcmp(again + KeyEntriesAt, "XYZ   ", 6), 0);
}

TEST_F(BlockFileTest, RecPutStoresTheCrcIntoTheBuffer) {
    createBlocks(2);
    uint8_t buf[BlockSize] = {1, 2, 3};
    STORED(recPut(2, buf));
    EXPECT_EQ(get16(buf + 254), crc16Arc(buf, 254));
    EXPECT_EQ(block(Ret, 2), std::vector<uint8_t>(buf, buf + BlockSize));
}

TEST_F(BlockFileTest, SecondProgramIsRefusedWhileTheFileIsOpen) {
    createBlocks(2);
    std::vector<uint8_t> before = readAll(Ret);
    // another program: its own open file description and lock attempt
    int other = fileOpen(Ret);
    ASSERT_GE(other, 0);
    EXPECT_EQ(fileLock(other), 0);
    fileClose(other);
    // and the other way round: a program holding it keeps us out
    recClose();
    other = fileOpen(Ret);
    ASSERT_EQ(fileLock(other), 1);
    EXPECT_EQ(opened(Ret, 0), 0);
    EXPECT_EQ(ReturnFile.refusal, REC_LOCKED);
    EXPECT_EQ(opened(Ret, 1), 0);
    EXPECT_EQ(ReturnFile.refusal, REC_LOCKED);
    EXPECT_EQ(readAll(Ret), before);
    fileClose(other);
    EXPECT_EQ(opened(Ret, 0), 1);
}

// ---- planted faults: each is answered with its numbered message ----

struct DiskFault {
    const char *name;
    std::function<void(const std::string &)> plant;  // changes the closed file
    std::function<StorageError()> run;               // opens and reads
    const char *message;
};

class PlantedDiskFault : public BlockFileTest, public ::testing::WithParamInterface<DiskFault> {};

static StorageError openIt() {
    int isOpen;
    return recOpen(Ret, 0, &isOpen);
}
static StorageError openAndRead(int b) {
    EXPECT_EQ(opened(Ret, 0), 1);
    uint8_t buf[BlockSize];
    return recGet(b, buf);
}

TEST_P(PlantedDiskFault, FailsWithItsMessage) {
    createBlocks(4);
    STORED(recFree(4));
    STORED(recFree(3));  // free list 3 -> 4
    recClose();
    GetParam().plant(Ret);
    std::vector<uint8_t> planted = readAll(Ret);
    EXPECT_EQ(failureOf(GetParam().run()), GetParam().message);
    recClose();
    EXPECT_EQ(readAll(Ret), planted) << "the damaged file is left as it is";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PlantedDiskFault,
    ::testing::Values(
        DiskFault{"BadBlockChecksumPayloadByte",
                  [](const std::string &p) { patch(p, 2, 100, {0x5A}, false); }, [] { return openAndRead(2); },
                  "1212: CRC error in record 2 in recGet()"},
        DiskFault{"BadBlockChecksumFirstByte", [](const std::string &p) { patch(p, 2, 0, {0x00}, false); },
                  [] { return openAndRead(2); }, "1212: CRC error in record 2 in recGet()"},
        DiskFault{"BadBlockChecksumCrcByte", [](const std::string &p) { patch(p, 2, 255, {0x99}, false); },
                  [] { return openAndRead(2); }, "1212: CRC error in record 2 in recGet()"},
        DiskFault{"BadHeaderChecksum", [](const std::string &p) { patch(p, 1, 8, {1}, false); }, openIt,
                  "1212: CRC error in record 1 in recGet()"},
        DiskFault{"EmptyFile", [](const std::string &p) { writeAll(p, {}); }, openIt,
                  "1212: CRC error in record 1 in recGet()"},
        DiskFault{"TruncatedLastBlock",
                  [](const std::string &p) {
                      auto f = readAll(p);
                      f.resize(f.size() - 100);
                      writeAll(p, f);
                  },
                  openIt, "1214: File length doesn't match record count 4 in recOpen()"},
        DiskFault{"OverlongFile",
                  [](const std::string &p) {
                      auto f = readAll(p);
                      f.resize(f.size() + 256, 0);
                      writeAll(p, f);
                  },
                  openIt, "1214: File length doesn't match record count 4 in recOpen()"},
        DiskFault{"HeaderBlockCountZero", [](const std::string &p) { patchWord(p, 1, HdrNextBlock, 0); }, openIt,
                  "1215: Bad block count 0 in recOpen()"},
        DiskFault{"HeaderKeyCountAbove30", [](const std::string &p) { patchWord(p, 1, HdrKeyCount, 31); }, openIt,
                  "1216: Bad key count in record 1"},
        DiskFault{"HeaderKeyLinkOutsideFile", [](const std::string &p) { patchWord(p, 1, HdrKeyLink, 5); },
                  openIt, "1217: Bad key link 5 in recOpen()"},
        DiskFault{"HeaderKeyLinkToItself", [](const std::string &p) { patchWord(p, 1, HdrKeyLink, 1); }, openIt,
                  "1217: Bad key link 1 in recOpen()"},
        DiskFault{"FreeListHeadOutsideFile", [](const std::string &p) { patchWord(p, 1, HdrFreeHead, 9); },
                  openIt, "1311: Bad free list link 9 in recOpen()"},
        DiskFault{"FreeListLinkOutsideFile", [](const std::string &p) { patchWord(p, 3, 0, 700, false); },
                  openIt, "1311: Bad free list link 700 in recOpen()"},
        DiskFault{"FreeListLoop", [](const std::string &p) { patchWord(p, 4, 0, 3, false); }, openIt,
                  "1309: Free list loop at record 4 in recOpen()"},
        DiskFault{"ReadOfBlockPastTheEnd", [](const std::string &) {}, [] { return openAndRead(5); },
                  "1213: Record 5 outside the file in recGet()"},
        DiskFault{"ReadOfBlockZero", [](const std::string &) {}, [] { return openAndRead(0); },
                  "1213: Record 0 outside the file in recGet()"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(BlockFileTest, ShortReadOfABlockIsACrcErrorNotStaleData) {
    createBlocks(3);
    // the file shrinks behind the program's back: block 3 now reads short
    ASSERT_EQ(truncate(Ret, 2 * 256 + 10), 0);
    uint8_t buf[BlockSize];
    STORED(recGet(2, buf));  // unaffected
    EXPECT_EQ(failureOf(recGet(3, buf)), "1212: CRC error in record 3 in recGet()");
}

TEST_F(BlockFileTest, FreeListLinkGoneBadAfterOpen) {
    createBlocks(3);
    STORED(recFree(3));
    patchWord(Ret, 3, 0, 0x4444, false);
    int b;
    EXPECT_EQ(failureOf(recAllocate(&b)), "1311: Bad free list link 17476 in recAllocate()");
}

TEST_F(BlockFileTest, FreeOfBlockOutsideTheFile) {
    createBlocks(3);
    EXPECT_EQ(failureOf(recFree(3 + 1)), "1312: Can't free record 4 in recFree()");
    create();
    EXPECT_EQ(failureOf(recFree(1)), "1312: Can't free record 1 in recFree()");
}

TEST_F(BlockFileTest, WriteFarPastTheEnd) {
    createBlocks(2);
    uint8_t buf[BlockSize] = {};
    EXPECT_EQ(failureOf(recPut(5, buf)), "1213: Record 5 outside the file in recPut()");
}

struct IoFault {
    const char *name;
    FileOp op;
    int nth;
    int err;
    size_t shortTo;
    int action;  // 0 read block 2, 1 write block 2, 2 allocate from free list, 3 allocate by appending, 4 free block 3
    const char *message;
};

class PlantedIoFault : public BlockFileTest, public ::testing::WithParamInterface<IoFault> {};

TEST_P(PlantedIoFault, FailsWithItsMessage) {
    const IoFault &f = GetParam();
    createBlocks(3);
    if (f.action == 2) STORED(recFree(3));
    std::vector<uint8_t> before = readAll(Ret);
    plan(f.op, f.nth, f.err, f.shortTo);
    auto run = [&] {
        uint8_t buf[BlockSize] = {9};
        int b;
        switch (f.action) {
        case 0: return recGet(2, buf);
        case 1: return recPut(2, buf);
        case 2:
        case 3: return recAllocate(&b);
        default: return recFree(3);
        }
    };
    EXPECT_EQ(failureOf(run()), f.message);
    FileFaultHook = nullptr;
    // a failed operation never leaves a half-done file: it opens as before
    ASSERT_EQ(opened(Ret, 0), 1);
    EXPECT_EQ(readAll(Ret), before);
    EXPECT_FALSE(fileExists(journalPath(Ret).c_str()));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PlantedIoFault,
    ::testing::Values(IoFault{"SeekRefusedOnRead", FOP_READ, 1, EINVAL, 0, 0, "1210: Can't lseek record 2 in recGet()"},
                      IoFault{"ReadError", FOP_READ, 1, EIO, 0, 0, "1211: Can't read record 2 in recGet()"},
                      IoFault{"ShortRead", FOP_READ, 1, 0, 200, 0, "1212: CRC error in record 2 in recGet()"},
                      IoFault{"SeekRefusedOnWrite", FOP_WRITE, 2, EINVAL, 0, 1,
                              "1210: Can't lseek record 2 in recPut()"},
                      IoFault{"WriteError", FOP_WRITE, 2, ENOSPC, 0, 1, "1211: Can't write record 2 in recPut()"},
                      IoFault{"ShortWrite", FOP_WRITE, 2, 0, 100, 1, "1211: Can't write record 2 in recPut()"},
                      IoFault{"FreeLinkReadError", FOP_READ, 1, EIO, 0, 2,
                              "1310: Can't allocate record in recAllocate()"},
                      IoFault{"FreeLinkBlockUnreadable", FOP_READ, 1, EIO, 0, 4,
                              "1312: Can't free record 3 in recFree()"},
                      IoFault{"JournalWriteError", FOP_WRITE, 1, ENOSPC, 0, 1,
                              "1220: Can't write the journal"},
                      IoFault{"JournalCannotBeCreated", FOP_CREATE, 1, EACCES, 0, 1,
                              "1220: Can't write the journal"},
                      IoFault{"LengthChangeRefused", FOP_LENGTH, 1, EFBIG, 0, 3,
                              "1224: Can't set the file length to record 4"},
                      IoFault{"SyncError", FOP_SYNC, 1, EIO, 0, 1, "1220: Can't write the journal"},
                      IoFault{"FileSyncError", FOP_SYNC, 3, EIO, 0, 1, "1223: Can't sync the file"},
                      IoFault{"JournalNotRemovable", FOP_UNLINK, 2, EACCES, 0, 1,
                              "1222: Can't remove the journal"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(BlockFileTest, JournalThatCannotBeRolledBack) {
    createBlocks(3);
    recClose();
    // a complete journal left by a crash; its rollback write fails
    std::vector<uint8_t> j(20 + 258, 0);
    memcpy(j.data(), "ORVJRNL1", 8);
    put16(j.data() + 8, 3 * 256 & 0xFFFF);
    put16(j.data() + 12, 1);
    put16(j.data() + 16, 2);
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < 16 + 258; i++) {
        c ^= j[i];
        for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    c ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; i++) j[16 + 258 + static_cast<size_t>(i)] = static_cast<uint8_t>(c >> (8 * i));
    writeAll(journalPath(Ret), j);
    plan(FOP_WRITE, 1, EIO);
    EXPECT_EQ(failureOf(openIt()), "1221: Can't roll back the journal");
    EXPECT_FALSE(recIsOpen());
    FileFaultHook = nullptr;
    // the next start does it: block 2 becomes the journal's image (zeros)
    ASSERT_EQ(opened(Ret, 0), 1);
    EXPECT_FALSE(fileExists(journalPath(Ret).c_str()));
    EXPECT_EQ(block(Ret, 2), std::vector<uint8_t>(256, 0));
}

// A journal is renamed to its own name only once it is complete: one that
// is short under that name was cut afterwards, and the return beside it
// may be half-written. It is reported and kept, never taken for a torn one.
TEST_F(BlockFileTest, JournalCutShortUnderItsOwnNameIsReportedAndKept) {
    createBlocks(3);
    recClose();
    std::vector<uint8_t> before = readAll(Ret), journal = {'O', 'R', 'V', 'J', 'R', 'N', 'L', '1', 0, 3};
    writeAll(journalPath(Ret), journal);
    EXPECT_EQ(failureOf(openIt()), "1226: Bad journal \"TEST.T93-journal\" of \"TEST.T93\"");
    EXPECT_FALSE(recIsOpen());
    EXPECT_EQ(readAll(journalPath(Ret)), journal);
    EXPECT_EQ(readAll(Ret), before);
}

TEST_F(BlockFileTest, CreatingAReturnRemovesAStaleJournalOfThatName) {
    std::vector<uint8_t> junk(300, 1);
    writeAll(journalPath(Ret), junk);
    create();
    EXPECT_FALSE(fileExists(journalPath(Ret).c_str()));
    recClose();
    ASSERT_EQ(opened(Ret, 0), 1);
    EXPECT_EQ(readAll(Ret).size(), 256u);
}

// ---- the free list never reaches a block in use ----

namespace {

// A return of 31 one-block records (the 31st key opens a second key block)
// with two records erased, so the free list holds two blocks.
class FreeListInUse : public BlockFileTest {
  protected:
    int keyBlock = 0, recordBlock = 0, firstFree = 0, secondFree = 0;
    void SetUp() override {
        BlockFileTest::SetUp();
        FileSyncEnabled = false;
        create();
        for (int i = 1; i <= 31; i++) {
            char key[8];
            snprintf(key, sizeof key, "K%03d A", i);
            GetRec(&MainRecord, key);
            MainRecord.numbers[0] = i;
            PutRec(&MainRecord, 1);
        }
        for (const char *key : {"K010 A", "K020 A"}) {
            GetRec(&MainRecord, key);
            EraRec(&MainRecord);
        }
        keyBlock = get16(ReturnFile.header + HdrKeyLink);
        firstFree = get16(ReturnFile.header + HdrFreeHead);
        secondFree = get16(block(Ret, firstFree).data());
        GetRec(&MainRecord, "K005 A");
        recordBlock = MainRecord.Nextp[0];
        recClose();
        ASSERT_NE(keyBlock, 0);
        ASSERT_NE(secondFree, 0);
    }
    std::string inUse(int b, const char *op) {
        char t[96];
        snprintf(t, sizeof t, "1313: Free list link %d into a block in use in %s()", b, op);
        return t;
    }
};

}  // namespace

TEST_F(FreeListInUse, HeaderFreeListHeadIntoTheIndexIsRefusedAtOpen) {
    patchWord(Ret, 1, HdrFreeHead, static_cast<unsigned>(keyBlock));
    std::vector<uint8_t> planted = readAll(Ret);
    EXPECT_EQ(failureOf(openIt()), inUse(keyBlock, "recOpen"));
    EXPECT_FALSE(recIsOpen());
    EXPECT_EQ(readAll(Ret), planted);
}

TEST_F(FreeListInUse, FreeBlockLinkIntoTheIndexIsRefusedAtOpen) {
    patchWord(Ret, firstFree, 0, static_cast<unsigned>(keyBlock), false);  // one byte of the link changed
    EXPECT_EQ(failureOf(openIt()), inUse(keyBlock, "recOpen"));
}

TEST_F(FreeListInUse, FreeListIntoARecordIsRefusedAtOpen) {
    patchWord(Ret, secondFree, 0, static_cast<unsigned>(recordBlock), false);
    EXPECT_EQ(failureOf(openIt()), inUse(recordBlock, "recOpen"));
    patchWord(Ret, secondFree, 0, 0, false);
    patchWord(Ret, 1, HdrFreeHead, 1);
    EXPECT_EQ(failureOf(openIt()), "1311: Bad free list link 1 in recOpen()") << "the header is no free block either";
}

TEST_F(FreeListInUse, SoundFreeListOpensAndHandsOutItsBlocks) {
    ASSERT_EQ(opened(Ret, 0), 1);
    EXPECT_EQ(allocated(), firstFree);
    EXPECT_EQ(allocated(), secondFree);
    int end = recNextBlock();
    EXPECT_EQ(allocated(), end) << "then the file grows";
}

// Changed behind the program's back after the open: the block is checked
// again before it is handed out, and the index stays whole.
TEST_F(FreeListInUse, FreeListLinkIntoTheIndexAfterOpenIsRefusedBeforeTheBlockIsUsed) {
    ASSERT_EQ(opened(Ret, 0), 1);
    patchWord(Ret, firstFree, 0, static_cast<unsigned>(keyBlock), false);
    std::vector<uint8_t> planted = readAll(Ret);
    int b = 0;
    EXPECT_EQ(failureOf(recAllocate(&b)), inUse(keyBlock, "recAllocate"));
    EXPECT_EQ(readAll(Ret), planted);
    uint8_t e[8] = {'K', '0', '3', '1', ' ', 'A'};
    EXPECT_EQ(searched(e), 0) << "the index is intact";
    patchWord(Ret, 1, HdrFreeHead, static_cast<unsigned>(keyBlock));
    memcpy(ReturnFile.header, block(Ret, 1).data(), BlockSize);  // as if the header in memory had it
    EXPECT_EQ(failureOf(recAllocate(&b)), inUse(keyBlock, "recAllocate"));
}

// Through recio the refused return ends the program with the message, and
// the next new record never overwrites the index.
TEST_F(FreeListInUse, ReturnWithAFreeListIntoTheIndexEndsTheProgramAtOpen) {
    patchWord(Ret, 1, HdrFreeHead, static_cast<unsigned>(keyBlock));
    expectFatal([] { openReturn(Ret); }, inUse(keyBlock, "recOpen"));
}

// ---- a journal found at open ----

namespace {

// The CRC-32 of a journal (reflected 0xEDB88320, pre- and post-inverted)
// into its last four bytes.
void sealJournal(std::vector<uint8_t> &j) {
    size_t body = j.size() - 4;
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < body; i++) {
        c ^= j[i];
        for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    c ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; i++) j[body + static_cast<size_t>(i)] = static_cast<uint8_t>(c >> (8 * i));
}

// A journal of the stored format: the original length, the images of the
// given blocks (each filled with its fill byte) and the CRC-32.
std::vector<uint8_t> journalOf(uint32_t originalLength, const std::vector<std::pair<int, uint8_t>> &images) {
    std::vector<uint8_t> j(16 + 258 * images.size() + 4, 0);
    memcpy(j.data(), "ORVJRNL1", 8);
    for (int i = 0; i < 4; i++) j[8 + static_cast<size_t>(i)] = static_cast<uint8_t>(originalLength >> (8 * i));
    put16(j.data() + 12, static_cast<unsigned>(images.size()));
    for (size_t k = 0; k < images.size(); k++) {
        put16(j.data() + 16 + 258 * k, static_cast<unsigned>(images[k].first));
        memset(j.data() + 18 + 258 * k, images[k].second, 256);
    }
    sealJournal(j);
    return j;
}

struct JournalDamage {
    const char *name;
    std::function<void(std::vector<uint8_t> &)> damage;  // of a complete journal of blocks 2 and 3
};

class DamagedJournal : public BlockFileTest, public ::testing::WithParamInterface<JournalDamage> {};

}  // namespace

// The crash came together with damage to the journal: the return may be
// half-written, so neither file is touched and the open is refused.
TEST_P(DamagedJournal, OfFullLengthIsReportedAndBothFilesKept) {
    createBlocks(3);
    recClose();
    std::vector<uint8_t> journal = journalOf(3 * 256, {{2, 0x22}, {3, 0x33}});
    GetParam().damage(journal);
    writeAll(journalPath(Ret), journal);
    std::vector<uint8_t> file = readAll(Ret);
    EXPECT_EQ(failureOf(openIt()), "1226: Bad journal \"TEST.T93-journal\" of \"TEST.T93\"");
    EXPECT_FALSE(recIsOpen());
    EXPECT_EQ(readAll(Ret), file);
    EXPECT_EQ(readAll(journalPath(Ret)), journal);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedJournal,
    ::testing::Values(JournalDamage{"ImageByteFlipped", [](std::vector<uint8_t> &j) { j[18 + 258 + 100] ^= 1; }},
                      // the count disagrees with the length: it was taken for a torn journal and deleted
                      JournalDamage{"ImageCountLowBitFlipped", [](std::vector<uint8_t> &j) { j[12] ^= 1; }},
                      JournalDamage{"ImageCountHighBitFlipped", [](std::vector<uint8_t> &j) { j[13] ^= 0x40; }},
                      JournalDamage{"LastByteCutOff", [](std::vector<uint8_t> &j) { j.pop_back(); }},
                      JournalDamage{"ByteAppended", [](std::vector<uint8_t> &j) { j.push_back(0); }},
                      JournalDamage{"CutToItsHead", [](std::vector<uint8_t> &j) { j.resize(16); }},
                      JournalDamage{"Empty", [](std::vector<uint8_t> &j) { j.clear(); }},
                      JournalDamage{"CrcByteFlipped", [](std::vector<uint8_t> &j) { j.back() ^= 0x80; }},
                      JournalDamage{"MagicDamaged", [](std::vector<uint8_t> &j) { j[3] = 'X'; }},
                      JournalDamage{"BlockNumberPastTheOriginalLength",
                                    [](std::vector<uint8_t> &j) { j = journalOf(3 * 256, {{2, 0x22}, {4, 0x44}}); }},
                      JournalDamage{"OriginalLengthNotWholeBlocks",
                                    [](std::vector<uint8_t> &j) { j = journalOf(3 * 256 + 7, {{2, 0x22}, {3, 0x33}}); }}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(BlockFileTest, CompleteJournalIsRolledBack) {
    createBlocks(3);
    std::vector<uint8_t> header = block(Ret, 1);
    uint8_t grown[BlockSize];
    memset(grown, 7, sizeof grown);
    STORED(recPut(4, grown));  // the file grows to 4 blocks
    recClose();
    ASSERT_EQ(readAll(Ret).size(), 4u * 256);
    // As a crash during that write left it: the old header and an old block 2.
    std::vector<uint8_t> journal = journalOf(3 * 256, {{1, 0}, {2, 0x22}});
    memcpy(journal.data() + 18, header.data(), 256);
    sealJournal(journal);
    writeAll(journalPath(Ret), journal);
    ASSERT_EQ(opened(Ret, 0), 1);
    EXPECT_EQ(readAll(Ret).size(), 3u * 256) << "cut to the original length";
    EXPECT_EQ(block(Ret, 1), header);
    EXPECT_EQ(block(Ret, 2), std::vector<uint8_t>(256, 0x22));
    EXPECT_FALSE(fileExists(journalPath(Ret).c_str()));
}

// Still under the name it has while being written: its commit point was
// never reached and the return was not touched after it.
TEST_F(BlockFileTest, JournalUnderItsWritingNameIsRemovedAndNotRolledBack) {
    createBlocks(3);
    recClose();
    std::vector<uint8_t> file = readAll(Ret);
    writeAll(journalWritingPath(Ret), journalOf(2 * 256, {{2, 0x22}}));
    ASSERT_EQ(opened(Ret, 0), 1);
    EXPECT_EQ(readAll(Ret), file);
    EXPECT_FALSE(fileExists(journalWritingPath(Ret).c_str()));
}

// Through recio: the notice, the message naming both files, exit code 1.
TEST_F(BlockFileTest, DamagedJournalEndsTheProgramWhenTheReturnIsOpened) {
    createBlocks(3);
    recClose();
    std::vector<uint8_t> journal = journalOf(3 * 256, {{2, 0x22}});
    journal[40] ^= 0xFF;
    writeAll(journalPath(Ret), journal);
    std::vector<uint8_t> file = readAll(Ret);
    expectFatal([] { openReturn(Ret); }, "1226: Bad journal \"TEST.T93-journal\" of \"TEST.T93\"");
    EXPECT_EQ(readAll(Ret), file);
    EXPECT_EQ(readAll(journalPath(Ret)), journal);
}

// ---- temporaries left by killed programs ----

TEST_F(BlockFileTest, StaleNewAndCopyTemporariesAreRemovedUnlessARunningProgramHoldsThem) {
    std::vector<uint8_t> data(512, 0x5A);  // return data, as a killed copy leaves it
    for (const char *name : {"A.T93-new", "B.T93-copy", "TMISC.DAT-new", "HELD.T93-copy", "HELD.T93-new", "C.T93",
                             "C.T93-journal", "NOTES-new", "PLAN.TXT-copy"})
        writeAll(name, data);
    // A running program making HELD: its own open of each temporary, locked.
    int copying = fileOpen("HELD.T93-copy"), creating = fileOpen("HELD.T93-new");
    ASSERT_EQ(fileLock(copying), 1);
    ASSERT_EQ(fileLock(creating), 1);
    EXPECT_EQ(recRemoveStaleTemporaries("."), 3);
    for (const char *gone : {"A.T93-new", "B.T93-copy", "TMISC.DAT-new"}) EXPECT_FALSE(fileExists(gone)) << gone;
    for (const char *kept : {"HELD.T93-copy", "HELD.T93-new", "C.T93", "C.T93-journal", "NOTES-new", "PLAN.TXT-copy"})
        EXPECT_EQ(readAll(kept), data) << kept;
    fileClose(copying);
    fileClose(creating);
    EXPECT_EQ(recRemoveStaleTemporaries("."), 2) << "once the program holding them has ended";
}

// ---- a full disk or the file size limit is no damage ----

namespace {

struct SpaceFault {
    const char *name;
    FileOp op;
    int nth;
    int err;
    const char *message;
    const char *notice;  // the first line of the notice above the message
};

void PrintTo(const SpaceFault &f, std::ostream *os) { *os << f.name; }

class PlantedSpaceFault : public BlockFileTest, public ::testing::WithParamInterface<SpaceFault> {};

}  // namespace

// A full disk showed "1220: Can't write the journal" under the notice that
// blames power loss and hardware and advises a fresh installation. Now the
// notice says what happened and that the return is unchanged; it is, when
// it is opened again.
TEST_P(PlantedSpaceFault, SaysSoAndTheReturnIsUnchanged) {
    const SpaceFault &f = GetParam();
    ASSERT_EQ(openReturn(Ret), 1);
    GetRec(&MainRecord, "W010 A");
    MainRecord.numbers[3] = 111;
    PutRec(&MainRecord, 1);
    closeReturn();
    std::vector<uint8_t> before = readAll(Ret);
    ASSERT_EQ(openReturn(Ret), 1);
    std::string message, notice, all;
    headlessCheck([&] {
        message = boxMessage();
        notice = headlessRowTrim(16);
        for (int r = 0; r < 25; r++) all += headlessRow(r);
    });
    headlessKey(K_ESC);
    int code = -1;
    try {
        GetRec(&MainRecord, "W010 B");  // a new W-2: the header changes and the file grows
        MainRecord.numbers[3] = 222;
        plan(f.op, f.nth, f.err);
        PutRec(&MainRecord, 1);
    } catch (const ProgramExit &e) {
        code = e.code;
    }
    FileFaultHook = nullptr;
    EXPECT_EQ(code, 1);
    EXPECT_EQ(message, std::string("File I/O error ") + f.message);
    EXPECT_NE(notice.find(f.notice), std::string::npos) << notice;
    if (f.err != EIO) {
        EXPECT_NE(all.find("return is unchanged"), std::string::npos) << all;
        EXPECT_EQ(all.find("power loss"), std::string::npos) << all;
        EXPECT_EQ(all.find("fresh installation"), std::string::npos) << all;
    }
    closeReturn();
    ASSERT_EQ(opened(Ret, 0), 1);  // a journal left beside it is rolled back
    recClose();
    EXPECT_EQ(readAll(Ret), before);
    EXPECT_FALSE(fileExists(journalPath(Ret).c_str()));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PlantedSpaceFault,
    ::testing::Values(
        SpaceFault{"JournalWriteDiskFull", FOP_WRITE, 1, ENOSPC, "1220: Can't write the journal",
                   "The disk is full: the return is unchanged, the last change was not saved."},
        SpaceFault{"JournalCreateOverQuota", FOP_CREATE, 1, EDQUOT, "1220: Can't write the journal",
                   "The disk is full: the return is unchanged, the last change was not saved."},
        SpaceFault{"GrowthPastTheFileSizeLimit", FOP_LENGTH, 1, EFBIG, "1224: Can't set the file length to record 3",
                   "The file size limit stops the return from growing: the last change was"},
        SpaceFault{"InPlaceWriteDiskFull", FOP_WRITE, 2, ENOSPC, "1211: Can't write record 1 in recPut()",
                   "The disk is full: the return is unchanged, the last change was not saved."},
        // A real I/O error still gets the notice of damage.
        SpaceFault{"JournalWriteIoError", FOP_WRITE, 1, EIO, "1220: Can't write the journal",
                   "In order to prevent incorrect results, data is thoroughly verified with"}),
    [](const auto &row) { return std::string(row.param.name); });
