// Packed screen images: the bit reader, the renderer that draws an image onto
// the 80x25 cells (menu bar row 0, version text and image rows 1-23, return
// header row 2), and the encoder that turns screen text into a packed stream.
// Columns 0-79, rows 0-23; bit positions count from the first bit of the stream.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Stored image, as referenced by the screen table. This layout must not change.
//
//   offset  size  content
//   0       1     number of field descriptors of the screen
//   1       5     record name ("1040A", "W010 ", ...)
//   6       1     blank (place of the selector letter)
//   7       1     0
//   8       n     packed stream, ending with the end code; its last byte is
//                 filled with zero bits
//   8+n     1     padding byte (0), so that the reader's two-byte window
//                 never leaves the storage
//
// Stream: codes read most significant bit first (bit 0 of the stream is bit 7
// of byte 8). A code is 7 bits v: 127 ends the image, 32-126 is that
// character, 0-31 takes 2 more bits b and forms x = 128 + 4v + b:
//   x 128-207  column x-128 on the current row (the first column move after
//              a row move also sets the left margin)
//   x 208-231  row x-208 at the left margin
//   x 232-255  x-231 dots
//
// Worked example: "Name" at column 4 of row 3, then "..." on the next row
// indented alike, is the codes  x=211 (row 3), x=132 (column 4, margin 4),
// 'N' 'a' 'm' 'e', x=212 (row 4, at column 4), x=234 (3 dots), 127:
//   x=211 -> v=20 b=3: 0010100 11     x=132 -> v=1 b=0: 0000001 00
//   'N' 1001110  'a' 1100001  'm' 1101101  'e' 1100101
//   x=212 -> v=21 b=0: 0010101 00     x=234 -> v=26 b=2: 0011010 10
//   127 -> 1111111, then one zero bit to the byte's end: 71 bits, the bytes
//   29 81 27 61 DB 94 A8 6A FE  (9 bytes, then the padding byte 00).
constexpr int ImageHeaderSize = 8;
constexpr uint8_t ImageEndCode = 127;
// The bit position is 16 bits wide: a stream and its padding stay within 8191 bytes.
constexpr int MaxStreamBytes = 8191;
constexpr const char *VersionText = "1993 v2.0";
static_assert(ImageHeaderSize == 8, "the image header is 8 bytes");

// The texts of the return header drawn on row 2 while a return is open: the
// return's file name ("NAME.T93") and the taxpayer's name (at most 45
// characters are read, so it may point straight at the name line in the
// return header record's text area, which has no terminator). Set by the
// return code; both "" until then.
extern const char *ReturnFileName;
extern const char *TaxpayerName;

// The bit reader over one stream: storageBytes is how much may be read from
// stream (stream and padding byte). Bits past the storage read as 1, which
// ends any image, and the position never passes the storage's end.
void startBits(const uint8_t *stream, int storageBytes);
unsigned readBits(int n);      // n from 1 to 9; other counts give 0
uint16_t bitPosition();

// Clears the screen, draws the menu bar, the version text, the image and,
// when a return is open, the return header. stream is byte 8 of an image;
// storageBytes as for startBits. Nothing is written outside the 80x25 cells
// whatever the stream holds.
void drawScreenImage(const uint8_t *stream, int storageBytes);
// The same for a row of the screen table: its stream, bounded by its storage.
struct ScreenEntry;
void drawScreenEntry(const ScreenEntry &entry);

// ---------------------------------------------------------------------------
// Encoder: screen text rows (index = screen row 0-23, at most 80 characters
// each, characters 32-126, blanks where nothing is drawn) to a packed stream
// that draws exactly that text. It is shared with the build-time screen
// compiler, which links nothing of the program, and so lives here inline.

struct BitWriter {
    std::vector<uint8_t> bytes;
    unsigned bits = 0;
    void put(unsigned value, int n) {
        for (int i = n - 1; i >= 0; i--) {
            if (bits % 8 == 0) bytes.push_back(0);
            if ((value >> i) & 1) bytes.back() |= static_cast<uint8_t>(0x80 >> (bits % 8));
            bits++;
        }
    }
    void extended(int x) {  // 128-255
        put(static_cast<unsigned>((x - 128) / 4), 7);
        put(static_cast<unsigned>((x - 128) % 4), 2);
    }
};

// Returns false with a message (and the row and column at fault) when the
// text cannot be encoded.
inline bool encodeScreenImage(const std::vector<std::string> &rows, std::vector<uint8_t> &stream, std::string &error,
                              int *badRow = nullptr, int *badCol = nullptr) {
    auto fail = [&](int r, int c, const std::string &why) {
        error = why;
        if (badRow) *badRow = r;
        if (badCol) *badCol = c;
        return false;
    };
    if (rows.size() > 24) return fail(24, 0, "an image has rows 0 to 23 only");
    BitWriter w;
    // The decoder's state as it will be after the codes written so far.
    int col = 0, row = 1, margin = 0;
    bool pending = false;
    for (int r = 0; r < static_cast<int>(rows.size()); r++) {
        const std::string &text = rows[static_cast<size_t>(r)];
        if (text.size() > 80) return fail(r, 80, "the text is wider than the 80 columns of a row");
        for (size_t c = 0; c < text.size(); c++) {
            unsigned char ch = static_cast<unsigned char>(text[c]);
            if (ch < 32 || ch > 126)
                return fail(r, static_cast<int>(c), "character " + std::to_string(ch) + " cannot be encoded (32-126 only)");
        }
        int n = static_cast<int>(text.size());
        while (n > 0 && text[static_cast<size_t>(n) - 1] == ' ') n--;
        int c = 0;
        while (c < n) {
            while (c < n && text[static_cast<size_t>(c)] == ' ') c++;
            // A segment runs to the next gap of two or more blanks: a single
            // blank costs a 7-bit literal, a column move 9 bits.
            int start = c, end = c;
            while (end < n) {
                if (text[static_cast<size_t>(end)] == ' ' &&
                    (end + 1 >= n || text[static_cast<size_t>(end) + 1] == ' '))
                    break;
                end++;
            }
            if (r != row) {
                w.extended(208 + r);
                row = r;
                col = margin;
                pending = true;
            }
            if (col != start) {
                w.extended(128 + start);
                col = start;
                if (pending) {
                    margin = start;
                    pending = false;
                }
            }
            for (int i = start; i < end;) {
                int dots = 0;
                while (i + dots < end && text[static_cast<size_t>(i + dots)] == '.') dots++;
                if (dots >= 2) {
                    int left = dots;
                    while (left >= 2) {
                        int k = left > 24 ? 24 : left;
                        w.extended(231 + k);
                        left -= k;
                    }
                    if (left == 1) w.put('.', 7);
                    i += dots;
                } else {
                    w.put(static_cast<unsigned char>(text[static_cast<size_t>(i)]), 7);
                    i++;
                }
            }
            col = end;
            c = end;
        }
    }
    w.put(ImageEndCode, 7);
    if (w.bytes.size() > static_cast<size_t>(MaxStreamBytes) - 1) return fail(0, 0, "the packed stream is too long");
    stream = std::move(w.bytes);
    return true;
}
