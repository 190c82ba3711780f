// Schedule R for 1993 (record "R010"): the box of Part I from the ages and
// disabilities, the initial amount of the box less the nontaxable benefits
// and one-half of the AGI over the box's threshold, 15 % of what is left.
// When the return has schedule activity and a high enough income, the
// credit is held to the regular tax less the tentative minimum tax of Form
// 6251. Passes totals::sched_r_credit (Form 1040 line 42) and
// status::sched_r_credit_limited.
//
// Record "R010" is named in data/schemas/R010.sch; stored in every return
// file, its places must not change. Example: single, 65,
// adjusted gross income 8,000, no nontaxable benefits: box 1, line 16 500,
// line 17 250, line 19 4,750, credit 713 (712.50 rounds up).
#include "forms/schr.h"

#include "calc/complete.h"
#include "core/protocol.h"
#include "schema.h"
#include "worksheets/record_lines.h"

using namespace recordlines;
using namespace recR010;

namespace {

// The nine boxes of Part I, 1993.
struct RBox {
    int32_t initialAmount;  // line 10
    int32_t threshold;      // line 15
    bool disability;        // line 11 applies
};
constexpr RBox Boxes1993[10] = {
    {0, 0, false},
    {5000, 7500, false},   // 1 single, head of household, widow(er), 65 or older
    {5000, 7500, true},    // 2 the same, under 65 and disabled
    {7500, 10000, false},  // 3 joint, both 65 or older
    {5000, 10000, true},   // 4 joint, both under 65, one disabled
    {7500, 10000, true},   // 5 joint, both under 65 and disabled
    {7500, 10000, true},   // 6 joint, one 65 or older, the other under 65 and disabled
    {5000, 10000, false},  // 7 joint, one 65 or older, the other under 65 and not disabled
    {3750, 5000, false},   // 8 separate, lived apart, 65 or older
    {3750, 5000, true},    // 9 separate, lived apart, under 65 and disabled
};
constexpr int32_t Box6Addition = 5000;
constexpr int32_t CreditRate = 150;  // 15 %
// Minimum-tax exemption by filing status for the worksheet.
constexpr int32_t WorksheetExemption1993[5] = {33750, 45000, 22500, 33750, 45000};


int boxOfPartI() {
    bool you65 = yes(you_65);
    bool youDisabled = !you65 && yes(you_disabled);
    if (jointReturn()) {
        bool spouse65 = yes(spouse_65);
        int older = (you65 ? 1 : 0) + (spouse65 ? 1 : 0);
        int disabled = (youDisabled ? 1 : 0) + (!spouse65 && yes(spouse_disabled) ? 1 : 0);
        if (older == 2) return 3;
        if (older == 0 && disabled == 1) return 4;
        if (older == 0 && disabled == 2) return 5;
        if (older == 1 && disabled == 1) return 6;
        if (older == 1 && disabled == 0) return 7;
        return 0;
    }
    if (separateReturn()) {
        if (!yes(lived_apart)) return 0;
        return you65 ? 8 : youDisabled ? 9 : 0;
    }
    return you65 ? 1 : youDisabled ? 2 : 0;
}

// Line 11: the taxable disability income of whoever was disabled; box 4
// counts the spouse's when the spouse was the one, as the form says.
int32_t disabilityIncome(int checked) {
    bool youDisabled = !yes(you_65) && yes(you_disabled);
    switch (checked) {
    case 4: return youDisabled ? slot(disability_income[person::taxpayer]) : slot(disability_income[person::spouse]);
    case 5:
    case 6: return add({slot(disability_income[person::taxpayer]), slot(disability_income[person::spouse]), slot(box6_addition)});
    default: return slot(disability_income[person::taxpayer]);
    }
}

void creditLines10To20(int checked) {
    const RBox &b = Boxes1993[checked];
    slot(line10) = b.initialAmount;
    if (b.disability) {
        if (checked == 6) slot(box6_addition) = Box6Addition;
        slot(line11) = disabilityIncome(checked);
        slot(line12) = minAmount(slot(line10), slot(line11));
    } else {
        slot(line12) = slot(line10);
    }
    slot(line13a) = subtract(rt(totals::ss_benefits), rt(totals::ss_benefits_taxable));
    slot(line13c) = add({slot(line13a), slot(line13b)});
    slot(line14) = notNegative(rt(totals::agi));
    slot(line15) = b.threshold;
    slot(line16) = notNegative(subtract(slot(line14), slot(line15)));
    slot(line17) = slot(line16) / 2;
    slot(line18) = add({slot(line13c), slot(line17)});
    slot(line19) = notNegative(subtract(slot(line12), slot(line18)));
    slot(line20) = applyRate(CreditRate, slot(line19));
}

// The limit of the credit by the minimum tax, when the return needs it.
void limitationWorksheet() {
    bool activity = hasScheduleActivity();
    putText(schedule_activity, activity ? "YES" : "NO ");
    slot(ws_exemption) = WorksheetExemption1993[statusIndex()];
    slot(ws_total_income) = rt(totals::total_income);
    slot(ws_form6251_line13) = rt(totals::form6251_line13);
    slot(ws_form6251_line17) = rt(totals::form6251_line17);
    slot(ws_income) = add({slot(ws_total_income), slot(ws_form6251_line13), slot(ws_form6251_line17)});
    slot(credit) = slot(line20);
    if (!activity || slot(ws_income) <= slot(ws_exemption)) return;
    bool stored = CurrentRecord->exists || CurrentRecord->modified;
    if (stored && (static_cast<uint32_t>(rt(totals::presence_bits)) & PresenceForm6251) == 0)
        addDiagnostic(diag::form6251_for_sched_r);
    slot(ws_tax) = notNegative(subtract(rt(totals::line40_tax), rt(totals::care_credit)));
    slot(ws_minimum_tax) = rt(totals::tentative_minimum_tax);
    slot(ws_limit) = notNegative(subtract(slot(ws_tax), slot(ws_minimum_tax)));
    if (slot(ws_limit) < slot(line20)) {
        slot(credit) = slot(ws_limit);
        if (slot(credit) > 0) ReturnStatus[status::sched_r_credit_limited] = 'Y';
    }
}

void recalcScheduleR() {
    if (!usable()) return;
    int checked = boxOfPartI();
    slot(box) = checked;
    for (int s : {line10, line11, line12, line13a, box6_addition}) slot(s) = 0;
    clearSlots(part3_lines);
    clearSlots(ws_lines);
    ReturnStatus[status::sched_r_credit_limited] = ' ';
    if (checked != 0) {
        creditLines10To20(checked);
        limitationWorksheet();
    }
    ReturnTotals[totals::sched_r_credit] = slot(credit);
}

}  // namespace

uint16_t scheduleRHandler(uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF SCHEDULE R";
        return 1;
    case EV_RECALC:
        recalcScheduleR();
        return 1;
    default:
        return 1;
    }
}
