// Form 4562 for 1993: the section 179 deduction ($17,500 less the cost of
// section 179 property over $200,000, within the business income), the
// depreciation total of line 20, listed property carried to the front
// record when its screen is left, the vehicles' total miles and the
// amortization total.
//
// Records "4562A x", "4562B x" and "4562C x" (x = A-Z): slots and text
// fields named in 4562A.sch, 4562B.sch and 4562C.sch.
// Example: section 179 property of 210,000: line 4 = 10,000, line 5 =
// 7,500 (with some elected cost). Elected 20,000 with line 5 at 17,500 and
// business income 12,000: lines 9, 11, 12, 13 = 17,500, 12,000, 12,000, 5,500.
#include "forms/f4562.h"

#include <cstring>

#include "calc/lines.h"
#include "core/screentable.h"
#include "core/protocol.h"
#include "manage/instances.h"
#include "recio/taxreturn.h"

namespace a = rec4562A;
namespace b = rec4562B;
namespace c = rec4562C;

namespace {

// ------------------------------------------------------- the 1993 constants

struct Form4562Year {
    int32_t section179Limit;      // line 1
    int32_t section179Threshold;  // line 3
};
constexpr Form4562Year Year1993 = {17500, 200000};

constexpr int NameWidth = 55;  // of the business field, the instance list's name
constexpr int Vehicles = c::total_miles.count;

// Lines 1-13 and 20 of a front record.
void calc4562Front(const RecordLines &f) {
    const Form4562Year &y = Year1993;
    f[a::line1] = y.section179Limit;
    f[a::line3] = y.section179Threshold;
    f[a::line4] = notNegative(subtract(f[a::line2], f[a::line3]));
    f[a::line5] = notNegative(subtract(f[a::line1], f[a::line4]));
    f[a::line8] = add({f[a::line6_elected[0]], f[a::line6_elected[1]], f[a::line7]});
    f[a::line9] = minAmount(f[a::line5], f[a::line8]);
    if (f[a::line9] == 0 && f[a::line10] == 0) f[a::line5] = 0;  // nothing elected
    // Line 11: the business income, not less than zero, up to line 5.
    f[a::line11] = minAmount(notNegative(f[a::business_income]), f[a::line5]);
    f[a::line12] = minAmount(f[a::line11], add({f[a::line9], f[a::line10]}));
    f[a::line13] = subtract(add({f[a::line9], f[a::line10]}), f[a::line12]);
    f[a::line20] = add({f[a::line12], f.sum(a::line20_terms)});
}

// Lines 25 and 26 of a listed-property record.
void calcListed(const RecordLines &f) {
    f[b::line25] = f.sum(b::deduction);
    f[b::line26] = f.sum(b::elected);
}

// After the listed-property record f was written: its totals become lines
// 19 and 7 of the front record of the same letter, which is recalculated
// and written. The front record is read into the return's second buffer, so
// the listed-property record in hand stays as it is.
void carryListedProperty(TaxReturn &r, const RecordLines &f, int32_t line25, int32_t line26) {
    char key[7] = "4562A ";
    key[5] = f.text(b::selector);
    RecordBuffer &front = *r.second;
    RecordLines g(front);
    r.get(front, key);
    if (!g.usable()) return;
    int32_t before[RecordSlots];
    memcpy(before, front.numbers, sizeof before);
    g.text(a::selector) = key[5];
    g[a::line7] = line26;
    g[a::line19] = line25;
    calc4562Front(g);
    // A stored front record that changed is written; a new one only when
    // there is something to carry.
    if (front.exists && memcmp(before, front.numbers, sizeof before) != 0) front.modified = 1;
    r.put(front, line25 != 0 || line26 != 0 ? 1 : 0);
}

// Line 30 of each vehicle: business, commuting and other miles; line 41.
void calcVehiclesAndAmortization(const RecordLines &f) {
    for (int k = 0; k < Vehicles; k++)
        f[c::total_miles[k]] = add({f[c::business_miles[k]], f[c::commuting_miles[k]], f[c::other_miles[k]]});
    f[c::line41] = f.sum(c::line41_terms);
}

}  // namespace

uint16_t form4562FrontHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE FRONT OF THIS FORM 4562";
        setInstanceNameField(a::business.position, NameWidth);
        return multiInstanceEvent(r, EV_OPEN, 0);
    case EV_RECALC: {
        RecordLines f(r.record());
        if (f.usable()) calc4562Front(f);
        return 1;
    }
    default:
        return multiInstanceEvent(r, event, 0);
    }
}

uint16_t form4562ListedHandler(TaxReturn &r, uint16_t event) {
    RecordLines f(r.record());
    switch (event) {
    case EV_OPEN:
        setInstanceNameField(0, 0);
        return multiInstanceEvent(r, EV_OPEN, 0);
    case EV_RECALC:
        if (f.usable()) calcListed(f);
        return 1;
    case EV_SAVED:
        if (f.usable()) carryListedProperty(r, f, f[b::line25], f[b::line26]);
        return 1;
    case EV_MAY_ERASE:
        // Erased listed property leaves the front record too.
        if (f.usable()) carryListedProperty(r, f, 0, 0);
        return 1;
    default:
        return multiInstanceEvent(r, event, 0);
    }
}

uint16_t form4562VehicleHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        // The record has no name of its own: the list shows the letters.
        setInstanceNameField(0, 0);
        return multiInstanceEvent(r, EV_OPEN, 0);
    case EV_RECALC: {
        RecordLines f(r.record());
        if (f.usable()) calcVehiclesAndAmortization(f);
        return 1;
    }
    default:
        return multiInstanceEvent(r, event, 0);
    }
}
