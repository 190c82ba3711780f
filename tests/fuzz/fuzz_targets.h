// The storage fuzz targets as plain functions, shared by the libFuzzer
// binaries and by the gtest that replays every input that once failed. Each
// builds a return file (256-byte blocks) from the input in a scratch
// directory, runs the layer on it and answers false when a property fails.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "recio/records.h"
#include "shell/shell.h"
#include "storage/blockfile.h"
#include "storage/opencheck.h"
#include "storage/journal.h"
#include "storage/keyindex.h"

namespace fuzzing {

inline void throwExit(int code) { throw ProgramExit{code}; }

// A scratch directory made once per process, and the terminal made fresh
// for every input with ESC keys queued for the error box of a fatal error.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string t = std::string(base) + "/orvata-fuzz-XXXXXX";
        std::vector<char> buf(t.begin(), t.end());
        buf.push_back(0);
        if (!mkdtemp(buf.data())) abort();
        path = buf.data();
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
inline const std::string &scratch() {
    static ScratchDir dir;
    return dir.path;
}

inline std::string returnPath() { return scratch() + "/FUZZ.T93"; }

inline void startInput() {
    headlessReset();
    ExitHook = throwExit;
    initDisplay();
    closeHelp();
    for (int i = 0; i < 4; i++) headlessKey(K_ESC);
    FileSyncEnabled = false;
    addExitCloser(closeReturn);
    recClose();
    std::string p = returnPath();
    unlink(p.c_str());
    unlink(journalPath(p.c_str()).c_str());
}

inline void endInput() {
    recClose();
    ExitHook = nullptr;
}

inline void writeFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) abort();
    fclose(f);
}

inline void sealBlock(uint8_t *b) { put16(b + BlockPayload, crc16Arc(b, BlockPayload)); }

// A numbered failure of the storage layer, carried out of the target.
struct Failed {};
inline void must(const StorageError &e) {
    if (e) throw Failed{};
}
inline int opened(const std::string &path, int create) {
    int isOpen;
    must(recOpen(path.c_str(), create, &isOpen));
    return isOpen;
}

// Runs body; a numbered storage failure (answered by the layer, or the fatal
// path of recio: ProgramExit 1) is a normal outcome for bad data, anything
// else (another exit code, a wait for keys that never ends) is a failure.
template <class F> bool guarded(F body) {
    bool ok = true;
    try {
        ok = body();
    } catch (const Failed &) {
        ok = true;
    } catch (const ProgramExit &e) {
        ok = e.code == 1;
    } catch (const HeadlessEnd &) {
        ok = false;
    }
    endInput();
    return ok;
}

// Every key in strictly ascending order through keySearch and keyNext.
inline bool walkIndex(std::vector<std::string> *keys) {
    uint8_t e[8] = {};
    int r;
    must(keySearch(e, &r));
    std::string last;
    bool first = true;
    int guard = 0;
    while (r <= 0) {
        std::string k(reinterpret_cast<char *>(e), 6);
        if (!first && !(last < k)) return false;
        first = false;
        last = k;
        if (keys) keys->push_back(k);
        if (++guard > 65536) return false;
        must(keyNext(e, &r));
    }
    return true;
}

