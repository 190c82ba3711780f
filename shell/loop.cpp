// The screen loop: runs the current row of the screen table by its type,
// the information-screen loop, the data-screen loop with its handler events,
// the BACK and recent-screens memories, the key-hint line and the exit.
#include "shell/loop.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "calc/complete.h"
#include "calc/lines.h"
#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "display/menu.h"
#include "recio/records.h"
#include "screens/fields.h"
#include "screens/image.h"
#include "core/screentable.h"
#include "shell/startup.h"
#include "storage/blockfile.h"

// Context shared with handlers.
char ScreenKey[7];
uint16_t OpenResult;
// Field numbers count from 1, so 0 means no such field. A handler can name one field here whose
// entry then neither marks the record modified nor triggers EV_RECALC; runDataScreen resets it to
// 0 before each EV_OPEN.
uint16_t NoRecalcField;
// Reset before each EV_OPEN, so a handler that wants other wording must set it while handling that
// event. eraseRecord appends the question mark and the request for "YES".
const char *ErasePrompt = "ERASE THIS SCREEN";
HandlerFn CurrentHandler;

// Class of the last 'C' or 'S' row run with a return open. When the next row's class differs,
// runScreen blanks CurrentSelector, so a selector never carries over into another class.
char LastClass = ' ';
// The mask last shown, with the bits showKeyHints added. eraseRecord reads HINT_ERASE from it to
// tell whether a data screen is active.
uint16_t HintMask;
bool ExitRequested;
// Set once the user has been told to select a taxpayer, so paging over further return screens does
// not ask each time. A menu action that succeeds on an information screen clears it.
bool ToldNoReturn;
// Set by chooseInstance, shown by runDataScreen after the fields are drawn, and closed after the
// first key.
const char *const *PendingHint;
int PendingHintCount;
// How often each instance hint may still appear: [0] for the latest accessed instance, [1] for the
// first existing one.
int HintQuota[2] = {2, 2};
// Two slots used in turn. BackSlotNumber is the slot written last, and the other one is where F9
// goes.
BackSlot BackHistory[2];
int BackSlotNumber;
int BackFill;
// The ages of the entries in use are a permutation of 0 to RecentCount-1, with 0 the latest visit.
// noteRecentVisit relies on this to find the oldest entry.
RecentEntry RecentScreens[RecentLimit];
int RecentCount;

// Later subsystems bind these; until then each does the least a user expects.

namespace {

const char *const InfoHelp[3] = {
    "Press F10, or Alt-letter combination for the menu.  Then use arrow",
    "keys, \x11\xC4\xD9, press the highlighted character, or click on the desired",
    "item with your mouse.  Press ESC key or click elsewhere to cancel.",
};

const char *const HintFirstInstance[2] = {
    "There can be more than one instance of this form.  The latest",
    "one accessed has been selected.  Press F2 to select another.",
};
const char *const HintExistingInstance[2] = {
    "There can be more than one instance of this form.  The first",
    "one existing has been selected.  Press F2 to select another.",
};
const char *const EraseHint[1] = {"If you do not wish to complete entry, press F3 to erase."};

struct Hint {
    uint16_t flag;
    const char *text;
};
const Hint Hints[] = {
    {HINT_SEARCH, "F2=SEARCH"}, {HINT_ERASE, "F3=ERASE"},   {HINT_PRINT, "F4=PRINT"},  {HINT_ALWAYS, "PGUP"},
    {HINT_ALWAYS, "PGDN"},      {HINT_FIELDS, "\x18"},     {HINT_FIELDS, "\x19"},     {HINT_FIELDS, "TAB"},
    {HINT_FIELDS, "\x18TAB"},  {HINT_ALWAYS, "F8=INDEX"}, {HINT_BACK, "F9=BACK"},    {HINT_ALWAYS, "F10=MENU"},
};

// Returns a reference into the table, so setting lastSelector through it persists. It follows
// CurrentScreen at the moment of the call; a reference kept across a screen change still means the
// old row.
ScreenEntry &currentEntry() { return ScreenTable[CurrentScreen]; }

bool isMenuKey(uint16_t k) { return k == K_F10 || altLetter(k) != 0; }

// The menu opened by F10 or an Alt-letter; an Alt-letter goes to the menu
// as its first key.
uint16_t openMenu(uint16_t key) {
    if (key != K_F10) pushKey(key);
    return runMenu();
}

void drawCurrentImage() { drawScreenEntry(currentEntry()); }

}  // namespace

