// The printed Form 8829 (print entry 29), one business after another:
// record "8829A" + the job's letter under the heading of the person whose
// Schedule C it belongs to (text 1 of the record, copied from it).
#include "forms/f8829.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

void printForm8829(TaxReturn &r) {
    char key[7];
    InstanceKey(key, "8829A", CurrentJob.instance);
    r.get(*r.main, key);
    PersonHeading(r.main->strings[rec8829A::whose.index()]);
    PrintSection(0);
}
