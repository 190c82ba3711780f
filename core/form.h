// The descriptor of a form: everything the program needs to know about one
// form (or worksheet, or group of screens) beside its screen sources and
// layouts. Each form declares one in its own header; shell/registry.h lists
// them all, and the screen table, the print entries, the print lists and the
// form menus are built from that list and the ordering list (core/order.h).
#pragma once
#include <cstdint>
#include <span>

#include "core/order.h"
#include "core/protocol.h"
#include "core/screentable.h"

// Print entries are numbered 1 .. PrintEntryCount (the layouts of the
// ordering list); a list of them in print order ends with 0.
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

// A screen row of the form: its name in the ordering list (trailing blanks
// optional), how the shell runs it ('H', 'S', 'C', 'O' or ' '), its class
// letter (' ' for screens without records) and its handler. Rows that edit
// one record share one handler.
struct FormRow {
    const char *name;
    char type;
    char cls;
    HandlerFn handler;
};

// Flags of a printed page.
enum : uint8_t {
    PE_CALC = 0x01,      // printing needs a completed calculation
    PE_1040 = 0x02,      // a Form 1040 page: graphic, proof and data-only printing apply
    PE_FOLLOWER = 0x04,  // set while the job list is built: printed with the entry before it
};

// A printed page: its layout's name in the ordering list (whose place there
// is the page's entry number), its flags (PE_CALC, PE_1040), the record whose
// stored instances it prints once each ("" for a page printed once; a
// record of the print command's instance selectors, declared by the form
// with the selector's kind) and the routine that fills the print variables
// and prints its sections.
struct FormPage {
    const char *layout;
    uint8_t flags;
    const char *selector;
    void (*routine)(TaxReturn &r);
};

// The pull-downs whose items are the forms' own.
enum class FormMenu : uint8_t { Form1040, Schedules, Forms, Worksheets };
constexpr int FormMenuCount = 4;

// An item of a form pull-down: text with "|" before its hot letter, the
// screen it goes to (one of the form's rows). The items of a pull-down are
// in the order of their screens. help: the F1 lines when they are not the
// pull-down's own.
struct FormMenuItem {
    FormMenu menu;
    const char *text;
    const char *screen;
    std::span<const char *const> help = {};
};

struct FormDescriptor {
    const char *title;
    std::span<const FormRecord> records;
    std::span<const FormRow> rows;
    std::span<const FormPage> pages;  // in entry order; what the form's screens print (F4)
    std::span<const FormMenuItem> menu = {};
    // A form without pages of its own whose screens print pages of another
    // form: their layout names (the taxpayer screen prints Form 1040).
    std::span<const char *const> prints = {};
};
