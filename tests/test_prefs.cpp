// Preparer file and options file: records by number, the scrambled options
// record, the numbered failures of damaged or missing files (as the storage
// layer answers them, and the fatal path they take through recio), the
// preparer file's lock, the replace-by-rename of the options file, and the
// files the build delivers. Every test works in a fresh temporary directory.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "recio/prefs.h"
#include "shell/startup.h"
#include "storage/prefs.h"
#include "tests/child.h"
#include "tests/files.h"
#include "tests/harness.h"

namespace {

// A preparer record built from the byte layout alone: the number as four
// little-endian bytes, twelve zero bytes, the text blank-padded to 175
// characters and a NUL.
std::string prepRecord(int32_t number, const std::string &text = "") {
    std::string r(192, '\0');
    uint32_t u = static_cast<uint32_t>(number);
    for (int i = 0; i < 4; i++) r[static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    std::string t = text;
    t.resize(175, ' ');
    r.replace(16, 175, t);
    return r;
}

std::string freeRecords(int count) {
    std::string s;
    for (int i = 0; i < count; i++) s += prepRecord(0);
    return s;
}

// The scrambling written out from its formula, apart from the program's own.
std::string scrambleByFormula(const std::string &plain) {
    std::string s(plain.size(), '\0');
    uint8_t previous = 0;
    for (size_t i = 0; i < plain.size(); i++) {
        uint8_t key = static_cast<uint8_t>(OptionsKey[1 + i % 17] ^ OptionsKey[i / 17]);
        uint8_t p = static_cast<uint8_t>(plain[i]);
        s[i] = static_cast<char>(p ^ previous ^ key);
        previous = p;
    }
    return s;
}

// A valid options record: every byte of a fixed pseudo-random pattern, with
// the version text in its place.
std::string patternOptions(uint32_t seed) {
    std::string p(271, '\0');
    for (char &c : p) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    p.replace(132, 8, "1040-1.0");
    return p;
}

std::vector<std::string> directoryEntries() {
    std::vector<std::string> names;
    DIR *d = opendir(".");
    while (dirent *e = d ? readdir(d) : nullptr)
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
    if (d) closedir(d);
    return names;
}

mode_t fileMode(const char *name) {
    struct stat st;
    return stat(name, &st) == 0 ? (st.st_mode & 0777) : 0;
}

}  // namespace

class Prefs : public Headless {
  protected:
    std::string home, dir;
    rlimit savedLimit{};
    bool limitChanged = false;

    void SetUp() override {
        Headless::SetUp();
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        home = buf;
        char tmpl[] = "/tmp/orvata-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        closePreparerFile();
        memset(&Options, 0, sizeof Options);
        memset(&Preparer, 0, sizeof Preparer);
        PreparerNumber = 0;
        PreparerLockWaitMs = 300;  // what another program holds longer is held "for good"
    }

    void TearDown() override {
        if (limitChanged) {
            setrlimit(RLIMIT_FSIZE, &savedLimit);
            signal(SIGXFSZ, SIG_DFL);
        }
        closePreparerFile();
        PreparerLockWaitMs = 3000;
        PreparerLockWaitHook = nullptr;
        if (!home.empty()) {
            EXPECT_EQ(chdir(home.c_str()), 0);
        }
        if (!dir.empty()) {
            std::string rm = "rm -rf '" + dir + "'";
            EXPECT_EQ(system(rm.c_str()), 0);
        }
    }

    // Files of this process stop growing at limit bytes (writes beyond it
    // fail with EFBIG instead of raising SIGXFSZ).
    void limitFileSize(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &savedLimit);
        limitChanged = true;
        signal(SIGXFSZ, SIG_IGN);
        rlimit r = savedLimit;
        r.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &r), 0);
    }
    void unlimitFileSize() {
        setrlimit(RLIMIT_FSIZE, &savedLimit);
        signal(SIGXFSZ, SIG_DFL);
        limitChanged = false;
    }

    // The message line of the error box (row 11) without its frame.
    static std::string boxMessage() {
        std::string r = headlessRow(11);
        size_t a = r.find('\xBA'), b = r.rfind('\xBA');
        if (a == std::string::npos || b <= a) return "";
        std::string m = r.substr(a + 1, b - a - 1);
        size_t s = m.find_first_not_of(' '), e = m.find_last_not_of(' ');
        return s == std::string::npos ? "" : m.substr(s, e - s + 1);
    }

    // Runs fn, which must end the program with exit code 1 after an error
    // box showing exactly message; answers the box with ESC.
    static void expectFatal(const std::function<void()> &fn, const std::string &message) {
        std::string seen;
        headlessCheck([&] { seen = boxMessage(); });
        headlessKey(K_ESC);
        int code = -1;
        try {
            fn();
        } catch (const ProgramExit &e) {
            code = e.code;
        }
        EXPECT_EQ(code, 1) << "the program did not end with exit code 1";
        EXPECT_EQ(seen, message);
    }

    // The numbered message of a failure, "" for success.
    static std::string failureOf(const StorageError &e) { return e ? e.text : ""; }
    static std::string readFailure(int32_t n) {
        int16_t result;
        return failureOf(preparerRead(n, &result));
    }
    static void openForTest() {
        bool inUse;
        ASSERT_EQ(failureOf(preparerOpen(&inUse)), "");
        ASSERT_FALSE(inUse);
    }

    static void writeGoodOptions(const std::string &plain = patternOptions(7)) {
        writeBytes("TOPTN.DAT", scrambleByFormula(plain));
    }
};

