// Short ways for the worksheet and credit-form handlers to reach the current
// record (numeric slots; text fields named by the record's schema) and to
// add or subtract amounts in 64 bits, keeping the result within 32 bits.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "calc/lines.h"
#include "core/screentable.h"
#include "schema.h"
#include "storage/records.h"

namespace recordlines {

// A handler works only on a record of the full size (200 slots, 1000
// characters and the NUL); anything smaller is left alone.
inline bool usable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= RecordSlots && CurrentRecord->stringSize >= RecordTextSize;
}

inline int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
// The first character of a text field (one-character answers).
inline char &text(const TextField &f) { return CurrentRecord->strings[f.index()]; }
inline bool yes(const TextField &f) { return text(f) == 'Y'; }
inline bool no(const TextField &f) { return text(f) == 'N'; }
inline void setYesNo(const TextField &f, bool y) { text(f) = y ? 'Y' : 'N'; }
// The first width characters of a field (all of it unless fewer are given).
inline bool blank(const TextField &f, int width = 0) {
    int n = width > 0 && width < f.width ? width : f.width;
    for (int i = 0; i < n; i++)
        if (CurrentRecord->strings[f.index() + i] != ' ') return false;
    return true;
}
inline void putText(const TextField &f, const char *value) {
    size_t length = strlen(value);
    for (int i = 0; i < f.width; i++)
        CurrentRecord->strings[f.index() + i] = static_cast<size_t>(i) < length ? value[i] : ' ';
}
inline int32_t rt(int i) { return ReturnTotals[i]; }
// The taxpayer's and the spouse's totals of a pair, together.
inline int64_t both(const SlotRun &pair) { return int64_t{rt(pair[person::taxpayer])} + rt(pair[person::spouse]); }


// The filing status 1-5 of the return; another value counts as single.
inline int filingStatus() {
    int s = ReturnTotals[totals::filing_status];
    return s >= 1 && s <= 5 ? s : 1;
}
inline int statusIndex() { return filingStatus() - 1; }
inline bool jointReturn() { return filingStatus() == 2; }
inline bool separateReturn() { return filingStatus() == 3; }

}  // namespace recordlines
