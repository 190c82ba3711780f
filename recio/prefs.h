// The preparer file and the options file as the rest of the program uses
// them: GetPrp, PutPrp, readOptions, writeOptions and the preparer file's
// opening; every storage failure ends the program through the fatal path of
// recio/ioerror.h.
#pragma once
#include "storage/prefs.h"

// Reads TOPTN.DAT into Options; a missing file ends the program with 1100,
// a wrong size or version with 1101.
void readOptions();
// Replaces TOPTN.DAT with Options; a failure ends the program with 1102 and
// leaves the old file whole.
void writeOptions();

// Opens TPREP.DAT, which is locked only while a record is read or written;
// a missing file ends the program with 1000, a file another program keeps
// locked with PreparerInUseText.
void openPreparerFile();
void closePreparerFile();
bool preparerFileOpen();

// 1 when record n holds preparer n, or n is outside 1..20 (no preparer).
int16_t GetPrp(int32_t number);
void PutPrp();
// PutPrp unless another copy of the program changed the record since it
// was read: 1 written, 0 not (PreparerOnDisk then holds that copy's record).
int16_t PutPrpIfUnchanged();
