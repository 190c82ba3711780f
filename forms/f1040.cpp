// Form 1040 for 1993, both pages, with the tax computation. The handlers work
// on the current record (MainRecord on the screens, the second record buffer
// in the complete calculation): whole dollars in numeric slots, text
// positions counted from 1; the Tax Rate Schedules work in cents.
//
// Record "1040A" (front page; screens E, I, A). Slots are listed in f1040.h.
// Text positions, stored in every return file, must not change:
//   pos  size  what
//   1    1     6a "Y" yourself                 2    1   6b "Y" spouse
//   3-8  1     under-age-1 box of dependent 1-6 ("Y")
//   9    1     6d "Y"                          11   1   marker beside 21a
//   36   21    line 22 description (copied from ReturnStatus 70-90)
//   73   11    alimony recipient's social security number
//   85   15    line 30 description; the amount of slot 29 at its right end
//   101 + 50k, 17   dependent k+1 (k = 0-5): name
//   119 + 50k, 11   social security number
//   130 + 50k, 8    relationship
//   140 + 50k, 4    months lived in your home
// Example: 6a and 6b "Y", 2 children with you, 1 other dependent: slot 51 = 2,
// slot 52 = 2, slot 54 = 1, slot 59 = 5. Performing-artist expenses of 500
// (slot 22) and other adjustments of 100 (slot 21) with an empty description
// give positions 85-99 "QPA        600." and slot 29 = 600.
//
// Record "1040B" (back page; screens T, C, O, P):
//   pos  size  what
//   1-4  1     33a "Y": you 65, you blind, spouse 65, spouse blind
//   5    1     33b "Y" dependent of another    6    1   33c "Y" no standard deduction
//   7    1     "Y" itemizing, "N" not           8    1   "Y" itemize anyway
//   9-12 1     line 38 method "Y": Tax Table, Tax Rate Schedules,
//              Schedule D worksheet, Form 8615
//   15   1     "Y" some withholding is from Form 1099
//   21   23    line 53 description; the amount of slot 77 at its right end
//   51   3     "AMT" beside line 41             54   3   "AMT" beside line 42
//   57   4     form number of the other credit on line 44
// Example: single, adjusted gross income 30,000, one exemption, standard
// deduction: slot 3 = 3,700, slot 4 = 26,300, slot 5 = 2,350, slot 6 = 23,950,
// slot 7 = 3,840 (Tax Table row 23,950-24,000: 15 % of 22,100 plus 28 % of
// the 1,875 from 22,100 to the midpoint 23,975), position 9 "Y".
#include "forms/f1040.h"

#include <cstring>
#include <initializer_list>

#include "calc/complete.h"
#include "calc/lines.h"
#include "display/number.h"
#include "core/protocol.h"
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

// The record layouts above reach slot 84 and text position 393.
constexpr int SlotsNeeded = 200;

bool recordUsable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= SlotsNeeded && CurrentRecord->stringSize > 400;
}

