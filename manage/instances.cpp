// Instances of multi-instance forms: the selector prompt on field 1 of the
// screen, the F2 list of stored instances with a five-row cache of their
// names, the shared multi-instance handler behaviour and the menu command.
// Text positions count from 1; screen cells are columns 0-79, rows 0-24.
#include "manage/instances.h"

#include <cstdio>
#include <cstring>

#include "display/box.h"
#include "recio/taxreturn.h"
#include "display/display.h"
#include "display/keys.h"
#include "display/menu.h"
#include "manage/listwin.h"
#include "recio/records.h"
#include "screens/fields.h"
#include "core/protocol.h"
#include "core/state.h"
#include "recio/records.h"

int InstanceNamePosition;
int InstanceNameWidth;

namespace {

const char *const SelectorHelp[2] = {
    "A tax return may have more than one instance of this form.  Type a letter",
    "to select an existing form or to add a new one, or press F2 for lookup.",
};
const char *const LookupHelp[2] = {
    "A tax return may have more than one instance of this form.",
    "Type a letter to select an existing form or to add a new one.",
};

constexpr int MaxNameWidth = 60;

// The selectors of the record being listed ("" when none).
char Selectors[32];

// The last five rows drawn: their letter and name text, so that scrolling
// and redrawing do not read the instance records again. age counts draws;
// the entry drawn longest ago is replaced.
struct CachedRow {
    char letter;  // 0: empty entry
    char text[MaxNameWidth + 1];
    long age;
};
CachedRow RowCache[5];
long DrawCount;

void clearCache() {
    for (CachedRow &c : RowCache) c = CachedRow{0, {0}, 0};
    DrawCount = 0;
}

// The instance's name: the name field of its record, trailing blanks removed;
// one blank when the form has no name field.
void readName(char letter, char *text) {
    char key[7];
    memcpy(key, ScreenKey, 5);
    key[5] = letter;
    key[6] = 0;
    GetRec(&MainRecord, key);
    int p = InstanceNamePosition, w = InstanceNameWidth;
    if (w > MaxNameWidth) w = MaxNameWidth;
    if (p <= 0 || w <= 0 || p - 1 + w > MainRecord.stringSize - 1) {
        strcpy(text, " ");
        return;
    }
    memcpy(text, MainRecord.strings + p - 1, static_cast<size_t>(w));
    text[w] = 0;
    int n = w;
    while (n > 0 && text[n - 1] == ' ') n--;
    text[n] = 0;
}

const char *cachedName(char letter) {
    DrawCount++;
    for (CachedRow &c : RowCache)
        if (c.letter == letter) {
            c.age = DrawCount;
            return c.text;
        }
    CachedRow *slot = &RowCache[0];
    for (CachedRow &c : RowCache)
        if (c.letter == 0 || c.age < slot->age) {
            slot = &c;
            if (c.letter == 0) break;
        }
    slot->letter = letter;
    slot->age = DrawCount;
    readName(letter, slot->text);
    return slot->text;
}

void drawInstanceRow(const ListWindow &w, int index, int line, bool highlighted) {
    char letter = Selectors[index];
    const char *name = cachedName(letter);
    int width = InstanceNamePosition > 0 ? InstanceNameWidth : 1;
    if (width > MaxNameWidth) width = MaxNameWidth;
    if (width < 1) width = 1;
    char text[ScreenCols + 1];
    snprintf(text, sizeof text, "%c  %-*.*s", letter, width, width, name);
    listPutRow(w, line, highlighted, text);
}

}  // namespace

void setInstanceNameField(int position, int width) {
    InstanceNamePosition = position > 0 ? position : 0;
    InstanceNameWidth = position > 0 && width > 0 ? width : 0;
}

int instanceList() {
    listSelectors(Selectors, ScreenKey);
    clearCache();
    ListWindow &w = InstanceListWindow;
    w.data = Selectors;
    w.rowCount = static_cast<int>(strlen(Selectors));
    w.drawRow = drawInstanceRow;
    openList(w, 0, 0);
    if (w.rowCount == 0) listNotice(w, "*** No Instances of this Screen on File ***");
    for (;;) {
        if (listStep(w)) continue;
        if (LastKey == K_ENTER || LastKey == K_ESC) break;
        beep();
    }
    char choice = ListInput[0];
    if (LastKey == K_ENTER && !choice && w.rowCount > 0) choice = Selectors[ListHighlight];
    closeList(w);
    ScreenKey[5] = choice ? choice : ' ';
    return GetRec(&MainRecord, ScreenKey);
}

uint16_t askSelector(int field, bool tsOnly) {
    helpBox(SelectorHelp, 2, 18);
    if (tsOnly) setInstanceNameField(0, 0);
    int16_t savedCur = CurField;
    int16_t savedCursor = CursorField;
    auto restore = [&]() {
        CursorField = savedCursor;
        if (savedCur >= 1 && savedCur <= FieldCount) decodeField(savedCur);
        else CurField = savedCur;
        closeHelp();
    };
    for (;;) {
        decodeField(field);
        char buf[2] = " ";
        uint8_t attr = CurrentAttr;
        selectInput();
        editAt(DecodedField.column, DecodedField.row, buf, 1, ScreenTerminators, "u");
        CurrentAttr = attr;
        char ch = buf[0];
        if (LastKey == K_F2) {
            helpBox(LookupHelp, 2, 18);
            instanceList();
            ch = ScreenKey[5] == ' ' ? 0 : ScreenKey[5];
        }
        if (LastKey != K_ENTER) {
            CurrentSelector = ' ';
            ScreenKey[5] = ' ';
            restore();
            return 0;
        }
        const char *error = nullptr;
        if (tsOnly) {
            if (ch != 'T' && ch != 'S') error = "MUST BE T OR S";
        } else if (ch < 'A' || ch > 'Z') {
            error = "MUST BE A LETTER";
        }
        if (error) {
            errorBox(error, 0);
            helpBox(SelectorHelp, 2, 18);
            continue;
        }
        ScreenKey[5] = ch;
        restore();
        return 1;
    }
}

uint16_t multiInstanceEvent(TaxReturn &r, uint16_t event, int mode) {
    switch (event) {
    case EV_OPEN:
        return OPEN_INSTANCES;
    case EV_PICK_INSTANCE:
        NoRecalcField = 1;
        SkipLeading = 1;
        return askSelector(1, mode == 1);
    case EV_LOADED:
        if (r.record().stringSize > 1) r.record().strings[0] = ScreenKey[5];
        return 1;
    default:
        return 1;
    }
}

// F2 is queued and the menu answers 0: the screen loop then shows the same
// screen again (the record was saved when the menu opened) and the queued F2
// saves, clears the selector and forces the prompt, exactly as the key does,
// without going through the automatic choice of an instance first.
uint16_t anotherInstance(const MenuItem &) {
    if (OpenResult == OPEN_INSTANCES) {
        pushKey(K_F2);
        return 0;
    }
    errorBox("THERE MAY BE ONLY ONE INSTANCE OF THIS FORM", 0);
    return 0;
}

void instancesBind() { MenuCommands[MC_ANOTHER_INSTANCE] = anotherInstance; }