void showKeyHints(uint16_t mask) {
    mask |= HINT_ALWAYS;
    if (ReturnOpen && BackFill > 1) mask |= HINT_BACK;
    HintMask = mask;
    int total = 0, count = 0;
    for (const Hint &h : Hints)
        if (mask & h.flag) {
            total += static_cast<int>(strlen(h.text));
            count++;
        }
    // Spreads the spare columns over the gaps, held between 1 and 4. With all twelve hints the
    // texts take 65 columns, so (80 - 65) / 11 = 1 and the line is 76 wide; with only the four
    // permanent ones 56 / 3 = 18 is cut to 4.
    int gap = count > 1 ? (80 - total) / (count - 1) : 0;
    if (gap > 4) gap = 4;
    if (gap < 1) gap = 1;
    std::string line;
    for (const Hint &h : Hints) {
        if (!(mask & h.flag)) continue;
        if (!line.empty()) line.append(static_cast<size_t>(gap), ' ');
        line += h.text;
    }
    showHintText(line.c_str());
}

// ---- BACK memory ----------------------------------------------------------

void noteBackHistory() {
    // Reopening the same screen and selector must not advance the slot, or both slots would hold
    // it and F9 would lose the earlier screen.
    if (BackFill > 0 && BackHistory[BackSlotNumber].screen == CurrentScreen &&
        BackHistory[BackSlotNumber].selector == CurrentSelector)
        return;
    // The first visit fills both slots with the same screen, so goBack always has a valid target
    // afterwards. Later visits run the body once: after A fills both slots, B overwrites slot 1
    // and slot 0 still holds A.
    do {
        BackSlotNumber = (BackSlotNumber + 1) % 2;
        BackHistory[BackSlotNumber] = BackSlot{CurrentScreen, CurrentSelector};
        if (BackFill < 2) BackFill++;
    } while (BackFill < 2);
}

bool goBack() {
    if (!ReturnOpen || BackFill < 2) {
        beep();
        return false;
    }
    // BackSlotNumber is left alone here. When the target screen opens, noteBackHistory advances to
    // its slot, so a second F9 returns to where the first was pressed.
    const BackSlot &other = BackHistory[(BackSlotNumber + 1) % 2];
    CurrentScreen = other.screen;
    CurrentSelector = other.selector;
    return true;
}

// ---- recent screens -------------------------------------------------------

static int findRecent(int16_t screen, char selector) {
    for (int i = 0; i < RecentCount; i++)
        if (RecentScreens[i].screen == screen && RecentScreens[i].selector == selector) return i;
    return -1;
}

// The field the cursor was on when this screen and selector were last left, or 0 if they are not
// remembered. ScreenKey[5] must already hold the chosen instance.
int16_t recentField() {
    int i = findRecent(CurrentScreen, ScreenKey[5]);
    return i < 0 ? 0 : RecentScreens[i].field;
}

// Makes the current screen and instance the youngest entry. With ages A=0, B=1, C=2, a visit to B
// has pivot 1: A becomes 1, B becomes 0 and C stays 2.
void noteRecentVisit(int16_t field) {
    int i = findRecent(CurrentScreen, ScreenKey[5]);
    int pivot;
    if (i < 0) {
        if (RecentCount < RecentLimit) {
            i = RecentCount++;
            // RecentCount has already grown here, so the new entry starts with the greatest age
            // and the shared ageing step below moves up all the others.
            RecentScreens[i] = RecentEntry{CurrentScreen, ScreenKey[5], 0, static_cast<int16_t>(RecentCount - 1)};
        } else {
            // When the table is full, the entry with the greatest age is the least recently
            // visited and gives up its place.
            for (int j = 0; j < RecentCount; j++)
                if (RecentScreens[j].age == RecentCount - 1) i = j;
            if (i < 0) i = RecentCount - 1;
            RecentScreens[i].screen = CurrentScreen;
            RecentScreens[i].selector = ScreenKey[5];
        }
        pivot = RecentCount - 1;
    } else {
        pivot = RecentScreens[i].age;
    }
    for (int j = 0; j < RecentCount; j++)
        if (j != i && RecentScreens[j].age < pivot) RecentScreens[j].age++;
    RecentScreens[i].age = 0;
    RecentScreens[i].field = field;
}

