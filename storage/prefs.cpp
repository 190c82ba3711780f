// Preparer file and options file: the 192-byte preparer records read and
// written by number, and the scrambled 271-byte options record. Offsets are
// bytes from the start of the file; preparer numbers count from 1.
#include "storage/prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string.h>


static_assert(std::endian::native == std::endian::little,
              "the numbers of TPREP.DAT are stored as the machine holds them: little-endian");

const char OptionsFileName[] = "TOPTN.DAT";
const char OptionsVersion[9] = "1040-1.0";
const char PreparerFileName[] = "TPREP.DAT";
const char PreparerInUseText[] = "PREPARER FILE \"TPREP.DAT\" IS IN USE BY ANOTHER COPY OF THE PROGRAM";

// The scrambling key of TOPTN.DAT. Every options file ever written depends
// on these 19 bytes: they must not change. (With 271 bytes only K[0]..K[17]
// take part; K[18] completes the table.)
const uint8_t OptionsKey[19] = {0x5A, 0xC3, 0x17, 0x8E, 0x2B, 0xF4, 0x69, 0xD0, 0x3D, 0xA6,
                                0x71, 0x0C, 0xB5, 0x48, 0xE2, 0x9F, 0x26, 0x7B, 0xD9};

OptionsRecord Options;
PreparerRecord Preparer;
int32_t PreparerNumber;
PreparerRecord PreparerOnDisk;
// The record of PreparerReadNumber as the last read or write left it on disk.
static PreparerRecord PreparerAsRead;
static int32_t PreparerReadNumber;

int PreparerLockWaitMs = 3000;
void (*PreparerLockWaitHook)();

static int PreparerHandle = -1;

// ---------------------------------------------------------------------------
// Plain POSIX file operations. Reads and writes go on until the whole count
// is moved, the file ends or an error occurs; they answer the count moved,
// or -1 when an error came before any byte.

