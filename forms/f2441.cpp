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
#include "core/protocol.h"
#include "schema.h"
#include "worksheets/record_lines.h"

using namespace recordlines;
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
void expensesLines1And2() {
    slot(line2) = add({slot(paid[0]), slot(paid[1])});
    slot(expenses_1993_care) = notNegative(subtract(slot(line2), slot(less_1992_care)));
    slot(qualified_expenses) = notNegative(subtract(slot(expenses_1993_care), slot(less_1994_care)));
}

// Earned income from the forms: wages and self-employment earnings less
// one-half of the self-employment tax. The spouse's counts only when the
// return needs it (joint, or separate without living apart).
void earnedIncomeFromForms(bool ownOnly) {
    slot(earned_forms[You]) = notNegative(add({rt(totals::wages[You]), rt(totals::se_earnings_2441[You]), -int64_t{rt(totals::half_se_tax[You])}}));
    slot(earned_forms[Spouse]) =
        ownOnly ? slot(earned_forms[You]) : notNegative(add({rt(totals::wages[Spouse]), rt(totals::se_earnings_2441[Spouse]), -int64_t{rt(totals::half_se_tax[Spouse])}}));
}

// Part III, lines 11-25. Answers whether there are benefits.
bool benefitsLines11To25(int32_t expenseLimit, bool ownOnly) {
    slot(line13) = notNegative(subtract(slot(line11), slot(line12)));
    clearSlots(line14, line25);
    if (slot(line13) <= 0) return false;
    int32_t exclusion = separateReturn() && !ownOnly ? Year1993.exclusionLimitSeparate : Year1993.exclusionLimit;
    slot(line14) = slot(expenses_1993_care);
    slot(line15) = minAmount(slot(line13), slot(line14));
    slot(line16) = add({slot(earned_forms[You]), slot(earned_further[You])});
    slot(line17) = add({slot(earned_forms[Spouse]), slot(earned_further[Spouse])});
    slot(line18) = smallest({slot(line15), slot(line16), slot(line17)});
    slot(line19) = minAmount(slot(line18), exclusion);
    slot(line20) = notNegative(subtract(slot(line13), slot(line19)));
    slot(line21) = notNegative(subtract(slot(qualified_expenses), slot(line19)));
    slot(line22) = expenseLimit;
    slot(line23) = slot(line19);
    slot(line24) = notNegative(subtract(slot(line22), slot(line23)));
    slot(line25) = minAmount(slot(line21), slot(line24));
    return true;
}

// Part II, lines 4-9 and this year's credit.
void creditLines4To9(int32_t expenseLimit, bool benefits) {
    clearSlots(line4, credit);
    slot(line4_qualified) = slot(qualified_expenses);
    slot(line4_limit) = expenseLimit;
    slot(line4_part3) = slot(line25);
    slot(line4) = benefits ? slot(line4_part3) : minAmount(slot(line4_qualified), slot(line4_limit));
    if (slot(line4) <= 0) return;
    slot(line5) = add({slot(earned_forms[You]), slot(earned_further[You])});
    slot(line6) = add({slot(earned_forms[Spouse]), slot(earned_further[Spouse])});
    slot(line7) = smallest({slot(line4), slot(line5), slot(line6)});
    slot(line8) = rt(totals::agi);
    slot(line9) = creditPercent(slot(line8));
    slot(credit_1993) = applyRate(10 * slot(line9), slot(line7));
}

// The worksheet that holds the credit to the regular tax less the
// tentative minimum tax, when the return may owe that tax.
void limitationWorksheet() {
    bool activity = hasScheduleActivity();
    putText(schedule_activity, activity ? "YES" : "NO ");
    const Form2441Year &y = Year1993;
    slot(ws_threshold) = y.worksheetThreshold[statusIndex()];
    slot(ws_tentative) = slot(credit_1993);
    slot(ws_total_income) = rt(totals::total_income);
    slot(ws_form6251_line17) = rt(totals::form6251_line17);
    slot(ws_form6251_line13) = rt(totals::form6251_line13);
    slot(ws_income) = add({slot(ws_total_income), slot(ws_form6251_line17), slot(ws_form6251_line13)});
    clearSlots(ws_exemption, ws_disallowed);
    slot(ws_line40) = rt(totals::line40_tax);
    bool needed = activity || slot(ws_income) > slot(ws_threshold);
    if (!needed) {
        slot(ws_exemption) = y.worksheetExemption[statusIndex()];
        slot(ws_excess) = notNegative(subtract(slot(ws_income), slot(ws_exemption)));
        slot(ws_26_percent) = applyRate(y.worksheetRate, slot(ws_excess));
        slot(ws_tax_less) = notNegative(subtract(slot(ws_line40), slot(ws_26_percent)));
        needed = slot(ws_excess) > 0 && slot(ws_tax_less) < slot(ws_tentative);
    }
    if (!needed) return;
    // The tax of this calculation is known only from its second pass over
    // this form on; the first pass would judge by the last calculation's.
    bool stored = CurrentRecord->exists || CurrentRecord->modified;
    if (stored && CalcTaxCurrent && (static_cast<uint32_t>(rt(totals::presence_bits)) & PresenceForm6251) == 0)
        addDiagnostic(diag::form6251_for_2441);
    slot(ws_minimum_tax) = rt(totals::tentative_minimum_tax);
    slot(ws_tax_less_minimum) = notNegative(subtract(slot(ws_line40), slot(ws_minimum_tax)));
    slot(ws_allowed) = minAmount(slot(ws_tentative), slot(ws_tax_less_minimum));
    slot(ws_disallowed) = notNegative(subtract(slot(ws_tentative), slot(ws_tax_less_minimum)));
}

void recalc2441() {
    if (!usable()) return;
    int32_t expenseLimit = slot(persons) < 2 ? clampAmount(int64_t{Year1993.expenseLimitOne} * slot(persons))
                                                   : Year1993.expenseLimitMore;
    if (expenseLimit < 0) expenseLimit = 0;
    bool ownOnly = !jointReturn() && (!separateReturn() || yes(lived_apart));
    earnedIncomeFromForms(ownOnly);
    expensesLines1And2();
    bool benefits = benefitsLines11To25(expenseLimit, ownOnly);
    creditLines4To9(expenseLimit, benefits);
    limitationWorksheet();
    slot(prior_percent) = notNegative(minAmount(slot(prior_percent), Year1993.priorPercentMost));
    slot(credit_prior) = applyRate(10 * slot(prior_percent), slot(prior_expenses));
    slot(line10) = add({slot(credit_1993), slot(credit_prior)});
    // The credit is at most the tax of Form 1040 line 40.
    slot(credit) = minAmount(add({notNegative(subtract(slot(credit_1993), slot(ws_disallowed))), slot(credit_prior)}),
                             notNegative(slot(ws_line40)));
    ReturnTotals[totals::care_benefits_taxable] = slot(line20);
    ReturnTotals[totals::care_credit] = slot(credit);
    ReturnStatus[status::care_credit_limited] = slot(ws_disallowed) > 0 && slot(credit) > 0 ? 'Y' : ' ';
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

uint16_t f2441Handler(uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE ALL OF FORM 2441";
        return 1;
    case EV_RECALC:
        recalc2441();
        return 1;
    default:
        return 1;
    }
}
