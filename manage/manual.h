// The manual viewer: the user manual ORVA93.MAN shown in a scrolling window
// (frame columns 5-74, rows 2-21; 18 text rows of 68 columns inside it).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "print/manual_file.h"

struct MenuItem;

// The viewer's window (the list window's manual descriptor) has 18 row lines
// of 68 columns.
constexpr int ManualRows = 18;
constexpr int ManualWidth = 68;

// Cache entry of one row line: the line shown there, where it starts in the
// file, and its state: drawn and current, or to be read again from its
// offset (every entry after the window was left). A line that a scroll moved
// to another row line is found by its number and read again from its offset.
enum : uint8_t { MR_CURRENT = 0, MR_REREAD = 255 };
struct ManualRow {
    int32_t line;
    uint32_t offset;
    uint8_t state;
};

// Viewer state, kept for the whole run.
extern ManualReader ManualFile;
extern ManualRow ManualRowCache[ManualRows];
extern int32_t ManualLastLine;   // N - 1 from the manual's first line; -1 when empty
extern int32_t ManualFirstShown; // remembered between viewings
extern int32_t ManualNextLine;   // the line the reader returns next, at readerTell

// A heading of the manual: a line underlined by the next one, which holds
// only "=" (a chapter) or only "-" (a section) and is as long as it.
struct ManualHeading {
    int32_t line;
    bool chapter;
    std::string text;
};
// The headings in the order of the manual, found once per opened manual.
const std::vector<ManualHeading> &manualHeadings();

// Search state: the phrase last searched for and where it was found (the
// line, -1 when none is shown, and the columns of the match in it).
extern std::string ManualPhrase;
extern int32_t ManualMatchLine;
extern int ManualMatchColumn, ManualMatchLength;

// Shows the manual until ESC or a click outside the window. A manual that
// cannot be opened gives "CAN'T OPEN MANUAL FILE "ORVA93.MAN"" and nothing
// else; the next call tries again. Besides the moves of the list window:
// "/" asks for a phrase and finds it from the window's first line on, N
// finds the next line that holds it (both go round from the end to the
// start), C lists the chapters and sections to jump to.
void viewManual();

// The viewer opened at the section with that heading: at the line that
// begins with paragraph within it when that line would stand in the lower
// half of the window, else at the heading. Without such a heading the
// viewer opens where it was left.
void viewManualAt(const char *heading, const char *paragraph);
// The manual's section for the screen named (F1), as the table of
// manage/manual_index.h gives it; false when the screen has none.
bool viewManualFor(const char *screenName);
bool hasManualPlace(const char *screenName);
uint16_t viewManualCommand(const MenuItem &item);  // About > View Manual on Screen; answers 0

// Closes the manual and forgets the remembered position (a fresh start).
void manualForget();

// Binds the menu's View Manual and Print Manual commands.
void manualBind();
