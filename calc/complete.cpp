// The complete calculation: each form's record loaded in a fixed order, its
// handler (the one bound to the form's rows in the screen table) run, the
// record written back, Form 1040 recalculated between the groups that feed
// it; diagnostics shown from screen row 3 and kept in record "CALC".
//
// Record "CALC " (selector blank). Stored in every return file; must not change:
//   slot 0 .. n-1   the n diagnostic codes of the last calculation, in the
//                   order raised (n = 0-20)
//   slots n-199     0;  text area unused (blank)
// Example: codes 3 and 12 raised: slot 0 = 3, slot 1 = 12. A calculation
// without diagnostics leaves the record empty, so it is not stored at all.
#include "calc/complete.h"

#include <cstdio>
#include <cstring>

#include "calc/lines.h"
#include "display/display.h"
#include "recio/records.h"
#include "shell/loop.h"
#include "shell/screentable.h"
#include "shell/shell.h"
#include "worksheets/w2.h"

CalcDiagnosticList CalcDiagnostics;

namespace {

// Messages by code; codes without a message are never raised.
constexpr int DiagnosticCodes = 28;
const char *const DiagnosticMessages[DiagnosticCodes] = {
    nullptr,
    "You may qualify for Earned Income Credit.  Go to screen EIC.",
    nullptr,
    "Excess FICA withheld by one employer, obtain refund from employer.",
    nullptr,
    "No room for \"Form 2106\" description on Form 1040, line 30",
    "You must complete Form 8606.",
    "You may need to file Form 6251, Alternative Minimum Tax.",
    "You need to complete Form 6251 for Form 2441 Worksheet.",
    "You need to complete Form 6251 for Schedule R Worksheet.",
    "Filing status must be \"Single\" (1) for Form 8615",
    nullptr,
    "Not joint return, but \"S\" (spouse) selected on screen \"W2\"",
    "Not joint return, but \"S\" (spouse) selected on Schedule C",
    "Not joint return, but \"S\" (spouse) selected on Schedule F",
    "Not joint return, but \"S\" (spouse) selected on Schedule SE",
    "Not joint return, but \"S\" (spouse) selected on Form 2106",
    "Not joint return, but \"S\" (spouse) selected on Form 4137",
    "Not joint return, but \"S\" (spouse) selected on Form 8606",
    nullptr,
    nullptr,
    nullptr,
    "Must enter PARENT's filing status on Form 8615",
    "Form 1040: May not exempt self on line 6a if line 33b checked",
    "Schedule A, line 14 is over $500, be sure to file Form 8283",
    "Schedule A contributions reduced by AGI limitation",
    "Must answer Sch B, part III since more than $400 interest/dividends",
    "Form 1040: Neither line 6a or line 33b checked",
};

constexpr int FirstDiagnosticRow = 3, LastDiagnosticRow = 22;
static_assert(FirstDiagnosticRow - 1 + MaxDiagnostics == LastDiagnosticRow, "twenty messages fit rows 3 to 22");

// The handler of a form: the one bound to the first row of the screen table
// that the form's screens use. A form not built yet answers 1 to everything.
HandlerFn formHandler(ScreenHandlerId id) {
    for (int i = 0; i < ScreenCount; i++)
        if (ScreenRowSpecs[i].handler == id) return ScreenTable[i].handler ? ScreenTable[i].handler : handlerNone;
    return handlerNone;
}

void recordKey(char *key, const char *name, char selector) { snprintf(key, 7, "%-5.5s%c", name, selector); }

void snapshot(RecordBuffer *r) {
    if (!r->savedNumbers || !r->savedStrings) return;
    memcpy(r->savedNumbers, r->numbers, sizeof(int32_t) * r->numberCount);
    memcpy(r->savedStrings, r->strings, r->stringSize);
}

bool differsFromSnapshot(const RecordBuffer *r) {
    if (!r->savedNumbers || !r->savedStrings) return false;
    return memcmp(r->savedNumbers, r->numbers, sizeof(int32_t) * r->numberCount) != 0 ||
           memcmp(r->savedStrings, r->strings, r->stringSize) != 0;
}

// Reads name + selector into MainRecord with its snapshot and makes it current.
void loadMain(const char *name, char selector) {
    char key[7];
    recordKey(key, name, selector);
    GetRec(&MainRecord, key);
    snapshot(&MainRecord);
    setCurrentRecord(&MainRecord);
}

// EV_CALC_INSTANCE for every stored instance of name, in key order.
void calcInstances(const char *name, HandlerFn handler) {
    char selectors[32];
    listSelectors(selectors, name);
    for (const char *s = selectors; *s; s++) {
        loadMain(name, *s);
        handler(EV_CALC_INSTANCE);
    }
}

void recalcCurrentAndWrite(HandlerFn handler, int force) {
    handler(EV_RECALC);
    if (MainRecord.exists && differsFromSnapshot(&MainRecord)) MainRecord.modified = 1;
    PutRec(&MainRecord, force);
}

// The per-person pass of a form: after each person the diagnostic when a
// spouse's copy is there on a return that is not joint.
void calcBothPersons(const char *name, HandlerFn handler, const int32_t *forceSlots, int diagnostic) {
    for (int person = 0; person < 2; person++) {
        int force = forceSlots ? (ReturnTotals[forceSlots[person]] != 0) : 0;
        calcPerson(name, person, handler, force);
        if (SpouseNonJoint && (MainRecord.exists || MainRecord.modified)) addDiagnostic(diagnostic);
    }
}

// Form 1040 page 1 or 2 on the second record buffer.
void recalcSecond(HandlerFn handler) {
    setCurrentRecord(&SecondRecord);
    handler(EV_RECALC);
}

void loadSecond(const char *name) {
    char key[7];
    recordKey(key, name, ' ');
    GetRec(&SecondRecord, key);
    snapshot(&SecondRecord);
}

}  // namespace

