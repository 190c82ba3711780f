// W-2 forms (record "W010", one per employer, amounts in cents) with their
// running per-person totals, and the W-2 totals record "W012" (whole
// dollars) with the excess social security and Medicare tax withheld.
//
// Record "W010 x" (x = A-Z). The slot and position numbers are stored in
// every return file and must not change:
//   text 1        selector letter         text 2       "T" or "S": whose W-2
//   text 30-40    that person's SSN       text 52-66   control number (a)
//   text 71-105   employer's name (c)     text 106-140 city, state, ZIP
//   text 201-211  employer's ID number (b)
//   slot 1  social security tax withheld (box 4)   slot 2  its 1993 maximum
//   slot 3  Medicare tax withheld (box 6)          slot 4  its 1993 maximum
//   slot 5  social security wages (3)              slot 6  social security tips (7)
//   slot 10 advance EIC (9)        -> ReturnTotals 116 + p
//   slot 11 federal tax withheld (2) -> 8 + p
//   slot 12 wages (1)              -> 136 + p
//   slot 13 church employee income -> 4 + p
//   slot 14 slot 1 up to slot 2    -> 6 + p
//   slot 15 slot 5 + slot 6        -> 134 + p
//   slot 16 Medicare wages (5)     -> 138 + p
//   slot 17 slot 3 up to slot 4    -> 140 + p
//   slot 18 state tax withheld (18) -> 10 + p
//   slot 19 local tax withheld (21) -> 118 + p
// Example: a taxpayer's W-2 with wages 23,456.78 and 3,600.00 social
// security tax holds slot 12 = 2345678, slot 1 = 360000, slot 2 = 357120 and
// slot 14 = 357120; alone on the return it gives ReturnTotals[136] = 23457
// and ReturnTotals[6] = 3571.
//
// Record "W012": for person p the base B is 30 + 30p, the total column base
// 0 (slot 10 + i = slot 40 + i + slot 70 + i for i = 0-29); the offsets are
// listed in w2TotalsHandler. Only B+28 and B+34 are entered.
#include "worksheets/w2.h"

#include <cstring>

#include "calc/complete.h"
#include "calc/lines.h"
#include "manage/instances.h"
#include "core/protocol.h"
#include "recio/records.h"

namespace {

// The 1993 figures of the W-2 and its totals.
struct W2Year {
    int32_t socialSecurityMaxCents;  // 6.2 % of 57,600.00 per employer
    int32_t medicareMaxCents;        // 1.45 % of 135,000.00 per employer
    int32_t socialSecurityMax;       // the same in whole dollars
    int32_t medicareMax;
};
constexpr W2Year Year1993 = {357120, 195750, 3571, 1958};

constexpr int32_t roundCents(int64_t cents) {
    return static_cast<int32_t>(cents >= 0 ? (cents + 50) / 100 : -((-cents + 50) / 100));
}
static_assert(roundCents(Year1993.socialSecurityMaxCents) == Year1993.socialSecurityMax, "3571.20 is 3571");
static_assert(roundCents(Year1993.medicareMaxCents) == Year1993.medicareMax, "1957.50 is 1958");

// Screen text positions of record "W010" (1-based) and of the header.
constexpr int PersonAt = 2, SsnAt = 30, SsnWidth = 11;
constexpr int NameFieldAt = 71, NameFieldWidth = 35;
constexpr int HeaderTaxpayerSsnAt = 191, HeaderSpouseSsnAt = 202;

enum : int {
    W2_SS_WITHHELD = 1,
    W2_SS_MAX = 2,
    W2_MEDICARE_WITHHELD = 3,
    W2_MEDICARE_MAX = 4,
    W2_SS_WAGES = 5,
    W2_SS_TIPS = 6,
    W2_SS_COUNTED = 14,
    W2_SS_WAGES_TIPS = 15,
    W2_MEDICARE_COUNTED = 17,
};

int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
int64_t notNegative64(int64_t a) { return a < 0 ? 0 : a; }

// Whose W-2 the current record is, without touching the spouse indicator.
int ownerOf() {
    char c = CurrentRecord->strings[PersonAt - 1];
    return (c == 'S' || c == 's') ? 1 : 0;
}

// Steps of the recalculation that touch only this W-2: the owner's social
// security number and the capped amounts. Answers the owner.
int recalcThisW2() {
    int owner = selectPerson(CurrentRecord->strings[PersonAt - 1]);
    int from = owner ? HeaderSpouseSsnAt : HeaderTaxpayerSsnAt;
    if (HeaderRecord.strings && from + SsnWidth - 1 <= HeaderRecord.stringSize - 1)
        memcpy(CurrentRecord->strings + SsnAt - 1, HeaderRecord.strings + from - 1, SsnWidth);
    slot(W2_SS_MAX) = Year1993.socialSecurityMaxCents;
    slot(W2_SS_COUNTED) = minAmount(slot(W2_SS_WITHHELD), slot(W2_SS_MAX));
    slot(W2_MEDICARE_MAX) = Year1993.medicareMaxCents;
    slot(W2_MEDICARE_COUNTED) = minAmount(slot(W2_MEDICARE_WITHHELD), slot(W2_MEDICARE_MAX));
    slot(W2_SS_WAGES_TIPS) = clampAmount(static_cast<int64_t>(slot(W2_SS_WAGES)) + slot(W2_SS_TIPS));
    return owner;
}

// The totals from the accumulators, plus this W-2's amounts for its owner
// (owner -1: no current W-2), and the wages per person.
void publishTotals(int owner) {
    for (int p = 0; p < 2; p++) {
        for (int j = 0; j < W2PassedCount; j++) {
            int64_t cents = W2Accumulators[j][p];
            if (p == owner) cents += slot(W2PassedFirst + j);
            ReturnTotals[W2Targets[j] + p] = centsToDollars(cents);
        }
        int64_t wages = static_cast<int64_t>(ReturnTotals[RT_W2_WAGES + p]) + ReturnTotals[76 + p] + ReturnTotals[148 + p];
        ReturnTotals[RT_WAGES + p] = clampAmount(wages);
    }
}

bool differsFromSnapshot(const RecordBuffer *r) {
    if (!r->savedNumbers || !r->savedStrings) return false;
    return memcmp(r->savedNumbers, r->numbers, sizeof(int32_t) * r->numberCount) != 0 ||
           memcmp(r->savedStrings, r->strings, r->stringSize) != 0;
}

}  // namespace

