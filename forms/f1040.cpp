// Form 1040 for 1993, both pages, with the tax computation. The handlers work
// on the current record (MainRecord on the screens, the second record buffer
// in the complete calculation): whole dollars in numeric slots, text
// positions counted from 1; the Tax Rate Schedules work in cents.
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
#include "storage/records.h"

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

// A form record: every slot and text field of both pages lies in it.
bool recordUsable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= RecordSlots && CurrentRecord->stringSize >= RecordTextSize;
}

int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
char &text(int position) { return CurrentRecord->strings[position - 1]; }
char &text(TextField f) { return text(f.position); }
bool checked(TextField f) { return text(f) == 'Y'; }
// value, then blanks to the width of the field.
void putText(TextField f, const char *value) {
    size_t length = strlen(value);
    for (int i = 0; i < f.width; i++) text(f.position + i) = static_cast<size_t>(i) < length ? value[i] : ' ';
}
bool textIs(TextField f, const char *value) { return memcmp(&text(f), value, strlen(value)) == 0; }
bool blank(TextField f) {
    for (int i = 0; i < f.width; i++)
        if (text(f.position + i) != ' ') return false;
    return true;
}

// Sums and differences of amounts in 64 bits, stored within 32 bits.
int32_t add(std::initializer_list<int64_t> amounts) {
    int64_t sum = 0;
    for (int64_t a : amounts) sum += a;
    return clampAmount(sum);
}
int32_t subtract(int64_t a, int64_t b) { return clampAmount(a - b); }
int32_t rt(int i) { return ReturnTotals[i]; }
// The taxpayer's and the spouse's total of a pair, together, for add().
int64_t both(const SlotRun &pair) { return int64_t{rt(pair[person::taxpayer])} + rt(pair[person::spouse]); }

bool isDigitOrComma(char c) { return (c >= '0' && c <= '9') || c == ','; }

// The amount that putAmountText wrote at the right end of a description
// (" 1,234." or " (1,234.)") is blanked before the new one is written, so a
// shorter new amount leaves no digits of the old one and an amount back to
// 0 disappears. Only a run that ends the field, reads as such an amount and
// stands after a blank (or fills the field) is taken.
void eraseWrittenAmount(TextField f) {
    int position = f.position, width = f.width;
    int p = position + width - 1;
    if (text(p) == ')') p--;
    if (p < position || text(p) != '.') return;
    p--;
    int digitsEnd = p;
    while (p >= position && isDigitOrComma(text(p))) p--;
    if (p == digitsEnd) return;  // no digits
    if (p >= position && text(p) == '(') p--;
    if (p >= position && text(p) != ' ') return;
    for (int q = p + 1; q < position + width; q++) text(q) = ' ';
}
void writeAmountIntoDescription(TextField f, int32_t amount) {
    eraseWrittenAmount(f);
    putAmountText(f.position, f.width, amount);
}

// ------------------------------------------------------------ front page