int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
char &text(int position) { return CurrentRecord->strings[position - 1]; }
bool checked(int position) { return text(position) == 'Y'; }
// value, then blanks to the width.
void putText(int position, int width, const char *value) {
    size_t length = strlen(value);
    for (int i = 0; i < width; i++) text(position + i) = static_cast<size_t>(i) < length ? value[i] : ' ';
}
bool textIs(int position, const char *value) { return memcmp(&text(position), value, strlen(value)) == 0; }
bool blank(int position, int width) {
    for (int i = 0; i < width; i++)
        if (text(position + i) != ' ') return false;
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

bool isDigitOrComma(char c) { return (c >= '0' && c <= '9') || c == ','; }

// The amount that putAmountText wrote at the right end of a description
// (" 1,234." or " (1,234.)") is blanked before the new one is written, so a
// shorter new amount leaves no digits of the old one and an amount back to
// 0 disappears. Only a run that ends the field, reads as such an amount and
// stands after a blank (or fills the field) is taken.
void eraseWrittenAmount(int position, int width) {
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
void writeAmountIntoDescription(int position, int width, int32_t amount) {
    eraseWrittenAmount(position, width);
    putAmountText(position, width, amount);
}

// ------------------------------------------------------------ front page

constexpr int Pos6a = 1, Pos6b = 2, Pos21aMarker = 11;
constexpr int PosLine22Text = 36, Line22TextWidth = 21, StatusLine22Text = 70;
constexpr int PosLine30Text = 85, Line30TextWidth = 15;
constexpr int StatusItemizing = 14, StatusMarker21a = 16, Status6a = 18, Status6b = 19;
constexpr uint32_t ScheduleDParts = 0x10 | 0x20;
constexpr int DiagnosticNoRoomForQpa = 5;

// 6a-6e: exemptions.
void exemptionsLines6() {
    slot(FA_BOXES_6A_6B) = (checked(Pos6a) ? 1 : 0) + (checked(Pos6b) ? 1 : 0);
    ReturnStatus[Status6a] = text(Pos6a);
    ReturnStatus[Status6b] = text(Pos6b);
    slot(FA_LINE6E) = sumSlots(FA_BOXES_6A_6B, FA_OTHER_DEPENDENTS);
    ReturnTotals[RT_TOTAL_EXEMPTIONS] = slot(FA_LINE6E);
}

// 7: W-2 wages (with Form 2106 reimbursements and Form 4137 tips) and the
// taxable dependent care benefits of Form 2441.
void wagesLine7() {
    slot(FA_W2_WAGES) = add({rt(RT_WAGES), rt(RT_WAGES + 1)});
    slot(FA_CARE_BENEFITS) = rt(92);
    slot(FA_LINE7) = add({slot(FA_W2_WAGES), slot(FA_CARE_BENEFITS)});
    ReturnTotals[RT_LINE7_WAGES] = slot(FA_LINE7);
}

// 8a, 8b, 9 from Schedule B; 10 is entered and passed to Form 6251.
void interestAndDividendsLines8To10() {
    slot(FA_LINE8A) = rt(46);
    slot(FA_LINE8B) = rt(47);
    slot(FA_LINE9) = rt(48);
    ReturnTotals[21] = slot(FA_LINE10);
}

// 12 to 21b: the schedules, forms and worksheets that feed the page.
void carriedIncomeLines12To21() {
    slot(FA_LINE12) = add({rt(122), rt(123)});                  // 12 Schedule C
    slot(FA_LINE13) = rt(57);                                   // 13 Schedule D
    bool scheduleD = (static_cast<uint32_t>(rt(45)) & ScheduleDParts) != 0;
    slot(FA_LINE14) = scheduleD ? 0 : rt(49);                   // 14 reported on Schedule D instead
    slot(FA_LINE16A) = add({rt(110), rt(111)});                 // 16a IRA distributions
    slot(FA_LINE16B) = add({rt(112), rt(113)});                 // 16b taxable
    slot(FA_LINE17A) = rt(100);                                 // 17a pensions
    slot(FA_LINE17B) = rt(101);                                 // 17b taxable
    slot(FA_LINE18) = rt(65);                                   // 18 Schedule E
    slot(FA_LINE19) = add({rt(132), rt(133)});                  // 19 Schedule F
    slot(FA_LINE21A) = rt(103) != 0 ? rt(102) : 0;              // 21a only when part is taxable
    slot(FA_LINE21B) = rt(103);                                 // 21b
}

// 22: other income with its description from the other-income worksheet.
void otherIncomeLine22() {
    text(Pos21aMarker) = ReturnStatus[StatusMarker21a];
    for (int i = 0; i < Line22TextWidth; i++) text(PosLine22Text + i) = ReturnStatus[StatusLine22Text + i];
    slot(FA_LINE22) = rt(15);
}

// 23: total income. The social security benefits worksheet gets the same
// total without 21b and with the tax-exempt interest of 8b.
void totalIncomeLine23() {
    int64_t s = int64_t{sumSlots(FA_LINE7, FA_LINE20)} + slot(FA_LINE14) + slot(FA_LINE16B) + slot(FA_LINE22);
    slot(FA_LINE23) = add({s, slot(FA_LINE21B)});
    ReturnTotals[18] = add({s, slot(FA_LINE8B)});
    ReturnTotals[RT_TOTAL_INCOME] = slot(FA_LINE23);
}

// 24a, 24b from the IRA worksheet, 25 one-half of the self-employment tax,
// 27 Keogh and SEP for both persons.
void adjustmentsLines24To28() {
    slot(FA_LINE24A) = rt(104);
    slot(FA_LINE24B) = rt(105);
    slot(FA_PERFORMING_ARTIST) = add({rt(78), rt(79)});
    slot(FA_LINE25) = applyRate(500, add({rt(74), rt(75)}));
    ReturnTotals[23] = slot(FA_KEOGH_TAXPAYER);
    ReturnTotals[24] = slot(FA_KEOGH_SPOUSE);
    slot(FA_LINE27) = add({slot(FA_KEOGH_TAXPAYER), slot(FA_KEOGH_SPOUSE)});
    ReturnTotals[33] = slot(FA_LINE28);
}

// Beside line 30: "QPA" and the performing artist's Form 2106 expenses with
// the other adjustments, written at the right end of the description.
void writtenBesideLine30() {
    bool qpa = textIs(PosLine30Text, "QPA");
    if (slot(FA_PERFORMING_ARTIST) == 0) {
        if (qpa) putText(PosLine30Text, Line30TextWidth, "");
    } else if (qpa || blank(PosLine30Text, 3)) {
        putText(PosLine30Text, Line30TextWidth, "QPA");
    } else {
        addDiagnostic(DiagnosticNoRoomForQpa);  // the user's description stays
    }
    slot(FA_LINE30_WRITTEN) = add({slot(FA_PERFORMING_ARTIST), slot(FA_OTHER_ADJUSTMENTS)});
    writeAmountIntoDescription(PosLine30Text, Line30TextWidth, slot(FA_LINE30_WRITTEN));
}

// 30 total adjustments, 31 adjusted gross income.
void adjustedGrossIncomeLines30And31() {
    slot(FA_LINE30) = add({sumSlots(FA_LINE24A, FA_LINE30_WRITTEN), slot(FA_LINE25)});
    slot(FA_LINE31) = subtract(slot(FA_LINE23), slot(FA_LINE30));
    // The IRA worksheet's adjustments other than the IRA deductions.
    ReturnTotals[19] = add({sumSlots(FA_LINE26, FA_LINE30_WRITTEN), slot(FA_LINE25)});
    ReturnTotals[RT_AGI] = slot(FA_LINE31);
}

void recalcFrontPage() {
    if (!recordUsable()) return;
    exemptionsLines6();
    wagesLine7();
    interestAndDividendsLines8To10();
    carriedIncomeLines12To21();
    otherIncomeLine22();
    totalIncomeLine23();
    adjustmentsLines24To28();
    writtenBesideLine30();
    adjustedGrossIncomeLines30And31();
}

// ------------------------------------------------------------- back page

constexpr int Pos33a = 1, Pos33b = 5, Pos33c = 6, PosItemizing = 7, PosItemizeAnyway = 8;
constexpr int PosTaxTable = 9, PosRateSchedules = 10, PosScheduleD = 11, PosForm8615 = 12;
constexpr int PosLine53Text = 21, Line53TextWidth = 23;
constexpr int PosAmt41 = 51, PosAmt42 = 54;
constexpr int StatusScheduleDTax = 12, StatusAmt2441 = 15, StatusAmtScheduleR = 17;
constexpr int DiagnosticSelfAndDependent = 23, DiagnosticNeither6aNor33b = 27;

const Form1040Year &year() { return Year1993; }

// The filing status as a table index; a value outside 0-4 counts as single.
int statusIndex() { return StatusIndex >= 0 && StatusIndex < Statuses ? StatusIndex : 0; }

// 33a: the boxes of the spouse count on a joint or separate return and for
// a qualifying widow(er), not for a single person or head of household.
int boxesLine33a() {
    int boxes = statusIndex() == 0 || statusIndex() == 3 ? 2 : 4;
    int n = 0;
    for (int i = 0; i < boxes; i++) n += checked(Pos33a + i) ? 1 : 0;
    return n;
}

// 33b against 6a: a dependent of another cannot claim himself.
void dependencyChecks33b() {
    bool dependent = checked(Pos33b), self = ReturnStatus[Status6a] == 'Y';
    if (dependent && self) addDiagnostic(DiagnosticSelfAndDependent);
    if (!dependent && !self) addDiagnostic(DiagnosticNeither6aNor33b);
}

// Standard deduction: basic plus the additional amount per box on 33a; for a
// dependent the basic part is his earned income, at least 600 and at most
// the basic amount; none with 33c checked.
void standardDeduction() {
    const Form1040Year &y = year();
    int32_t basic = y.basicStandard[statusIndex()];
    int32_t additional = y.additionalStandard[statusIndex()] * slot(FB_LINE33A);
    if (checked(Pos33c)) return;
    if (!checked(Pos33b)) {
        slot(FB_STANDARD) = basic + additional;
        return;
    }
    slot(FB_EARNED_FORMS) = subtract(add({rt(RT_LINE7_WAGES), rt(122), rt(123), rt(132), rt(133)}),
                                     applyRate(500, add({rt(74), rt(75)})));
    slot(FB_EARNED_TOTAL) = add({slot(FB_EARNED_FORMS), slot(FB_EARNED_OTHER)});
    slot(FB_STANDARD) = minAmount(maxAmount(slot(FB_EARNED_TOTAL), y.dependentMinimumStandard), basic) + additional;
}

// 34: the larger deduction, or the itemized deductions when asked for.
void deductionLine34() {
    bool itemize = (slot(FB_ITEMIZED) > 0 && slot(FB_ITEMIZED) > slot(FB_STANDARD)) || checked(PosItemizeAnyway);
    ReturnStatus[StatusItemizing] = itemize ? 'Y' : 'N';
    slot(FB_LINE34) = itemize ? slot(FB_ITEMIZED) : slot(FB_STANDARD);
    text(PosItemizing) = ReturnStatus[StatusItemizing];
    ReturnTotals[28] = slot(FB_STANDARD);
}

// 35 to 37: taxable income.
void taxableIncomeLines35To37() {
    slot(FB_LINE35) = subtract(slot(FB_LINE32), slot(FB_LINE34));
    ReturnTotals[36] = slot(FB_LINE35);
    slot(FB_LINE36) = exemptionAmount();
    ReturnTotals[29] = subtract(slot(FB_LINE35), slot(FB_LINE36));
    slot(FB_LINE37) = notNegative(subtract(slot(FB_LINE35), slot(FB_LINE36)));
}

// 38: the tax of Form 8615, of the Schedule D worksheet, or of the Tax Table
// or Tax Rate Schedules, with its box ticked.
void taxLine38() {
    slot(FB_LINE38) = 0;
    slot(FB_FORM8615) = rt(97);
    putText(PosTaxTable, 4, "");
    if (rt(97) != 0) {
        slot(FB_LINE38) = rt(97);
        text(PosForm8615) = 'Y';
    } else if (ReturnStatus[StatusScheduleDTax] == 'Y') {
        slot(FB_LINE38) = rt(58);
        text(PosScheduleD) = 'Y';
    } else {
        slot(FB_LINE38) = taxFromTable(slot(FB_LINE37), rt(RT_FILING_STATUS));
        text(slot(FB_LINE37) >= year().rateSchedulesFrom ? PosRateSchedules : PosTaxTable) = 'Y';
    }
}

// 39 additional taxes (Forms 4970, 4972), 40 their sum with 38 and Form 8814.
void taxLines39And40() {
    ReturnTotals[30] = add({slot(FB_LINE38), slot(FB_FORM8814)});
    slot(FB_LINE39) = add({slot(FB_FORM4970), slot(FB_FORM4972)});
    ReturnTotals[14] = slot(FB_FORM4970);
    slot(FB_LINE40) = add({slot(FB_LINE38), slot(FB_FORM8814), slot(FB_LINE39)});
    ReturnTotals[31] = slot(FB_LINE40);
}

// 41 to 46: credits.
void creditsLines41To46() {
    putText(PosAmt41, 3, ReturnStatus[StatusAmt2441] == 'Y' ? "AMT" : "");
    putText(PosAmt42, 3, ReturnStatus[StatusAmtScheduleR] == 'Y' ? "AMT" : "");
    slot(FB_LINE41) = rt(86);
    slot(FB_LINE42) = rt(70);
    ReturnTotals[32] = slot(FB_LINE43);
    slot(FB_LINE44) = sumSlots(FB_FORM3800, FB_OTHER_CREDIT);
    slot(FB_LINE45) = sumSlots(FB_LINE41, FB_LINE44);
    slot(FB_LINE46) = notNegative(subtract(slot(FB_LINE40), slot(FB_LINE45)));
    ReturnTotals[27] = slot(FB_LINE46);
}

// 47 to 53: other taxes and the total tax.
void otherTaxesLines47To53() {
    slot(FB_LINE47) = add({rt(74), rt(75)});
    slot(FB_LINE48) = rt(96);
    slot(FB_LINE49) = sumSlots(FB_FORM4255, FB_FORM8828);
    ReturnTotals[16] = slot(FB_LINE49);
    slot(FB_FORM4137_TAX) = add({rt(152), rt(153), rt(156), rt(157)});
    slot(FB_LINE50) = add({slot(FB_FORM4137_TAX), slot(FB_OTHER_TIP_TAX)});
    slot(FB_LINE52) = add({rt(RT_ADVANCE_EIC), rt(RT_ADVANCE_EIC + 1)});
    writeAmountIntoDescription(PosLine53Text, Line53TextWidth, slot(FB_OTHER_TAX));
    slot(FB_LINE53) = add({sumSlots(FB_LINE46, FB_LINE51), slot(FB_LINE52), slot(FB_OTHER_TAX)});
    ReturnTotals[37] = slot(FB_LINE53);
}

// 54 to 60: payments.
void paymentsLines54To60() {
    slot(FB_W2_WITHHELD) = add({rt(RT_FED_WITHHELD), rt(RT_FED_WITHHELD + 1)});
    ReturnTotals[35] = slot(FB_OTHER_WITHHELD);
    slot(FB_LINE54) = add({slot(FB_W2_WITHHELD), slot(FB_OTHER_WITHHELD)});
    slot(FB_LINE56) = rt(71);
    slot(FB_LINE58A) = rt(RT_EXCESS_SS);
    slot(FB_LINE59) = add({slot(FB_FORM2439), slot(FB_FORM4136)});
    ReturnTotals[34] = slot(FB_FORM4136);
    slot(FB_LINE60) = sumSlots(FB_LINE54, FB_LINE58B);
    ReturnTotals[25] = slot(FB_LINE60);
}

// 61 to 65: the overpayment, refunded or applied to 1994, or the amount owed
// (the estimated tax penalty of 65 is part of it).
void refundOrAmountOwedLines61To65() {
    clearSlots(FB_LINE61, FB_LINE64);
    int64_t balance = int64_t{slot(FB_LINE53)} + slot(FB_LINE65) - slot(FB_LINE60);
    if (balance < 0) {
        int64_t request = slot(FB_APPLY_REQUEST);
        slot(FB_LINE61) = clampAmount(-balance);
        slot(FB_LINE62) = notNegative(subtract(slot(FB_LINE61), request < 0 ? -request : request));
        slot(FB_LINE63) = subtract(slot(FB_LINE61), slot(FB_LINE62));
        ReturnTotals[39] = slot(FB_LINE63);
    } else {
        slot(FB_LINE64) = clampAmount(balance);
        ReturnTotals[39] = 0;
    }
    ReturnTotals[38] = subtract(slot(FB_LINE64), slot(FB_LINE62));
}

void recalcBackPage() {
    if (!recordUsable()) return;
    slot(FB_LINE32) = rt(RT_AGI);
    slot(FB_LINE33A) = boxesLine33a();
    dependencyChecks33b();
    slot(FB_ITEMIZED) = rt(44);
    slot(FB_EARNED_TOTAL) = slot(FB_EARNED_FORMS) = slot(FB_STANDARD) = 0;
    slot(17) = 0;  // no line of its own; kept clear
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
    int32_t amount = clampAmount(int64_t{y.exemption} * ReturnTotals[RT_TOTAL_EXEMPTIONS]);
    int64_t over = int64_t{ReturnTotals[RT_AGI]} - y.phaseOutFrom[statusIndex()];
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
