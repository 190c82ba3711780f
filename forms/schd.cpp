// Schedule D for 1993: the short-term and long-term parts with their
// continuation rows, the summary with the capital loss limit, and the
// capital gain tax worksheet that keeps the tax on a net capital gain at
// 28 %. Losses are kept as negative amounts, gains as positive ones.
//
// Records "D010" (short-term) and "D020" (long-term); slots in schd.h. Text
// positions, stored in every return file, must not change:
//   pos            size  what
//   10             1     "Y" when a continuation row is used, else "N"
//   30 + 30k       13    row k+1 (k = 0-2): description
//   44 + 30k       8     date acquired
//   52 + 30k       8     date sold
//   180 + 30k      13    continuation row k+1 (k = 0-11): description
//   194 + 30k      8     date acquired
//   202 + 30k      8     date sold
// Example: a row sold for 1,000 with a basis of 1,500 has (f) = -500 and
// (g) = 0; with a carryover typed as 2,000 (stored as -2,000) line 7 (f) is
// -2,500 and line 8 is -2,500, published in ReturnTotals[55].
//
// Record "D030": slot 1 line 18, slot 2 line 19. A net loss of 5,000,
// single: slot 1 = -5,000, slot 2 = -3,000, ReturnTotals[57] = -3,000.
//
// Record "D060": the worksheet (schd.h). Single, taxable income 100,000,
// net capital gain 30,000: slot 4 = 30,000, slot 5 = 70,000, slot 7 = 70,000,
// slot 8 = 30,000, slot 10 = 8,400, slot 13 = the smaller of slot 9 + 8,400
// and the tax on 100,000.
#include "forms/schd.h"

#include <initializer_list>

#include "calc/lines.h"
#include "core/protocol.h"
#include "forms/f1040.h"
#include "storage/records.h"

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

constexpr int RtPresence = 45, RtShortTerm = 55, RtLongTerm = 56, RtLine13 = 57, RtWorksheetTax = 58;
constexpr int RtDistributions = 49, RtForm2119 = 82, RtWorksheetLine3 = 115;
constexpr uint32_t BitShort = 0x10, BitLong = 0x20, BitSummary = 0x40;
constexpr int StatusWorksheetTax = 12;

int statusIndexOf(int status) { return status >= 1 && status <= Statuses ? status - 1 : 0; }

// ------------------------------------------------------------- record access

constexpr int SlotsNeeded = 200, TextNeeded = 541;  // continuation row 12 ends at position 539

bool recordUsable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= SlotsNeeded && CurrentRecord->stringSize > TextNeeded;
}

int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
char &text(int position) { return CurrentRecord->strings[position - 1]; }
int32_t rt(int i) { return ReturnTotals[i]; }
int32_t add(std::initializer_list<int64_t> amounts) {
    int64_t sum = 0;
    for (int64_t a : amounts) sum += a;
    return clampAmount(sum);
}
bool stored() { return CurrentRecord->exists != 0; }
bool storedOrModified() { return CurrentRecord->exists || CurrentRecord->modified; }
int64_t magnitude(int32_t v) { return v < 0 ? -int64_t{v} : int64_t{v}; }

// -------------------------------------------------------- the two parts

struct Columns {
    int64_t loss, gain;
};

// Column (f) or (g) of each of n rows from its (d) and (e): the difference
// goes to (f) when a loss, else to (g). Answers the two column totals.
Columns splitGainLoss(int first, int n) {
    Columns total{0, 0};
    for (int i = 0; i < n; i++) {
        int64_t d = int64_t{slot(first + i)} - slot(first + i + 20);
        int32_t shown = clampAmount(d);
        slot(first + i + 40) = d < 0 ? shown : 0;
        slot(first + i + 60) = d < 0 ? 0 : shown;
        (d < 0 ? total.loss : total.gain) += shown;
    }
    return total;
}

bool continuationRowUsed(int i) {
    for (int p = SdPosContDescription + SdRowStep * i; p < SdPosContDescription + SdRowStep * (i + 1); p++)
        if (text(p) != ' ' && text(p) != 0) return true;
    return slot(SD_CONT_SALES + i) || slot(SD_CONT_BASIS + i) || slot(SD_CONT_LOSS + i) || slot(SD_CONT_GAIN + i);
}

