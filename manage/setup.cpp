// The setup screens' loops and handlers: the loop PRSU, PRSU2 and COLOR
// share (fields drawn and edited through EV_SETUP_SHOW and EV_SETUP_EDIT,
// the printer list on F2, the options written once when a changed screen is
// left), the printer and color handlers, and the PREP loop over the
// preparer file. Screen rows 0-24, columns 0-79; text positions from 1.
#include "manage/setup.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/hooks.h"
#include "recio/taxreturn.h"
#include "core/screentable.h"
#include "core/state.h"
#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "display/menu.h"
#include "display/number.h"
#include "manage/manual.h"
#include "display/text.h"
#include "manage/listwin.h"
#include "manage/returns.h"
#include "manage/tpi.h"
#include "print/printers.h"
#include "recio/prefs.h"
#include "recio/records.h"
#include "screens/fields.h"
#include "screens/image.h"

namespace {

// ---- shared by the loops ----------------------------------------------------

const ScreenEntry &currentRow() { return ScreenTable[CurrentScreen]; }

bool isMenuKey(uint16_t k) { return k == K_F10 || altLetter(k) != 0; }

// The return that was open when a setup screen was entered: closed while
// the screen edits the options or the preparers, and opened again when the
// screen is left or a menu command runs from it, so that the next print
// or data screen finds it open.
struct HeldReturn {
    bool held = false;
    char name[sizeof CurrentReturnName] = "";
} Held;

void holdReturn() {
    if (ReturnOpen) {
        Held.held = true;
        memcpy(Held.name, CurrentReturnName, sizeof Held.name);
    }
    closeReturn();
}

void releaseReturn() {
    if (Held.held && !ReturnOpen) reopenReturn(Held.name);
    Held.held = false;
}

// The key-hint line of a setup screen: the words spread as on a data screen
// (gaps of at most 4 blanks), centred; each word is clickable as its key.
void showSetupHints(const char *const *words, int count) {
    int total = 0;
    for (int i = 0; i < count; i++) total += static_cast<int>(strlen(words[i]));
    int gap = count > 1 ? (80 - total) / (count - 1) : 0;
    if (gap > 4) gap = 4;
    if (gap < 1) gap = 1;
    char line[81] = "";
    for (int i = 0; i < count; i++) {
        size_t n = strlen(line);
        if (i > 0) snprintf(line + n, sizeof line - n, "%*s", gap, "");
        n = strlen(line);
        snprintf(line + n, sizeof line - n, "%s", words[i]);
    }
    showHintText(line);
}

const char *const FieldHints[] = {"F1=HELP", "PGUP", "PGDN", "\x18", "\x19", "TAB", "\x18TAB", "F8=INDEX", "F10=MENU"};
const char *const PrinterHints[] = {"F1=HELP", "F2=PRINTERS", "PGUP", "PGDN",     "\x18",
                                    "\x19",        "TAB",  "\x18TAB", "F8=INDEX", "F10=MENU"};
const char *const PreparerHints[] = {"F1=HELP", "F2=NEXT", "F3=ERASE", "PGUP",     "PGDN",    "\x18",
                                     "\x19",    "TAB",      "\x18TAB", "F8=INDEX", "F10=MENU"};
const char *const NumberHints[] = {"F1=HELP", "PGUP", "PGDN", "F8=INDEX", "F10=MENU"};

enum class Exit {
    None,    // not a key that leaves the screen
    Left,    // the user moved on: the loop ends
    Stayed,  // the key left nothing (PGUP on the first row, BACK without a return)
    Redraw,  // saved, but the user is back (menu or subject index cancelled)
};

// The keys that leave a setup screen: save() runs before the screen is
// left (and before the menu or the subject index opens, as a data screen
// is saved before them).
template <class Save>
Exit leaveByKey(uint16_t key, Save save) {
    switch (key) {
    case K_PGUP:
        if (CurrentScreen == 0) return Exit::Stayed;
        save();
        CurrentScreen--;
        return Exit::Left;
    case K_PGDN:
        if (CurrentScreen == LastScreen) return Exit::Stayed;
        save();
        CurrentScreen++;
        return Exit::Left;
    case K_F8:
        save();
        if (subjectIndex && subjectIndex()) return Exit::Left;
        if (!subjectIndex) beep();
        return Exit::Redraw;
    case K_F9:
        beep();  // BACK needs an open return, and these screens close it
        return Exit::Stayed;
    default:
        if (!isMenuKey(key)) return Exit::None;
        save();
        if (key != K_F10) pushKey(key);
        releaseReturn();  // a command of the menu works on the return
        if (runMenu()) {
            CurrentSelector = ' ';
            return Exit::Left;
        }
        holdReturn();
        return Exit::Redraw;
    }
}

void pointFields(int32_t *slots, int slotCount, char *text, int textSize) {
    FieldSlots = slots;
    FieldSlotCount = slotCount;
    FieldTextArea = text;
    FieldTextSize = textSize;
}

char *text(int position) { return MainRecord.strings + position - 1; }

void setError(const char *message) { snprintf(ErrorText, sizeof ErrorText, "%s", message); }

// ---- the shared loop ----------------------------------------------------------

void drawSetupFields(HandlerFn events) {
    for (int n = 1; n <= FieldCount; n++) {
        decodeField(n);
        if (events(ShellReturn, EV_SETUP_SHOW) != 0) {
            decodeField(n);
            drawField(1);
        }
    }
}

void drawSetupScreen(HandlerFn events) {
    drawScreenEntry(currentRow());
    drawSetupFields(events);
}

// The printer list row: the type's name, 40 wide.
void drawPrinterRow(const ListWindow &w, int index, int line, bool highlighted) {
    char row[48];
    snprintf(row, sizeof row, "%-*.*s", PrsuNameWidth, PrsuNameWidth, PrinterTypes[index].name);
    listPutRow(w, line, highlighted, row);
}

// The printer list: the chosen row's index, or -1 after ESC. The list
// opens on the type now set up.
int choosePrinter() {
    int current = 0;
    for (int i = 0; i < PrinterTypeCount; i++) {
        char name[PrsuNameWidth];
        copyPad(name, PrinterTypes[i].name, PrsuNameWidth);
        if (memcmp(name, Options.PrinterName, PrsuNameWidth) == 0) current = i;
    }
    ListWindow &w = PrinterListWindow;
    w.data = PrinterTypes;
    w.rowCount = PrinterTypeCount;
    w.drawRow = drawPrinterRow;
    int lines = w.listBottom - w.listTop - 1;
    openList(w, current >= lines ? current - lines + 1 : 0, current);
    int chosen = -1;
    for (;;) {
        if (listStep(w)) continue;
        if (LastKey == K_ENTER) {
            chosen = ListHighlight;
            break;
        }
        if (LastKey == K_ESC) break;
        beep();
    }
    closeList(w);
    return chosen;
}

// One showing of a setup screen: its handler, whether it offers the printer
// list, and whether the options changed since they were last stored.
struct SetupSession {
    HandlerFn events;
    bool printerList;
    bool editing = false;  // the screen has input fields
    bool changed = false;
};

// The screen's fields over a cleared MainRecord, loaded by EV_OPEN and
// drawn; the cursor after the field the subject index names, if any. True
// when the screen has input fields.
bool openSetupScreen(HandlerFn events) {
    const ScreenEntry &e = currentRow();
    useFieldTable(e.fields, e.image[0]);
    clearRecord(&MainRecord);
    setCurrentRecord(&MainRecord);
    pointFields(MainRecord.numbers, MainRecord.numberCount, MainRecord.strings, MainRecord.stringSize - 1);
    FieldHandler = events;
    SkipLeading = 0;
    events(ShellReturn, EV_OPEN);
    drawSetupScreen(events);
    CursorField = SubjectIndexField;
    SubjectIndexField = 0;
    return nextInputField();
}

// Before the screen is left: changed options are stored and written.
void saveSetupOptions(SetupSession &s) {
    if (!s.changed) return;
    s.events(ShellReturn, EV_SHOULD_SAVE);
    writeOptions();
    s.changed = false;
}

// The next key for the screen: the key that ended editing the current field
// (through EV_SETUP_EDIT), or one event without input fields. No value when
// the handler or field movement used the key. A change redraws all fields.
std::optional<uint16_t> readSetupKey(SetupSession &s) {
    if (s.printerList)
        showSetupHints(PrinterHints, sizeof PrinterHints / sizeof PrinterHints[0]);
    else
        showSetupHints(FieldHints, sizeof FieldHints / sizeof FieldHints[0]);
    if (!s.editing) return readEvent();
    decodeField(CursorField);
    LastInputLength = 0;
    if (s.events(ShellReturn, EV_SETUP_EDIT) != 0) editField(ScreenTerminators);
    uint16_t key = LastKey;
    if (LastInputLength > 0) {
        s.changed = true;
        drawSetupScreen(s.events);
    }
    if (key == 0) return std::nullopt;  // the handler used the key itself
    if (moveByKey(key)) return std::nullopt;
    return key;
}

// F2 on the printer screen: the chosen printer type's codes, class and name
// go into the options and the fields are loaded again.
void takePrinterType(SetupSession &s) {
    int chosen = choosePrinter();
    if (chosen < 0) return;
    // What was typed on the screen is kept: the fields are stored
    // before the chosen type's codes, class and name are copied.
    if (s.changed) s.events(ShellReturn, EV_SHOULD_SAVE);
    copyPrinterType(Options, chosen);
    s.changed = true;
    clearRecord(&MainRecord);
    s.events(ShellReturn, EV_OPEN);
    drawSetupScreen(s.events);
}

// The keys of the screen until one leaves it (Left) or brings the user back
// after saving (Redraw).
Exit runSetupEvents(SetupSession &s) {
    auto save = [&] { saveSetupOptions(s); };
    for (;;) {
        std::optional<uint16_t> key = readSetupKey(s);
        if (!key) continue;
        if (*key == K_F2 && s.printerList) {
            takePrinterType(s);
            continue;
        }
        if (*key == K_F1) {
            // The manual at this screen's section; ESC comes back to the field.
            if (!viewManualFor(currentRow().name)) beep();
            continue;
        }
        switch (leaveByKey(*key, save)) {
        case Exit::Left:
            return Exit::Left;
        case Exit::Redraw:
            return Exit::Redraw;
        case Exit::Stayed:
            break;
        case Exit::None:
            if (*key != K_ENTER) beep();
            break;
        }
    }
}

}  // namespace