void clearRecent() { RecentCount = 0; }

// ---- information screens --------------------------------------------------

// Navigation keys shared by the information-screen loop and the instance
// prompt: true when the screen changed or the menu did something.
static bool navigate(uint16_t k, bool *handled) {
    *handled = true;
    // A false result with handled still true means the key was understood but nothing changed,
    // such as PGUP on screen 0. The caller then waits for another key without showing help.
    switch (k) {
    case K_PGUP:
        if (CurrentScreen > 0) {
            CurrentScreen--;
            return true;
        }
        return false;
    case K_PGDN:
        if (CurrentScreen < LastScreen) {
            CurrentScreen++;
            return true;
        }
        return false;
    case K_F8:
        return subjectIndex ? subjectIndex() : (beep(), false);
    case K_F9:
        return goBack();
    default:
        if (isMenuKey(k)) {
            if (openMenu(k)) {
                ToldNoReturn = false;
                // The menu may have led to another screen, so a selector left from before must not
                // pick an instance there.
                CurrentSelector = ' ';
                return true;
            }
            return false;
        }
        *handled = false;
        return false;
    }
}

// Returns only when navigate reports a change. The callers then unwind to mainLoop, which runs
// whatever row CurrentScreen now names.
void infoScreenLoop(uint16_t mask) {
    for (;;) {
        showKeyHints(mask);
        uint16_t k = readEvent();
        // Takes down the help left by a previous wrong key before the new key is acted on.
        closeHelp();
        if ((mask & HINT_PRINT) && k == K_F4) {
            if (PrintForms) PrintForms(currentEntry().printList, 1, ' ');
            else beep();
            drawCurrentImage();
            continue;
        }
        bool handled;
        if (navigate(k, &handled)) return;
        if (handled) continue;
        helpBox(InfoHelp, 3, 17);
        beep();
    }
}

uint16_t infoScreenHandler(TaxReturn &, uint16_t) {
    infoScreenLoop(0);
    return 1;
}

// ---- exit -----------------------------------------------------------------

static void exitRoutine(bool fromMenu) {
    // Cleared before the image is drawn, because drawScreenImage adds the return header on row 2
    // while a return is open.
    ReturnOpen = 0;
    ScreenEntry &exitRow = ScreenTable[LastScreen];
    drawScreenEntry(exitRow);
    // Choosing exit from the menu counts as the decision, so no question is asked. Paging to the
    // exit screen does ask, and a refusal leaves it as an ordinary information screen.
    if (fromMenu) quitProgram(1);
    if (askYesNo(13, "Exit to Operating System")) quitProgram(1);
    infoScreenLoop(0);
}

uint16_t exitScreenHandler(TaxReturn &, uint16_t) {
    exitRoutine(false);
    return 1;
}

// ---- data screens ---------------------------------------------------------

static void markRecords() {
    selectNormal();
    // The marks stay two characters long whatever is set, so drawing them also overwrites earlier
    // ones. A modified record that is not on file shows "M" in the first place.
    char marks[3] = "  ";
    int n = 0;
    if (CurrentRecord->exists) marks[n++] = 'R';
    if (CurrentRecord->modified) marks[n++] = 'M';
    putPadded(68, 1, marks, 2);
}

static void drawAllFields(int mode) {
    for (int n = 1; n <= FieldCount; n++) {
        decodeField(n);
        drawField(mode);
    }
}

// The fields after SkipLeading whose value differs from the snapshot.
static void redrawChangedFields() {
    for (int n = SkipLeading + 1; n <= FieldCount; n++) {
        decodeField(n);
        bool changed;
        if (isNumeric()) {
            int s = DecodedField.offset;
            changed = s < CurrentRecord->numberCount && CurrentRecord->numbers[s] != CurrentRecord->savedNumbers[s];
        } else {
            int p = DecodedField.offset - 1, w = DecodedField.width;
            // Text offsets are 1-based: offset 1 with width 10 covers bytes 0 to 9. The last byte
            // of strings is kept out of reach, as in pointFieldsAtRecord.
            if (p < 0 || p + w > CurrentRecord->stringSize - 1) continue;
            changed = memcmp(CurrentRecord->strings + p, CurrentRecord->savedStrings + p, static_cast<size_t>(w)) != 0;
        }
        if (changed) drawField(1);
    }
}

