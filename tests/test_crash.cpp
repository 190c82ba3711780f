// Crash safety: a run of record operations that grows, shrinks and erases
// records and splits and merges key blocks, and a whole complete
// calculation, with the program "dying" at each single write (or other
// change of the stored files) in turn; after each crash the reopened file
// is checked block by block (256-byte blocks from 1).
#include <map>

#include "calc/complete.h"
#include "calc/lines.h"
#include "manage/header.h"

#include "tests/storage_check.h"
#include "tests/test_storage_fixture.h"

namespace {

using storagecheck::structureSound;

constexpr const char *Ret = "CRASH.T93";

struct Crash {};

// The crash plan: the countdown-th change of a stored file dies (before it
// is made, or halfway through it when torn).
int Countdown;
bool TornMode, TornFired;
int crashHook(FileOp op, bool after, size_t *length) {
    if (after) {
        if (TornFired) throw Crash{};
        return 0;
    }
    if (!fileOpMutates(op) || Countdown <= 0 || --Countdown > 0) return 0;
    if (TornMode && op == FOP_WRITE && *length > 1) {
        *length /= 2;
        TornFired = true;
        return 0;
    }
    throw Crash{};
}
void armCrash(int k, bool torn) {
    Countdown = k;
    TornMode = torn;
    TornFired = false;
    FileFaultHook = crashHook;
}

// ---- the records as the layer reads them ----

struct Image {
    std::vector<int32_t> numbers;
    std::string text;
    bool operator==(const Image &) const = default;
};
using State = std::map<std::string, Image>;

// Every record of the open file (the return header "0010" in its own buffer
// of 310 slots and 513 characters).
State readState() {
    std::vector<std::string> keys;
    uint8_t e[8] = {};
    for (int r = searched(e); r <= 0; r = nextKey(e)) keys.emplace_back(reinterpret_cast<char *>(e), 6);
    State s;
    for (const std::string &k : keys) {
        RecordBuffer *r = k == "0010  " ? &HeaderRecord : &SecondRecord;
        EXPECT_EQ(GetRec(r, k.c_str()), 1) << k;
        s[k] = Image{std::vector<int32_t>(r->numbers, r->numbers + r->numberCount),
                     std::string(r->strings, r->stringSize - 1u)};
    }
    return s;
}

// ---- the run ----

std::string key(int i) {
    char t[8];
    snprintf(t, sizeof t, "K%03d A", i);
    return std::string(t, 6);
}

// Stores key with `slots` slots set and `chars` characters of text (0, 0 empties it).
void put(const std::string &k, int slots, int chars, int seed) {
    GetRec(&MainRecord, k.c_str());
    for (int i = 0; i < 200; i++) MainRecord.numbers[i] = i < slots ? seed * 1000 + i + 1 : 0;
    memset(MainRecord.strings, ' ', 1000);
    for (int i = 0; i < chars; i++) MainRecord.strings[i] = static_cast<char>('A' + (i + seed) % 26);
    MainRecord.modified = 1;
    PutRec(&MainRecord, 0);
}
void erase(const std::string &k) {
    GetRec(&MainRecord, k.c_str());
    EraRec(&MainRecord);
}

struct Op {
    std::string what;
    std::function<void()> run;
};

std::vector<Op> theRun() {
    std::vector<Op> ops;
    for (int i = 1; i <= 31; i++)  // the 31st key opens a second key block
        ops.push_back({"put " + key(i), [i] { put(key(i), 2, 10, i); }});
    ops.push_back({"key below a full block 1 spills into block 2", [] { put(key(0), 3, 5, 50); }});
    ops.push_back({"grow to four blocks", [] { put(key(5), 150, 300, 51); }});
    ops.push_back({"grow more", [] { put(key(5), 200, 900, 52); }});
    ops.push_back({"shrink to one block", [] { put(key(5), 1, 3, 53); }});
    ops.push_back({"erase a record", [] { erase(key(31)); }});
    ops.push_back({"empty record vanishes, block 2 merges away", [] { put(key(30), 0, 0, 0); }});
    ops.push_back({"new multi-block record from the free list", [] { put(key(40), 120, 200, 54); }});
    ops.push_back({"erase the multi-block record", [] { erase(key(40)); }});
    ops.push_back({"erase in block 1", [] { erase(key(2)); }});
    return ops;
}

struct Mode {
    const char *name;
    bool torn;
    bool crashRecovery;  // also die during the rollback at the next open
};

class CrashAtEachWrite : public Storage, public ::testing::WithParamInterface<Mode> {
  protected:
    void SetUp() override {
        Storage::SetUp();
        FileSyncEnabled = false;  // the simulated crash is a kill; syncs add nothing here
    }
    void reopen() {
        recClose();
        ASSERT_EQ(opened(Ret, 0), 1);
    }
    void restore(const std::vector<uint8_t> &bytes) {
        recClose();
        writeAll(Ret, bytes);
        fileUnlink(journalPath(Ret).c_str());
        ASSERT_EQ(opened(Ret, 0), 1);
    }
};

}  // namespace