// ---------------------------------------------------------------------------
// GetPrp and PutPrp

TEST_F(Prefs, PreparerNumberOutsideTheFileReadsNothingAndMeansNoPreparer) {
    // The file is not even open: any read would end the program with 1060.
    for (int32_t n : {0, 21, -1, 1000000}) {
        SCOPED_TRACE(n);
        Preparer.slots[0] = 5;
        memset(Preparer.text, 'X', sizeof Preparer.text);
        PreparerNumber = 3;
        EXPECT_EQ(GetPrp(n), 1);
        EXPECT_EQ(PreparerNumber, 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(&Preparer), 192), prepRecord(0));
    }
}

TEST_F(Prefs, GetPrpByStoredNumber) {
    std::string file = freeRecords(20);
    file.replace(4 * 192, 192, prepRecord(0, "YxGARBAGE LEFT IN A FREE RECORD"));  // position 5: free
    file.replace(6 * 192, 192, prepRecord(9, "N SMITH & CO"));                      // position 7 says 9
    file.replace(3 * 192, 192, prepRecord(4, "Y JONES TAX SERVICE"));               // position 4 in use
    file.replace(19 * 192, 192, prepRecord(20, "N LAST"));                          // the last position
    writeBytes("TPREP.DAT", file);
    openPreparerFile();
    struct Case {
        const char *name;
        int32_t n;
        int16_t result;
        std::string record;  // what memory holds afterwards
    } cases[] = {
        {"free_position_gives_cleared_record", 5, 0, prepRecord(0)},
        {"stored_number_differs_record_kept_as_read", 7, 0, prepRecord(9, "N SMITH & CO")},
        {"record_in_use", 4, 1, prepRecord(4, "Y JONES TAX SERVICE")},
        {"last_record", 20, 1, prepRecord(20, "N LAST")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        memset(&Preparer, 'Q', sizeof Preparer);
        EXPECT_EQ(GetPrp(c.n), c.result);
        EXPECT_EQ(PreparerNumber, c.n);
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(&Preparer), 192), c.record);
    }
}

TEST_F(Prefs, UnterminatedTextAreaInTheFileIsTerminatedInMemory) {
    std::string file = freeRecords(20);
    std::string bad = prepRecord(2, "N");
    bad[191] = 'Z';  // no NUL at the end of the text area
    file.replace(192, 192, bad);
    writeBytes("TPREP.DAT", file);
    openPreparerFile();
    EXPECT_EQ(GetPrp(2), 1);
    EXPECT_EQ(Preparer.text[175], 0);
    EXPECT_EQ(strlen(Preparer.text), 175u);
}

