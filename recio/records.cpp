// Return records for the rest of the program: each operation of the storage
// layer, with its failure turned into the fatal path, and the questions and
// messages of opening a return. Screen rows are 0-24.
#include "recio/records.h"

#include <cstdio>
#include <cstring>

#include "display/box.h"
#include "recio/ioerror.h"
#include "core/exit.h"
#include "core/state.h"
#include "storage/blockfile.h"
#include "storage/opencheck.h"

int GetRec(RecordBuffer *buffer, const char *name) {
    int found;
    mustSucceed(recordGet(buffer, name, &found));
    return found;
}

void PutRec(RecordBuffer *buffer, int force) { mustSucceed(recordPut(buffer, force)); }

void EraRec(RecordBuffer *buffer) { mustSucceed(recordErase(buffer)); }

void listSelectors(char *output, const char *name) {
    bool tooMany;
    mustSucceed(recordSelectors(output, name, &tooMany));
    if (tooMany) errorBox("TOO MANY SELECTORS", 1);
}

void beginTransaction() { recBegin(); }

void commitTransaction() { mustSucceed(recEnd()); }

// ---- opening a return ----

static int opened() {
    addExitCloser(closeReturn);
    return 1;
}

// Opens path (creating it when create is 1): 1 open, 0 refused. A damaged
// file ends the program, also one whose damage the CRCs cannot see (the
// whole structure is checked before anything is read from it).
static int openPath(const char *path, int create) {
    int isOpen;
    mustSucceed(recOpen(path, create, &isOpen));
    if (isOpen) {
        StorageError e = recCheckOpened();
        if (e) recClose();
        mustSucceed(e);
    }
    return isOpen;
}

int openReturn(const char *name) {
    char path[sizeof ReturnFile.path];
    bool added = returnFilePath(name, path, sizeof path);
    if (openPath(path, 0)) return opened();
    if (ReturnFile.refusal == REC_LOCKED) {
        errorBoxf("File \"%s\" is in use by another program", path);
        return 0;
    }
    if (ReturnFile.refusal == REC_CANT_OPEN) {
        errorBoxf("Can't open file \"%s\"", path);
        return 0;
    }
    if (added) {
        char question[sizeof path + 48];
        snprintf(question, sizeof question, "Tax return file \"%s\" not found, create it", path);
        if (!askYesNo(18, question)) return 0;
    }
    if (openPath(path, 1)) return opened();
    if (ReturnFile.refusal == REC_LOCKED)
        errorBoxf("File \"%s\" is in use by another program", path);
    else
        errorBoxf("Can't create file \"%s\"", path);
    return 0;
}

int useReturn(const char *name) {
    char path[sizeof ReturnFile.path];
    returnFilePath(name, path, sizeof path);
    if (recIsOpen() && strcmp(path, ReturnFile.path) == 0) return 1;
    return openReturn(name);
}

void closeReturn() {
    recClose();
    ReturnOpen = 0;
}