TEST_P(CrashAtEachWrite, LeavesTheStateBeforeOrAfterTheOperation) {
    const Mode mode = GetParam();
    ASSERT_EQ(opened(Ret, 1), 1);
    int crashes = 0;
    bool sawKeyBlock2 = false;
    for (const Op &op : theRun()) {
        SCOPED_TRACE(op.what);
        recClose();
        std::vector<uint8_t> beforeBytes = readAll(Ret);
        ASSERT_EQ(opened(Ret, 0), 1);
        State before = readState();
        op.run();
        reopen();
        std::vector<uint8_t> afterBytes = readAll(Ret);
        State after = readState();
        ASSERT_TRUE(structureSound(afterBytes));
        ASSERT_NE(before, after) << "every operation changes the return";
        if (get16(ReturnFile.header) != 0) sawKeyBlock2 = true;
        for (int k = 1;; k++) {
            SCOPED_TRACE("crash at change " + std::to_string(k));
            restore(beforeBytes);
            armCrash(k, mode.torn);
            bool crashed = false;
            try {
                op.run();
            } catch (const Crash &) {
                crashed = true;
            }
            FileFaultHook = nullptr;
            if (!crashed) break;
            crashes++;
            recClose();  // the process is gone: nothing more is written
            if (mode.crashRecovery) {
                for (int j = 1;; j++) {  // die again at each change the rollback makes
                    armCrash(j, false);
                    bool again = false;
                    try {
                        int isOpen;
                        StorageError ignored = recOpen(Ret, 0, &isOpen);
                        (void)ignored;
                    } catch (const Crash &) {
                        again = true;
                    }
                    FileFaultHook = nullptr;
                    recClose();
                    if (!again) break;
                }
            }
            try {
                ASSERT_EQ(opened(Ret, 0), 1);
                EXPECT_FALSE(fileExists(journalPath(Ret).c_str())) << "the journal is gone after the open";
                std::vector<uint8_t> bytes = readAll(Ret);
                ASSERT_TRUE(structureSound(bytes));
                EXPECT_TRUE(bytes == beforeBytes || bytes == afterBytes) << "the file is as before or as after";
                State s = readState();
                ASSERT_TRUE(s == before || s == after) << "records as before or after";
            } catch (const HeadlessEnd &) {  // a fatal I/O error box waits for ESC
                FAIL() << "the reopened return ends the program: " << boxMessage();
            }
        }
        restore(afterBytes);
    }
    EXPECT_TRUE(sawKeyBlock2);
    EXPECT_EQ(get16(ReturnFile.header), 0) << "the second key block was merged away again";
    EXPECT_GT(crashes, 200);
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashAtEachWrite,
                         ::testing::Values(Mode{"KilledBeforeEachChange", false, false},
                                           Mode{"TornWriteAtEachChange", true, false},
                                           Mode{"KilledAgainDuringRollback", false, true}),
                         [](const auto &row) { return std::string(row.param.name); });

