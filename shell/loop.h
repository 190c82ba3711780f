// The screen loop and its state: what the user is looking at, the BACK and
// recent-screens memories, the key-hint line, and the hooks through which
// later subsystems (return list, calculation, printing, subject index,
// return header) join the loop.
#pragma once
#include <cstdint>

#include "core/form.h"
#include "core/hooks.h"

struct PrintList;

extern char LastClass;
extern uint16_t HintMask;
extern bool ExitRequested;
extern bool ToldNoReturn;
extern const char *const *PendingHint;
extern int PendingHintCount;
extern int HintQuota[2];

struct BackSlot {
    int16_t screen;
    char selector;
};
extern BackSlot BackHistory[2];
extern int BackSlotNumber;
extern int BackFill;

constexpr int RecentLimit = 25;
struct RecentEntry {
    int16_t screen;
    char selector;
    int16_t field;
    int16_t age;
};
extern RecentEntry RecentScreens[RecentLimit];
extern int RecentCount;

// Bits of the key-hint line: which keys it offers.
enum : uint16_t {
    HINT_ALWAYS = 0x01,  // PGUP, PGDN, F8=INDEX, F10=MENU
    HINT_SEARCH = 0x02,  // F2=SEARCH
    HINT_ERASE = 0x04,   // F3=ERASE
    HINT_PRINT = 0x08,   // F4=PRINT
    HINT_FIELDS = 0x10,  // the arrows, TAB and shift-TAB of field movement
    HINT_BACK = 0x40,    // F9=BACK
};
void showKeyHints(uint16_t mask);
void noteBackHistory();
bool goBack();
int16_t recentField();
void noteRecentVisit(int16_t field);
void clearRecent();

void runScreen();
void infoScreenLoop(uint16_t mask);
void runDataScreen();
uint16_t editCurrentField();
bool chooseInstance(bool forced);
bool leaveScreen();
bool eraseRecord();
void shellBindMenuCommands();
void resetShellState();  // a fresh run: no return, first screen, memories empty

// The shell's own screens: the information-screen loop (rows SIGN, DISCL,
// LIC, SUPP) and the exit routine (row EXIT).
uint16_t infoScreenHandler(TaxReturn &, uint16_t event);
uint16_t exitScreenHandler(TaxReturn &, uint16_t event);

inline constexpr FormRow ProgramScreenRows[] = {
    {"SIGN", 'H', ' ', infoScreenHandler}, {"DISCL", 'H', ' ', infoScreenHandler},
    {"LIC", 'H', ' ', infoScreenHandler}, {"SUPP", 'H', ' ', infoScreenHandler},
    {"EXIT", ' ', ' ', exitScreenHandler},
};
inline constexpr FormDescriptor ProgramScreens = {"Program screens", {}, ProgramScreenRows, {}};
