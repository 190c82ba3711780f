// The layout interpreter: reads one line of a print layout's byte code (format
// in print/layout.h), builds it in the 81-cell line buffer with emphasis and
// underline attributes, and hands it to the current destination's line output.
// Columns count from 0; variable positions and indexes count from 0.
#include "print/layout.h"

#include <cstdio>
#include <cstring>

#include "display/box.h"
#include "display/number.h"
#include "print/dest.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "storage/prefs.h"
#include "storage/records.h"
#include "core/screentable.h"

static_assert(sizeof(Preparer.text) - 1 == 175, "d is the preparer text without its NUL");
static_assert(HeaderTextSize - 1 == 512 && HeaderSlots == 310, "a / A is the return header");
static_assert(RecordTextSize - 1 == 1000 && RecordSlots == 200, "f, g, h / F, G, H are records");
static_assert(variableArea('n')->textSize == PageHeadingSize, "n is the page heading");
static_assert(variableArea('w')->textSize == WorkTextSize && variableArea('W')->numberCount == WorkNumberCount,
              "w / W are the work areas");
static_assert(variableArea('b') == nullptr && variableArea('D') == nullptr && variableArea('N') == nullptr,
              "d and n have no numbers, b is unbound");

char WorkText[WorkTextSize];
int32_t WorkNumbers[WorkNumberCount];
char PageHeading[PageHeadingSize];

static_assert(LineCells == LayoutColumns + 1, "80 columns and the ending cell");
static_assert(LineEmphasis == 0x80 && LineUnderline == 0x200 && LineCharMask == 0x7F, "cell bits");

uint16_t LineBuffer[LayoutColumns + 1];
LineForm PrintLineForm = LF_WHOLE;
void (*PrintLineOut)(uint16_t *cells, int count) = nullptr;
bool (*PrintLineGate)() = nullptr;
void (*PrintSectionStart)(int n) = nullptr;
const LayoutData *CurrentLayout = nullptr;
int LayoutReadPos = 0;
char LayoutPicture[LayoutPictureMax + 1];

// ---------------------------------------------------------------------------
// Bindings: which storage each variable letter reads while a routine prints.
// The sizes are those of VariableAreas (print/layout.h).

struct Binding {
    char letter;                 // lower case
    const char *(*text)();       // the text area
    const int32_t *(*numbers)(); // the numbers, null when the letter has none
};

const TaxReturn *PrintingReturn = &ShellReturn;

static const Binding Bindings[] = {
    {'a', [] { return static_cast<const char *>(PrintingReturn->header->strings); },
     [] { return static_cast<const int32_t *>(PrintingReturn->header->numbers); }},
    {'f', [] { return static_cast<const char *>(PrintingReturn->main->strings); },
     [] { return static_cast<const int32_t *>(PrintingReturn->main->numbers); }},
    {'g', [] { return static_cast<const char *>(PrintingReturn->second->strings); },
     [] { return static_cast<const int32_t *>(PrintingReturn->second->numbers); }},
    {'h', [] { return static_cast<const char *>(PrintingReturn->third->strings); },
     [] { return static_cast<const int32_t *>(PrintingReturn->third->numbers); }},
    {'d', [] { return static_cast<const char *>(Preparer.text); }, nullptr},
    {'n', [] { return static_cast<const char *>(PageHeading); }, nullptr},
    {'w', [] { return static_cast<const char *>(WorkText); },
     [] { return static_cast<const int32_t *>(WorkNumbers); }},
};
static_assert(sizeof Bindings / sizeof Bindings[0] == VariableAreaCount, "one binding per area");

static const Binding *bindingOf(char lower) {
    for (const Binding &b : Bindings)
        if (b.letter == lower) return &b;
    return nullptr;
}

