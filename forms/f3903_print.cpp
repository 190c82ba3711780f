// The printed Form 3903 from record "3903A": the boxes a and b of lines 14
// and 15 from their kind answers ("Y" a home, "N" a lease).
#include "forms/f3903.h"
#include "print/layout.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

void printForm3903(TaxReturn &r) {
    using namespace rec3903A;
    if (!r.get(*r.main, "3903A")) return;
    MarkPair(0, old_home_kind.index());
    MarkPair(2, new_home_kind.index());
    PrintSection(0);
}
