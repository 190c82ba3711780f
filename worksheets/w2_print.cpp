// The printed W-2 wage worksheet (print entry 30): each W-2 as entered, two
// to a page, then the totals of record "W012".
#include <cstring>

#include "core/protocol.h"
#include "print/dest.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "worksheets/w2.h"

void printW2Worksheet(TaxReturn &r) {
    char letters[32] = {};
    r.selectors(letters, "W010");
    if (!letters[0]) return;
    PrintSection(0);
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
            PrintSection(0);
        }
    }
    r.get(*r.main, "W012  ");
    r.use(*r.main);
    w2TotalsHandler(r, EV_RECALC);
    PrintSection(2);
    PrintSection(3);
}

