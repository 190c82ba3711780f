// The menu bar on row 0, its nine pull-downs with every command, hot letters,
// the pointer, F1 help and the mouse rules of the bar. Screen cells: columns
// 0-79, rows 0-24; the bar is row 0 and a pull-down's frame starts on row 1.
#include "display/menu.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "display/text.h"
#include "core/form.h"
#include "core/screentable.h"
#include "core/state.h"

namespace {

// ---------------------------------------------------------------- help texts

template <int N>
constexpr MenuHelp helpOf(const char *const (&lines)[N]) {
    return MenuHelp{lines, N};
}

constexpr const char *AboutHelp[] = {"This is information about the program."};
constexpr const char *AccessHelp[] = {
    "Access an existing tax return file, or create and access a new one.",
    "The file name should be typed in without a dot or file extension.",
    "The return you were accessing (if any) will be saved automatically.",
};
constexpr const char *CopyHelp[] = {"Copy the tax return file you are currently accessing to a new file."};
constexpr const char *DeleteHelp[] = {"Delete the tax return file you are currently accessing."};
constexpr const char *ExitHelp[] = {
    "Exit to the operating system.  To prevent damage to your current",
    "tax return file, always exit before re-booting or powering down.",
};
constexpr const char *Form1040Help[] = {
    "This is part of Form 1040.  The data items which you cannot",
    "enter directly are either calculated or come from other forms.",
};
constexpr const char *FormHelp[] = {
    "This is a schedule or form which supports",
    "Form 1040. Fill it in only if you need it.",
};
constexpr const char *WorksheetHelp[] = {
    "This is a worksheet.  Fill it in only if you",
    "need it.  Generally worksheets do not need",
    "to be included with your return to the IRS",
};
constexpr const char *PrintCurrentHelp[] = {"This will print just the form which you are currently displaying."};
constexpr const char *PrintReturnHelp[] = {
    "This will print the complete tax return with forms in the proper order."};
constexpr const char *PrintGraphicHelp[] = {
    "If you have a compatible printer, this will print just",
    "Form 1040 in graphic form, which is acceptable to the IRS.",
};
constexpr const char *PrintIrsHelp[] = {
    "This will print just the Form 1040 data, and is for overlays",
    "or for printing directly onto the Official Form 1040.  The",
    "catch is getting the form exactly positioned in your printer.",
};
constexpr const char *PrintProofHelp[] = {
    "This will print Form 1040 in \"proof\" form for a quick",
    "printout.  The proof form cannot be submitted to the IRS.",
};
constexpr const char *PrinterSetupHelp[] = {
    "The default is PDF (system print spooler).  If you printer is",
    "not compatible, you need to make another selection here.",
};
constexpr const char *CalcHelp[] = {
    "For efficiency sake, numbers cannot always be carried instantly",
    "from one form to another.  Therefore, a full calculation must be",
    "done before printing.  If you forget, the program will remind you.",
};
constexpr const char *EraseHelp[] = {
    "This allows you to erase the current record.  A record usually",
    "consists of a page of a form, but may be more or less.  Before",
    "making the erasure, you will be advised of its scope.",
};
constexpr const char *PreparerHelp[] = {
    "Data entered here is printed at the bottom of the back of Form",
    "1040.  This should be filled in only if you are a paid preparer.",
};
constexpr const char *ColourHelp[] = {
    "This allows you to customize your screen colors, and to",
    "choose the most efficient method of writing to your screen.",
};
constexpr const char *OrderHelp[] = {
    "This provides a convenient order form.",
    "Fill in both screens and then print it.",
};
constexpr const char *IndexHelp[] = {
    "This is an alphabetical index which enables you to go",
    "directly to the data input screen or field based on subject.",
};
constexpr const char *InstanceHelp[] = {
    "You may need more than one instance of certain forms, and",
    "this allows you to select which.  You can also select a",
    "different instance by re-selecting the form via the menu.",
};
constexpr const char *NextHelp[] = {
    "In addition to the menu, screens are accessible in sequential",
    "order.  This goes to the next screen in order.  This is equivalent",
    "to pressing the PGDN key or clicking on the \x1F\x1F in the menu bar",
};
constexpr const char *PreviousHelp[] = {
    "In addition to the menu, screens are accessible in sequential",
    "order.  This goes to the previous screen in order, and is equivalent",
    "to pressing the PGUP key or clicking on the \x1E\x1E in the menu bar",
};
constexpr const char *BackHelp[] = {
    "This goes back to screens you have just accessed,",
    "up to the last 3.  This is equivalent to pressing F9.",
};

// Help of the bar itself (F1 with no pull-down open).
constexpr const char *BarHelp[] = {
    "To make your selection, use arrow keys then \x11\xC4\xD9, or press",
    "the highlighted character.  Press the ESC key to cancel.",
};

constexpr char MenuHintText[] =
    "MAKE A SELECTION.   F1=HELP  \x18  \x19  \x1B  \x1A  ENTER  ESC=CANCEL";

// ----------------------------------------------------------------- the items

constexpr uint8_t visibleLen(const char *s) {
    uint8_t n = 0;
    for (; *s; s++)
        if (*s != '|') n++;
    return n;
}

constexpr char hotLetterOf(const char *s) {
    for (; *s; s++)
        if (*s == '|' && s[1]) return (s[1] >= 'a' && s[1] <= 'z') ? static_cast<char>(s[1] - 32) : s[1];
    return 0;
}

constexpr MenuItem item(const char *text, MenuCommandId command, uint16_t argument, const char *screen,
                        MenuHelp help) {
    return MenuItem{text, command, argument, screen, help, visibleLen(text), hotLetterOf(text)};
}
constexpr MenuItem goTo(const char *text, const char *screen, MenuHelp help) {
    return item(text, MC_GO_TO, 0, screen, help);
}
constexpr MenuItem run(const char *text, MenuCommandId command, MenuHelp help, uint16_t argument = 0) {
    return item(text, command, argument, nullptr, help);
}
constexpr MenuItem pushing(const char *text, uint16_t key, MenuHelp help) {
    return item(text, MC_PUSH_KEY, key, nullptr, help);
}
constexpr MenuItem EndOfItems = {nullptr, MC_GO_TO, 0, nullptr, {nullptr, 0}, 0, 0};

// The form pull-downs start empty; the shell binds the forms' items
// (bindFormMenu).
constexpr MenuItem NoItems[] = {EndOfItems};

constexpr MenuItem AboutItems[] = {
    goTo("|Sign On Screen", "SIGN", helpOf(AboutHelp)),
    goTo("|Disclaimer", "DISCL", helpOf(AboutHelp)),
    goTo("D|istribution of Program", "LIC", helpOf(AboutHelp)),
    goTo("|Product Support", "SUPP", helpOf(AboutHelp)),
    run("|View Manual on Screen", MC_VIEW_MANUAL, helpOf(AboutHelp)),
    EndOfItems,
};

constexpr MenuItem FileItems[] = {
    run("|Access Return", MC_ACCESS_RETURN, helpOf(AccessHelp)),
    run("|Copy Return", MC_COPY_RETURN, helpOf(CopyHelp)),
    run("|Delete Return", MC_DELETE_RETURN, helpOf(DeleteHelp)),
    run("E|xit", MC_EXIT, helpOf(ExitHelp)),
    EndOfItems,
};





constexpr MenuItem PrintItems[] = {
    run("|Current Form Only   F4", MC_PRINT_CURRENT, helpOf(PrintCurrentHelp), 0),
    run("|Full Tax Return", MC_PRINT_RETURN, helpOf(PrintReturnHelp), 0),
    run("|Graphic Form 1040", MC_PRINT_1040, helpOf(PrintGraphicHelp), 1),
    run("|IRS Form 1040", MC_PRINT_1040, helpOf(PrintIrsHelp), 3),
    run("|Proof Form 1040", MC_PRINT_1040, helpOf(PrintProofHelp), 2),
    goTo("Printer |Setup", "PRSU", helpOf(PrinterSetupHelp)),
    run("Print |Manual", MC_PRINT_MANUAL, helpOf(AboutHelp)),
    EndOfItems,
};

constexpr MenuItem OtherItems[] = {
    goTo("|Complete Calculation", "CALC", helpOf(CalcHelp)),
    run("|Erase Current Record  F3", MC_ERASE_RECORD, helpOf(EraseHelp)),
    goTo("|Preparer Setup", "PREP", helpOf(PreparerHelp)),
    goTo("|Screen Color Setup", "COLOR", helpOf(ColourHelp)),
    goTo("|Order Blank", "ORDER", helpOf(OrderHelp)),
    EndOfItems,
};

constexpr MenuItem GoItems[] = {
    run("|Subject Index             F8", MC_SUBJECT_INDEX, helpOf(IndexHelp)),
    run("|Another Instance of Form  F2", MC_ANOTHER_INSTANCE, helpOf(InstanceHelp)),
    pushing("|Next Screen             PGDN", K_PGDN, helpOf(NextHelp)),
    pushing("|Previous Screen         PGUP", K_PGUP, helpOf(PreviousHelp)),
    pushing("|Back                      F9", K_F9, helpOf(BackHelp)),
    EndOfItems,
};

// Within a pull-down every item has a hot letter and no two share one, so a
// letter (or a click, which answers the item's letter) names one item.
constexpr bool distinctHotLetters(const MenuItem *items) {
    for (int i = 0; items[i].text; i++) {
        if (!items[i].hot) return false;
        for (int j = i + 1; items[j].text; j++)
            if (items[i].hot == items[j].hot) return false;
    }
    return true;
}
static_assert(distinctHotLetters(AboutItems), "the About items have distinct hot letters");
static_assert(distinctHotLetters(FileItems), "the File items have distinct hot letters");
static_assert(distinctHotLetters(PrintItems), "the Print items have distinct hot letters");
static_assert(distinctHotLetters(OtherItems), "the Other items have distinct hot letters");
static_assert(distinctHotLetters(GoItems), "the Go items have distinct hot letters");

constexpr int itemCount(const MenuItem *items) {
    int n = 0;
    while (items[n].text) n++;
    return n;
}
constexpr bool fitsTheScreen(const MenuItem *items) {
    for (int i = 0; items[i].text; i++)
        if (items[i].length > MenuMaxWidth) return false;
    return itemCount(items) <= MenuMaxItems;
}
static_assert(fitsTheScreen(AboutItems), "the About pull-down fits the screen");
static_assert(fitsTheScreen(FileItems), "the File pull-down fits the screen");
static_assert(fitsTheScreen(PrintItems), "the Print pull-down fits the screen");
static_assert(fitsTheScreen(OtherItems), "the Other pull-down fits the screen");
static_assert(fitsTheScreen(GoItems), "the Go pull-down fits the screen");

// ------------------------------------------------------------ own commands

uint16_t goToCommand(const MenuItem &it) { return it.screen && findScreen(it.screen) ? 1 : 0; }

uint16_t pushKeyCommand(const MenuItem &it) {
    pushKey(it.argument);
    return 1;
}

// The print items' preconditions, checked before their command runs.
bool printAllowed(const MenuItem &it) {
    bool needsReturn = false;
    if (it.command == MC_PRINT_CURRENT) {
        const ScreenEntry *row =
            CurrentScreen >= 0 && CurrentScreen < ScreenCount ? &ScreenTable[CurrentScreen] : nullptr;
        if (!row || !row->printList) {
            errorBox("THIS SCREEN HAS NO FORM TO PRINT", 0);
            return false;
        }
        needsReturn = row->type == 'S' || row->type == 'C';
    } else if (it.command == MC_PRINT_RETURN || it.command == MC_PRINT_1040) {
        needsReturn = true;
    }
    if (needsReturn && !ReturnOpen) {
        errorBox("MUST SELECT A TAX RETURN IN ORDER TO PRINT", 0);
        return false;
    }
    return true;
}

uint16_t runCommand(const MenuItem &it) {
    if (!printAllowed(it)) return 0;
    MenuCommandFn fn = it.command < MenuCommandCount ? MenuCommands[it.command] : nullptr;
    return fn ? fn(it) : menuUnbound(it);
}

// --------------------------------------------------------------- drawing

uint16_t upperKey(uint16_t k) { return k < 256 ? static_cast<uint16_t>(upperChar(static_cast<char>(k))) : k; }

void putCell(int col, int row, uint8_t ch, int entry) {
    selectColour(entry);
    setCursor(col, row);
    putCharStay(ch);
}

// Writes a text with its "|" hot-letter mark at (col, row): the hot letter in
// entry 7, the rest in entry 6, padded with blanks to width columns.
void drawHotText(int col, int row, const char *text, int width) {
    int n = 0;
    for (const char *s = text; *s; s++) {
        int entry = CT_MENU;
        if (*s == '|' && s[1]) {
            s++;
            entry = CT_HOT;
        }
        putCell(col + n++, row, static_cast<uint8_t>(*s), entry);
    }
    for (; n < width; n++) putCell(col + n, row, ' ', CT_MENU);
}

// The vertical lines beside a title on row 0 (0xB3) or blanks.
void markTitle(const MenuTitle &t, uint8_t ch) {
    putCell(t.column - 1, 0, ch, CT_MENU);
    putCell(t.column + t.length, 0, ch, CT_MENU);
}

// Result of a pull-down: the chosen item, or the key handed back to the bar.
struct PullDownResult {
    const MenuItem *chosen;
    uint16_t key;
};

int longestItem(const MenuItem *items) {
    int w = 0;
    for (int i = 0; items[i].text; i++)
        if (items[i].length > w) w = items[i].length;
    return w;
}

// The item whose hot letter the key is (or its Alt-letter), or -1.
int itemWithHotLetter(const MenuTitle &t, int n, uint16_t k) {
    char letter = k < 256 ? static_cast<char>(k) : altLetter(k);
    for (int i = 0; i < n; i++)
        if (letter && t.items[i].hot == letter) return i;
    return -1;
}

// The pull-down's frame below the bar, in the menu colour and joined to the
// title's marks, with its items; the screen under it is kept in saved. The
// items start at the title's column (t.boxColumn) unless the frame would run
// off the screen.
BoxArea openPullDownBox(MenuTitle &t, int n, int w, Cell *saved) {
    int x = t.column;
    if (x + w + 2 >= ScreenCols) x = ScreenCols - 2 - w;  // frame ends on column 79
    t.boxColumn = static_cast<uint8_t>(x);
    BoxArea area = {saved, x - 2, 1, x + w + 1, n + 2};
    saveArea(area);
    uint8_t attr = ColourTable[CT_MENU];
    fillArea(area, false, attr & 0x0F, (attr >> 4) & 0x0F, ' ');
    drawFrame(area.left, area.top, area.right, area.bottom, 'S', 'S', attr & 0x0F, (attr >> 4) & 0x0F);
    markTitle(t, 0xB3);
    // The title's lines join the frame's top edge where they meet it.
    for (int c : {t.column - 1, t.column + t.length})
        if (inArea(area, 1, c)) putCell(c, 1, 0xC1, CT_MENU);
    for (int i = 0; i < n; i++) drawHotText(x, 2 + i, t.items[i].text, w + 1);
    return area;
}

// The pointer moves over the items until one is chosen (ENTER or its hot
// letter) or a key goes back to the bar; p is left on the pointed item.
PullDownResult pickPullDownItem(const MenuTitle &t, int n, int x, int &p) {
    for (;;) {
        putCell(x - 1, 2 + p, 0x10, CT_MENU);
        setCursorShape(CursorHidden);
        uint16_t k = upperKey(readEvent());
        closeHelp();
        putCell(x - 1, 2 + p, ' ', CT_MENU);
        if (k == K_ENTER) return {&t.items[p], 0};
        if (k == K_ESC || k == K_F10 || k == K_LEFT || k == K_RIGHT) return {nullptr, k};
        if (k == K_F1) {
            helpBox(t.items[p].help.lines, t.items[p].help.count, 17);
            continue;
        }
        if (k == K_UP) {
            p = p > 0 ? p - 1 : n - 1;
            continue;
        }
        if (k == K_DOWN) {
            p = p < n - 1 ? p + 1 : 0;
            continue;
        }
        int found = itemWithHotLetter(t, n, k);
        if (found >= 0) {
            p = found;
            return {&t.items[p], 0};
        }
        beep();
    }
}

PullDownResult runPullDown(int titleIndex) {
    MenuTitle &t = MenuTitles[titleIndex];
    const int n = itemCount(t.items);
    const int w = longestItem(t.items);
    Cell saved[(MenuMaxItems + 2) * ScreenCols];
    BoxArea area = openPullDownBox(t, n, w, saved);
    const int x = t.boxColumn;

    MenuOpenTitle = titleIndex;
    int p = t.lastItem < n ? t.lastItem : 0;
    PullDownResult result = pickPullDownItem(t, n, x, p);
    // Leaving: the pointer is remembered for the next opening.
    MenuOpenTitle = -1;
    t.lastItem = static_cast<uint8_t>(p);
    markTitle(t, ' ');
    restoreArea(area);
    return result;
}

}  // namespace

