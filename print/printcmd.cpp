// The print command: checks that printing may start, asks for the
// destination, expands a print list into jobs (one per stored instance of a
// multi-instance form), runs each job's print routine with the paper
// handling of the options (a data screen's own form as the screen shows
// it), and puts the record buffers, the preparer and the screen back as
// they were. Screen rows 0-24, columns 0-79.
#include "print/printcmd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "calc/lines.h"
#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "display/menu.h"
#include "platform/term.h"
#include "print/dest.h"
#include "print/layout.h"
#include "print/printers.h"
#include "print/printlists.h"
#include "core/hooks.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "core/state.h"
#include "recio/records.h"
#include "recio/taxreturn.h"
#include "storage/prefs.h"

InstanceSelector InstanceSelectors[InstanceSelectorCount];
PrintEntry PrintEntries[PrintEntryCount + 1];
PrintList Form1040List;

void bindPrintEntries(const PrintEntryDef (&defs)[PrintEntryCount + 1]) {
    for (int i = 0; i < InstanceSelectorCount; i++) {
        InstanceSelector &s = InstanceSelectors[i];
        memcpy(s.recordName, InstanceSelectorDefs[i].recordName, sizeof s.recordName);
        s.flags = InstanceSelectorDefs[i].flags;
        s.instances[0] = 0;
    }
    int pages1040 = 0;
    Form1040List = {};
    for (int n = 0; n <= PrintEntryCount; n++) {
        const PrintEntryDef &def = defs[n];
        PrintEntry &e = PrintEntries[n];
        e.printRoutine = n ? def.routine : nullptr;
        e.layout = n ? &Layouts[n] : nullptr;
        e.selector = n && def.selectorRecord && def.selectorRecord[0] ? instanceSelector(def.selectorRecord) : nullptr;
        e.flags = n ? def.flags : 0;
        if (n && (def.flags & PE_1040)) Form1040List.entries[pages1040++] = static_cast<uint8_t>(n);
    }
}

int PrintMode;
bool GraphicRun;
bool CommandDataOnly;
bool AnyPrinted;
bool EntryPrinted;
bool FormFeedBefore;
PrintJob CurrentJob;
char DotFill = '.', BlankFill = ' ';
int32_t ScheduleETotals[5];
std::vector<PrintJob> PrintJobs;
GraphicPrinting Graphic;