namespace front {
using namespace rec1040A;

// 6a-6e: exemptions.
void exemptionsLines6() {
    slot(boxes_6a_6b) = (checked(line6a) ? 1 : 0) + (checked(line6b) ? 1 : 0);
    ReturnStatus[status::line6a] = text(line6a);
    ReturnStatus[status::line6b] = text(line6b);
    slot(line6e) = sumSlots(line6e_terms);
    ReturnTotals[totals::total_exemptions] = slot(line6e);
}

// 7: W-2 wages (with Form 2106 reimbursements and Form 4137 tips) and the
// taxable dependent care benefits of Form 2441.
void wagesLine7() {
    slot(w2_wages) = add({both(totals::wages)});
    slot(care_benefits) = rt(totals::care_benefits_taxable);
    slot(line7) = add({slot(w2_wages), slot(care_benefits)});
    ReturnTotals[totals::line7_wages] = slot(line7);
}

// 8a, 8b, 9 from Schedule B; 10 is entered and passed to Form 6251.
void interestAndDividendsLines8To10() {
    slot(line8a) = rt(totals::taxable_interest);
    slot(line8b) = rt(totals::tax_exempt_interest);
    slot(line9) = rt(totals::dividends);
    ReturnTotals[totals::state_refund] = slot(line10);
}

// 12 to 21b: the schedules, forms and worksheets that feed the page.
void carriedIncomeLines12To21() {
    slot(line12) = add({both(totals::sched_c_net)});
    slot(line13) = rt(totals::sched_d_result);
    // 14: reported on Schedule D instead when a Schedule D part is stored.
    uint32_t scheduleDParts = PresenceScheduleDShortTerm | PresenceScheduleDLongTerm;
    bool scheduleD = (static_cast<uint32_t>(rt(totals::presence_bits)) & scheduleDParts) != 0;
    slot(line14) = scheduleD ? 0 : rt(totals::capital_gain_distributions);
    slot(line16a) = add({both(totals::ira_distributions)});
    slot(line16b) = add({both(totals::ira_distributions_taxable)});
    slot(line17a) = rt(totals::pensions);
    slot(line17b) = rt(totals::pensions_taxable);
    slot(line18) = rt(totals::sched_e_result);
    slot(line19) = add({both(totals::sched_f_net)});
    // 21a only when part of the benefits is taxable.
    slot(line21a) = rt(totals::ss_benefits_taxable) != 0 ? rt(totals::ss_benefits) : 0;
    slot(line21b) = rt(totals::ss_benefits_taxable);
}

// 22: other income with its description from the other-income worksheet.
void otherIncomeLine22() {
    text(line21a_marker) = ReturnStatus[status::line21a_marker];
    for (int i = 0; i < line22_description.width; i++)
        text(line22_description.position + i) = ReturnStatus[status::other_income_description[i]];
    slot(line22) = rt(totals::other_income);
}

// 23: total income. The social security benefits worksheet gets the same
// total without 21b and with the tax-exempt interest of 8b.
void totalIncomeLine23() {
    int64_t s = int64_t{sumSlots(income_lines)} + slot(line14) + slot(line16b) + slot(line22);
    slot(line23) = add({s, slot(line21b)});
    ReturnTotals[totals::income_for_ss_benefits] = add({s, slot(line8b)});
    ReturnTotals[totals::total_income] = slot(line23);
}

// 24a, 24b from the IRA worksheet, 25 one-half of the self-employment tax,
// 27 Keogh and SEP for both persons.
void adjustmentsLines24To28() {
    slot(line24a) = rt(totals::ira_deduction[person::taxpayer]);
    slot(line24b) = rt(totals::ira_deduction[person::spouse]);
    slot(performing_artist) = add({both(totals::performing_artist)});
    slot(line25) = applyRate(500, add({both(totals::se_tax)}));
    for (int p = 0; p < keogh.count; p++) ReturnTotals[totals::keogh[p]] = slot(keogh[p]);
    slot(line27) = add({slot(keogh[person::taxpayer]), slot(keogh[person::spouse])});
    ReturnTotals[totals::early_withdrawal_penalty] = slot(line28);
}

// Beside line 30: "QPA" and the performing artist's Form 2106 expenses with
// the other adjustments, written at the right end of the description.
constexpr char Qpa[] = "QPA";
void writtenBesideLine30() {
    bool qpa = textIs(line30_description, Qpa);
    if (slot(performing_artist) == 0) {
        if (qpa) putText(line30_description, "");
    } else if (qpa || blank(TextField{line30_description.position, sizeof Qpa - 1})) {
        putText(line30_description, Qpa);
    } else {
        addDiagnostic(diag::no_room_for_qpa);  // the user's description stays
    }
    slot(line30_written) = add({slot(performing_artist), slot(other_adjustments)});
    writeAmountIntoDescription(line30_description, slot(line30_written));
}

// 30 total adjustments, 31 adjusted gross income.
void adjustedGrossIncomeLines30And31() {
    slot(line30) = add({sumSlots(line30_terms), slot(line25)});
    slot(line31) = subtract(slot(line23), slot(line30));
    // The IRA worksheet's adjustments other than the IRA deductions.
    ReturnTotals[totals::other_adjustments] = add({sumSlots(other_adjustment_terms), slot(line25)});
    ReturnTotals[totals::agi] = slot(line31);
}

}  // namespace front

void recalcFrontPage() {
    if (!recordUsable()) return;
    front::exemptionsLines6();
    front::wagesLine7();
    front::interestAndDividendsLines8To10();
    front::carriedIncomeLines12To21();
    front::otherIncomeLine22();
    front::totalIncomeLine23();
    front::adjustmentsLines24To28();
    front::writtenBesideLine30();
    front::adjustedGrossIncomeLines30And31();
}

// ------------------------------------------------------------- back page

const Form1040Year &year() { return Year1993; }

// The filing status as a table index; a value outside 0-4 counts as single.
int statusIndex() { return StatusIndex >= 0 && StatusIndex < Statuses ? StatusIndex : 0; }

