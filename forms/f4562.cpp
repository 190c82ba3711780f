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
#include "forms/business.h"
#include "manage/instances.h"
#include "recio/records.h"

using namespace formrec;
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

// Lines 1-13 and 20 of the front record (the current record).
void calc4562Front() {
    const Form4562Year &y = Year1993;
    slot(a::line1) = y.section179Limit;
    slot(a::line3) = y.section179Threshold;
    slot(a::line4) = notNegative(subtract(slot(a::line2), slot(a::line3)));
    slot(a::line5) = notNegative(subtract(slot(a::line1), slot(a::line4)));
    slot(a::line8) = add({slot(a::line6_elected[0]), slot(a::line6_elected[1]), slot(a::line7)});
    slot(a::line9) = minAmount(slot(a::line5), slot(a::line8));
    if (slot(a::line9) == 0 && slot(a::line10) == 0) slot(a::line5) = 0;  // nothing elected
    // Line 11: the business income, not less than zero, up to line 5.
    slot(a::line11) = minAmount(notNegative(slot(a::business_income)), slot(a::line5));
    slot(a::line12) = minAmount(slot(a::line11), add({slot(a::line9), slot(a::line10)}));
    slot(a::line13) = subtract(add({slot(a::line9), slot(a::line10)}), slot(a::line12));
    slot(a::line20) = add({slot(a::line12), sumSlots(a::line20_terms)});
}

// Lines 25 and 26 of the listed-property record (the current record).
void calcListed() {
    slot(b::line25) = sumSlots(b::deduction);
    slot(b::line26) = sumSlots(b::elected);
}

// After the listed-property record was written: its totals become lines 19
// and 7 of the front record of the same letter, which is recalculated and
// written. The front record is read into the second record buffer, so the
// listed-property screen's own record stays as it is.
void carryListedProperty(int32_t line25, int32_t line26) {
    char key[7] = "4562A ";
    key[5] = text(b::selector);
    RecordBuffer *screen = CurrentRecord;
    GetRec(&SecondRecord, key);
    int32_t before[RecordSlots];
    memcpy(before, SecondRecord.numbers, sizeof before);
    setCurrentRecord(&SecondRecord);
    text(a::selector) = key[5];
    slot(a::line7) = line26;
    slot(a::line19) = line25;
    calc4562Front();
    // A stored front record that changed is written; a new one only when
    // there is something to carry.
    if (SecondRecord.exists && memcmp(before, SecondRecord.numbers, sizeof before) != 0) SecondRecord.modified = 1;
    PutRec(&SecondRecord, line25 != 0 || line26 != 0 ? 1 : 0);
    setCurrentRecord(screen);
}

// Line 30 of each vehicle: business, commuting and other miles; line 41.
void calcVehiclesAndAmortization() {
    for (int k = 0; k < Vehicles; k++)
        slot(c::total_miles[k]) = add({slot(c::business_miles[k]), slot(c::commuting_miles[k]), slot(c::other_miles[k])});
    slot(c::line41) = sumSlots(c::line41_terms);
}

}  // namespace

uint16_t form4562FrontHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE FRONT OF THIS FORM 4562";
        setInstanceNameField(a::business.position, NameWidth);
        return multiInstanceEvent(r, EV_OPEN, 0);
    case EV_RECALC:
        if (recordUsable()) calc4562Front();
        return 1;
    default:
        return multiInstanceEvent(r, event, 0);
    }
}

uint16_t form4562ListedHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        setInstanceNameField(0, 0);
        return multiInstanceEvent(r, EV_OPEN, 0);
    case EV_RECALC:
        if (recordUsable()) calcListed();
        return 1;
    case EV_SAVED:
        if (recordUsable()) carryListedProperty(slot(b::line25), slot(b::line26));
        return 1;
    case EV_MAY_ERASE:
        // Erased listed property leaves the front record too.
        if (recordUsable()) carryListedProperty(0, 0);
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
    case EV_RECALC:
        if (recordUsable()) calcVehiclesAndAmortization();
        return 1;
    default:
        return multiInstanceEvent(r, event, 0);
    }
}
