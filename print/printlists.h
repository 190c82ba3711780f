// The full-return list, in filing order, built from the ordering list's
// FullReturnOrder (core/order.h); the per-form lists are the registry's
// (shell/registry.h). Entry numbers are the layouts' places in the ordering
// list.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/form.h"
#include "core/order.h"

// The entry whose layout is named name, 0 when none is.
constexpr int entryOfLayout(std::string_view name) {
    for (int n = 1; n < LayoutCount; n++)
        if (name == LayoutDefs[n].name) return n;
    return 0;
}

// Number of entries of a list (up to its ending 0).
constexpr int printListLength(const PrintList &list) {
    int n = 0;
    while (n < PrintEntryCount && list.entries[n] != 0) n++;
    return n;
}

// Form 1040, the schedules, the forms in attachment order with every
// instance, the worksheets, the supplemental schedules, the invoice and the
// exception report. (An unknown name or a page named twice is refused by the
// registry's checks, with the name.)
constexpr PrintList fullReturnList() {
    PrintList list = {};
    int n = 0;
    for (const char *name : FullReturnOrder)
        if (n < PrintEntryCount) list.entries[n++] = static_cast<uint8_t>(entryOfLayout(name));
    return list;
}
inline constexpr PrintList FullReturnList = fullReturnList();
