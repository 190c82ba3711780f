// Screen-handler protocol: the event codes a handler receives and the screen
// context it shares with the shell and the field editor. The numbering of the
// events is fixed.
#pragma once
#include <cstdint>

enum : uint16_t {
    EV_OPEN = 0,
    EV_PICK_INSTANCE = 1,
    EV_LOADED = 2,
    EV_RECALC = 3,
    EV_CHECK_FIELD = 4,
    EV_MAY_LEAVE = 5,
    EV_SHOW_FIELD = 7,
    EV_SAVED = 8,
    EV_SHOULD_SAVE = 9,
    EV_MAY_ERASE = 10,
    EV_CALC_BEGIN = 11,
    EV_CALC_INSTANCE = 12,
    EV_CALC_END = 13,
    EV_SETUP_SHOW = 20,
    EV_SETUP_EDIT = 21,
};

// Answers. Most events take 0 for no (refused, not drawn, not saved) and any
// other value for yes; a handler that does not care about an event answers
// ANSWER_YES. EV_OPEN on a data screen answers how the screen's records are
// kept.
enum : uint16_t {
    ANSWER_NO = 0,
    ANSWER_YES = 1,
    OPEN_INSTANCES = 2,     // several instances: F2=SEARCH lists them, a selector is needed
    OPEN_LEAVES_RETURN = 3, // F2=SEARCH saves the screen and leaves this return
};

// A screen handler: the return it works on and one event in, one 16-bit
// answer out.
struct TaxReturn;
using HandlerFn = uint16_t (*)(TaxReturn &r, uint16_t event);

// Context owned by the shell (the field editor's part is in screens/fields.h).
extern char ScreenKey[7];          // record name (5) + selector letter + NUL
extern uint16_t OpenResult;        // the handler's answer to EV_OPEN
extern uint16_t NoRecalcField;     // entry here neither marks modified nor recalculates
extern const char *ErasePrompt;    // question shown by F3
extern HandlerFn CurrentHandler;   // handler of the current data screen
