// The screen table in memory, findScreen, and the handler lookup by record. The shell fills the table from the forms' descriptors (bindForms).
#include "core/screentable.h"

#include <cstdio>
#include <cstring>

#include "core/state.h"

ScreenEntry ScreenTable[ScreenCount];

uint16_t handlerNone(TaxReturn &, uint16_t) { return 1; }

HandlerFn recordHandler(const char *record) {
    char key[6];
    snprintf(key, sizeof key, "%-5.5s", record);
    for (int i = 0; i < ScreenCount; i++)
        if (memcmp(ScreenRowDefs[i].record, key, 5) == 0) return ScreenTable[i].handler ? ScreenTable[i].handler : handlerNone;
    return handlerNone;
}

void clearLastSelectors() {
    for (ScreenEntry &e : ScreenTable) e.lastSelector = 0;
}

bool findScreen(const char *name) {
    if (name == nullptr) return false;
    char key[6];
    snprintf(key, sizeof key, "%-5.5s", name);
    for (int i = 0; i < ScreenCount; i++)
        if (memcmp(ScreenTable[i].name, key, 5) == 0) {
            CurrentScreen = static_cast<int16_t>(i);
            return true;
        }
    return false;
}