MenuCommandFn MenuCommands[MenuCommandCount] = {
    goToCommand,            // MC_GO_TO
    pushKeyCommand,         // MC_PUSH_KEY
    menuUnbound,            // MC_ANOTHER_INSTANCE
    menuUnbound,            // MC_VIEW_MANUAL
    menuUnbound,            // MC_ACCESS_RETURN
    menuUnbound,            // MC_COPY_RETURN
    menuUnbound,            // MC_DELETE_RETURN
    menuUnbound,            // MC_EXIT
    menuUnbound,            // MC_PRINT_CURRENT
    menuUnbound,            // MC_PRINT_RETURN
    menuUnbound,            // MC_PRINT_1040
    menuUnbound,            // MC_PRINT_MANUAL
    menuUnbound,            // MC_ERASE_RECORD
    menuUnbound,            // MC_SUBJECT_INDEX
};
static_assert(MC_SUBJECT_INDEX + 1 == MenuCommandCount, "one initialiser per command id");

MenuTitle MenuTitles[MenuTitleCount] = {
    {AboutItems, "|About", 0, 0, 0, 0, 0},   {FileItems, "|File", 0, 0, 0, 0, 0},
    {NoItems, "|1040", 0, 0, 0, 0, 0},       {NoItems, "|Sched", 0, 0, 0, 0, 0},
    {NoItems, "fo|Rms", 0, 0, 0, 0, 0},      {NoItems, "|Worksh", 0, 0, 0, 0, 0},
    {PrintItems, "|Print", 0, 0, 0, 0, 0},   {OtherItems, "|Other", 0, 0, 0, 0, 0},
    {GoItems, "|Go", 0, 0, 0, 0, 0},
};