// Lines 1-8 [9-17] of one part (0 short-term, 1 long-term).
void calcPart(int part) {
    // Form 2119 gain: its part is written as soon as there is one.
    slot(SD_FORM2119) = rt(RtForm2119 + part);
    if (slot(SD_FORM2119) != 0 && !stored()) CurrentRecord->modified = 1;

    // Losses are negative and gains positive whatever sign was typed.
    for (int s : std::initializer_list<int>{SD_LOSS_4684, SD_LOSS_4684 + 1, SD_LOSS_4684 + 2, SD_LINE5_LOSS, SD_CARRYOVER})
        slot(s) = clampAmount(-magnitude(slot(s)));
    for (int s : std::initializer_list<int>{SD_FORM_GAIN, SD_FORM2439, SD_FORM6252_LONG, SD_GAIN_4684, SD_GAIN_4684 + 1, SD_GAIN_4684 + 2,
                  SD_LINE5_GAIN})
        slot(s) = clampAmount(magnitude(slot(s)));

    // 2 [10]: the continuation rows (line 21 [23]).
    slot(SD_CONT_TOTAL_SALES) = sumSlots(SD_CONT_SALES, SD_CONT_SALES + ContinuationRows - 1);
    Columns more = splitGainLoss(SD_CONT_SALES, ContinuationRows);
    slot(SD_CONT_TOTAL_LOSS) = clampAmount(more.loss);
    slot(SD_CONT_TOTAL_GAIN) = clampAmount(more.gain);
    bool used = false;
    for (int i = 0; i < ContinuationRows; i++) used = used || continuationRowUsed(i);
    text(SdPosContinuationUsed) = used ? 'Y' : 'N';

    // 1 [9] and 3 [11]: the rows of the first screen and the total sales.
    slot(SD_LINE3) = sumSlots(SD_SALES, SD_CONT_TOTAL_SALES);
    Columns rows = splitGainLoss(SD_SALES, FirstRows);

    // 4 [12]: gains and losses from the forms.
    slot(SD_LINE4_LOSSES) = sumSlots(SD_LOSS_4684, SD_LOSS_4684 + 2);
    slot(SD_LINE4_GAINS) = sumSlots(SD_FORM_GAIN, SD_GAIN_4684 + 2);

    // 7 [16] and 8 [17].
    slot(SD_LINE7_F) = add({rows.loss, slot(SD_CONT_TOTAL_LOSS), slot(SD_LINE4_LOSSES), slot(SD_LINE5_LOSS),
                            slot(SD_CARRYOVER)});
    slot(SD_LINE7_G) = add({rows.gain, slot(SD_CONT_TOTAL_GAIN), slot(SD_LINE4_GAINS), slot(SD_LINE5_GAIN),
                            slot(SD_DISTRIBUTIONS)});
    slot(SD_LINE8) = add({slot(SD_LINE7_F), slot(SD_LINE7_G)});
}

void recalcShortTerm() {
    calcPart(0);
    setPresenceBits(RtPresence, BitShort);
    ReturnTotals[RtShortTerm] = slot(SD_LINE8);
}

// [14]: capital gain distributions come in only when the long-term part is
// stored or about to be; otherwise Form 1040 line 14 carries them.
void recalcLongTerm() {
    slot(SD_DISTRIBUTIONS) = rt(RtDistributions);
    bool shortPart = (static_cast<uint32_t>(rt(RtPresence)) & BitShort) != 0;
    if (slot(SD_DISTRIBUTIONS) != 0 && shortPart && !stored()) CurrentRecord->modified = 1;
    calcPart(1);
    if (!storedOrModified() && slot(SD_DISTRIBUTIONS) != 0) {
        slot(SD_DISTRIBUTIONS) = 0;
        calcPart(1);
    }
    ReturnTotals[RtLongTerm] = slot(SD_LINE8);
    setPresenceBits(RtPresence, BitLong);
}

