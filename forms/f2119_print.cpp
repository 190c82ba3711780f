// The printed Form 2119 from record "2119A": the Yes and No boxes of lines
// 2, 3, 9 and 11 and the boxes of lines 10 and 12 beside the record's lines.
#include "forms/f2119.h"
#include "print/layout.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

void printForm2119(TaxReturn &r) {
    using namespace rec2119A;
    if (!r.get(*r.main, "2119A")) return;
    MarkPair(0, new_home.index());
    MarkPair(2, rented_or_business.index());
    MarkPair(4, plan_to_replace.index());
    for (int i = 0; i < age55.count; i++) MarkBox(6 + i, age55[i].index());
    MarkPair(9, use_test.index());
    for (int i = 0; i < owner.count; i++) MarkBox(11 + i, owner[i].index());
    PrintSection(0);
}
