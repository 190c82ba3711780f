// Print layouts: the byte code every printed page is written in, the table of
// the program's layouts (shared with the layout compiler, tools/layoutc), and
// the interpreter that turns a layout's lines into lines of 81 character cells.
// Columns count from 0; text positions of the print variables count from 0.
#pragma once
#include <cstdint>

#include "core/order.h"

// ---------------------------------------------------------------------------
// The byte code. A layout is a sequence of lines; each line is a sequence of
// codes ended by a NUL byte, and a line whose first byte is 0x7F ends the
// layout. Every code and operand byte is a printable 7-bit character: each
// count, width and offset operand is stored as its value plus 32 (so '!' is
// 1, '4' is 20 and '~' is 94, the largest operand). These bytes are the
// program's data format and must not change.
//
// | code          | operands                | effect                                   |
// |---------------|-------------------------|------------------------------------------|
// | '$'           | count n, n characters   | literal text at the column (dataOnly:    |
// |               |                         | the column only advances by n)           |
// | ' ' '*' '.'   | count n                 | n copies of the code character (blank    |
// |               |                         | run, asterisks, dot leader); dataOnly:   |
// |               |                         | the column only advances                 |
// | '#'           | count n, n characters   | sets the picture of the following        |
// |               |                         | numbers (at most 44 characters); its     |
// |               |                         | first '-' becomes '>'; prints nothing    |
// | 'a' ... 'z'   | width w, offset o       | w characters of text variable a..z from  |
// |               |                         | position o                               |
// | 'A' ... 'Z'   | offset o                | number o of numeric variable A..Z,       |
// |               |                         | formatted with the current picture       |
// | '+'           | count k                 | adds 64 x k to the offset of the next    |
// |               |                         | variable only                            |
// | '@'           | -                       | the next number prints even when zero    |
// | '^'           | -                       | the next text variable prints without    |
// |               |                         | emphasis and underline                   |
// | '|'           | -                       | this line is the last of its section     |
// | anything else | -                       | fatal "Invalid Print Code: %d"           |
//
// Worked example, line 7 of Form 1040 page 1 (then a NUL):
//   $QI    7  Wages, salaries, tips, etc. (Form(s) W-2).&w#4$#.. #+#,###,##0.-F!
//   "$Q" + 49 characters  the caption, columns 0-48 ('Q' is 81, 81 - 32 = 49)
//   ".&"                  6 dots, columns 49-54
//   "w#4"                 w[20..22] (width '#' = 3, offset '4' = 20), columns 55-57
//   "$#.. "               the three characters ".. ", columns 58-60
//   "#+#,###,##0.-"       picture "#,###,##0.-" (11 characters), used as "#,###,##0.>"
//   "F!"                  F[1] through that picture, columns 61-71
// With w[20..22] = "..." and F[1] = -1234 the line reads, in 72 columns,
//   I    7  Wages, salaries, tips, etc. (Form(s) W-2)...........    (1,234.)
// where the dots of w and the number carry emphasis, all but the number's last
// cell carry underline, and the literal text carries no attribute.
//
// Section-offset table: 16-bit offsets counted from the layout start; section
// n (n >= 1) starts at the offset at index n - 1, section 0 at the start.

constexpr uint8_t LayoutEndMark = 0x7F;  // first byte of the line that ends a layout
constexpr int OperandBias = 32;           // stored operand = value + 32
constexpr int OperandMax = 94;            // '~' - 32; larger offsets use '+'
constexpr int BankSize = 64;              // '+' k adds 64 x k
constexpr int LayoutPictureMax = 44;      // characters of a '#' picture
constexpr int LayoutColumns = 80;         // columns of a printed line
static_assert(OperandBias + OperandMax == '~', "operands stay printable");

// ---------------------------------------------------------------------------
// Print variables: each letter is bound to one storage area while a routine
// prints; lower case names text (one byte per character), upper case numbers
// (32-bit signed). The sizes are the readable extent of each area: a record's
// text area without its closing NUL. The compiler checks every reference of a
// layout against them; the interpreter reads past them nothing but blanks.
//
// | letter | area                                                    | text | numbers |
// |--------|---------------------------------------------------------|------|---------|
// | a / A  | the return header record "0010"                          |  512 |   310   |
// | f / F  | main, into which routines read the form's record        | 1000 |   200   |
// | g / G  | second (second property of a Schedule E page)           | 1000 |   200   |
// | h / H  | third (third property of a Schedule E page)             | 1000 |   200   |
// | d      | the text of the preparer record (Preparer.text)         |  175 |    -    |
// | n      | PageHeading: 10-20 social security number, 21-75 name   |   76 |    -    |
// | w / W  | the print work areas WorkText and WorkNumbers           |  200 |   128   |
struct VariableArea {
    char letter;      // lower case
    int textSize;     // characters of the text variable
    int numberCount;  // numbers of the upper-case variable; 0 when unbound
};
inline constexpr VariableArea VariableAreas[] = {
    {'a', 512, 310}, {'f', 1000, 200}, {'g', 1000, 200}, {'h', 1000, 200},
    {'d', 175, 0},   {'n', 76, 0},     {'w', 200, 128},
};
constexpr int VariableAreaCount = sizeof VariableAreas / sizeof VariableAreas[0];

