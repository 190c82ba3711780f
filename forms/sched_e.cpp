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
#include "schema.h"
#include "screens/fields.h"

namespace {

// ------------------------------------------------------------- record access

int32_t negated(int64_t a) { return clampAmount(-a); }

// Line 40 from the five parts, and this record's presence bit.
void finishScheduleE(TaxReturn &r, uint32_t mask) {
    using namespace totals;
    r.total(sched_e_result) = add({r.total(sched_e_income), r.total(sched_e_losses), r.total(sched_e_partnerships),
                                   r.total(sched_e_estates), r.total(sched_e_remics)});
    setPresenceBits(r, sched_e_presence_bits, mask);
}

// ---------------------------------------------------------------- properties

namespace property {
using namespace recE010;

// The property's index q from its letter, kept to 0-25.
int index(const RecordLines &f) {
    int q = static_cast<unsigned char>(f.text(letter)) - 'A';
    if (q < 0) return 0;
    return q >= ScheduleEPropertyLetters ? ScheduleEPropertyLetters - 1 : q;
}
uint32_t bit(const RecordLines &f) { return 1u << index(f); }

// Lines 19 to 23 and the result of the property.
void recalc(const RecordLines &f) {
    f[other_expenses_total] = f.sum(other_expenses_terms);               // 19
    f[total_expenses] = add({f[other_expenses_total], f[depreciation]});             // 21
    f[income_or_loss] = add({f[rents], f[royalties], -int64_t{f[total_expenses]}});  // 22
    f[result] = f[income_or_loss];
    f[loss_not_allowed] = magnitude(f[loss_not_allowed]);
    f[deductible_loss] = 0;
    // 23: a rental loss less the part that the passive activity rules do not
    // allow; a property with royalties keeps its whole loss.
    if (f[royalties] == 0 && f[income_or_loss] < 0) {
        f[deductible_loss] = minAmount(add({f[income_or_loss], f[loss_not_allowed]}), 0);
        f[result] = f[deductible_loss];
    }
}

// The property's result into the return totals and the sums of all
// properties for lines 24 and 25.
void publish(TaxReturn &r, const RecordLines &f) {
    r.total(totals::sched_e_property[index(f)]) = f[result];
    int64_t income = 0, losses = 0;
    for (int q = 0; q < ScheduleEPropertyLetters; q++) {
        int32_t amount = r.total(totals::sched_e_property[q]);
        if (amount > 0)
            income += amount;
        else
            losses += amount;
    }
    r.total(totals::sched_e_income) = clampAmount(income);
    r.total(totals::sched_e_losses) = clampAmount(losses);
    finishScheduleE(r, bit(f));
}

// The line 18 descriptions shared by the three properties of a printed page:
// the fields of special code 9 that this property shows from another
// property of its page (read-only) instead of its own, kept in the return
// whose record is in hand from its loading to its storing.
struct SharedDescriptions {
    bool borrowed[MaxFields + 1] = {};
};

bool textBlank(const char *t, int width) {
    for (int i = 0; i < width; i++)
        if (t[i] != ' ' && t[i] != 0) return false;
    return true;
}

// Every field of the screen with the shared-description code, as (field
// number, text position, width).
template <typename Visit>
void eachSharedField(const RecordLines &f, Visit visit) {
    if (!FieldTable) return;
    int count = FieldCount > MaxFields ? MaxFields : FieldCount;
    for (int n = 1; n <= count; n++) {
        DecodedFieldT d = decodeFieldDesc(FieldTable[n - 1]);
        if (d.special == ErSharedDescription && !isNumericType(d.type) && d.offset >= 1 &&
            d.offset + d.width <= f.buffer().stringSize)
            visit(n, d.offset, d.width);
    }
}

void borrowSharedDescriptions(TaxReturn &r, const RecordLines &f) {
    bool(&borrowed)[MaxFields + 1] = r.state<SharedDescriptions>().borrowed;
    memset(borrowed, 0, sizeof borrowed);
    eachSharedField(f, [](int n, int, int) { setFieldInput(n, true); });
    int q = index(f);
    int first = q / 3 * 3;
    for (int other = first; other < first + 3 && other < ScheduleEPropertyLetters; other++) {
        if (other == q) continue;
        char key[7];
        snprintf(key, sizeof key, "E010 %c", 'A' + other);
        if (!r.get(*r.second, key)) continue;
        eachSharedField(f, [&](int n, int position, int width) {
            const char *theirs = r.second->strings + position - 1;
            char *mine = f.buffer().strings + position - 1;
            // A description of this property's own stays: only an empty row
            // shows the text typed on another property of the page.
            if (borrowed[n] || textBlank(theirs, width) || !textBlank(mine, width)) return;
            memcpy(mine, theirs, static_cast<size_t>(width));
            setFieldInput(n, false);
            borrowed[n] = true;
        });
    }
}

// Only the property where a description was typed stores it.
void returnSharedDescriptions(TaxReturn &r, const RecordLines &f) {
    const bool(&borrowed)[MaxFields + 1] = r.state<SharedDescriptions>().borrowed;
    eachSharedField(f, [&](int n, int position, int width) {
        if (borrowed[n]) memset(f.buffer().strings + position - 1, ' ', static_cast<size_t>(width));
    });
}

}  // namespace property

// --------------------------------------------------- the other Schedule E records

// E020: lines 24 to 26 from the property sums.
void recalcTotals(TaxReturn &r, const RecordLines &f) {
    using namespace recE020;
    f[line24] = r.total(totals::sched_e_income);
    f[line25] = r.total(totals::sched_e_losses);
    f[line26] = add({f[line24], f[line25]});
    finishScheduleE(r, ScheduleEBitE020);
}

// The total of a run of entries into its total slot.
void columnTotal(const RecordLines &f, SlotRun column, int total) { f[total] = f.sum(column); }

// E030: Part II, lines 28a to 31 (losses are typed as positive amounts).
void recalcPartnerships(TaxReturn &r, const RecordLines &f) {
    using namespace recE030;
    columnTotal(f, passive_loss, passive_loss_total);
    columnTotal(f, passive_income, passive_income_total);
    columnTotal(f, nonpassive_loss, nonpassive_loss_total);
    columnTotal(f, section179, section179_total);
    columnTotal(f, nonpassive_income, nonpassive_income_total);
    f[line29] = add({f[passive_income_total], f[nonpassive_income_total]});
    f[line30] = negated(int64_t{f[passive_loss_total]} + f[nonpassive_loss_total] + f[section179_total]);
    f[line31] = add({f[line29], f[line30]});
    r.total(totals::sched_e_partnerships) = f[line31];
    finishScheduleE(r, ScheduleEBitE030);
}

// E040: Part III, lines 33a to 36.
void recalcEstates(TaxReturn &r, const RecordLines &f) {
    using namespace recE040;
    columnTotal(f, passive_loss, passive_loss_total);
    columnTotal(f, passive_income, passive_income_total);
    columnTotal(f, loss, loss_total);
    columnTotal(f, other_income, other_income_total);
    f[line34] = add({f[passive_income_total], f[other_income_total]});
    f[line35] = negated(int64_t{f[passive_loss_total]} + f[loss_total]);
    f[line36] = add({f[line34], f[line35]});
    r.total(totals::sched_e_estates) = f[line36];
    finishScheduleE(r, ScheduleEBitE040);
}

// E050: line 38, line 39 with it into the return totals, and line 40 shown.
void recalcSummary(TaxReturn &r, const RecordLines &f) {
    using namespace recE050;
    f[line38] = add({f[taxable_income], f[schedule_q_income]});
    r.total(totals::sched_e_remics) = add({f[line38], f[line39]});
    finishScheduleE(r, ScheduleEBitE050);
    f[line40] = r.total(totals::sched_e_result);
}

// After a record was written: a record left empty was not stored, and its
// presence bit goes with it (the buffer still reads as changed).
void forgetWhenNotStored(TaxReturn &r, uint32_t mask) {
    if (!r.record().exists)
        r.total(totals::sched_e_presence_bits) =
            static_cast<int32_t>(static_cast<uint32_t>(r.total(totals::sched_e_presence_bits)) & ~mask);
}

const char *const KindMessage = "MUST BE \"P\", \"S\" or BLANK";

}  // namespace

