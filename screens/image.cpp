// Screen image renderer: reads the packed stream of an image (format in
// screens/image.h) and draws it onto the text screen's 80x25 cells, with the
// menu bar on row 0, the version text on row 1 and the return header on row 2.
#include "screens/image.h"

#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "display/menu.h"
#include "core/screentable.h"
#include "core/state.h"

const char *ReturnFileName = "";
const char *TaxpayerName = "";

// Reader state: the stream, how many bytes of it may be read, and the
// position in bits from its start.
static const uint8_t *ImageBase;
static int ImageLimit;
static uint16_t BitPos;

void startBits(const uint8_t *stream, int storageBytes) {
    ImageBase = stream;
    ImageLimit = stream == nullptr || storageBytes < 0 ? 0 : storageBytes > MaxStreamBytes ? MaxStreamBytes : storageBytes;
    BitPos = 0;
}

uint16_t bitPosition() { return BitPos; }

static unsigned byteAt(unsigned index) {
    return index < static_cast<unsigned>(ImageLimit) ? ImageBase[index] : 0xFFu;
}

unsigned readBits(int n) {
    if (n < 1 || n > 9) return 0;
    unsigned byte = BitPos / 8u;
    unsigned word = (byteAt(byte) << 8) | byteAt(byte + 1);
    word = (word << (BitPos % 8u)) & 0xFFFFu;
    unsigned limitBits = static_cast<unsigned>(ImageLimit) * 8u;
    unsigned next = BitPos + static_cast<unsigned>(n);
    BitPos = static_cast<uint16_t>(next < limitBits ? next : limitBits);
    return word >> (16 - n);
}

void drawScreenImage(const uint8_t *stream, int storageBytes) {
    fillBlanks(0, 0, ScreenCols * ScreenRows);
    drawMenuBar();
    selectNormal();
    int versionLength = static_cast<int>(strlen(VersionText));
    putPadded(ScreenCols - versionLength, 1, VersionText, 0);
    setCursor(0, 1);

    int margin = 0;
    bool marginPending = false;
    char run[ScreenCols + 1];
    int runLength = 0;
    // A run is written where the cursor stands and never past column 79.
    auto writeRun = [&]() {
        int room = ScreenCols - CursorCol;
        if (runLength > room) runLength = room < 0 ? 0 : room;
        run[runLength] = 0;
        if (runLength > 0) putString(run);
        runLength = 0;
    };
    auto append = [&](char ch) {
        if (runLength < ScreenCols) run[runLength++] = ch;
    };

    startBits(stream, storageBytes);
    unsigned limitBits = static_cast<unsigned>(ImageLimit) * 8u;
    while (bitPosition() + 7u <= limitBits) {
        unsigned v = readBits(7);
        if (v == ImageEndCode) break;
        if (v < 32) v = 128 + 4 * v + readBits(2);
        if (v >= 232) {
            for (unsigned i = 0; i < v - 231; i++) append('.');
        } else if (v >= 128) {
            writeRun();
            if (v >= 208) {
                setCursor(margin, static_cast<int>(v - 208));
                marginPending = true;
            } else {
                setCursor(static_cast<int>(v - 128), CursorRow);
                if (marginPending) {
                    margin = static_cast<int>(v - 128);
                    marginPending = false;
                }
            }
        } else {
            append(static_cast<char>(v));
        }
    }
    writeRun();

    if (ReturnOpen) {
        char header[ScreenCols + 1];
        snprintf(header, sizeof header, "%s  %-45.45s", ReturnFileName ? ReturnFileName : "",
                 TaxpayerName ? TaxpayerName : "");
        selectDisplay();
        putPadded(0, 2, header, 0);
        selectNormal();
    }
}

void drawScreenEntry(const ScreenEntry &entry) {
    if (entry.image == nullptr || entry.imageSize <= ImageHeaderSize) {
        drawScreenImage(nullptr, 0);
        return;
    }
    drawScreenImage(entry.image + ImageHeaderSize, entry.imageSize - ImageHeaderSize);
}