static void snapshotRecord() {
    RecordBuffer *r = CurrentRecord;
    if (!r->savedNumbers || !r->savedStrings) return;
    memcpy(r->savedNumbers, r->numbers, sizeof(int32_t) * r->numberCount);
    memcpy(r->savedStrings, r->strings, r->stringSize);
}

// Without snapshot buffers there is nothing to compare with, and the record counts as unchanged.
static bool recordDiffersFromSnapshot() {
    RecordBuffer *r = CurrentRecord;
    if (!r->savedNumbers || !r->savedStrings) return false;
    return memcmp(r->savedNumbers, r->numbers, sizeof(int32_t) * r->numberCount) != 0 ||
           memcmp(r->savedStrings, r->strings, r->stringSize) != 0;
}

// Must be called again whenever CurrentRecord changes, or the editor would go on showing and
// storing into the previous record.
static void pointFieldsAtRecord() {
    FieldSlots = CurrentRecord->numbers;
    FieldSlotCount = CurrentRecord->numberCount;
    FieldTextArea = CurrentRecord->strings;
    FieldTextSize = CurrentRecord->stringSize - 1;
}

// Every figure of the open return brought up to date in buffers of its own:
// the screen's record and the shell's buffers stay as they are.
static void updateShellFigures() {
    if (!ReturnOpen) return;
    OwnedRecord main, second, third;
    TaxReturn figures = ShellReturn.withBuffers(main.buffer, second.buffer, third.buffer);
    updateFigures(figures);
}

uint16_t editCurrentField() {
    bool onMain = CurrentRecord == &MainRecord;
    if (onMain) snapshotRecord();
    uint16_t key = editField(ScreenTerminators);
    if (LastInputLength > 0 && CursorField != NoRecalcField) {
        CurrentRecord->modified = 1;
        ReturnStatus[status::calculation_outstanding] = 'C';
        if (onMain) {
            // The edited value itself does not count as changed by the recalculation.
            decodeField(CursorField);
            if (isNumeric()) {
                int s = DecodedField.offset;
                if (s < CurrentRecord->numberCount) CurrentRecord->savedNumbers[s] = CurrentRecord->numbers[s];
            } else {
                int p = DecodedField.offset - 1, w = DecodedField.width;
                if (p >= 0 && p + w <= CurrentRecord->stringSize - 1)
                    memcpy(CurrentRecord->savedStrings + p, CurrentRecord->strings + p, static_cast<size_t>(w));
            }
        }
        CurrentHandler(ShellReturn, EV_RECALC);
        if (onMain) redrawChangedFields();
    }
    return key;
}

bool leaveScreen() {
    int16_t field = CursorField;
    ErrorText[0] = 0;
    if (CurrentHandler(ShellReturn, EV_MAY_LEAVE) == 0) {
        bool hinted = false;
        if (!CurrentRecord->exists) {
            helpBox(EraseHint, 1, 19);
            hinted = true;
        }
        errorBox(ErrorText, 0);
        if (hinted) closeHelp();
        return false;
    }
    // The record, the figures it changes on other forms and the header:
    // one change of the file.
    beginTransaction();
    bool changed = CurrentRecord->modified != 0;
    if (CurrentHandler(ShellReturn, EV_SHOULD_SAVE) != 0) {
        PutRec(CurrentRecord, 0);
        if (!CurrentRecord->exists) currentEntry().lastSelector = 0;
        CurrentHandler(ShellReturn, EV_SAVED);
    }
    if (changed) updateShellFigures();
    if (ReturnOpen && saveHeaderIfChanged) saveHeaderIfChanged();
    commitTransaction();
    noteRecentVisit(field);
    return true;
}

