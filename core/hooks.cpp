// The hooks of core/hooks.h, null until their modules bind them.
#include "core/hooks.h"

bool (*selectReturn)();
void (*runCompleteCalculation)();
void (*PrintForms)(const PrintList *list, int mode, char selector);
bool (*subjectIndex)();
void (*saveHeaderIfChanged)();