// A file that is whole at the start and shrinks while the program runs
// (another program cut it) fails at the record that is no longer there.
TEST_F(Prefs, PreparerFileCutWhileOpenFailsWith1061) {
    struct Case {
        const char *name;
        int bytes, n;
        const char *message;
    } cases[] = {
        {"file_ends_at_the_record", 5 * 192, 6, "1061: Error 0 in GetPrp()"},
        {"file_ends_inside_the_record", 5 * 192 + 96, 6, "1061: Error 96 in GetPrp()"},
        {"emptied", 0, 1, "1061: Error 0 in GetPrp()"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("TPREP.DAT", freeRecords(20));
        openForTest();
        ASSERT_EQ(truncate("TPREP.DAT", c.bytes), 0);
        if (c.n > 1) {
            EXPECT_EQ(GetPrp(c.n - 1), 0);  // the records before still read
        }
        EXPECT_EQ(readFailure(c.n), c.message);
    }
}

// Through recio the failure ends the program, which closes the file.
TEST_F(Prefs, PreparerFileCutWhileOpenEndsTheProgramThroughGetPrp) {
    writeBytes("TPREP.DAT", freeRecords(20));
    openPreparerFile();
    ASSERT_EQ(truncate("TPREP.DAT", 5 * 192), 0);
    EXPECT_EQ(GetPrp(5), 0);
    expectFatal([] { GetPrp(6); }, "File I/O error 1061: Error 0 in GetPrp()");
    EXPECT_FALSE(preparerFileOpen()) << "the orderly end closes the preparer file";
}

// An empty, cut, grown or garbage TPREP.DAT was taken at start without a
// word. Each is refused with a message naming the file, and left as it is.
TEST_F(Prefs, PreparerFileOfTheWrongLengthOrContentIsRefusedAndLeftAlone) {
    std::string good = freeRecords(20), garbage(20 * 192, '\0');
    uint32_t seed = 4711;
    for (char &c : garbage) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    auto withRecord = [&](int n, const std::string &record) {
        std::string f = good;
        f.replace(static_cast<size_t>(n - 1) * 192, 192, record);
        return f;
    };
    std::string otherNumbers = prepRecord(7, "N");
    otherNumbers[8] = 1;  // the second of the three further numbers
    struct Case {
        const char *name;
        std::string bytes;
        const char *message;
    } cases[] = {
        {"empty", "", "1001: Preparer file \"TPREP.DAT\" is 0 bytes, not 3840"},
        {"half", good.substr(0, 1920), "1001: Preparer file \"TPREP.DAT\" is 1920 bytes, not 3840"},
        {"one_byte_short", good.substr(0, 3839), "1001: Preparer file \"TPREP.DAT\" is 3839 bytes, not 3840"},
        {"one_byte_over", good + "x", "1001: Preparer file \"TPREP.DAT\" is 3841 bytes, not 3840"},
        {"twice_its_length", good + good, "1001: Preparer file \"TPREP.DAT\" is 7680 bytes, not 3840"},
        {"garbage", garbage, "1002: Preparer file \"TPREP.DAT\" is damaged at record 1"},
        {"number_past_20", withRecord(12, prepRecord(21, "N")), "1002: Preparer file \"TPREP.DAT\" is damaged at record 12"},
        {"negative_number", withRecord(20, prepRecord(-1)), "1002: Preparer file \"TPREP.DAT\" is damaged at record 20"},
        {"further_number_not_zero", withRecord(7, otherNumbers),
         "1002: Preparer file \"TPREP.DAT\" is damaged at record 7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("TPREP.DAT", c.bytes);
        bool inUse = true;
        EXPECT_EQ(failureOf(preparerOpen(&inUse)), c.message);
        EXPECT_FALSE(inUse);
        EXPECT_FALSE(preparerIsOpen());
        EXPECT_EQ(readBytes("TPREP.DAT"), c.bytes) << "the file is left as it is";
    }
    // At start-up: the notice, the message and exit code 1.
    writeBytes("TPREP.DAT", good.substr(0, 1920));
    expectFatal([] { openPreparerFile(); }, "File I/O error 1001: Preparer file \"TPREP.DAT\" is 1920 bytes, not 3840");
    EXPECT_EQ(readBytes("TPREP.DAT"), good.substr(0, 1920));
}

TEST_F(Prefs, PreparerFileThatIsNoPlainFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo("TPREP.DAT", 0600), 0);
    std::optional<std::string> failure = inChild(5000, [] {
        bool inUse;
        return failureOf(preparerOpen(&inUse));
    });
    ASSERT_TRUE(failure.has_value()) << "opening TPREP.DAT hangs";
    EXPECT_EQ(*failure, "1003: Preparer file \"TPREP.DAT\" is not a plain file");
    ASSERT_EQ(unlink("TPREP.DAT"), 0);
    ASSERT_EQ(symlink("/dev/zero", "TPREP.DAT"), 0);
    bool inUse;
    EXPECT_EQ(failureOf(preparerOpen(&inUse)), "1003: Preparer file \"TPREP.DAT\" is not a plain file");
}

TEST_F(Prefs, PutPrpWithoutAPositionInTheFileWritesNothing) {
    std::string file = freeRecords(20);
    writeBytes("TPREP.DAT", file);
    openForTest();
    EXPECT_EQ(GetPrp(0), 1);  // no preparer
    Preparer.slots[0] = 1;
    EXPECT_EQ(failureOf(preparerWrite()), "1062: lseek() error -1 in PutPrp()");
    PreparerNumber = 21;  // one past the last record
    EXPECT_EQ(failureOf(preparerWrite()), "1062: lseek() error -1 in PutPrp()");
    EXPECT_EQ(readBytes("TPREP.DAT"), file) << "neither before the file nor past its last record";
}

TEST_F(Prefs, PutPrpWritesExactlyItsRecord) {
    std::string file = freeRecords(20);
    writeBytes("TPREP.DAT", file);
    openPreparerFile();
    EXPECT_EQ(GetPrp(3), 0);  // free: cleared, and 3 is current
    Preparer.slots[0] = 3;     // the PREP screen sets the number of a new preparer
    memcpy(Preparer.text, "Y", 1);
    memcpy(Preparer.text + 114, "ANN PREPARER", 12);  // positions 115-139: the name
    memcpy(Preparer.text + 139, "123-45-6789", 11);   // positions 140-151: the SSN
    PutPrp();
    std::string expected = file;
    std::string text = "Y";
    text.resize(114, ' ');
    text += "ANN PREPARER";
    text.resize(139, ' ');
    text += "123-45-6789";
    expected.replace(2 * 192, 192, prepRecord(3, text));
    EXPECT_EQ(readBytes("TPREP.DAT"), expected);
    // Erasing: the record cleared (number 0) and written makes the position free.
    clearPreparer();
    PutPrp();
    EXPECT_EQ(readBytes("TPREP.DAT"), file);
    EXPECT_EQ(GetPrp(3), 0);
}

TEST_F(Prefs, ShortWriteOfAPreparerRecordFailsWith1063) {
    writeBytes("TPREP.DAT", freeRecords(20));
    openForTest();
    EXPECT_EQ(GetPrp(10), 0);
    Preparer.slots[0] = 10;
    // The disk takes only the first 100 bytes of record 10 (offset 1728).
    limitFileSize(9 * 192 + 100);
    EXPECT_EQ(failureOf(preparerWrite()), "1063: write() error 100 in PutPrp()");
}

TEST_F(Prefs, MissingPreparerFileFailsWith1000) {
    bool inUse;
    EXPECT_EQ(failureOf(preparerOpen(&inUse)), "1000: Can't open Preparer File: \"TPREP.DAT\"");
    EXPECT_FALSE(preparerIsOpen());
    EXPECT_TRUE(directoryEntries().empty()) << "the preparer file is never created";
}

// ---------------------------------------------------------------------------
// Copies of the program share the preparer file

TEST_F(Prefs, PreparerFileHeldByAnotherProgramIsRefusedAndLeftAlone) {
    std::string file = freeRecords(20);
    file.replace(0, 192, prepRecord(1, "Y OTHER COPY"));
    writeBytes("TPREP.DAT", file);
    // Another copy of the program: its own open of the file, holding the lock.
    int other = open("TPREP.DAT", O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    expectFatal([] { openPreparerFile(); }, PreparerInUseText);
    EXPECT_FALSE(preparerFileOpen());
    EXPECT_EQ(readBytes("TPREP.DAT"), file);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "the other copy keeps its lock";
    close(other);
    openPreparerFile();  // free again
    EXPECT_TRUE(preparerFileOpen());
    EXPECT_EQ(GetPrp(1), 1);
}

namespace {
// Another process that takes the lock of TPREP.DAT (LOCK_SH or LOCK_EX) the
// way the program takes it and holds it until it is told to let it go (a
// byte on its pipe, or the pipe closed); answers once it holds it.
struct LockHolder {
    pid_t pid = -1;
    int tell = -1;  // write end: a byte, or closing it, releases the lock
    explicit LockHolder(int how) {
        int ready[2], release[2];
        if (pipe(ready) != 0) return;
        if (pipe(release) != 0) {
            close(ready[0]);
            close(ready[1]);
            return;
        }
        pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            close(release[1]);
            int fd = open("TPREP.DAT", O_RDWR);
            bool held = fd >= 0 && flock(fd, how) == 0;
            char c = held ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1) _exit(4);
            ssize_t got;
            do got = read(release[0], &c, 1);
            while (got < 0 && errno == EINTR);
            _exit(held ? 0 : 3);
        }
        close(ready[1]);
        close(release[0]);
        tell = release[1];
        char c = 0;
        if (child > 0 && read(ready[0], &c, 1) == 1 && c == 'y') pid = child;
        close(ready[0]);
        if (pid < 0 && child > 0) {
            tellToRelease();
            waitpid(child, nullptr, 0);
        }
    }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;
    void tellToRelease() {
        if (tell >= 0) {
            char c = 'r';
            ssize_t w = write(tell, &c, 1);
            (void)w;
            close(tell);
            tell = -1;
        }
    }
    // Releases the lock; true when the holder had held it and ended well.
    bool releasedWell() {
        tellToRelease();
        int status = 0;
        bool well = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        pid = -1;
        return well;
    }
    ~LockHolder() {
        if (pid > 0) releasedWell();
        tellToRelease();
    }
};

// While the program waits for the lock, the hook counts its polls and, on
// the first, tells the holder to let go: the read or write must then get
// the lock however slowly the machine runs.
LockHolder *ReleaseOnWait;
int WaitPolls;
void releaseWhenWaiting() {
    if (WaitPolls++ == 0 && ReleaseOnWait) ReleaseOnWait->tellToRelease();
}
}  // namespace

