// The operations the print routines share. Text positions count from 0; w
// and W are the print work areas, f and F the record in MainRecord.
#include "print/routines.h"

#include <cstdio>
#include <cstring>

#include "display/number.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "recio/records.h"
#include "recio/prefs.h"

// ---------------------------------------------------------------- shared operations

void MarkBox(int k, int j, const char *text) {
    char c = (text ? text : MainRecord.strings)[j];
    WorkText[k] = c == 'Y' ? 'X' : ' ';
}

void MarkPair(int k, int j, const char *text) {
    char c = (text ? text : MainRecord.strings)[j];
    WorkText[k] = c == 'Y' ? 'X' : ' ';
    WorkText[k + 1] = c == 'N' ? 'X' : ' ';
}

void YesNoWord(int k, char c) { memcpy(WorkText + k, c == 'Y' ? "YES" : c == 'N' ? "NO " : "   ", 3); }

void InstanceKey(char key[7], const char *name, char letter) {
    snprintf(key, 7, "%-5.5s%c", name, letter);
}

void PersonHeading(char c) {
    memset(PageHeading + 21, ' ', 55);
    const char *a = HeaderRecord.strings;
    bool spouse = c == 'S';
    memcpy(PageHeading + 10, a + (spouse ? 201 : 190), 11);
    memcpy(PageHeading + 21, a + (spouse ? 370 : 330), 40);
}

void PlaceAmount(int end, const char *prefix, const char *picture, int32_t value) {
    char text[128];
    snprintf(text, sizeof text, "%s%s", prefix, formatPicture(picture, value));
    char cut[128];
    int n = 0;
    for (const char *p = text; *p; p++)
        if (*p != ' ' || n == 0 || cut[n - 1] != ' ') cut[n++] = *p;
    int start = end - n;
    for (int i = 0; i < n; i++)
        if (start + i >= 0 && start + i < WorkTextSize) WorkText[start + i] = cut[i];
}

void PlaceNumber(int k, int value) {
    char text[16];
    snprintf(text, sizeof text, "%2d", value);
    WorkText[k] = static_cast<char>(text[0] | 0x80);
    WorkText[k + 1] = static_cast<char>(text[1] | 0x80);
}
