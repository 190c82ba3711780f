// The screen loop and its state: what the user is looking at, the BACK and
// recent-screens memories, the key-hint line, and the hooks through which
// later subsystems (return list, calculation, printing, subject index,
// return header) join the loop.
#pragma once
#include <cstdint>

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

// One-shot cursor position left by the subject index: the cursor goes to the
// first input field after this field number when the screen opens.
extern int16_t SubjectIndexField;

// Bound by later subsystems; while one is null the loop does the least a
// user expects (the return list counts as cancelled, F4 and F8 beep).
extern bool (*selectReturn)();  // true when a return was opened
extern void (*runCompleteCalculation)();
extern void (*PrintForms)(const PrintList *list, int mode, char selector);
extern bool (*subjectIndex)();  // true when it moved to another screen
extern void (*saveHeaderIfChanged)();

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