const char *diagnosticMessage(int code) {
    return code >= 0 && code < DiagnosticCodes ? DiagnosticMessages[code] : nullptr;
}

void addDiagnostic(int code) {
    CalcDiagnosticList &d = CalcDiagnostics;
    if (!d.collecting) return;
    const char *message = diagnosticMessage(code);
    if (!message) return;  // not a code of this program: nothing to list or print
    for (int i = 0; i < d.count; i++)
        if (d.codes[i] == code) return;
    int row = LastDiagnosticRow;
    if (d.count < MaxDiagnostics) {
        d.codes[d.count++] = static_cast<int16_t>(code);
        row = d.count + FirstDiagnosticRow - 1;
    }
    selectNormal();
    putPadded(0, row, message, 80);
}

void calcEach(const char *name, HandlerFn handler) {
    handler(EV_CALC_BEGIN);
    calcInstances(name, handler);
    handler(EV_CALC_END);
}

void calcOne(const char *name, HandlerFn handler, int force) {
    loadMain(name, ' ');
    recalcCurrentAndWrite(handler, force);
}

void calcPerson(const char *name, int person, HandlerFn handler, int force) {
    char selector = person ? 'S' : 'T';
    loadMain(name, selector);
    MainRecord.strings[0] = selector;
    // The handler finds its person by the selector; the spouse indicator is
    // then set whether or not the form is built yet.
    selectPerson(selector);
    recalcCurrentAndWrite(handler, force);
}

