// Form 8615 for 1993, the tax of a child under 14 with investment income:
// the child's net investment income over 1,200 (Part I) is taxed at the
// parent's rate, as the tax it adds to the parent's taxable income (Part
// II), the rest of the child's taxable income at the child's own rate, and
// the larger of that sum and the child's ordinary tax is the child's tax
// (Part III).
//
// Example: a single child with 3,000 of interest, not itemizing, taxable
// income 2,400; the parent married filing jointly with taxable income
// 50,000 and tax 9,210, no other children: line 3 = 1,800 = line 5, line 8
// = 51,800, line 9 = 9,714, line 11 = 504 = line 13; line 14 = 600, line
// 15 = 92, line 16 = 596; line 17 (the tax on 2,400) = 362; line 18 = 596.
// With 1,200 of other children's income on line 7: line 8 = 53,000, line 9
// = 10,050, line 11 = 840, line 12a = 3,000, line 12b = .60, line 13 = 504.
//
// Until the parent's filing status is entered nothing is figured at the
// parent's rate (lines 9, 11 and 13 stay 0) and the complete calculation
// asks for it.
#include "forms/f8615.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "display/box.h"
#include "display/number.h"
#include "forms/f1040.h"
#include "forms/schd.h"
#include "schema.h"
#include "screens/fields.h"
#include "storage/records.h"

namespace {

// ------------------------------------------------------- the 1993 constants

constexpr int32_t InvestmentIncomeAllowed = 1200;  // line 2 without itemized deductions
constexpr int32_t ItemizedPart = 600;              // line 2 with them, beside the connected deductions
constexpr int32_t Hundredths = 100;                // line 12b
constexpr int SingleStatus = 1;
constexpr const char *ParentStatusMessage = "MUST BE 1 thru 5";

bool validStatus(int32_t s) { return s >= 1 && s <= 5; }

// ------------------------------------------------------------- record access

bool recordUsable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= RecordSlots && CurrentRecord->stringSize >= RecordTextSize;
}
int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
char &text(TextField f) { return CurrentRecord->strings[f.index()]; }
int32_t rt(int i) { return ReturnTotals[i]; }
int32_t add(std::initializer_list<int64_t> amounts) {
    int64_t sum = 0;
    for (int64_t a : amounts) sum += a;
    return clampAmount(sum);
}
bool storedOrModified() { return CurrentRecord->exists || CurrentRecord->modified; }

// The capital gain tax worksheet runs on a block laid out like record
// "D060", never stored.
int32_t ScratchNumbers[RecordSlots];
char ScratchText[RecordTextSize];
RecordBuffer Scratch = {ScratchNumbers, ScratchText, nullptr, nullptr, RecordSlots, RecordTextSize, 0, 0, 0, {}, {}};

using namespace rec8615A;

// Lines 1-3.
void partI(bool itemizing) {
    slot(total_income) = rt(totals::total_income);
    slot(wages) = rt(totals::wages[person::taxpayer]);
    slot(business_income) = add({rt(totals::sched_c_net[person::taxpayer]), rt(totals::sched_f_net[person::taxpayer])});
    slot(early_withdrawal_penalty) = rt(totals::early_withdrawal_penalty);
    slot(subtracted) = sumSlots(subtracted_terms);
    slot(line1) = add({slot(total_income), -int64_t{slot(subtracted)}});

    for (int s : {line3, line2, itemized_amount, standard_amount}) slot(s) = 0;
    text(line17_worksheet) = ' ';
    if (slot(line1) <= InvestmentIncomeAllowed) return;
    if (itemizing) {
        slot(itemized_amount) = ItemizedPart;
        slot(line2) = maxAmount(InvestmentIncomeAllowed, add({slot(connected_deductions), slot(itemized_amount)}));
    } else {
        slot(line2) = InvestmentIncomeAllowed;
        slot(standard_amount) = InvestmentIncomeAllowed;
    }
    slot(line3) = notNegative(add({slot(line1), -int64_t{slot(line2)}}));
}

