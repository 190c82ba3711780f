// Schedule R as printed: page 1 (print entry 14) with the box of Part I,
// Part II and the credit of Part III; page 2 (entry 15) with the worksheet
// that limits the credit with Form 6251.
#include <cstring>

#include "forms/schr.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

void printScheduleRPage1(TaxReturn &r) {
    if (!r.get(*r.main, "R010  ")) return;
    int32_t box = r.main->numbers[recR010::box];
    if (box >= 1 && box <= 9) WorkText[box - 1] = 'X';
    MarkBox(9, recR010::part2_box.index());
    memset(WorkText + 30, '_', 44);  // the physician's signature line
    PrintSection(0);
}

void printScheduleRPage2(TaxReturn &r) {
    if (r.get(*r.main, "R010  ")) PrintSection(0);
}
