// Line arithmetic shared by every form handler: amounts are signed 32-bit
// whole dollars (cents only on the W-2 and a few worksheets), rates are in
// tenths of a percent. ReturnTotals (300 slots) and ReturnStatus (status
// characters) live in the return header record "0010" held in memory. The
// totals and the status characters are named in data/schemas/TOTALS.sch and
// STATUS.sch (totals:: and status:: of schema.h): ReturnTotals[totals::agi],
// ReturnTotals[totals::wages[person]], ReturnStatus[status::itemizing].
#pragma once
#include <cstdint>

#include <initializer_list>

#include "recio/taxreturn.h"
#include "schema.h"

// The totals and status characters of the shell's return (ShellReturn):
// ReturnTotals[i] is numeric slot rec0010::return_totals[i] of its header
// record. Forms reach their own return's through TaxReturn::total and status.
constexpr int ReturnTotalsCount = rec0010::return_totals.count;
constexpr int ReturnTotalsFirstSlot = rec0010::return_totals.first;
struct ReturnTotalsView {
    int32_t &operator[](int i) const;  // i outside 0 .. ReturnTotalsCount - 1 reaches a scratch slot
};
extern const ReturnTotalsView ReturnTotals;

// ReturnStatus[k] is string position rec0010::return_status.position + k of
// the return header record.
constexpr int ReturnStatusPosition = rec0010::return_status.position;
struct ReturnStatusView {
    char &operator[](int k) const;
};
extern const ReturnStatusView ReturnStatus;

// Bits of ReturnTotals[totals::presence_bits]: the records that are stored
// or modified.
constexpr uint32_t PresenceScheduleDShortTerm = 0x10, PresenceScheduleDLongTerm = 0x20,
                   PresenceScheduleDSummary = 0x40;
// Form 6251 (bit 24) and Form 8615 (bit 25) stored or modified.
constexpr uint32_t PresenceForm6251 = 1u << 24, PresenceForm8615 = 1u << 25;

int32_t minAmount(int32_t a, int32_t b);
int32_t maxAmount(int32_t a, int32_t b);
int32_t notNegative(int32_t a);
int32_t applyRate(int32_t rate, int32_t amount);
int32_t clampAmount(int64_t value);      // to the 32-bit signed range

// Sums and differences of amounts in 64 bits, kept within 32 bits.
inline int32_t add(std::initializer_list<int64_t> amounts) {
    int64_t sum = 0;
    for (int64_t a : amounts) sum += a;
    return clampAmount(sum);
}
inline int32_t subtract(int64_t a, int64_t b) { return clampAmount(a - b); }
inline int32_t smallest(std::initializer_list<int32_t> amounts) {
    int32_t m = *amounts.begin();
    for (int32_t a : amounts) m = minAmount(m, a);
    return m;
}
// |a| within 32 bits (the magnitude of INT32_MIN is held to INT32_MAX).
inline int32_t magnitude(int32_t a) { return clampAmount(a < 0 ? -int64_t{a} : int64_t{a}); }

// A form's record by the names of its schema: numeric slots, text fields
// (positions from 1), sums over slots. A slot or position outside the
// record is never written (reads give 0 or a blank).
class RecordLines {
  public:
    explicit RecordLines(RecordBuffer &buffer) : b_(&buffer) {}
    RecordBuffer &buffer() const { return *b_; }

    // A record of the full size (200 slots, 1,000 characters and the NUL):
    // form handlers leave anything smaller alone.
    bool usable() const;

    int32_t &operator[](int slot) const;
    int32_t &slot(int i) const { return (*this)[i]; }
    // 64-bit sum of slots first..last clamped to 32 bits; clear sets them to 0.
    int32_t sum(int first, int last) const;
    // A range a schema declares (range NAME = FIRST .. LAST: every slot
    // between named), and every element of a run.
    int32_t sum(const SlotRange &range) const { return sum(range.first, range.last); }
    int32_t sum(const SlotRun &run) const;
    void clear(int first, int last) const;
    void clear(const SlotRange &range) const { clear(range.first, range.last); }

    char &at(int position) const;                              // text position from 1
    char &text(const TextField &f) const { return at(f.position); }  // its first character
    bool yes(const TextField &f) const { return text(f) == 'Y'; }
    bool no(const TextField &f) const { return text(f) == 'N'; }
    void setYesNo(const TextField &f, bool y) const { text(f) = y ? 'Y' : 'N'; }
    // The first width characters of a field (all of it unless fewer are given) are blanks.
    bool blank(const TextField &f, int width = 0) const;
    // value, then blanks to the field's width.
    void putText(const TextField &f, const char *value) const;
    // "T" or "S" in a field: 1 for the spouse.
    int personIn(const TextField &f) const { return text(f) == 'S' || text(f) == 's' ? 1 : 0; }
    // amount formatted " ###,###." (negative " ###,###.)") right-aligned in
    // the width characters from position, nothing when it is 0.
    void putAmount(int position, int width, int32_t amount) const;

  private:
    RecordBuffer *b_;
};

// The filing status 1-5 in the return's header; another value counts as 1.
inline int filingStatus(const TaxReturn &r) {
    int s = r.total(totals::filing_status);
    return s >= 1 && s <= 5 ? s : 1;
}

// The taxpayer's and the spouse's totals of a pair, together.
inline int64_t both(const TaxReturn &r, const SlotRun &pair) {
    return int64_t{r.total(pair[person::taxpayer])} + r.total(pair[person::spouse]);
}

// The bits of total flagSlot set when the return's current record is stored
// or modified, cleared when not.
void setPresenceBits(TaxReturn &r, int flagSlot, uint32_t bits);
bool hasScheduleActivity(const TaxReturn &r);