namespace {

constexpr const char *PrintingText = "PRINTING NOW IN PROGRESS, CONTROL-BREAK TO STOP PRINTING";
constexpr const char *StoppedText = "\r\n*** PRINTING STOPPED BY OPERATOR ***\r\n";
constexpr int BoxRow = 9;
constexpr char PlainDot = static_cast<char>('.' | 0x80);    // prints without emphasis
constexpr char PlainBlank = static_cast<char>(' ' | 0x80);

bool RunOpen;  // a graphic run is open (pages go to the page image)
// The command draws the forms that have a drawn page (a PDF printer type,
// printed by printer or as graphics); the job printing is one of them.
bool DrawnRun;
bool DrawnJob;

// The layout line that the interpreter has just finished: the lines before
// it each end with a NUL in the byte code, and the read position stands
// one past the finished line's own.
int finishedLayoutLine() {
    if (!CurrentLayout || !CurrentLayout->text || LayoutReadPos < 1) return -1;
    int line = 0;
    for (int i = 0; i < LayoutReadPos - 1 && i < CurrentLayout->size; i++)
        if (CurrentLayout->text[i] == 0) line++;
    return line;
}

const char *layoutNameOf(uint8_t entry) { return entry <= PrintEntryCount ? LayoutDefs[entry].name : nullptr; }

// A job printed as a drawn form in this command.
bool drawnEntry(uint8_t entry) {
    return DrawnRun && Graphic.formDrawn && !(PrintEntries[entry].flags & PE_1040) &&
           Graphic.formDrawn(layoutNameOf(entry));
}

// The print command's own record buffers: the routines read their records
// into these, never into the screen's. Made at the first printout rather
// than at every start of the program.
struct JobRecords {
    OwnedRecord main, second, third;
};
JobRecords &jobRecords() {
    static JobRecords records;
    return records;
}

// Schedule E totals: the slots of each "E010" record that are summed.
constexpr int ScheduleESlots[5] = {recE010::rents, recE010::royalties, recE010::mortgage_interest,
                                   recE010::other_expenses_total, recE010::depreciation};

// ---------------------------------------------------------------- the records printed

// The open return as a print command started from a data screen reads it:
// a record that the file does not hold (an instance not stored yet, a
// screen of calculated lines only) is read as the screen shows it. A
// screen that holds nothing but its selector letter counts as empty.
class ShownScreenStore final : public RecordStore {
  public:
    ShownScreenStore(RecordStore &file, const RecordBuffer *shown) : file_(file) {
        if (shown && holdsSomething(*shown)) {
            numbers_.assign(shown->numbers, shown->numbers + shown->numberCount);
            strings_.assign(shown->strings, shown->strings + shown->stringSize);
            memcpy(key_, shown->key.bytes, 6);
            active_ = true;
        }
    }
    bool isOpen() const override { return file_.isOpen(); }
    bool get(RecordBuffer &buffer, const char *name) override {
        if (file_.get(buffer, name)) return true;
        char key[8];
        snprintf(key, sizeof key, "%-6.6s", name);
        if (!active_ || memcmp(key, key_, 6) != 0) return false;
        memcpy(buffer.numbers, numbers_.data(), sizeof(int32_t) * std::min<size_t>(numbers_.size(), buffer.numberCount));
        memcpy(buffer.strings, strings_.data(), std::min<size_t>(strings_.size(), buffer.stringSize));
        if (buffer.stringSize > 0) buffer.strings[buffer.stringSize - 1] = 0;
        buffer.exists = 1;
        return true;
    }
    void put(RecordBuffer &buffer, int force) override { file_.put(buffer, force); }
    void erase(RecordBuffer &buffer) override { file_.erase(buffer); }
    // The shown instance among the stored ones, in key order.
    void selectors(char *output, const char *name) override {
        file_.selectors(output, name);
        char prefix[8];
        snprintf(prefix, sizeof prefix, "%-5.5s", name);
        char letter = key_[5];
        if (!active_ || memcmp(prefix, key_, 5) != 0 || strchr(output, letter)) return;
        size_t n = strlen(output);
        if (n >= 26) return;
        size_t at = 0;
        while (at < n && output[at] < letter) at++;
        memmove(output + at + 1, output + at, n - at + 1);
        output[at] = letter;
    }

