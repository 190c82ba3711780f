// The print command: PrintForms with its four modes, the job list built from
// a print list (one job per stored instance of a multi-instance form, the
// pages of one instance together), the job loop with its paper handling,
// mount prompt, page heading and page end, and the print state that the
// print routines read. Print entries are numbered 1-39 as in print/layout.h.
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
// One printable form page. The table of all of them is in print/routines.cpp.
enum : uint8_t {
    PE_CALC = 0x01,      // printing needs a completed calculation
    PE_1040 = 0x02,      // a Form 1040 page: graphic, proof and data-only printing apply
    PE_FOLLOWER = 0x04,  // set while the job list is built: printed with the entry before it
};
struct PrintEntry {
    void (*printRoutine)(TaxReturn &r);  // fills the print variables, calls PrintSection; null prints nothing
    const LayoutData *layout;    // the page's layout (Layouts[n])
    InstanceSelector *selector;  // null for a form a return holds once
    uint8_t flags;
};
// Index = entry number 1-39; row 0 is not an entry. Built at start-up from
// PrintEntryDefs and the routines of the registered forms (bindForms).
extern PrintEntry PrintEntries[PrintEntryCount + 1];

// The fixed part of each entry: the record whose stored instances it prints
// once each ("" for a form a return holds once) and its flags. The layout
// of entry n is Layouts[n].
struct PrintEntryDef {
    char selectorRecord[6];
    uint8_t flags;
};
inline constexpr PrintEntryDef PrintEntryDefs[PrintEntryCount + 1] = {
    {"", 0},  // (no entry 0)
    {"", 0},  // 1 order form
    {"", PE_CALC | PE_1040},  // 2 Form 1040 page 1
    {"", PE_CALC | PE_1040},  // 3 Form 1040 page 2
    {"", PE_CALC},  // 4 Schedule A
    {"", PE_CALC},  // 5 Schedule B
    {"C010 ", PE_CALC},  // 6 Schedule C page 1
    {"C010 ", PE_CALC},  // 7 Schedule C page 2
    {"", PE_CALC},  // 8 Schedule D page 1
    {"", PE_CALC},  // 9 Schedule D page 2
    {"E010 ", 0},  // 10 Schedule E page 1
    {"", 0},  // 11 Schedule E page 2
    {"F010 ", 0},  // 12 Schedule F page 1
    {"F010 ", 0},  // 13 Schedule F page 2
    {"", PE_CALC},  // 14 Schedule R page 1
    {"", PE_CALC},  // 15 Schedule R page 2
    {"S010 ", PE_CALC},  // 16 Schedule SE
    {"2106A", 0},  // 17 Form 2106 page 1
    {"2106A", 0},  // 18 Form 2106 page 2
    {"", PE_CALC},  // 19 Form 2119
    {"", PE_CALC},  // 20 Form 2441 page 1
    {"", PE_CALC},  // 21 Form 2441 page 2
    {"", 0},  // 22 Form 3903
    {"4137A", PE_CALC},  // 23 Form 4137
    {"4562A", 0},  // 24 Form 4562 page 1
    {"4562A", 0},  // 25 Form 4562 page 2
    {"", PE_CALC},  // 26 Form 6251
    {"8606A", PE_CALC},  // 27 Form 8606
    {"", PE_CALC},  // 28 Form 8615
    {"8829A", PE_CALC},  // 29 Form 8829
    {"", PE_CALC},  // 30 W-2 wage worksheet
    {"", 0},  // 31 other income worksheet
    {"", PE_CALC},  // 32 Schedule EIC page 1
    {"", PE_CALC},  // 33 Schedule EIC page 2
    {"", 0},  // 34 pensions and annuities
    {"", PE_CALC},  // 35 social security benefits
    {"", PE_CALC},  // 36 IRA contributions
    {"W090 ", 0},  // 37 supplemental schedule
    {"", 0},  // 38 client invoice
    {"", PE_CALC},  // 39 exception report
};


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

// Builds InstanceSelectors and PrintEntries from their fixed tables, with
// routines[n] the print routine of entry n (null: the entry prints nothing).
void bindPrintEntries(void (*const routines[PrintEntryCount + 1])(TaxReturn &));

// At start-up: the shell's PrintForms hook and the three menu commands.
void printBind();