bool eraseRecord() {
    if (!(HintMask & HINT_ERASE)) {
        errorBox("NO ACTIVE RECORD TO ERASE", 0);
        return false;
    }
    char prompt[160];
    snprintf(prompt, sizeof prompt, "%s?  IF SURE TYPE \"YES\":", ErasePrompt);
    askBox(19, nullptr, prompt, 3, nullptr);
    if (strcmp(EditText, "YES") != 0) {
        if (LastKey != K_ESC) errorBox("3-LETTER \"YES\" NOT TYPED, NOT ERASED", 0);
        return false;
    }
    if (CurrentRecord->exists) ReturnStatus[status::calculation_outstanding] = 'C';
    if (CurrentHandler(ShellReturn, EV_MAY_ERASE) != 0) {
        // The erasure and the figures it changes: one change of the file.
        beginTransaction();
        EraRec(CurrentRecord);
        CurrentHandler(ShellReturn, EV_LOADED);
        currentEntry().lastSelector = 0;
        CurrentHandler(ShellReturn, EV_RECALC);
        updateShellFigures();
        if (ReturnOpen && saveHeaderIfChanged) saveHeaderIfChanged();
        commitTransaction();
    }
    return true;
}

bool chooseInstance(bool forced) {
    ScreenEntry &e = currentEntry();
    if (!forced) {
        if (e.lastSelector) {
            ScreenKey[5] = e.lastSelector;
            if (HintQuota[0] > 0) {
                PendingHint = HintFirstInstance;
                PendingHintCount = 2;
                HintQuota[0]--;
            }
            return true;
        }
        char list[32];
        listSelectors(list, ScreenKey);
        if (list[0]) {
            ScreenKey[5] = (e.cls == 'T' && strchr(list, 'T')) ? 'T' : list[0];
            if (HintQuota[1] > 0) {
                PendingHint = HintExistingInstance;
                PendingHintCount = 2;
                HintQuota[1]--;
            }
            return true;
        }
    }
    for (;;) {
        showKeyHints(HINT_SEARCH);
        uint16_t answer = CurrentHandler(ShellReturn, EV_PICK_INSTANCE);
        uint16_t k = LastKey;
        if (k == K_ENTER) return answer != 0;
        if (k == K_PGUP || k == K_PGDN || k == K_F8 || k == K_F9 || isMenuKey(k)) {
            bool handled;
            if (navigate(k, &handled)) return false;
            continue;
        }
        beep();
    }
}

