// A return calculated in memory beside the shell's, record for record.
#include "tests/memory_twin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "calc/complete.h"
#include "core/hooks.h"
#include "recio/records.h"
#include "recio/taxreturn.h"
#include "storage/keyindex.h"
#include "storage/records.h"

namespace {

// A stored record of the open return: key (6 bytes), slots and text.
struct StoredRecord {
    std::string key;
    std::vector<int32_t> numbers;
    std::string strings;
};

void (*ShellCalculation)() = nullptr;

bool isHeader(const std::string &key) { return key.compare(0, 5, "0010 ") == 0; }

StoredRecord read(const std::string &key) {
    OwnedRecord r(isHeader(key) ? 310 : 200, isHeader(key) ? 513 : 1001);
    GetRec(&r.buffer, key.c_str());
    return {key, r.numbers, std::string(r.strings.data(), r.strings.size() - 1)};
}

std::vector<std::string> storedKeys() {
    std::vector<std::string> keys;
    uint8_t entry[KeyEntrySize] = {};
    int r;
    if (keySearch(entry, &r)) return keys;
    while (r <= 0) {
        keys.emplace_back(reinterpret_cast<const char *>(entry), 6);
        if (keyNext(entry, &r)) break;
    }
    return keys;
}

void copyBuffer(const RecordBuffer &from, RecordBuffer &to) {
    memcpy(to.numbers, from.numbers, sizeof(int32_t) * std::min(from.numberCount, to.numberCount));
    memcpy(to.strings, from.strings, std::min(from.stringSize, to.stringSize));
    to.exists = from.exists;
    to.fetched = 1;
    to.modified = from.modified;
    to.key = from.key;
}

struct BufferImage {
    std::vector<int32_t> numbers;
    std::string strings;
    explicit BufferImage(const RecordBuffer &b)
        : numbers(b.numbers, b.numbers + b.numberCount), strings(b.strings, b.stringSize) {}
    bool operator==(const BufferImage &) const = default;
};

void compare(const std::string &what, const StoredRecord &file, const RecordBuffer &memory) {
    for (size_t i = 0; i < file.numbers.size() && i < memory.numberCount; i++)
        if (file.numbers[i] != memory.numbers[i])
            ADD_FAILURE() << what << " slot " << i << ": the file's calculation gives " << file.numbers[i]
                          << ", the calculation in memory " << memory.numbers[i];
    std::string text(memory.strings, strnlen(memory.strings, memory.stringSize));
    std::string fileText = file.strings.substr(0, strnlen(file.strings.c_str(), file.strings.size()));
    auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    if (trimmed(text) != trimmed(fileText))
        ADD_FAILURE() << what << " text: the file's calculation gives \"" << trimmed(fileText)
                      << "\", the calculation in memory \"" << trimmed(text) << "\"";
}

void calculateWithTwin() {
    // The return as the calculation finds it, copied into memory.
    MemoryReturn twin;
    for (const std::string &key : storedKeys()) {
        if (isHeader(key)) continue;
        StoredRecord s = read(key);
        OwnedRecord r;
        twin.store.get(r.buffer, key.c_str());
        memcpy(r.buffer.numbers, s.numbers.data(), sizeof(int32_t) * s.numbers.size());
        memcpy(r.buffer.strings, s.strings.data(), s.strings.size());
        twin.store.put(r.buffer, 1);
    }
    copyBuffer(HeaderRecord, twin.header.buffer);

    ShellCalculation();

    BufferImage main(MainRecord), second(SecondRecord), third(PrintRecord), header(HeaderRecord);
    RecordBuffer *current = CurrentRecord;
    completeCalculation(twin.r);
    EXPECT_TRUE(BufferImage(MainRecord) == main && BufferImage(SecondRecord) == second &&
                BufferImage(PrintRecord) == third && BufferImage(HeaderRecord) == header && CurrentRecord == current)
        << "the calculation in memory changed the shell's buffers";

    // Every record of the file as the memory return holds it, and no other.
    std::map<std::string, bool> seen;
    for (const std::string &key : storedKeys()) {
        StoredRecord file = read(key);
        if (isHeader(key)) {
            compare("header", file, twin.header.buffer);
            continue;
        }
        OwnedRecord r;
        if (!twin.store.get(r.buffer, key.c_str())) {
            ADD_FAILURE() << "record \"" << key << "\" is in the file, not in memory";
            continue;
        }
        compare("record \"" + key + "\"", file, r.buffer);
        seen[key] = true;
    }
    for (const std::string &key : twin.store.keys())
        if (!isHeader(key) && !seen.count(key)) ADD_FAILURE() << "record \"" << key << "\" is in memory, not in the file";
}

}  // namespace

void installMemoryTwin() {
    if (ShellCalculation) return;
    ShellCalculation = runCompleteCalculation;
    runCompleteCalculation = calculateWithTwin;
}

void removeMemoryTwin() {
    if (!ShellCalculation) return;
    runCompleteCalculation = ShellCalculation;
    ShellCalculation = nullptr;
}