void resetPrintVariables() {
    memset(WorkText, ' ', sizeof WorkText);
    memset(WorkNumbers, 0, sizeof WorkNumbers);
    memset(PageHeading, ' ', sizeof PageHeading);
    const RecordBuffer *header = PrintingReturn->header;
    if (header && header->strings) {
        const TextField ssn = rec0010::ssn[person::taxpayer], name = rec0010::name_line;
        memcpy(PageHeading + 10, header->strings + ssn.index(), ssn.width);
        memcpy(PageHeading + 21, header->strings + name.index(), name.width);
    }
}

// ---------------------------------------------------------------------------
// Reading the byte code. Bytes past the layout's size read as NUL, so a
// damaged layout ends its line instead of running off its array.

static int layoutByte() {
    const LayoutData *l = CurrentLayout;
    if (!l || LayoutReadPos < 0 || LayoutReadPos >= l->size) return 0;
    return static_cast<unsigned char>(l->text[LayoutReadPos++]);
}

static int operand() {
    int v = layoutByte() - OperandBias;
    return v < 0 ? 0 : v;
}

static void putCell(int column, uint16_t cell) {
    // A character 0 would end the line where it stands: it prints as a blank.
    if ((cell & LineCharMask) == 0) cell |= ' ';
    if (column >= 0 && column < LayoutColumns) LineBuffer[column] = cell;
}

[[noreturn]] static void layoutError(const char *format, int value) {
    char message[48];
    snprintf(message, sizeof message, format, value);
    fatalError(message);
}

// What one line being built carries from code to code; every line starts
// with a fresh one: column 0, both attributes on, no bank offset, no '@'.
struct LineState {
    int column = 0;
    bool last = false;  // '|': the section ends after this line
    uint16_t emphasis = LineEmphasis, underline = LineUnderline;
    int bank = 0;  // '+': added to the next variable's position or index only
    bool forceZero = false;
};

// No line left to print: a stop is pending or the read position is at the
// layout's end mark.
static bool atLayoutEnd() {
    if (StopRequested || !CurrentLayout) return true;
    return LayoutReadPos >= CurrentLayout->size ||
           static_cast<unsigned char>(CurrentLayout->text[LayoutReadPos]) == LayoutEndMark;
}

// The position or index a variable reference names, its bank offset added;
// the offset applies to this reference only.
static int variablePosition(LineState &line, int offset) {
    int position = offset + line.bank;
    line.bank = 0;
    return position;
}

// 'a' to 'z': w characters of the variable's text. A character with bit 7
// set prints without attributes (its low seven bits); the others carry the
// line's attributes, which '^' may have turned off for this variable only.
static void placeStringVariable(int c, LineState &line) {
    int width = operand();
    int position = variablePosition(line, operand());
    const Binding *b = bindingOf(static_cast<char>(c));
    if (!b) layoutError("Undefined String Variable: %c", c);
    const char *text = b->text();
    int size = variableArea(static_cast<char>(c))->textSize;
    for (int k = 0; k < width; k++) {
        int p = position + k;
        unsigned char ch = (text && p < size) ? static_cast<unsigned char>(text[p]) : ' ';
        if (ch & 0x80)
            putCell(line.column + k, static_cast<uint16_t>(ch & 0x7F));
        else
            putCell(line.column + k, static_cast<uint16_t>(ch | line.emphasis | line.underline));
    }
    line.column += width;
    line.emphasis = LineEmphasis;
    line.underline = LineUnderline;
}

// 'A' to 'Z': one number in the current picture, emphasised, underlined but
// for its last cell. A zero prints as blanks unless '@' came before it.
static void placeNumericVariable(int c, LineState &line) {
    int index = variablePosition(line, operand());
    const Binding *b = bindingOf(static_cast<char>(c - 'A' + 'a'));
    if (!b || !b->numbers) layoutError("Undefined Numeric Variable: %c", c);
    int count = variableArea(static_cast<char>(c))->numberCount;
    int32_t value = index < count ? b->numbers()[index] : 0;
    const char *shown = formatPicture(LayoutPicture, value);
    int length = static_cast<int>(strlen(shown));
    for (int k = 0; k < length; k++) {
        uint16_t cell = (value != 0 || line.forceZero)
                            ? static_cast<uint16_t>(static_cast<unsigned char>(shown[k]) | LineEmphasis)
                            : ' ';
        if (k < length - 1) cell |= LineUnderline;
        putCell(line.column + k, cell);
    }
    line.column += length;
    line.forceZero = false;
}