namespace {

// How a pass of the data screen's event loop ended: the user left the screen,
// or the screen is to be opened again (after printing, an instance change, or
// a move that came back to it); an instance change forces the prompt.
enum class ScreenExit { Left, Reopen, ReopenWithPrompt };

// The key from the image header and the current selector; the screen's
// handler, field table and record made current with their defaults.
void makeScreenCurrent(const ScreenEntry &e) {
    memcpy(ScreenKey, e.image + 1, 5);
    ScreenKey[5] = CurrentSelector;
    ScreenKey[6] = 0;
    CurrentHandler = e.handler;
    FieldHandler = e.handler;
    useFieldTable(e.fields, e.image[0]);
    ErasePrompt = "ERASE THIS SCREEN";
    NoRecalcField = 0;
    SkipLeading = 0;
    CursorField = 1;
    setCurrentRecord(&MainRecord);
    pointFieldsAtRecord();
}

// The hint mask that EV_OPEN's answer implies: F3 and F4 always, F2 where
// it leaves the return or picks another instance.
uint16_t openingHintMask() {
    uint16_t mask = HINT_ERASE | HINT_PRINT;
    if (OpenResult == OPEN_LEAVES_RETURN || OpenResult == OPEN_INSTANCES) mask |= HINT_SEARCH;
    return mask;
}

// Reads the record, lets the handler load and recalculate it and draws every
// field. A stored record that the recalculation changed is marked modified,
// so that it is written back.
void loadScreenRecord(ScreenEntry &e) {
    bool found = GetRec(CurrentRecord, ScreenKey) != 0;
    CurrentSelector = ScreenKey[5];
    e.lastSelector = ScreenKey[5];
    CurrentHandler(ShellReturn, EV_LOADED);
    if (found) snapshotRecord();
    CurrentHandler(ShellReturn, EV_RECALC);
    drawAllFields(1);
    if (found && recordDiffersFromSnapshot()) CurrentRecord->modified = 1;
}

// The cursor goes back where it was left on this screen and instance (or
// where the subject index sent it); true when the screen has input fields.
bool placeCursor() {
    int16_t start = SubjectIndexField ? SubjectIndexField : static_cast<int16_t>(recentField() - 1);
    SubjectIndexField = 0;
    CursorField = start;
    return nextInputField();
}

// Opens the screen: false when it is not to be run as a data screen (no
// instance chosen, or an order blank without its file).
bool openDataScreen(ScreenEntry &e, bool forcePrompt, uint16_t &mask, bool &editing) {
    makeScreenCurrent(e);
    OpenResult = CurrentHandler(ShellReturn, EV_OPEN);
    pointFieldsAtRecord();  // the handler may have chosen another record
    // An order blank whose own file could not be opened (its handler said
    // why) has no record to edit: it stays as an information screen.
    if (e.type == 'O' && !recIsOpen()) {
        infoScreenLoop(0);
        return false;
    }
    mask = openingHintMask();
    if (OpenResult == OPEN_INSTANCES && CurrentSelector == ' ' && !chooseInstance(forcePrompt)) return false;
    loadScreenRecord(e);
    editing = placeCursor();
    if (editing) mask |= HINT_FIELDS;
    noteBackHistory();
    if (PendingHint) helpBox(PendingHint, PendingHintCount, 18);
    return true;
}

// One key for the screen: in editing mode the current field is edited and
// field movement may take the key that ended it (moved), otherwise one event
// is read. A pending hint closes at the first key.
uint16_t readScreenKey(bool editing, uint16_t mask, bool &moved) {
    markRecords();
    showKeyHints(mask);
    uint16_t key;
    moved = false;
    if (editing) {
        key = editCurrentField();
        if (LastInputLength > 0) {
            decodeField(CursorField);
            PreferredColumn = static_cast<int16_t>(DecodedField.column);
        }
        moved = moveByKey(key);
    } else {
        key = readEvent();
    }
    if (PendingHint) {
        closeHelp();
        PendingHint = nullptr;
    }
    return key;
}

// F2: a screen that leaves the return closes it; a multi-instance screen is
// opened again with the instance prompt, which the queued F2 answers.
std::optional<ScreenExit> searchKey() {
    if (OpenResult == OPEN_LEAVES_RETURN) {
        if (leaveScreen()) {
            ReturnOpen = 0;
            return ScreenExit::Left;
        }
    } else if (OpenResult == OPEN_INSTANCES) {
        if (leaveScreen()) {
            CurrentSelector = ' ';
            pushKey(K_F2);
            return ScreenExit::ReopenWithPrompt;
        }
    } else {
        beep();
    }
    return std::nullopt;
}

// F4: the screen's print list with this instance, then the screen again.
std::optional<ScreenExit> printKey(const ScreenEntry &e) {
    if (!e.printList && !e.printCount) {
        beep();
        return std::nullopt;
    }
    if (!leaveScreen()) return std::nullopt;
    if (PrintForms) PrintForms(e.printList, 1, CurrentSelector);
    else beep();
    drawCurrentImage();
    return ScreenExit::Reopen;
}

// PGUP and PGDN: the neighbouring row unless the table ends here.
std::optional<ScreenExit> pageKey(int16_t step) {
    bool atEnd = step < 0 ? CurrentScreen == 0 : CurrentScreen == LastScreen;
    if (atEnd) return std::nullopt;
    if (!leaveScreen()) return std::nullopt;
    CurrentScreen = static_cast<int16_t>(CurrentScreen + step);
    return ScreenExit::Left;
}

// F8, F9 and the menu: once the screen may be left; when they do not move
// elsewhere the screen is opened again.
std::optional<ScreenExit> subjectIndexKey() {
    if (!leaveScreen()) return std::nullopt;
    if (subjectIndex && subjectIndex()) return ScreenExit::Left;
    if (!subjectIndex) beep();
    return ScreenExit::Reopen;
}

std::optional<ScreenExit> backKey() {
    if (!leaveScreen()) return std::nullopt;
    if (goBack()) return ScreenExit::Left;
    return ScreenExit::Reopen;
}

std::optional<ScreenExit> menuKey(uint16_t key) {
    if (!leaveScreen()) return std::nullopt;
    if (openMenu(key)) {
        CurrentSelector = ' ';
        return ScreenExit::Left;
    }
    return ScreenExit::Reopen;
}

// The keys of the screen that field movement did not take; no value means
// the user stays on the screen.
std::optional<ScreenExit> actOnScreenKey(const ScreenEntry &e, uint16_t key) {
    switch (key) {
    case K_F2: return searchKey();
    case K_F3:
        if (eraseRecord()) return ScreenExit::Left;
        return std::nullopt;
    case K_F4: return printKey(e);
    case K_PGUP: return pageKey(-1);
    case K_PGDN: return pageKey(+1);
    case K_F8: return subjectIndexKey();
    case K_F9: return backKey();
    default:
        if (isMenuKey(key)) return menuKey(key);
        beep();
        return std::nullopt;
    }
}

// The event loop of an open data screen, until the user leaves it or it is
// to be opened again.
ScreenExit runScreenEvents(const ScreenEntry &e, uint16_t mask, bool editing) {
    for (;;) {
        bool moved;
        uint16_t key = readScreenKey(editing, mask, moved);
        if (moved) continue;
        if (std::optional<ScreenExit> exit = actOnScreenKey(e, key)) return *exit;
    }
}

}  // namespace

