// Schedule A for 1993: medical expenses over 7.5 % of adjusted gross income,
// taxes, interest, gifts within their limits, casualty losses, moving
// expenses, job and miscellaneous deductions over 2 %, other deductions, and
// the limitation of itemized deductions for incomes over $108,450.
//
// Record "A010" (selector blank). Slots are listed in scha.h. Text
// positions, stored in every return file, must not change:
//   pos          size  what
//   21 + 30k     30    medical item k+1 (k = 0-3): description
//   141          28    line 7 other taxes: description
//   171          35    line 9b payee's identifying number
//   206          35    line 9b payee's address
//   241 + 20k    20    gift item k+1 (k = 0-5): description
//   361, 391     30    line 19 other items: descriptions
//   421, 451     30    line 20 items: descriptions
//   481          30    line 25 other item: description
//   511          35    line 9b payee's name
// Example: adjusted gross income 10,000 and medical items of 600 and 400:
// slot 5 = 1,000, slot 6 = 750, slot 7 = 250. A 20 % gift of 3,000 (item 1,
// kind 1) and a 50 % gift of 4,000 (item 2, kind 2) are allowed 2,000 and
// 3,000: slots 88, 89 = 2,000, 3,000, slot 24 = 2,000, slot 25 = 3,000,
// slot 27 = 2,000.
#include "forms/scha.h"

#include <cstdio>
#include <initializer_list>

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "display/box.h"
#include "screens/fields.h"
#include "storage/records.h"

namespace {

// ------------------------------------------------------- the 1993 constants

struct ScheduleAYear {
    int32_t medicalFloorRate;      // tenths of a percent of adjusted gross income
    int32_t miscellaneousFloorRate;
    int32_t giftLimits[3];         // percent, in the order the limits are applied
    int32_t limitationRate;        // of the income over the threshold
    int32_t limitationCapRate;     // of the deductions the limitation may take
    int32_t limitationThreshold;
    int32_t limitationThresholdSeparate;
    int32_t form8283Above;         // line 14 over this needs Form 8283
};
constexpr ScheduleAYear Year1993 = {
    .medicalFloorRate = 75,
    .miscellaneousFloorRate = 20,
    .giftLimits = {20, 30, 50},
    .limitationRate = 30,
    .limitationCapRate = 800,
    .limitationThreshold = 108450,
    .limitationThresholdSeparate = 54225,
    .form8283Above = 500,
};
static_assert(Year1993.limitationThreshold == 2 * Year1993.limitationThresholdSeparate,
              "married filing separately has half the threshold");

constexpr int KindCash = 1, KindOther = 2, KindCarryover = 3;
constexpr int DefaultGiftLimit = 50;
constexpr int CheckGiftKind = 1, CheckGiftLimit = 2;  // special codes of the gift fields
constexpr int DiagnosticForm8283 = 24, DiagnosticGiftsReduced = 25;
constexpr int RtTaxes = 40, RtReduction = 41, RtLine24 = 42, RtLine4 = 43, RtItemized = 44;
constexpr int RtMovingExpenses = 87, RtMedicalExpenses = 88, RtMortgageInterest = 89;
constexpr int Rt2106Unreimbursed = 80, Rt2106Impairment = 98;

// ------------------------------------------------------------- record access

constexpr int SlotsNeeded = 200, TextNeeded = 546;  // slot 110, position 545

bool recordUsable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= SlotsNeeded && CurrentRecord->stringSize > TextNeeded;
}

int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
int32_t rt(int i) { return ReturnTotals[i]; }
// Sums and differences of amounts in 64 bits, stored within 32 bits.
int32_t add(std::initializer_list<int64_t> amounts) {
    int64_t sum = 0;
    for (int64_t a : amounts) sum += a;
    return clampAmount(sum);
}
int32_t subtract(int64_t a, int64_t b) { return clampAmount(a - b); }

// ------------------------------------------------------------------ lines

