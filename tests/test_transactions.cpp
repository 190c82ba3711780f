// Transactions: several record operations as one change of the return file
// (blocks of 256 bytes from 1). Reads inside see the pending writes, the
// file changes only at the commit and with at most four syncs, blocks that
// do not change are not written, a failure abandons the whole transaction;
// leaving a data screen saves the record and the header in one commit.
#include "calc/lines.h"
#include "manage/header.h"
#include "shell/loop.h"
#include "tests/session.h"
#include "tests/test_storage_fixture.h"

namespace {

constexpr const char *Ret = "TX.T93";

// Counts what the file layer does.
int Creates, Renames;
int countingHook(FileOp op, bool after, size_t *) {
    if (after) return 0;
    if (op == FOP_CREATE) Creates++;
    if (op == FOP_RENAME) Renames++;
    return 0;
}

class Transactions : public Storage {
  protected:
    void SetUp() override {
        Storage::SetUp();
        ASSERT_EQ(opened(Ret, 1), 1);
    }
    // Stores name with slot 0 = value (through the storage layer).
    static StorageError store(const char *name, int32_t value) {
        int found;
        STORAGE_TRY(recordGet(&MainRecord, name, &found));
        MainRecord.numbers[0] = value;
        MainRecord.modified = 1;
        return recordPut(&MainRecord, 0);
    }
    // Slot 0 of name as stored, -1 when the record is absent.
    static int32_t stored(const char *name) {
        int found = 0;
        STORED(recordGet(&SecondRecord, name, &found));
        return found ? SecondRecord.numbers[0] : -1;
    }
};

}  // namespace

TEST_F(Transactions, ReadsInsideSeeThePendingWritesAndTheFileChangesOnlyAtTheCommit) {
    STORED(store("A010", 1));
    std::vector<uint8_t> before = readAll(Ret);
    recBegin();
    STORED(store("A010", 2));
    STORED(store("B010", 3));
    for (int i = 0; i < 40; i++) {  // enough keys for a second key block
        char name[8];
        snprintf(name, sizeof name, "K%03d", i);
        STORED(store(name, 100 + i));
    }
    EXPECT_EQ(stored("A010"), 2);
    EXPECT_EQ(stored("B010"), 3);
    EXPECT_EQ(stored("K039"), 139);
    char selectors[32];
    bool tooMany;
    STORED(recordSelectors(selectors, "K039", &tooMany));
    EXPECT_STREQ(selectors, " ");
    EXPECT_EQ(readAll(Ret), before) << "nothing reaches the file before the commit";
    EXPECT_FALSE(fileExists(journalPath(Ret).c_str()));
    STORED(recEnd());
    recClose();
    ASSERT_EQ(opened(Ret, 0), 1);
    EXPECT_EQ(stored("A010"), 2);
    EXPECT_EQ(stored("B010"), 3);
    EXPECT_EQ(stored("K039"), 139);
    EXPECT_NE(get16(ReturnFile.header + HdrKeyLink), 0) << "the index grew a second block";
}

TEST_F(Transactions, ManyRecordsCommitWithFourSyncsAndOneJournal) {
    STORED(store("A010", 1));
    STORED(store("B010", 1));
    FileSyncCount = 0;
    Creates = Renames = 0;
    FileFaultHook = countingHook;
    recBegin();
    STORED(store("A010", 5));
    STORED(store("B010", 6));
    for (int i = 0; i < 30; i++) {
        char name[8];
        snprintf(name, sizeof name, "W010 %c", 'A' + i % 26);
        STORED(store(name, i));
    }
    EXPECT_EQ(FileSyncCount, 0);
    STORED(recEnd());
    FileFaultHook = nullptr;
    EXPECT_EQ(FileSyncCount, 4) << "journal, directory, file, directory";
    EXPECT_EQ(Creates, 1) << "one journal";
    EXPECT_EQ(Renames, 1) << "given its name once, when it was complete";
    EXPECT_FALSE(fileExists(journalPath(Ret).c_str()));
    EXPECT_FALSE(fileExists(journalWritingPath(Ret).c_str()));
}

TEST_F(Transactions, ARecordWrittenAgainUnchangedWritesNothing) {
    STORED(store("A010", 7));
    STORED(store("B010", 8));
    long bytes = FileBytesWritten, syncs = FileSyncCount;
    recBegin();
    STORED(store("A010", 7));
    STORED(store("B010", 8));
    STORED(recEnd());
    EXPECT_EQ(FileBytesWritten, bytes);
    EXPECT_EQ(FileSyncCount, syncs);
    // One changed record out of two: its block, the journal of its old image.
    STORED(store("A010", 9));
    EXPECT_EQ(FileBytesWritten - bytes, 256 + 20 + 258);
}

