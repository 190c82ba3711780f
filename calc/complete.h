// The complete calculation: every form of a return recalculated in one
// fixed dependency order (the visits of CalcVisits), the diagnostics
// collected on the way (shown on the CALC screen from row 3 when the return
// is the shell's, kept in record "CALC"), and the status characters
// (calculation_outstanding, the filing status of the last two calculations,
// calculated_once) that tell printing whether the calculation is current.
#pragma once
#include <cstdint>
#include <span>

#include "core/protocol.h"
#include "core/screentable.h"
#include "recio/taxreturn.h"
#include "schema.h"

// One step of the calculation's order.
enum class CalcStep : uint8_t {
    Instances,     // EV_CALC_BEGIN, EV_CALC_INSTANCE for each stored instance (into main), EV_CALC_END
    Begin,         // EV_CALC_BEGIN alone (a pass that others join before it ends)
    EachInstance,  // EV_CALC_INSTANCE for each stored instance
    End,           // EV_CALC_END alone
    Single,        // the record (selector blank) into main, EV_RECALC, written back
    BothPersons,   // as Single for "T" then "S", the selector at text position 1
    Hold,          // the record into the second buffer, where it waits (a Form 1040 page)
    RecalcHeld,    // EV_RECALC on the record waiting in the second buffer
    WriteHeld,     // the waiting record written
    ClearTotals,   // the return totals of a pair set to 0
    TaxCurrent,    // from here on Form 1040 page 2 holds this calculation's tax
    Diagnose,      // the diagnostic when its condition holds
};

// When a step runs, or when its record is written even if not stored yet.
enum class CalcWhen : uint8_t {
    Always,
    Never,
    FilingStatusChanged,  // the filing status differs from the last calculation's
    IraDistributions,     // a return total of IRA distributions is not 0
    PairTotal,            // the person's total of the step's pair is not 0
    W2SpouseNonJoint,     // the W-2 pass met a spouse's W-2 on a return that is not joint
};

struct CalcVisit {
    CalcStep step;
    const char *record;       // record name, "" for none; its handler is the one of the rows that edit it
    CalcWhen when = CalcWhen::Always;   // the step runs
    CalcWhen force = CalcWhen::Never;   // Single, BothPersons: written even when not stored
    const SlotRun *pair = nullptr;      // PairTotal, ClearTotals
    int16_t diagnostic = -1;  // BothPersons: raised after a spouse's copy on a return that is not joint; Diagnose
};

// The order of the complete calculation.
extern const std::span<const CalcVisit> CalcVisits;

// The diagnostics of the shell's return's last calculation.
inline CalcState &CalcDiagnostics = ShellReturn.calc;

// Callable by any handler. Ignored unless the complete calculation is
// running on r; a code already listed is ignored. A new code is listed
// while fewer than 20 are held and its message shown at column 0 of screen
// row (codes held + 2): the first on row 3. A new code past 20 is not kept
// and its message goes to row 22.
void addDiagnostic(TaxReturn &r, int code);

// The message of a diagnostic code, or null for a code that is never raised.
const char *diagnosticMessage(int code);

// Runs the complete calculation on r (the shell's return unless another is
// given) and answers the number of diagnostic codes collected (0-20).
// completeBind() makes it the shell's runCompleteCalculation hook.
int completeCalculation(TaxReturn &r);
inline int completeCalculation() { return completeCalculation(ShellReturn); }  // the shell's return

// Brings every figure of r up to date after a change: the visits of the
// complete calculation, each changed record written, inside the caller's
// transaction when one is open. Nothing else of the complete calculation:
// no diagnostics are collected or shown, record "CALC" stays, and the
// calculation stays outstanding (printing still asks for the complete
// calculation).
void updateFigures(TaxReturn &r);

// Steps of the calculation on their own (tests).
// calcEach: EV_CALC_BEGIN, EV_CALC_INSTANCE for every stored selector of
// name (read into main), EV_CALC_END.
void calcEach(TaxReturn &r, const char *name, HandlerFn handler);
// calcOne: the single record name (selector blank) read into main,
// EV_RECALC, written back with force (marked modified when stored and
// changed by the handler).
void calcOne(TaxReturn &r, const char *name, HandlerFn handler, int force);
// calcPerson: as calcOne for selector "T" (person 0) or "S" (person 1), the
// selector stored in text position 1 before the handler runs.
void calcPerson(TaxReturn &r, const char *name, int person, HandlerFn handler, int force);

// Shown on the CALC screen, where the first message would be, after a
// calculation that listed none.
extern const char *const NoMessagesText;

// Binds runCompleteCalculation at start-up.
void completeBind();
