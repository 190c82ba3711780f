// The printed order form (print entry 1): the order blank's record with the
// print data the layout leaves to the routine (work area positions from 0,
// as the layout ORDER describes them).
#include <cstring>

#include "core/state.h"
#include "manage/order.h"
#include "print/layout.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "storage/blockfile.h"
#include "storage/prefs.h"

namespace {

constexpr int CodeAt = 0;        // "20" and the order-form code, 10 characters
constexpr int DateAt = 10;       // today, MM/DD/YY
constexpr int StateAt = 18;      // 2 characters
constexpr int EditionsAt = 20;   // 3 answers
constexpr int DisketteAt = 23;   // boxes 1 and 2
constexpr int PaymentAt = 25;    // boxes 1 to 4
constexpr int SignatureAt = 30;  // 47 underscores
constexpr int SignatureWidth = 47;
constexpr int CardAt = 80;       // the card number, 20 characters
constexpr int ExpiryAt = 100;    // its expiration date, 5

void put(int at, const char *s, int n) {
    for (int i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        WorkText[at + i] = (c >= 32 && c <= 126) ? static_cast<char>(c) : ' ';
    }
}

// An "X" in box value (1 .. count) of the boxes from at; none for 0.
void markBox(int at, int count, int32_t value) {
    if (value >= 1 && value <= count) WorkText[at + value - 1] = 'X';
}

bool orderFileOpen() {
    if (!recIsOpen()) return false;
    const char *slash = strrchr(ReturnFile.path, '/');
    return strcmp(slash ? slash + 1 : ReturnFile.path, OrderFileName) == 0;
}

}  // namespace

void printOrderForm(TaxReturn &r) {
    namespace o = recO010;
    // Only the order blank's own file holds the order; without it the form
    // prints blank, to be filled in by hand.
    if (!orderFileOpen() || !r.get(*r.main, "O010  ")) clearRecord(r.main);
    const char *f = r.main->strings;
    put(CodeAt, "20", 2);
    put(CodeAt + 2, Options.orderFormCode, sizeof Options.orderFormCode);
    put(DateAt, TodayText, 8);
    put(StateAt, f + o::state.index(), o::state.width);
    for (int k = 0; k < o::previous_edition.count; k++) put(EditionsAt + k, f + o::previous_edition[k].index(), 1);
    markBox(DisketteAt, 2, r.main->numbers[o::diskette_size]);
    markBox(PaymentAt, 4, r.main->numbers[o::payment]);
    memset(WorkText + SignatureAt, '_', SignatureWidth);
    put(CardAt, OrderCardNumber, o::card_number.width);
    put(ExpiryAt, OrderCardExpiry, o::card_expiry.width);
    PrintSection(0);
}
