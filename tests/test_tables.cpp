// The fixed tables as the program holds them once bindForms() has filled
// them: the screen rows, the print entries, the full-return list and the
// menus, written out as text and compared with the golden file tables.txt.
// A row added, moved or bound differently shows as a line of its difference.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/form.h"
#include "core/screentable.h"
#include "core/state.h"
#include "display/menu.h"
#include "platform/keycodes.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/printlists.h"
#include "shell/registry.h"
#include "tests/golden.h"

namespace {

std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *fmt, ...) {
    char buf[256];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

std::string trimmed(const char *s, size_t n) {
    std::string t(s, strnlen(s, n));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t.empty() ? "-" : t;
}

std::string letter(char c) { return c == ' ' || c == 0 ? "-" : std::string(1, c); }

// The entries of a print list, "-" for none.
std::string entriesOf(const PrintList *list) {
    if (!list) return "-";
    std::string s;
    for (int i = 0; i < printListLength(*list); i++) s += (i ? " " : "") + std::to_string(list->entries[i]);
    return s.empty() ? "-" : s;
}

std::string layoutName(const LayoutData *layout) {
    if (layout < Layouts || layout >= Layouts + LayoutCount) return "?";
    return LayoutDefs[layout - Layouts].name;
}

// The row's handler: its number (the distinct functions of the table
// numbered from 0 in the order of the rows that first hold them) and the
// form that declares the row, with a mark when the row holds another function
// than the form declares.
std::string handlerOf(int row) {
    std::vector<HandlerFn> seen;
    int number = -1;
    for (int i = 0; i <= row; i++) {
        HandlerFn h = ScreenTable[i].handler;
        auto at = std::find(seen.begin(), seen.end(), h);
        if (at == seen.end()) at = seen.insert(seen.end(), h);
        if (i == row) number = static_cast<int>(at - seen.begin());
    }
    HandlerFn bound = ScreenTable[row].handler;
    RowDeclaration d = rowDeclaration(row);
    if (!d.form) return format("%2d %s", number, bound == &handlerNone ? "(none)" : "(unregistered function)");
    return format("%2d %s%s", number, d.form->title, bound == d.row->handler ? "" : " (not bound)");
}

std::string pagePrinter(int entry) {
    void (*routine)(TaxReturn &) = PrintEntries[entry].printRoutine;
    if (!routine) return "(nothing)";
    for (const FormDescriptor *f : Forms)
        for (const FormPage &p : f->pages)
            if (entryOfLayout(p.layout) == entry && p.routine == routine) return f->title;
    return "(unregistered routine)";
}

std::string flagsOf(uint8_t flags) {
    std::string s;
    if (flags & PE_CALC) s += "calc ";
    if (flags & PE_1040) s += "1040 ";
    if (flags & PE_FOLLOWER) s += "follower ";
    if (flags & ~(PE_CALC | PE_1040 | PE_FOLLOWER)) s += format("0x%02x ", flags);
    if (s.empty()) return "-";
    s.pop_back();
    return s;
}

std::string selectorOf(const InstanceSelector *sel) {
    if (!sel) return "-";
    std::string s = trimmed(sel->recordName, 5);
    if (sel->flags & SEL_PERSON) s += " person";
    if (sel->flags & SEL_MULTI) s += " multi";
    if (sel->flags & SEL_GROUPS) s += " groups";
    return s;
}

const char *const CommandNames[] = {
    "go to",        "push key",          "another instance", "view manual",    "access return",
    "copy return",  "delete return",     "exit",             "print current",  "print full return",
    "print 1040",   "print manual",      "erase record",     "subject index",
};
static_assert(sizeof CommandNames / sizeof CommandNames[0] == MenuCommandCount, "a name for every command id");

std::string keyName(uint16_t key) {
    switch (key) {
        case K_PGDN: return "PgDn";
        case K_PGUP: return "PgUp";
        case K_F9: return "F9";
        default: return format("0x%04x", key);
    }
}

std::string commandOf(const MenuItem &item) {
    std::string s = item.command < MenuCommandCount ? CommandNames[item.command] : format("command %d", item.command);
    if (item.command == MC_GO_TO) {
        int16_t saved = CurrentScreen;
        bool found = item.screen && findScreen(item.screen);
        s += format(" %s (%s)", item.screen ? item.screen : "(none)",
                    found ? format("row %d", CurrentScreen).c_str() : "no row");
        CurrentScreen = saved;
    } else if (item.command == MC_PUSH_KEY) {
        s += " " + keyName(item.argument);
    } else if (item.argument) {
        s += format(" mode %d", item.argument);
    }
    return s;
}

std::string renderTables() {
    std::string out;
    out += format("screen rows: %d\n", ScreenCount);
    out += "row name  type class record fields pages print list  handler\n";
    for (int i = 0; i < ScreenCount; i++) {
        const ScreenEntry &e = ScreenTable[i];
        std::string record = e.image ? trimmed(reinterpret_cast<const char *>(e.image) + 1, 5) : "?";
        int fields = e.image ? e.image[0] : -1;
        out += format("%3d %-5s %-4s %-5s %-6s %6d %5d %-11s %s\n", i, trimmed(e.name, 5).c_str(),
                      letter(e.type).c_str(), letter(e.cls).c_str(), record.c_str(), fields, e.printCount,
                      entriesOf(e.printList).c_str(), handlerOf(i).c_str());
    }
    out += format("\nprint entries: %d\n", PrintEntryCount);
    out += "entry layout  flags      selector          printed by\n";
    for (int n = 1; n <= PrintEntryCount; n++) {
        const PrintEntry &e = PrintEntries[n];
        out += format("%5d %-7s %-10s %-17s %s\n", n, layoutName(e.layout).c_str(), flagsOf(e.flags).c_str(),
                      selectorOf(e.selector).c_str(), pagePrinter(n).c_str());
    }
    out += format("\nfull return: %d entries in print order\n", printListLength(FullReturnList));
    for (int i = 0; i < printListLength(FullReturnList); i++) {
        int n = FullReturnList.entries[i];
        out += format("%5d %s\n", n, n >= 1 && n <= PrintEntryCount ? layoutName(PrintEntries[n].layout).c_str() : "?");
    }
    out += format("\nmenus: %d titles\n", MenuTitleCount);
    for (const MenuTitle &t : MenuTitles) {
        out += format("%s\n", t.title);
        for (const MenuItem *it = t.items; it->text; it++)
            out += format("    %-40s %s\n", it->text, commandOf(*it).c_str());
    }
    return out;
}

}  // namespace

// The golden file is the reference for every row: after a deliberate change
// of a table, run with ORVATA_UPDATE_GOLDEN=1 and read the difference.
TEST(FixedTables, AsBoundMatchTheGoldenFile) { expectGolden("tables.txt", renderTables()); }

