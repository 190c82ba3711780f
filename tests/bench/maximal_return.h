// The maximal return of the benchmarks: the pinned return file (every
// named slot of every record filled) with several instances of each form
// that has them, made through the record layer in the open return.
#pragma once
#include <cstdio>
#include <cstring>

#include "core/form.h"
#include "recio/records.h"
#include "shell/registry.h"

// Every record of a form kept in several instances is copied from its
// pinned one (the first selector its form can have: A, or T for a person's)
// into instances of its own: A to D (Schedule E's groups A to F), T and S
// for a person's.
inline void addInstances() {
    for (const FormDescriptor *form : Forms)
        for (const FormRecord &rec : form->records) {
            const char *letters = rec.selector == Selector::Multi    ? "ABCD"
                                  : rec.selector == Selector::Groups ? "ABCDEF"
                                  : rec.selector == Selector::Person ? "TS"
                                                                     : "";
            if (!*letters) continue;
            char key[7];
            snprintf(key, sizeof key, "%-5.5s%c", rec.name, letters[0]);
            if (!GetRec(&MainRecord, key)) continue;
            for (const char *l = letters + 1; *l; l++) {
                key[5] = *l;
                GetRec(&SecondRecord, key);
                memcpy(SecondRecord.numbers, MainRecord.numbers, sizeof(int32_t) * MainRecord.numberCount);
                memcpy(SecondRecord.strings, MainRecord.strings, MainRecord.stringSize);
                SecondRecord.modified = 1;
                PutRec(&SecondRecord, 1);
            }
        }
}

