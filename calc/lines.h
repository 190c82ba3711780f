// Line arithmetic shared by every form handler: amounts are signed 32-bit
// whole dollars (cents only on the W-2 and a few worksheets), rates are in
// tenths of a percent. ReturnTotals (300 slots) and ReturnStatus (status
// characters) live in the return header record "0010" held in memory. The
// totals and the status characters are named in data/schemas/TOTALS.sch and
// STATUS.sch (totals:: and status:: of schema.h): ReturnTotals[totals::agi],
// ReturnTotals[totals::wages[person]], ReturnStatus[status::itemizing].
#pragma once
#include <cstdint>

#include "schema.h"

// ReturnTotals[i] is numeric slot rec0010::return_totals[i] of the return
// header record.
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

// Filing-status values of the program, set whenever the taxpayer
// information is calculated.
extern int StatusIndex;        // filing status - 1, 0-4 (0 for a status out of range)
extern bool Joint;             // status 2
extern bool Separate;          // status 3
extern bool SpouseNonJoint;    // set by selectPerson
void setFilingStatus(int status);  // a status outside 1-5 counts as 1 for tables

int32_t sumSlots(int first, int last);   // of the current record; 64-bit sum clamped to 32 bits
void clearSlots(int first, int last);
// A range a schema declares (range NAME = FIRST .. LAST: every slot between
// named), and every element of a run.
inline int32_t sumSlots(SlotRange range) { return sumSlots(range.first, range.last); }
inline void clearSlots(SlotRange range) { clearSlots(range.first, range.last); }
int32_t sumSlots(SlotRun run);
int32_t minAmount(int32_t a, int32_t b);
int32_t maxAmount(int32_t a, int32_t b);
int32_t notNegative(int32_t a);
int32_t applyRate(int32_t rate, int32_t amount);
int32_t clampAmount(int64_t value);      // to the 32-bit signed range
void putAmountText(int position, int width, int32_t amount);
int selectPerson(char selector);
void setPresenceBits(int flagSlot, uint32_t bits);
bool hasScheduleActivity();
