// The complete calculation: the visits of CalcVisits in order, each form's
// record loaded, its handler (the one bound to the rows that edit the record
// in the screen table) run and the record written back, Form 1040 waiting in the
// second buffer and recalculated between the groups that feed it;
// diagnostics shown from screen row 3 and kept in record "CALC".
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
#include <string_view>

#include "calc/lines.h"
#include "core/hooks.h"
#include "core/mismatch.h"
#include "core/screentable.h"

namespace {

using enum CalcStep;
using enum CalcWhen;

// The order of the calculation: the forms whose results feed the W-2 and
// Schedule SE passes; Form 1040 page 1 waiting while the W-2 pass (Form 4137
// inside it), Schedule SE, Form 2441, Schedules B and D, the sale of a home,
// Form 8606 and the pensions feed it, and recalculated between the
// worksheets that use it; then page 2 after each group of forms that feeds
// it; last the client invoice.
constexpr CalcVisit Visits[] = {
    {Instances, "8829A"},
    {Instances, "C010"},
    {Instances, "F010"},
    {Hold, "1040A"},
    {ClearTotals, "", Always, Never, &totals::unreported_tips},
    {Begin, "W010"},
    {EachInstance, "W010"},
    {BothPersons, "4137A", Always, Never, nullptr, diag::spouse_form4137_not_joint},
    {End, "W010"},
    {Single, "W012"},
    {Diagnose, "", W2SpouseNonJoint, Never, nullptr, diag::spouse_w2_not_joint},
    {BothPersons, "S010", Always, PairTotal, &totals::se_tax, diag::spouse_sched_se_not_joint},
    {Single, "2441A"},
    {Single, "B020"},
    {Single, "B030"},
    {Single, "2119A", FilingStatusChanged},
    {Single, "D010"},
    {Single, "D020"},
    {Single, "D030"},
    // Form 8606 of each person once before the IRA worksheet, which takes
    // its basis, value and distributions for the modified AGI; it is worked
    // again with the nondeductible contributions after the worksheet.
    {BothPersons, "8606A", Always, Never, nullptr, diag::spouse_form8606_not_joint},
    {Single, "W040", Always, IraDistributions},
    {RecalcHeld, "1040A"},
    {Single, "W050"},
    {RecalcHeld, "1040A"},
    {Single, "W060"},
    {BothPersons, "8606A", Always, PairTotal, &totals::nondeductible_ira, diag::spouse_form8606_not_joint},
    {RecalcHeld, "1040A"},
    {WriteHeld, "1040A"},
    {Hold, "1040B"},
    {RecalcHeld, "1040B"},
    {Single, "A010"},
    {RecalcHeld, "1040B"},
    {Single, "D060"},
    {Single, "8615A"},
    {RecalcHeld, "1040B"},
    {TaxCurrent, ""},
    {Single, "6251A"},
    {Single, "2441A"},
    {Single, "R010"},
    {Single, "W030"},
    {RecalcHeld, "1040B"},
    {RecalcHeld, "1040B"},
    {WriteHeld, "1040B"},
    {Single, "W080", Always, Always},
};

// The first row of the ordering list that edits a record (its name padded
// with blanks to five characters), or -1.
constexpr int rowEditing(std::string_view record) {
    for (int i = 0; i < ScreenCount; i++) {
        std::string_view name(ScreenRowDefs[i].record, 5);
        if (name.substr(0, record.size()) == record &&
            name.substr(record.size()).find_first_not_of(' ') == std::string_view::npos)
            return i;
    }
    return -1;
}

// A visit's record is edited by rows of the ordering list: their handler is
// the one the visit runs.
constexpr Mismatch visitsReachTheirRows() {
    for (const CalcVisit &v : Visits) {
        std::string_view record(v.record);
        if (!record.empty() && rowEditing(record) < 0)
            return disagreement("visit's record is edited by no row of the ordering list", "CalcVisits", record);
    }
    return {};
}
static_assert(agreeWith<visitsReachTheirRows()>());

// The row of the screen table whose handler each visit runs (-1 for a visit
// without a record): the rows are fixed, the handler bound to the row is
// taken at the visit, as recordHandler would give it.
constexpr int VisitCount = sizeof Visits / sizeof Visits[0];
struct VisitRowTable {
    int16_t row[VisitCount];
};
constexpr VisitRowTable VisitRows = [] {
    VisitRowTable t{};
    for (int i = 0; i < VisitCount; i++)
        t.row[i] = static_cast<int16_t>(Visits[i].record[0] ? rowEditing(Visits[i].record) : -1);
    return t;
}();

HandlerFn visitHandler(int visitIndex) {
    int row = VisitRows.row[visitIndex];
    if (row < 0) return handlerNone;
    HandlerFn h = ScreenTable[row].handler;
    return h ? h : handlerNone;
}

// Every per-person record keeps its selector ("T" or "S") at text position 1.
constexpr int SelectorIndex = 0;

constexpr int FirstDiagnosticRow = 3, LastDiagnosticRow = 22;
static_assert(FirstDiagnosticRow - 1 + MaxDiagnostics == LastDiagnosticRow, "twenty messages fit rows 3 to 22");

// name (at most five characters) padded with blanks, then the selector.
void recordKey(char *key, const char *name, char selector) {
    int n = 0;
    for (; n < 5 && name[n]; n++) key[n] = name[n];
    for (; n < 5; n++) key[n] = ' ';
    key[5] = selector;
    key[6] = 0;
}

void snapshot(RecordBuffer &b) {
    if (!b.savedNumbers || !b.savedStrings) return;
    memcpy(b.savedNumbers, b.numbers, sizeof(int32_t) * b.numberCount);
    memcpy(b.savedStrings, b.strings, b.stringSize);
}

bool differsFromSnapshot(const RecordBuffer &b) {
    if (!b.savedNumbers || !b.savedStrings) return false;
    return memcmp(b.savedNumbers, b.numbers, sizeof(int32_t) * b.numberCount) != 0 ||
           memcmp(b.savedStrings, b.strings, b.stringSize) != 0;
}

// Reads name + selector into buffer with its snapshot.
void load(TaxReturn &r, RecordBuffer &buffer, const char *name, char selector) {
    char key[7];
    recordKey(key, name, selector);
    r.get(buffer, key);
    snapshot(buffer);
}

// Reads name + selector into main and makes it current.
void loadMain(TaxReturn &r, const char *name, char selector) {
    load(r, *r.main, name, selector);
    r.use(*r.main);
}

// EV_CALC_INSTANCE for every stored instance of name, in key order.
void calcInstances(TaxReturn &r, const char *name, HandlerFn handler) {
    char selectors[32];
    r.selectors(selectors, name);
    for (const char *s = selectors; *s; s++) {
        loadMain(r, name, *s);
        handler(r, EV_CALC_INSTANCE);
    }
}

void recalcCurrentAndWrite(TaxReturn &r, HandlerFn handler, int force) {
    handler(r, EV_RECALC);
    RecordBuffer &main = *r.main;
    if (main.exists && differsFromSnapshot(main)) main.modified = 1;
    r.put(main, force);
}

bool anyTotal(const TaxReturn &r, std::initializer_list<SlotRun> pairs) {
    for (const SlotRun &pair : pairs)
        for (int p = 0; p < pair.count; p++)
            if (r.total(pair[p]) != 0) return true;
    return false;
}

struct Run {
    TaxReturn &r;
    bool statusChanged;
};

bool holds(const Run &run, const CalcVisit &v, CalcWhen when, int person) {
    switch (when) {
    case Always: return true;
    case Never: return false;
    case FilingStatusChanged: return run.statusChanged;
    case IraDistributions: return anyTotal(run.r, {totals::ira_distributions, totals::ira_distributions_taxable});
    case PairTotal: return v.pair && run.r.total((*v.pair)[person]) != 0;
    case W2SpouseNonJoint: return run.r.calc.w2SpouseNonJoint;
    }
    return false;
}

void visit(Run &run, const CalcVisit &v) {
    TaxReturn &r = run.r;
    if (!holds(run, v, v.when, 0)) return;
    HandlerFn handler = visitHandler(static_cast<int>(&v - Visits));
    switch (v.step) {
    case Instances: calcEach(r, v.record, handler); break;
    case Begin: handler(r, EV_CALC_BEGIN); break;
    case EachInstance: calcInstances(r, v.record, handler); break;
    case End: handler(r, EV_CALC_END); break;
    case Single: calcOne(r, v.record, handler, holds(run, v, v.force, 0) ? 1 : 0); break;
    case BothPersons:
        // After each person the diagnostic when a spouse's copy is there on
        // a return that is not joint.
        for (int person = 0; person < 2; person++) {
            calcPerson(r, v.record, person, handler, holds(run, v, v.force, person) ? 1 : 0);
            if (r.filing.spouseNonJoint && (r.main->exists || r.main->modified)) addDiagnostic(r, v.diagnostic);
        }
        break;
    case Hold: load(r, *r.second, v.record, ' '); break;
    case RecalcHeld:
        r.use(*r.second);
        handler(r, EV_RECALC);
        break;
    case WriteHeld: r.put(*r.second, 1); break;
    case ClearTotals:
        for (int p = 0; p < v.pair->count; p++) r.total((*v.pair)[p]) = 0;
        break;
    case TaxCurrent: r.calc.taxCurrent = true; break;
    case Diagnose: addDiagnostic(r, v.diagnostic); break;
    }
}

// Spouse amounts on a return that is not joint.
void spouseAmountsNotJoint(TaxReturn &r) {
    if (r.filing.joint) return;
    auto spouse = [&r](const SlotRun &pair) { return r.total(pair[person::spouse]) != 0; };
    if (spouse(totals::sched_c_gross) || spouse(totals::sched_c_net)) addDiagnostic(r, diag::spouse_sched_c_not_joint);
    if (spouse(totals::sched_f_gross) || spouse(totals::sched_f_net)) addDiagnostic(r, diag::spouse_sched_f_not_joint);
    if (spouse(totals::reimbursements) || spouse(totals::performing_artist) || spouse(totals::unreimbursed_expenses))
        addDiagnostic(r, diag::spouse_form2106_not_joint);
}

// The codes into record "CALC".
void storeDiagnostics(TaxReturn &r) {
    loadMain(r, "CALC", ' ');
    RecordLines calc(*r.main);
    calc.clear(0, r.main->numberCount - 1);
    for (int i = 0; i < r.calc.count; i++) calc[recCALC::codes[i]] = r.calc.codes[i];
    r.put(*r.main, 1);
}

}  // namespace

