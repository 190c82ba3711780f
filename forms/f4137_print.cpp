// The printed Form 4137, per person, from record "4137A"; line 7 prints its
// total in the slot the schema calls line7_printed.
#include "calc/lines.h"
#include "forms/f4137.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

void printForm4137(TaxReturn &r) {
    using namespace rec4137A;
    char key[7];
    InstanceKey(key, "4137A", CurrentJob.instance);
    if (!r.get(*r.main, key)) return;  // a person without the form prints nothing
    PersonHeading(r.main->strings[selector.index()]);
    int32_t *F = r.main->numbers;
    F[line7_printed] = clampAmount(int64_t{F[line7_printed]} + F[line7]);
    PrintSection(0);
}
