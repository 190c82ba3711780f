// The exception report (print entry 39): the diagnostics of the last
// complete calculation, kept in record "CALC".
#include "print/exception.h"

#include <cstring>

#include "calc/complete.h"
#include "print/layout.h"
#include "print/routines.h"
#include "recio/taxreturn.h"
#include "schema.h"

namespace {

void fill(int from, int count, char c) { memset(WorkText + from, c, static_cast<size_t>(count)); }

}  // namespace

void printExceptionReport(TaxReturn &r) {
    r.get(*r.main, "CALC  ");
    const int32_t *F = r.main->numbers;
    // A calculation stores at most MaxDiagnostics codes; a code this program
    // does not know is passed over. With no message to list, nothing prints.
    const char *messages[MaxDiagnostics];
    int n = 0;
    for (int k = 0; k < MaxDiagnostics && F[recCALC::codes[k]] != 0; k++)
        if (const char *m = diagnosticMessage(F[recCALC::codes[k]])) messages[n++] = m;
    if (n == 0) return;
    PrintSection(0);
    for (int k = 0; k < n; k++) {
        fill(10, 72, ' ');
        size_t len = strlen(messages[k]);
        memcpy(WorkText + 10, messages[k], len < 72 ? len : 72);
        PrintSection(1);
    }
    PrintSection(2);
}
