// The screen table: the 109 rows built from the constant row table and the
// compiled images, the binding of every row to its handler, and findScreen.
// Rows are indexed 0-108 in PGUP/PGDN order.
#include "shell/screentable.h"

#include <cstdio>
#include <cstring>

#include "forms/f1040.h"
#include "manage/tpi.h"
#include "print/printlists.h"
#include "shell/shell.h"
#include "worksheets/w2.h"

// Builds the run-time screen array by joining three constant sources: the row specs, the compiled
// images and the handler bindings. Two compile-time checks prove the bindings and row specs sound
// first, so the build step can index and copy without testing anything. The rows are filled once,
// during start-up. Lookups by name then answer through the shared CurrentScreen, not through a
// returned row.
uint16_t handlerNone(uint16_t) { return 1; }

namespace {

// One handler per ScreenHandlerId, in the enum's order (checked below). A
// form replaces handlerNone in its line with its own handler.
struct HandlerBinding {
    ScreenHandlerId id;
    HandlerFn handler;
};

constexpr HandlerBinding HandlerBindings[SH_COUNT] = {
    {SH_INFO, infoScreenHandler},
    {SH_COLOR, handlerNone},
    {SH_PRINTER, handlerNone},
    {SH_ORDER, handlerNone},
    {SH_PREPARER, handlerNone},
    {SH_W2, w2Handler},
    {SH_W2_SUMMARY, w2TotalsHandler},
    {SH_OTHER_INCOME, handlerNone},
    {SH_EIC, handlerNone},
    {SH_PENSION, handlerNone},
    {SH_SOCIAL_SEC, handlerNone},
    {SH_IRA, handlerNone},
    {SH_TPI, tpiHandler},
    {SH_1040_FRONT, f1040FrontHandler},
    {SH_1040_BACK, f1040BackHandler},
    {SH_SCHED_A, handlerNone},
    {SH_SCHED_B_INT, handlerNone},
    {SH_SCHED_B_DIV, handlerNone},
    {SH_SCHED_B_3, handlerNone},
    {SH_SCHED_C, handlerNone},
    {SH_SCHED_D_SHORT, handlerNone},
    {SH_SCHED_D_LONG, handlerNone},
    {SH_SCHED_D_SUM, handlerNone},
    {SH_SCHED_D_WS, handlerNone},
    {SH_SCHED_E_E010, handlerNone},
    {SH_SCHED_E_E020, handlerNone},
    {SH_SCHED_E_E030, handlerNone},
    {SH_SCHED_E_E040, handlerNone},
    {SH_SCHED_E_E050, handlerNone},
    {SH_SCHED_F, handlerNone},
    {SH_SCHED_R, handlerNone},
    {SH_SCHED_SE, handlerNone},
    {SH_2106, handlerNone},
    {SH_2119, handlerNone},
    {SH_2441, handlerNone},
    {SH_3903, handlerNone},
    {SH_4137, handlerNone},
    {SH_4562_A, handlerNone},
    {SH_4562_B, handlerNone},
    {SH_4562_C, handlerNone},
    {SH_6251, handlerNone},
    {SH_8606, handlerNone},
    {SH_8615, handlerNone},
    {SH_8829, handlerNone},
    {SH_SUPP_SCHED, handlerNone},
    {SH_INVOICE, handlerNone},
    {SH_CALC, handlerNone},
    {SH_EXIT, exitScreenHandler},
};

// A missing line shifts the later ones: without the SH_PRINTER line, index 2 would hold SH_ORDER,
// whose value is 3, and the build stops. Lines missing at the end leave zeroed entries, whose id 0
// no longer equals their index.
constexpr bool bindingsInOrder() {
    for (int i = 0; i < SH_COUNT; i++)
        if (HandlerBindings[i].id != i) return false;
    return true;
}
static_assert(bindingsInOrder(), "one handler binding per ScreenHandlerId, in order");

constexpr bool rowsWellFormed() {
    int total = 0;
    for (const ScreenRowSpec &r : ScreenRowSpecs) {
        // The handler bound keeps the HandlerBindings lookup in buildScreenTable inside its array,
        // and the zero at index 5 ends the name that is copied there.
        if (r.name[5] != 0 || r.record[5] != 0 || r.handler >= SH_COUNT || r.fieldCount > 87) return false;
        total += r.fieldCount;
    }
    // The sum catches a field count mistyped within the allowed range, so adding or removing
    // fields means changing this number too.
    return total == 2083;
}
static_assert(rowsWellFormed(), "row names and record names are 5 characters; 2,083 fields in all");

}  // namespace

// All zeros until buildScreenTable has run, so a static initialiser in another source file must
// not rely on these rows.
ScreenEntry ScreenTable[ScreenCount];

// Runs during static initialisation; the images are constant data and are
// ready before any dynamic initialiser runs.
static bool buildScreenTable() {
    for (int i = 0; i < ScreenCount; i++) {
        const ScreenRowSpec &spec = ScreenRowSpecs[i];
        const ScreenImageData &data = ScreenImages[i];
        ScreenEntry &e = ScreenTable[i];
        e.image = data.image;
        e.fields = data.fields;
        // The id serves directly as the array index, which is valid only because bindingsInOrder
        // holds.
        e.handler = HandlerBindings[spec.handler].handler;
        e.printList = screenPrintList(spec.handler);
        e.type = spec.type;
        e.cls = spec.cls;
        memcpy(e.name, spec.name, sizeof e.name);
        e.lastSelector = 0;
        e.imageSize = data.size;
        e.printCount = spec.printCount;
    }
    return true;
}
// The value is never read; the variable exists to make the call happen.
static const bool ScreenTableBuilt = buildScreenTable();

void clearLastSelectors() {
    for (ScreenEntry &e : ScreenTable) e.lastSelector = 0;
}

bool findScreen(const char *name) {
    if (name == nullptr) return false;
    char key[6];
    // Pads or cuts to exactly five characters, as the rows are stored: "W2" becomes "W2" and three
    // blanks, "ABCDEFG" becomes "ABCDE".
    snprintf(key, sizeof key, "%-5.5s", name);
    for (int i = 0; i < ScreenCount; i++)
        if (memcmp(ScreenTable[i].name, key, 5) == 0) {
            // The first match wins; when nothing matches, CurrentScreen keeps its old value.
            CurrentScreen = static_cast<int16_t>(i);
            return true;
        }
    return false;
}