// 1-4: medical and dental expenses over 7.5 % of adjusted gross income.
void medicalLines1To4() {
    slot(SA_LINE2) = rt(totals::agi);
    slot(SA_LINE1) = sumSlots(SA_MEDICAL_ITEM, SA_MEDICAL_ITEM + MedicalItems - 1);
    slot(SA_LINE3) = slot(SA_LINE1) > 0 ? applyRate(Year1993.medicalFloorRate, notNegative(slot(SA_LINE2))) : 0;
    slot(SA_LINE4) = notNegative(subtract(slot(SA_LINE1), slot(SA_LINE3)));
    ReturnTotals[RtMedicalExpenses] = slot(SA_LINE1);
    ReturnTotals[RtLine4] = slot(SA_LINE4);
}

// 5-8: taxes; line 5 adds the state and local tax withheld on the W-2 forms.
void taxesLines5To8() {
    slot(SA_W2_TAXES) = add({rt(totals::state_withheld[person::taxpayer]), rt(totals::state_withheld[person::spouse]), rt(totals::local_withheld[person::taxpayer]),
                             rt(totals::local_withheld[person::spouse])});
    slot(SA_LINE5) = add({slot(SA_W2_TAXES), slot(SA_OTHER_INCOME_TAX)});
    slot(SA_LINE8) = sumSlots(SA_LINE5, SA_LINE7);
    ReturnTotals[RtTaxes] = slot(SA_LINE8);
}

// 9a-12: interest.
void interestLines9To12() {
    ReturnTotals[RtMortgageInterest] = sumSlots(SA_LINE9A, SA_LINE10);
    slot(SA_LINE12) = sumSlots(SA_LINE9A, SA_LINE11);
}

// 13-16: gifts. The 20 % items are allowed first, then the 30 % and the 50 %
// items, each within its ceiling less what the items before it took, and
// within a limit by kind: cash, other than cash, carryover.
void giftsLines13To16() {
    for (int i = 0; i < GiftItems; i++) {
        int32_t &kind = slot(SA_GIFT_KIND + i);
        int32_t &limit = slot(SA_GIFT_LIMIT + i);
        if (kind < KindCash || kind > KindCarryover) kind = KindCash;
        if (limit != Year1993.giftLimits[0] && limit != Year1993.giftLimits[1]) limit = DefaultGiftLimit;
    }
    clearSlots(SA_LINE13, SA_LINE15);
    int64_t used = 0;
    for (int32_t percent : Year1993.giftLimits) {
        int32_t ceiling = applyRate(percent * 10, notNegative(slot(SA_LINE2)));
        for (int kind = KindCash; kind <= KindCarryover; kind++) {
            for (int i = 0; i < GiftItems; i++) {
                if (slot(SA_GIFT_KIND + i) != kind || slot(SA_GIFT_LIMIT + i) != percent) continue;
                int64_t room = ceiling - used;
                int32_t allowed = minAmount(clampAmount(room < 0 ? 0 : room), slot(SA_GIFT_AMOUNT + i));
                slot(SA_GIFT_ALLOWED + i) = allowed;
                used += allowed;
                int32_t &total = slot(SA_LINE13 + kind - KindCash);
                total = add({total, allowed});
            }
        }
    }
    slot(SA_GIFTS_ENTERED) = sumSlots(SA_GIFT_AMOUNT, SA_GIFT_AMOUNT + GiftItems - 1);
    slot(SA_LINE16) = sumSlots(SA_LINE13, SA_LINE15);
    slot(SA_GIFTS_DISALLOWED) = subtract(slot(SA_GIFTS_ENTERED), slot(SA_LINE16));
    if (slot(SA_GIFTS_DISALLOWED) > 0) addDiagnostic(DiagnosticGiftsReduced);
    if (slot(SA_LINE14) > Year1993.form8283Above) addDiagnostic(DiagnosticForm8283);
}

// 18: moving expenses from Form 3903.
void movingLine18() { slot(SA_LINE18) = rt(RtMovingExpenses); }

