// Form 8606 as printed (print entry 27), once for each person's record,
// headed with that person's name and social security number.
#include <cstring>

#include "forms/f8606.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

void printForm8606(TaxReturn &r) {
    char key[7];
    InstanceKey(key, "8606A", CurrentJob.instance);
    r.get(*r.main, key);
    PersonHeading(r.main->strings[rec8606A::selector.index()]);
    memset(WorkText + 49, '_', 60);  // the signature line for a form filed by itself
    PrintSection(0);
}
