// Binding the registered forms into the screen table and the print entries,
// and the compile-time checks that keep the registry, the fixed tables and
// the compiled sources in agreement. A form that breaks one stops the build
// here with the check's message.
#include "shell/registry.h"

#include <cstring>
#include <string_view>

#include "layout_counts.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/printlists.h"
#include "screen_counts.h"

namespace {

// ---------------------------------------------------------------- lookups

// Lookups answer indexes, not pointers: a constant expression may not
// compare an object's address with null in a sanitized build.
constexpr int FormCount = sizeof Forms / sizeof Forms[0];

// The registry index of the form that binds id, or -1.
constexpr int formOfHandler(ScreenHandlerId id) {
    for (int i = 0; i < FormCount; i++)
        for (const FormHandler &h : Forms[i]->handlers)
            if (h.screens == id) return i;
    return -1;
}

HandlerFn registeredHandler(ScreenHandlerId id) {
    for (const FormDescriptor *f : Forms)
        for (const FormHandler &h : f->handlers)
            if (h.screens == id) return h.handler;
    return nullptr;
}

constexpr int listLength(const PrintList &list) {
    int n = 0;
    while (n < PrintEntryCount && list.entries[n] != 0) n++;
    return n;
}

constexpr bool listHolds(const PrintList &list, int entry) {
    for (int k = 0; k < listLength(list); k++)
        if (list.entries[k] == entry) return true;
    return false;
}

// ---------------------------------------------------------------- checks

constexpr bool eachHandlerIdOnce() {
    for (int id = 0; id < SH_COUNT; id++) {
        int n = 0;
        for (const FormDescriptor *f : Forms)
            for (const FormHandler &h : f->handlers)
                if (h.screens == id) n++;
        if (n > 1) return false;
    }
    return true;
}
static_assert(eachHandlerIdOnce(), "a handler id is bound by one form only");

constexpr bool eachEntryOnce() {
    for (int e = 1; e <= PrintEntryCount; e++) {
        int n = 0;
        for (const FormDescriptor *f : Forms)
            for (const FormPage &p : f->pages)
                if (p.entry == e) n++;
        if (n > 1) return false;
    }
    return true;
}
static_assert(eachEntryOnce(), "a print entry is printed by one form only");

constexpr bool pagesNameTheirLayouts() {
    for (const FormDescriptor *f : Forms)
        for (const FormPage &p : f->pages) {
            if (p.entry < 1 || p.entry > PrintEntryCount) return false;
            if (std::string_view(p.layout) != std::string_view(LayoutDefs[p.entry].name)) return false;
            if (!CompiledLayouts[p.entry].written) return false;
        }
    return true;
}
static_assert(pagesNameTheirLayouts(), "each page names the layout of its entry number, and that layout is written");

// A form's print list is its own pages in order; a form without pages may
// print another form's list (TPI prints Form 1040), whose pages must then
// all be registered.
constexpr bool pageRegistered(int entry) {
    for (const FormDescriptor *f : Forms)
        for (const FormPage &p : f->pages)
            if (p.entry == entry) return true;
    return false;
}
constexpr bool listsAreThePages() {
    for (const FormDescriptor *f : Forms) {
        if (!f->pages.empty()) {
            if (listLength(f->printList) != static_cast<int>(f->pages.size())) return false;
            for (size_t k = 0; k < f->pages.size(); k++)
                if (f->printList.entries[k] != f->pages[k].entry) return false;
        } else {
            for (int k = 0; k < listLength(f->printList); k++)
                if (!pageRegistered(f->printList.entries[k])) return false;
        }
    }
    return true;
}
static_assert(listsAreThePages(), "a form's print list holds exactly its pages, in order");

constexpr bool pagesInTheFullReturn() {
    for (const FormDescriptor *f : Forms)
        for (const FormPage &p : f->pages)
            if (p.entry != 1 && !listHolds(FullReturnList, p.entry)) return false;
    return true;
}
static_assert(pagesInTheFullReturn(), "every page but the order form prints with the full return");

// Rows: a registered row prints as many pages as the row counts, and edits
// a record its form declares.
constexpr bool rowsMatchTheirForms() {
    for (const ScreenRowDef &r : ScreenRowDefs) {
        int form = formOfHandler(r.handler);
        if (form < 0) continue;
        if (listLength(Forms[form]->printList) != r.printCount) return false;
        if (Forms[form]->records.empty()) continue;
        bool declared = false;
        for (const FormRecord &rec : Forms[form]->records)
            if (std::string_view(rec.name, 5) == std::string_view(r.record, 5)) declared = true;
        if (!declared) return false;
    }
    return true;
}
static_assert(rowsMatchTheirForms(), "a form's rows print its list's pages and edit records the form declares");

constexpr bool recordNamesPadded() {
    for (const FormDescriptor *f : Forms)
        for (const FormRecord &rec : f->records)
            if (rec.name[5] != 0 || std::string_view(rec.name).size() != 5) return false;
    return true;
}
static_assert(recordNamesPadded(), "record names are 5 characters, blank-padded");

// A page printed once per stored instance belongs to a form that declares
// that record with the selector's kind (letters A-Z, three to a page, or
// taxpayer and spouse).
constexpr int selectorOf(std::string_view record) {
    for (int i = 0; i < InstanceSelectorCount; i++)
        if (std::string_view(InstanceSelectorDefs[i].recordName) == record) return i;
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
constexpr bool pagesPrintTheirInstances() {
    for (const FormDescriptor *f : Forms)
        for (const FormPage &p : f->pages) {
            std::string_view record(PrintEntryDefs[p.entry].selectorRecord);
            if (record.empty()) continue;
            bool declared = false;
            for (const FormRecord &rec : f->records)
                if (std::string_view(rec.name) == record) {
                    int s = selectorOf(record);
                    if (s < 0 || !kindMatches(rec.selector, InstanceSelectorDefs[s].flags)) return false;
                    declared = true;
                }
            if (!declared) return false;
        }
    return true;
}
static_assert(pagesPrintTheirInstances(),
              "a page printed per instance belongs to the form of that record, declared with the selector's kind");

// The screen sources: a row with fields is written exactly when its form is
// registered, and then holds the row's number of fields. (The screen
// compiler already refuses a source whose count differs, naming its line.)
constexpr bool sourcesMatchRegistry() {
    for (int i = 0; i < ScreenCount; i++) {
        const ScreenRowDef &r = ScreenRowDefs[i];
        const CompiledScreen &c = CompiledScreens[i];
        bool registered = formOfHandler(r.handler) >= 0;
        if (r.fieldCount == 0) {
            if (c.fields != 0 || c.placeholder) return false;
            continue;
        }
        if (c.placeholder == registered) return false;
        if (!c.placeholder && c.fields != r.fieldCount) return false;
    }
    return true;
}
static_assert(sourcesMatchRegistry(),
              "a screen with fields is written (not a placeholder) exactly when its form is registered");

// The fixed figures of the screen table.
constexpr bool screenTableFigures() {
    int total = 0, most = 0;
    for (const ScreenRowDef &r : ScreenRowDefs) {
        if (r.name[5] != 0 || r.record[5] != 0 || r.handler >= SH_COUNT) return false;
        total += r.fieldCount;
        if (r.fieldCount > most) most = r.fieldCount;
    }
    return total == 2083 && most == 87;
}
static_assert(screenTableFigures(), "row and record names are 5 characters; 2,083 fields in all, at most 87");

}  // namespace

void bindForms() {
    for (int i = 0; i < ScreenCount; i++) {
        const ScreenRowDef &def = ScreenRowDefs[i];
        const ScreenImageData &data = ScreenImages[i];
        int form = formOfHandler(def.handler);
        HandlerFn handler = registeredHandler(def.handler);
        ScreenEntry &e = ScreenTable[i];
        e.image = data.image;
        e.fields = data.fields;
        e.handler = handler ? handler : handlerNone;
        const PrintList *list = form >= 0 ? &Forms[form]->printList : nullptr;
        e.printList = list && listLength(*list) > 0 ? list : nullptr;
        e.type = def.type;
        e.cls = def.cls;
        memcpy(e.name, def.name, sizeof e.name);
        e.lastSelector = 0;
        e.imageSize = data.size;
        e.printCount = def.printCount;
    }
    void (*routines[PrintEntryCount + 1])(TaxReturn &) = {};
    for (const FormDescriptor *f : Forms)
        for (const FormPage &p : f->pages) routines[p.entry] = p.routine;
    bindPrintEntries(routines);
}

// The tables are ready before main() and before any test runs.
static const bool FormsBound = (bindForms(), true);
