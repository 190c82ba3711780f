// POSIX implementation of the file layer. Offsets and lengths are bytes;
// every call goes through the fault hook first so tests can plant failures.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

FileFaultFn FileFaultHook;
bool FileSyncEnabled = true;
long FileSyncCount;
long FileBytesWritten;

// Runs the hook; false (errno set) when it plants a failure.
static bool allowed(FileOp op, size_t *length) {
    if (!FileFaultHook) return true;
    size_t dummy = 0;
    int err = FileFaultHook(op, false, length ? length : &dummy);
    if (err == 0) return true;
    errno = err;
    return false;
}

int fileOpen(const char *path) {
    int fd;
    do fd = open(path, O_RDWR | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int fileCreate(const char *path) {
    if (!allowed(FOP_CREATE, nullptr)) return -1;
    int fd;
    do fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

void fileClose(int fd) {
    if (fd >= 0) close(fd);
}

long fileRead(int fd, void *buf, size_t length, int64_t offset) {
    if (!allowed(FOP_READ, &length)) return -1;
    if (offset < 0) {
        errno = EINVAL;
        return -1;
    }
    size_t done = 0;
    while (done < length) {
        ssize_t n = pread(fd, static_cast<char *>(buf) + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

long fileWrite(int fd, const void *buf, size_t length, int64_t offset) {
    size_t want = length;
    if (!allowed(FOP_WRITE, &length)) return -1;
    if (offset < 0) {
        errno = EINVAL;
        return -1;
    }
    size_t done = 0;
    while (done < length) {
        ssize_t n =
            pwrite(fd, static_cast<const char *>(buf) + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
        FileBytesWritten += n;
    }
    if (FileFaultHook) FileFaultHook(FOP_WRITE, true, &done);
    if (done < want) errno = EIO;
    return static_cast<long>(done);
}

int64_t fileLength(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return -1;
    return st.st_size;
}

bool fileSetLength(int fd, int64_t length) {
    if (!allowed(FOP_LENGTH, nullptr)) return false;
    int r;
    do r = ftruncate(fd, static_cast<off_t>(length));
    while (r != 0 && errno == EINTR);
    return r == 0;
}

bool fileSync(int fd) {
    if (!allowed(FOP_SYNC, nullptr)) return false;
    if (!FileSyncEnabled) return true;
    FileSyncCount++;
    int r;
    do r = fsync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

bool fileSyncDir(const char *path) {
    if (!allowed(FOP_SYNC, nullptr)) return false;
    if (!FileSyncEnabled) return true;
    std::string dir(path);
    size_t slash = dir.rfind('/');
    if (slash == std::string::npos)
        dir = ".";
    else if (slash == 0)
        dir = "/";
    else
        dir.resize(slash);
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    FileSyncCount++;
    int r;
    do r = fsync(fd);
    while (r != 0 && errno == EINTR);
    close(fd);
    return r == 0;
}

int fileLock(int fd) {
    int r;
    do r = flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r == 0) return 1;
    return errno == EWOULDBLOCK ? 0 : -1;
}

bool fileNamedBy(int fd, const char *path) {
    struct stat open, named;
    if (fstat(fd, &open) != 0 || lstat(path, &named) != 0) return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool fileRename(const char *from, const char *to) {
    if (!allowed(FOP_RENAME, nullptr)) return false;
    return rename(from, to) == 0;
}

bool fileLinkNew(const char *from, const char *to) {
    if (!allowed(FOP_RENAME, nullptr)) return false;
    return link(from, to) == 0;
}

bool fileUnlink(const char *path) {
    if (!allowed(FOP_UNLINK, nullptr)) return false;
    return unlink(path) == 0 || errno == ENOENT;
}

bool fileExists(const char *path) {
    struct stat st;
    return stat(path, &st) == 0;
}

// The directory is read in blocks into a buffer of its own: the C library's
// directory stream would take a 32 KB block from the heap for a few names.
std::vector<std::string> fileList(const char *dir, const char *suffix) {
    std::vector<std::string> names;
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    size_t sl = strlen(suffix);
    alignas(8) char buf[4096];
    for (;;) {
        ssize_t got = getdents64(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const struct dirent64 *e = reinterpret_cast<const struct dirent64 *>(buf + at);
            at += e->d_reclen;
            const char *n = e->d_name;
            if (strcmp(n, ".") == 0 || strcmp(n, "..") == 0) continue;
            size_t nl = strlen(n);
            if (nl >= sl && strcasecmp(n + nl - sl, suffix) == 0) names.emplace_back(n);
        }
    }
    close(fd);
    std::sort(names.begin(), names.end());
    return names;
}
