// Thin POSIX file layer for the storage code: open and create (taxpayer data
// owner-only, mode 0600), block I/O at byte offsets, length, fsync of a file
// and of its directory, advisory whole-file locks, rename, unlink, listing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Every operation of this layer, as the fault hook sees it.
enum FileOp : uint8_t {
    FOP_READ,    // fileRead
    FOP_WRITE,   // fileWrite
    FOP_LENGTH,  // fileSetLength
    FOP_SYNC,    // fileSync, fileSyncDir
    FOP_UNLINK,  // fileUnlink
    FOP_RENAME,  // fileRename, fileLinkNew
    FOP_CREATE,  // fileCreate
};
// An operation that changes what is stored (counted for the crash simulation).
constexpr bool fileOpMutates(FileOp op) {
    return op == FOP_WRITE || op == FOP_LENGTH || op == FOP_UNLINK || op == FOP_RENAME || op == FOP_CREATE;
}

// Test hook, called before every operation (after == false) and once more
// after a write (after == true). Before, it answers 0 to let the operation run
// or an errno value to make it fail with that error; for FOP_READ and
// FOP_WRITE it may lower *length to make the transfer short (a torn write).
// It may throw at either call to simulate the process dying at that point.
// Null in the program.
using FileFaultFn = int (*)(FileOp op, bool after, size_t *length);
extern FileFaultFn FileFaultHook;

// Durability: when false (benchmarks of the unsynced case, fuzzers) fileSync
// and fileSyncDir do nothing. FileSyncCount counts the syncs really issued,
// FileBytesWritten the bytes fileWrite has written.
extern bool FileSyncEnabled;
extern long FileSyncCount;
extern long FileBytesWritten;

// File descriptors are plain ints, -1 for none.
int fileOpen(const char *path);    // read and write, existing file only; -1 with errno
int fileCreate(const char *path);  // new file only (fails if it exists), mode 0600
void fileClose(int fd);

// Transfers at a byte offset. Both retry interrupted and partial transfers
// until done, end of file (read) or error; they answer the bytes moved or -1
// with errno set (EINVAL for an offset the system refuses).
long fileRead(int fd, void *buf, size_t length, int64_t offset);
long fileWrite(int fd, const void *buf, size_t length, int64_t offset);
int64_t fileLength(int fd);  // -1 on error
bool fileSetLength(int fd, int64_t length);  // grows with zeros or cuts
bool fileSync(int fd);
bool fileSyncDir(const char *path);  // the directory that holds path

// Advisory exclusive lock on the whole file, held until the descriptor is
// closed: 1 taken, 0 another program holds it, -1 error.
int fileLock(int fd);

// Whether path still names the file open as fd (the same inode).
bool fileNamedBy(int fd, const char *path);

bool fileRename(const char *from, const char *to);    // replaces to
bool fileLinkNew(const char *from, const char *to);   // gives from the name to; fails if to exists
bool fileUnlink(const char *path);                     // true also when it did not exist
bool fileExists(const char *path);
// Names in dir (not "." or "..") ending in suffix (case-insensitive), sorted.
std::vector<std::string> fileList(const char *dir, const char *suffix);
