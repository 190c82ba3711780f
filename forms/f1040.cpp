// Form 1040 for 1993, both pages, with the tax computation. The handlers work
// on the record their return hands them (the screen's on the screens, the
// page held in the second buffer in the complete calculation): whole dollars
// in numeric slots, text positions counted from 1; the Tax Rate Schedules
// work in cents.
//
// The slots and text fields of record "1040A" (front page; screens E, I, A)
// and "1040B" (back page; screens T, C, O, P) are named in
// data/schemas/1040A.sch and 1040B.sch; each page's code below reads its
// record's names unqualified. They are stored in every return file and must
// not change.
// Example, front page: 6a and 6b "Y", 2 children with you, 1 other
// dependent: boxes_6a_6b = 2, children_with_you = 2, other_dependents = 1,
// line6e = 5. Performing-artist expenses of 500 and other adjustments of 100
// with an empty description give line30_description "QPA        600." and
// line30_written = 600.
// Example, back page: single, adjusted gross income 30,000, one exemption,
// standard deduction: standard = 3,700, line35 = 26,300, line36 = 2,350,
// line37 = 23,950, line38 = 3,840 (Tax Table row 23,950-24,000: 15 % of
// 22,100 plus 28 % of the 1,875 from 22,100 to the midpoint 23,975), and
// line38_method "Y" for the Tax Table.
#include "forms/f1040.h"

#include <cstring>
#include <initializer_list>

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "display/number.h"
#include "schema.h"

