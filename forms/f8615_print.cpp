// Form 8615 printed (print entry 28, layout 8615): record "8615A" read into
// the main buffer (rec8615A of schema.h). The print routine marks the box of the
// parent's filing status (w[0-4]) and the capital gain tax worksheet box of
// line 17 (w[5]). Nothing prints for a return without the form.
#include "forms/f8615.h"

#include "print/layout.h"
#include "print/printcmd.h"
#include "recio/taxreturn.h"
#include "schema.h"

namespace {
constexpr int StatusBoxes = 0, WorksheetBox = 5;
}

void printForm8615(TaxReturn &r) {
    if (!r.get(*r.main, "8615A ")) return;
    int status = static_cast<int16_t>(r.main->numbers[rec8615A::parent_status] & 0xFFFF);
    if (status >= 1 && status <= 5) WorkText[StatusBoxes + status - 1] = 'X';
    WorkText[WorksheetBox] = r.main->strings[rec8615A::line17_worksheet.index()] == 'Y' ? 'X' : ' ';
    PrintSection(0);
}