const std::span<const CalcVisit> CalcVisits{Visits};

const char *diagnosticMessage(int code) {
    return code >= 0 && code < diag::CodeCount ? diag::Messages[code] : nullptr;
}

void addDiagnostic(TaxReturn &r, int code) {
    CalcState &d = r.calc;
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
    if (r.showDiagnostic) r.showDiagnostic(row, message);
}

void calcEach(TaxReturn &r, const char *name, HandlerFn handler) {
    handler(r, EV_CALC_BEGIN);
    calcInstances(r, name, handler);
    handler(r, EV_CALC_END);
}

void calcOne(TaxReturn &r, const char *name, HandlerFn handler, int force) {
    loadMain(r, name, ' ');
    recalcCurrentAndWrite(r, handler, force);
}

void calcPerson(TaxReturn &r, const char *name, int person, HandlerFn handler, int force) {
    char selector = person ? 'S' : 'T';
    loadMain(r, name, selector);
    r.main->strings[SelectorIndex] = selector;
    // The handler finds its person by the selector; the spouse indicator is
    // then set whether or not the form is built yet.
    selectPerson(r, selector);
    recalcCurrentAndWrite(r, handler, force);
}

namespace {

// The filing status digit of the header's totals, blank when out of range.
char filingStatusDigit(TaxReturn &r) {
    int filingStatus = r.total(totals::filing_status);
    setFilingStatus(r, filingStatus);
    return (filingStatus >= 1 && filingStatus <= 5) ? static_cast<char>('0' + filingStatus) : ' ';
}

// Every visit of the order, on a return whose filing status is taken.
void runVisits(TaxReturn &r, bool statusChanged) {
    r.calc.taxCurrent = false;
    Run run{r, statusChanged};
    for (const CalcVisit &v : CalcVisits) visit(run, v);
    r.calc.taxCurrent = false;
    r.use(*r.main);
}

}  // namespace

