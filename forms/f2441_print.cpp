// Form 2441 as printed: page 1 (print entry 20) with Parts I and II, the
// credit for 1992 expenses paid in 1993 written beside line 10 as "PYE";
// page 2 (entry 21) with Part III, dependent care benefits.
#include <cstring>

#include "forms/f2441.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

void printForm2441Page1(TaxReturn &r) {
    if (!r.get(*r.main, "2441A ")) return;
    memset(WorkText + 19, DotFill, 17);
    int32_t prior = r.main->numbers[rec2441A::credit_prior];
    if (prior > 0) PlaceAmount(36, " PYE ", "$###,###. ", prior);
    PrintSection(0);
}

void printForm2441Page2(TaxReturn &r) {
    if (r.get(*r.main, "2441A ")) PrintSection(0);
}
