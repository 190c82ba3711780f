// The printed W-2 wage worksheet (print entry 30): each W-2 as entered, two
// to a page under the heading, then the totals of record "W012".
#include <cstring>

#include "core/protocol.h"
#include "print/dest.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "worksheets/w2.h"

namespace {

// The words over the W-2 forms of a page (w[10..56]): written when a W-2
// follows the heading, blank over a page of totals alone.
constexpr int EachW2Words = 10, EachW2Width = 47;
constexpr char EachW2[] = "Each Form W-2 as entered, in dollars and cents:";
static_assert(sizeof EachW2 - 1 == EachW2Width, "the words fill w[10..56]");

void heading(bool w2Follows) {
    memset(WorkText + EachW2Words, ' ', EachW2Width);
    if (w2Follows) memcpy(WorkText + EachW2Words, EachW2, EachW2Width);
    PrintSection(0);
}

}  // namespace

void printW2Worksheet(TaxReturn &r) {
    char letters[32] = {};
    r.selectors(letters, "W010");
    if (!letters[0]) return;
    heading(true);
    for (int count = 0; letters[count] && !StopRequested; count++) {
        char key[7];
        InstanceKey(key, "W010", letters[count]);
        r.get(*r.main, key);
        WorkText[0] = r.main->strings[recW010::selector.index()];  // the W-2's letter
        WorkText[1] = r.main->strings[recW010::whose.index()];    // whose W-2 it is
        PrintSection(1);
        if (count % 2 == 1) {  // two W-2 forms to a page
            PrintSection(3);
            routinePageBreak();
            heading(letters[count + 1] != 0);
        }
    }
    r.get(*r.main, "W012  ");
    r.use(*r.main);
    w2TotalsHandler(r, EV_RECALC);
    PrintSection(2);
    PrintSection(3);
}