  private:
    static bool holdsSomething(const RecordBuffer &b) {
        if (!b.fetched || !b.numbers || !b.strings) return false;
        for (int i = 0; i < b.numberCount; i++)
            if (b.numbers[i] != 0) return true;
        for (int i = 1; i < b.stringSize - 1 && b.strings[i] != 0; i++)
            if (b.strings[i] != ' ') return true;
        return false;
    }
    RecordStore &file_;
    bool active_ = false;
    char key_[6] = {};
    std::vector<int32_t> numbers_;
    std::vector<char> strings_;
};

// The store of the command running (the open file outside one).
RecordStore *PrintStore = &OpenFile;

// The record of the data screen whose own form is printed (F4, Current
// Form Only): the current record while it is the one the screen's key
// names. The full return and Form 1040 print what the file holds.
const RecordBuffer *shownRecord(const PrintList *list) {
    const ScreenEntry &e = ScreenTable[CurrentScreen];
    if ((e.type != 'S' && e.type != 'O') || list != e.printList) return nullptr;
    const RecordBuffer *b = CurrentRecord;
    if (!b || !b->fetched || memcmp(b->key.bytes, ScreenKey, 6) != 0) return nullptr;
    return b;
}

// ---------------------------------------------------------------- job list

void append(uint8_t entry, char instance) { PrintJobs.push_back(PrintJob{entry, instance}); }

// Fills a selector's list of stored instances (once per command).
void fillSelector(InstanceSelector &s) {
    if (s.flags & SEL_FILLED) return;
    char found[32] = {};
    PrintStore->selectors(found, s.recordName);
    if ((s.flags & SEL_GROUPS) && (s.flags & SEL_MULTI)) {
        // One job per group of three letters (A-C, D-F, ...), named by the
        // group's first letter; the totals of every stored property on the way.
        memset(ScheduleETotals, 0, sizeof ScheduleETotals);
        char groups[27] = {};
        int n = 0;
        for (const char *p = found; *p; p++) {
            char key[7];
            memcpy(key, s.recordName, 5);
            key[5] = *p;
            key[6] = 0;
            RecordBuffer &third = jobRecords().third.buffer;
            if (PrintStore->get(third, key))
                for (int k = 0; k < 5; k++)
                    ScheduleETotals[k] = clampAmount(int64_t{ScheduleETotals[k]} + third.numbers[ScheduleESlots[k]]);
            if (*p < 'A' || *p > 'Z') continue;
            char first = static_cast<char>((*p - 'A') / 3 * 3 + 'A');
            if (n == 0 || groups[n - 1] != first) groups[n++] = first;
        }
        groups[n] = 0;
        memcpy(s.instances, groups, sizeof s.instances);
    } else {
        memcpy(s.instances, found, sizeof s.instances);
        s.instances[26] = 0;
        // The taxpayer's copy prints before the spouse's.
        if ((s.flags & SEL_PERSON) && strcmp(s.instances, "ST") == 0) memcpy(s.instances, "TS", 3);
    }
    s.flags |= SEL_FILLED;
}

// ---------------------------------------------------------------- output hooks

void lineOut(uint16_t *cells, int count) {
    if (RunOpen && DrawnJob) {
        if (Graphic.formLine) Graphic.formLine(finishedLayoutLine(), cells, count);
    } else if (RunOpen) {
        if (Graphic.textLine) Graphic.textLine(cells, count);
    } else if (PrintDestination == DEST_SCREEN) {
        ScreenLine(cells);
    } else {
        PrinterLine(cells);
    }
}

bool lineGate() { return ScreenGate(1); }

// Every section printed marks the job; a section that starts a page sends
// the form feed before it when the paper handling asks for one.
void sectionStart(int n) {
    AnyPrinted = EntryPrinted = true;
    // A drawn form printed again within its job goes on a page of its own.
    if (n <= 0 && RunOpen && DrawnJob && Graphic.beginForm) Graphic.beginForm(layoutNameOf(CurrentJob.entry));
    if (n <= 0 && FormFeedBefore && PrintDestination != DEST_SCREEN) OutputString("\r\f");
}

// Reads one key for a box that waits for any key.
int anyKeyReader(int col, int row) {
    setCursor(col, row);
    return readEvent();
}

// A record buffer copied whole, to be put back after printing.
struct SavedRecord {
    std::vector<int32_t> numbers, savedNumbers;
    std::vector<char> strings, savedStrings;
    uint16_t exists, modified, fetched;
    uint16_t Nextp[MaxSubRecords];
    RecordKey key;
};

SavedRecord saveRecord(const RecordBuffer &r) {
    SavedRecord s;
    s.numbers.assign(r.numbers, r.numbers + r.numberCount);
    s.strings.assign(r.strings, r.strings + r.stringSize);
    if (r.savedNumbers) s.savedNumbers.assign(r.savedNumbers, r.savedNumbers + r.numberCount);
    if (r.savedStrings) s.savedStrings.assign(r.savedStrings, r.savedStrings + r.stringSize);
    s.exists = r.exists;
    s.modified = r.modified;
    s.fetched = r.fetched;
    memcpy(s.Nextp, r.Nextp, sizeof s.Nextp);
    s.key = r.key;
    return s;
}

void restoreRecord(RecordBuffer &r, const SavedRecord &s) {
    memcpy(r.numbers, s.numbers.data(), s.numbers.size() * sizeof(int32_t));
    memcpy(r.strings, s.strings.data(), s.strings.size());
    if (r.savedNumbers) memcpy(r.savedNumbers, s.savedNumbers.data(), s.savedNumbers.size() * sizeof(int32_t));
    if (r.savedStrings) memcpy(r.savedStrings, s.savedStrings.data(), s.savedStrings.size());
    r.exists = s.exists;
    r.modified = s.modified;
    r.fetched = s.fetched;
    memcpy(r.Nextp, s.Nextp, sizeof r.Nextp);
    r.key = s.key;
}

// Everything a print command changes that the screen it was started from
// still needs: the three record buffers the print routines read into, the
// current record, the preparer in memory, the screen and the line hooks.
struct PrintSurroundings {
    SavedRecord main, second, print;
    RecordBuffer *current;
    PreparerRecord preparer;
    int32_t preparerNumber;
    CellGrid cells;
    int cursorCol, cursorRow;
    char hint[sizeof HintLine];
    void (*lineOut)(uint16_t *, int);
    bool (*lineGate)();
    void (*sectionStart)(int);
    LineForm lineForm;
    const LayoutData *layout;
};

void saveSurroundings(PrintSurroundings &s) {
    s.main = saveRecord(MainRecord);
    s.second = saveRecord(SecondRecord);
    s.print = saveRecord(PrintRecord);
    s.current = CurrentRecord;
    s.preparer = Preparer;
    s.preparerNumber = PreparerNumber;
    memcpy(s.cells, ScreenCells, sizeof s.cells);
    s.cursorCol = CursorCol;
    s.cursorRow = CursorRow;
    memcpy(s.hint, HintLine, sizeof s.hint);
    s.lineOut = PrintLineOut;
    s.lineGate = PrintLineGate;
    s.sectionStart = PrintSectionStart;
    s.lineForm = PrintLineForm;
    s.layout = CurrentLayout;
}

void restoreSurroundings(const PrintSurroundings &s) {
    restoreRecord(MainRecord, s.main);
    restoreRecord(SecondRecord, s.second);
    restoreRecord(PrintRecord, s.print);
    setCurrentRecord(s.current);
    Preparer = s.preparer;
    PreparerNumber = s.preparerNumber;
    memcpy(ScreenCells, s.cells, sizeof s.cells);
    setCursor(s.cursorCol, s.cursorRow);
    memcpy(HintLine, s.hint, sizeof HintLine);
    PrintLineOut = s.lineOut;
    PrintLineGate = s.lineGate;
    PrintSectionStart = s.sectionStart;
    PrintLineForm = s.lineForm;
    CurrentLayout = s.layout;
    DataOnly = false;
}

// After a stop the output drops what a busy printer will not take. The stop
// notice, the page end and the closing codes still go out: the stop request
// is kept here and cleared, so a further Ctrl-C abandons them too.
bool Stopped;

void takeStop() {
    if (!StopRequested) return;
    Stopped = true;
    if (PrintDestination != DEST_SCREEN) {
        StopRequested = 0;
        BreakFlag = 0;
    }
}

// Prints one job. Answers false when the command is to stop.
bool printJob(const PrintJob &job) {
    const PrintEntry &e = PrintEntries[job.entry];
    CurrentJob = job;
    CurrentLayout = e.layout;
    DataOnly = (CommandDataOnly && (e.flags & PE_1040)) || (RunOpen && DrawnJob);
    DotFill = DataOnly ? ' ' : PlainDot;
    BlankFill = PlainBlank;
    PrintLineForm = RunOpen ? LF_PLAIN : PrintDestination == DEST_SCREEN ? LF_TRIMMED : LF_WHOLE;
    char paper = paperHandling();
    FormFeedBefore = paper == '2' && !RunOpen;
    if (PrintDestination == DEST_PRINTER && (paper == '1' || (DataOnly && !RunOpen))) {
        FormFeedBefore = false;
        int k = askBox(BoxRow, nullptr, "MOUNT FORM IN PRINTER, THEN PRESS ANY KEY, OR ESC TO QUIT", 1, anyKeyReader);
        if (k == K_ESC) {
            StopRequested = 1;
            Stopped = true;
            return false;
        }
        showHintText(PrintingText);
    }
    // The work areas and the page heading (name of the return, taxpayer's number).
    resetPrintVariables();
    EntryPrinted = false;
    FirstLineOfJob = true;
    if (e.printRoutine) {
        JobRecords &records = jobRecords();
        TaxReturn printing = ShellReturn.withBuffers(records.main.buffer, records.second.buffer, records.third.buffer);
        printing.store = PrintStore;
        PrintingReturn = &printing;
        e.printRoutine(printing);
        PrintingReturn = &ShellReturn;
    }
    if (!EntryPrinted) return !StopRequested;
    if (StopRequested) {
        takeStop();
        if (RunOpen && DrawnJob && Graphic.beginForm) Graphic.beginForm(nullptr);  // the held page is dropped
        else if (RunOpen && Graphic.abandonPage) Graphic.abandonPage();
        if (PrintDestination != DEST_SCREEN) {
            OutputString(StoppedText);
            askBox(BoxRow, "PRINTING STOPPED WITH CONTROL-BREAK, PRESS ANY KEY", "(PRINTER MAY NOT STOP IMMEDIATELY)",
                   1, anyKeyReader);
        }
    }
    if (!RunOpen && !FormFeedBefore) outputPageEnd();
    // The page prompt of the preview, unless the user has just quit it.
    if (PrintDestination == DEST_SCREEN && !Stopped) ScreenGate(2);
    return !Stopped;
}

void jobLoop() {
    OutputCounted(PrintCodes[CODE_UNDERLINE_OFF]);
    OutputCounted(PrintCodes[CODE_BOLD_OFF]);
    RunOpen = false;
    int page = 1;
    for (const PrintJob &job : PrintJobs) {
        if (PrintDestination != DEST_SCREEN && checkBreak()) {
            takeStop();
            break;
        }
        bool drawn = drawnEntry(job.entry);
        bool g = (GraphicRun && (PrintEntries[job.entry].flags & PE_1040)) || drawn;
        if (g && !RunOpen) {
            if (!Graphic.openRun || !Graphic.openRun(Options.PrinterClass)) {
                // An output that failed already (no PDF module) says why when it closes.
                if (!outputFailed()) errorBox("INSUFFICIENT MEMORY FOR GRAPHIC PRINTOUT", 1);
                AnyPrinted = true;
                return;
            }
            RunOpen = true;
            page = 1;
        } else if (!g && RunOpen) {
            if (Graphic.closeRun) Graphic.closeRun();
            RunOpen = false;
        }
        DrawnJob = RunOpen && drawn;
        if (DrawnJob) {
            if (Graphic.beginForm) Graphic.beginForm(layoutNameOf(job.entry));
        } else if (RunOpen && Graphic.beginPage) {
            Graphic.beginPage(page);
        }
        bool goOn = printJob(job);
        if (!goOn || Stopped) {
            DrawnJob = false;
            break;
        }
        if (DrawnJob) {
            if (Graphic.finishForm) Graphic.finishForm();
        } else if (RunOpen) {
            if (Graphic.finishPage) Graphic.finishPage();
            page++;
        }
        DrawnJob = false;
    }
    takeStop();
    if (RunOpen && Graphic.closeRun) Graphic.closeRun();
    RunOpen = false;
    OutputCounted(PrintCodes[CODE_UNDERLINE_OFF]);
    OutputCounted(PrintCodes[CODE_BOLD_OFF]);
}

}  // namespace