int completeCalculation() {
    if (!ReturnOpen) return 0;
    CalcDiagnosticList &d = CalcDiagnostics;
    // The whole calculation is one change of the file: a crash leaves the
    // return as it was before it or as it is after it.
    beginTransaction();

    // 1. Filing status of this calculation; collecting on.
    int status = ReturnTotals[RT_FILING_STATUS];
    setFilingStatus(status);
    ReturnStatus[2] = (status >= 1 && status <= 5) ? static_cast<char>('0' + status) : ' ';
    d.collecting = true;
    d.count = 0;
    bool statusChanged = ReturnStatus[2] != ReturnStatus[3];

    // 2. The forms whose results feed the W-2 and Schedule SE passes.
    calcEach("8829A", formHandler(SH_8829));
    calcEach("C010", formHandler(SH_SCHED_C));
    calcEach("F010", formHandler(SH_SCHED_F));

    // 3. Form 1040 page 1 waits in the second buffer.
    loadSecond("1040A");

    // 4. W-2 pass, with Form 4137 before the totals per person are formed.
    HandlerFn w2 = formHandler(SH_W2);
    ReturnTotals[148] = 0;
    ReturnTotals[149] = 0;
    w2(EV_CALC_BEGIN);
    calcInstances("W010", w2);
    calcBothPersons("4137A", formHandler(SH_4137), nullptr, 17);
    w2(EV_CALC_END);
    calcOne("W012", formHandler(SH_W2_SUMMARY), 0);
    if (W2SpouseNonJoint) addDiagnostic(12);

    // 5. Schedule SE per person, stored whenever it has a tax.
    static const int32_t SeTax[2] = {74, 75};
    calcBothPersons("S010", formHandler(SH_SCHED_SE), SeTax, 15);

    // 6.-9.
    HandlerFn form2441 = formHandler(SH_2441);
    calcOne("2441A", form2441, 0);
    calcOne("B020", formHandler(SH_SCHED_B_DIV), 0);
    calcOne("B030", formHandler(SH_SCHED_B_3), 0);
    if (statusChanged) calcOne("2119A", formHandler(SH_2119), 0);
    calcOne("D010", formHandler(SH_SCHED_D_SHORT), 0);
    calcOne("D020", formHandler(SH_SCHED_D_LONG), 0);
    calcOne("D030", formHandler(SH_SCHED_D_SUM), 0);
    bool iraDistributions = false;
    for (int i = 110; i <= 113; i++)
        if (ReturnTotals[i] != 0) iraDistributions = true;
    calcOne("W040", formHandler(SH_PENSION), iraDistributions ? 1 : 0);

    // 10.-14. Form 1040 page 1 between the worksheets that use it.
    HandlerFn page1 = formHandler(SH_1040_FRONT);
    recalcSecond(page1);
    calcOne("W050", formHandler(SH_SOCIAL_SEC), 0);
    recalcSecond(page1);
    calcOne("W060", formHandler(SH_IRA), 0);
    static const int32_t Nondeductible[2] = {106, 107};
    calcBothPersons("8606A", formHandler(SH_8606), Nondeductible, 18);
    recalcSecond(page1);
    PutRec(&SecondRecord, 1);

    // 15.-19. Form 1040 page 2 after each group of forms that feeds it.
    HandlerFn page2 = formHandler(SH_1040_BACK);
    loadSecond("1040B");
    recalcSecond(page2);
    calcOne("A010", formHandler(SH_SCHED_A), 0);
    recalcSecond(page2);
    calcOne("D060", formHandler(SH_SCHED_D_WS), 0);
    calcOne("8615A", formHandler(SH_8615), 0);
    recalcSecond(page2);
    calcOne("6251A", formHandler(SH_6251), 0);
    calcOne("2441A", form2441, 0);
    calcOne("R010", formHandler(SH_SCHED_R), 0);
    calcOne("W030", formHandler(SH_EIC), 0);
    recalcSecond(page2);
    recalcSecond(page2);
    PutRec(&SecondRecord, 1);

    // 20. Client invoice.
    calcOne("W080", formHandler(SH_INVOICE), 1);

    // 21.-22. The calculation is current; the header keeps the marks.
    setCurrentRecord(&MainRecord);
    ReturnStatus[1] = ' ';
    ReturnStatus[4] = '1';
    ReturnStatus[3] = ReturnStatus[2];
    if (saveHeaderIfChanged)
        saveHeaderIfChanged();
    else if (HeaderRecord.fetched)
        PutRec(&HeaderRecord, 1);

    // 23. Spouse amounts on a return that is not joint.
    if (!Joint) {
        if (ReturnTotals[121] != 0 || ReturnTotals[123] != 0) addDiagnostic(13);
        if (ReturnTotals[131] != 0 || ReturnTotals[133] != 0) addDiagnostic(14);
        if (ReturnTotals[77] != 0 || ReturnTotals[79] != 0 || ReturnTotals[81] != 0) addDiagnostic(16);
    }

    // 24. Collecting off; the codes into record "CALC".
    d.collecting = false;
    loadMain("CALC", ' ');
    clearSlots(0, MainRecord.numberCount - 1);
    for (int i = 0; i < d.count; i++) MainRecord.numbers[i] = d.codes[i];
    PutRec(&MainRecord, 1);
    commitTransaction();
    return d.count;
}

void completeBind() {
    runCompleteCalculation = [] { completeCalculation(); };
}
