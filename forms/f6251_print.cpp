// Form 6251 printed (print entry 26, layout 6251): record "6251A" read into
// the return's main buffer (rec6251A of schema.h). Nothing prints for a return without
// the form.
#include "forms/f6251.h"

#include "print/layout.h"
#include "print/printcmd.h"
#include "recio/taxreturn.h"

void printForm6251(TaxReturn &r) {
    if (!r.get(*r.main, "6251A ")) return;
    PrintSection(0);
}