InstanceSelector *instanceSelector(const char *recordName) {
    // The name in 5 characters, blank-padded (bound for every page at start).
    char name[5];
    size_t given = recordName ? strnlen(recordName, 5) : 0;
    memcpy(name, recordName ? recordName : "", given);
    memset(name + given, ' ', 5 - given);
    for (InstanceSelector &s : InstanceSelectors)
        if (memcmp(s.recordName, name, 5) == 0) return &s;
    return nullptr;
}

char paperHandling() {
    if (Options.pauseEachPage) return '1';
    if (Options.formFeedEachPage) return '2';
    return '3';
}

void buildJobList(const PrintList *list, char instance) {
    PrintJobs.clear();
    for (InstanceSelector &s : InstanceSelectors) s.flags &= static_cast<uint16_t>(~SEL_FILLED);
    for (PrintEntry &e : PrintEntries) e.flags &= static_cast<uint8_t>(~PE_FOLLOWER);
    if (!list) return;
    int n = printListLength(*list);
    for (int i = 0; i < n; i++) {
        uint8_t number = list->entries[i];
        if (number < 1 || number > PrintEntryCount) continue;
        PrintEntry &e = PrintEntries[number];
        InstanceSelector *s = e.selector;
        if (!s || (instance != ' ' && !(s->flags & SEL_GROUPS))) {
            append(number, instance);
            continue;
        }
        if (e.flags & PE_FOLLOWER) continue;  // already printed with the entry before it
        fillSelector(*s);
        for (const char *letter = s->instances; *letter; letter++) {
            append(number, *letter);
            for (int j = i + 1; j < n; j++) {
                uint8_t next = list->entries[j];
                if (next < 1 || next > PrintEntryCount || PrintEntries[next].selector != s) break;
                PrintEntries[next].flags |= PE_FOLLOWER;
                append(next, *letter);
            }
        }
    }
}