// 19-24: job expenses and most other miscellaneous deductions over 2 % of
// adjusted gross income.
void miscellaneousLines19To24() {
    slot(SA_FORM2106) = add({rt(Rt2106Unreimbursed), rt(Rt2106Unreimbursed + 1)});
    slot(SA_LINE19) = add({slot(SA_FORM2106), slot(SA_LINE19_ITEM), slot(SA_LINE19_ITEM + 1)});
    slot(SA_LINE20) = add({slot(SA_LINE20_ITEM), slot(SA_LINE20_ITEM + 1)});
    slot(SA_LINE21) = add({slot(SA_LINE19), slot(SA_LINE20)});
    slot(SA_LINE23) =
        slot(SA_LINE21) > 0 ? applyRate(Year1993.miscellaneousFloorRate, notNegative(slot(SA_LINE2))) : 0;
    slot(SA_LINE24) = notNegative(subtract(slot(SA_LINE21), slot(SA_LINE23)));
    ReturnTotals[RtLine24] = slot(SA_LINE24);
}

// 25: other miscellaneous deductions.
void otherMiscellaneousLine25() {
    slot(SA_IMPAIRMENT) = add({rt(Rt2106Impairment), rt(Rt2106Impairment + 1)});
    slot(SA_LINE25) = sumSlots(SA_IMPAIRMENT, SA_GAMBLING);
}

// 26: the total, after the limitation worksheet.
void totalLine26() {
    slot(SA_BEFORE_LIMIT) = add({slot(SA_LINE4), slot(SA_LINE8), slot(SA_LINE12), slot(SA_LINE16), slot(SA_LINE17),
                                 slot(SA_LINE18), slot(SA_LINE24), slot(SA_LINE25)});
    slot(SA_LINE26) = itemizedLimit();
    ReturnTotals[RtItemized] = slot(SA_LINE26);
}

void recalcScheduleA() {
    if (!recordUsable()) return;
    medicalLines1To4();
    taxesLines5To8();
    interestLines9To12();
    giftsLines13To16();
    movingLine18();
    miscellaneousLines19To24();
    otherMiscellaneousLine25();
    totalLine26();
}

uint16_t checkGiftField() {
    if (DecodedField.special == CheckGiftKind && (EnteredValue < KindCash || EnteredValue > KindCarryover))
        snprintf(ErrorText, sizeof ErrorText, "%s", "MUST BE 1, 2 or 3");
    if (DecodedField.special == CheckGiftLimit && EnteredValue != Year1993.giftLimits[0] &&
        EnteredValue != Year1993.giftLimits[1] && EnteredValue != Year1993.giftLimits[2])
        snprintf(ErrorText, sizeof ErrorText, "%s", "MUST BE 20%, 30% or 50%");
    return 1;
}

}  // namespace

// The worksheet, line by line (slot 101 + n - 1 holds line n). Medical
// expenses, investment interest, casualty losses and gambling losses are
// not limited. A limitation is never negative: with entries that leave
// nothing to limit (line 3 not above 0) line 26 is the total.
int32_t itemizedLimit() {
    auto ws = [](int line) -> int32_t & { return slot(SA_WORKSHEET + line - 1); };
    clearSlots(SA_WS_LINE1, SA_WS_LINE10);
    ws(1) = slot(SA_BEFORE_LIMIT);
    ws(2) = add({slot(SA_LINE4), slot(SA_LINE11), slot(SA_LINE17), slot(SA_GAMBLING)});
    ws(3) = subtract(ws(1), ws(2));
    int32_t result = ws(1);
    if (ws(3) > 0) {
        ws(4) = applyRate(Year1993.limitationCapRate, ws(3));
        ws(5) = rt(totals::agi);
        ws(6) = Separate ? Year1993.limitationThresholdSeparate : Year1993.limitationThreshold;
        ws(7) = notNegative(subtract(ws(5), ws(6)));
        if (ws(7) != 0) {
            ws(8) = applyRate(Year1993.limitationRate, ws(7));
            ws(9) = minAmount(ws(8), ws(4));
            ws(10) = subtract(ws(1), ws(9));
            result = ws(10);
        }
    }
    ReturnTotals[RtReduction] = ws(9);
    return result;
}

uint16_t scheduleAHandler(uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF SCHEDULE A";
        return 1;
    case EV_RECALC:
        recalcScheduleA();
        return 1;
    case EV_CHECK_FIELD:
        return checkGiftField();
    default:
        return 1;
    }
}