const int W2Targets[W2PassedCount] = {116, 8, 136, 4, 6, 134, 138, 140, 10, 118};
int64_t W2Accumulators[W2PassedCount][2];

int32_t centsToDollars(int64_t cents) {
    // Halves away from zero; beyond the 32-bit range the clamp takes over.
    if (cents > INT64_MAX - 50 || cents < INT64_MIN + 50) return cents > 0 ? INT32_MAX : INT32_MIN;
    int64_t dollars = cents >= 0 ? (cents + 50) / 100 : -((-cents + 50) / 100);
    return clampAmount(dollars);
}

uint16_t w2Handler(uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE THIS W-2";
        setInstanceNameField(NameFieldAt, NameFieldWidth);
        return multiInstanceEvent(EV_OPEN, 0);
    case EV_PICK_INSTANCE:
        return multiInstanceEvent(EV_PICK_INSTANCE, 0);
    case EV_LOADED: {
        multiInstanceEvent(EV_LOADED, 0);  // the selector into text position 1
        // What the other W-2 forms add up to: the totals less this one.
        int owner = ownerOf();
        for (int j = 0; j < W2PassedCount; j++)
            for (int p = 0; p < 2; p++) {
                int64_t cents = static_cast<int64_t>(ReturnTotals[W2Targets[j] + p]) * 100;
                if (p == owner) cents -= slot(W2PassedFirst + j);
                W2Accumulators[j][p] = cents;
            }
        return 1;
    }
    case EV_RECALC:
        publishTotals(recalcThisW2());
        return 1;
    case EV_MAY_ERASE:
        // The erased W-2 leaves the totals now, not only at the next
        // complete calculation: the accumulators already hold the others.
        publishTotals(-1);
        return 1;
    case EV_CALC_BEGIN:
        memset(W2Accumulators, 0, sizeof W2Accumulators);
        W2SpouseNonJoint = false;
        return 1;
    case EV_CALC_INSTANCE: {
        int owner = recalcThisW2();
        if (SpouseNonJoint) W2SpouseNonJoint = true;
        for (int j = 0; j < W2PassedCount; j++) W2Accumulators[j][owner] += slot(W2PassedFirst + j);
        if (slot(W2_SS_WITHHELD) > slot(W2_SS_MAX) || slot(W2_MEDICARE_WITHHELD) > slot(W2_MEDICARE_MAX))
            addDiagnostic(3);
        if (CurrentRecord->exists && differsFromSnapshot(CurrentRecord)) CurrentRecord->modified = 1;
        PutRec(CurrentRecord, 0);
        return 1;
    }
    case EV_CALC_END:
        publishTotals(-1);
        return 1;
    default:
        return 1;
    }
}