void routinePageBreak() {
    if (!FormFeedBefore && !StopRequested) outputPageEnd();
}

namespace {

// What the list asks of the command: a completed calculation before it
// prints, and the Form 1040 treatment of its pages.
void scanPrintList(const PrintList &list, bool &needsCalc, bool &form1040) {
    needsCalc = form1040 = false;
    for (int i = 0; i < printListLength(list); i++) {
        uint8_t n = list.entries[i];
        if (n < 1 || n > PrintEntryCount) continue;
        if (PrintEntries[n].flags & PE_CALC) needsCalc = true;
        if (PrintEntries[n].flags & PE_1040) form1040 = true;
    }
}

// How Form 1040 pages print in this mode: as a graphic page image, as data
// only, or as text with their labels. False when the printer cannot draw the
// graphic page that was asked for (the output is closed then).
bool chooseForm1040Output(int mode, bool form1040) {
    GraphicRun = false;
    CommandDataOnly = form1040;
    if (!form1040) return true;
    const PrinterClassRow &cls = printerClass(Options.PrinterClass);
    // Without the graphic Form 1040 bound, a page image is never drawn:
    // Form 1040 then prints as text with its labels. By printer, the
    // page printers draw it.
    bool graphics = Graphic.openRun != nullptr;
    bool g = graphics && cls.pagePrinter;
    switch (mode) {
    case PRINT_GRAPHIC:
        if (cls.refusesGraphic) {
            errorBox("GRAPHIC OUTPUT NOT AVAILABLE FOR CONFIGURED PRINTER", 1);
            CloseOutput();
            return false;
        }
        GraphicRun = graphics;
        CommandDataOnly = graphics;
        break;
    case PRINT_PROOF:
        CommandDataOnly = false;
        break;
    case PRINT_DATA_ONLY:
        break;
    default:
        GraphicRun = CommandDataOnly = g;
        break;
    }
    return true;
}

// Codes, bold and underline switches, screen paging, no stop pending; the
// line outputs of this command; the status line cleared for the screen or
// telling that printing is in progress.
void startPrintOutput() {
    preparePrintOutput();
    AnyPrinted = false;
    Stopped = false;
    PrintLineOut = lineOut;
    PrintLineGate = lineGate;
    PrintSectionStart = sectionStart;
    if (PrintDestination == DEST_SCREEN) {
        selectNormal();
        putPadded(0, 23, "", ScreenCols);
        setCursor(0, 23);
    } else {
        showHintText(PrintingText);
        displayFlush();
    }
}

// The output closed and the screen as it was; a command that found nothing
// to print and was not stopped says so.
void finishPrintCommand(PrintSurroundings &saved) {
    CloseOutput();
    bool stopped = Stopped;
    StopRequested = 0;
    BreakFlag = 0;
    restoreSurroundings(saved);
    if (!AnyPrinted && !stopped) errorBox("NO DATA (IN CURRENT SCREEN) TO PRINT", 1);
}

}  // namespace