namespace {

// ------------------------------------------------------- the 1993 constants

constexpr int Statuses = 5;  // single, joint, separate, head of household, widow(er)
constexpr int Brackets = 5;

struct TaxBracket {
    int32_t fromCents;  // lower bound
    int32_t baseCents;  // tax at the lower bound
    int32_t rate;       // tenths of a percent
};
using TaxSchedule = TaxBracket[Brackets];

struct Form1040Year {
    int32_t basicStandard[Statuses];       // basic standard deduction
    int32_t additionalStandard[Statuses];  // per box on line 33a
    int32_t phaseOutFrom[Statuses];        // exemption phase-out threshold
    int32_t exemption;                     // per exemption
    int32_t phaseOutStep;                  // of adjusted gross income above the threshold
    int32_t phaseOutStepSeparate;          // the same, married filing separately
    int32_t phaseOutPercentPerStep;        // percent of the exemptions lost per step
    int32_t dependentMinimumStandard;      // least standard deduction of a dependent
    int32_t rateSchedulesFrom;             // taxable income taxed by the schedules
    int32_t tableRowNarrowBelow;           // $25 rows below this, $50 rows from it
    int32_t tableRowNarrow, tableRowWide;
    TaxSchedule schedules[4];              // single, joint, separate, head of household
    int scheduleOfStatus[Statuses];        // widow(er)s use the joint schedule
};

constexpr Form1040Year Year1993 = {
    .basicStandard = {3700, 6200, 3100, 5450, 6200},
    .additionalStandard = {900, 700, 700, 900, 700},
    .phaseOutFrom = {108450, 162700, 81350, 135600, 162700},
    .exemption = 2350,
    .phaseOutStep = 2500,
    .phaseOutStepSeparate = 1250,
    .phaseOutPercentPerStep = 2,
    .dependentMinimumStandard = 600,
    .rateSchedulesFrom = 100000,
    .tableRowNarrowBelow = 3000,
    .tableRowNarrow = 25,
    .tableRowWide = 50,
    .schedules =
        {
            // Schedule X, single
            {{0, 0, 150}, {2210000, 331500, 280}, {5350000, 1210700, 310}, {11500000, 3117200, 360},
             {25000000, 7977200, 396}},
            // Schedule Y-1, married filing jointly and qualifying widow(er)
            {{0, 0, 150}, {3690000, 553500, 280}, {8915000, 2016500, 310}, {14000000, 3592850, 360},
             {25000000, 7552850, 396}},
            // Schedule Y-2, married filing separately
            {{0, 0, 150}, {1845000, 276750, 280}, {4457500, 1008250, 310}, {7000000, 1796425, 360},
             {12500000, 3776425, 396}},
            // Schedule Z, head of household
            {{0, 0, 150}, {2960000, 444000, 280}, {7640000, 1754400, 310}, {12750000, 3338500, 360},
             {25000000, 7748500, 396}},
        },
    .scheduleOfStatus = {0, 1, 2, 3, 1},
};

// Each bracket's base tax is the tax of the bracket below at its upper end,
// to the cent; a mistyped figure in the schedules stops the build.
constexpr bool schedulesConsistent() {
    for (const TaxSchedule &s : Year1993.schedules) {
        if (s[0].fromCents != 0 || s[0].baseCents != 0) return false;
        for (int b = 1; b < Brackets; b++) {
            int64_t width = int64_t{s[b].fromCents} - s[b - 1].fromCents;
            if (width <= 0 || (s[b - 1].rate * width) % 1000 != 0) return false;
            if (s[b - 1].baseCents + s[b - 1].rate * width / 1000 != s[b].baseCents) return false;
        }
    }
    return true;
}
static_assert(schedulesConsistent(), "the 1993 Tax Rate Schedules do not join up");
static_assert(Year1993.schedules[0][4].baseCents == 7977200, "single tax at 250,000 is 79,772.00");

// ------------------------------------------------------------- record access

// "QPA" and the like at the start of a field.
bool textIs(const RecordLines &f, TextField field, const char *value) {
    return memcmp(&f.text(field), value, strlen(value)) == 0;
}

bool isDigitOrComma(char c) { return (c >= '0' && c <= '9') || c == ','; }

// The amount that RecordLines::putAmount wrote at the right end of a description
// (" 1,234." or " (1,234.)") is blanked before the new one is written, so a
// shorter new amount leaves no digits of the old one and an amount back to
// 0 disappears. Only a run that ends the field, reads as such an amount and
// stands after a blank (or fills the field) is taken.
void eraseWrittenAmount(const RecordLines &f, TextField field) {
    int position = field.position, width = field.width;
    int p = position + width - 1;
    if (f.at(p) == ')') p--;
    if (p < position || f.at(p) != '.') return;
    p--;
    int digitsEnd = p;
    while (p >= position && isDigitOrComma(f.at(p))) p--;
    if (p == digitsEnd) return;  // no digits
    if (p >= position && f.at(p) == '(') p--;
    if (p >= position && f.at(p) != ' ') return;
    for (int q = p + 1; q < position + width; q++) f.at(q) = ' ';
}
void writeAmountIntoDescription(const RecordLines &f, TextField field, int32_t amount) {
    eraseWrittenAmount(f, field);
    f.putAmount(field.position, field.width, amount);
}

// ------------------------------------------------------------ front page

namespace front {
using namespace rec1040A;

// 6a-6e: exemptions.
void exemptionsLines6(TaxReturn &r, const RecordLines &f) {
    f[boxes_6a_6b] = (f.yes(line6a) ? 1 : 0) + (f.yes(line6b) ? 1 : 0);
    r.status(status::line6a) = f.text(line6a);
    r.status(status::line6b) = f.text(line6b);
    f[line6e] = f.sum(line6e_terms);
    r.total(totals::total_exemptions) = f[line6e];
}

// 7: W-2 wages (with Form 2106 reimbursements and Form 4137 tips) and the
// taxable dependent care benefits of Form 2441.
void wagesLine7(TaxReturn &r, const RecordLines &f) {
    f[w2_wages] = add({both(r, totals::wages)});
    f[care_benefits] = r.total(totals::care_benefits_taxable);
    f[line7] = add({f[w2_wages], f[care_benefits]});
    r.total(totals::line7_wages) = f[line7];
}

// 8a, 8b, 9 from Schedule B; 10 is entered and passed to Form 6251.
void interestAndDividendsLines8To10(TaxReturn &r, const RecordLines &f) {
    f[line8a] = r.total(totals::taxable_interest);
    f[line8b] = r.total(totals::tax_exempt_interest);
    f[line9] = r.total(totals::dividends);
    r.total(totals::state_refund) = f[line10];
}

// 12 to 21b: the schedules, forms and worksheets that feed the page.
void carriedIncomeLines12To21(TaxReturn &r, const RecordLines &f) {
    f[line12] = add({both(r, totals::sched_c_net)});
    f[line13] = r.total(totals::sched_d_result);
    // 14: reported on Schedule D instead when a Schedule D part is stored.
    uint32_t scheduleDParts = PresenceScheduleDShortTerm | PresenceScheduleDLongTerm;
    bool scheduleD = (static_cast<uint32_t>(r.total(totals::presence_bits)) & scheduleDParts) != 0;
    f[line14] = scheduleD ? 0 : r.total(totals::capital_gain_distributions);
    f[line16a] = add({both(r, totals::ira_distributions)});
    f[line16b] = add({both(r, totals::ira_distributions_taxable)});
    // 17a holds the pensions received only when part of them is not taxed;
    // a fully taxable pension goes on 17b alone.
    f[line17b] = r.total(totals::pensions_taxable);
    f[line17a] = r.total(totals::pensions) == f[line17b] ? 0 : r.total(totals::pensions);
    f[line18] = r.total(totals::sched_e_result);
    f[line19] = add({both(r, totals::sched_f_net)});
    // 21a only when part of the benefits is taxable.
    f[line21a] = r.total(totals::ss_benefits_taxable) != 0 ? r.total(totals::ss_benefits) : 0;
    f[line21b] = r.total(totals::ss_benefits_taxable);
}

// 22: other income with its description from the other-income worksheet.
void otherIncomeLine22(TaxReturn &r, const RecordLines &f) {
    f.text(line21a_marker) = r.status(status::line21a_marker);
    for (int i = 0; i < line22_description.width; i++)
        f.at(line22_description.position + i) = r.status(status::other_income_description[i]);
    f[line22] = r.total(totals::other_income);
}

// 23: total income. The social security benefits worksheet gets the same
// total without 21b and with the tax-exempt interest of 8b.
void totalIncomeLine23(TaxReturn &r, const RecordLines &f) {
    int64_t s = int64_t{f.sum(income_lines)} + f[line14] + f[line16b] + f[line22];
    f[line23] = add({s, f[line21b]});
    r.total(totals::income_for_ss_benefits) = add({s, f[line8b]});
    r.total(totals::total_income) = f[line23];
}

// 24a, 24b from the IRA worksheet, 25 one-half of the self-employment tax,
// 27 Keogh and SEP for both persons.
void adjustmentsLines24To28(TaxReturn &r, const RecordLines &f) {
    f[line24a] = r.total(totals::ira_deduction[person::taxpayer]);
    f[line24b] = r.total(totals::ira_deduction[person::spouse]);
    f[performing_artist] = add({both(r, totals::performing_artist)});
    f[line25] = applyRate(500, add({both(r, totals::se_tax)}));
    for (int p = 0; p < keogh.count; p++) r.total(totals::keogh[p]) = f[keogh[p]];
    f[line27] = add({f[keogh[person::taxpayer]], f[keogh[person::spouse]]});
    r.total(totals::early_withdrawal_penalty) = f[line28];
}

// Beside line 30: "QPA" and the performing artist's Form 2106 expenses with
// the other adjustments, written at the right end of the description.
constexpr char Qpa[] = "QPA";
void writtenBesideLine30(TaxReturn &r, const RecordLines &f) {
    bool qpa = textIs(f, line30_description, Qpa);
    if (f[performing_artist] == 0) {
        if (qpa) f.putText(line30_description, "");
    } else if (qpa || f.blank(line30_description, sizeof Qpa - 1)) {
        f.putText(line30_description, Qpa);
    } else {
        addDiagnostic(r, diag::no_room_for_qpa);  // the user's description stays
    }
    f[line30_written] = add({f[performing_artist], f[other_adjustments]});
    writeAmountIntoDescription(f, line30_description, f[line30_written]);
}

// 30 total adjustments, 31 adjusted gross income.
void adjustedGrossIncomeLines30And31(TaxReturn &r, const RecordLines &f) {
    f[line30] = add({f.sum(line30_terms), f[line25]});
    f[line31] = subtract(f[line23], f[line30]);
    // The IRA worksheet's adjustments other than the IRA deductions.
    r.total(totals::other_adjustments) = add({f.sum(other_adjustment_terms), f[line25]});
    r.total(totals::agi) = f[line31];
}

}  // namespace front

void recalcFrontPage(TaxReturn &r, const RecordLines &f) {
    front::exemptionsLines6(r, f);
    front::wagesLine7(r, f);
    front::interestAndDividendsLines8To10(r, f);
    front::carriedIncomeLines12To21(r, f);
    front::otherIncomeLine22(r, f);
    front::totalIncomeLine23(r, f);
    front::adjustmentsLines24To28(r, f);
    front::writtenBesideLine30(r, f);
    front::adjustedGrossIncomeLines30And31(r, f);
}

// ------------------------------------------------------------- back page

const Form1040Year &year() { return Year1993; }

// The filing status as a table index; a value outside 0-4 counts as single.
int statusIndex(const TaxReturn &r) {
    int i = r.filing.statusIndex;
    return i >= 0 && i < Statuses ? i : 0;
}

namespace back {
using namespace rec1040B;

// 33a: the boxes of the spouse count on a joint or separate return and for
// a qualifying widow(er), not for a single person or head of household.
int boxesLine33a(TaxReturn &r, const RecordLines &f) {
    // Your own boxes come before the spouse's.
    int boxes = statusIndex(r) == 0 || statusIndex(r) == 3 ? box33a::spouse_65 : line33a.count;
    int n = 0;
    for (int i = 0; i < boxes; i++) n += f.yes(line33a[i]) ? 1 : 0;
    return n;
}

// 33b against 6a: a dependent of another cannot claim himself.
void dependencyChecks33b(TaxReturn &r, const RecordLines &f) {
    bool dependent = f.yes(line33b), self = r.status(status::line6a) == 'Y';
    if (dependent && self) addDiagnostic(r, diag::self_and_dependent);
    if (!dependent && !self) addDiagnostic(r, diag::neither_6a_nor_33b);
}

// Standard deduction: basic plus the additional amount per box on 33a; for a
// dependent the basic part is his earned income, at least 600 and at most
// the basic amount; none with 33c checked.
void standardDeduction(TaxReturn &r, const RecordLines &f) {
    const Form1040Year &y = year();
    int32_t basic = y.basicStandard[statusIndex(r)];
    int32_t additional = y.additionalStandard[statusIndex(r)] * f[line33a_count];
    if (f.yes(line33c)) return;
    if (!f.yes(line33b)) {
        f[standard] = basic + additional;
        return;
    }
    f[earned_from_forms] = subtract(add({r.total(totals::line7_wages), both(r, totals::sched_c_net), both(r, totals::sched_f_net)}),
                                    applyRate(500, add({both(r, totals::se_tax)})));
    f[earned_total] = add({f[earned_from_forms], f[earned_other]});
    f[standard] = minAmount(maxAmount(f[earned_total], y.dependentMinimumStandard), basic) + additional;
}

// 34: the larger deduction, or the itemized deductions when asked for.
void deductionLine34(TaxReturn &r, const RecordLines &f) {
    bool itemize = (f[itemized] > 0 && f[itemized] > f[standard]) || f.yes(itemize_anyway);
    r.status(status::itemizing) = itemize ? 'Y' : 'N';
    f[line34] = itemize ? f[itemized] : f[standard];
    f.text(itemizing) = r.status(status::itemizing);
    r.total(totals::standard_deduction) = f[standard];
}

// 35 to 37: taxable income.
void taxableIncomeLines35To37(TaxReturn &r, const RecordLines &f) {
    f[line35] = subtract(f[line32], f[line34]);
    r.total(totals::line35) = f[line35];
    f[line36] = exemptionAmount(r);
    r.total(totals::line35_less_exemptions) = subtract(f[line35], f[line36]);
    f[line37] = notNegative(subtract(f[line35], f[line36]));
}

// 38: the tax of Form 8615, of the Schedule D worksheet, or of the Tax Table
// or Tax Rate Schedules, with its box ticked.
void taxLine38(TaxReturn &r, const RecordLines &f) {
    f[line38] = 0;
    f[form8615_tax] = r.total(totals::form8615_tax);
    for (int i = 0; i < line38_method.count; i++) f.putText(line38_method[i], "");
    if (r.total(totals::form8615_tax) != 0) {
        f[line38] = r.total(totals::form8615_tax);
        f.text(line38_method[method::form8615]) = 'Y';
    } else if (r.status(status::sched_d_worksheet_tax) == 'Y') {
        f[line38] = r.total(totals::sched_d_worksheet_tax);
        f.text(line38_method[method::capital_gain_worksheet]) = 'Y';
    } else {
        f[line38] = taxFromTable(f[line37], r.total(totals::filing_status));
        bool schedules = f[line37] >= year().rateSchedulesFrom;
        f.text(line38_method[schedules ? method::rate_schedules : method::tax_table]) = 'Y';
    }
}

// 39 additional taxes (Forms 4970, 4972), 40 their sum with 38 and Form 8814.
void taxLines39And40(TaxReturn &r, const RecordLines &f) {
    r.total(totals::tax_with_form8814) = add({f[line38], f[form8814]});
    f[line39] = add({f[form4970], f[form4972]});
    r.total(totals::form4970_tax) = f[form4970];
    f[line40] = add({f[line38], f[form8814], f[line39]});
    r.total(totals::line40_tax) = f[line40];
}

// 41 to 46: credits.
void creditsLines41To46(TaxReturn &r, const RecordLines &f) {
    f.putText(amt_41, r.status(status::care_credit_limited) == 'Y' ? "AMT" : "");
    f.putText(amt_42, r.status(status::sched_r_credit_limited) == 'Y' ? "AMT" : "");
    f[line41] = r.total(totals::care_credit);
    f[line42] = r.total(totals::sched_r_credit);
    r.total(totals::foreign_tax_credit) = f[line43];
    f[line44] = f.sum(line44_terms);
    f[line45] = f.sum(line45_terms);
    f[line46] = notNegative(subtract(f[line40], f[line45]));
    r.total(totals::line46_tax) = f[line46];
}

// 47 to 53: other taxes and the total tax.
void otherTaxesLines47To53(TaxReturn &r, const RecordLines &f) {
    f[line47] = add({both(r, totals::se_tax)});
    f[line48] = r.total(totals::amt);
    f[line49] = f.sum(line49_terms);
    r.total(totals::recapture_taxes) = f[line49];
    f[form4137_tax] = add({both(r, totals::tip_ss_tax), both(r, totals::tip_medicare_tax)});
    f[line50] = add({f[form4137_tax], f[other_tip_tax]});
    f[line52] = add({both(r, totals::advance_eic)});
    writeAmountIntoDescription(f, line53_description, f[other_tax]);
    f[line53] = add({f.sum(line53_terms), f[line52], f[other_tax]});
    r.total(totals::total_tax) = f[line53];
}

// 54 to 60: payments.
void paymentsLines54To60(TaxReturn &r, const RecordLines &f) {
    f[w2_withheld] = add({both(r, totals::fed_withheld)});
    r.total(totals::form1099_withheld) = f[other_withheld];
    f[line54] = add({f[w2_withheld], f[other_withheld]});
    f[line56] = r.total(totals::eic);
    f[line58a] = r.total(totals::excess_ss_withheld);
    f[line59] = add({f[form2439], f[form4136]});
    r.total(totals::form4136_credit) = f[form4136];
    f[line60] = f.sum(line60_terms);
    r.total(totals::total_payments) = f[line60];
}

// 61 to 65: the overpayment, refunded or applied to 1994, or the amount owed
// (the estimated tax penalty of 65 is part of it).
void refundOrAmountOwedLines61To65(TaxReturn &r, const RecordLines &f) {
    f.clear(refund_lines);
    int64_t balance = int64_t{f[line53]} + f[line65] - f[line60];
    if (balance < 0) {
        int64_t request = f[apply_request];
        f[line61] = clampAmount(-balance);
        f[line62] = notNegative(subtract(f[line61], request < 0 ? -request : request));
        f[line63] = subtract(f[line61], f[line62]);
        r.total(totals::applied_to_1994) = f[line63];
    } else {
        f[line64] = clampAmount(balance);
        r.total(totals::applied_to_1994) = 0;
    }
    r.total(totals::balance_due) = subtract(f[line64], f[line62]);
}

void recalc(TaxReturn &r, const RecordLines &f) {
    f[line32] = r.total(totals::agi);
    f[line33a_count] = boxesLine33a(r, f);
    dependencyChecks33b(r, f);
    f[itemized] = r.total(totals::itemized_deductions);
    f[earned_total] = f[earned_from_forms] = f[standard] = 0;
    f[unused] = 0;
    standardDeduction(r, f);
    deductionLine34(r, f);
    taxableIncomeLines35To37(r, f);
    taxLine38(r, f);
    taxLines39And40(r, f);
    creditsLines41To46(r, f);
    otherTaxesLines47To53(r, f);
    paymentsLines54To60(r, f);
    refundOrAmountOwedLines61To65(r, f);
}

}  // namespace back

void recalcBackPage(TaxReturn &r, const RecordLines &f) {
    back::recalc(r, f);
}

}  // namespace

