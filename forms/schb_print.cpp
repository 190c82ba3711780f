// Schedule B printed (print entry 5, layout SCHB): Part I from record
// "B010", Part II from "B020" and Part III from "B030", each read into the
// printing return's main buffer in turn (recB010, recB020 and recB030 of
// schema.h). The page prints when any of the three is stored.
#include "forms/schb.h"

#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

void printScheduleB(TaxReturn &r) {
    bool partII = r.get(*r.main, "B020  ") || r.get(*r.main, "B030  ");
    if (!r.get(*r.main, "B010  ") && !partII) return;
    PrintSection(0);
    if (r.main->numbers[recB010::less_tax_exempt] != 0) PrintSection(1);  // the tax-exempt interest taken out
    PrintSection(2);
    r.get(*r.main, "B020  ");
    PrintSection(3);
    r.get(*r.main, "B030  ");
    YesNoWord(0, r.main->strings[recB030::line11a.index()]);
    YesNoWord(3, r.main->strings[recB030::line12.index()]);
    PrintSection(4);
}
