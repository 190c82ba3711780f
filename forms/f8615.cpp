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

namespace {

// ------------------------------------------------------- the 1993 constants

constexpr int32_t InvestmentIncomeAllowed = 1200;  // line 2 without itemized deductions
constexpr int32_t ItemizedPart = 600;              // line 2 with them, beside the connected deductions
constexpr int32_t Hundredths = 100;                // line 12b
constexpr int SingleStatus = 1;
constexpr const char *ParentStatusMessage = "MUST BE 1 thru 5";

bool validStatus(int32_t s) { return s >= 1 && s <= 5; }

using namespace rec8615A;

// The form on one return: its record and the return's totals.
struct Form {
    TaxReturn &r;
    RecordLines f;

    // Lines 1-3.
    void partI(bool itemizing) {
        f[total_income] = r.total(totals::total_income);
        f[wages] = r.total(totals::wages[person::taxpayer]);
        f[business_income] = add({r.total(totals::sched_c_net[person::taxpayer]), r.total(totals::sched_f_net[person::taxpayer])});
        f[early_withdrawal_penalty] = r.total(totals::early_withdrawal_penalty);
        f[subtracted] = f.sum(subtracted_terms);
        f[line1] = add({f[total_income], -int64_t{f[subtracted]}});

        for (int s : {line3, line2, itemized_amount, standard_amount}) f[s] = 0;
        f.text(line17_worksheet) = ' ';
        if (f[line1] <= InvestmentIncomeAllowed) return;
        if (itemizing) {
            f[itemized_amount] = ItemizedPart;
            f[line2] = maxAmount(InvestmentIncomeAllowed, add({f[connected_deductions], f[itemized_amount]}));
        } else {
            f[line2] = InvestmentIncomeAllowed;
            f[standard_amount] = InvestmentIncomeAllowed;
        }
        f[line3] = notNegative(add({f[line1], -int64_t{f[line2]}}));
    }

    // Lines 4-18, once line 3 is more than 0.
    void partsIIAndIII() {
        int childStatus = r.total(totals::filing_status);
        f[line4] = notNegative(r.total(totals::line35_less_exemptions));
        f[line5] = minAmount(f[line3], f[line4]);

        // Part II: the parent's tax with and without the children's income.
        f[line6] = notNegative(f[line6]);
        f[line8] = add({f[line5], f[line6], f[line7]});
        if (validStatus(f[parent_status])) {
            f[line9] = taxWithWorksheet(f[parent_status], f[line8], f[line9_gain]).tax;
            f[line11] = notNegative(add({f[line9], -int64_t{f[line10]}}));
        }
        // 12: with other children the increase is shared by their incomes.
        if (f[line7] == 0) {
            f[line13] = f[line11];
        } else {
            f[line12a] = add({f[line5], f[line7]});
            f[line12b] = f[line12a] > 0 ? mulDivRound(Hundredths, f[line5], f[line12a]) : 0;
            f[line13] = mulDivRound(f[line11], f[line12b], Hundredths);
        }

        // Part III: the child's own rate on the rest, and the child's ordinary
        // tax on the whole.
        f[line14] = add({f[line4], -int64_t{f[line5]}});
        f[line15] = taxWithWorksheet(childStatus, f[line14], f[line15_gain]).tax;
        f[line16] = add({f[line13], f[line15]});
        // 17: the net capital gain less what the child's own worksheet took
        // off it.
        int32_t gain = add({minAmount(add({r.total(totals::sched_d_short_term), r.total(totals::sched_d_long_term)}),
                                      r.total(totals::sched_d_long_term)),
                            -int64_t{r.total(totals::sched_d_worksheet_amount)}});
        TaxFigured ordinary = taxWithWorksheet(childStatus, f[line4], gain);
        f[line17] = ordinary.tax;
        if (ordinary.worksheet) f.text(line17_worksheet) = 'Y';
        f[line18] = maxAmount(f[line16], f[line17]);
    }

    void recalc() {
        if (!f.buffer().exists && !f.buffer().modified) {
            r.total(totals::form8615_tax) = 0;
            setPresenceBits(r, totals::presence_bits, PresenceForm8615);
            return;
        }
        if (!validStatus(f[parent_status])) addDiagnostic(r, diag::form8615_parent_status);
        partI(r.status(status::itemizing) == 'Y');
        f.clear(lines4_to_18);
        if (f[line3] > 0) partsIIAndIII();
        r.total(totals::form8615_tax) = f[line18];
        if (r.total(totals::filing_status) != SingleStatus) addDiagnostic(r, diag::form8615_not_single);
        setPresenceBits(r, totals::presence_bits, PresenceForm8615);
    }
};

void checkField() {
    if (DecodedField.special == Form8615CheckParentStatus && !validStatus(EnteredValue))
        snprintf(ErrorText, sizeof ErrorText, "%s", ParentStatusMessage);
}

}  // namespace

TaxFigured taxWithWorksheet(int status, int32_t taxable, int32_t gain) {
    // The capital gain tax worksheet runs on a block laid out like record
    // "D060", never stored; line 3 of the block (Form 4952) is 0.
    OwnedRecord block;
    RecordLines ws(block.buffer);
    capitalGainWorksheet(ws, taxable, gain, status);
    TaxFigured figured{0, ws[recD060::applies] != 0};
    figured.tax = figured.worksheet ? ws[recD060::line13] : taxFromTable(taxable, status);
    return figured;
}

uint16_t form8615Handler(TaxReturn &r, uint16_t event) {
    if (event == EV_OPEN) ErasePrompt = "ERASE ALL OF FORM 8615";
    if (event == EV_CHECK_FIELD) checkField();
    if (event == EV_RECALC) {
        RecordLines f(r.record());
        if (f.usable()) Form{r, f}.recalc();
    }
    return 1;
}