// Lines 4-18, once line 3 is more than 0.
void partsIIAndIII() {
    int childStatus = rt(totals::filing_status);
    slot(line4) = notNegative(rt(totals::line35_less_exemptions));
    slot(line5) = minAmount(slot(line3), slot(line4));

    // Part II: the parent's tax with and without the children's income.
    slot(line6) = notNegative(slot(line6));
    slot(line8) = add({slot(line5), slot(line6), slot(line7)});
    if (validStatus(slot(parent_status))) {
        slot(line9) = taxWithWorksheet(slot(parent_status), slot(line8), slot(line9_gain)).tax;
        slot(line11) = notNegative(add({slot(line9), -int64_t{slot(line10)}}));
    }
    // 12: with other children the increase is shared by their incomes.
    if (slot(line7) == 0) {
        slot(line13) = slot(line11);
    } else {
        slot(line12a) = add({slot(line5), slot(line7)});
        slot(line12b) = slot(line12a) > 0 ? mulDivRound(Hundredths, slot(line5), slot(line12a)) : 0;
        slot(line13) = mulDivRound(slot(line11), slot(line12b), Hundredths);
    }

    // Part III: the child's own rate on the rest, and the child's ordinary
    // tax on the whole.
    slot(line14) = add({slot(line4), -int64_t{slot(line5)}});
    slot(line15) = taxWithWorksheet(childStatus, slot(line14), slot(line15_gain)).tax;
    slot(line16) = add({slot(line13), slot(line15)});
    // 17: the net capital gain less what the child's own worksheet took
    // off it.
    int32_t gain = add({minAmount(add({rt(totals::sched_d_short_term), rt(totals::sched_d_long_term)}),
                                  rt(totals::sched_d_long_term)),
                        -int64_t{rt(totals::sched_d_worksheet_amount)}});
    TaxFigured ordinary = taxWithWorksheet(childStatus, slot(line4), gain);
    slot(line17) = ordinary.tax;
    if (ordinary.worksheet) text(line17_worksheet) = 'Y';
    slot(line18) = maxAmount(slot(line16), slot(line17));
}

void recalc() {
    if (!storedOrModified()) {
        ReturnTotals[totals::form8615_tax] = 0;
        setPresenceBits(totals::presence_bits, PresenceForm8615);
        return;
    }
    if (!validStatus(slot(parent_status))) addDiagnostic(diag::form8615_parent_status);
    partI(ReturnStatus[status::itemizing] == 'Y');
    clearSlots(lines4_to_18);
    if (slot(line3) > 0) partsIIAndIII();
    ReturnTotals[totals::form8615_tax] = slot(line18);
    if (rt(totals::filing_status) != SingleStatus) addDiagnostic(diag::form8615_not_single);
    setPresenceBits(totals::presence_bits, PresenceForm8615);
}

void checkField() {
    if (DecodedField.special == Form8615CheckParentStatus && !validStatus(EnteredValue))
        snprintf(ErrorText, sizeof ErrorText, "%s", ParentStatusMessage);
}

}  // namespace

TaxFigured taxWithWorksheet(int status, int32_t taxable, int32_t gain) {
    RecordBuffer *keep = CurrentRecord;
    memset(ScratchNumbers, 0, sizeof ScratchNumbers);
    setCurrentRecord(&Scratch);
    capitalGainWorksheet(taxable, gain, status);  // line 3 of the block (Form 4952) is 0
    TaxFigured figured{0, ScratchNumbers[recD060::applies] != 0};
    figured.tax = figured.worksheet ? ScratchNumbers[recD060::line13] : taxFromTable(taxable, status);
    if (keep) setCurrentRecord(keep);
    return figured;
}

uint16_t form8615Handler(uint16_t event) {
    if (event == EV_OPEN) ErasePrompt = "ERASE ALL OF FORM 8615";
    if (event == EV_CHECK_FIELD) checkField();
    if (event == EV_RECALC && recordUsable()) recalc();
    return 1;
}
