// Form 6251 for 1993, alternative minimum tax. Part I adds back to taxable
// income what the minimum tax does not allow (the standard deduction or the
// taxes, part of the medical and mortgage interest, the miscellaneous
// deductions) and the preferences; Part II gives the alternative minimum
// taxable income; Part III takes the exemption off, taxes the rest at 26 %
// and 28 %, and keeps what passes the regular tax as the minimum tax.
//
// Example, married filing jointly, itemizing: taxes 30,000, all mortgage
// interest qualifying, Form 1040 line 35 108,247, itemized deduction
// limitation 1,247 (adjusted gross income 150,000): line 15 = 30,000, line
// 19 = 30,000 + 108,247 - 1,247 = 137,000 = line 21, exemption 45,000, line
// 23 = 92,000, line 24 = 26 % = 23,920; with a regular tax of 21,707 the
// minimum tax (line 28, Form 1040 line 48) is 2,213.
//
// Beside the printed lines: a separate return over 165,000 adds the lesser
// of 25 % of the excess or 22,500 to line 21 (separate_addition), and on a
// child's return (one with Form 8615) the exemption is at most the child's
// earned income plus 1,000 (child_exemption_limit), as the 1993
// instructions for lines 21 and 22 say.
#include "forms/f6251.h"

#include <initializer_list>

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "schema.h"
#include "storage/records.h"

namespace {

// ------------------------------------------------------- the 1993 constants

constexpr int Statuses = 5;  // single, joint, separate, head of household, widow(er)
struct Form6251Year {
    int32_t exemption[Statuses];
    int32_t phaseOutThreshold[Statuses];
    int32_t phaseOutRate;            // of the income over the threshold, tenths of a percent
    int32_t lowRate, highRate;       // line 24
    int32_t breakpoint[Statuses];    // where the high rate begins
    int32_t taxAtBreakpoint[Statuses];
    int32_t medicalFloor;            // of the income for the medical worksheet
    int32_t limitationThreshold[Statuses];  // line 18: adjusted gross income over this
    int32_t separateAdditionFrom;    // line 21 on a separate return
    int32_t separateAdditionRate, separateAdditionMost;
    int32_t childExemptionBeyondEarned;  // line 22 on a child's return
};
constexpr Form6251Year Year1993 = {
    .exemption = {33750, 45000, 22500, 33750, 45000},
    .phaseOutThreshold = {112500, 150000, 75000, 112500, 150000},
    .phaseOutRate = 250,
    .lowRate = 260,
    .highRate = 280,
    .breakpoint = {175000, 175000, 87500, 175000, 175000},
    .taxAtBreakpoint = {45500, 45500, 22750, 45500, 45500},
    .medicalFloor = 100,
    .limitationThreshold = {108450, 108450, 54225, 108450, 108450},
    .separateAdditionFrom = 165000,
    .separateAdditionRate = 250,
    .separateAdditionMost = 22500,
    .childExemptionBeyondEarned = 1000,
};
static_assert(Year1993.taxAtBreakpoint[0] == Year1993.breakpoint[0] / 1000 * Year1993.lowRate,
              "the tax at the breakpoint is 26 % of it");
static_assert(Year1993.taxAtBreakpoint[2] * 2 == Year1993.taxAtBreakpoint[0], "separate returns have half");
// The exemption of a separate return is gone at 165,000, where the addition
// of line 21 begins; the addition's most is that exemption.
static_assert(Year1993.phaseOutThreshold[2] + Year1993.exemption[2] * 4 == Year1993.separateAdditionFrom);
static_assert(Year1993.separateAdditionMost == Year1993.exemption[2]);

int statusIndexOf(int status) { return status >= 1 && status <= Statuses ? status - 1 : 0; }
constexpr int SeparateIndex = 2;

using namespace rec6251A;

// The form on one return: its record and the return's totals.
struct Form {
    TaxReturn &r;
    RecordLines f;

    bool presenceHas(uint32_t bits) const { return (static_cast<uint32_t>(r.total(totals::presence_bits)) & bits) != 0; }

    // The income the medical worksheet takes its 10 % of: adjusted gross
    // income with the refund and the adjustments of Part I that change it.
    int32_t amtIncomeForMedical() {
        return add({r.total(totals::agi), -int64_t{f[line6]}, f[medical_income_adjustment], f.sum(lines8_to_13),
                    f.sum(lines14b_to_14l), f[line17], f[line14m], -int64_t{f[line20]}});
    }

    // 2: the medical deduction of Schedule A less the part of the expenses over
    // 10 % of that income.
    int32_t medicalAdjustment() {
        int32_t floor = applyRate(Year1993.medicalFloor, amtIncomeForMedical());
        return add({r.total(totals::sched_a_medical),
                    -int64_t{notNegative(add({r.total(totals::sched_a_medical_expenses), -int64_t{floor}}))}});
    }

    // Lines 1-15.
    void partI(bool itemizing) {
        // 6: the refund of taxes, taxable on Form 1040 whether or not the
        // return itemizes this year; worked out first since the medical
        // worksheet of line 2 takes it off.
        f[refund] = r.total(totals::state_refund);
        f[line6] = add({f[refund], f[other_refund]});

        if (!itemizing) {
            // 1: the standard deduction; lines 2-5 are for itemized deductions.
            f[line1] = r.total(totals::standard_deduction);
            for (int s : {line2, line3, line4, line5, mortgage_interest}) f[s] = 0;
        } else {
            f[line1] = 0;
            f[line2] = medicalAdjustment();
            f[line3] = r.total(totals::sched_a_taxes);
            // 4: mortgage interest, less the interest on the home bought, built
            // or improved with the loan.
            f[mortgage_interest] = r.total(totals::sched_a_mortgage_interest);
            f[line4] = add({f[mortgage_interest], -int64_t{f[qualified_interest]}});
            f[line5] = r.total(totals::sched_a_line24);
        }

        // 14 and 15: the refund is printed in parentheses, a subtraction.
        f[line14] = f.sum(line14_terms);
        f[line15] = add({f.sum(lines1_to_5), -int64_t{f[line6]}, f.sum(lines7_to_14)});
    }

