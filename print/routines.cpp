// The operations the print routines share. Text positions count from 0; w
// and W are the print work areas, f and F the main record of the return
// being printed.
#include "print/routines.h"

#include <cstdio>
#include <cstring>

#include "display/number.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "recio/records.h"
#include "recio/prefs.h"
#include "recio/taxreturn.h"
#include "schema.h"

// ---------------------------------------------------------------- shared operations

void MarkBox(int k, int j, const char *text) {
    char c = (text ? text : PrintingReturn->main->strings)[j];
    WorkText[k] = c == 'Y' ? 'X' : ' ';
}

void MarkPair(int k, int j, const char *text) {
    char c = (text ? text : PrintingReturn->main->strings)[j];
    WorkText[k] = c == 'Y' ? 'X' : ' ';
    WorkText[k + 1] = c == 'N' ? 'X' : ' ';
}

void YesNoWord(int k, char c) { memcpy(WorkText + k, c == 'Y' ? "YES" : c == 'N' ? "NO " : "   ", 3); }

void InstanceKey(char key[7], const char *name, char letter) {
    snprintf(key, 7, "%-5.5s%c", name, letter);
}

void PersonHeading(char c) {
    memset(PageHeading + 21, ' ', 55);
    const char *a = PrintingReturn->header->strings;
    int who = c == 'S' ? person::spouse : person::taxpayer;
    TextField ssn = rec0010::ssn[who], name = rec0010::signed_name[who];
    memcpy(PageHeading + 10, a + ssn.index(), ssn.width);
    memcpy(PageHeading + 21, a + name.index(), name.width);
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