// -------------------------------------------------------- tax computation

int32_t taxFromTable(int32_t income, int status) {
    const Form1040Year &y = year();
    if (income < 5) return 0;
    if (income < 15) return 2;
    if (income < 25) return 3;
    // The amount taxed, in cents: the midpoint of the income's Tax Table row,
    // or the income itself on the schedules.
    int64_t x;
    if (income < y.tableRowNarrowBelow)
        x = int64_t{income / y.tableRowNarrow} * y.tableRowNarrow * 100 + y.tableRowNarrow * 50;
    else if (income < y.rateSchedulesFrom)
        x = int64_t{income / y.tableRowWide} * y.tableRowWide * 100 + y.tableRowWide * 50;
    else
        x = int64_t{income} * 100;
    int index = status >= 1 && status <= Statuses ? status - 1 : 0;
    const TaxSchedule &schedule = y.schedules[y.scheduleOfStatus[index]];
    int b = Brackets - 1;
    while (b > 0 && schedule[b].fromCents > x) b--;
    // Rate in tenths of a percent on the part above the bound, rounded to
    // the cent (halves up; all figures are positive here).
    int64_t over = schedule[b].rate * (x - schedule[b].fromCents);
    int64_t cents = schedule[b].baseCents + (over + 500) / 1000;
    return clampAmount((cents + 50) / 100);
}

