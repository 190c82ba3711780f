// Form 4562 for 1993: the section 179 deduction ($17,500 less the cost of
// section 179 property over $200,000, within the business income), the
// depreciation total of line 20, listed property carried to the front
// record when its screen is left, the vehicles' total miles and the
// amortization total.
//
// Record "4562A x" (x = A-Z; slots in f4562.h). Text positions, stored in
// every return file, must not change:
//   pos  size  what
//   1    1     selector letter
//   11   70    business or activity (the first 55 are the instance list's name)
//   81, 121  36   line 6, items 1 and 2: description
//   181 + 19k 7, 190 + 19k 5, 195 + 19k 5   14a-14f (k = 0-5): recovery
//                 period, convention, method
//   295, 303 8    14g rows 1, 2: month and year placed in service
//   311, 319 8    14h rows 1, 2: the same;  354, 363 7: their recovery periods
//   327 7, 336 5  15a recovery period, method;  341 5: 15b method
//   346 8         15c month and year placed in service
// Record "4562B x": position 1 selector; 2, 3 answers to 22a, 22b ("Y"/"N");
//   rows 1-6 (a) type 301, 42, 73, 104, 135, 166 (10); (b) date 22, 53, 84,
//   115, 146, 177 (8); (c) business use 30, 61, 92, 123, 154, 185 (4); (f)
//   period 189 + 6(row - 1) (6); (g) method and convention 34, 65, 96 (6) and
//   for rows 4-6 the convention 11, 14, 17 (3).
// Record "4562C x": position 1 selector; 2-19 the answers of lines 31-33,
//   position 2 + 6q + k for question q (0-2) of vehicle k (0-5); 20-24 the
//   answers of lines 34-38; Part VI rows 1, 2: description 411, 453 (19),
//   date 430, 472 (8), code section 438, 480 (10), period 448, 490 (5).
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

using namespace business;

namespace {

// ------------------------------------------------------- the 1993 constants

struct Form4562Year {
    int32_t section179Limit;      // line 1
    int32_t section179Threshold;  // line 3
};
constexpr Form4562Year Year1993 = {17500, 200000};

constexpr int PosName = 11, NameWidth = 55;
constexpr int Vehicles = 6;

// Lines 1-13 and 20 of the front record (the current record).
void calc4562Front() {
    const Form4562Year &y = Year1993;
    slot(FD_LINE1) = y.section179Limit;
    slot(FD_LINE3) = y.section179Threshold;
    slot(FD_LINE4) = notNegative(subtract(slot(FD_LINE2), slot(FD_LINE3)));
    slot(FD_LINE5) = notNegative(subtract(slot(FD_LINE1), slot(FD_LINE4)));
    slot(FD_LINE8) = add({slot(FD_LINE6_ELECTED), slot(FD_LINE6_ELECTED + 1), slot(FD_LINE7)});
    slot(FD_LINE9) = minAmount(slot(FD_LINE5), slot(FD_LINE8));
    if (slot(FD_LINE9) == 0 && slot(FD_LINE10) == 0) slot(FD_LINE5) = 0;  // nothing elected
    // Line 11: the business income, not less than zero, up to line 5.
    slot(FD_LINE11) = minAmount(notNegative(slot(FD_INCOME)), slot(FD_LINE5));
    slot(FD_LINE12) = minAmount(slot(FD_LINE11), add({slot(FD_LINE9), slot(FD_LINE10)}));
    slot(FD_LINE13) = subtract(add({slot(FD_LINE9), slot(FD_LINE10)}), slot(FD_LINE12));
    slot(FD_LINE20) = add({slot(FD_LINE12), sumSlots(FD_LINE14_DEDUCTION, FD_LINE18)});
}

// Lines 25 and 26 of the listed-property record (the current record).
void calcListed() {
    slot(FL_LINE25) = sumSlots(FL_DEDUCTION, FL_DEDUCTION + 5);
    slot(FL_LINE26) = sumSlots(FL_ELECTED, FL_ELECTED + 2);
}

// After the listed-property record was written: its totals become lines 19
// and 7 of the front record of the same letter, which is recalculated and
// written. The front record is read into the second record buffer, so the
// listed-property screen's own record stays as it is.
void carryListedProperty(int32_t line25, int32_t line26) {
    char key[7] = "4562A ";
    key[5] = text(1);
    RecordBuffer *screen = CurrentRecord;
    GetRec(&SecondRecord, key);
    int32_t before[RecordSlots];
    memcpy(before, SecondRecord.numbers, sizeof before);
    setCurrentRecord(&SecondRecord);
    text(1) = key[5];
    slot(FD_LINE7) = line26;
    slot(FD_LINE19) = line25;
    calc4562Front();
    // A stored front record that changed is written; a new one only when
    // there is something to carry.
    if (SecondRecord.exists && memcmp(before, SecondRecord.numbers, sizeof before) != 0) SecondRecord.modified = 1;
    PutRec(&SecondRecord, line25 != 0 || line26 != 0 ? 1 : 0);
    setCurrentRecord(screen);
}

// Line 30 of each vehicle: business, commuting and other miles; line 41.
void calcVehiclesAndAmortization() {
    for (int k = 0; k < Vehicles; k++) {
        int first = FV_TOTAL + 4 * k;
        slot(first) = sumSlots(first + 1, first + 3);
    }
    slot(FV_LINE41) = sumSlots(FV_AMORTIZATION, FV_LINE40);
}

}  // namespace

uint16_t form4562FrontHandler(uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE FRONT OF THIS FORM 4562";
        setInstanceNameField(PosName, NameWidth);
        return multiInstanceEvent(EV_OPEN, 0);
    case EV_RECALC:
        if (recordUsable()) calc4562Front();
        return 1;
    default:
        return multiInstanceEvent(event, 0);
    }
}

uint16_t form4562ListedHandler(uint16_t event) {
    switch (event) {
    case EV_OPEN:
        setInstanceNameField(0, 0);
        return multiInstanceEvent(EV_OPEN, 0);
    case EV_RECALC:
        if (recordUsable()) calcListed();
        return 1;
    case EV_SAVED:
        if (recordUsable()) carryListedProperty(slot(FL_LINE25), slot(FL_LINE26));
        return 1;
    case EV_MAY_ERASE:
        // Erased listed property leaves the front record too.
        if (recordUsable()) carryListedProperty(0, 0);
        return 1;
    default:
        return multiInstanceEvent(event, 0);
    }
}

uint16_t form4562VehicleHandler(uint16_t event) {
    switch (event) {
    case EV_OPEN:
        // The record has no name of its own: the list shows the letters.
        setInstanceNameField(0, 0);
        return multiInstanceEvent(EV_OPEN, 0);
    case EV_RECALC:
        if (recordUsable()) calcVehiclesAndAmortization();
        return 1;
    default:
        return multiInstanceEvent(event, 0);
    }
}