static int openFile(const char *name, int flags, mode_t mode = 0) {
    int fd;
    do fd = open(name, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

static int readFull(int fd, void *buffer, int count) {
    auto *p = static_cast<uint8_t *>(buffer);
    int done = 0;
    while (done < count) {
        ssize_t r = read(fd, p + done, static_cast<size_t>(count - done));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return done > 0 ? done : -1;
        if (r == 0) break;
        done += static_cast<int>(r);
    }
    return done;
}

static int writeFull(int fd, const void *buffer, int count) {
    const auto *p = static_cast<const uint8_t *>(buffer);
    int done = 0;
    while (done < count) {
        ssize_t w = write(fd, p + done, static_cast<size_t>(count - done));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return done > 0 ? done : -1;
        if (w == 0) break;
        done += static_cast<int>(w);
    }
    return done;
}

static off_t seekTo(int fd, off_t offset) { return lseek(fd, offset, SEEK_SET); }

static int closeFile(int fd) {
    // The descriptor is released even when close reports an error; retrying
    // could close a descriptor opened meanwhile.
    return close(fd);
}

// Commits the directory entries of the working directory (a new name or a
// rename). A failure leaves either the old or the new entry, both complete.
static void syncWorkingDirectory() {
    int fd = openFile(".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    closeFile(fd);
}

// Advisory lock on the whole file (shared or exclusive), waiting for it at
// most PreparerLockWaitMs by the steady clock (on a loaded machine the
// polls come late, but the wait ends when its time is up, not after a
// count of polls). Answers false only when another open of the file held
// it all that time; a file system without locks is used unlocked.
static bool lockFile(int fd, int how) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(PreparerLockWaitMs);
    for (;;) {
        int r;
        do r = flock(fd, how | LOCK_NB);
        while (r < 0 && errno == EINTR);
        if (r == 0 || errno != EWOULDBLOCK) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (PreparerLockWaitHook) PreparerLockWaitHook();
        usleep(5000);
    }
}

static void unlockFile(int fd) { flock(fd, LOCK_UN); }

// ---------------------------------------------------------------------------
// Options file.

uint8_t optionsKeyByte(int i) { return static_cast<uint8_t>(OptionsKey[1 + i % 17] ^ OptionsKey[i / 17]); }

void scrambleOptions(const uint8_t *plain, uint8_t *stored) {
    uint8_t previous = 0;
    for (int i = 0; i < OptionsSize; i++) {
        stored[i] = static_cast<uint8_t>(plain[i] ^ previous ^ optionsKeyByte(i));
        previous = plain[i];
    }
}

void unscrambleOptions(const uint8_t *stored, uint8_t *plain) {
    uint8_t previous = 0;
    for (int i = 0; i < OptionsSize; i++) {
        plain[i] = static_cast<uint8_t>(stored[i] ^ previous ^ optionsKeyByte(i));
        previous = plain[i];
    }
}

StorageError optionsRead() {
    errno = 0;
    // Without waiting: a FIFO of that name would block the open until
    // something wrote to it. Only a regular file is read.
    int fd = openFile(OptionsFileName, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return storageErrorText("1100: CAN'T OPEN FILE FOR READING: \"%s\"", OptionsFileName);
    struct stat st = {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        closeFile(fd);
        return storageErrorText2("1101: INVALID FILE FORMAT \"%s\", %d, %d", OptionsFileName, err, -1);
    }
    // One byte more than the record shows a file that is too long.
    uint8_t stored[OptionsSize + 1];
    int count = readFull(fd, stored, OptionsSize + 1);
    int err = errno;
    closeFile(fd);
    uint8_t plain[OptionsSize];
    bool valid = count == OptionsSize;
    if (valid) {
        unscrambleOptions(stored, plain);
        valid = memcmp(plain + offsetof(OptionsRecord, version), OptionsVersion, 8) == 0;
    }
    if (!valid) return storageErrorText2("1101: INVALID FILE FORMAT \"%s\", %d, %d", OptionsFileName, err, count);
    memcpy(&Options, plain, OptionsSize);
    return StorageOk;
}

// The new contents go to a file of their own beside TOPTN.DAT, which is
// synced and then renamed over the old one: at every moment the name holds
// either the old or the new record, whole.
static StorageError optionsWriteFailed(const char *temporary, int err) {
    if (temporary) unlink(temporary);
    return storageErrorText2("1102: ERROR WRITING FILE: \"%s\", %d", OptionsFileName, err, 0);
}

StorageError optionsWrite() {
    char temporary[64];
    snprintf(temporary, sizeof temporary, "%s.%ld.new", OptionsFileName, static_cast<long>(getpid()));
    // The new file keeps the permissions of the one it replaces.
    mode_t mode = 0666;
    struct stat st;
    if (stat(OptionsFileName, &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 0777;
    unlink(temporary);  // left by a run of the same process number that was killed
    int fd = openFile(temporary, O_WRONLY | O_CREAT | O_EXCL, mode);
    if (fd < 0) return optionsWriteFailed(nullptr, errno);
    uint8_t stored[OptionsSize];
    scrambleOptions(reinterpret_cast<const uint8_t *>(&Options), stored);
    int written = writeFull(fd, stored, OptionsSize);
    int err = errno;
    if (written != OptionsSize) {
        closeFile(fd);
        return optionsWriteFailed(temporary, err);
    }
    if (fsync(fd) != 0) {
        err = errno;
        closeFile(fd);
        return optionsWriteFailed(temporary, err);
    }
    if (closeFile(fd) != 0) return optionsWriteFailed(temporary, errno);
    if (rename(temporary, OptionsFileName) != 0) return optionsWriteFailed(temporary, errno);
    syncWorkingDirectory();
    return StorageOk;
}

// ---------------------------------------------------------------------------
// Preparer file.

void preparerClose() {
    if (PreparerHandle < 0) return;
    closeFile(PreparerHandle);  // also releases the lock
    PreparerHandle = -1;
}

bool preparerIsOpen() { return PreparerHandle >= 0; }

// The whole file as the program writes it: a plain file of 20 records,
// each number 0 (free) or a preparer number 1 to 20 followed by three
// zeros. Anything else (empty, cut, grown, garbage, a FIFO or a device) is
// refused with a message naming the file, and the file is left alone.
static StorageError checkPreparerFile(int fd) {
    struct stat st = {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return storageErrorText("1003: Preparer file \"%s\" is not a plain file", PreparerFileName);
    constexpr long Size = static_cast<long>(PreparerCount) * PreparerRecordSize;
    if (st.st_size != Size)
        return storageErrorText2("1001: Preparer file \"%s\" is %d bytes, not %d", PreparerFileName,
                                 st.st_size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(st.st_size), static_cast<int>(Size));
    PreparerRecord records[PreparerCount];
    if (seekTo(fd, 0) != 0 || readFull(fd, records, static_cast<int>(sizeof records)) != static_cast<int>(sizeof records))
        return storageErrorText2("1001: Preparer file \"%s\" is %d bytes, not %d", PreparerFileName, -1, static_cast<int>(Size));
    int damaged = 0;
    for (int n = PreparerCount; n >= 1; n--) {
        const PreparerRecord &r = records[n - 1];
        if (r.slots[0] < 0 || r.slots[0] > PreparerCount || r.slots[1] || r.slots[2] || r.slots[3]) damaged = n;
    }
    explicit_bzero(records, sizeof records);  // preparers' numbers: not left on the stack
    if (damaged) return storageErrorText2("1002: Preparer file \"%s\" is damaged at record %d", PreparerFileName, damaged, 0);
    return StorageOk;
}

// The file stays open for the run but is locked only while a record is
// read (shared) or written (exclusive), so copies of the program working in
// one directory share it. One that another program holds for longer than
// the wait (a program that keeps it locked while it runs) is left alone.
StorageError preparerOpen(bool *inUse) {
    *inUse = false;
    preparerClose();
    int fd = openFile(PreparerFileName, O_RDWR | O_NONBLOCK);
    if (fd < 0) return storageErrorText("1000: Can't open Preparer File: \"%s\"", PreparerFileName);
    if (!lockFile(fd, LOCK_SH)) {
        closeFile(fd);
        *inUse = true;
        return StorageOk;
    }
    StorageError checked = checkPreparerFile(fd);
    unlockFile(fd);
    if (checked) {
        closeFile(fd);
        return checked;
    }
    PreparerHandle = fd;
    return StorageOk;
}

void clearPreparer() {
    memset(Preparer.slots, 0, sizeof Preparer.slots);
    memset(Preparer.text, ' ', sizeof Preparer.text - 1);
    Preparer.text[sizeof Preparer.text - 1] = 0;
}

StorageError preparerRead(int32_t number, int16_t *result) {
    *result = 0;
    PreparerNumber = 0;
    int32_t n = number;
    if (n >= 1 && n <= PreparerCount) {
        off_t at = seekTo(PreparerHandle, static_cast<off_t>(n - 1) * PreparerRecordSize);
        if (at < 0) return storageError("1060: lseek() error %d in GetPrp()", static_cast<int>(at));
        if (!lockFile(PreparerHandle, LOCK_SH))
            return storageError("1064: Preparer file locked by another program in GetPrp()", 0);
        PreparerRecord record;
        int count = readFull(PreparerHandle, &record, PreparerRecordSize);
        unlockFile(PreparerHandle);
        if (count != PreparerRecordSize) return storageError("1061: Error %d in GetPrp()", count);
        // Whatever the file holds, the text area in memory stays terminated.
        PreparerAsRead = record;  // as stored, to tell later whether another copy changed it
        PreparerReadNumber = n;
        record.text[sizeof record.text - 1] = 0;
        Preparer = record;
    } else {
        n = 0;
    }
    if (n == 0 || Preparer.slots[0] == 0) clearPreparer();
    PreparerNumber = n;
    *result = Preparer.slots[0] == n ? 1 : 0;
    return StorageOk;
}

// Writes Preparer at position n under the exclusive lock. With check, the
// record on disk is first compared with the one read: when another copy
// of the program changed it meanwhile (and not to what is written now),
// nothing is written, *changedElsewhere is set and PreparerOnDisk holds
// that copy's record, which becomes the one read.
static StorageError writePreparer(bool check, bool *changedElsewhere) {
    if (changedElsewhere) *changedElsewhere = false;
    int32_t n = PreparerNumber;
    // Only the 20 positions of the file are written; any other number would
    // write before the file or grow it past its last record.
    if (n < 1 || n > PreparerCount) return storageError("1062: lseek() error %d in PutPrp()", -1);
    off_t at = seekTo(PreparerHandle, static_cast<off_t>(n - 1) * PreparerRecordSize);
    if (at < 0) return storageError("1062: lseek() error %d in PutPrp()", static_cast<int>(at));
    if (!lockFile(PreparerHandle, LOCK_EX))
        return storageError("1064: Preparer file locked by another program in PutPrp()", 0);
    if (check && PreparerReadNumber == n) {
        PreparerRecord onDisk;
        int count = readFull(PreparerHandle, &onDisk, PreparerRecordSize);
        if (count == PreparerRecordSize && memcmp(&onDisk, &PreparerAsRead, sizeof onDisk) != 0 &&
            memcmp(&onDisk, &Preparer, sizeof onDisk) != 0) {
            unlockFile(PreparerHandle);
            PreparerOnDisk = onDisk;
            PreparerOnDisk.text[sizeof PreparerOnDisk.text - 1] = 0;
            PreparerAsRead = onDisk;
            *changedElsewhere = true;
            return StorageOk;
        }
        if (seekTo(PreparerHandle, at) < 0) {
            unlockFile(PreparerHandle);
            return storageError("1062: lseek() error %d in PutPrp()", -1);
        }
    }
    int written = writeFull(PreparerHandle, &Preparer, PreparerRecordSize);
    // The record reaches the disk before the screen goes on.
    bool synced = written == PreparerRecordSize && fdatasync(PreparerHandle) == 0;
    unlockFile(PreparerHandle);
    if (written != PreparerRecordSize) return storageError("1063: write() error %d in PutPrp()", written);
    if (!synced) return storageError("1063: write() error %d in PutPrp()", -1);
    PreparerAsRead = Preparer;
    PreparerReadNumber = n;
    return StorageOk;
}

StorageError preparerWrite() { return writePreparer(false, nullptr); }

StorageError preparerWriteIfUnchanged(bool *changedElsewhere) { return writePreparer(true, changedElsewhere); }

StorageError preparerCreate() {
    preparerClose();
    // Preparer records hold social security numbers: owner read and write only.
    int fd = openFile(PreparerFileName, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return storageErrorText("1000: Can't open Preparer File: \"%s\"", PreparerFileName);
    fchmod(fd, 0600);  // whatever the umask
    PreparerHandle = fd;
    clearPreparer();
    for (int n = 1; n <= PreparerCount; n++) {
        PreparerNumber = n;
        STORAGE_TRY(preparerWrite());
    }
    PreparerNumber = 0;
    syncWorkingDirectory();
    return StorageOk;
}
