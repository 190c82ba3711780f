// Schedule E for 1993: the five records, each with its own handler. A
// property ("E010" + letter) works out its income or loss with the passive
// loss not allowed and passes its result to the return total
// sched_e_property[q]; the sums of all properties, the partnerships, the
// estates and trusts, the REMICs and farm rental make line 40 in
// sched_e_result. Sums are taken in 64 bits and kept within 32.
//
// The records' slots and text fields are named in data/schemas/E010.sch to
// E050.sch; each part's code below reads its record's names unqualified.
// Example: rents 10,000, expenses 12,000 (other_expenses_total),
// depreciation 3,000 and 2,000 not allowed: total_expenses = 15,000,
// income_or_loss = -5,000, deductible_loss = -3,000, result = -3,000 =
// the return total sched_e_property.0 for property A.
#include "forms/sched_e.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "display/box.h"
#include "manage/instances.h"
#include "recio/records.h"
#include "schema.h"
#include "screens/fields.h"

namespace {

// ------------------------------------------------------------- record access

// A form record: every slot and text field of the schedule lies in it.
bool recordUsable() {
    return CurrentRecord && CurrentRecord->numbers && CurrentRecord->strings &&
           CurrentRecord->numberCount >= RecordSlots && CurrentRecord->stringSize >= RecordTextSize;
}

int32_t &slot(int i) { return CurrentRecord->numbers[i]; }
char *text(TextField f) { return CurrentRecord->strings + f.index(); }

int32_t add(std::initializer_list<int64_t> amounts) {
    int64_t sum = 0;
    for (int64_t a : amounts) sum += a;
    return clampAmount(sum);
}
int32_t negated(int64_t a) { return clampAmount(-a); }
int32_t magnitude(int32_t a) { return clampAmount(a < 0 ? -int64_t{a} : int64_t{a}); }
int32_t rt(int i) { return ReturnTotals[i]; }

// Line 40 from the five parts, and this record's presence bit.
void finishScheduleE(uint32_t mask) {
    using namespace totals;
    ReturnTotals[sched_e_result] = add({rt(sched_e_income), rt(sched_e_losses), rt(sched_e_partnerships),
                                        rt(sched_e_estates), rt(sched_e_remics)});
    setPresenceBits(sched_e_presence_bits, mask);
}

// ---------------------------------------------------------------- properties

namespace property {
using namespace recE010;

// The property's index q from its letter, kept to 0-25.
int index() {
    int q = static_cast<unsigned char>(*text(letter)) - 'A';
    if (q < 0) return 0;
    return q >= ScheduleEPropertyLetters ? ScheduleEPropertyLetters - 1 : q;
}
uint32_t bit() { return 1u << index(); }

// Lines 19 to 23 and the result of the property.
void recalc() {
    slot(other_expenses_total) = sumSlots(other_expenses_terms);             // 19
    slot(total_expenses) = add({slot(other_expenses_total), slot(depreciation)});       // 21
    slot(income_or_loss) = add({slot(rents), slot(royalties), -int64_t{slot(total_expenses)}});  // 22
    slot(result) = slot(income_or_loss);
    slot(loss_not_allowed) = magnitude(slot(loss_not_allowed));
    slot(deductible_loss) = 0;
    // 23: a rental loss less the part that the passive activity rules do not
    // allow; a property with royalties keeps its whole loss.
    if (slot(royalties) == 0 && slot(income_or_loss) < 0) {
        slot(deductible_loss) = minAmount(add({slot(income_or_loss), slot(loss_not_allowed)}), 0);
        slot(result) = slot(deductible_loss);
    }
}

// The property's result into the return totals and the sums of all
// properties for lines 24 and 25.
void publish() {
    ReturnTotals[totals::sched_e_property[index()]] = slot(result);
    int64_t income = 0, losses = 0;
    for (int q = 0; q < ScheduleEPropertyLetters; q++) {
        int32_t r = rt(totals::sched_e_property[q]);
        if (r > 0)
            income += r;
        else
            losses += r;
    }
    ReturnTotals[totals::sched_e_income] = clampAmount(income);
    ReturnTotals[totals::sched_e_losses] = clampAmount(losses);
    finishScheduleE(bit());
}

// The line 18 descriptions shared by the three properties of a printed page:
// the fields of special code 9 that this property shows from another
// property of its page (read-only) instead of its own.
bool Borrowed[MaxFields + 1];

bool textBlank(const char *t, int width) {
    for (int i = 0; i < width; i++)
        if (t[i] != ' ' && t[i] != 0) return false;
    return true;
}

// Every field of the screen with the shared-description code, as (field
// number, text position, width).
template <typename Visit>
void eachSharedField(Visit visit) {
    if (!FieldTable) return;
    int count = FieldCount > MaxFields ? MaxFields : FieldCount;
    for (int n = 1; n <= count; n++) {
        DecodedFieldT d = decodeFieldDesc(FieldTable[n - 1]);
        if (d.special == ErSharedDescription && !isNumericType(d.type) && d.offset >= 1 &&
            d.offset + d.width <= CurrentRecord->stringSize)
            visit(n, d.offset, d.width);
    }
}

void borrowSharedDescriptions() {
    memset(Borrowed, 0, sizeof Borrowed);
    eachSharedField([](int n, int, int) { setFieldInput(n, true); });
    int q = index();
    int first = q / 3 * 3;
    for (int other = first; other < first + 3 && other < ScheduleEPropertyLetters; other++) {
        if (other == q) continue;
        char key[7];
        snprintf(key, sizeof key, "E010 %c", 'A' + other);
        if (!GetRec(&SecondRecord, key)) continue;
        eachSharedField([](int n, int position, int width) {
            const char *theirs = SecondRecord.strings + position - 1;
            char *mine = CurrentRecord->strings + position - 1;
            // A description of this property's own stays: only an empty row
            // shows the text typed on another property of the page.
            if (Borrowed[n] || textBlank(theirs, width) || !textBlank(mine, width)) return;
            memcpy(mine, theirs, static_cast<size_t>(width));
            setFieldInput(n, false);
            Borrowed[n] = true;
        });
    }
}

// Only the property where a description was typed stores it.
void returnSharedDescriptions() {
    eachSharedField([](int n, int position, int width) {
        if (Borrowed[n]) memset(CurrentRecord->strings + position - 1, ' ', static_cast<size_t>(width));
    });
}

}  // namespace property

// --------------------------------------------------- the other Schedule E records

// E020: lines 24 to 26 from the property sums.
void recalcTotals() {
    using namespace recE020;
    slot(line24) = rt(totals::sched_e_income);
    slot(line25) = rt(totals::sched_e_losses);
    slot(line26) = add({slot(line24), slot(line25)});
    finishScheduleE(ScheduleEBitE020);
}

// The total of a run of entries into its total slot.
void columnTotal(SlotRun column, int total) { slot(total) = sumSlots(column); }

// E030: Part II, lines 28a to 31 (losses are typed as positive amounts).
void recalcPartnerships() {
    using namespace recE030;
    columnTotal(passive_loss, passive_loss_total);
    columnTotal(passive_income, passive_income_total);
    columnTotal(nonpassive_loss, nonpassive_loss_total);
    columnTotal(section179, section179_total);
    columnTotal(nonpassive_income, nonpassive_income_total);
    slot(line29) = add({slot(passive_income_total), slot(nonpassive_income_total)});
    slot(line30) = negated(int64_t{slot(passive_loss_total)} + slot(nonpassive_loss_total) + slot(section179_total));
    slot(line31) = add({slot(line29), slot(line30)});
    ReturnTotals[totals::sched_e_partnerships] = slot(line31);
    finishScheduleE(ScheduleEBitE030);
}

// E040: Part III, lines 33a to 36.
void recalcEstates() {
    using namespace recE040;
    columnTotal(passive_loss, passive_loss_total);
    columnTotal(passive_income, passive_income_total);
    columnTotal(loss, loss_total);
    columnTotal(other_income, other_income_total);
    slot(line34) = add({slot(passive_income_total), slot(other_income_total)});
    slot(line35) = negated(int64_t{slot(passive_loss_total)} + slot(loss_total));
    slot(line36) = add({slot(line34), slot(line35)});
    ReturnTotals[totals::sched_e_estates] = slot(line36);
    finishScheduleE(ScheduleEBitE040);
}

// E050: line 38, line 39 with it into the return totals, and line 40 shown.
void recalcSummary() {
    using namespace recE050;
    slot(line38) = add({slot(taxable_income), slot(schedule_q_income)});
    ReturnTotals[totals::sched_e_remics] = add({slot(line38), slot(line39)});
    finishScheduleE(ScheduleEBitE050);
    slot(line40) = rt(totals::sched_e_result);
}

// After a record was written: a record left empty was not stored, and its
// presence bit goes with it (the buffer still reads as changed).
void forgetWhenNotStored(uint32_t mask) {
    if (CurrentRecord && !CurrentRecord->exists)
        ReturnTotals[totals::sched_e_presence_bits] =
            static_cast<int32_t>(static_cast<uint32_t>(rt(totals::sched_e_presence_bits)) & ~mask);
}

const char *const KindMessage = "MUST BE \"P\", \"S\" or BLANK";

}  // namespace

