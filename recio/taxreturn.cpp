// The return object, the open file's store through the record calls, and
// records kept in memory under the same rules as the file's: a read clears
// the buffer first, an empty record is never kept, selectors come in key
// order.
#include "recio/taxreturn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/hooks.h"
#include "core/state.h"
#include "display/display.h"
#include "recio/records.h"
#include "storage/blockfile.h"

// ---- the open file ----

OpenFileStore OpenFile;

bool OpenFileStore::isOpen() const { return ReturnOpen != 0; }
bool OpenFileStore::get(RecordBuffer &buffer, const char *name) { return GetRec(&buffer, name) != 0; }
void OpenFileStore::put(RecordBuffer &buffer, int force) { PutRec(&buffer, force); }
void OpenFileStore::erase(RecordBuffer &buffer) { EraRec(&buffer); }
void OpenFileStore::selectors(char *output, const char *name) { listSelectors(output, name); }
void OpenFileStore::begin() { beginTransaction(); }
void OpenFileStore::commit() { commitTransaction(); }
void OpenFileStore::saveHeader(RecordBuffer &header) {
    if (saveHeaderIfChanged)
        saveHeaderIfChanged();
    else if (header.fetched)
        PutRec(&header, 1);
}

// ---- memory ----

namespace {

// The 6-byte key: name's first six characters, padded with blanks.
std::string keyOf(const char *name) {
    std::string key(6, ' ');
    for (int i = 0; i < 6 && name[i]; i++) key[i] = name[i];
    return key;
}

// The text a file would keep of a record: up to its first NUL.
size_t textLength(const RecordBuffer &b) { return b.stringSize > 0 ? strnlen(b.strings, b.stringSize - 1u) : 0; }

// What a file would keep of the record: nothing when every slot is 0 and
// the text blank up to its first NUL (the rest of the text is not stored).
// Compared a block at a time against zeros and blanks.
bool emptyRecord(const RecordBuffer &b, size_t length) {
    static const int32_t Zeros[64] = {};
    static const char Blanks[] = "                                                                ";
    constexpr size_t BlankCount = sizeof Blanks - 1;
    for (int i = 0; i < b.numberCount; i += 64) {
        int n = std::min(64, b.numberCount - i);
        if (memcmp(b.numbers + i, Zeros, sizeof(int32_t) * static_cast<size_t>(n)) != 0) return false;
    }
    for (size_t i = 0; i < length; i += BlankCount)
        if (memcmp(b.strings + i, Blanks, std::min(BlankCount, length - i)) != 0) return false;
    return true;
}

}  // namespace

bool MemoryStore::get(RecordBuffer &buffer, const char *name) {
    clearRecord(&buffer);
    buffer.fetched = 1;
    std::string key = keyOf(name);
    memcpy(buffer.key.bytes, key.data(), 6);
    auto it = records_.find(key);
    if (it == records_.end()) return false;
    const Stored &s = it->second;
    size_t slots = std::min<size_t>(s.numbers.size(), buffer.numberCount);
    memcpy(buffer.numbers, s.numbers.data(), sizeof(int32_t) * slots);
    if (buffer.stringSize > 0) {
        size_t chars = std::min<size_t>(s.strings.size(), buffer.stringSize - 1u);
        memcpy(buffer.strings, s.strings.data(), chars);
    }
    buffer.exists = 1;
    return true;
}

void MemoryStore::put(RecordBuffer &buffer, int force) {
    if (!buffer.fetched) return;
    if (!force && !buffer.modified) return;
    std::string key(buffer.key.bytes, 6);
    size_t length = textLength(buffer);
    if (emptyRecord(buffer, length)) {
        records_.erase(key);
        buffer.exists = 0;
        return;
    }
    buffer.exists = 1;
    Stored &s = records_[key];
    s.numbers.assign(buffer.numbers, buffer.numbers + buffer.numberCount);
    s.strings.assign(buffer.strings, length);
}

void MemoryStore::erase(RecordBuffer &buffer) {
    if (buffer.fetched) records_.erase(std::string(buffer.key.bytes, 6));
    clearRecord(&buffer);
}

void MemoryStore::selectors(char *output, const char *name) {
    std::string prefix = keyOf(name).substr(0, 5);
    int n = 0;
    for (auto it = records_.lower_bound(prefix); it != records_.end() && n < 26; ++it) {
        if (it->first.compare(0, 5, prefix) != 0) break;
        output[n++] = it->first[5];
    }
    output[n] = 0;
}

std::vector<std::string> MemoryStore::keys() const {
    std::vector<std::string> out;
    for (const auto &[key, record] : records_) out.push_back(key);
    return out;
}

// ---- buffers of their own ----

OwnedRecord::OwnedRecord(int slots, int textSize)
    : numbers(slots), savedNumbers(slots), strings(textSize), savedStrings(textSize), buffer{} {
    buffer.numbers = numbers.data();
    buffer.strings = strings.data();
    buffer.savedNumbers = savedNumbers.data();
    buffer.savedStrings = savedStrings.data();
    buffer.numberCount = static_cast<uint16_t>(slots);
    buffer.stringSize = static_cast<uint16_t>(textSize);
    clearRecord(&buffer);
}

// ---- the return ----

RecordBuffer &TaxReturn::record() const { return current ? *current : *CurrentRecord; }

void TaxReturn::use(RecordBuffer &buffer) {
    if (current)
        current = &buffer;
    else
        setCurrentRecord(&buffer);
}

int32_t &TaxReturn::total(int i) const {
    static thread_local int32_t scratch;
    int slot = rec0010::return_totals.first + i;
    if (i < 0 || i >= rec0010::return_totals.count || !header || !header->numbers || slot >= header->numberCount) {
        scratch = 0;
        return scratch;
    }
    return header->numbers[slot];
}

char &TaxReturn::status(int k) const {
    static thread_local char scratch;
    int index = rec0010::return_status.position - 1 + k;
    if (k < 0 || !header || !header->strings || index >= header->stringSize - 1) {
        scratch = ' ';
        return scratch;
    }
    return header->strings[index];
}

TaxReturn TaxReturn::withBuffers(RecordBuffer &mainBuffer, RecordBuffer &secondBuffer, RecordBuffer &thirdBuffer) const {
    TaxReturn copy = *this;
    copy.main = &mainBuffer;
    copy.second = &secondBuffer;
    copy.third = &thirdBuffer;
    copy.current = &mainBuffer;
    return copy;
}

// The shell's diagnostics appear on the CALC screen as they are raised.
static void showOnScreen(int row, const char *message) {
    selectNormal();
    putPadded(0, row, message, 80);
}

FormStates ShellFormStates;
TaxReturn ShellReturn = {&OpenFile, &HeaderRecord, &MainRecord,   &SecondRecord, &PrintRecord,
                         {},        {},            showOnScreen, nullptr,       &ShellFormStates};

MemoryReturn::MemoryReturn()
    : r{&store, &header.buffer, &main.buffer, &second.buffer, &third.buffer, {}, {}, nullptr, &main.buffer, &states} {}

void setFilingStatus(TaxReturn &r, int status) {
    r.filing.statusIndex = (status >= 1 && status <= 5) ? status - 1 : 0;
    r.filing.joint = status == 2;
    r.filing.separate = status == 3;
}

int selectPerson(TaxReturn &r, char selector) {
    int spouse = (selector == 'S' || selector == 's') ? 1 : 0;
    r.filing.spouseNonJoint = !r.filing.joint && spouse == 1;
    return spouse;
}