void printForms(const PrintList *list, int mode, char instance) {
    if (!list || printListLength(*list) == 0) return;
    // What the screen shows prints, stored or not.
    ShownScreenStore store(*ShellReturn.store, shownRecord(list));
    struct UseStore {
        explicit UseStore(RecordStore *s) { PrintStore = s; }
        ~UseStore() { PrintStore = &OpenFile; }
    } using_(&store);
    PrintSurroundings saved;
    saveSurroundings(saved);
    setCurrentRecord(&MainRecord);

    bool needsCalc, form1040;
    scanPrintList(*list, needsCalc, form1040);
    buildJobList(list, instance);
    if (needsCalc && ReturnStatus[status::calculation_outstanding] != ' ') {
        errorBox("CALCULATION MUST BE DONE BEFORE PRINTING", 1);
        restoreSurroundings(saved);
        return;
    }
    if (ChooseDestination(true) == DEST_NONE) {
        restoreSurroundings(saved);
        return;
    }
    if (PrintDestination == DEST_SCREEN) form1040 = false;

    PrintMode = mode;
    // The drawn forms: on a PDF printer type, printed by printer or as graphics.
    DrawnRun = Graphic.formDrawn && Graphic.openRun && PrintDestination != DEST_SCREEN &&
               printerClass(Options.PrinterClass).pdf && (mode == PRINT_BY_PRINTER || mode == PRINT_GRAPHIC);
    if (!chooseForm1040Output(mode, form1040)) {
        restoreSurroundings(saved);
        return;
    }
    startPrintOutput();
    jobLoop();
    finishPrintCommand(saved);
}

// ---------------------------------------------------------------- menu

uint16_t printCurrentCommand(const MenuItem &item) {
    const ScreenEntry &e = ScreenTable[CurrentScreen];
    char instance = (e.type == 'S' || e.type == 'C') && CurrentSelector ? CurrentSelector : ' ';
    printForms(e.printList, item.argument, instance);
    return 0;
}

uint16_t printReturnCommand(const MenuItem &item) {
    printForms(&FullReturnList, item.argument, ' ');
    return 0;
}

uint16_t print1040Command(const MenuItem &item) {
    if (item.argument == PRINT_GRAPHIC && printerClass(Options.PrinterClass).refusesGraphic) {
        errorBox("GRAPHIC OUTPUT NOT AVAILABLE FOR CONFIGURED PRINTER", 1);
        return 0;
    }
    printForms(&Form1040List, item.argument, ' ');
    return 0;
}

void printBind() {
    PrintForms = printForms;
    MenuCommands[MC_PRINT_CURRENT] = printCurrentCommand;
    MenuCommands[MC_PRINT_RETURN] = printReturnCommand;
    MenuCommands[MC_PRINT_1040] = print1040Command;
}
