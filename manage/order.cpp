// The order blank's handler: TMISC.DAT opened in place of the return, the
// order worked out in cents (each item's quantity times its price, the
// earlier editions, shipping as soon as anything is ordered, 7.25 % sales
// tax for Texas rounded to the cent), the checks of the diskette size and
// the payment, and the card number kept out of the file.
//
// Example: quantities 1, 0, 2, 0 to a state other than Texas: 750 + 4,600
// + 200 shipping = 5,550 cents; to Texas 5,550 x 725 / 10,000 = 402.375,
// so 402 tax and 5,952 in all.
#include "manage/order.h"

#include <string.h>

#include <cstdio>
#include <cstring>

#include "calc/lines.h"
#include "core/exit.h"
#include "core/protocol.h"
#include "core/state.h"
#include "display/box.h"
#include "display/number.h"
#include "recio/records.h"
#include "screens/fields.h"

char OrderCardNumber[recO010::card_number.width];
char OrderCardExpiry[recO010::card_expiry.width];

namespace {

// The card as typed stays in memory from screen to screen (both screens
// read the record again); the file gets blanks in its place.
struct CardPlace {
    TextField field;
    char *memory;
};
const CardPlace CardPlaces[] = {{recO010::card_number, OrderCardNumber}, {recO010::card_expiry, OrderCardExpiry}};

char *text(TextField f) { return MainRecord.strings + f.index(); }
int32_t &slot(int i) { return MainRecord.numbers[i]; }

const bool CardCleared = (forgetOrderCard(), true);

void keepCardInMemory() {
    for (const CardPlace &c : CardPlaces) {
        memcpy(c.memory, text(c.field), static_cast<size_t>(c.field.width));
        memset(text(c.field), ' ', static_cast<size_t>(c.field.width));
    }
}

void restoreCard() {
    for (const CardPlace &c : CardPlaces) memcpy(text(c.field), c.memory, static_cast<size_t>(c.field.width));
}

void recalculate() {
    namespace o = recO010;
    int64_t sum = 0, shippingCharge = 0, editionsCharge = 0;
    for (int i = 0; i < o::quantity.count; i++) {
        int64_t amount = static_cast<int64_t>(slot(o::quantity[i])) * OrderItemPrices[i];
        slot(o::item_amount[i]) = clampAmount(amount);
        sum += amount;
        if (slot(o::quantity[i]) != 0) shippingCharge = OrderShipping;
    }
    for (int k = 0; k < o::previous_edition.count; k++)
        if (*text(o::previous_edition[k]) == 'Y') {
            editionsCharge += OrderEditionPrice;
            shippingCharge = OrderShipping;
        }
    sum += editionsCharge + shippingCharge;
    slot(o::editions_amount) = clampAmount(editionsCharge);
    slot(o::shipping) = clampAmount(shippingCharge);
    slot(o::subtotal) = clampAmount(sum);
    bool texas = memcmp(text(o::state), "TX", 2) == 0;
    slot(o::sales_tax) = texas ? mulDivRound(slot(o::subtotal), OrderTaxRate, OrderTaxBase) : 0;
    slot(o::total) = clampAmount(static_cast<int64_t>(slot(o::subtotal)) + slot(o::sales_tax));
}

void checkField() {
    switch (DecodedField.special) {
    case OrderCheckDiskette:
        if (EnteredValue < 1 || EnteredValue > 2) snprintf(ErrorText, sizeof ErrorText, "MUST BE 1 or 2");
        break;
    case OrderCheckPayment:
        if (EnteredValue < 1 || EnteredValue > 4) snprintf(ErrorText, sizeof ErrorText, "MUST BE 1 thru 4");
        break;
    default:
        break;
    }
}

}  // namespace

void forgetOrderCard() {
    memset(OrderCardNumber, ' ', sizeof OrderCardNumber);
    memset(OrderCardExpiry, ' ', sizeof OrderCardExpiry);
}

void wipeOrderCard() {
    explicit_bzero(OrderCardNumber, sizeof OrderCardNumber);
    explicit_bzero(OrderCardExpiry, sizeof OrderCardExpiry);
    wipeRecordBuffers();  // the order blank's record and its copies
}

uint16_t orderHandler(TaxReturn &, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        // The order blank's own file takes the place of the return.
        ReturnOpen = 0;
        // The card number typed here leaves no trace in memory at the end.
        addExitCloser(wipeOrderCard);
        useReturn(OrderFileName);
        ErasePrompt = "ERASE ORDER BLANK";
        return 1;
    case EV_LOADED:
        restoreCard();
        return 1;
    case EV_RECALC:
        recalculate();
        return 1;
    case EV_CHECK_FIELD:
        checkField();
        return 1;
    case EV_SHOULD_SAVE:
        keepCardInMemory();
        return 1;
    case EV_SAVED:
        restoreCard();
        return 1;
    case EV_MAY_ERASE:
        forgetOrderCard();
        return 1;
    default:
        return 1;
    }
}