// ----------------------------------------------------------------- handlers

uint16_t schedEPropertyHandler(uint16_t event) {
    switch (event) {
    case EV_OPEN:
        setInstanceNameField(recE010::kind.position, recE010::kind.width);
        return multiInstanceEvent(EV_OPEN, 0);
    case EV_PICK_INSTANCE:
        return multiInstanceEvent(EV_PICK_INSTANCE, 0);
    case EV_LOADED:
        multiInstanceEvent(EV_LOADED, 0);
        if (recordUsable()) property::borrowSharedDescriptions();
        return 1;
    case EV_MAY_LEAVE:
        if (recordUsable()) property::returnSharedDescriptions();
        return 1;
    case EV_RECALC:
        if (!recordUsable()) return 1;
        property::recalc();
        property::publish();
        return 1;
    default:
        return 1;
    }
}

uint16_t schedETotalsHandler(uint16_t event) {
    if (event == EV_RECALC && recordUsable()) recalcTotals();
    return 1;
}

uint16_t schedEPartnershipHandler(uint16_t event) {
    switch (event) {
    case EV_RECALC:
        if (recordUsable()) recalcPartnerships();
        return 1;
    case EV_CHECK_FIELD: {
        if (DecodedField.special != EpKindCheck) return 1;
        char c = static_cast<char>(toupper(static_cast<unsigned char>(EditText[0])));
        if (c != 'P' && c != 'S' && c != ' ' && c != 0) snprintf(ErrorText, sizeof ErrorText, "%s", KindMessage);
        return 1;
    }
    case EV_SAVED:
        forgetWhenNotStored(ScheduleEBitE030);
        return 1;
    default:
        return 1;
    }
}

uint16_t schedEEstateHandler(uint16_t event) {
    if (event == EV_RECALC && recordUsable()) recalcEstates();
    if (event == EV_SAVED) forgetWhenNotStored(ScheduleEBitE040);
    return 1;
}

uint16_t schedESummaryHandler(uint16_t event) {
    if (event == EV_RECALC && recordUsable()) recalcSummary();
    if (event == EV_SAVED) forgetWhenNotStored(ScheduleEBitE050);
    return 1;
}