// 18-19: the net of both parts; a loss is allowed up to the limit of the
// filing status (the rest is carried over to 1994).
void summaryLines18And19() {
    slot(SD_LINE18) = add({rt(RtShortTerm), rt(RtLongTerm)});
    slot(SD_LINE19) = 0;
    if (slot(SD_LINE18) >= 0) {
        ReturnTotals[RtLine13] = slot(SD_LINE18);
    } else {
        slot(SD_LINE19) = maxAmount(slot(SD_LINE18), Year1993.lossLimit[statusIndexOf(rt(totals::filing_status))]);
        ReturnTotals[RtLine13] = slot(SD_LINE19);
    }
    if ((static_cast<uint32_t>(rt(RtPresence)) & (BitShort | BitLong)) && !stored()) CurrentRecord->modified = 1;
    setPresenceBits(RtPresence, BitSummary);
}

void recalcWorksheet() {
    slot(SW_TAXABLE) = notNegative(rt(29));
    int32_t net = add({rt(RtShortTerm), rt(RtLongTerm)});
    capitalGainWorksheet(slot(SW_TAXABLE), minAmount(net, rt(RtLongTerm)), rt(totals::filing_status));
    ReturnStatus[StatusWorksheetTax] = slot(SW_APPLIES) ? 'Y' : 'N';
    ReturnTotals[RtWorksheetLine3] = slot(SW_FORM4952);
    ReturnTotals[RtWorksheetTax] = slot(SW_LINE13);
}

}  // namespace

// The worksheet line by line; it stops (slots 0-13 zero but the threshold)
// when taxable income is not above the threshold or no net capital gain is
// left after line 3.
void capitalGainWorksheet(int32_t taxable, int32_t gain, int status) {
    int index = statusIndexOf(status);
    clearSlots(SW_APPLIES, SW_LINE13);
    slot(SW_THRESHOLD) = Year1993.worksheetThreshold[index];
    if (slot(SW_THRESHOLD) >= taxable) return;
    slot(SW_LINE1) = notNegative(taxable);
    slot(SW_LINE2) = gain;
    slot(SW_LINE4) = notNegative(add({slot(SW_LINE2), -int64_t{slot(SW_FORM4952)}}));
    if (slot(SW_LINE4) <= 0) return;
    slot(SW_APPLIES) = 1;
    slot(SW_LINE5) = add({slot(SW_LINE1), -int64_t{slot(SW_LINE4)}});
    slot(SW_LINE6) = Year1993.bracketFloor[index];
    slot(SW_LINE7) = maxAmount(slot(SW_LINE5), slot(SW_LINE6));
    slot(SW_LINE8) = notNegative(add({slot(SW_LINE1), -int64_t{slot(SW_LINE7)}}));
    slot(SW_LINE9) = taxFromTable(slot(SW_LINE7), index + 1);
    slot(SW_LINE10) = applyRate(Year1993.capRate, slot(SW_LINE8));
    slot(SW_LINE11) = add({slot(SW_LINE9), slot(SW_LINE10)});
    slot(SW_LINE12) = taxFromTable(slot(SW_LINE1), index + 1);
    slot(SW_LINE13) = minAmount(slot(SW_LINE11), slot(SW_LINE12));
}

uint16_t scheduleDShortHandler(uint16_t event) {
    if (event == EV_OPEN) ErasePrompt = "ERASE SHORT-TERM PART OF SCHEDULE D";
    if (event == EV_RECALC && recordUsable()) recalcShortTerm();
    return 1;
}

uint16_t scheduleDLongHandler(uint16_t event) {
    if (event == EV_OPEN) ErasePrompt = "ERASE LONG-TERM PART OF SCHEDULE D";
    if (event == EV_RECALC && recordUsable()) recalcLongTerm();
    return 1;
}

uint16_t scheduleDSummaryHandler(uint16_t event) {
    if (event == EV_OPEN) ErasePrompt = "ERASE SCHEDULE D SUMMARY";
    if (event == EV_RECALC && recordUsable()) summaryLines18And19();
    return 1;
}

uint16_t scheduleDWorksheetHandler(uint16_t event) {
    if (event == EV_OPEN) ErasePrompt = "ERASE SCHEDULE D TAX WORKSHEET";
    if (event == EV_RECALC && recordUsable()) recalcWorksheet();
    return 1;
}