// ---- record decoder ----
// Byte 0: bit 0 the header buffer (310 slots, 513 characters) instead of
// MainRecord; bit 1 raw blocks (the input gives each block's 254 bytes)
// instead of a well-formed chain carrying the input as its stream.
inline bool recordDecode(const uint8_t *data, size_t size) {
    if (size < 1) return true;
    startInput();
    return guarded([&] {
        uint8_t flags = data[0];
        const uint8_t *in = data + 1;
        size_t n = size - 1;
        static const char Key[7] = "W010 B";
        std::vector<std::vector<uint8_t>> blocks;
        if (flags & 2) {
            for (size_t at = 0; at < n && blocks.size() < 40; at += BlockPayload) {
                std::vector<uint8_t> b(BlockSize, 0);
                memcpy(b.data(), in + at, std::min<size_t>(BlockPayload, n - at));
                blocks.push_back(b);
            }
        } else {
            size_t count = n == 0 ? 1 : (n + SrDataSize - 1) / SrDataSize;
            if (count > 40) count = 40;
            for (size_t k = 0; k < count; k++) {
                std::vector<uint8_t> b(BlockSize, StreamFill);
                memcpy(b.data(), Key, 6);
                b[SrSeqAt] = static_cast<uint8_t>('0' + k);
                put16(b.data() + SrNextAt, k + 1 < count ? static_cast<unsigned>(k + 3) : 0);
                size_t at = k * SrDataSize;
                if (at < n) memcpy(b.data() + SrDataAt, in + at, std::min<size_t>(SrDataSize, n - at));
                blocks.push_back(b);
            }
        }
        std::vector<uint8_t> file(BlockSize * (blocks.size() + 1), 0);
        uint8_t *h = file.data();
        put16(h + HdrKeyCount, 1);
        put16(h + HdrNextBlock, static_cast<unsigned>(blocks.size() + 2));
        memcpy(h + KeyEntriesAt, Key, 6);
        put16(h + KeyEntriesAt + 6, 2);
        sealBlock(h);
        for (size_t k = 0; k < blocks.size(); k++) {
            memcpy(file.data() + BlockSize * (k + 1), blocks[k].data(), BlockSize);
            sealBlock(file.data() + BlockSize * (k + 1));
        }
        writeFile(returnPath(), file);
        if (!opened(returnPath(), 0)) return false;
        RecordBuffer *r = (flags & 1) ? &HeaderRecord : &MainRecord;
        if (!GetRec(r, Key)) return false;
        if (r->strings[r->stringSize - 1] != 0) return false;
        // Round trip: what was read, written back, reads back the same (the
        // text up to a NUL that bad data may have put in, spaces after it).
        std::vector<int32_t> nums(r->numbers, r->numbers + r->numberCount);
        std::string text(r->strings, r->stringSize - 1);
        size_t nul = text.find('\0');
        if (nul != std::string::npos) text.replace(nul, std::string::npos, text.size() - nul, ' ');
        r->modified = 1;
        PutRec(r, 1);
        if (!GetRec(r, Key)) {
            // an all-zero, all-blank record is removed by PutRec
            for (int32_t v : nums)
                if (v != 0) return false;
            return text.find_first_not_of(' ') == std::string::npos;
        }
        if (!std::equal(nums.begin(), nums.end(), r->numbers)) return false;
        return text == std::string(r->strings, r->stringSize - 1);
    });
}

// ---- key index walk ----
// Byte 0: block count (1-32); byte 1: bit 0 keep the header's block count
// and free list as given, bit 1 start from an empty file and only apply the
// script. Then 254 bytes per block (CRC added), then the script: per step a
// code byte and 6 key bytes.
inline bool keyWalk(const uint8_t *data, size_t size) {
    if (size < 2) return true;
    startInput();
    return guarded([&] {
        int count = data[0] % 32 + 1;
        uint8_t flags = data[1];
        size_t at = 2;
        std::set<std::string> model;
        bool modelKnown = (flags & 2) != 0;
        if (modelKnown) {
            if (!opened(returnPath(), 1)) return false;
        } else {
            std::vector<uint8_t> file(static_cast<size_t>(BlockSize) * count, 0);
            for (int k = 0; k < count; k++) {
                uint8_t *b = file.data() + BlockSize * k;
                size_t take = at < size ? std::min<size_t>(BlockPayload, size - at) : 0;
                if (take) memcpy(b, data + at, take);
                at += BlockPayload;
                if (k == 0 && !(flags & 1)) {
                    put16(b + HdrNextBlock, static_cast<unsigned>(count + 1));
                    put16(b + HdrFreeHead, 0);
                }
                sealBlock(b);
            }
            writeFile(returnPath(), file);
            if (!opened(returnPath(), 0)) return false;
        }
        int steps = 0;
        while (at + 7 <= size && steps++ < 200) {
            uint8_t code = data[at];
            uint8_t e[8] = {};
            memcpy(e, data + at + 1, 6);
            at += 7;
            if (modelKnown)  // keys as the program makes them: no NUL
                for (int i = 0; i < 6; i++)
                    if (e[i] == 0) e[i] = ' ';
            std::string k(reinterpret_cast<char *>(e), 6);
            switch (code % 4) {
            case 0: {
                int r;
                must(keySearch(e, &r));
                if (modelKnown && (r == 0) != (model.count(k) == 1)) return false;
                for (int i = 0; i < (code >> 2) && r <= 0; i++) must(keyNext(e, &r));
                break;
            }
            case 1:
            case 2:
                put16(e + 6, 2);
                must(keyInsert(e));
                model.insert(k);
                break;
            case 3: {
                int r;
                must(keyDelete(e, &r));
                if (modelKnown && (r == 1) != (model.erase(k) == 1)) return false;
                break;
            }
            }
            if (modelKnown) {
                std::vector<std::string> keys;
                if (!walkIndex(&keys)) return false;
                if (keys != std::vector<std::string>(model.begin(), model.end())) return false;
            }
        }
        std::vector<std::string> keys;
        walkIndex(&keys);  // may end in a numbered error on bad data
        return true;
    });
}

