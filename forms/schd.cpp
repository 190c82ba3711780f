// Schedule D for 1993: the short-term and long-term parts with their
// continuation rows, the summary with the capital loss limit, and the
// capital gain tax worksheet that keeps the tax on a net capital gain at
// 28 %. Losses are kept as negative amounts, gains as positive ones.
//
// The slots and text fields of records "D010" (short-term), "D020"
// (long-term), "D030" (summary) and "D060" (worksheet) are named in
// data/schemas/D010.sch to D060.sch. The two parts share one layout: their
// calculation reads recD010's names on either record (the long-term lines
// follow in brackets), and a check below holds recD020 to the same places.
// They are stored in every return file and must not change.
// Example: a row sold for 1,000 with a basis of 1,500 has (f) = -500 and
// (g) = 0; with a carryover typed as 2,000 (stored as -2,000) line 7 (f) is
// -2,500 and line 8 is -2,500, published in the return total
// sched_d_short_term.
// Record "D030": a net loss of 5,000, single: line18 = -5,000, line19 =
// -3,000, and the return total sched_d_result = -3,000.
// Record "D060", single, taxable income 100,000, net capital gain 30,000:
// line4 = 30,000, line5 = 70,000, line7 = 70,000, line8 = 30,000, line10 =
// 8,400, line13 = the smaller of line9 + 8,400 and the tax on 100,000.
#include "forms/schd.h"

#include <initializer_list>

#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "forms/f1040.h"
#include "schema.h"

