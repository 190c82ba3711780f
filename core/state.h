// Program-wide state: where the user is, whether a return is open, today's
// date text and the operating system's version. Owned by the shell; every
// layer may read it.
#pragma once
#include <cstdint>

extern int16_t CurrentScreen;
extern int32_t ReturnOpen;
extern char CurrentSelector;
// One-shot cursor position left by the subject index: the cursor goes to the
// first input field after this field number when the next screen opens.
extern int16_t SubjectIndexField;
extern char TodayText[9];  // "MM/DD/YY", year of the century
extern int DosMajor, DosMinor;

void formatToday(int year, int month, int day);