// Offsets from the person's base of record "W012".
enum : int {
    WT_ADVANCE_EIC = 10,
    WT_FED_WITHHELD = 11,
    WT_WAGES = 12,  // to Form 1040 line 7
    WT_CHURCH = 13,
    WT_SS_WITHHELD = 14,
    WT_SS_WAGES = 15,
    WT_MEDICARE_WAGES = 16,
    WT_MEDICARE_WITHHELD = 17,
    WT_STATE = 18,
    WT_LOCAL = 19,
    WT_W2_WAGES = 20,
    WT_2106_EXCESS = 21,
    WT_4137_TIPS = 22,
    WT_4137_SS_TAX = 27,
    WT_SS_OTHER = 28,  // entered
    WT_SS_TOTAL = 29,
    WT_SS_MAX = 30,
    WT_SS_EXCESS = 31,
    WT_4137_MEDICARE_TAX = 33,
    WT_MEDICARE_OTHER = 34,  // entered
    WT_MEDICARE_TOTAL = 35,
    WT_MEDICARE_MAX = 36,
    WT_MEDICARE_EXCESS = 37,
    WT_EXCESS = 39,
};

uint16_t w2TotalsHandler(uint16_t event) {
    if (event != EV_RECALC) return 1;
    for (int p = 0; p < 2; p++) {
        int b = 30 + 30 * p;
        slot(b + WT_W2_WAGES) = ReturnTotals[RT_W2_WAGES + p];
        slot(b + WT_2106_EXCESS) = ReturnTotals[76 + p];
        slot(b + WT_4137_TIPS) = ReturnTotals[148 + p];
        slot(b + WT_WAGES) = sumSlots(b + WT_W2_WAGES, b + WT_4137_TIPS);
        slot(b + WT_ADVANCE_EIC) = ReturnTotals[RT_ADVANCE_EIC + p];
        slot(b + WT_FED_WITHHELD) = ReturnTotals[RT_FED_WITHHELD + p];
        slot(b + WT_CHURCH) = ReturnTotals[RT_CHURCH_INCOME + p];
        slot(b + WT_SS_WITHHELD) = ReturnTotals[RT_SS_WITHHELD + p];
        slot(b + WT_SS_WAGES) = ReturnTotals[RT_SS_WAGES + p];
        slot(b + WT_MEDICARE_WAGES) = ReturnTotals[RT_MEDICARE_WAGES + p];
        slot(b + WT_MEDICARE_WITHHELD) = ReturnTotals[RT_MEDICARE_WITHHELD + p];
        slot(b + WT_STATE) = ReturnTotals[RT_STATE_WITHHELD + p];
        slot(b + WT_LOCAL) = ReturnTotals[RT_LOCAL_WITHHELD + p];
        slot(b + WT_4137_SS_TAX) = ReturnTotals[152 + p];
        slot(b + WT_4137_MEDICARE_TAX) = ReturnTotals[156 + p];
        slot(b + WT_SS_MAX) = Year1993.socialSecurityMax;
        slot(b + WT_MEDICARE_MAX) = Year1993.medicareMax;
        slot(b + WT_SS_TOTAL) = clampAmount(static_cast<int64_t>(slot(b + WT_SS_WITHHELD)) + slot(b + WT_4137_SS_TAX) +
                                            slot(b + WT_SS_OTHER));
        slot(b + WT_SS_EXCESS) =
            clampAmount(notNegative64(static_cast<int64_t>(slot(b + WT_SS_TOTAL)) - slot(b + WT_SS_MAX)));
        slot(b + WT_MEDICARE_TOTAL) = clampAmount(static_cast<int64_t>(slot(b + WT_MEDICARE_WITHHELD)) +
                                                  slot(b + WT_4137_MEDICARE_TAX) + slot(b + WT_MEDICARE_OTHER));
        slot(b + WT_MEDICARE_EXCESS) =
            clampAmount(notNegative64(static_cast<int64_t>(slot(b + WT_MEDICARE_TOTAL)) - slot(b + WT_MEDICARE_MAX)));
        slot(b + WT_EXCESS) = clampAmount(static_cast<int64_t>(slot(b + WT_SS_EXCESS)) + slot(b + WT_MEDICARE_EXCESS));
    }
    for (int i = 0; i < 30; i++) slot(10 + i) = clampAmount(static_cast<int64_t>(slot(40 + i)) + slot(70 + i));
    ReturnTotals[RT_EXCESS_SS] = slot(WT_EXCESS);
    return 1;
}
