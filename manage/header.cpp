// The return header record "0010" in HeaderRecord: read when a return is
// opened, written when its totals or status characters changed, cleared when
// no return is open. Text positions count from 1, numeric slots from 0.
//
// Header record "0010" (310 slots, 513 characters; stored like every record,
// storage/records.cpp). Its places are on disk and must not change; they are
// named in data/schemas/0010.sch: the preparer number, the return totals
// (ReturnTotals, slots 10-309), the taxpayer information of screen TPI and
// the return status characters (ReturnStatus, text 412-512).
// Example: a single filer "JOHN Q PUBLIC", SSN 123-45-6789, preparer 3 has
// preparer_number = 3, ReturnTotals[totals::filing_status] (slot 10) = 1,
// filing_status '1', name_line "JOHN Q PUBLIC", ssn.taxpayer "123-45-6789";
// its numeric part is 01 03 00 00 00 0A 01 00 00 00 FF.
#include "manage/header.h"

#include <cstring>

#include "calc/lines.h"
#include "core/hooks.h"
#include "core/screentable.h"
#include "recio/records.h"
#include "screens/image.h"

static_assert(rec0010::return_totals.last() + 1 == HeaderSlots, "ReturnTotals end with the header's slots");
static_assert(rec0010::return_status.position + rec0010::return_status.width == HeaderTextSize,
              "the last status character is the header's last character");

namespace {

constexpr const char *HeaderKey = "0010 ";
// The status characters compared for a change: from calculation_outstanding
// (ReturnStatus[1], text position 413) to the last one.
constexpr int WatchedStatusFirst = status::calculation_outstanding;
constexpr int WatchedStatusCount = rec0010::return_status.width - WatchedStatusFirst;

int32_t SavedTotals[ReturnTotalsCount];
char SavedStatus[WatchedStatusCount];

void refreshCopies() {
    for (int i = 0; i < ReturnTotalsCount; i++) SavedTotals[i] = ReturnTotals[i];
    for (int k = 0; k < WatchedStatusCount; k++) SavedStatus[k] = ReturnStatus[WatchedStatusFirst + k];
}

bool differsFromCopies() {
    for (int i = 0; i < ReturnTotalsCount; i++)
        if (SavedTotals[i] != ReturnTotals[i]) return true;
    for (int k = 0; k < WatchedStatusCount; k++)
        if (SavedStatus[k] != ReturnStatus[WatchedStatusFirst + k]) return true;
    return false;
}

// Row 2 shows the name line straight from the header's text (45 characters
// are read; the text area has no terminator there).
void pointRowTwoAtHeader() { TaxpayerName = HeaderRecord.strings + rec0010::name_line.index(); }

}  // namespace

int headerFilingStatus() {
    char c = HeaderRecord.strings[rec0010::filing_status.index()];
    return c >= '1' && c <= '5' ? c - '0' : 0;
}

int readHeader() {
    // A return just opened: what the forms kept of the one before goes.
    ShellFormStates.clear();
    int found = GetRec(&HeaderRecord, HeaderKey) != 0 ? 1 : 0;
    refreshCopies();
    setFilingStatus(ShellReturn, headerFilingStatus());
    if (ReturnStatus[status::calculated_once] != '1') ReturnStatus[status::calculation_outstanding] = 'C';
    pointRowTwoAtHeader();
    return found;
}

void headerWasRead() {
    refreshCopies();
    setFilingStatus(ShellReturn, headerFilingStatus());
    pointRowTwoAtHeader();
}

void writeHeader() {
    // A header never read has no key to be written under.
    if (!HeaderRecord.fetched) return;
    PutRec(&HeaderRecord, 1);
    HeaderRecord.modified = 0;
    refreshCopies();
}

void writeHeaderIfChanged() {
    if (differsFromCopies()) writeHeader();
}

void clearHeader() {
    clearRecord(&HeaderRecord);
    refreshCopies();
    pointRowTwoAtHeader();
}

void headerBind() { saveHeaderIfChanged = writeHeaderIfChanged; }
