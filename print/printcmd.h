// The print command: PrintForms with its four modes, the job list built from
// a print list (one job per stored instance of a multi-instance form, the
// pages of one instance together), the job loop with its paper handling,
// mount prompt, page heading and page end, and the print state that the
// print routines read. Print entries are numbered as the layouts of the
// ordering list (core/order.h).
#pragma once
#include <cstdint>
#include <vector>

#include "core/form.h"

struct LayoutData;
struct MenuItem;

// ---------------------------------------------------------------------------
// Forms a return may hold several times. Each selector lists the stored
// instances of its record name while a print command runs.
enum : uint16_t {
    SEL_FILLED = 0x01,   // the instance list is filled (cleared by every command)
    SEL_MULTI = 0x04,    // plain multi-instance form, letters A-Z
    SEL_PERSON = 0x08,   // per-person form: "T" taxpayer, "S" spouse
    SEL_GROUPS = 0x10,   // with SEL_MULTI: three instances to a page (Schedule E)
};
struct InstanceSelector {
    char recordName[6];   // 5 characters, blank-padded, and a NUL
    uint16_t flags;
    char instances[27];   // the selector letters found, NUL-terminated
};
constexpr int InstanceSelectorCount = 10;
extern InstanceSelector InstanceSelectors[InstanceSelectorCount];

// The selectors' records and kinds; InstanceSelectors starts as a copy
// (bindPrintEntries).
struct InstanceSelectorDef {
    char recordName[6];
    uint16_t flags;
};
inline constexpr InstanceSelectorDef InstanceSelectorDefs[InstanceSelectorCount] = {
    {"C010 ", SEL_MULTI},               // businesses (Schedule C)
    {"W090 ", SEL_MULTI},               // supplemental schedules
    {"E010 ", SEL_MULTI | SEL_GROUPS},  // rental properties, three to a page
    {"F010 ", SEL_MULTI},               // farms (Schedule F)
    {"S010 ", SEL_PERSON},              // persons (Schedule SE)
    {"2106A", SEL_PERSON},              // persons (Form 2106)
    {"4137A", SEL_PERSON},              // persons (Form 4137)
    {"4562A", SEL_MULTI},               // Form 4562 instances
    {"8606A", SEL_PERSON},              // persons (Form 8606)
    {"8829A", SEL_MULTI},               // homes (Form 8829)
};
// The selector of a record name ("C010", "2106A", ...), or null.
InstanceSelector *instanceSelector(const char *recordName);

// ---------------------------------------------------------------------------
// One printable form page (flags PE_CALC, PE_1040, PE_FOLLOWER of core/form.h).
struct PrintEntry {
    void (*printRoutine)(TaxReturn &r);  // fills the print variables, calls PrintSection; null prints nothing
    const LayoutData *layout;    // the page's layout (Layouts[n])
    InstanceSelector *selector;  // null for a form a return holds once
    uint8_t flags;
};
// Index = entry number 1 .. PrintEntryCount; row 0 is not an entry. Built at
// start-up from the pages of the registered forms (bindForms).
extern PrintEntry PrintEntries[PrintEntryCount + 1];

// What a form's page says of its entry: the routine (null prints nothing),
// the record whose stored instances it prints once each ("" for a page
// printed once) and its flags. The layout of entry n is Layouts[n].
struct PrintEntryDef {
    void (*routine)(TaxReturn &r);
    const char *selectorRecord;
    uint8_t flags;
};

// The Form 1040 pages (the entries flagged PE_1040, in entry order), printed
// by the three Form 1040 menu commands; filled by bindPrintEntries.
extern PrintList Form1040List;

// One page to print: an entry and an instance letter (a blank for a form a
// return holds once).
struct PrintJob {
    uint8_t entry;
    char instance;
};

// Print modes of PrintForms; they change only Form 1040 pages.
enum : int {
    PRINT_BY_PRINTER = 0,  // graphic on LaserJet and DeskJet, else text with labels
    PRINT_GRAPHIC = 1,     // graphic page image; refused on a printer without graphics
    PRINT_PROOF = 2,       // text with labels
    PRINT_DATA_ONLY = 3,   // data only, for the official form
};

// ---------------------------------------------------------------------------
// State of the running print command (the destination, the stop request and
// the job's data-only flag are in print/dest.h).
extern int PrintMode;
extern bool GraphicRun;        // Form 1040 pages are drawn as page images
extern bool CommandDataOnly;   // Form 1040 pages print without layout text
extern bool AnyPrinted;        // some section printed during this command
extern bool EntryPrinted;      // some section printed for the current job
extern bool FormFeedBefore;    // a form feed precedes each page instead of following it
extern PrintJob CurrentJob;
// Fill characters for print routines: dotFill is a '.' printed without
// emphasis (a blank when the job prints data only), blankFill a blank
// printed without emphasis (bit 7 marks a character to print plain).
extern char DotFill, BlankFill;
// The sums over all stored Schedule E properties of their rents,
// royalties, mortgage interest, other expenses and depreciation (recE010),
// made while the Schedule E instance list is built.
extern int32_t ScheduleETotals[5];
// The jobs of the running (or last) command, in print order. The list grows
// as needed: every stored instance of every form is printed.
extern std::vector<PrintJob> PrintJobs;

// The graphic Form 1040 (graphic/) binds these at start-up. While openRun is
// null there is no graphic printing: Form 1040 pages print as text with
// their labels wherever a page image would be drawn.
struct GraphicPrinting {
    bool (*openRun)(int printerClass);  // false when the band buffer cannot be had
    void (*beginPage)(int page);        // page 1 uses the page-1 image, later pages page 2
    void (*textLine)(uint16_t *cells, int count);  // a finished line, attributes cleared
    void (*finishPage)();
    void (*abandonPage)();
    void (*closeRun)();
    // Drawn forms (the PDF printer types): a schedule or form whose layout
    // has a drawn page prints as that page, its layout lines given by number.
    bool (*formDrawn)(const char *layoutName);
    void (*beginForm)(const char *layoutName);
    void (*formLine)(int layoutLine, const uint16_t *cells, int count);
    void (*finishForm)();
};
extern GraphicPrinting Graphic;

// ---------------------------------------------------------------------------
// The options' paper handling: '1' pause to mount paper before each page,
// '2' form feed before each page, '3' form feed after each page.
char paperHandling();

// Prints the pages of a list: mode as above, instance a blank or the letter
// of the current screen's record (multi-instance forms then print only it).
// The shell's PrintForms hook. Leaves the record buffers, the preparer in
// memory and the screen as it found them.
void printForms(const PrintList *list, int mode, char instance);

// Builds PrintJobs for a list (step of printForms, also for tests): each
// entry in order; a multi-instance entry once per stored instance, each
// instance followed by the entries after it that share its selector.
void buildJobList(const PrintList *list, char instance);

// The command's page end inside a print routine (the W-2 worksheet's second
// page): "\r\f" unless the destination is Screen, the next section starts
// its page with a form feed itself, or a stop is pending.
void routinePageBreak();

// Menu commands: Print > Current Form Only, Full Tax Return, and the three
// Form 1040 items (argument = mode). Each answers 0.
uint16_t printCurrentCommand(const MenuItem &item);
uint16_t printReturnCommand(const MenuItem &item);
uint16_t print1040Command(const MenuItem &item);

// Builds InstanceSelectors from their fixed table, and PrintEntries and
// Form1040List from defs[n], what the page of entry n declares (defs[0] is
// not an entry).
void bindPrintEntries(const PrintEntryDef (&defs)[PrintEntryCount + 1]);

// At start-up: the shell's PrintForms hook and the three menu commands.
void printBind();
