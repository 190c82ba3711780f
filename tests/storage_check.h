// The structural check of a stored return file (256-byte blocks from 1),
// from its bytes alone: every block in use exactly once (header, key block,
// record block) or free, keys strictly ascending, every CRC of a block in
// use right. The crash tests and the tests of two programs sharing a
// directory judge the files they leave with it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/blockfile.h"

namespace storagecheck {

inline unsigned w16(const std::vector<uint8_t> &f, size_t at) { return f[at] | (f[at + 1] << 8); }
inline bool crcRight(const std::vector<uint8_t> &f, unsigned b) {
    const uint8_t *p = f.data() + (b - 1) * 256;
    return crc16Arc(p, 254) == get16(p + 254);
}

// Every block in use exactly once (header, key block, record block) or free,
// keys strictly ascending, every CRC of a block in use right.
inline ::testing::AssertionResult structureSound(const std::vector<uint8_t> &f) {
    if (f.size() < 256 || f.size() % 256) return ::testing::AssertionFailure() << "length " << f.size();
    unsigned next = w16(f, 6);
    if (next != f.size() / 256 + 1) return ::testing::AssertionFailure() << "next " << next << " length " << f.size();
    if (!crcRight(f, 1)) return ::testing::AssertionFailure() << "header CRC";
    std::vector<char> use(next, 0);
    use[1] = 'H';
    auto claim = [&](unsigned b, char what) -> bool {
        if (b < 2 || b >= next || use[b]) return false;
        use[b] = what;
        return true;
    };
    std::string last;
    for (unsigned kb = 1, hops = 0; kb != 0; hops++) {
        if (hops > next) return ::testing::AssertionFailure() << "key chain loops";
        if (kb != 1 && (!claim(kb, 'K') || !crcRight(f, kb)))
            return ::testing::AssertionFailure() << "key block " << kb;
        size_t base = (kb - 1) * 256;
        unsigned count = w16(f, base + 2);
        if (count > 30) return ::testing::AssertionFailure() << "count " << count;
        if (kb != 1 && count == 0) return ::testing::AssertionFailure() << "empty key block " << kb;
        for (unsigned i = 0; i < count; i++) {
            size_t e = base + 14 + 8 * i;
            std::string key(f.begin() + static_cast<long>(e), f.begin() + static_cast<long>(e) + 6);
            if (!last.empty() && !(last < key)) return ::testing::AssertionFailure() << "keys not ascending at " << key;
            last = key;
            char seq = '0';
            for (unsigned rb = w16(f, e + 6); rb != 0; seq++) {
                if (!claim(rb, 'R') || !crcRight(f, rb) || seq > '0' + 29)
                    return ::testing::AssertionFailure() << "record block " << rb << " of " << key;
                size_t rbase = (rb - 1) * 256;
                if (std::string(f.begin() + static_cast<long>(rbase), f.begin() + static_cast<long>(rbase) + 6) != key ||
                    f[rbase + 6] != seq)
                    return ::testing::AssertionFailure() << "record block " << rb << " key or sequence";
                rb = w16(f, rbase + 7);
            }
        }
        kb = w16(f, base);
    }
    for (unsigned fb = w16(f, 4); fb != 0; fb = w16(f, (fb - 1) * 256))
        if (!claim(fb, 'F')) return ::testing::AssertionFailure() << "free list at " << fb;
    for (unsigned b = 2; b < next; b++)
        if (!use[b]) return ::testing::AssertionFailure() << "block " << b << " neither used nor free";
    return ::testing::AssertionSuccess();
}

}  // namespace storagecheck
