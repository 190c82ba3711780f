// Schedule R for 1993 (record "R010"): the box of Part I from the ages and
// disabilities, the initial amount of the box less the nontaxable benefits
// and one-half of the AGI over the box's threshold, 15 % of what is left.
// When the return has schedule activity and a high enough income, the
// credit is held to the regular tax less the tentative minimum tax of Form
// 6251. It is never more than the tax of Form 1040 line 40 less the child
// care credit of line 41. Passes totals::sched_r_credit (Form 1040 line 42)
// and status::sched_r_credit_limited.
//
// Record "R010" is named in data/schemas/R010.sch; stored in every return
// file, its places must not change. Example: single, 65,
// adjusted gross income 8,000, no nontaxable benefits: box 1, line 16 500,
// line 17 250, line 19 4,750, credit 713 (712.50 rounds up).
#include "forms/schr.h"

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "schema.h"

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


// The form on one return: its record and the return's totals.
struct Form {
    TaxReturn &r;
    RecordLines f;

    int boxOfPartI() {
        bool you65 = f.yes(you_65);
        bool youDisabled = !you65 && f.yes(you_disabled);
        if (filingStatus(r) == 2) {
            bool spouse65 = f.yes(spouse_65);
            int older = (you65 ? 1 : 0) + (spouse65 ? 1 : 0);
            int disabled = (youDisabled ? 1 : 0) + (!spouse65 && f.yes(spouse_disabled) ? 1 : 0);
            if (older == 2) return 3;
            if (older == 0 && disabled == 1) return 4;
            if (older == 0 && disabled == 2) return 5;
            if (older == 1 && disabled == 1) return 6;
            if (older == 1 && disabled == 0) return 7;
            return 0;
        }
        if (filingStatus(r) == 3) {
            if (!f.yes(lived_apart)) return 0;
            return you65 ? 8 : youDisabled ? 9 : 0;
        }
        return you65 ? 1 : youDisabled ? 2 : 0;
    }

    // Line 11: the taxable disability income of whoever was disabled; box 4
    // counts the spouse's when the spouse was the one, as the form says.
    int32_t disabilityIncome(int checked) {
        bool youDisabled = !f.yes(you_65) && f.yes(you_disabled);
        switch (checked) {
        case 4: return youDisabled ? f[disability_income[person::taxpayer]] : f[disability_income[person::spouse]];
        case 5:
        case 6: return add({f[disability_income[person::taxpayer]], f[disability_income[person::spouse]], f[box6_addition]});
        default: return f[disability_income[person::taxpayer]];
        }
    }

    void creditLines10To20(int checked) {
        const RBox &b = Boxes1993[checked];
        f[line10] = b.initialAmount;
        if (b.disability) {
            if (checked == 6) f[box6_addition] = Box6Addition;
            f[line11] = disabilityIncome(checked);
            f[line12] = minAmount(f[line10], f[line11]);
        } else {
            f[line12] = f[line10];
        }
        f[line13a] = subtract(r.total(totals::ss_benefits), r.total(totals::ss_benefits_taxable));
        f[line13c] = add({f[line13a], f[line13b]});
        f[line14] = notNegative(r.total(totals::agi));
        f[line15] = b.threshold;
        f[line16] = notNegative(subtract(f[line14], f[line15]));
        f[line17] = f[line16] / 2;
        f[line18] = add({f[line13c], f[line17]});
        f[line19] = notNegative(subtract(f[line12], f[line18]));
        f[line20] = applyRate(CreditRate, f[line19]);
    }

    // The limit of the credit by the minimum tax, when the return needs it.
    void limitationWorksheet() {
        bool activity = hasScheduleActivity(r);
        f.putText(schedule_activity, activity ? "YES" : "NO ");
        f[ws_exemption] = WorksheetExemption1993[filingStatus(r) - 1];
        f[ws_total_income] = r.total(totals::total_income);
        f[ws_form6251_line13] = r.total(totals::form6251_line13);
        f[ws_form6251_line17] = r.total(totals::form6251_line17);
        f[ws_income] = add({f[ws_total_income], f[ws_form6251_line13], f[ws_form6251_line17]});
        f[credit] = f[line20];
        if (!activity || f[ws_income] <= f[ws_exemption]) return;
        bool stored = f.buffer().exists || f.buffer().modified;
        if (stored && (static_cast<uint32_t>(r.total(totals::presence_bits)) & PresenceForm6251) == 0)
            addDiagnostic(r, diag::form6251_for_sched_r);
        f[ws_tax] = notNegative(subtract(r.total(totals::line40_tax), r.total(totals::care_credit)));
        f[ws_minimum_tax] = r.total(totals::tentative_minimum_tax);
        f[ws_limit] = notNegative(subtract(f[ws_tax], f[ws_minimum_tax]));
        if (f[ws_limit] < f[line20]) {
            f[credit] = f[ws_limit];
            if (f[credit] > 0) r.status(status::sched_r_credit_limited) = 'Y';
        }
    }

    // The credit is at most the tax of Form 1040 line 40 left after the
    // child care credit of line 41.
    void heldToTheTax() {
        f[credit] = minAmount(f[credit], notNegative(subtract(r.total(totals::line40_tax), r.total(totals::care_credit))));
    }

    void recalcScheduleR() {
        int checked = boxOfPartI();
        f[box] = checked;
        for (int s : {line10, line11, line12, line13a, box6_addition}) f[s] = 0;
        f.clear(part3_lines);
        f.clear(ws_lines);
        r.status(status::sched_r_credit_limited) = ' ';
        if (checked != 0) {
            creditLines10To20(checked);
            limitationWorksheet();
            heldToTheTax();
        }
        r.total(totals::sched_r_credit) = f[credit];
    }
};

}  // namespace

uint16_t scheduleRHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF SCHEDULE R";
        return 1;
    case EV_RECALC: {
        RecordLines f(r.record());
        if (f.usable()) Form{r, f}.recalcScheduleR();
        return 1;
    }
    default:
        return 1;
    }
}