namespace {

// ------------------------------------------------------- the 1993 constants

constexpr int Statuses = 5;  // single, joint, separate, head of household, widow(er)
struct ScheduleDYear {
    int32_t lossLimit[Statuses];          // line 19, a negative amount
    int32_t worksheetThreshold[Statuses]; // worksheet only above this taxable income
    int32_t bracketFloor[Statuses];       // where the 28 % bracket begins
    int32_t capRate;                      // tenths of a percent
};
constexpr ScheduleDYear Year1993 = {
    .lossLimit = {-3000, -3000, -1500, -3000, -3000},
    .worksheetThreshold = {53500, 89150, 44575, 76400, 89150},
    .bracketFloor = {22100, 36900, 18450, 29600, 36900},
    .capRate = 280,
};
static_assert(Year1993.lossLimit[2] * 2 == Year1993.lossLimit[0], "separate returns have half the loss limit");
static_assert(Year1993.bracketFloor[2] * 2 == Year1993.bracketFloor[1], "separate returns have half the bracket");

int statusIndexOf(int status) { return status >= 1 && status <= Statuses ? status - 1 : 0; }

// ---------------------------------------------------- the shared layout

constexpr bool same(int a, int b) { return a == b; }
constexpr bool same(SlotRun a, SlotRun b) { return a.first == b.first && a.step == b.step && a.count == b.count; }
constexpr bool same(TextField a, TextField b) { return a.position == b.position && a.width == b.width; }
constexpr bool same(TextRun a, TextRun b) {
    return a.position == b.position && a.width == b.width && a.step == b.step && a.count == b.count;
}

// Every place of the short-term part is the same place of the long-term
// part, under the long-term line's name.
constexpr bool partsShareOneLayout() {
    namespace s = recD010;
    namespace l = recD020;
    return same(s::continuation_used, l::continuation_used) &&
           same(s::line1_description, l::line9_description) && same(s::line1_acquired, l::line9_acquired) &&
           same(s::line1_sold, l::line9_sold) && same(s::line1_sales, l::line9_sales) &&
           same(s::line1_basis, l::line9_basis) && same(s::line1_loss, l::line9_loss) &&
           same(s::line1_gain, l::line9_gain) && same(s::line21_sales, l::line23_sales) &&
           same(s::line21_loss, l::line23_loss) && same(s::line21_gain, l::line23_gain) &&
           same(s::line3, l::line11) && same(s::form6252_gain, l::form4797_gain) &&
           same(s::form2119_gain, l::form2119_gain) && same(s::long_term_form2439_gain, l::form2439_gain) &&
           same(s::long_term_form6252_gain, l::form6252_gain) && same(s::form4684_gain, l::form4684_gain) &&
           same(s::form6781_gain, l::form6781_gain) && same(s::form8824_gain, l::form8824_gain) &&
           same(s::form4684_loss, l::form4684_loss) && same(s::form6781_loss, l::form6781_loss) &&
           same(s::form8824_loss, l::form8824_loss) && same(s::line4_loss, l::line12_loss) &&
           same(s::line4_gain, l::line12_gain) && same(s::line5_loss, l::line13_loss) &&
           same(s::line5_gain, l::line13_gain) && same(s::long_term_distributions, l::line14) &&
           same(s::line6, l::line15) && same(s::line7_loss, l::line16_loss) &&
           same(s::line7_gain, l::line16_gain) && same(s::line8, l::line17) &&
           same(s::line20_description, l::line22_description) && same(s::line20_acquired, l::line22_acquired) &&
           same(s::line20_sold, l::line22_sold) && same(s::line20_sales, l::line22_sales) &&
           same(s::line20_basis, l::line22_basis) && same(s::line20_loss, l::line22_loss) &&
           same(s::line20_gain, l::line22_gain);
}
static_assert(partsShareOneLayout(), "D010.sch and D020.sch must name one layout");

// ------------------------------------------------------------- record access

bool stored(const RecordLines &f) { return f.buffer().exists != 0; }
bool storedOrModified(const RecordLines &f) { return f.buffer().exists || f.buffer().modified; }
bool presenceHas(const TaxReturn &r, uint32_t bits) {
    return (static_cast<uint32_t>(r.total(totals::presence_bits)) & bits) != 0;
}
// Losses are kept negative whatever sign was typed (a non-negative amount
// negated never leaves the 32-bit range).
int32_t asLoss(int32_t v) { return v < 0 ? v : -v; }

// -------------------------------------------------------- the two parts

namespace part {
using namespace recD010;

struct Columns {
    int64_t loss, gain;
};

// Column (f) or (g) of each row from its (d) and (e): the difference goes
// to (f) when a loss, else to (g). Answers the two column totals.
Columns splitGainLoss(const RecordLines &f, SlotRun sales, SlotRun basis, SlotRun loss, SlotRun gain) {
    Columns total{0, 0};
    for (int i = 0; i < sales.count; i++) {
        int64_t d = int64_t{f[sales[i]]} - f[basis[i]];
        int32_t shown = clampAmount(d);
        f[loss[i]] = d < 0 ? shown : 0;
        f[gain[i]] = d < 0 ? 0 : shown;
        (d < 0 ? total.loss : total.gain) += shown;
    }
    return total;
}

// A row of line 20 [22] is used when any character of its text (the whole
// row, from its description to the next row's) or any of its amounts is.
bool continuationRowUsed(const RecordLines &f, int i) {
    int from = line20_description[i].position;
    for (int p = from; p < from + line20_description.step; p++)
        if (f.at(p) != ' ' && f.at(p) != 0) return true;
    return f[line20_sales[i]] || f[line20_basis[i]] || f[line20_loss[i]] || f[line20_gain[i]];
}

// Lines 1-8 [9-17] of one part (0 short-term, 1 long-term).
void calcPart(TaxReturn &r, const RecordLines &f, int which) {
    // Form 2119 gain: its part is written as soon as there is one.
    f[form2119_gain] = r.total(which == 0 ? totals::form2119_short_term : totals::form2119_long_term);
    if (f[form2119_gain] != 0 && !stored(f)) f.buffer().modified = 1;

    // Losses are negative and gains positive whatever sign was typed.
    for (int s : {form4684_loss, form6781_loss, form8824_loss, line5_loss, line6})
        f[s] = asLoss(f[s]);
    for (int s : {form6252_gain, long_term_form2439_gain, long_term_form6252_gain, form4684_gain, form6781_gain,
                  form8824_gain, line5_gain})
        f[s] = magnitude(f[s]);

    // 2 [10]: the rows of line 20 [22], totalled on line 21 [23].
    f[line21_sales] = f.sum(line20_sales);
    Columns more = splitGainLoss(f, line20_sales, line20_basis, line20_loss, line20_gain);
    f[line21_loss] = clampAmount(more.loss);
    f[line21_gain] = clampAmount(more.gain);
    bool used = false;
    for (int i = 0; i < line20_description.count; i++) used = used || continuationRowUsed(f, i);
    f.text(continuation_used) = used ? 'Y' : 'N';

    // 1 [9] and 3 [11]: the rows of the first screen and the total sales
    // (column (d) of line 2 stands right after them).
    f[line3] = f.sum(line3_terms);
    Columns rows = splitGainLoss(f, line1_sales, line1_basis, line1_loss, line1_gain);

    // 4 [12]: gains and losses from the forms, Form 2119 and the long-term
    // forms' gains among them.
    f[line4_loss] = f.sum(line4_loss_terms);
    f[line4_gain] = f.sum(line4_gain_terms);

    // 7 [16] and 8 [17].
    f[line7_loss] = add({rows.loss, f[line21_loss], f[line4_loss], f[line5_loss], f[line6]});
    f[line7_gain] = add({rows.gain, f[line21_gain], f[line4_gain], f[line5_gain], f[long_term_distributions]});
    f[line8] = add({f[line7_loss], f[line7_gain]});
}

}  // namespace part

void recalcShortTerm(TaxReturn &r, const RecordLines &f) {
    part::calcPart(r, f, 0);
    setPresenceBits(r, totals::presence_bits, PresenceScheduleDShortTerm);
    r.total(totals::sched_d_short_term) = f[recD010::line8];
}

// [14]: capital gain distributions come in only when the long-term part is
// stored or about to be; otherwise Form 1040 line 14 carries them.
void recalcLongTerm(TaxReturn &r, const RecordLines &f) {
    using namespace recD020;
    f[line14] = r.total(totals::capital_gain_distributions);
    if (f[line14] != 0 && presenceHas(r, PresenceScheduleDShortTerm) && !stored(f)) f.buffer().modified = 1;
    part::calcPart(r, f, 1);
    if (!storedOrModified(f) && f[line14] != 0) {
        f[line14] = 0;
        part::calcPart(r, f, 1);
    }
    r.total(totals::sched_d_long_term) = f[line17];
    setPresenceBits(r, totals::presence_bits, PresenceScheduleDLongTerm);
}

// 18-19: the net of both parts; a loss is allowed up to the limit of the
// filing status (the rest is carried over to 1994).
void summaryLines18And19(TaxReturn &r, const RecordLines &f) {
    using namespace recD030;
    f[line18] = add({r.total(totals::sched_d_short_term), r.total(totals::sched_d_long_term)});
    f[line19] = 0;
    if (f[line18] >= 0) {
        r.total(totals::sched_d_result) = f[line18];
    } else {
        f[line19] = maxAmount(f[line18], Year1993.lossLimit[statusIndexOf(r.total(totals::filing_status))]);
        r.total(totals::sched_d_result) = f[line19];
    }
    if (presenceHas(r, PresenceScheduleDShortTerm | PresenceScheduleDLongTerm) && !stored(f))
        f.buffer().modified = 1;
    setPresenceBits(r, totals::presence_bits, PresenceScheduleDSummary);
}

void recalcWorksheet(TaxReturn &r, const RecordLines &f) {
    using namespace recD060;
    f[taxable_income] = notNegative(r.total(totals::line35_less_exemptions));
    int32_t net = add({r.total(totals::sched_d_short_term), r.total(totals::sched_d_long_term)});
    capitalGainWorksheet(f, f[taxable_income], minAmount(net, r.total(totals::sched_d_long_term)),
                         r.total(totals::filing_status));
    r.status(status::sched_d_worksheet_tax) = f[applies] ? 'Y' : 'N';
    r.total(totals::sched_d_worksheet_amount) = f[line3];
    r.total(totals::sched_d_worksheet_tax) = f[line13];
}

}  // namespace

