// orvata calc RETURN.T93...: the complete calculation of each return, the
// same code and the same writes as Other > Complete Calculation; then its
// diagnostics and the main lines of Form 1040.
#include <cstdio>

#include "calc/complete.h"
#include "calc/lines.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "shell/cli.h"

namespace {

// The main lines as Form 1040 page 2 holds them after the calculation.
void printFigures(TaxReturn &r) {
    OwnedRecord page2;
    r.get(page2.buffer, "1040B ");
    RecordLines f(page2.buffer);
    using namespace rec1040B;
    struct Line {
        const char *label;
        int32_t amount;
    };
    const Line lines[] = {
        {"31 adjusted gross income", r.total(totals::agi)},
        {"34 deduction", f[line34]},
        {"36 exemptions", f[line36]},
        {"37 taxable income", f[line37]},
        {"38 tax", f[line38]},
        {"46 tax after credits", f[line46]},
        {"53 total tax", f[line53]},
        {"60 total payments", f[line60]},
    };
    for (const Line &l : lines) printf("  line %-30s %12d\n", l.label, l.amount);
    if (f[line64] > 0)
        printf("  line %-30s %12d\n", "64 amount you owe", f[line64]);
    else
        printf("  line %-30s %12d\n", "62 refunded to you", f[line62]);
}

}  // namespace

int cliCalc(int argc, char **argv) {
    if (argc < 2) return cliUsage(CliCommands[0]);
    int code = CliDone;
    for (int i = 1; i < argc; i++) {
        if (!cliOpenReturn(argv[i])) {
            code = CliFailed;
            continue;
        }
        completeCalculation(ShellReturn);
        printf("%s\n", argv[i]);
        for (int k = 0; k < ShellReturn.calc.count; k++)
            printf("  diagnostic %d: %s\n", ShellReturn.calc.codes[k], diagnosticMessage(ShellReturn.calc.codes[k]));
        printFigures(ShellReturn);
        cliCloseReturn();
    }
    return code;
}
