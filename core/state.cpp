// Program-wide state and today's date text.
#include "core/state.h"

#include <cstdio>

int16_t CurrentScreen;
int32_t ReturnOpen;
char CurrentSelector = ' ';
int16_t SubjectIndexField;
char TodayText[9];
int DosMajor = 5, DosMinor = 0;

void formatToday(int year, int month, int day) {
    // The year of the century keeps the text 8 characters long after 1999.
    unsigned m = static_cast<unsigned>(month) % 100, d = static_cast<unsigned>(day) % 100;
    unsigned y = static_cast<unsigned>((year % 100 + 100) % 100);
    snprintf(TodayText, sizeof TodayText, "%02u/%02u/%02u", m, d, y);
}