int MenuCurrentTitle;
char MenuPendingTitle;
bool MenuActive;
int MenuOpenTitle = -1;

namespace {

// The titles of the form pull-downs, by FormMenu, and their help lines.
constexpr int FormMenuTitles[FormMenuCount] = {2, 3, 4, 5};
constexpr MenuHelp FormMenuHelp[FormMenuCount] = {helpOf(Form1040Help), helpOf(FormHelp), helpOf(FormHelp),
                                                  helpOf(WorksheetHelp)};

}  // namespace

MenuItem formMenuItem(FormMenu menu, const char *text, const char *screen, std::span<const char *const> help) {
    MenuHelp h = help.empty() ? FormMenuHelp[static_cast<int>(menu)]
                              : MenuHelp{help.data(), static_cast<int>(help.size())};
    return goTo(text, screen, h);
}

void bindFormMenu(FormMenu menu, const MenuItem *items) {
    MenuTitle &t = MenuTitles[FormMenuTitles[static_cast<int>(menu)]];
    t.items = items;
    t.lastItem = 0;
}

uint16_t menuUnbound(const MenuItem &) {
    beep();
    return 0;
}

void drawMenuBar() {
    MenuClickRule = menuClick;
    const uint8_t attr = CurrentAttr;
    const int col = CursorCol, row = CursorRow;
    // Blank at column 0; from column 1 seventy-one blanks, the two down
    // arrows (columns 72-73), two blanks, the two up arrows (76-77), and
    // blanks to column 79.
    char bar[ScreenCols + 1];
    snprintf(bar, sizeof bar, "%-71.71s\x1F\x1F  \x1E\x1E ", " ");
    selectColour(CT_MENU);
    putPadded(0, 0, " ", 1);
    putPadded(1, 0, bar, ScreenCols - 1);
    int c = 2;
    for (MenuTitle &t : MenuTitles) {
        t.column = static_cast<uint8_t>(c);
        t.length = static_cast<uint8_t>(visibleLength(t.title));
        t.hot = hotLetterOf(t.title);
        drawHotText(c, 0, t.title, t.length);
        c += t.length + 2;
    }
    CurrentAttr = attr;
    setCursor(col, row);
}

