// Alt+letter key codes: the scan codes of the PC keyboard's letter and digit
// rows.
#include "platform/keycodes.h"

#include <cstring>

namespace {

const char AltRowQ[] = "QWERTYUIOP";  // 0x10-0x19
const char AltRowA[] = "ASDFGHJKL";   // 0x1E-0x26
const char AltRowZ[] = "ZXCVBNM";     // 0x2C-0x32
const char AltDigits[] = "1234567890";  // 0x78-0x81

}  // namespace

uint16_t altKey(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    const char *p;
    if ((p = strchr(AltRowQ, c)) && c) return static_cast<uint16_t>((0x10 + (p - AltRowQ)) << 8);
    if ((p = strchr(AltRowA, c)) && c) return static_cast<uint16_t>((0x1E + (p - AltRowA)) << 8);
    if ((p = strchr(AltRowZ, c)) && c) return static_cast<uint16_t>((0x2C + (p - AltRowZ)) << 8);
    if ((p = strchr(AltDigits, c)) && c) return static_cast<uint16_t>((0x78 + (p - AltDigits)) << 8);
    return 0;
}

char altLetter(uint16_t key) {
    if (key & 0xFF) return 0;
    int scan = key >> 8;
    if (scan >= 0x10 && scan <= 0x19) return AltRowQ[scan - 0x10];
    if (scan >= 0x1E && scan <= 0x26) return AltRowA[scan - 0x1E];
    if (scan >= 0x2C && scan <= 0x32) return AltRowZ[scan - 0x2C];
    if (scan >= 0x78 && scan <= 0x81) return AltDigits[scan - 0x78];
    return 0;
}
