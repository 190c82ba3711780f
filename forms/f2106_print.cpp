// The printed Form 2106, per person: page 1 (Part I, the expenses and
// reimbursements) and page 2 (Part II, the vehicles) of record "2106A".
#include "forms/f2106.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

namespace {

using namespace rec2106A;

// Reads the job's person; false (nothing to print) when that person has no form.
bool readPerson(TaxReturn &r) {
    char key[7];
    InstanceKey(key, "2106A", CurrentJob.instance);
    if (!r.get(*r.main, key)) return false;
    PersonHeading(r.main->strings[selector.index()]);
    return true;
}

}  // namespace

void printForm2106Page1(TaxReturn &r) {
    if (!readPerson(r)) return;
    MarkBox(0, performing_artist.index());
    MarkBox(1, impairment.index());
    PrintSection(0);
}

void printForm2106Page2(TaxReturn &r) {
    if (!readPerson(r)) return;
    const char *f = r.main->strings;
    YesNoWord(0, f[other_vehicle.index()]);
    YesNoWord(3, f[personal_use_allowed.index()]);
    if (f[personal_use_allowed.index()] == ' ') {
        WorkText[3] = 'N';  // no vehicle from the employer: not applicable
        WorkText[4] = '/';
        WorkText[5] = 'A';
    }
    YesNoWord(6, f[evidence.index()]);
    YesNoWord(9, f[evidence_written.index()]);
    PrintSection(0);
}
