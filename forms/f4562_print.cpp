// The printed Form 4562, one instance after another: page 1 (print entry
// 24: Parts I to IV from record "4562A") and page 2 (entry 25: listed
// property from "4562B", vehicles and amortization from "4562C"), under the
// return's own heading. Text positions count from 0; w is the print work
// area, f the record in the printing return's main buffer.
#include "forms/f4562.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

namespace {

// Reads the instance's record of that name; answers whether it is stored.
bool readPart(TaxReturn &r, const char *name) {
    char key[7];
    InstanceKey(key, name, CurrentJob.instance);
    return r.get(*r.main, key);
}

}  // namespace

void printForm4562Page1(TaxReturn &r) {
    readPart(r, "4562A");
    PrintSection(0);
}

void printForm4562Page2(TaxReturn &r) {
    if (!readPart(r, "4562A")) return;
    readPart(r, "4562B");
    YesNoWord(0, r.main->strings[rec4562B::evidence.index()]);          // 22a
    YesNoWord(3, r.main->strings[rec4562B::evidence_written.index()]);  // 22b
    PrintSection(0);
    readPart(r, "4562C");
    // Lines 31-33 of each vehicle and 34-38: text 2-24, words from w[6] on.
    int first = rec4562C::off_duty_use[0].index(), last = rec4562C::employer_answer[4].index();
    for (int i = first; i <= last; i++) YesNoWord(3 * i + 3, r.main->strings[i]);
    PrintSection(1);
}