// '$': the form's own text. Data-only printing skips its columns but still
// reads past it.
static void placeLiteralText(LineState &line) {
    int n = operand();
    for (int k = 0; k < n; k++) {
        int ch = layoutByte();
        if (!DataOnly) putCell(line.column + k, static_cast<uint16_t>(ch & LineCharMask));
    }
    line.column += n;
}

// ' ', '*', '.': a run of blanks, asterisks or leader dots.
static void placeRun(int c, LineState &line) {
    int n = operand();
    if (!DataOnly)
        for (int k = 0; k < n; k++) putCell(line.column + k, static_cast<uint16_t>(c));
    line.column += n;
}

// '#': the picture of the numbers that follow, until the next '#'; its first
// '-' becomes the sign position '>'.
static void setLayoutPicture() {
    int n = operand();
    int kept = 0;
    for (int k = 0; k < n; k++) {
        int ch = layoutByte();
        if (kept < LayoutPictureMax) LayoutPicture[kept++] = static_cast<char>(ch);
    }
    LayoutPicture[kept] = 0;
    if (char *minus = strchr(LayoutPicture, '-')) *minus = '>';
}

// One code of the line with its operands.
static void applyLayoutCode(int c, LineState &line) {
    if (c >= 'a' && c <= 'z') {
        placeStringVariable(c, line);
        return;
    }
    if (c >= 'A' && c <= 'Z') {
        placeNumericVariable(c, line);
        return;
    }
    switch (c) {
    case '$': placeLiteralText(line); break;
    case ' ':
    case '*':
    case '.': placeRun(c, line); break;
    case '#': setLayoutPicture(); break;
    case '+': line.bank = BankSize * operand(); break;
    case '@': line.forceZero = true; break;
    case '^': line.emphasis = line.underline = 0; break;
    case '|': line.last = true; break;
    default: layoutError("Invalid Print Code: %d", c);
    }
}

// End of line: the cells end at the column; the destination takes the whole
// line, or (screen and graphic page) its visible part up to the last cell
// that is not a blank, the graphic page without attributes. The paging gate
// may hold the line back.
static void outputLine(int column) {
    LineBuffer[column] = 0;
    int visible = column;
    while (visible > 0 && (LineBuffer[visible - 1] & LineCharMask) == ' ') visible--;
    if (PrintLineGate && !PrintLineGate()) return;
    int count = column;
    if (PrintLineForm != LF_WHOLE) {
        LineBuffer[visible] = 0;
        count = visible;
    }
    if (PrintLineForm == LF_PLAIN)
        for (int k = 0; k < count; k++) LineBuffer[k] &= LineCharMask;
    if (PrintLineOut) PrintLineOut(LineBuffer, count);
}

bool PrintLayoutLine() {
    if (atLayoutEnd()) return false;
    for (uint16_t &c : LineBuffer) c = ' ';
    LineState line;
    for (int c = layoutByte(); c != 0; c = layoutByte()) {
        applyLayoutCode(c, line);
        if (line.column > LayoutColumns) line.column = LayoutColumns;
    }
    outputLine(line.column);
    return !line.last;
}

void PrintSection(int n) {
    if (StopRequested) return;
    if (PrintSectionStart) PrintSectionStart(n);
    if (n < 0 || !CurrentLayout) return;
    if (n > CurrentLayout->sectionCount) return;
    LayoutReadPos = n == 0 ? 0 : CurrentLayout->sections[n - 1];
    while (PrintLayoutLine()) {
    }
}