TEST_F(Transactions, AFailureInsideAbandonsTheWholeTransaction) {
    STORED(store("A010", 1));
    std::vector<uint8_t> before = readAll(Ret);
    uint8_t header[BlockSize];
    memcpy(header, ReturnFile.header, BlockSize);
    recBegin();
    STORED(store("A010", 2));
    STORED(store("C010", 3));  // a new record: blocks allocated, the header changed
    static int32_t numbers[4];
    static char strings[4] = "   ";
    RecordBuffer neverRead = {numbers, strings, nullptr, nullptr, 4, 4, 0, 1, 0, {}, {}};
    EXPECT_EQ(failureOf(recordPut(&neverRead, 1)), "1030: P: GetRec() not called before PutRec()");
    int found;
    EXPECT_EQ(failureOf(recordGet(&SecondRecord, "A010", &found)), "1030: P: GetRec() not called before PutRec()")
        << "every operation until the outermost end answers the failure";
    EXPECT_EQ(failureOf(recEnd()), "1030: P: GetRec() not called before PutRec()");
    EXPECT_EQ(memcmp(header, ReturnFile.header, BlockSize), 0) << "the header in memory is as before";
    EXPECT_EQ(readAll(Ret), before);
    EXPECT_EQ(stored("A010"), 1);
    EXPECT_EQ(stored("C010"), -1);
    STORED(store("C010", 4));  // and the file goes on as before
    EXPECT_EQ(stored("C010"), 4);
}

TEST_F(Transactions, ACommitThatFailsPartOfTheWayStopsEverythingUntilReopened) {
    STORED(store("A010", 1));
    STORED(store("B010", 1));
    std::vector<uint8_t> before = readAll(Ret);
    // The second in-place write of the commit fails (the first write is the journal's).
    static int writes;
    writes = 0;
    FileFaultHook = [](FileOp op, bool after, size_t *) { return op == FOP_WRITE && !after && ++writes == 3 ? EIO : 0; };
    recBegin();
    STORED(store("A010", 2));
    STORED(store("B010", 2));
    std::string failure = failureOf(recEnd());
    FileFaultHook = nullptr;
    EXPECT_EQ(failure.substr(0, 6), "1211: ");
    EXPECT_TRUE(fileExists(journalPath(Ret).c_str())) << "the journal stays for the rollback";
    EXPECT_EQ(failureOf(store("A010", 3)), failure) << "nothing more until the file is opened again";
    recClose();
    ASSERT_EQ(opened(Ret, 0), 1);
    EXPECT_EQ(readAll(Ret), before) << "rolled back";
    EXPECT_EQ(stored("A010"), 1);
    EXPECT_EQ(stored("B010"), 1);
}

// ---- leaving a data screen ----

namespace {

class LeavingAScreen : public Session {
  protected:
    void TearDown() override {
        FileFaultHook = nullptr;
        clearLastSelectors();
        Session::TearDown();
    }
};

}  // namespace

TEST_F(LeavingAScreen, SavesTheRecordAndTheHeaderInOneCommit) {
    openNewReturn("LEAVE");
    GetRec(&HeaderRecord, "0010");
    ReturnTotals[totals::filing_status] = 1;
    setFilingStatus(ShellReturn, 1);
    writeHeader();
    GetRec(&MainRecord, "W010 A");
    MainRecord.strings[0] = 'A';
    MainRecord.strings[1] = 'T';
    PutRec(&MainRecord, 1);
    ASSERT_TRUE(findScreen("W2"));
    CurrentSelector = 'A';
    headlessKey(K_CTRL_HOME);                          // the person field
    for (int i = 0; i < 5; i++) headlessKey(K_ENTER);  // on to the wages field
    headlessType("1234\n");
    headlessCheck([] {
        FileSyncCount = 0;
        Creates = Renames = 0;
        FileFaultHook = countingHook;
    });
    headlessKey(K_PGDN);
    headlessCheck([] {
        FileFaultHook = nullptr;
        EXPECT_EQ(FileSyncCount, 4);
        EXPECT_EQ(Creates, 1) << "one journal for the record and the header";
    });
    run();
    closeReturn();
    ASSERT_EQ(openReturn("LEAVE"), 1);
    ASSERT_EQ(GetRec(&MainRecord, "W010 A"), 1);
    EXPECT_EQ(MainRecord.numbers[12], 123400);
    readHeader();
    EXPECT_EQ(ReturnTotals[totals::w2_wages[person::taxpayer]], 1234) << "the header holds the new total";
}
