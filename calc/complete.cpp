// The complete calculation: each form's record loaded in a fixed order, its
// handler (the one bound to the form's rows in the screen table) run, the
// record written back, Form 1040 recalculated between the groups that feed
// it; diagnostics shown from screen row 3 and kept in record "CALC".
//
// Record "CALC " (selector blank, data/schemas/CALC.sch) holds the n codes of
// the last calculation in recCALC::codes[0 .. n-1], in the order raised, and
// 0 after them; its text area is not used. Example: codes 3 and 12 raised:
// codes[0] = 3, codes[1] = 12. A calculation without diagnostics leaves the
// record empty, so it is not stored at all. The codes and their messages are
// those of data/schemas/DIAG.sch (diag:: of schema.h).
#include "calc/complete.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "calc/lines.h"
#include "display/display.h"
#include "core/hooks.h"
#include "core/screentable.h"
#include "core/state.h"
#include "recio/records.h"

CalcDiagnosticList CalcDiagnostics;
bool W2SpouseNonJoint;
bool CalcTaxCurrent;

namespace {


// Every per-person record keeps its selector ("T" or "S") at text position 1.
constexpr int SelectorIndex = 0;

constexpr int FirstDiagnosticRow = 3, LastDiagnosticRow = 22;
static_assert(FirstDiagnosticRow - 1 + MaxDiagnostics == LastDiagnosticRow, "twenty messages fit rows 3 to 22");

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
// spouse's copy is there on a return that is not joint. A person's record is
// written even when it is not stored yet while its total of the pair force
// is not 0.
void calcBothPersons(const char *name, HandlerFn handler, const SlotRun *force, int diagnostic) {
    for (int person = 0; person < 2; person++) {
        int forced = force ? (ReturnTotals[(*force)[person]] != 0) : 0;
        calcPerson(name, person, handler, forced);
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
    return code >= 0 && code < diag::CodeCount ? diag::Messages[code] : nullptr;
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
    MainRecord.strings[SelectorIndex] = selector;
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
    int filingStatus = ReturnTotals[totals::filing_status];
    setFilingStatus(filingStatus);
    ReturnStatus[status::calc_filing_status] =
        (filingStatus >= 1 && filingStatus <= 5) ? static_cast<char>('0' + filingStatus) : ' ';
    d.collecting = true;
    CalcTaxCurrent = false;
    d.count = 0;
    bool statusChanged = ReturnStatus[status::calc_filing_status] != ReturnStatus[status::previous_calc_filing_status];

    // 2. The forms whose results feed the W-2 and Schedule SE passes.
    calcEach("8829A", formHandler(SH_8829));
    calcEach("C010", formHandler(SH_SCHED_C));
    calcEach("F010", formHandler(SH_SCHED_F));

    // 3. Form 1040 page 1 waits in the second buffer.
    loadSecond("1040A");

    // 4. W-2 pass, with Form 4137 before the totals per person are formed.
    HandlerFn w2 = formHandler(SH_W2);
    for (int p = 0; p < totals::unreported_tips.count; p++) ReturnTotals[totals::unreported_tips[p]] = 0;
    w2(EV_CALC_BEGIN);
    calcInstances("W010", w2);
    calcBothPersons("4137A", formHandler(SH_4137), nullptr, diag::spouse_form4137_not_joint);
    w2(EV_CALC_END);
    calcOne("W012", formHandler(SH_W2_SUMMARY), 0);
    if (W2SpouseNonJoint) addDiagnostic(diag::spouse_w2_not_joint);

    // 5. Schedule SE per person, stored whenever it has a tax.
    calcBothPersons("S010", formHandler(SH_SCHED_SE), &totals::se_tax, diag::spouse_sched_se_not_joint);

    // 6.-9.
    HandlerFn form2441 = formHandler(SH_2441);
    calcOne("2441A", form2441, 0);
    calcOne("B020", formHandler(SH_SCHED_B_DIV), 0);
    calcOne("B030", formHandler(SH_SCHED_B_3), 0);
    if (statusChanged) calcOne("2119A", formHandler(SH_2119), 0);
    calcOne("D010", formHandler(SH_SCHED_D_SHORT), 0);
    calcOne("D020", formHandler(SH_SCHED_D_LONG), 0);
    calcOne("D030", formHandler(SH_SCHED_D_SUM), 0);
    // Form 8606 of each person once before the IRA worksheet, which takes
    // its basis, value and distributions for the modified AGI; it is worked
    // again with the nondeductible contributions after the worksheet.
    HandlerFn form8606 = formHandler(SH_8606);
    calcBothPersons("8606A", form8606, nullptr, diag::spouse_form8606_not_joint);
    bool iraDistributions = false;
    for (const SlotRun &pair : {totals::ira_distributions, totals::ira_distributions_taxable})
        for (int p = 0; p < pair.count; p++)
            if (ReturnTotals[pair[p]] != 0) iraDistributions = true;
    calcOne("W040", formHandler(SH_PENSION), iraDistributions ? 1 : 0);

    // 10.-14. Form 1040 page 1 between the worksheets that use it.
    HandlerFn page1 = formHandler(SH_1040_FRONT);
    recalcSecond(page1);
    calcOne("W050", formHandler(SH_SOCIAL_SEC), 0);
    recalcSecond(page1);
    calcOne("W060", formHandler(SH_IRA), 0);
    calcBothPersons("8606A", form8606, &totals::nondeductible_ira, diag::spouse_form8606_not_joint);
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
    CalcTaxCurrent = true;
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
    ReturnStatus[status::calculation_outstanding] = ' ';
    ReturnStatus[status::calculated_once] = '1';
    ReturnStatus[status::previous_calc_filing_status] = ReturnStatus[status::calc_filing_status];
    if (saveHeaderIfChanged)
        saveHeaderIfChanged();
    else if (HeaderRecord.fetched)
        PutRec(&HeaderRecord, 1);

    // 23. Spouse amounts on a return that is not joint.
    if (!Joint) {
        auto spouse = [](const SlotRun &pair) { return ReturnTotals[pair[person::spouse]] != 0; };
        if (spouse(totals::sched_c_gross) || spouse(totals::sched_c_net)) addDiagnostic(diag::spouse_sched_c_not_joint);
        if (spouse(totals::sched_f_gross) || spouse(totals::sched_f_net)) addDiagnostic(diag::spouse_sched_f_not_joint);
        if (spouse(totals::reimbursements) || spouse(totals::performing_artist) || spouse(totals::unreimbursed_expenses))
            addDiagnostic(diag::spouse_form2106_not_joint);
    }

    // 24. Collecting off; the codes into record "CALC".
    d.collecting = false;
    CalcTaxCurrent = false;
    loadMain("CALC", ' ');
    clearSlots(0, MainRecord.numberCount - 1);
    for (int i = 0; i < d.count; i++) MainRecord.numbers[recCALC::codes[i]] = d.codes[i];
    PutRec(&MainRecord, 1);
    commitTransaction();
    return d.count;
}

void completeBind() {
    runCompleteCalculation = [] { completeCalculation(); };
}