void runDataScreen() {
    bool forcePrompt = false;
    for (;;) {
        ScreenEntry &e = currentEntry();
        uint16_t mask = 0;
        bool editing = false;
        if (!openDataScreen(e, forcePrompt, mask, editing)) return;
        ScreenExit exit = runScreenEvents(e, mask, editing);
        if (exit == ScreenExit::Left) return;
        forcePrompt = exit == ScreenExit::ReopenWithPrompt;
    }
}

// ---- the main loop --------------------------------------------------------

void runScreen() {
    ScreenEntry &e = currentEntry();
    if (e.cls != LastClass) CurrentSelector = ' ';
    OpenResult = 0;
    switch (e.type) {
    case 'C':
    case 'S':
        drawCurrentImage();
        if (!ReturnOpen) {
            if (ToldNoReturn) {
                infoScreenLoop(0);
                return;
            }
            if (selectReturn && selectReturn()) {
                clearRecent();
                BackFill = 0;
                return;
            }
            ToldNoReturn = true;
            errorBox("YOU MUST SELECT A TAXPAYER BEFORE USING THIS SCREEN, SELECT MENU TO RETRY", 0);
            infoScreenLoop(0);
            return;
        }
        LastClass = e.cls;
        if (e.type == 'C') {
            BackSlotNumber = (BackSlotNumber + 1) % 2;
            if (runCompleteCalculation) runCompleteCalculation();
            infoScreenLoop(HINT_PRINT);
        } else {
            runDataScreen();
        }
        return;
    case 'H':
        drawCurrentImage();
        e.handler(ShellReturn, EV_OPEN);
        return;
    case 'O':
        ReturnOpen = 0;
        drawCurrentImage();
        if (e.handler == handlerNone) {  // its form is not built yet: shown like an information screen
            infoScreenLoop(0);
            return;
        }
        runDataScreen();
        return;
    default:
        if (e.handler == handlerNone) {  // a setup screen not built yet
            drawCurrentImage();
            infoScreenLoop(0);
            return;
        }
        e.handler(ShellReturn, EV_OPEN);
        return;
    }
}

void mainLoop() {
    for (;;) {
        // Checked between screens only, so the running screen's loop has to return before a
        // requested exit takes effect.
        if (ExitRequested) exitRoutine(true);
        runScreen();
    }
}

// ---- menu commands of the shell -------------------------------------------

static uint16_t exitCommand(const MenuItem &) {
    // Only sets the flag; mainLoop does the leaving once the screen loop that opened the menu has
    // returned.
    ExitRequested = true;
    return 1;
}

static uint16_t eraseCommand(const MenuItem &) { return eraseRecord() ? 1 : 0; }

void shellBindMenuCommands() {
    MenuCommands[MC_EXIT] = exitCommand;
    MenuCommands[MC_ERASE_RECORD] = eraseCommand;
}

void resetShellState() {
    CurrentScreen = 0;
    ReturnOpen = 0;
    CurrentSelector = ' ';
    LastClass = ' ';
    OpenResult = 0;
    HintMask = 0;
    ExitRequested = false;
    ToldNoReturn = false;
    PendingHint = nullptr;
    PendingHintCount = 0;
    HintQuota[0] = HintQuota[1] = 2;
    BackSlotNumber = 0;
    BackFill = 0;
    RecentCount = 0;
    SubjectIndexField = 0;
    // The selectors remembered in the screen table belong to the session too, and would otherwise
    // steer chooseInstance to old instances.
    clearLastSelectors();
}
