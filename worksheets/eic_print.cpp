// Schedule EIC as printed: page 1 (print entry 32) with the qualifying
// children and the other information, page 2 (entry 33) with the lines of
// the credit worksheet. Text positions count from 0; w is the print work
// area, f and F the record "W030" read into the
// return's main buffer.
#include <cstring>

#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "worksheets/eic.h"

void printScheduleEicPage1(TaxReturn &r) {
    if (!r.get(*r.main, "W030  ")) return;
    using namespace recW030;
    const char *f = r.main->strings;
    for (int k = 0; k < 2; k++) {  // the children: w[0..3] and w[4..7]
        memcpy(WorkText + 4 * k, f + birth_year[k].index(), 2);
        MarkBox(4 * k + 2, student[k].index());
        MarkBox(4 * k + 3, disabled[k].index());
    }
    MarkBox(8, born_1993_on_form2441.index());  // the child born in 1993 is claimed on Form 2441
    PrintSection(0);
}

void printScheduleEicPage2(TaxReturn &r) {
    if (!r.get(*r.main, "W030  ")) return;
    // Beside line 4: the amount taken out of the wages, or the leader.
    memset(WorkText + 20, DotFill, 13);
    int32_t notEarned = r.main->numbers[recW030::not_earned];
    if (notEarned != 0) PlaceAmount(33, "", "SCH ###,###.-", notEarned);
    PrintSection(0);
}
