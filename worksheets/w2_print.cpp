// The printed W-2 wage worksheet (print entry 30): each W-2 as entered, two
// to a page, then the totals of record "W012".
#include <cstring>

#include "core/protocol.h"
#include "print/dest.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/records.h"
#include "schema.h"
#include "worksheets/w2.h"

void printW2Worksheet(TaxReturn &r) {
    char letters[32] = {};
    listSelectors(letters, "W010");
    if (!letters[0]) return;
    PrintSection(0);
    for (int count = 0; letters[count] && !StopRequested; count++) {
        char key[7];
        InstanceKey(key, "W010", letters[count]);
        GetRec(&MainRecord, key);
        WorkText[0] = MainRecord.strings[recW010::selector.index()];  // the W-2's letter
        WorkText[1] = MainRecord.strings[recW010::whose.index()];    // whose W-2 it is
        PrintSection(1);
        if (count % 2 == 1) {  // two W-2 forms to a page
            PrintSection(3);
            routinePageBreak();
            PrintSection(0);
        }
    }
    GetRec(&MainRecord, "W012  ");
    setCurrentRecord(&MainRecord);
    w2TotalsHandler(r, EV_RECALC);
    PrintSection(2);
    PrintSection(3);
}