// ----------------------------------------------------------------- handlers

uint16_t schedEPropertyHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        setInstanceNameField(recE010::kind.position, recE010::kind.width);
        return multiInstanceEvent(r, EV_OPEN, 0);
    case EV_PICK_INSTANCE:
        return multiInstanceEvent(r, EV_PICK_INSTANCE, 0);
    case EV_LOADED: {
        multiInstanceEvent(r, EV_LOADED, 0);
        RecordLines f(r.record());
        if (f.usable()) property::borrowSharedDescriptions(r, f);
        return 1;
    }
    case EV_MAY_LEAVE: {
        RecordLines f(r.record());
        if (f.usable()) property::returnSharedDescriptions(r, f);
        return 1;
    }
    case EV_RECALC: {
        RecordLines f(r.record());
        if (!f.usable()) return 1;
        property::recalc(f);
        property::publish(r, f);
        return 1;
    }
    default:
        return 1;
    }
}

uint16_t schedETotalsHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_RECALC) {
        RecordLines f(r.record());
        if (f.usable()) recalcTotals(r, f);
    }
    return 1;
}

uint16_t schedEPartnershipHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_RECALC: {
        RecordLines f(r.record());
        if (f.usable()) recalcPartnerships(r, f);
        return 1;
    }
    case EV_CHECK_FIELD: {
        if (DecodedField.special != EpKindCheck) return 1;
        char c = static_cast<char>(toupper(static_cast<unsigned char>(EditText[0])));
        if (c != 'P' && c != 'S' && c != ' ' && c != 0) snprintf(ErrorText, sizeof ErrorText, "%s", KindMessage);
        return 1;
    }
    case EV_SAVED:
        forgetWhenNotStored(r, ScheduleEBitE030);
        return 1;
    default:
        return 1;
    }
}

uint16_t schedEEstateHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_RECALC) {
        RecordLines f(r.record());
        if (f.usable()) recalcEstates(r, f);
    }
    if (event == EV_SAVED) forgetWhenNotStored(r, ScheduleEBitE040);
    return 1;
}

uint16_t schedESummaryHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_RECALC) {
        RecordLines f(r.record());
        if (f.usable()) recalcSummary(r, f);
    }
    if (event == EV_SAVED) forgetWhenNotStored(r, ScheduleEBitE050);
    return 1;
}