void runSetupScreen(HandlerFn events, bool printerList) {
    holdReturn();
    for (;;) {
        SetupSession s = {events, printerList};
        s.editing = openSetupScreen(events);
        if (runSetupEvents(s) == Exit::Left) break;
    }
    releaseReturn();
}

// ---- PRSU and PRSU2 ---------------------------------------------------------------

namespace {

// Options bytes PrsuOptionsFirstByte to the record's end, as positions from
// PrsuOptionsPosition: every copy stays inside the 271-byte record.
constexpr int PrsuOptionsCount = OptionsSize - PrsuOptionsFirstByte;
static_assert(PrsuOptionsPosition + PrsuOptionsCount - 1 <= 1000, "the copy fits the screen record's text");
static_assert(PrsuNamePosition - PrsuOptionsPosition + PrsuOptionsFirstByte == offsetof(OptionsRecord, PrinterName),
              "position 179 is the printer name");
static_assert(PrsuOptionsFirstByte == offsetof(OptionsRecord, PrinterCodes), "position 101 is the first code");

uint8_t *optionsBytes() { return reinterpret_cast<uint8_t *>(&Options); }

char yesNo(uint8_t flag) { return flag ? 'Y' : 'N'; }

void printerOpen() {
    Options.prsuOpened = 0;
    *text(PrsuPortPosition) = Options.PrinterPort;
    *text(PrsuPaperPosition) = Options.pauseEachPage ? '1' : Options.formFeedEachPage ? '2' : '3';
    *text(PrsuUnderlinePosition) = yesNo(Options.UseUnderline);
    *text(PrsuBoldPosition) = yesNo(Options.UseBold);
    *text(PrsuGraphicPosition) = printerClass(Options.PrinterClass).refusesGraphic ? 'N' : 'Y';
    memcpy(text(PrsuOptionsPosition), optionsBytes() + PrsuOptionsFirstByte, PrsuOptionsCount);
}

void printerCheck() {
    switch (DecodedField.special) {
    case SetupCheckCode: {
        uint8_t codes[PrsuCodeWidth + 2];
        if (parseControlCodes(EditText, PrsuCodeWidth, codes))
            copyPad(text(PrsuNamePosition), CustomPrinterName, PrsuNameWidth);
        else
            setError("INVALID COMMAND SEQUENCE");
        break;
    }
    case SetupCheckDigit:
        if (!EditText[0] || !strchr("123", EditText[0])) setError("MUST BE 1, 2 OR 3");
        break;
    default:
        break;
    }
}

void printerStore() {
    char paper = *text(PrsuPaperPosition);
    Options.pauseEachPage = paper == '1';
    Options.formFeedEachPage = paper == '2';
    Options.UseUnderline = *text(PrsuUnderlinePosition) == 'Y';
    Options.UseBold = *text(PrsuBoldPosition) == 'Y';
    memcpy(optionsBytes() + PrsuOptionsFirstByte, text(PrsuOptionsPosition), PrsuOptionsCount);
    Options.PrinterPort = *text(PrsuPortPosition);
}

// ---- COLOR --------------------------------------------------------------------------

constexpr uint8_t SelectedSampleMark = 0x10;  // the right-pointing triangle of code page 437

int sampleEntry(int field) { return field >= 1 && field <= ColorSampleCount ? ColorSampleEntries[field - 1] : -1; }

// The attribute set the color table came from: the monochrome set in
// monochrome mode (option B or display type 2), else the color set.
uint8_t *setInUse() { return MonochromeMode ? Options.monoSet : Options.colourSet; }

// The color table into the set it came from: the entries applied at start
// and by the display type, 14 of the set's 15 bytes.
void keepColours() {
    static_assert(ColourTableSize <= sizeof Options.colourSet, "the table fits a set");
    memcpy(setInUse(), ColourTable, ColourTableSize);
}

void colorCheck() {
    char c = EditText[0];
    switch (DecodedField.special) {
    case SetupCheckMethod:
        if (!c || !strchr("123", c)) {
            setError("MUST BE 1, 2 or 3");
            return;
        }
        Options.screenMethod = c;
        applyDisplayOptions(Options);
        break;
    case SetupCheckDisplay:
        if (!c || !strchr("12", c)) {
            setError("MUST BE 1 or 2");
            return;
        }
        // The samples changed so far stay with the set they were made on.
        keepColours();
        Options.displayType = c;
        applyDisplayOptions(Options);
        break;
    default:
        break;
    }
}

uint16_t colorShow() {
    int entry = sampleEntry(CurField);
    if (entry < 0) return 1;
    uint8_t saved = CurrentAttr;
    CurrentAttr = ColourTable[entry];
    putPadded(DecodedField.column, DecodedField.row, DecodedField.column > 55 ? " Bright " : " Normal ",
              DecodedField.width);
    CurrentAttr = saved;
    return 0;
}

// A key at a sample: F the next foreground, B the next background (which
// also clears the blink bit); any other key goes back to the loop.
uint16_t colorEdit() {
    int entry = sampleEntry(CurField);
    if (entry < 0) return 1;
    // The selected sample is marked by an arrow before it while the key is
    // awaited (the screen's blank column left of each sample).
    const int markCol = DecodedField.column - 1, markRow = DecodedField.row;
    auto mark = [&](uint8_t ch) {
        selectNormal();
        setCursor(markCol, markRow);
        putCharStay(ch);
    };
    mark(SelectedSampleMark);
    setCursor(DecodedField.column, DecodedField.row);
    uint16_t key = readEvent();
    mark(' ');
    uint8_t &a = ColourTable[entry];
    if (key == 'F' || key == 'f') {
        a = static_cast<uint8_t>((a & 0xF0) | ((a + 1) & 0x0F));
    } else if (key == 'B' || key == 'b') {
        a = static_cast<uint8_t>((a & 0x0F) | ((((a >> 4) + 1) & 7) << 4));
    } else {
        LastKey = key;
        LastInputLength = 0;
        return 0;
    }
    LastKey = 0;
    LastInputLength = 1;
    return 0;
}

}  // namespace