// A second copy refused to start: the preparer file was locked for the
// whole session. Now the lock is held only while a record is read or
// written, and another program waiting for it is served in turn. The
// holder here lets the lock go when it is told, never after a time of its
// own, so a loaded machine cannot make the program's wait outlast it.
TEST_F(Prefs, PreparerFileIsLockedOnlyWhileARecordIsReadOrWritten) {
    std::string file = freeRecords(20);
    file.replace(2 * 192, 192, prepRecord(3, "Y THIRD"));
    writeBytes("TPREP.DAT", file);
    openPreparerFile();
    EXPECT_EQ(GetPrp(3), 1);
    // Between reads and writes the file is free for another copy.
    {
        LockHolder free(LOCK_EX | LOCK_NB);
        EXPECT_TRUE(free.releasedWell()) << "the open file is not kept locked";
    }
    struct Case {
        const char *name;
        int holderLock;
        bool write;
    } cases[] = {
        {"read_waits_while_another_copy_writes", LOCK_EX, false},
        {"write_waits_while_another_copy_reads", LOCK_SH, true},
        {"write_waits_while_another_copy_writes", LOCK_EX, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LockHolder other(c.holderLock);
        ASSERT_GT(other.pid, 0);
        ReleaseOnWait = &other;
        WaitPolls = 0;
        PreparerLockWaitHook = releaseWhenWaiting;
        if (c.write) {
            GetPrp(3);
            PutPrp();
        } else {
            EXPECT_EQ(GetPrp(3), 1);
        }
        PreparerLockWaitHook = nullptr;
        ReleaseOnWait = nullptr;
        EXPECT_GE(WaitPolls, 1) << "the program waited for the other copy";
        EXPECT_TRUE(other.releasedWell());
    }
    EXPECT_EQ(readBytes("TPREP.DAT"), file);
    // A copy that holds the file longer than the wait (it lets go only
    // after both failures) stops the read and the write, each after its
    // wait by the clock.
    LockHolder holder(LOCK_EX);
    ASSERT_GT(holder.pid, 0);
    for (bool write : {false, true}) {
        auto t = std::chrono::steady_clock::now();
        int16_t result;
        PreparerNumber = 3;
        EXPECT_EQ(failureOf(write ? preparerWrite() : preparerRead(3, &result)),
                  std::string("1064: Preparer file locked by another program in ") + (write ? "PutPrp()" : "GetPrp()"));
        EXPECT_GE(std::chrono::steady_clock::now() - t, std::chrono::milliseconds(PreparerLockWaitMs))
            << "the wait is timed by the clock, not by a count of polls";
    }
    EXPECT_TRUE(holder.releasedWell());
    EXPECT_EQ(readBytes("TPREP.DAT"), file);
}

// Two copies in one folder both showed preparer 1; the second copy's saved
// change was overwritten by the first copy's later save, without a word.
// The record on disk is now checked against the one read before it is
// written.
TEST_F(Prefs, PreparerChangedByAnotherCopyIsNotOverwrittenUnasked) {
    auto named = [](int32_t n, const char *name) {
        std::string text(114, ' ');
        text += name;
        return prepRecord(n, text);
    };
    struct Case {
        const char *name;
        const char *otherCopyWrites;  // the name the other copy saves meanwhile, null for none
        bool changedElsewhere;
    } cases[] = {
        {"nobody_else_wrote", nullptr, false},
        {"other_copy_changed_it", "OTHER COPY", true},
        {"other_copy_saved_the_same", "MINE", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = freeRecords(20);
        file.replace(0, 192, named(1, "FIRST"));
        writeBytes("TPREP.DAT", file);
        openForTest();
        EXPECT_EQ(GetPrp(1), 1);
        if (c.otherCopyWrites) {
            // The other copy: its own open of the file, its own write.
            int other = open("TPREP.DAT", O_RDWR);
            ASSERT_GE(other, 0);
            std::string theirs = named(1, c.otherCopyWrites);
            ASSERT_EQ(pwrite(other, theirs.data(), theirs.size(), 0), 192);
            close(other);
        }
        memcpy(Preparer.text + 114, "MINE ", 5);
        std::string mine(reinterpret_cast<const char *>(&Preparer), 192);
        bool changedElsewhere = !c.changedElsewhere;
        ASSERT_EQ(failureOf(preparerWriteIfUnchanged(&changedElsewhere)), "");
        EXPECT_EQ(changedElsewhere, c.changedElsewhere);
        if (c.changedElsewhere) {
            EXPECT_EQ(readBytes("TPREP.DAT").substr(0, 192), named(1, c.otherCopyWrites)) << "nothing written";
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(&PreparerOnDisk), 192), named(1, c.otherCopyWrites));
            // Asked and answered yes: the next write goes through.
            ASSERT_EQ(failureOf(preparerWriteIfUnchanged(&changedElsewhere)), "");
            EXPECT_FALSE(changedElsewhere);
        }
        EXPECT_EQ(readBytes("TPREP.DAT").substr(0, 192), mine);
        EXPECT_EQ(readBytes("TPREP.DAT").substr(192), file.substr(192)) << "no other record touched";
        closePreparerFile();
    }
}

