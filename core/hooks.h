// Hooks through which the upper layers join the lower ones: the return list,
// the complete calculation, printing, the subject index and the return
// header. Each is bound at start-up by the module that provides it; while
// one is null its caller does the least a user expects (the return list
// counts as cancelled, F4 and F8 beep).
#pragma once
#include <cstdint>

struct PrintList;

extern bool (*selectReturn)();  // true when a return was opened
extern void (*runCompleteCalculation)();
extern void (*PrintForms)(const PrintList *list, int mode, char selector);
extern bool (*subjectIndex)();  // true when it moved to another screen
extern void (*saveHeaderIfChanged)();