namespace back {
using namespace rec1040B;

// 33a: the boxes of the spouse count on a joint or separate return and for
// a qualifying widow(er), not for a single person or head of household.
int boxesLine33a() {
    // Your own boxes come before the spouse's.
    int boxes = statusIndex() == 0 || statusIndex() == 3 ? box33a::spouse_65 : line33a.count;
    int n = 0;
    for (int i = 0; i < boxes; i++) n += checked(line33a[i]) ? 1 : 0;
    return n;
}

// 33b against 6a: a dependent of another cannot claim himself.
void dependencyChecks33b() {
    bool dependent = checked(line33b), self = ReturnStatus[status::line6a] == 'Y';
    if (dependent && self) addDiagnostic(diag::self_and_dependent);
    if (!dependent && !self) addDiagnostic(diag::neither_6a_nor_33b);
}

// Standard deduction: basic plus the additional amount per box on 33a; for a
// dependent the basic part is his earned income, at least 600 and at most
// the basic amount; none with 33c checked.
void standardDeduction() {
    const Form1040Year &y = year();
    int32_t basic = y.basicStandard[statusIndex()];
    int32_t additional = y.additionalStandard[statusIndex()] * slot(line33a_count);
    if (checked(line33c)) return;
    if (!checked(line33b)) {
        slot(standard) = basic + additional;
        return;
    }
    slot(earned_from_forms) = subtract(add({rt(totals::line7_wages), both(totals::sched_c_net), both(totals::sched_f_net)}),
                                       applyRate(500, add({both(totals::se_tax)})));
    slot(earned_total) = add({slot(earned_from_forms), slot(earned_other)});
    slot(standard) = minAmount(maxAmount(slot(earned_total), y.dependentMinimumStandard), basic) + additional;
}

// 34: the larger deduction, or the itemized deductions when asked for.
void deductionLine34() {
    bool itemize = (slot(itemized) > 0 && slot(itemized) > slot(standard)) || checked(itemize_anyway);
    ReturnStatus[status::itemizing] = itemize ? 'Y' : 'N';
    slot(line34) = itemize ? slot(itemized) : slot(standard);
    text(itemizing) = ReturnStatus[status::itemizing];
    ReturnTotals[totals::standard_deduction] = slot(standard);
}

// 35 to 37: taxable income.
void taxableIncomeLines35To37() {
    slot(line35) = subtract(slot(line32), slot(line34));
    ReturnTotals[totals::line35] = slot(line35);
    slot(line36) = exemptionAmount();
    ReturnTotals[totals::line35_less_exemptions] = subtract(slot(line35), slot(line36));
    slot(line37) = notNegative(subtract(slot(line35), slot(line36)));
}

// 38: the tax of Form 8615, of the Schedule D worksheet, or of the Tax Table
// or Tax Rate Schedules, with its box ticked.
void taxLine38() {
    slot(line38) = 0;
    slot(form8615_tax) = rt(totals::form8615_tax);
    for (int i = 0; i < line38_method.count; i++) putText(line38_method[i], "");
    if (rt(totals::form8615_tax) != 0) {
        slot(line38) = rt(totals::form8615_tax);
        text(line38_method[method::form8615]) = 'Y';
    } else if (ReturnStatus[status::sched_d_worksheet_tax] == 'Y') {
        slot(line38) = rt(totals::sched_d_worksheet_tax);
        text(line38_method[method::capital_gain_worksheet]) = 'Y';
    } else {
        slot(line38) = taxFromTable(slot(line37), rt(totals::filing_status));
        bool schedules = slot(line37) >= year().rateSchedulesFrom;
        text(line38_method[schedules ? method::rate_schedules : method::tax_table]) = 'Y';
    }
}

// 39 additional taxes (Forms 4970, 4972), 40 their sum with 38 and Form 8814.
void taxLines39And40() {
    ReturnTotals[totals::tax_with_form8814] = add({slot(line38), slot(form8814)});
    slot(line39) = add({slot(form4970), slot(form4972)});
    ReturnTotals[totals::form4970_tax] = slot(form4970);
    slot(line40) = add({slot(line38), slot(form8814), slot(line39)});
    ReturnTotals[totals::line40_tax] = slot(line40);
}

// 41 to 46: credits.
void creditsLines41To46() {
    putText(amt_41, ReturnStatus[status::care_credit_limited] == 'Y' ? "AMT" : "");
    putText(amt_42, ReturnStatus[status::sched_r_credit_limited] == 'Y' ? "AMT" : "");
    slot(line41) = rt(totals::care_credit);
    slot(line42) = rt(totals::sched_r_credit);
    ReturnTotals[totals::foreign_tax_credit] = slot(line43);
    slot(line44) = sumSlots(line44_terms);
    slot(line45) = sumSlots(line45_terms);
    slot(line46) = notNegative(subtract(slot(line40), slot(line45)));
    ReturnTotals[totals::line46_tax] = slot(line46);
}

// 47 to 53: other taxes and the total tax.
void otherTaxesLines47To53() {
    slot(line47) = add({both(totals::se_tax)});
    slot(line48) = rt(totals::amt);
    slot(line49) = sumSlots(line49_terms);
    ReturnTotals[totals::recapture_taxes] = slot(line49);
    slot(form4137_tax) = add({both(totals::tip_ss_tax), both(totals::tip_medicare_tax)});
    slot(line50) = add({slot(form4137_tax), slot(other_tip_tax)});
    slot(line52) = add({both(totals::advance_eic)});
    writeAmountIntoDescription(line53_description, slot(other_tax));
    slot(line53) = add({sumSlots(line53_terms), slot(line52), slot(other_tax)});
    ReturnTotals[totals::total_tax] = slot(line53);
}

// 54 to 60: payments.
void paymentsLines54To60() {
    slot(w2_withheld) = add({both(totals::fed_withheld)});
    ReturnTotals[totals::form1099_withheld] = slot(other_withheld);
    slot(line54) = add({slot(w2_withheld), slot(other_withheld)});
    slot(line56) = rt(totals::eic);
    slot(line58a) = rt(totals::excess_ss_withheld);
    slot(line59) = add({slot(form2439), slot(form4136)});
    ReturnTotals[totals::form4136_credit] = slot(form4136);
    slot(line60) = sumSlots(line60_terms);
    ReturnTotals[totals::total_payments] = slot(line60);
}

// 61 to 65: the overpayment, refunded or applied to 1994, or the amount owed
// (the estimated tax penalty of 65 is part of it).
void refundOrAmountOwedLines61To65() {
    clearSlots(refund_lines);
    int64_t balance = int64_t{slot(line53)} + slot(line65) - slot(line60);
    if (balance < 0) {
        int64_t request = slot(apply_request);
        slot(line61) = clampAmount(-balance);
        slot(line62) = notNegative(subtract(slot(line61), request < 0 ? -request : request));
        slot(line63) = subtract(slot(line61), slot(line62));
        ReturnTotals[totals::applied_to_1994] = slot(line63);
    } else {
        slot(line64) = clampAmount(balance);
        ReturnTotals[totals::applied_to_1994] = 0;
    }
    ReturnTotals[totals::balance_due] = subtract(slot(line64), slot(line62));
}

void recalc() {
    slot(line32) = rt(totals::agi);
    slot(line33a_count) = boxesLine33a();
    dependencyChecks33b();
    slot(itemized) = rt(totals::itemized_deductions);
    slot(earned_total) = slot(earned_from_forms) = slot(standard) = 0;
    slot(unused) = 0;
    standardDeduction();
    deductionLine34();
    taxableIncomeLines35To37();
    taxLine38();
    taxLines39And40();
    creditsLines41To46();
    otherTaxesLines47To53();
    paymentsLines54To60();
    refundOrAmountOwedLines61To65();
}

}  // namespace back