// ---------------------------------------------------------------------------
// Options file

TEST_F(Prefs, ScramblingRoundTripAndKnownBytes) {
    struct Case {
        const char *name;
        std::string plain;
    } cases[] = {
        {"zeros", std::string(271, '\0')},
        {"all_ones", std::string(271, '\xFF')},
        {"pattern", patternOptions(12345)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t stored[271], back[271];
        scrambleOptions(reinterpret_cast<const uint8_t *>(c.plain.data()), stored);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(stored), 271), scrambleByFormula(c.plain));
        unscrambleOptions(stored, back);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(back), 271), c.plain);
    }
    // The key is part of the file format: a record beginning with
    // PrinterClass 2 is stored beginning 99 4D D4 71 AC 31 with it.
    std::string plain(271, '\0');
    plain[4] = 2;
    uint8_t stored[271];
    scrambleOptions(reinterpret_cast<const uint8_t *>(plain.data()), stored);
    const uint8_t expected[6] = {0x99, 0x4D, 0xD4, 0x71, 0xAC, 0x31};
    EXPECT_EQ(memcmp(stored, expected, 6), 0);
}

TEST_F(Prefs, WriteOptionsThenReadOptionsGivesBackTheSameBytes) {
    std::string plain = patternOptions(99);
    memcpy(&Options, plain.data(), 271);
    writeOptions();
    EXPECT_EQ(readBytes("TOPTN.DAT"), scrambleByFormula(plain));
    memset(&Options, 0, sizeof Options);
    readOptions();
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&Options), 271), plain);
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"TOPTN.DAT"}) << "no file left beside it";
}