int completeCalculation(TaxReturn &r) {
    if (!r.isOpen()) return 0;
    CalcState &d = r.calc;
    // The whole calculation is one change of the file: a crash leaves the
    // return as it was before it or as it is after it.
    r.store->begin();

    // The filing status of this calculation; collecting on.
    r.status(status::calc_filing_status) = filingStatusDigit(r);
    d.collecting = true;
    d.count = 0;
    runVisits(r, r.status(status::calc_filing_status) != r.status(status::previous_calc_filing_status));

    // The calculation is current; the header keeps the marks.
    r.status(status::calculation_outstanding) = ' ';
    r.status(status::calculated_once) = '1';
    r.status(status::previous_calc_filing_status) = r.status(status::calc_filing_status);
    r.store->saveHeader(*r.header);

    spouseAmountsNotJoint(r);

    d.collecting = false;
    storeDiagnostics(r);
    r.store->commit();
    return d.count;
}

void updateFigures(TaxReturn &r) {
    if (!r.isOpen()) return;
    r.store->begin();
    // Form 2119 follows a filing status that differs from the last complete
    // calculation's, as that calculation will; the status characters stay.
    bool statusChanged = filingStatusDigit(r) != r.status(status::previous_calc_filing_status);
    bool collecting = r.calc.collecting;
    r.calc.collecting = false;
    runVisits(r, statusChanged);
    r.calc.collecting = collecting;
    r.store->saveHeader(*r.header);
    r.store->commit();
}

const char *const NoMessagesText = "The calculation is complete.  There are no messages.";

void completeBind() {
    // On the CALC screen a calculation without messages says so where the
    // first message would be.
    runCompleteCalculation = [] {
        TaxReturn &r = ShellReturn;
        if (completeCalculation(r) == 0 && r.isOpen() && r.showDiagnostic)
            r.showDiagnostic(FirstDiagnosticRow, NoMessagesText);
    };
}
