// The return header record "0010" in HeaderRecord: read when a return is
// opened, written when its totals or status characters changed, cleared when
// no return is open. Text positions count from 1, numeric slots from 0.
//
// Header record "0010" (310 slots, 513 characters; stored like every record,
// storage/records.cpp). The places below are on disk and must not change:
//   slot 1        preparer number 0-20
//   slots 10-309  ReturnTotals 0-299 (slot 10: filing status 1-5)
//   text  7, 8    "Y"/"N": $3 to the campaign fund, taxpayer and spouse
//   text  9       filing status "1"-"5"        text 10-11  year the spouse died
//   text  31-75   taxpayer/spouse name line    text 76-120 home address
//   text 121-155  memo                         text 156-190 city, state, ZIP
//   text 191-201  taxpayer's SSN               text 202-212 spouse's SSN
//   text 213-229  spouse's name (status 3)     text 233-262 qualifying person
//   text 281-305  taxpayer's occupation        text 306-330 spouse's occupation
//   text 331-370  taxpayer's name as signed    text 371-410 spouse's name
//   text 412-512  ReturnStatus[0-100] (413: "C" calculation outstanding,
//                 416: "1" once a complete calculation has run)
// Example: a single filer "JOHN Q PUBLIC", SSN 123-45-6789, preparer 3 has
// slot 1 = 3, slot 10 = 1, text 9 = '1', text 31-43 = "JOHN Q PUBLIC",
// text 191-201 = "123-45-6789"; its numeric part is 01 03 00 00 00 0A 01 00 00 00 FF.
#include "manage/header.h"

#include <cstring>

#include "calc/lines.h"
#include "recio/records.h"
#include "screens/image.h"
#include "core/hooks.h"
#include "recio/records.h"

static_assert(HdrNameLine - 1 + HdrNameLineWidth <= 513, "the name line lies in the header text");
static_assert(ReturnTotalsFirstSlot + ReturnTotalsCount == 310, "ReturnTotals end with the header's slots");
static_assert(ReturnStatusPosition + 100 == 512, "ReturnStatus[100] is the header's last character");

namespace {

constexpr const char *HeaderKey = "0010 ";
// The status characters compared for a change: ReturnStatus[1] to [100],
// text positions 413-512.
constexpr int WatchedStatusFirst = 1;
constexpr int WatchedStatusCount = 100;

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
void pointRowTwoAtHeader() { TaxpayerName = HeaderRecord.strings + (HdrNameLine - 1); }

}  // namespace

int headerFilingStatus() {
    char c = HeaderRecord.strings[HdrFilingStatus - 1];
    return c >= '1' && c <= '5' ? c - '0' : 0;
}

int readHeader() {
    int found = GetRec(&HeaderRecord, HeaderKey) != 0 ? 1 : 0;
    refreshCopies();
    setFilingStatus(headerFilingStatus());
    if (ReturnStatus[4] != '1') ReturnStatus[1] = 'C';
    pointRowTwoAtHeader();
    return found;
}

void headerWasRead() {
    refreshCopies();
    setFilingStatus(headerFilingStatus());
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