uint16_t printerSetupEvent(TaxReturn &, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        printerOpen();
        return 1;
    case EV_CHECK_FIELD:
        printerCheck();
        return 1;
    case EV_SHOULD_SAVE:
        printerStore();
        return 1;
    default:
        return 1;
    }
}

uint16_t colorSetupEvent(TaxReturn &, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        *text(ColorMethodPosition) = Options.screenMethod;
        *text(ColorDisplayPosition) = Options.displayType;
        return 1;
    case EV_CHECK_FIELD:
        colorCheck();
        return 1;
    case EV_SETUP_SHOW:
        return colorShow();
    case EV_SETUP_EDIT:
        return colorEdit();
    case EV_SHOULD_SAVE:
        keepColours();
        return 1;
    default:
        return 1;
    }
}

uint16_t printerSetupHandler(TaxReturn &r, uint16_t event) {
    if (event != EV_OPEN) return printerSetupEvent(r, event);
    runSetupScreen(printerSetupEvent, memcmp(currentRow().name, "PRSU ", 5) == 0);
    return 1;
}

uint16_t colorSetupHandler(TaxReturn &r, uint16_t event) {
    if (event != EV_OPEN) return colorSetupEvent(r, event);
    runSetupScreen(colorSetupEvent, false);
    return 1;
}

