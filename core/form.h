// The descriptor of a form: everything the program needs to know about one
// form (or worksheet, or group of screens) beside its screen sources and
// layouts. Each form declares one in its own header; shell/registry.h lists
// them all, and the screen table, the print entries' routines and the
// checks of the fixed tables are built from that list.
#pragma once
#include <cstdint>
#include <span>

#include "core/protocol.h"
#include "core/screentable.h"

// Print entries are numbered 1-39; a list of them in print order ends with 0.
constexpr int PrintEntryCount = 39;
struct PrintList {
    uint8_t entries[PrintEntryCount + 1];
};

// The list of a form whose screens print nothing.
inline constexpr PrintList NoPrintList = {{0}};

// How a record is kept in a return.
enum class Selector : uint8_t {
    Single,  // once, selector blank
    Multi,   // instances A-Z
    Person,  // "T" taxpayer, "S" spouse
    Groups,  // instances A-Z printed three to a page (Schedule E)
};

struct FormRecord {
    char name[6];  // 5 characters, blank-padded, + NUL
    Selector selector;
};

// The handler of every screen-table row whose handler id is screens.
struct FormHandler {
    ScreenHandlerId screens;
    HandlerFn handler;
};

// A printed page: the print entry (its layout is the layout of the same
// number), the layout's source name (checked against the layouts table) and
// the routine that fills the print variables and prints its sections.
struct FormPage {
    uint8_t entry;
    const char *layout;
    void (*routine)(TaxReturn &r);
};

struct FormDescriptor {
    const char *title;
    std::span<const FormRecord> records;
    std::span<const FormHandler> handlers;
    std::span<const FormPage> pages;
    const PrintList &printList;  // what the form's screens print (F4); NoPrintList for nothing
};