TEST_F(Prefs, MissingOptionsFileFailsWith1100) {
    EXPECT_EQ(failureOf(optionsRead()), "1100: CAN'T OPEN FILE FOR READING: \"TOPTN.DAT\"");
}

TEST_F(Prefs, DamagedOptionsFileFailsWith1101) {
    std::string good = scrambleByFormula(patternOptions(7));
    std::string wrongVersion = patternOptions(7);
    wrongVersion.replace(132, 8, "1040-0.9");
    std::string flipped = good;
    flipped[135] = static_cast<char>(flipped[135] ^ 0x01);  // inside the version text
    struct Case {
        const char *name;
        std::string bytes;
        const char *message;
    } cases[] = {
        {"one_byte_short", good.substr(0, 270), "1101: INVALID FILE FORMAT \"TOPTN.DAT\", 0, 270"},
        {"one_byte_too_many", good + "x", "1101: INVALID FILE FORMAT \"TOPTN.DAT\", 0, 272"},
        {"much_too_long", good + good, "1101: INVALID FILE FORMAT \"TOPTN.DAT\", 0, 272"},
        {"empty", "", "1101: INVALID FILE FORMAT \"TOPTN.DAT\", 0, 0"},
        {"other_version", scrambleByFormula(wrongVersion), "1101: INVALID FILE FORMAT \"TOPTN.DAT\", 0, 271"},
        {"flipped_byte_in_version", flipped, "1101: INVALID FILE FORMAT \"TOPTN.DAT\", 0, 271"},
        {"not_scrambled", patternOptions(7), "1101: INVALID FILE FORMAT \"TOPTN.DAT\", 0, 271"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("TOPTN.DAT", c.bytes);
        memset(&Options, 0xAB, sizeof Options);
        EXPECT_EQ(failureOf(optionsRead()), c.message);
        EXPECT_EQ(Options.PrinterClass, 0xAB) << "a refused file changes nothing in memory";
    }
}

TEST_F(Prefs, OptionsFileThatIsADirectoryFailsWith1101) {
    ASSERT_EQ(mkdir("TOPTN.DAT", 0755), 0);
    EXPECT_EQ(failureOf(optionsRead()), "1101: INVALID FILE FORMAT \"TOPTN.DAT\", 21, -1");
}

// A FIFO of that name blocked the start-up in open() until killed.
TEST_F(Prefs, OptionsFileThatIsAFifoFailsWith1101WithoutWaiting) {
    ASSERT_EQ(mkfifo("TOPTN.DAT", 0600), 0);
    std::optional<std::string> failure = inChild(5000, [] { return failureOf(optionsRead()); });
    ASSERT_TRUE(failure.has_value()) << "reading TOPTN.DAT hangs";
    EXPECT_EQ(*failure, "1101: INVALID FILE FORMAT \"TOPTN.DAT\", 22, -1");
    // and with a writer waiting at the other end, still nothing is read from it
    int writer = open("TOPTN.DAT", O_RDWR);
    ASSERT_GE(writer, 0);
    std::string good = scrambleByFormula(patternOptions(7));
    ASSERT_EQ(write(writer, good.data(), good.size()), static_cast<ssize_t>(good.size()));
    failure = inChild(5000, [] { return failureOf(optionsRead()); });
    close(writer);
    ASSERT_TRUE(failure.has_value()) << "reading TOPTN.DAT hangs";
    EXPECT_EQ(*failure, "1101: INVALID FILE FORMAT \"TOPTN.DAT\", 22, -1");
}

TEST_F(Prefs, OptionsFileThatIsADeviceFailsWith1101) {
    ASSERT_EQ(symlink("/dev/zero", "TOPTN.DAT"), 0);
    EXPECT_EQ(failureOf(optionsRead()), "1101: INVALID FILE FORMAT \"TOPTN.DAT\", 22, -1");
}

TEST_F(Prefs, FailedOptionsWriteLeavesTheOldFileWhole) {
    std::string old = scrambleByFormula(patternOptions(1));
    writeBytes("TOPTN.DAT", old);
    memcpy(&Options, patternOptions(2).data(), 271);
    // The disk takes only 100 bytes of the new file.
    limitFileSize(100);
    EXPECT_EQ(failureOf(optionsWrite()), "1102: ERROR WRITING FILE: \"TOPTN.DAT\", 27");
    unlimitFileSize();
    EXPECT_EQ(readBytes("TOPTN.DAT"), old);
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"TOPTN.DAT"}) << "the partial new file is removed";
    readOptions();
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&Options), 271), patternOptions(1));
}

