// Form 2441 for 1993 (record "2441A"): the credit is 20 % to 30 % (by the
// adjusted gross income) of the qualified expenses, at most 2,400 for one
// qualifying person and 4,800 for two or more, and at most the smaller
// earned income of the spouses; dependent care benefits from an employer
// are excluded up to 5,000 (2,500 married filing separately) and lower the
// expenses left for the credit. When the return may owe alternative
// minimum tax, the credit is held to the regular tax less Form 6251's
// tentative minimum tax; it is never more than the tax of Form 1040 line
// 40 (known from the calculation's second pass over this form). Passes
// totals::care_credit (Form 1040 line 41), care_benefits_taxable (line 7)
// and status::care_credit_limited.
//
// Record "2441A" is named in data/schemas/2441A.sch; stored in every return
// file, its places must not change. Example: one child,
// expenses 3,000, both spouses earning, AGI 25,000: line 4 2,400, 22 %,
// credit 528.
#include "forms/f2441.h"

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "schema.h"

using namespace rec2441A;

namespace {

struct Form2441Year {
    int32_t expenseLimitOne;       // one qualifying person
    int32_t expenseLimitMore;      // two or more
    int32_t exclusionLimit;
    int32_t exclusionLimitSeparate;
    int32_t percentTop, percentBottom;  // 30 % and 20 %
    int32_t percentFrom;           // 30 % up to this AGI
    int32_t percentStep;           // one percent less per step or part of one
    int32_t priorPercentMost;
    int32_t worksheetThreshold[5]; // the worksheet is needed above this income
    int32_t worksheetExemption[5];
    int32_t worksheetRate;         // 26 %
};
constexpr Form2441Year Year1993 = {
    .expenseLimitOne = 2400,
    .expenseLimitMore = 4800,
    .exclusionLimit = 5000,
    .exclusionLimitSeparate = 2500,
    .percentTop = 30,
    .percentBottom = 20,
    .percentFrom = 10000,
    .percentStep = 2000,
    .priorPercentMost = 30,
    .worksheetThreshold = {112500, 150000, 75000, 112500, 150000},
    .worksheetExemption = {33750, 45000, 22500, 33750, 45000},
    .worksheetRate = 260,
};
// The percentage reaches 20 % after ten steps: above 28,000.
static_assert(Year1993.percentFrom + (Year1993.percentTop - Year1993.percentBottom - 1) * Year1993.percentStep == 28000,
              "20 % from 28,001");

constexpr int You = person::taxpayer, Spouse = person::spouse;

// Part I: what was paid and what of it qualifies.
void expensesLines1And2(const RecordLines &f) {
    f[line2] = add({f[paid[0]], f[paid[1]]});
    f[expenses_1993_care] = notNegative(subtract(f[line2], f[less_1992_care]));
    f[qualified_expenses] = notNegative(subtract(f[expenses_1993_care], f[less_1994_care]));
}

// Earned income from the forms: wages and self-employment earnings less
// one-half of the self-employment tax. The spouse's counts only when the
// return needs it (joint, or separate without living apart).
void earnedIncomeFromForms(TaxReturn &r, const RecordLines &f, bool ownOnly) {
    f[earned_forms[You]] = notNegative(add({r.total(totals::wages[You]), r.total(totals::se_earnings_2441[You]), -int64_t{r.total(totals::half_se_tax[You])}}));
    f[earned_forms[Spouse]] =
        ownOnly ? f[earned_forms[You]] : notNegative(add({r.total(totals::wages[Spouse]), r.total(totals::se_earnings_2441[Spouse]), -int64_t{r.total(totals::half_se_tax[Spouse])}}));
}

// Part III, lines 11-25. Answers whether there are benefits.
bool benefitsLines11To25(TaxReturn &r, const RecordLines &f, int32_t expenseLimit, bool ownOnly) {
    f[line13] = notNegative(subtract(f[line11], f[line12]));
    f.clear(part3_lines);
    if (f[line13] <= 0) return false;
    bool separate = filingStatus(r) == 3;
    int32_t exclusion = separate && !ownOnly ? Year1993.exclusionLimitSeparate : Year1993.exclusionLimit;
    f[line14] = f[expenses_1993_care];
    f[line15] = minAmount(f[line13], f[line14]);
    f[line16] = add({f[earned_forms[You]], f[earned_further[You]]});
    f[line17] = add({f[earned_forms[Spouse]], f[earned_further[Spouse]]});
    f[line18] = smallest({f[line15], f[line16], f[line17]});
    f[line19] = minAmount(f[line18], exclusion);
    f[line20] = notNegative(subtract(f[line13], f[line19]));
    f[line21] = notNegative(subtract(f[qualified_expenses], f[line19]));
    f[line22] = expenseLimit;
    f[line23] = f[line19];
    f[line24] = notNegative(subtract(f[line22], f[line23]));
    f[line25] = minAmount(f[line21], f[line24]);
    return true;
}

// Part II, lines 4-9 and this year's credit.
void creditLines4To9(TaxReturn &r, const RecordLines &f, int32_t expenseLimit, bool benefits) {
    f.clear(part2_lines);
    f[line4_qualified] = f[qualified_expenses];
    f[line4_limit] = expenseLimit;
    f[line4_part3] = f[line25];
    f[line4] = benefits ? f[line4_part3] : minAmount(f[line4_qualified], f[line4_limit]);
    if (f[line4] <= 0) return;
    f[line5] = add({f[earned_forms[You]], f[earned_further[You]]});
    f[line6] = add({f[earned_forms[Spouse]], f[earned_further[Spouse]]});
    f[line7] = smallest({f[line4], f[line5], f[line6]});
    f[line8] = r.total(totals::agi);
    f[line9] = creditPercent(f[line8]);
    f[credit_1993] = applyRate(10 * f[line9], f[line7]);
}

// The worksheet that holds the credit to the regular tax less the
// tentative minimum tax, when the return may owe that tax.
void limitationWorksheet(TaxReturn &r, const RecordLines &f) {
    bool activity = hasScheduleActivity(r);
    f.putText(schedule_activity, activity ? "YES" : "NO ");
    const Form2441Year &y = Year1993;
    int statusIndex = filingStatus(r) - 1;
    f[ws_threshold] = y.worksheetThreshold[statusIndex];
    f[ws_tentative] = f[credit_1993];
    f[ws_total_income] = r.total(totals::total_income);
    f[ws_form6251_line17] = r.total(totals::form6251_line17);
    f[ws_form6251_line13] = r.total(totals::form6251_line13);
    f[ws_income] = add({f[ws_total_income], f[ws_form6251_line17], f[ws_form6251_line13]});
    f.clear(ws_limit_lines);
    f[ws_line40] = r.total(totals::line40_tax);
    bool needed = activity || f[ws_income] > f[ws_threshold];
    if (!needed) {
        f[ws_exemption] = y.worksheetExemption[statusIndex];
        f[ws_excess] = notNegative(subtract(f[ws_income], f[ws_exemption]));
        f[ws_26_percent] = applyRate(y.worksheetRate, f[ws_excess]);
        f[ws_tax_less] = notNegative(subtract(f[ws_line40], f[ws_26_percent]));
        needed = f[ws_excess] > 0 && f[ws_tax_less] < f[ws_tentative];
    }
    if (!needed) return;
    // The tax of this calculation is known only from its second pass over
    // this form on; the first pass would judge by the last calculation's.
    bool stored = f.buffer().exists || f.buffer().modified;
    if (stored && r.calc.taxCurrent && (static_cast<uint32_t>(r.total(totals::presence_bits)) & PresenceForm6251) == 0)
        addDiagnostic(r, diag::form6251_for_2441);
    f[ws_minimum_tax] = r.total(totals::tentative_minimum_tax);
    f[ws_tax_less_minimum] = notNegative(subtract(f[ws_line40], f[ws_minimum_tax]));
    f[ws_allowed] = minAmount(f[ws_tentative], f[ws_tax_less_minimum]);
    f[ws_disallowed] = notNegative(subtract(f[ws_tentative], f[ws_tax_less_minimum]));
}

void recalc2441(TaxReturn &r, const RecordLines &f) {
    bool joint = filingStatus(r) == 2, separate = filingStatus(r) == 3;
    int32_t expenseLimit = f[persons] < 2 ? clampAmount(int64_t{Year1993.expenseLimitOne} * f[persons])
                                                   : Year1993.expenseLimitMore;
    if (expenseLimit < 0) expenseLimit = 0;
    bool ownOnly = !joint && (!separate || f.yes(lived_apart));
    earnedIncomeFromForms(r, f, ownOnly);
    expensesLines1And2(f);
    bool benefits = benefitsLines11To25(r, f, expenseLimit, ownOnly);
    creditLines4To9(r, f, expenseLimit, benefits);
    limitationWorksheet(r, f);
    f[prior_percent] = notNegative(minAmount(f[prior_percent], Year1993.priorPercentMost));
    f[credit_prior] = applyRate(10 * f[prior_percent], f[prior_expenses]);
    f[line10] = add({f[credit_1993], f[credit_prior]});
    // The credit is at most the tax of Form 1040 line 40.
    f[credit] = minAmount(add({notNegative(subtract(f[credit_1993], f[ws_disallowed])), f[credit_prior]}),
                          notNegative(f[ws_line40]));
    r.total(totals::care_benefits_taxable) = f[line20];
    r.total(totals::care_credit) = f[credit];
    r.status(status::care_credit_limited) = f[ws_disallowed] > 0 && f[credit] > 0 ? 'Y' : ' ';
}

}  // namespace

int32_t creditPercent(int32_t adjustedGrossIncome) {
    const Form2441Year &y = Year1993;
    if (adjustedGrossIncome <= 0) return 0;
    int32_t v = adjustedGrossIncome;
    int32_t top = y.percentFrom + (y.percentTop - y.percentBottom) * y.percentStep;  // 30,000
    if (v < y.percentFrom) v = y.percentFrom;
    if (v > top) v = top;
    return y.percentTop + (y.percentFrom - 1) / y.percentStep - (v - 1) / y.percentStep;
}

uint16_t f2441Handler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF FORM 2441";
        return 1;
    case EV_RECALC: {
        RecordLines f(r.record());
        if (f.usable()) recalc2441(r, f);
        return 1;
    }
    default:
        return 1;
    }
}