namespace {

// Where the caller's colour and cursor were; they are back when a command
// runs and when the menu returns.
struct CallerPlace {
    uint8_t attr;
    int col, row;
};

void returnToCaller(const CallerPlace &c) {
    CurrentAttr = c.attr;
    setCursor(c.col, c.row);
}

// The bar and its key-hint line; the menu is active, no pull-down is open.
void openMenuBar() {
    drawMenuBar();
    showHintText(MenuHintText);
    MenuActive = true;
}

// The next input of the bar: a title clicked on the bar, the open
// pull-down's item or the key it handed back, or a key read with the current
// title framed.
PullDownResult nextMenuInput(bool pullDownOpen) {
    PullDownResult in = {nullptr, 0};
    if (MenuPendingTitle) {
        in.key = static_cast<uint16_t>(static_cast<uint8_t>(MenuPendingTitle));
        MenuPendingTitle = 0;
    } else if (pullDownOpen) {
        in = runPullDown(MenuCurrentTitle);
    } else {
        const MenuTitle &t = MenuTitles[MenuCurrentTitle];
        markTitle(t, 0xB3);
        setCursorShape(CursorHidden);
        in.key = upperKey(readEvent());
        markTitle(t, ' ');
    }
    closeHelp();
    return in;
}

// The title whose hot letter the key is (or its Alt-letter), or -1.
int titleWithHotLetter(uint16_t d) {
    char letter = d < 256 ? static_cast<char>(d) : altLetter(d);
    for (int i = 0; i < MenuTitleCount; i++)
        if (letter && MenuTitles[i].hot == letter) return i;
    return -1;
}

// A key of the bar that neither runs a command nor leaves nor redraws the
// bar: opens a pull-down, moves to another title (an open pull-down moves
// with it) or shows the help. Answers whether a pull-down is open after it.
bool menuBarKey(uint16_t d, bool pullDownOpen) {
    switch (d) {
    case K_ENTER:
    case K_UP:
    case K_DOWN:
        return true;
    case K_F1:
        helpBox(BarHelp, 2, 17);
        return pullDownOpen;
    case K_LEFT:
        MenuCurrentTitle = MenuCurrentTitle > 0 ? MenuCurrentTitle - 1 : MenuTitleCount - 1;
        return pullDownOpen;
    case K_RIGHT:
        MenuCurrentTitle = MenuCurrentTitle < MenuTitleCount - 1 ? MenuCurrentTitle + 1 : 0;
        return pullDownOpen;
    default:
        break;
    }
    int found = titleWithHotLetter(d);
    if (found < 0) {
        beep();
        return pullDownOpen;
    }
    MenuCurrentTitle = found;
    return true;
}

// One showing of the bar: the chosen command's result, 0 after ESC, or no
// value when F10 asks for the bar to be drawn again.
std::optional<uint16_t> runMenuBar(const CallerPlace &caller) {
    openMenuBar();
    bool pullDownOpen = false;
    for (;;) {
        PullDownResult in = nextMenuInput(pullDownOpen);
        if (in.chosen) {
            returnToCaller(caller);
            uint16_t result = runCommand(*in.chosen);
            MenuActive = false;
            return result;
        }
        if (in.key == K_ESC) {
            returnToCaller(caller);
            MenuActive = false;
            return 0;
        }
        if (in.key == K_F10) return std::nullopt;
        pullDownOpen = menuBarKey(in.key, pullDownOpen);
    }
}

}  // namespace

