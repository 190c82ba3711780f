// Record I/O as the rest of the program uses it: the return records under
// the names every subsystem calls (GetRec, PutRec, EraRec, listSelectors),
// opening and closing a return, and the transactions that make one user
// action one change of the file. Every storage failure ends the program
// through the fatal path of recio/ioerror.h.
#pragma once
#include "storage/records.h"

// 1 when the record was found (the buffer then holds it), 0 when not.
int GetRec(RecordBuffer *buffer, const char *name);
void PutRec(RecordBuffer *buffer, int force);
void EraRec(RecordBuffer *buffer);
// Output: at least 27 bytes; more than 26 instances show "TOO MANY SELECTORS".
void listSelectors(char *output, const char *name);

// One user action as one change of the file: what is written between the
// two (records, the header, the index) reaches the file together at the
// commit, with at most four syncs, or after a crash not at all; reads in
// between see what was written. They nest; the outermost commit counts.
void beginTransaction();
void commitTransaction();

// 1 when the return file is open afterwards; asks before creating a return
// that does not exist and shows why a file cannot be opened or created.
int openReturn(const char *name);
int useReturn(const char *name);  // 1 at once when that file is the open one
void closeReturn();               // also clears ReturnOpen