TEST_F(Prefs, OptionsNameTakenByADirectoryFailsWith1102) {
    ASSERT_EQ(mkdir("TOPTN.DAT", 0755), 0);
    memcpy(&Options, patternOptions(3).data(), 271);
    EXPECT_EQ(failureOf(optionsWrite()), "1102: ERROR WRITING FILE: \"TOPTN.DAT\", 21");
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"TOPTN.DAT"});
}

TEST_F(Prefs, RewrittenOptionsFileKeepsItsPermissions) {
    writeGoodOptions();
    ASSERT_EQ(chmod("TOPTN.DAT", 0640), 0);
    readOptions();
    Options.UseBold = 0;
    writeOptions();
    EXPECT_EQ(fileMode("TOPTN.DAT"), 0640u);
    readOptions();
    EXPECT_EQ(Options.UseBold, 0);
}

// ---------------------------------------------------------------------------
// Start-up

TEST_F(Prefs, StartupWithoutTheOptionsFileEndsWith1100) {
    writeBytes("TPREP.DAT", freeRecords(20));
    CommandLine cl{false, false, -1};
    expectFatal([&] { startProgram(cl); }, "File I/O error 1100: CAN'T OPEN FILE FOR READING: \"TOPTN.DAT\"");
    EXPECT_FALSE(preparerFileOpen());
}

// Through the program's start: the notice, the message and exit code 1, at once.
TEST_F(Prefs, StartupWithAFifoAsTheOptionsFileEndsWith1101) {
    ASSERT_EQ(mkfifo("TOPTN.DAT", 0600), 0);
    writeBytes("TPREP.DAT", freeRecords(20));
    std::optional<std::string> seen = inChild(5000, [] {
        std::string message;
        headlessCheck([&] { message = boxMessage(); });
        headlessKey(K_ESC);
        try {
            startProgram(CommandLine{false, false, -1});
        } catch (const ProgramExit &e) {
            return message + " / exit " + std::to_string(e.code);
        }
        return std::string("started");
    });
    ASSERT_TRUE(seen.has_value()) << "the start-up hangs";
    EXPECT_EQ(*seen, "File I/O error 1101: INVALID FILE FORMAT \"TOPTN.DAT\", 22, -1 / exit 1");
}

