// The manual file ORVA93.MAN and the small buffered reader that the manual
// viewer and the manual printing share.
#pragma once
#include <cstdint>

// The manual, looked up in the working directory.
constexpr const char *ManualFileName = "ORVA93.MAN";

// Buffered reader over one file: a 1024-byte block and a position in it.
constexpr int ManualBlockSize = 1024;
struct ManualReader {
    int fd = -1;              // -1 while not open
    uint32_t blockOffset = 0; // file offset of the block in the buffer
    int position = 0;         // read position within the buffer
    int count = 0;            // valid bytes in the buffer
    int64_t loads = 0;        // blocks read from the file so far
    uint8_t buffer[ManualBlockSize];
};

bool readerOpen(ManualReader &r, const char *path);  // read-only; false when it cannot be opened
void readerClose(ManualReader &r);
void readerSeek(ManualReader &r, uint32_t offset);
int readerGetc(ManualReader &r);                      // next byte, or -1 at the end or when not open
uint32_t readerTell(const ManualReader &r);
// Up to size - 1 bytes, up to and including a line feed, NUL-terminated;
// answers the number of bytes read, 0 when none was.
int readerGets(ManualReader &r, char *buffer, int size);

constexpr int ManualLineMax = 80;  // a longer line is cut
