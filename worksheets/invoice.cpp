// The client invoice and the supplemental schedules: the handlers add up
// their amounts. The invoice is in whole dollars: its total is the fee and
// the four further charges (recW080). A supplemental schedule's 18 amounts
// are in cents; its total is their sum in whole dollars, halves away from
// zero (recW090): 0.49 and 0.01 make 1, 0.49 alone 0.
#include "worksheets/invoice.h"

#include "calc/lines.h"
#include "core/protocol.h"
#include "manage/instances.h"
#include "schema.h"
#include "worksheets/w2.h"

namespace {

// Total: fee + charges 1 to 4 (slots 20-24, one run).
void invoiceTotal(const RecordLines &f) {
    static_assert(recW080::charge.first == recW080::fee + 1 && recW080::charge.step == 1, "fee and charges adjoin");
    f[recW080::total] = f.sum(recW080::total_terms);
}

// Total: the 18 amounts in cents, summed in 64 bits, in whole dollars.
void supplementalTotal(const RecordLines &f) {
    int64_t cents = 0;
    for (int k = 0; k < recW090::amount.count; k++) cents += f[recW090::amount[k]];
    f[recW090::total] = centsToDollars(cents);
}

}  // namespace

uint16_t invoiceHandler(TaxReturn &r, uint16_t event) {
    if (event == EV_RECALC) invoiceTotal(RecordLines(r.record()));
    return 1;
}

uint16_t supplementalHandler(TaxReturn &r, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        ErasePrompt = "ERASE THIS SUPPLEMENTAL SCHEDULE";
        // The instance list names each schedule by its two title lines.
        setInstanceNameField(recW090::title.position,
                             recW090::subtitle.position + recW090::subtitle.width - recW090::title.position);
        return multiInstanceEvent(r, EV_OPEN, 0);
    case EV_RECALC:
        supplementalTotal(RecordLines(r.record()));
        return 1;
    default:
        return multiInstanceEvent(r, event, 0);
    }
}
