// The menu bar on row 0 (nine titles and the two paging arrows) and its
// pull-down menus. Columns 0-79 and rows 0-24 of the text screen; the bar is
// row 0 and every pull-down opens below it from row 1.
#pragma once
#include <cstdint>
#include <span>

#include "core/form.h"
#include "platform/term.h"

struct MenuItem;

// What a menu item does, as an index into MenuCommands. The rest of the
// program binds its own commands by storing a function in that table, e.g.
//     MenuCommands[MC_EXIT] = exitCommand;
// so no item of the table below has to change when a command lands.
enum MenuCommandId : uint8_t {
    MC_GO_TO,             // findScreen(item.screen); 1 when the row exists
    MC_PUSH_KEY,          // pushKey(item.argument); 1 (Next, Previous, Back)
    MC_ANOTHER_INSTANCE,  // Go > Another Instance of Form: on a multi-instance screen
                          // push F2 and answer 1, elsewhere "THERE MAY BE ONLY ONE
                          // INSTANCE OF THIS FORM" and 0 (bound by the instance commands)
    MC_VIEW_MANUAL,       // About > View Manual on Screen
    MC_ACCESS_RETURN,     // File > Access Return
    MC_COPY_RETURN,       // File > Copy Return
    MC_DELETE_RETURN,     // File > Delete Return
    MC_EXIT,              // File > Exit: request the orderly exit, answer 1
    MC_PRINT_CURRENT,     // Print > Current Form Only (argument: print mode 0)
    MC_PRINT_RETURN,      // Print > Full Tax Return (argument: print mode 0)
    MC_PRINT_1040,        // Print > Graphic / IRS / Proof Form 1040 (argument: print mode 1, 3, 2)
    MC_PRINT_MANUAL,      // Print > Print Manual
    MC_ERASE_RECORD,      // Other > Erase Current Record
    MC_SUBJECT_INDEX,     // Go > Subject Index
    MenuCommandCount
};

// A command gets its item (argument, screen name) and answers 0 for "nothing
// happened" or nonzero when the current screen may have changed.
using MenuCommandFn = uint16_t (*)(const MenuItem &item);

// The command table, indexed by MenuCommandId. MC_GO_TO and MC_PUSH_KEY
// start bound to the menu's own commands; every other entry starts as
// menuUnbound until its module stores its command there. The menu itself checks the print items before
// calling them: without an open return (on S and C rows for Current Form Only)
// it shows "MUST SELECT A TAX RETURN IN ORDER TO PRINT", and Current Form Only
// on a row without a print list shows "THIS SCREEN HAS NO FORM TO PRINT";
// either answers 0 without calling the command.
extern MenuCommandFn MenuCommands[MenuCommandCount];
uint16_t menuUnbound(const MenuItem &item);  // beeps, answers 0

struct MenuHelp {
    const char *const *lines;
    int count;
};

// One command of a pull-down. text carries "|" before its hot letter; length
// and hot are the visible length and the upper-case hot letter.
struct MenuItem {
    const char *text;      // null ends a title's item list
    MenuCommandId command;
    uint16_t argument;     // key for MC_PUSH_KEY, print mode for the print items, else 0
    const char *screen;    // screen name for MC_GO_TO, else null
    MenuHelp help;         // F1 while the item is under the pointer
    uint8_t length;
    char hot;
};

// One title of the bar. column, length and hot are set when the bar is drawn,
// boxColumn when the pull-down opens; lastItem is where the pointer starts.
struct MenuTitle {
    const MenuItem *items;
    const char *title;
    uint8_t column;
    uint8_t length;
    uint8_t lastItem;
    char hot;
    uint8_t boxColumn;
};

constexpr int MenuTitleCount = 9;

// What a pull-down may hold to fit the screen: its frame runs from row 1 to
// row n + 2 and keeps the key-hint line (row 24) free, and its items and
// frame fit columns 0-79.
constexpr int MenuMaxItems = 21;
constexpr int MenuMaxWidth = ScreenCols - 4;

// The four form pull-downs (1040, Sched, foRms, Worksh) hold the forms'
// own items, bound by the shell at start-up: items ends with an item whose
// text is null and lives as long as the program. formMenuItem makes a go-to
// item of one of them; empty help gives the pull-down's own help lines.
MenuItem formMenuItem(FormMenu menu, const char *text, const char *screen, std::span<const char *const> help);
void bindFormMenu(FormMenu menu, const MenuItem *items);
extern MenuTitle MenuTitles[MenuTitleCount];

// Menu state, kept between uses of the menu.
extern int MenuCurrentTitle;    // index into MenuTitles
extern char MenuPendingTitle;   // hot letter of a title clicked on the bar, 0 when none
extern bool MenuActive;         // set while runMenu runs
extern int MenuOpenTitle;       // title whose pull-down is open, -1 when none

// Draws row 0: the titles and the paging arrows (down arrows at columns 72-73,
// up arrows at 76-77); records each title's column, length and hot letter.
// Also installs menuClick as the event reader's MenuClickRule.
void drawMenuBar();

// Runs the menu: 0 when cancelled, otherwise the chosen command's result.
uint16_t runMenu();

// The menu's mouse rules: a key, or 0 when the click is not the menu's.
uint16_t menuClick(int buttons, int row, int col);

// Back to the state of a fresh start: first title current, every pointer on
// the first item, nothing pending, menu closed.
void resetMenu();
