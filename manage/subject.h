// The subject index: 213 subjects, each tied to a screen and a field, listed
// once per keyword in a keyword-in-context list of 603 positions sorted
// without regard to case. F8 and Go > Subject Index open it in the list
// window; typing the start of a word finds it, ENTER goes to the subject's
// screen and field. The tables are compiled from data/subjects/SUBJECTS.idx
// by tools/subjectc.
#pragma once
#include <cstdint>

constexpr int SubjectFormCount = 22;     // entry 0 empty, then "1040", "Sch A", ...
constexpr int SubjectCount = 213;
constexpr int SubjectKeywordCount = 603;
constexpr int SubjectKeyLength = 6;      // characters of the search key
constexpr int KwicWidth = 60;            // the keyword-in-context text of a row

struct SubjectEntry {
    uint8_t screen;  // row of the screen table
    uint8_t field;   // the cursor goes to the first input field after it (0: the usual start)
    uint8_t form;    // index into SubjectFormNames
    const char *text;
};

extern const char SubjectFormNames[SubjectFormCount][7];
extern const SubjectEntry Subjects[SubjectCount];
// Bits 0-9 the subject, bits 10-15 the offset of the keyword in its text.
extern const uint16_t SubjectKeywords[SubjectKeywordCount];
constexpr int keywordSubject(uint16_t position) { return position & 0x3FF; }
constexpr int keywordOffset(uint16_t position) { return position >> 10; }

// The index position to highlight for a typed key (compared without regard
// to case with the text from each keyword on): the first position whose text
// begins with the key, else the one before the first that sorts after it.
int findKeyword(const char *key);

// Index position `position` as a keyword-in-context line of `width`
// characters (and a NUL): the keyword at column width / 2 - 5, and what does
// not fit on one side shown on the other, after ".." when space is short.
void kwicLine(char *buffer, int position, int width);
// The same for any text with its keyword at offset c.
void kwicFormat(char *buffer, const char *text, int c, int width);

// The list window of the index: 1 when a subject was chosen (CurrentScreen
// is then its screen and SubjectIndexField its field), 0 after ESC. The
// first row shown and the highlight are kept for the next opening.
bool subjectIndexList();
extern int SubjectFirstShown, SubjectHighlight;

// Binds the shell's subject index hook (F8) and Go > Subject Index.
void subjectIndexBind();