// The structural check itself finds what it is there to find.
TEST_F(Storage, StructureCheckFindsDoubleUseAndLostBlocks) {
    FileSyncEnabled = false;
    ASSERT_EQ(opened(Ret, 1), 1);
    put(key(1), 2, 2, 1);
    put(key(2), 2, 2, 2);
    recClose();
    std::vector<uint8_t> good = readAll(Ret);
    EXPECT_TRUE(structureSound(good));
    std::vector<uint8_t> f = good;
    put16(f.data() + 14 + 8 + 6, 2);  // both keys on block 2
    put16(f.data() + 254, crc16Arc(f.data(), 254));
    EXPECT_FALSE(structureSound(f));
    f = good;
    f.resize(f.size() + 256, 0);
    put16(f.data() + 6, static_cast<unsigned>(f.size() / 256 + 1));
    put16(f.data() + 254, crc16Arc(f.data(), 254));
    EXPECT_FALSE(structureSound(f)) << "a block neither used nor free";
    f = good;
    f[256 + 100] ^= 1;
    EXPECT_FALSE(structureSound(f)) << "CRC";
}

// Creating a return dies at each change in turn: afterwards the name is
// either absent or a sound one-block return, and creating it again works.
TEST_F(Storage, CrashWhileCreatingLeavesNoHalfMadeReturn) {
    FileSyncEnabled = false;
    int crashes = 0;
    for (int k = 1;; k++) {
        SCOPED_TRACE("crash at change " + std::to_string(k));
        armCrash(k, false);
        bool crashed = false;
        try {
            int isOpen;
            StorageError ignored = recOpen("NEW.T93", 1, &isOpen);
            (void)ignored;
        } catch (const Crash &) {
            crashed = true;
        }
        FileFaultHook = nullptr;
        recClose();
        if (!crashed) break;
        crashes++;
        recRemoveStaleTemporaries(".");  // as the next start of the program does
        EXPECT_FALSE(fileExists("NEW.T93-new")) << "a half-made return left under its temporary name";
        if (fileExists("NEW.T93")) {
            ASSERT_EQ(opened("NEW.T93", 0), 1);
            EXPECT_TRUE(structureSound(readAll("NEW.T93")));
            EXPECT_EQ(readAll("NEW.T93").size(), 256u);
        } else {
            EXPECT_EQ(opened("NEW.T93", 0), 0);
        }
        recClose();
        ASSERT_EQ(opened("NEW.T93", 1), 1);
        EXPECT_TRUE(structureSound(readAll("NEW.T93")));
        recClose();
        fileUnlink("NEW.T93");
    }
    EXPECT_GE(crashes, 3);
    EXPECT_TRUE(structureSound(readAll("NEW.T93")));
}

// ---- the whole complete calculation ----

namespace {

constexpr const char *CalcRet = "CALCRUN.T93";

class CompleteCalculationCrash : public Storage, public ::testing::WithParamInterface<Mode> {
  protected:
    void SetUp() override {
        Storage::SetUp();
        headerBind();  // the header is written when its totals changed, as in the program
    }
    void TearDown() override {
        ReturnOpen = 0;
        clearRecord(&HeaderRecord);
        Storage::TearDown();
    }
    // Opens the return as the return list does.
    static void openAsTheListDoes() {
        ASSERT_EQ(openReturn(CalcRet), 1);
        ReturnOpen = 1;
        readHeader();
    }
    // A joint return typed in but never calculated: header, both pages of
    // Form 1040 and five W-2 forms of both spouses.
    static void enterReturn() {
        openAsTheListDoes();
        memcpy(HeaderRecord.strings + 30, "JOHN Q AND MARY PUBLIC", 22);
        HeaderRecord.strings[8] = '2';
        ReturnTotals[totals::filing_status] = 2;
        setFilingStatus(ShellReturn, 2);
        writeHeader();
        GetRec(&MainRecord, "1040A ");
        MainRecord.strings[0] = 'Y';
        MainRecord.strings[1] = 'Y';
        PutRec(&MainRecord, 1);
        GetRec(&MainRecord, "1040B ");
        MainRecord.strings[14] = 'N';
        PutRec(&MainRecord, 1);
        for (char letter = 'A'; letter <= 'E'; letter++) {
            char key[7];
            snprintf(key, sizeof key, "W010 %c", letter);
            GetRec(&MainRecord, key);
            MainRecord.strings[0] = letter;
            MainRecord.strings[1] = letter % 2 ? 'T' : 'S';
            MainRecord.numbers[12] = 2000000 + 100000 * (letter - 'A');  // wages
            MainRecord.numbers[11] = 300000;                             // federal tax withheld
            MainRecord.numbers[5] = 2000000;                             // social security wages
            MainRecord.numbers[16] = 2000000;                            // Medicare wages
            PutRec(&MainRecord, 1);
        }
        closeReturn();
    }
};

}  // namespace

