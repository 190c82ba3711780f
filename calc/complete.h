// The complete calculation: every form of the return recalculated in one
// fixed dependency order, the diagnostics collected on the way (shown on the
// CALC screen from row 3, kept in record "CALC"), and the status characters
// status characters (calculation_outstanding, the filing status of the last
// two calculations, calculated_once) that tell printing whether the
// calculation is current.
#pragma once
#include <cstdint>

#include "core/protocol.h"
#include "schema.h"

// Diagnostics of one complete calculation: codes of data/schemas/DIAG.sch
// (diag::) in the order raised, none twice, at most as many as record "CALC"
// keeps (20).
constexpr int MaxDiagnostics = recCALC::codes.count;
struct CalcDiagnosticList {
    int16_t codes[MaxDiagnostics];
    int count;        // codes held
    bool collecting;  // on only while the complete calculation runs
};
extern CalcDiagnosticList CalcDiagnostics;

// Set by the W-2 pass of the complete calculation when it met a spouse's
// W-2 ("S") on a return that is not joint; the calculation then lists
// diagnostic diag::spouse_w2_not_joint after the W-2 totals.
extern bool W2SpouseNonJoint;

// On from the point of the complete calculation where Form 1040 page 2
// holds this calculation's tax (before Form 6251 and the credit forms);
// off before it and outside the calculation. A form that runs twice judges
// by the tax only on its second run.
extern bool CalcTaxCurrent;

// Callable by any handler. Ignored unless the complete calculation is
// running; a code already listed is ignored. A new code is listed while
// fewer than 20 are held and its message written at column 0 of screen row
// (codes held + 2): the first on row 3. A new code past 20 is not kept and
// its message goes to row 22.
void addDiagnostic(int code);

// The message of a diagnostic code, or null for a code that is never raised.
const char *diagnosticMessage(int code);

// Runs the complete calculation on the open return and answers the number
// of diagnostic codes collected (0-20). completeBind() makes it the shell's
// runCompleteCalculation hook.
int completeCalculation();

// The passes of the calculation, each with the handler of the form.
// calcEach: EV_CALC_BEGIN, EV_CALC_INSTANCE for every stored selector of
// name (read into MainRecord), EV_CALC_END.
void calcEach(const char *name, HandlerFn handler);
// calcOne: the single record name (selector blank) read into MainRecord,
// EV_RECALC, written back with PutRec(force) (marked modified when stored
// and changed by the handler).
void calcOne(const char *name, HandlerFn handler, int force);
// calcPerson: as calcOne for selector "T" (person 0) or "S" (person 1), the
// selector stored in text position 1 before the handler runs.
void calcPerson(const char *name, int person, HandlerFn handler, int force);

// Binds runCompleteCalculation at start-up.
void completeBind();