// The area of a variable letter (either case); null when the letter is unbound.
constexpr const VariableArea *variableArea(char letter) {
    char lower = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
    for (const VariableArea &v : VariableAreas)
        if (v.letter == lower) return (letter >= 'A' && letter <= 'Z' && v.numberCount == 0) ? nullptr : &v;
    return nullptr;
}

// The return being printed: a, f, g and h are its header and its main,
// second and third buffers (the print command's own while it runs).
struct TaxReturn;
extern const TaxReturn *PrintingReturn;

constexpr int WorkTextSize = 200, WorkNumberCount = 128, PageHeadingSize = 76;

// The work areas and the page heading (variables w, W and n).
extern char WorkText[WorkTextSize];
extern int32_t WorkNumbers[WorkNumberCount];
extern char PageHeading[PageHeadingSize];

// Before every job: WorkText all blanks, WorkNumbers all zero, PageHeading
// blanks with the taxpayer's social security number (a:ssn.taxpayer) at
// 10-20 and the name of the return (a:name_line) at 21-65.
void resetPrintVariables();

// ---------------------------------------------------------------------------
// The layouts table is the ordering list's LayoutDefs (core/order.h): one row
// per layout, index = print entry number; row 0 is the interpreter's test
// page, which no print routine prints. The sources are
// data/layouts/<name>.lay.

// A compiled layout (generated from the sources at build time). A layout
// whose source is not written yet is the end mark alone, with every section
// offset pointing at it, so it prints nothing.
struct LayoutData {
    const char *text;         // the byte code, ending with the 0x7F line
    uint16_t size;            // bytes of text, the 0x7F included
    const uint16_t *sections; // lastSection offsets (null when there are none)
    uint8_t sectionCount;     // = LayoutDefs[i].lastSection
    uint8_t lineCount;        // layout lines (0 for a layout not written yet)
    bool written;             // a source exists
};
extern const LayoutData Layouts[LayoutCount];

// ---------------------------------------------------------------------------
// The interpreter.

// The line being built, one 16-bit cell per column: the character in bits
// 0-6, emphasis (bold) 0x80, underline 0x200 (LineEmphasis, LineUnderline of
// print/dest.h); a cell of value 0 ends the line.
extern uint16_t LineBuffer[LayoutColumns + 1];

// The interpreter reads the print command's stop request and the job's
// data-only flag, StopRequested and DataOnly of print/dest.h.

// How a finished line is handed over, by destination.
enum LineForm : uint8_t {
    LF_WHOLE,    // printer or file: every cell up to the current column
    LF_TRIMMED,  // screen: up to the last non-blank cell
    LF_PLAIN,    // graphic page: up to the last non-blank cell, attributes cleared
};
extern LineForm PrintLineForm;

// Receives each finished line: count cells, then a 0 cell. The cells are the
// receiver's to use up (the next line clears them). Null drops lines.
extern void (*PrintLineOut)(uint16_t *cells, int count);
// Asked before each line (the screen preview's paging); false suppresses the
// line. Null lets every line through.
extern bool (*PrintLineGate)();
// Called by every PrintSection without a stop pending, before it prints:
// the print command marks the job as printed and, for n <= 0, starts a new
// page. Null does nothing.
extern void (*PrintSectionStart)(int n);

// The layout of the current job; PrintSection reads it. Null prints nothing.
extern const LayoutData *CurrentLayout;

// The read position (an offset in CurrentLayout->text) and the picture in
// force; both persist from line to line and from section to section.
extern int LayoutReadPos;
extern char LayoutPicture[LayoutPictureMax + 1];

// Interprets the line at the read position and hands it over. Returns false
// (end of section) at the layout's end mark, with a stop pending, or after a
// line holding '|'; true when the section goes on.
bool PrintLayoutLine();

// n > 0: prints section n; n = 0: a new page, then the layout from its start
// to the end of section 0; n < 0: a new page only. Returns at once with a
// stop pending; a section the layout does not have prints nothing.
void PrintSection(int n);