TEST_P(CompleteCalculationCrash, KilledBeforeAnyWriteLeavesAllOldOrAllNewFigures) {
    const Mode mode = GetParam();
    enterReturn();
    std::vector<uint8_t> beforeBytes = readAll(CalcRet);
    ASSERT_EQ(opened(CalcRet, 0), 1);
    State before = readState();
    recClose();

    // The calculation run through: one commit of its own, four syncs.
    openAsTheListDoes();
    long syncs = FileSyncCount;
    completeCalculation();
    EXPECT_EQ(FileSyncCount - syncs, 4) << "the whole calculation is one commit";
    closeReturn();
    std::vector<uint8_t> afterBytes = readAll(CalcRet);
    ASSERT_TRUE(structureSound(afterBytes));
    ASSERT_EQ(opened(CalcRet, 0), 1);
    State after = readState();
    recClose();
    int changed = 0;
    for (const auto &[key, image] : after)
        if (!before.count(key) || before.at(key) != image) changed++;
    ASSERT_GE(changed, 8) << "the calculation rewrites the header, Form 1040, every W-2 and adds W012 and CALC";

    FileSyncEnabled = false;  // the simulated crash is a kill; syncs add nothing here
    int crashes = 0;
    for (int k = 1;; k++) {
        SCOPED_TRACE("crash at change " + std::to_string(k));
        closeReturn();
        writeAll(CalcRet, beforeBytes);
        openAsTheListDoes();
        armCrash(k, mode.torn);
        bool crashed = false;
        try {
            completeCalculation();
        } catch (const Crash &) {
            crashed = true;
        }
        FileFaultHook = nullptr;
        closeReturn();  // the process is gone: nothing more is written
        if (!crashed) break;
        crashes++;
        try {
            ASSERT_EQ(opened(CalcRet, 0), 1);
            EXPECT_FALSE(fileExists(journalPath(CalcRet).c_str()));
            EXPECT_FALSE(fileExists(journalWritingPath(CalcRet).c_str()));
            std::vector<uint8_t> bytes = readAll(CalcRet);
            ASSERT_TRUE(structureSound(bytes));
            State s = readState();
            EXPECT_TRUE(s == before || s == after) << "a half-calculated return";
            EXPECT_TRUE(bytes == beforeBytes || bytes == afterBytes);
        } catch (const HeadlessEnd &) {  // a fatal I/O error box waits for ESC
            FAIL() << "the reopened return ends the program: " << boxMessage();
        }
        recClose();
    }
    EXPECT_GE(crashes, changed + 4) << "a crash before every write of the calculation";
}

INSTANTIATE_TEST_SUITE_P(Crashes, CompleteCalculationCrash,
                         ::testing::Values(Mode{"KilledBeforeEachChange", false, false},
                                           Mode{"TornWriteAtEachChange", true, false}),
                         [](const auto &row) { return std::string(row.param.name); });
