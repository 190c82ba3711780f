// Preparer and options files for the rest of the program: the storage
// operations with their failures turned into the fatal path.
#include "recio/prefs.h"

#include "display/box.h"
#include "recio/ioerror.h"
#include "core/exit.h"

void readOptions() { mustSucceed(optionsRead()); }

void writeOptions() { mustSucceed(optionsWrite()); }

void openPreparerFile() {
    bool inUse;
    mustSucceed(preparerOpen(&inUse));
    if (inUse) {
        errorBox(PreparerInUseText, 0);
        quitProgram(-1);
    }
    addExitCloser(closePreparerFile);
}

void closePreparerFile() { preparerClose(); }

bool preparerFileOpen() { return preparerIsOpen(); }

int16_t GetPrp(int32_t number) {
    int16_t result;
    mustSucceed(preparerRead(number, &result));
    return result;
}

void PutPrp() { mustSucceed(preparerWrite()); }

int16_t PutPrpIfUnchanged() {
    bool changedElsewhere;
    mustSucceed(preparerWriteIfUnchanged(&changedElsewhere));
    return changedElsewhere ? 0 : 1;
}
