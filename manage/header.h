// The return header record "0010" kept in memory (HeaderRecord) while a
// return is open: reading it when a return is opened, writing it when its
// return-wide totals or status characters changed, clearing it when none is.
// Text positions count from 1, numeric slots from 0; they are named in
// data/schemas/0010.sch (rec0010 of schema.h).
#pragma once
#include <cstdint>

#include "schema.h"

// GetRec of "0010" into HeaderRecord: 1 when the record exists. Keeps the
// change-detection copies, sets the filing-status values, and marks a return
// never calculated as needing calculation (status calculation_outstanding
// "C"). Points the row-2 taxpayer name at the header's name line.
int readHeader();
// PutRec of the header (forced) and fresh change-detection copies.
void writeHeader();
// writeHeader when ReturnTotals or ReturnStatus[1] to the last status
// character differ from the copies.
// The screen loop and the complete calculation reach it through the hook
// saveHeaderIfChanged of shell/loop.h, which headerBind sets to it.
void writeHeaderIfChanged();
// HeaderRecord emptied (all slots 0, text blank) and the copies refreshed.
void clearHeader();
// After the screen loop has read "0010" into HeaderRecord itself (the TPI
// screen): fresh copies and filing-status values, as readHeader leaves them.
void headerWasRead();
// The filing status 1-5 from rec0010::filing_status, 0 when it is not a
// digit 1-5.
int headerFilingStatus();

// saveHeaderIfChanged := writeHeaderIfChanged; called once at start-up.
void headerBind();