// ---- PREP ---------------------------------------------------------------------------

namespace {

// The number shows as "##0" once one is typed, blank while it is asked for.
void drawPreparerFields(bool numberShown) {
    for (int n = 1; n <= FieldCount; n++) {
        decodeField(n);
        drawField(n == PrepNumberField && numberShown ? 1 : 0);
    }
}

void drawPreparerScreen() {
    drawScreenEntry(currentRow());
    drawPreparerFields(true);
}

enum class PrepStep { Another, Leave };

// Writes the preparer in memory unless another copy of the program changed
// it since it was read: then asks, naming that copy's preparer by its name
// field, whether to overwrite it; on no, that copy's record is taken.
void savePreparer() {
    if (PutPrpIfUnchanged()) return;
    char name[TpiPreparerNameWidth + 1];
    snprintf(name, sizeof name, "%.*s", TpiPreparerNameWidth, PreparerOnDisk.text + TpiPreparerNamePosition - 1);
    trimRight(name);
    char question[112];
    snprintf(question, sizeof question, "CHANGED BY ANOTHER COPY: \"%s\", OVERWRITE IT", name[0] ? name : "NO NAME");
    if (askYesNo(18, question)) {
        PutPrp();
        return;
    }
    Preparer = PreparerOnDisk;
    drawPreparerFields(true);
}

// Edits the fields after the number of the preparer in memory; answers
// whether to ask for another number or to leave.
PrepStep editPreparer() {
    bool changed = false;
    auto save = [&] {
        if (!changed) return;
        savePreparer();
        changed = false;
    };
    SkipLeading = PrepNumberField;
    CursorField = PrepNumberField;
    nextInputField();
    for (;;) {
        showSetupHints(PreparerHints, sizeof PreparerHints / sizeof PreparerHints[0]);
        uint16_t key = editField(ScreenTerminators);
        if (LastInputLength > 0) changed = true;
        if (moveByKey(key)) continue;
        switch (key) {
        case K_F1:
            if (!viewManualFor(currentRow().name)) beep();
            continue;
        case K_F2:
            save();
            return PrepStep::Another;
        case K_F3:
            askBox(19, nullptr, "ERASE PREPARER?  IF SURE TYPE \"YES\":", 3, nullptr);
            if (strcmp(EditText, "YES") != 0) {
                if (LastKey != K_ESC) errorBox("3-LETTER \"YES\" NOT TYPED, NOT ERASED", 0);
                continue;
            }
            // The position becomes free: number 0, blank text.
            clearPreparer();
            savePreparer();
            return PrepStep::Another;
        default:
            break;
        }
        switch (leaveByKey(key, save)) {
        case Exit::Left:
            return PrepStep::Leave;
        case Exit::Redraw:
            drawPreparerScreen();
            break;
        case Exit::Stayed:
            break;
        case Exit::None:
            beep();
            break;
        }
    }
}

}  // namespace