uint16_t runMenu() {
    const CallerPlace caller = {CurrentAttr, CursorCol, CursorRow};
    for (;;)
        if (std::optional<uint16_t> result = runMenuBar(caller)) return *result;
}

uint16_t menuClick(int, int row, int col) {
    if (row == 0) {
        for (const MenuTitle &t : MenuTitles)
            if (t.length && col >= t.column && col < t.column + t.length) {
                MenuPendingTitle = t.hot;
                return K_F10;
            }
        if (col >= 71 && col <= 74) return K_PGDN;
        if (col >= 75 && col <= 79) return K_PGUP;
        return 0;
    }
    if (MenuOpenTitle < 0) return MenuActive ? K_ESC : 0;
    const MenuTitle &t = MenuTitles[MenuOpenTitle];
    const int n = itemCount(t.items);
    const int x = t.boxColumn, w = longestItem(t.items);
    int i = row - 2;
    if (i >= 0 && i < n && col >= x && col < x + t.items[i].length) return static_cast<uint16_t>(t.items[i].hot);
    if (row < 1 || row > n + 2 || col < x - 2 || col > x + w + 1) return K_ESC;
    return 0;
}

void resetMenu() {
    for (MenuTitle &t : MenuTitles) t.lastItem = 0;
    MenuCurrentTitle = 0;
    MenuPendingTitle = 0;
    MenuActive = false;
    MenuOpenTitle = -1;
}