// The worksheet line by line; it stops (every line zero, the threshold
// aside) when taxable income is not above the threshold or no net capital
// gain is left after line 3.
void capitalGainWorksheet(const RecordLines &f, int32_t taxable, int32_t gain, int status) {
    using namespace recD060;
    int index = statusIndexOf(status);
    f.clear(worksheet_lines);
    f[threshold] = Year1993.worksheetThreshold[index];
    if (f[threshold] >= taxable) return;
    f[line1] = notNegative(taxable);
    f[line2] = gain;
    f[line4] = notNegative(add({f[line2], -int64_t{f[line3]}}));
    if (f[line4] <= 0) return;
    f[applies] = 1;
    f[line5] = add({f[line1], -int64_t{f[line4]}});
    f[line6] = Year1993.bracketFloor[index];
    f[line7] = maxAmount(f[line5], f[line6]);
    f[line8] = notNegative(add({f[line1], -int64_t{f[line7]}}));
    f[line9] = taxFromTable(f[line7], index + 1);
    f[line10] = applyRate(Year1993.capRate, f[line8]);
    f[line11] = add({f[line9], f[line10]});
    f[line12] = taxFromTable(f[line1], index + 1);
    f[line13] = minAmount(f[line11], f[line12]);
}

uint16_t scheduleDShortHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_OPEN) ErasePrompt = "ERASE SHORT-TERM PART OF SCHEDULE D";
    if (event == EV_RECALC) {
        RecordLines f(r.record());
        if (f.usable()) recalcShortTerm(r, f);
    }
    return 1;
}

uint16_t scheduleDLongHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_OPEN) ErasePrompt = "ERASE LONG-TERM PART OF SCHEDULE D";
    if (event == EV_RECALC) {
        RecordLines f(r.record());
        if (f.usable()) recalcLongTerm(r, f);
    }
    return 1;
}

uint16_t scheduleDSummaryHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_OPEN) ErasePrompt = "ERASE SCHEDULE D SUMMARY";
    if (event == EV_RECALC) {
        RecordLines f(r.record());
        if (f.usable()) summaryLines18And19(r, f);
    }
    return 1;
}

uint16_t scheduleDWorksheetHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_OPEN) ErasePrompt = "ERASE SCHEDULE D TAX WORKSHEET";
    if (event == EV_RECALC) {
        RecordLines f(r.record());
        if (f.usable()) recalcWorksheet(r, f);
    }
    return 1;
}
