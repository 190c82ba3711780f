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

// ------------------------------------------------------------------ lines

// 1-4: medical and dental expenses over 7.5 % of adjusted gross income.
void medicalLines1To4(TaxReturn &r, const RecordLines &f) {
    f[line2] = r.total(totals::agi);
    f[line1] = f.sum(medical_amount);
    f[line3] = f[line1] > 0 ? applyRate(Year1993.medicalFloorRate, notNegative(f[line2])) : 0;
    f[line4] = notNegative(subtract(f[line1], f[line3]));
    r.total(totals::sched_a_medical_expenses) = f[line1];
    r.total(totals::sched_a_medical) = f[line4];
}

// 5-8: taxes; line 5 adds the state and local tax withheld on the W-2 forms.
void taxesLines5To8(TaxReturn &r, const RecordLines &f) {
    f[w2_taxes] = add({both(r, totals::state_withheld), both(r, totals::local_withheld)});
    f[line5] = add({f[w2_taxes], f[other_income_taxes]});
    f[line8] = f.sum(line8_terms);
    r.total(totals::sched_a_taxes) = f[line8];
}

// 9a-12: interest.
void interestLines9To12(TaxReturn &r, const RecordLines &f) {
    r.total(totals::sched_a_mortgage_interest) = f.sum(mortgage_interest_terms);
    f[line12] = f.sum(line12_terms);
}

// 13-16: gifts. The 20 % items are allowed first, then the 30 % and the 50 %
// items, each within its ceiling less what the items before it took, and
// within a limit by kind: cash (line 13), other than cash (line 14),
// carryover (line 15).
void giftsLines13To16(TaxReturn &r, const RecordLines &f) {
    const int lineOfKind[] = {line13, line14, line15};  // KindCash, KindOther, KindCarryover
    for (int i = 0; i < gift_kind.count; i++) {
        int32_t &kind = f[gift_kind[i]];
        int32_t &limit = f[gift_limit[i]];
        if (kind < KindCash || kind > KindCarryover) kind = KindCash;
        if (limit != Year1993.giftLimits[0] && limit != Year1993.giftLimits[1]) limit = DefaultGiftLimit;
    }
    f.clear(line16_terms);
    int64_t used = 0;
    for (int32_t percent : Year1993.giftLimits) {
        int32_t ceiling = applyRate(percent * 10, notNegative(f[line2]));
        for (int kind = KindCash; kind <= KindCarryover; kind++) {
            for (int i = 0; i < gift_kind.count; i++) {
                if (f[gift_kind[i]] != kind || f[gift_limit[i]] != percent) continue;
                int64_t room = ceiling - used;
                int32_t allowed = minAmount(clampAmount(room < 0 ? 0 : room), f[gift_amount[i]]);
                f[gift_allowed[i]] = allowed;
                used += allowed;
                int32_t &total = f[lineOfKind[kind - KindCash]];
                total = add({total, allowed});
            }
        }
    }
    f[gifts_entered] = f.sum(gift_amount);
    f[line16] = f.sum(line16_terms);
    f[gifts_disallowed] = subtract(f[gifts_entered], f[line16]);
    if (f[gifts_disallowed] > 0) addDiagnostic(r, diag::contributions_limited);
    if (f[line14] > Year1993.form8283Above) addDiagnostic(r, diag::form8283_needed);
}

// 18: moving expenses from Form 3903.
void movingLine18(TaxReturn &r, const RecordLines &f) { f[line18] = r.total(totals::moving_expenses); }

// 19-24: job expenses and most other miscellaneous deductions over 2 % of
// adjusted gross income.
void miscellaneousLines19To24(TaxReturn &r, const RecordLines &f) {
    f[form2106_expenses] = add({both(r, totals::unreimbursed_expenses)});
    f[line19] = add({f[form2106_expenses], f[line19_amount[0]], f[line19_amount[1]]});
    f[line20] = add({f[line20_amount[0]], f[line20_amount[1]]});
    f[line21] = add({f[line19], f[line20]});
    f[line23] = f[line21] > 0 ? applyRate(Year1993.miscellaneousFloorRate, notNegative(f[line2])) : 0;
    f[line24] = notNegative(subtract(f[line21], f[line23]));
    r.total(totals::sched_a_line24) = f[line24];
}

// 25: other miscellaneous deductions.
void otherMiscellaneousLine25(TaxReturn &r, const RecordLines &f) {
    f[impairment_expenses] = add({both(r, totals::impairment_expenses)});
    f[line25] = f.sum(line25_terms);
}

// 26: the total, after the limitation worksheet.
void totalLine26(TaxReturn &r, const RecordLines &f) {
    f[before_limitation] =
        add({f[line4], f[line8], f[line12], f[line16], f[line17], f[line18], f[line24], f[line25]});
    f[line26] = itemizedLimit(r, f);
    r.total(totals::itemized_deductions) = f[line26];
}

void recalcScheduleA(TaxReturn &r, const RecordLines &f) {
    medicalLines1To4(r, f);
    taxesLines5To8(r, f);
    interestLines9To12(r, f);
    giftsLines13To16(r, f);
    movingLine18(r, f);
    miscellaneousLines19To24(r, f);
    otherMiscellaneousLine25(r, f);
    totalLine26(r, f);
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
int32_t itemizedLimit(TaxReturn &r, const RecordLines &f) {
    f.clear(limit_worksheet);
    f[worksheet_line1] = f[before_limitation];
    f[worksheet_line2] = add({f[line4], f[line11], f[line17], f[gambling_losses]});
    f[worksheet_line3] = subtract(f[worksheet_line1], f[worksheet_line2]);
    int32_t result = f[worksheet_line1];
    if (f[worksheet_line3] > 0) {
        f[worksheet_line4] = applyRate(Year1993.limitationCapRate, f[worksheet_line3]);
        f[worksheet_line5] = r.total(totals::agi);
        f[worksheet_line6] = r.filing.separate ? Year1993.limitationThresholdSeparate : Year1993.limitationThreshold;
        f[worksheet_line7] = notNegative(subtract(f[worksheet_line5], f[worksheet_line6]));
        if (f[worksheet_line7] != 0) {
            f[worksheet_line8] = applyRate(Year1993.limitationRate, f[worksheet_line7]);
            f[worksheet_line9] = minAmount(f[worksheet_line8], f[worksheet_line4]);
            f[worksheet_line10] = subtract(f[worksheet_line1], f[worksheet_line9]);
            result = f[worksheet_line10];
        }
    }
    r.total(totals::sched_a_reduction) = f[worksheet_line9];
    return result;
}

uint16_t scheduleAHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF SCHEDULE A";
        return 1;
    case EV_RECALC: {
        RecordLines f(r.record());
        if (f.usable()) recalcScheduleA(r, f);
        return 1;
    }
    case EV_CHECK_FIELD:
        return checkGiftField();
    default:
        return 1;
    }
}
