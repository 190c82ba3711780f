// The subject index in the list window: the keyword-in-context rows, the
// search key typed under the list, and ENTER to the subject's screen and
// field. Screen rows 0-24 and columns 0-79; index positions from 0.
#include "manage/subject.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/hooks.h"
#include "core/state.h"
#include "display/display.h"
#include "display/keys.h"
#include "display/menu.h"
#include "manage/listwin.h"

int SubjectFirstShown, SubjectHighlight;

namespace {

char upperOf(char c) { return static_cast<char>(toupper(static_cast<unsigned char>(c))); }

// The text from a position's keyword on.
const char *keywordText(int position) {
    uint16_t p = SubjectKeywords[position];
    return Subjects[keywordSubject(p)].text + keywordOffset(p);
}

// The first k characters of text against key (k = the key's length),
// without regard to case: < 0, 0 or > 0. A text shorter than the key sorts
// before it.
int compareKey(const char *text, const char *key) {
    for (int i = 0; key[i]; i++) {
        char a = upperOf(text[i]), b = upperOf(key[i]);
        if (a != b) return static_cast<unsigned char>(a) < static_cast<unsigned char>(b) ? -1 : 1;
        if (!text[i]) return -1;
    }
    return 0;
}

void drawSubjectRow(const ListWindow &w, int index, int line, bool highlighted) {
    const SubjectEntry &s = Subjects[keywordSubject(SubjectKeywords[index])];
    char kwic[KwicWidth + 1];
    kwicLine(kwic, index, KwicWidth);
    char row[80];
    snprintf(row, sizeof row, "%-6.6s %s", SubjectFormNames[s.form], kwic);
    listPutRow(w, line, highlighted, row);
}

// The search key as typed, after the prompt under the list.
void showKey(const ListWindow &w, const char *key) {
    int col = w.boxLeft + 1 + static_cast<int>(strlen(w.prompt));
    uint8_t saved = CurrentAttr;
    CurrentAttr = w.normalAttr;
    putPadded(col, w.listBottom + 1, key, SubjectKeyLength);
    CurrentAttr = saved;
    setCursor(col + static_cast<int>(strlen(key)), w.listBottom + 1);
}

// Highlights the position found for the key, three rows below the top.
void showFound(ListWindow &w, const char *key) {
    ListHighlight = findKeyword(key);
    ListFirst = ListHighlight - 3 < 0 ? 0 : ListHighlight - 3;
    ListLastShown = ListFirst + ListLines - 1;
    if (ListLastShown > ListLastIndex) {
        ListLastShown = ListLastIndex;
        ListFirst = ListLastIndex - ListLines + 1 < 0 ? 0 : ListLastIndex - ListLines + 1;
    }
    listRedraw(w);
}

uint16_t subjectIndexCommand(const MenuItem &) { return subjectIndexList() ? 1 : 0; }

}  // namespace

int findKeyword(const char *key) {
    int i = 0;
    while (i < SubjectKeywordCount && compareKey(keywordText(i), key) < 0) i++;
    if (i == SubjectKeywordCount) return SubjectKeywordCount - 1;
    if (compareKey(keywordText(i), key) == 0) return i;
    return i > 0 ? i - 1 : 0;
}

void kwicLine(char *buffer, int position, int width) {
    uint16_t p = SubjectKeywords[position];
    kwicFormat(buffer, Subjects[keywordSubject(p)].text, keywordOffset(p), width);
}

// The keyword stands at column K; what does not fit on one side goes to the
// other, cut at word ends (a blank), so that no word is split: a word is cut
// only when the text has no blank where it must be cut.
void kwicFormat(char *buffer, const char *t, int c, int width) {
    const int n = static_cast<int>(strlen(t));
    const int K = width / 2 - 5, R = width - K;
    memset(buffer, ' ', static_cast<size_t>(width));
    buffer[width] = 0;
    auto put = [&](int column, const char *s, int count) {
        for (int i = 0; i < count && column + i < width; i++)
            if (column + i >= 0) buffer[column + i] = s[i];
    };
    auto wordStart = [&](int i) { return i == 0 || t[i - 1] == ' '; };
    int d = K - c;
    if (d < 0) {
        // Cut off at the left: the line starts with the first word that
        // begins at column 0 or later, and the words before it stand at the
        // right end, after ".." when only the last of them fit.
        int e = -d, s = e;
        while (s < c && !wordStart(s)) s++;
        if (!wordStart(s)) s = e;
        put(d + s, t + s, n - s);
        int moved = s;
        while (moved > 0 && t[moved - 1] == ' ') moved--;
        const int room = R - (n - c) - 4;
        if (moved <= room) {
            put(width - moved, t, moved);
        } else if (room >= 0) {
            int from = moved - room;
            while (from < moved && !wordStart(from)) from++;
            if (from >= moved) from = moved - room;
            int len = moved - from;
            put(width - len, t + from, len);
            put(width - len - (len < room ? 3 : 2), "..", 2);
        }
        return;
    }
    if (n - c <= R) {
        put(d, t, n);
        return;
    }
    // Too long at the right: the line ends with the last word that fits,
    // and the words after it stand at the left end, with ".." when only the
    // first of them fit.
    int cut = c + R;
    while (cut > c && t[cut] != ' ') cut--;
    if (cut == c) cut = c + R;
    put(d, t, cut);
    int rest = cut;
    while (rest < n && t[rest] == ' ') rest++;
    const int len = n - rest, room = d - 4;
    if (len <= room) {
        put(0, t + rest, len);
    } else if (room >= 0) {
        int take = room;
        while (take > 0 && t[rest + take] != ' ') take--;
        if (take == 0) take = room;
        put(0, t + rest, take);
        put(take < room ? take + 1 : take, "..", 2);
    }
}

bool subjectIndexList() {
    ListWindow &w = SubjectListWindow;
    w.data = Subjects;
    w.rowCount = SubjectKeywordCount;
    w.drawRow = drawSubjectRow;
    openList(w, SubjectFirstShown, SubjectHighlight);
    char key[SubjectKeyLength + 1] = "";
    showKey(w, key);
    bool chosen = false;
    for (;;) {
        if (listStep(w)) continue;
        uint16_t k = LastKey;
        if (k == K_ENTER) {
            const SubjectEntry &s = Subjects[keywordSubject(SubjectKeywords[ListHighlight])];
            CurrentScreen = s.screen;
            SubjectIndexField = s.field;
            chosen = true;
            break;
        }
        if (k == K_ESC) break;
        char c = k < 128 ? upperOf(static_cast<char>(k)) : 0;
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            size_t len = strlen(key);
            if (len < SubjectKeyLength) {
                key[len] = c;
                key[len + 1] = 0;
                showKey(w, key);
            }
            showFound(w, key);
            continue;
        }
        if (k == K_BACKSPACE && key[0]) {
            key[strlen(key) - 1] = 0;
            showKey(w, key);
            continue;
        }
        if (k != K_BACKSPACE) beep();
    }
    SubjectFirstShown = ListFirst;
    SubjectHighlight = ListHighlight;
    closeList(w);
    return chosen;
}

void subjectIndexBind() {
    SubjectFirstShown = SubjectHighlight = 0;  // a run starts at the top of the index
    subjectIndex = subjectIndexList;
    MenuCommands[MC_SUBJECT_INDEX] = subjectIndexCommand;
}
