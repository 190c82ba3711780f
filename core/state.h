// Program-wide state: where the user is, whether a return is open, today's
// date text and the operating system's version. Owned by the shell; every
// layer may read it.
#pragma once
#include <cstdint>

extern int16_t CurrentScreen;
extern int32_t ReturnOpen;
extern char CurrentSelector;
extern char TodayText[9];  // "MM/DD/YY", year of the century
extern int DosMajor, DosMinor;

void formatToday(int year, int month, int day);