    // Lines 16-21.
    void partII(bool itemizing, int index) {
        f[form1040_line35] = r.total(totals::line35);
        f[line16] = add({f[form1040_line35], f[line35_adjustment]});
        // 18: the itemized deductions given back by the Schedule A limitation.
        bool limited = itemizing && r.total(totals::agi) > Year1993.limitationThreshold[index];
        f[line18] = limited ? add({-int64_t{r.total(totals::sched_a_reduction)}}) : 0;
        f[line19] = f.sum(line19_terms);
        int32_t income = add({f[line19], -int64_t{f[line20]}});
        // 21: a separate return over 165,000 adds what the exemption would
        // have phased out had the two spouses filed together.
        f[separate_addition] = 0;
        if (index == SeparateIndex && income > Year1993.separateAdditionFrom)
            f[separate_addition] =
                minAmount(applyRate(Year1993.separateAdditionRate, add({income, -int64_t{Year1993.separateAdditionFrom}})),
                          Year1993.separateAdditionMost);
        f[line21] = add({income, f[separate_addition]});
    }

    // The earned income of a child as on the dependent's standard deduction
    // worksheet: wages, business and farm profit, less half the
    // self-employment tax.
    int32_t childEarnedIncome() {
        int64_t seTax = int64_t{r.total(totals::se_tax[person::taxpayer])} + r.total(totals::se_tax[person::spouse]);
        return notNegative(add({r.total(totals::line7_wages), r.total(totals::sched_c_net[person::taxpayer]),
                                r.total(totals::sched_c_net[person::spouse]), r.total(totals::sched_f_net[person::taxpayer]),
                                r.total(totals::sched_f_net[person::spouse]),
                                -int64_t{applyRate(500, clampAmount(seTax))}}));
    }

    // Lines 22-28.
    void partIII(int status) {
        f[child_earned_income] = 0;
        f[child_exemption_limit] = 0;
        f[line22] = amtExemption(f[line21], status);
        if (presenceHas(PresenceForm8615)) {
            f[child_earned_income] = childEarnedIncome();
            f[child_exemption_limit] = add({f[child_earned_income], Year1993.childExemptionBeyondEarned});
            f[line22] = minAmount(f[line22], f[child_exemption_limit]);
        }
        f[line23] = notNegative(add({f[line21], -int64_t{f[line22]}}));
        f[line24] = amtRate(f[line23], status);
        f[line26] = notNegative(add({f[line24], -int64_t{f[line25]}}));

        // 27: the regular tax with the Form 4970 amount, less the foreign tax
        // credit.
        f[regular_tax] = r.total(totals::tax_with_form8814);
        f[form4970_tax] = r.total(totals::form4970_tax);
        f[foreign_tax_credit] = add({-int64_t{r.total(totals::foreign_tax_credit)}});
        f[line27] = f.sum(line27_terms);
        f[line28] = notNegative(add({f[line26], -int64_t{f[line27]}}));
    }

    void recalc() {
        int filingStatus = r.total(totals::filing_status);
        bool itemizing = r.status(status::itemizing) == 'Y';
        partI(itemizing);
        partII(itemizing, statusIndexOf(filingStatus));
        partIII(filingStatus);

        // For the minimum-tax worksheets of Form 2441 and Schedule R.
        r.total(totals::form6251_line17) = f[line17];
        r.total(totals::form6251_line13) = f[line13];
        r.total(totals::tentative_minimum_tax) = f[line24];

        // Form 1040 line 48 takes the tax only from a form that is filed; a
        // return that owes it without the form is told so.
        if (f.buffer().exists || f.buffer().modified) {
            r.total(totals::amt) = f[line28];
        } else {
            if (f[line28] > 0) addDiagnostic(r, diag::may_need_form6251);
            r.total(totals::amt) = 0;
        }
        setPresenceBits(r, totals::presence_bits, PresenceForm6251);
    }
};

}  // namespace

int32_t amtExemption(int32_t income, int status) {
    int index = statusIndexOf(status);
    int32_t exemption = Year1993.exemption[index], threshold = Year1993.phaseOutThreshold[index];
    if (income <= threshold) return exemption;
    int32_t phasedOut = applyRate(Year1993.phaseOutRate, add({income, -int64_t{threshold}}));
    return notNegative(add({exemption, -int64_t{phasedOut}}));
}

int32_t amtRate(int32_t amount, int status) {
    int index = statusIndexOf(status);
    int32_t breakpoint = Year1993.breakpoint[index];
    if (amount <= breakpoint) return applyRate(Year1993.lowRate, amount);
    return add({applyRate(Year1993.highRate, add({amount, -int64_t{breakpoint}})), Year1993.taxAtBreakpoint[index]});
}

uint16_t form6251Handler(TaxReturn &r, uint16_t event) {
    if (event == EV_OPEN) ErasePrompt = "ERASE ALL OF FORM 6251";
    // Every slot of the form lies in a record of the full size.
    if (event == EV_RECALC && r.record().numbers && r.record().numberCount >= RecordSlots)
        Form{r, RecordLines(r.record())}.recalc();
    return 1;
}
