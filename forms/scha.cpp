// Schedule A for 1993: medical expenses over 7.5 % of adjusted gross income,
// taxes, interest, gifts within their limits, casualty losses, moving
// expenses, job and miscellaneous deductions over 2 %, other deductions, and
// the limitation of itemized deductions for incomes over $108,450.
//
// The slots and text fields of record "A010" (selector blank) are named in
// data/schemas/A010.sch; the code below reads them unqualified. They are
// stored in every return file and must not change.
// Example: adjusted gross income 10,000 and medical items of 600 and 400:
// line1 = 1,000, line3 = 750, line4 = 250. A 20 % gift of 3,000 (item 1,
// kind 1) and a 50 % gift of 4,000 (item 2, kind 2) are allowed 2,000 and
// 3,000: gift_allowed 2,000 and 3,000, line13 = 2,000, line14 = 3,000,
// gifts_disallowed = 2,000.
#include "forms/scha.h"

#include <cstdio>
#include <initializer_list>

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "display/box.h"
#include "schema.h"
#include "screens/fields.h"
#include "storage/records.h"

using namespace recA010;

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

// ------------------------------------------------------------- record access

// A form record: every slot and text field of the schedule lies in it.
bool recordUsable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= RecordSlots && CurrentRecord->stringSize >= RecordTextSize;
}

int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
int32_t rt(int i) { return ReturnTotals[i]; }
// The taxpayer's and the spouse's total of a pair, together, for add().
int64_t both(const SlotRun &pair) { return int64_t{rt(pair[person::taxpayer])} + rt(pair[person::spouse]); }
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
    slot(line2) = rt(totals::agi);
    slot(line1) = sumSlots(medical_amount);
    slot(line3) = slot(line1) > 0 ? applyRate(Year1993.medicalFloorRate, notNegative(slot(line2))) : 0;
    slot(line4) = notNegative(subtract(slot(line1), slot(line3)));
    ReturnTotals[totals::sched_a_medical_expenses] = slot(line1);
    ReturnTotals[totals::sched_a_medical] = slot(line4);
}

// 5-8: taxes; line 5 adds the state and local tax withheld on the W-2 forms.
void taxesLines5To8() {
    slot(w2_taxes) = add({both(totals::state_withheld), both(totals::local_withheld)});
    slot(line5) = add({slot(w2_taxes), slot(other_income_taxes)});
    slot(line8) = sumSlots(line8_terms);
    ReturnTotals[totals::sched_a_taxes] = slot(line8);
}

// 9a-12: interest.
void interestLines9To12() {
    ReturnTotals[totals::sched_a_mortgage_interest] = sumSlots(mortgage_interest_terms);
    slot(line12) = sumSlots(line12_terms);
}

// 13-16: gifts. The 20 % items are allowed first, then the 30 % and the 50 %
// items, each within its ceiling less what the items before it took, and
// within a limit by kind: cash (line 13), other than cash (line 14),
// carryover (line 15).
void giftsLines13To16() {
    const int lineOfKind[] = {line13, line14, line15};  // KindCash, KindOther, KindCarryover
    for (int i = 0; i < gift_kind.count; i++) {
        int32_t &kind = slot(gift_kind[i]);
        int32_t &limit = slot(gift_limit[i]);
        if (kind < KindCash || kind > KindCarryover) kind = KindCash;
        if (limit != Year1993.giftLimits[0] && limit != Year1993.giftLimits[1]) limit = DefaultGiftLimit;
    }
    clearSlots(line16_terms);
    int64_t used = 0;
    for (int32_t percent : Year1993.giftLimits) {
        int32_t ceiling = applyRate(percent * 10, notNegative(slot(line2)));
        for (int kind = KindCash; kind <= KindCarryover; kind++) {
            for (int i = 0; i < gift_kind.count; i++) {
                if (slot(gift_kind[i]) != kind || slot(gift_limit[i]) != percent) continue;
                int64_t room = ceiling - used;
                int32_t allowed = minAmount(clampAmount(room < 0 ? 0 : room), slot(gift_amount[i]));
                slot(gift_allowed[i]) = allowed;
                used += allowed;
                int32_t &total = slot(lineOfKind[kind - KindCash]);
                total = add({total, allowed});
            }
        }
    }
    slot(gifts_entered) = sumSlots(gift_amount);
    slot(line16) = sumSlots(line16_terms);
    slot(gifts_disallowed) = subtract(slot(gifts_entered), slot(line16));
    if (slot(gifts_disallowed) > 0) addDiagnostic(diag::contributions_limited);
    if (slot(line14) > Year1993.form8283Above) addDiagnostic(diag::form8283_needed);
}

// 18: moving expenses from Form 3903.
void movingLine18() { slot(line18) = rt(totals::moving_expenses); }

// 19-24: job expenses and most other miscellaneous deductions over 2 % of
// adjusted gross income.
void miscellaneousLines19To24() {
    slot(form2106_expenses) = add({both(totals::unreimbursed_expenses)});
    slot(line19) = add({slot(form2106_expenses), slot(line19_amount[0]), slot(line19_amount[1])});
    slot(line20) = add({slot(line20_amount[0]), slot(line20_amount[1])});
    slot(line21) = add({slot(line19), slot(line20)});
    slot(line23) = slot(line21) > 0 ? applyRate(Year1993.miscellaneousFloorRate, notNegative(slot(line2))) : 0;
    slot(line24) = notNegative(subtract(slot(line21), slot(line23)));
    ReturnTotals[totals::sched_a_line24] = slot(line24);
}

// 25: other miscellaneous deductions.
void otherMiscellaneousLine25() {
    slot(impairment_expenses) = add({both(totals::impairment_expenses)});
    slot(line25) = sumSlots(line25_terms);
}

// 26: the total, after the limitation worksheet.
void totalLine26() {
    slot(before_limitation) = add({slot(line4), slot(line8), slot(line12), slot(line16), slot(line17), slot(line18),
                                   slot(line24), slot(line25)});
    slot(line26) = itemizedLimit();
    ReturnTotals[totals::itemized_deductions] = slot(line26);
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

// The worksheet, line by line. Medical expenses, investment interest,
// casualty losses and gambling losses are not limited. A limitation is
// never negative: with entries that leave nothing to limit (line 3 not
// above 0) line 26 is the total.
int32_t itemizedLimit() {
    clearSlots(limit_worksheet);
    slot(worksheet_line1) = slot(before_limitation);
    slot(worksheet_line2) = add({slot(line4), slot(line11), slot(line17), slot(gambling_losses)});
    slot(worksheet_line3) = subtract(slot(worksheet_line1), slot(worksheet_line2));
    int32_t result = slot(worksheet_line1);
    if (slot(worksheet_line3) > 0) {
        slot(worksheet_line4) = applyRate(Year1993.limitationCapRate, slot(worksheet_line3));
        slot(worksheet_line5) = rt(totals::agi);
        slot(worksheet_line6) = Separate ? Year1993.limitationThresholdSeparate : Year1993.limitationThreshold;
        slot(worksheet_line7) = notNegative(subtract(slot(worksheet_line5), slot(worksheet_line6)));
        if (slot(worksheet_line7) != 0) {
            slot(worksheet_line8) = applyRate(Year1993.limitationRate, slot(worksheet_line7));
            slot(worksheet_line9) = minAmount(slot(worksheet_line8), slot(worksheet_line4));
            slot(worksheet_line10) = subtract(slot(worksheet_line1), slot(worksheet_line9));
            result = slot(worksheet_line10);
        }
    }
    ReturnTotals[totals::sched_a_reduction] = slot(worksheet_line9);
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