int32_t exemptionAmount(const TaxReturn &r) {
    const Form1040Year &y = year();
    int32_t amount = clampAmount(int64_t{y.exemption} * r.total(totals::total_exemptions));
    int64_t over = int64_t{r.total(totals::agi)} - y.phaseOutFrom[statusIndex(r)];
    if (over <= 0) return amount;
    int64_t step = r.filing.separate ? y.phaseOutStepSeparate : y.phaseOutStep;
    int64_t steps = (over + step - 1) / step;
    // 100 % or more takes the whole amount; the cap keeps the product small.
    int32_t percent = steps * y.phaseOutPercentPerStep >= 100 ? 100 : static_cast<int32_t>(steps * y.phaseOutPercentPerStep);
    return notNegative(subtract(amount, mulDivRound(amount, percent, 100)));
}

// ----------------------------------------------------------------- handlers

uint16_t f1040FrontHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE FRONT PAGE OF 1040";
        return 1;
    case EV_RECALC: {
        RecordLines f(r.record());
        if (f.usable()) recalcFrontPage(r, f);
        return 1;
    }
    default:
        return 1;
    }
}

uint16_t f1040BackHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE BACK PAGE OF 1040";
        return 1;
    case EV_RECALC: {
        RecordLines f(r.record());
        if (f.usable()) recalcBackPage(r, f);
        return 1;
    }
    default:
        return 1;
    }
}