// CRC-32 of the journal format (reflected 0xEDB88320, pre- and post-inverted).
inline uint32_t journalCrc(const uint8_t *p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; i++) {
        c ^= p[i];
        for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// ---- opening a file ----
// Byte 0: bit 0 seal every block's CRC, bit 1 an exact length (cut or pad
// to whole blocks), bit 2 make the journal well-formed (magic, count, a
// whole number of entries and its CRC-32, so its contents get rolled back);
// bytes 1-2: length of a journal image that follows the file image. Then the file is opened, its index walked, every record read,
// one rewritten and one erased.
inline bool openFile(const uint8_t *data, size_t size) {
    if (size < 3) return true;
    startInput();
    return guarded([&] {
        uint8_t flags = data[0];
        size_t jlen = get16(data + 1);
        const uint8_t *in = data + 3;
        size_t n = size - 3;
        if (jlen > n) jlen = n;
        std::vector<uint8_t> file(in, in + (n - jlen));
        std::vector<uint8_t> journal(in + (n - jlen), in + n);
        if (flags & 2) file.resize((file.size() + BlockSize - 1) / BlockSize * BlockSize, 0);
        if (flags & 1)
            for (size_t b = 0; b + BlockSize <= file.size(); b += BlockSize) sealBlock(file.data() + b);
        writeFile(returnPath(), file);
        if ((flags & 4) && journal.size() >= 20) {
            size_t entries = (journal.size() - 20) / 258;
            journal.resize(20 + 258 * entries);
            memcpy(journal.data(), "ORVJRNL1", 8);
            put16(journal.data() + 12, static_cast<unsigned>(entries));
            uint32_t c = journalCrc(journal.data(), journal.size() - 4);
            for (int i = 0; i < 4; i++) journal[journal.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(c >> (8 * i));
        }
        if (!journal.empty()) writeFile(journalPath(returnPath().c_str()), journal);
        if (!opened(returnPath(), 0)) return true;
        // The check of the whole structure, as the program opens a return:
        // whatever it answers, it ends, and the operations below still run.
        StorageError checked = recCheckOpened();
        (void)checked;
        std::vector<std::string> keys;
        if (!walkIndex(&keys)) return false;
        for (const std::string &k : keys) {
            char name[7];
            memcpy(name, k.data(), 6);
            name[6] = 0;
            if (strlen(name) < 6) continue;  // not a key the program could ask for
            GetRec(&MainRecord, name);
        }
        char sel[32];
        listSelectors(sel, "W010");
        if (!keys.empty() && keys[0].find('\0') == std::string::npos) {
            GetRec(&SecondRecord, keys[0].c_str());
            SecondRecord.numbers[7] ^= 0x55;
            PutRec(&SecondRecord, 1);
            GetRec(&SecondRecord, keys.back().c_str());
            EraRec(&SecondRecord);
        }
        GetRec(&PrintRecord, "NEW  X");
        PrintRecord.numbers[1] = 42;
        PutRec(&PrintRecord, 1);
        return walkIndex(nullptr);
    });
}

}  // namespace fuzzing