void recalcBackPage() {
    if (recordUsable()) back::recalc();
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

int32_t exemptionAmount() {
    const Form1040Year &y = year();
    int32_t amount = clampAmount(int64_t{y.exemption} * ReturnTotals[totals::total_exemptions]);
    int64_t over = int64_t{ReturnTotals[totals::agi]} - y.phaseOutFrom[statusIndex()];
    if (over <= 0) return amount;
    int64_t step = Separate ? y.phaseOutStepSeparate : y.phaseOutStep;
    int64_t steps = (over + step - 1) / step;
    // 100 % or more takes the whole amount; the cap keeps the product small.
    int32_t percent = steps * y.phaseOutPercentPerStep >= 100 ? 100 : static_cast<int32_t>(steps * y.phaseOutPercentPerStep);
    return notNegative(subtract(amount, mulDivRound(amount, percent, 100)));
}

// ----------------------------------------------------------------- handlers

uint16_t f1040FrontHandler(uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE FRONT PAGE OF 1040";
        return 1;
    case EV_RECALC:
        recalcFrontPage();
        return 1;
    default:
        return 1;
    }
}

uint16_t f1040BackHandler(uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE BACK PAGE OF 1040";
        return 1;
    case EV_RECALC:
        recalcBackPage();
        return 1;
    default:
        return 1;
    }
}
