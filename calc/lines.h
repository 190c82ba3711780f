// Line arithmetic shared by every form handler: amounts are signed 32-bit
// whole dollars (cents only on the W-2 and a few worksheets), rates are in
// tenths of a percent. ReturnTotals (300 slots) and ReturnStatus (status
// characters) live in the return header record "0010" held in memory.
#pragma once
#include <cstdint>

// ReturnTotals[i] is numeric slot 10 + i of the return header record.
constexpr int ReturnTotalsCount = 300;
constexpr int ReturnTotalsFirstSlot = 10;
struct ReturnTotalsView {
    int32_t &operator[](int i) const;  // i outside 0-299 reaches a scratch slot
};
extern const ReturnTotalsView ReturnTotals;

// ReturnStatus[k] is string position 412 + k of the return header record.
constexpr int ReturnStatusPosition = 412;
struct ReturnStatusView {
    char &operator[](int k) const;
};
extern const ReturnStatusView ReturnStatus;

// Slots of ReturnTotals named by the forms that pass them.
enum : int {
    RT_FILING_STATUS = 0,
    RT_WAGES = 2,           // 2, 3: per person
    RT_CHURCH_INCOME = 4,   // 4, 5
    RT_SS_WITHHELD = 6,     // 6, 7
    RT_FED_WITHHELD = 8,    // 8, 9
    RT_STATE_WITHHELD = 10, // 10, 11
    RT_LINE7_WAGES = 17,
    RT_TOTAL_EXEMPTIONS = 20,
    RT_TOTAL_INCOME = 22,
    RT_AGI = 26,
    RT_EXCESS_SS = 114,
    RT_ADVANCE_EIC = 116,   // 116, 117
    RT_LOCAL_WITHHELD = 118,
    RT_SS_WAGES = 134,      // 134, 135
    RT_W2_WAGES = 136,      // 136, 137
    RT_MEDICARE_WAGES = 138,
    RT_MEDICARE_WITHHELD = 140,
};

// Filing-status values of the program, set whenever the taxpayer
// information is calculated.
extern int StatusIndex;        // filing status - 1, 0-4 (0 for a status out of range)
extern bool Joint;             // status 2
extern bool Separate;          // status 3
extern bool SpouseNonJoint;    // set by selectPerson
void setFilingStatus(int status);  // a status outside 1-5 counts as 1 for tables

int32_t sumSlots(int first, int last);   // of the current record; 64-bit sum clamped to 32 bits
void clearSlots(int first, int last);
int32_t minAmount(int32_t a, int32_t b);
int32_t maxAmount(int32_t a, int32_t b);
int32_t notNegative(int32_t a);
int32_t applyRate(int32_t rate, int32_t amount);
int32_t clampAmount(int64_t value);      // to the 32-bit signed range
void putAmountText(int position, int width, int32_t amount);
int selectPerson(char selector);
void setPresenceBits(int flagSlot, uint32_t bits);
bool hasScheduleActivity();