TEST_F(Prefs, StartupWithoutThePreparerFileEndsWith1000) {
    writeGoodOptions();
    CommandLine cl{false, false, -1};
    expectFatal([&] { startProgram(cl); }, "File I/O error 1000: Can't open Preparer File: \"TPREP.DAT\"");
}

TEST_F(Prefs, StartupReadsTheOptionsAppliesThemAndOpensThePreparerFile) {
    std::string plain = patternOptions(5);
    for (int i = 0; i < 15; i++) {
        plain[16 + static_cast<size_t>(i)] = static_cast<char>(0x1E);  // colour set: yellow on blue
        plain[31 + static_cast<size_t>(i)] = static_cast<char>(0x70);
    }
    plain[46] = '3';  // screen method
    plain[47] = '1';  // colour display
    writeGoodOptions(plain);
    writeBytes("TPREP.DAT", freeRecords(20));
    CommandLine cl{false, false, -1};
    startProgram(cl);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&Options), 271), plain);
    EXPECT_EQ(WritingMethod, 3);
    EXPECT_EQ(ColourTable[0], 0x1E);
    EXPECT_EQ(ColourTable[CT_ERROR_TEXT], 0x1E);
    EXPECT_TRUE(preparerFileOpen());
    EXPECT_EQ(GetPrp(1), 0);
}

// ---------------------------------------------------------------------------
// The files the build delivers

TEST_F(Prefs, DeliveredFilesReadBackThroughTheProgram) {
    const std::string data = std::string(ORVATA_BINARY_DIR) + "/data/";
    std::string options = readBytes(data + "TOPTN.DAT"), preparers = readBytes(data + "TPREP.DAT");
    ASSERT_EQ(options.size(), 271u);
    ASSERT_EQ(preparers.size(), 20u * 192);
    EXPECT_EQ(fileMode((data + "TPREP.DAT").c_str()), 0600u) << "preparer records are the owner's only";
    writeBytes("TOPTN.DAT", options);
    writeBytes("TPREP.DAT", preparers);

    readOptions();
    EXPECT_EQ(std::string(Options.version, 8), "1040-1.0");
    EXPECT_EQ(Options.PrinterClass, 5) << "the PDF printer type for the system's spooler";
    EXPECT_EQ(std::string(Options.PrinterName, 40), std::string("PDF (system print spooler)").append(14, ' '));
    const char *codes[4] = {"^[&dD", "^[&d@", "^[(s3B", "^[(s0B"};
    for (int i = 0; i < 4; i++) EXPECT_EQ(std::string(Options.PrinterCodes[i], 15), std::string(codes[i]).append(15 - strlen(codes[i]), ' '));
    EXPECT_EQ(Options.PrinterPort, '1');
    EXPECT_EQ(Options.pauseEachPage, 0) << "paper handling 3";
    EXPECT_EQ(Options.formFeedEachPage, 0) << "paper handling 3";
    EXPECT_EQ(Options.UseUnderline, 1);
    EXPECT_EQ(Options.UseBold, 1);
    EXPECT_EQ(Options.screenMethod, '1');
    EXPECT_EQ(Options.displayType, '1');
    // The monochrome set is the built-in table but for the input fields.
    for (int i = 0; i < 14; i++)
        if (i != CT_INPUT) EXPECT_EQ(Options.monoSet[i], DefaultColours[i]) << i;
    // An input field shows its extent even when it is empty: on a colour
    // display a background other than the screen's, on a monochrome one
    // the underline (foreground 1 on black, 9 when bright).
    EXPECT_NE(Options.colourSet[CT_INPUT] & 0x70, Options.colourSet[CT_NORMAL] & 0x70);
    EXPECT_EQ(Options.monoSet[CT_INPUT] & 0x77, 0x01);
    EXPECT_EQ(std::string(Options.orderFormCode, 8), "ORV93-01");
    // Every colour that something is drawn in is visible on both displays.
    for (const uint8_t *set : {Options.colourSet, Options.monoSet})
        for (int role : {CT_NORMAL, CT_DISPLAY, CT_INPUT, CT_MENU, CT_HOT, CT_HINT, CT_ERROR_FRAME, CT_ERROR_TEXT}) {
            SCOPED_TRACE(role);
            int fg = set[role] & 0x0F, bg = (set[role] >> 4) & 0x07;
            EXPECT_NE(fg == 8 ? 0 : fg, bg);
        }
    applyDisplayOptions(Options);
    EXPECT_EQ(memcmp(ColourTable, Options.colourSet, 13), 0) << "the colour set is taken over";

    openPreparerFile();
    for (int n = 1; n <= 20; n++) {
        SCOPED_TRACE(n);
        EXPECT_EQ(GetPrp(n), 0) << "free";
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(&Preparer), 192), prepRecord(0));
    }
}