static void runPreparerLoop();

void runPreparerSetup() {
    holdReturn();
    runPreparerLoop();
    releaseReturn();
}

static void runPreparerLoop() {
    const ScreenEntry &e = currentRow();
    useFieldTable(e.fields, e.image[0]);
    pointFields(Preparer.slots, 4, Preparer.text, static_cast<int>(sizeof Preparer.text) - 1);
    FieldHandler = nullptr;
    SubjectIndexField = 0;  // the number is always asked for first
    drawScreenEntry(e);
    for (;;) {
        // Ask for a preparer number on a cleared record.
        clearPreparer();
        PreparerNumber = 0;
        drawPreparerFields(false);
        SkipLeading = 0;
        CursorField = PrepNumberField;
        showSetupHints(NumberHints, sizeof NumberHints / sizeof NumberHints[0]);
        uint16_t key = editField(ScreenTerminators);
        if (LastInputLength == 0 && key == K_F1) {
            if (!viewManualFor(e.name)) beep();
            continue;
        }
        if (LastInputLength == 0) {
            switch (leaveByKey(key, [] {})) {
            case Exit::Left:
                return;
            case Exit::Redraw:
                drawScreenEntry(e);
                break;
            default:
                break;
            }
            continue;
        }
        int32_t number = Preparer.slots[0];
        if (number < 1 || number > HighestPreparerNumber) {
            errorBox("PREPARER NUMBER OUT OF RANGE", 0);
            continue;
        }
        GetPrp(number);
        Preparer.slots[0] = number;  // a free position takes the number typed
        drawPreparerFields(true);
        // A number ended with a key that leaves the screen: nothing changed.
        if (key != K_ENTER && !moveByKey(key)) {
            Exit x = leaveByKey(key, [] {});
            if (x == Exit::Left) return;
            if (x == Exit::Redraw) drawPreparerScreen();
        }
        if (editPreparer() == PrepStep::Leave) return;
    }
}

uint16_t preparerSetupHandler(TaxReturn &, uint16_t event) {
    if (event == EV_OPEN) runPreparerSetup();
    return 1;
}
