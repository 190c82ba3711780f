// The buffered reader of the manual file: one 1024-byte block at a time,
// read with pread so the viewer and the printout can each keep a position.
#include "print/manual_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

void loadBlock(ManualReader &r, uint32_t start) {
    ssize_t n;
    do {
        n = pread(r.fd, r.buffer, ManualBlockSize, static_cast<off_t>(start));
    } while (n < 0 && errno == EINTR);
    r.blockOffset = start;
    r.count = n > 0 ? static_cast<int>(n) : 0;
    r.loads++;
}

}  // namespace

bool readerOpen(ManualReader &r, const char *path) {
    readerClose(r);
    int fd;
    do {
        fd = open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    r.fd = fd;
    r.position = 0;
    loadBlock(r, 0);
    return true;
}

void readerClose(ManualReader &r) {
    if (r.fd >= 0) close(r.fd);
    r.fd = -1;
    r.blockOffset = 0;
    r.position = 0;
    r.count = 0;
}

void readerSeek(ManualReader &r, uint32_t offset) {
    if (r.fd < 0) return;
    if (offset >= r.blockOffset && offset - r.blockOffset < static_cast<uint32_t>(ManualBlockSize)) {
        r.position = static_cast<int>(offset - r.blockOffset);
        return;
    }
    loadBlock(r, offset - offset % ManualBlockSize);
    r.position = static_cast<int>(offset % ManualBlockSize);
}

int readerGetc(ManualReader &r) {
    if (r.fd < 0) return -1;
    if (r.position >= r.count) {
        // Only a full block can have a successor; a short one ends the file.
        if (r.count < ManualBlockSize || r.position < ManualBlockSize) return -1;
        loadBlock(r, r.blockOffset + ManualBlockSize);
        r.position = 0;
        if (r.count == 0) return -1;
    }
    return r.buffer[r.position++];
}

uint32_t readerTell(const ManualReader &r) { return r.blockOffset + static_cast<uint32_t>(r.position); }

int readerGets(ManualReader &r, char *buffer, int size) {
    int n = 0;
    while (n < size - 1) {
        int c = readerGetc(r);
        if (c < 0) break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (size > 0) buffer[n] = 0;
    return n;
}

