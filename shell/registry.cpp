// Binding the registered forms into the screen table, the print entries and
// the form pull-downs, and the compile-time checks that keep the registry,
// the ordering list and the compiled sources in agreement. A form that breaks
// one stops the build here with a Mismatch naming the check, the form and
// the row, page or item (core/mismatch.h).
#include "shell/registry.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "core/mismatch.h"
#include "display/menu.h"
#include "layout_counts.h"
#include "manage/manual_index.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/printlists.h"
#include "screen_counts.h"

namespace {

using std::string_view;

// Lookups answer indexes, not pointers, and no check compares an address
// with null or two objects' addresses: a sanitized build cannot evaluate
// either in a constant expression.
constexpr int FormCount = sizeof Forms / sizeof Forms[0];

// Names of rows and records compare without their blank padding.
constexpr string_view unpadded(string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
constexpr bool sameName(string_view a, string_view b) { return unpadded(a) == unpadded(b); }

// The ordering list's row of a name, or -1.
constexpr int rowNamed(string_view name) {
    for (int i = 0; i < ScreenCount; i++)
        if (sameName(ScreenRowDefs[i].name, name)) return i;
    return -1;
}

// The entry whose layout a page names, 0 when none (entryOfLayout of
// print/printlists.h).
constexpr int entryOf(const FormPage &p) { return entryOfLayout(p.layout); }

constexpr int listLength(const PrintList &list) { return printListLength(list); }

// ---------------------------------------------------------------- derived tables

// Per screen row: the form and the index of its row in that form's rows.
struct RowPlace {
    int form = -1, row = -1;
};
constexpr std::array<RowPlace, ScreenCount> placeRows() {
    std::array<RowPlace, ScreenCount> places{};
    for (int f = 0; f < FormCount; f++)
        for (size_t k = 0; k < Forms[f]->rows.size(); k++) {
            int i = rowNamed(Forms[f]->rows[k].name);
            if (i >= 0 && places[i].form < 0) places[i] = {f, static_cast<int>(k)};
        }
    return places;
}
constexpr std::array<RowPlace, ScreenCount> RowPlaces = placeRows();

// Per form: what its screens print.
constexpr PrintList printListFor(const FormDescriptor &f) {
    PrintList list = {};
    int n = 0;
    for (const FormPage &p : f.pages)
        if (n < PrintEntryCount) list.entries[n++] = static_cast<uint8_t>(entryOf(p));
    if (f.pages.empty())
        for (const char *layout : f.prints)
            if (n < PrintEntryCount) list.entries[n++] = static_cast<uint8_t>(entryOfLayout(layout));
    return list;
}
constexpr std::array<PrintList, FormCount> listAll() {
    std::array<PrintList, FormCount> lists{};
    for (int f = 0; f < FormCount; f++) lists[f] = printListFor(*Forms[f]);
    return lists;
}
constexpr std::array<PrintList, FormCount> FormPrintLists = listAll();

// Per entry: how many pages of the registry print it.
constexpr std::array<int, PrintEntryCount + 1> countPages() {
    std::array<int, PrintEntryCount + 1> pages{};
    for (const FormDescriptor *f : Forms)
        for (const FormPage &p : f->pages) pages[entryOf(p)]++;
    return pages;
}
constexpr std::array<int, PrintEntryCount + 1> PagesOfEntry = countPages();

// Per entry: what the page that prints it declares.
constexpr std::array<PrintEntryDef, PrintEntryCount + 1> entryDefs() {
    std::array<PrintEntryDef, PrintEntryCount + 1> defs{};
    for (const FormDescriptor *f : Forms)
        for (const FormPage &p : f->pages) {
            int n = entryOf(p);
            if (n > 0) defs[n] = {p.routine, p.selector, p.flags};
        }
    return defs;
}
constexpr std::array<PrintEntryDef, PrintEntryCount + 1> EntryDefs = entryDefs();

// ---------------------------------------------------------------- the ordering list

constexpr Mismatch rowNames() {
    for (int i = 0; i < ScreenCount; i++) {
        const ScreenRowDef &r = ScreenRowDefs[i];
        if (r.name[5] != 0 || string_view(r.name).size() != 5)
            return disagreement("row name is not 5 characters, blank-padded", "ordering list", r.name);
        if (r.record[5] != 0 || string_view(r.record).size() != 5)
            return disagreement("record name is not 5 characters, blank-padded", r.name, r.record);
        if (rowNamed(r.name) != i) return disagreement("row name is in the ordering list twice", "ordering list", r.name);
    }
    return {};
}
static_assert(agreeWith<rowNames()>());

constexpr Mismatch layoutNames() {
    for (int n = 0; n < LayoutCount; n++) {
        if (LayoutDefs[n].name[0] == 0) return disagreement("layout without a name", "ordering list", "");
        for (int m = 0; m < n; m++)
            if (string_view(LayoutDefs[m].name) == LayoutDefs[n].name)
                return disagreement("layout is in the ordering list twice", "ordering list", LayoutDefs[n].name);
    }
    return {};
}
static_assert(agreeWith<layoutNames()>());

constexpr int timesInFullReturn(string_view layout) {
    int n = 0;
    for (const char *name : FullReturnOrder)
        if (layout == name) n++;
    return n;
}
constexpr bool printedAlone(string_view layout) {
    for (const char *name : PrintedAlone)
        if (layout == name) return true;
    return false;
}
constexpr Mismatch fullReturnOrder() {
    for (const char *name : FullReturnOrder) {
        if (entryOfLayout(name) == 0) return disagreement("full return names an unknown layout", "FullReturnOrder", name);
        if (timesInFullReturn(name) > 1) return disagreement("page is in the full return twice", "FullReturnOrder", name);
        if (printedAlone(name)) return disagreement("page printed alone is in the full return", "FullReturnOrder", name);
    }
    for (const char *name : PrintedAlone)
        if (entryOfLayout(name) == 0) return disagreement("PrintedAlone names an unknown layout", "PrintedAlone", name);
    return {};
}
static_assert(agreeWith<fullReturnOrder()>());

// ---------------------------------------------------------------- rows

constexpr bool validType(char t) { return t == 'H' || t == 'S' || t == 'C' || t == 'O' || t == ' '; }

constexpr Mismatch formRows() {
    for (int f = 0; f < FormCount; f++)
        for (size_t k = 0; k < Forms[f]->rows.size(); k++) {
            const FormRow &r = Forms[f]->rows[k];
            const char *title = Forms[f]->title;
            if (rowNamed(r.name) < 0) return disagreement("row is not in the ordering list", title, r.name);
            const RowPlace &place = RowPlaces[rowNamed(r.name)];
            if (place.form != f || place.row != static_cast<int>(k))
                return disagreement("row is declared twice", title, r.name);
            if (!validType(r.type)) return disagreement("row type is not H, S, C, O or blank", title, r.name);
        }
    for (int i = 0; i < ScreenCount; i++)
        if (RowPlaces[i].form < 0)
            return disagreement("row of the ordering list is declared by no form", "ordering list", ScreenRowDefs[i].name);
    return {};
}
static_assert(agreeWith<formRows()>());

// The later checks look only at rows a form declares (a row declared by no
// form is the check above's).
constexpr bool isDeclared(int i) { return RowPlaces[i].form >= 0; }
constexpr const FormRow &declared(int i) { return Forms[RowPlaces[i].form]->rows[RowPlaces[i].row]; }
constexpr const char *formOfRow(int i) { return isDeclared(i) ? Forms[RowPlaces[i].form]->title : "no form"; }

// The complete calculation finds a record's handler by the rows that edit it.
// (A sanitized build cannot compare two different functions here: there a
// disagreement shows as a comparison that is not a constant expression.)
constexpr Mismatch oneHandlerPerRecord() {
    for (int i = 0; i < ScreenCount; i++) {
        if (unpadded(ScreenRowDefs[i].record).empty() || !isDeclared(i)) continue;
        for (int j = 0; j < i; j++)
            if (isDeclared(j) && string_view(ScreenRowDefs[j].record) == ScreenRowDefs[i].record &&
                declared(j).handler != declared(i).handler)
                return disagreement("rows of one record have different handlers", ScreenRowDefs[i].record,
                                ScreenRowDefs[i].name);
    }
    return {};
}
static_assert(agreeWith<oneHandlerPerRecord()>());

// F1 opens the manual at a screen's place: every screen a return is typed
// into (types S and O), the complete calculation and the setup screens (the
// rows of blank type that have fields) have one, no other screen has.
constexpr Mismatch manualPlaces() {
    for (int i = 0; i < ScreenCount; i++) {
        if (!isDeclared(i)) continue;
        char t = declared(i).type;
        bool setup = t == ' ' && ScreenRowDefs[i].fieldCount > 0;
        bool needs = t == 'S' || t == 'O' || t == 'C' || setup;
        bool has = manualPlaceIndex(ScreenRowDefs[i].name) >= 0;
        if (needs && !has)
            return disagreement("data screen without its place in manage/manual_index.h", formOfRow(i),
                                ScreenRowDefs[i].name);
        if (!needs && has)
            return disagreement("screen of this type has a place in manage/manual_index.h", formOfRow(i),
                                ScreenRowDefs[i].name);
    }
    return {};
}
static_assert(agreeWith<manualPlaces()>());

constexpr Mismatch rowsEditDeclaredRecords() {
    for (int i = 0; i < ScreenCount; i++) {
        if (!isDeclared(i)) continue;
        const FormDescriptor &f = *Forms[RowPlaces[i].form];
        if (f.records.empty()) continue;
        bool declaredRecord = false;
        for (const FormRecord &rec : f.records)
            if (string_view(rec.name) == ScreenRowDefs[i].record) declaredRecord = true;
        if (!declaredRecord) return disagreement("row edits a record its form does not declare", f.title, ScreenRowDefs[i].name);
    }
    for (const FormDescriptor *f : Forms)
        for (const FormRecord &rec : f->records)
            if (rec.name[5] != 0 || string_view(rec.name).size() != 5)
                return disagreement("record name is not 5 characters, blank-padded", f->title, rec.name);
    return {};
}
static_assert(agreeWith<rowsEditDeclaredRecords()>());

// The screen sources: every row with fields is written (no placeholder) with
// the row's number of fields. (The screen compiler already refuses a source
// whose count differs, naming its line.)
constexpr Mismatch sourcesWritten() {
    for (int i = 0; i < ScreenCount; i++) {
        const ScreenRowDef &r = ScreenRowDefs[i];
        const CompiledScreen &c = CompiledScreens[i];
        if (r.fieldCount == 0 && (c.fields != 0 || c.placeholder))
            return disagreement("row without fields has a source with fields", formOfRow(i), r.name);
        if (r.fieldCount > 0 && c.placeholder)
            return disagreement("screen source is still a placeholder", formOfRow(i), r.name);
        if (r.fieldCount > 0 && c.fields != r.fieldCount)
            return disagreement("screen source has another number of fields", formOfRow(i), r.name);
    }
    return {};
}
static_assert(agreeWith<sourcesWritten()>());

// ---------------------------------------------------------------- pages

constexpr int selectorOf(string_view record) {
    for (int i = 0; i < InstanceSelectorCount; i++)
        if (string_view(InstanceSelectorDefs[i].recordName) == record) return i;
    return -1;
}
constexpr bool kindMatches(Selector kind, uint16_t flags) {
    switch (kind) {
    case Selector::Multi: return flags == SEL_MULTI;
    case Selector::Groups: return flags == (SEL_MULTI | SEL_GROUPS);
    case Selector::Person: return flags == SEL_PERSON;
    case Selector::Single: return false;
    }
    return false;
}

// The page's selector record is one of the print command's selectors and
// declared by its form with that selector's kind.
constexpr bool printsItsInstances(const FormDescriptor &f, const FormPage &p) {
    string_view record(p.selector);
    if (record.empty()) return true;
    int s = selectorOf(record);
    if (s < 0) return false;
    for (const FormRecord &rec : f.records)
        if (string_view(rec.name) == record) return kindMatches(rec.selector, InstanceSelectorDefs[s].flags);
    return false;
}

constexpr Mismatch formPages() {
    for (const FormDescriptor *f : Forms) {
        int previous = 0;
        for (const FormPage &p : f->pages) {
            int n = entryOf(p);
            if (n == 0) return disagreement("page names a layout the ordering list does not hold", f->title, p.layout);
            if (PagesOfEntry[n] > 1) return disagreement("page is printed by two forms", f->title, p.layout);
            if (n < previous) return disagreement("pages are not in entry order", f->title, p.layout);
            previous = n;
            if (!CompiledLayouts[n].written) return disagreement("page's layout source is not written", f->title, p.layout);
            if (p.flags & ~(PE_CALC | PE_1040)) return disagreement("page flags are not PE_CALC or PE_1040", f->title, p.layout);
            if (!printsItsInstances(*f, p))
                return disagreement("page's selector record is not a selector the form declares with its kind", f->title,
                                p.layout);
            if (timesInFullReturn(p.layout) != 1 && !printedAlone(p.layout))
                return disagreement("page is in neither FullReturnOrder nor PrintedAlone", f->title, p.layout);
        }
        if (!f->pages.empty() && !f->prints.empty())
            return disagreement("a form with pages prints its own pages only", f->title, f->prints[0]);
        for (const char *layout : f->prints)
            if (entryOfLayout(layout) == 0 || PagesOfEntry[entryOfLayout(layout)] == 0)
                return disagreement("form prints a page no form registers", f->title, layout);
    }
    for (int n = 1; n <= PrintEntryCount; n++)
        if (PagesOfEntry[n] == 0) return disagreement("layout of the ordering list is printed by no form", "ordering list",
                                                   LayoutDefs[n].name);
    return {};
}
static_assert(agreeWith<formPages()>());

// ---------------------------------------------------------------- menus

constexpr int visibleLength(string_view text) {
    int n = 0;
    for (char c : text)
        if (c != '|') n++;
    return n;
}
constexpr char hotLetter(string_view text) {
    size_t bar = text.find('|');
    if (bar == string_view::npos || bar + 1 >= text.size()) return 0;
    char c = text[bar + 1];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

constexpr Mismatch formMenus() {
    for (int f = 0; f < FormCount; f++)
        for (const FormMenuItem &it : Forms[f]->menu) {
            const char *title = Forms[f]->title;
            int row = rowNamed(it.screen);
            if (row < 0 || RowPlaces[row].form != f)
                return disagreement("menu item goes to a screen that is not one of the form's rows", title, it.text);
            if (!hotLetter(it.text)) return disagreement("menu item has no hot letter", title, it.text);
            if (visibleLength(it.text) > MenuMaxWidth)
                return disagreement("menu item is too wide for the screen", title, it.text);
        }
    for (int m = 0; m < FormMenuCount; m++) {
        int items = 0;
        for (int f = 0; f < FormCount; f++)
            for (size_t k = 0; k < Forms[f]->menu.size(); k++) {
                const FormMenuItem &it = Forms[f]->menu[k];
                if (static_cast<int>(it.menu) != m) continue;
                if (++items > MenuMaxItems)
                    return disagreement("pull-down has more items than fit the screen", Forms[f]->title, it.text);
                for (int g = 0; g < FormCount; g++)
                    for (size_t j = 0; j < Forms[g]->menu.size(); j++) {
                        const FormMenuItem &other = Forms[g]->menu[j];
                        if ((g != f || j != k) && other.menu == it.menu && hotLetter(other.text) == hotLetter(it.text))
                            return disagreement("menu items of one pull-down share a hot letter", Forms[f]->title,
                                                it.text);
                    }
            }
    }
    return {};
}
static_assert(agreeWith<formMenus()>());

// ---------------------------------------------------------------- binding

int formIndex(const FormDescriptor &form) {
    for (int f = 0; f < FormCount; f++)
        if (Forms[f] == &form) return f;
    return -1;
}

MenuItem FormMenuItems[FormMenuCount][MenuMaxItems + 1];

// Each form pull-down: the forms' items in the order of their screens,
// found when the program is built.
struct MenuPlacing {
    int count[FormMenuCount] = {};
    const FormMenuItem *items[FormMenuCount][MenuMaxItems] = {};
};
constexpr MenuPlacing placeMenuItems() {
    MenuPlacing placing;
    for (int m = 0; m < FormMenuCount; m++) {
        struct Placed {
            int row = 0;
            const FormMenuItem *item = nullptr;
        };
        Placed placed[MenuMaxItems] = {};
        int n = 0;
        for (const FormDescriptor *f : Forms)
            for (const FormMenuItem &it : f->menu)
                if (static_cast<int>(it.menu) == m && n < MenuMaxItems) placed[n++] = {rowNamed(it.screen), &it};
        std::sort(placed, placed + n, [](const Placed &a, const Placed &b) { return a.row < b.row; });
        placing.count[m] = n;
        for (int k = 0; k < n; k++) placing.items[m][k] = placed[k].item;
    }
    return placing;
}
constexpr MenuPlacing MenuPlaces = placeMenuItems();

void bindFormMenus() {
    for (int m = 0; m < FormMenuCount; m++) {
        int n = MenuPlaces.count[m];
        for (int k = 0; k < n; k++) {
            const FormMenuItem &it = *MenuPlaces.items[m][k];
            FormMenuItems[m][k] = formMenuItem(it.menu, it.text, it.screen, it.help);
        }
        FormMenuItems[m][n] = MenuItem{};
        bindFormMenu(static_cast<FormMenu>(m), FormMenuItems[m]);
    }
}

}  // namespace

const PrintList &printListOf(const FormDescriptor &form) {
    int f = formIndex(form);
    return f >= 0 ? FormPrintLists[f] : NoPrintList;
}

RowDeclaration rowDeclaration(int i) {
    if (i < 0 || i >= ScreenCount || RowPlaces[i].form < 0) return {nullptr, nullptr};
    return {Forms[RowPlaces[i].form], &declared(i)};
}

void bindForms() {
    for (int i = 0; i < ScreenCount; i++) {
        const ScreenRowDef &def = ScreenRowDefs[i];
        const ScreenImageData &data = ScreenImages[i];
        const FormRow &row = declared(i);
        const PrintList &list = FormPrintLists[RowPlaces[i].form];
        ScreenEntry &e = ScreenTable[i];
        e.image = data.image;
        e.fields = data.fields;
        e.handler = row.handler;
        e.printList = listLength(list) > 0 ? &list : nullptr;
        e.type = row.type;
        e.cls = row.cls;
        memcpy(e.name, def.name, sizeof e.name);
        e.lastSelector = 0;
        e.imageSize = data.size;
        e.printCount = static_cast<uint8_t>(listLength(list));
    }
    PrintEntryDef defs[PrintEntryCount + 1];
    std::copy(EntryDefs.begin(), EntryDefs.end(), defs);
    bindPrintEntries(defs);
    bindFormMenus();
}

// The tables are ready before main() and before any test runs.
static const bool FormsBound = (bindForms(), true);
