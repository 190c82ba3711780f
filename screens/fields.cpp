// Field editor: decoding of the 5-byte field descriptors, drawing and storing
// field values, the per-type entry checks with the date check, and cursor
// movement between input fields. Columns 0-79 and rows 0-24 are screen cells.
#include "screens/fields.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "display/number.h"
#include "display/text.h"
#include "core/protocol.h"
#include "recio/taxreturn.h"

const FieldDesc *FieldTable;
int16_t FieldCount;
int16_t CurField;
DecodedFieldT DecodedField;
int16_t CursorField;
int16_t SkipLeading;
char FieldText[128];
int32_t EnteredValue;
int16_t LastInputLength;
int16_t PreferredColumn;

int32_t *FieldSlots;
int FieldSlotCount;
char *FieldTextArea;
int FieldTextSize;
HandlerFn FieldHandler;

const uint16_t ScreenTerminators[24] = {
    K_F1,       K_F2,        K_F3,       K_F4,     K_F5,      K_PGUP,        K_F6,
    K_PGDN,     K_F7,        K_UP,       K_F8,     K_DOWN,    K_ENTER,       K_F9,
    K_SHIFT_TAB, K_F10,      K_TAB,      K_CTRL_HOME, K_CTRL_PGUP, K_CTRL_END, K_CTRL_PGDN,
    K_ESC,      K_FIELD_CLICK, 0,
};

namespace {

// Input flags changed by setFieldInput, valid only for the table they were
// set on: -1 = as the descriptor says, 0 = closed, 1 = open.
const FieldDesc *OverrideTable;
int8_t InputOverride[MaxFields + 1];

void clearOverrides(const FieldDesc *table) {
    OverrideTable = table;
    memset(InputOverride, -1, sizeof InputOverride);
}

// The number of fields the editor trusts: FieldCount limited to the table.
int fieldTotal() {
    if (!FieldTable || FieldCount <= 0) return 0;
    return FieldCount > MaxFields ? MaxFields : FieldCount;
}

int skipCount() {
    int n = fieldTotal();
    if (SkipLeading <= 0) return 0;
    return SkipLeading > n ? n : SkipLeading;
}

DecodedFieldT descriptorOf(int n) {
    DecodedFieldT d = decodeFieldDesc(FieldTable[n - 1]);
    if (OverrideTable == FieldTable && InputOverride[n] >= 0) d.input = InputOverride[n] == 1;
    return d;
}

// Full pictures: whole amounts, and amounts with 1 to 9 decimals (the
// decimal zeros are cut to the type's decimals).
constexpr char WholePicture[] = "###,###,##0-";
constexpr char DecimalPicture[] = "###,###,###.000000000-";

int decimalsOf(int type) { return type >= 11 && type <= 19 ? type - 10 : 0; }

int pictureLength(int type) {
    int d = decimalsOf(type);
    return d ? 12 + d + 1 : 12;
}

// The field's picture: the last width + 1 characters of the type's picture,
// a leading comma turned into a digit position. False when it does not fit.
bool fieldPicture(const DecodedFieldT &d, char *out) {
    char full[32];
    int dec = decimalsOf(d.type);
    if (dec) {
        memcpy(full, DecimalPicture, 12 + dec);
        full[12 + dec] = '-';
        full[13 + dec] = 0;
    } else {
        memcpy(full, WholePicture, sizeof WholePicture);
    }
    int len = static_cast<int>(strlen(full));
    int cut = d.width + 1;
    if (d.width < 1 || cut > len) return false;
    memcpy(out, full + len - cut, static_cast<size_t>(cut) + 1);
    if (out[0] == ',') out[0] = '#';
    return true;
}

int editWidthOf(const DecodedFieldT &d) { return isNumericType(d.type) ? d.width + 1 : d.width; }

bool usable(const DecodedFieldT &d) {
    if (d.width < 1) return false;
    int ew = editWidthOf(d);
    if (d.row < 0 || d.row >= ScreenRows || d.column < 0 || d.column + ew > ScreenCols) return false;
    if (ew >= static_cast<int>(sizeof FieldText)) return false;
    if (isNumericType(d.type)) {
        if (ew > pictureLength(d.type)) return false;
        return FieldSlots && d.offset < FieldSlotCount;
    }
    return FieldTextArea && d.offset >= 1 && d.offset - 1 + d.width <= FieldTextSize;
}

// An input field that cursor movement may stop at.
bool stopsAt(int n) {
    if (n <= skipCount() || n > fieldTotal()) return false;
    DecodedFieldT d = descriptorOf(n);
    return d.input && usable(d);
}

uint16_t callHandler(uint16_t event) { return FieldHandler ? FieldHandler(ShellReturn, event) : 1; }

// Handlers may decode other fields while they answer; the editor's field is
// put back afterwards.
uint16_t callHandlerFor(int n, const DecodedFieldT &d, uint16_t event) {
    uint16_t answer = callHandler(event);
    CurField = static_cast<int16_t>(n);
    DecodedField = d;
    return answer;
}

bool formatInto(const DecodedFieldT &d, bool showZero, char *out) {
    int ew = editWidthOf(d);
    if (ew < 0) ew = 0;
    if (ew >= static_cast<int>(sizeof FieldText)) ew = static_cast<int>(sizeof FieldText) - 1;
    if (!usable(d)) {
        memset(out, ' ', static_cast<size_t>(ew));
        out[ew] = 0;
        return false;
    }
    if (isNumericType(d.type)) {
        int32_t value = FieldSlots[d.offset];
        if (value == 0 && !showZero) {
            memset(out, ' ', static_cast<size_t>(ew));
            out[ew] = 0;
            return false;
        }
        char pic[32];
        fieldPicture(d, pic);
        snprintf(out, sizeof FieldText, "%s", formatPicture(pic, value));
        return pictureOverflow();
    }
    const char *src = FieldTextArea + d.offset - 1;
    if (d.type == CheckBoxType) {
        memset(out, ' ', static_cast<size_t>(d.width));
        out[0] = src[0] == 'Y' ? 'X' : ' ';
        out[d.width] = 0;
        return false;
    }
    for (int i = 0; i < d.width; i++) {
        unsigned char c = static_cast<unsigned char>(src[i]);
        out[i] = (c >= 32 && c <= 126) ? static_cast<char>(c) : ' ';
    }
    out[d.width] = 0;
    return false;
}

// Date check of an entry in a type 2 or 3 field; on success FieldText holds
// the date as MM/DD/YY. Words (type 3 only) leave FieldText as typed.
bool checkDate(const char *entry, int type) {
    char work[9];
    int n = 0;
    for (const char *s = entry; *s && n < 8; s++)
        if (*s != ' ') work[n++] = *s;
    work[n] = 0;
    char dateText[16];
    if (!strchr(work, '/')) {
        int32_t number = parseAmount(work, 0);
        bool failed = ErrorText[0] != 0;
        ErrorText[0] = 0;
        if (failed) return type == 3;
        if (type == 3 && (number < 10000 || number > 999999)) return true;
        // A type 2 date never takes a sign or more than six digits.
        if (number < 0 || number > 999999) return false;
        snprintf(dateText, sizeof dateText, "%s", formatPicture("00/00/00", number));
    } else {
        snprintf(dateText, sizeof dateText, "%s", work);
    }
    char *first = strchr(dateText, '/');
    if (!first) return false;
    char *second = strchr(first + 1, '/');
    if (!second) return false;
    *first = 0;
    *second = 0;
    const char *parts[3] = {dateText, first + 1, second + 1};
    int value[3];
    for (int i = 0; i < 3; i++) {
        // Each part is one or more digits: an empty month, day or year is
        // not taken as zero.
        const char *p = parts[i];
        if (!*p || strspn(p, "0123456789") != strlen(p)) return false;
        value[i] = static_cast<int>(parseAmount(p, 0));
        if (ErrorText[0]) {
            ErrorText[0] = 0;
            return false;
        }
    }
    static constexpr int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = value[0], day = value[1], year = value[2];
    if (year < 0 || year > 99 || month < 1 || month > 12) return false;
    int last = MonthDays[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
    if (day < 1 || day > last) return false;
    snprintf(FieldText, sizeof FieldText, "%s", formatPicture("00/00/00", month * 10000 + day * 100 + year));
    return true;
}

// The checks of step 8 by type; sets ErrorText on a refused entry.
void checkEntry(const DecodedFieldT &d) {
    if (isNumericType(d.type)) {
        EnteredValue = parseAmount(EditText, decimalsOf(d.type));
        if (ErrorText[0]) return;
        char pic[32];
        fieldPicture(d, pic);
        formatPicture(pic, EnteredValue);
        if (pictureOverflow()) snprintf(ErrorText, sizeof ErrorText, "NUMBER TOO LONG");
        return;
    }
    char first = EditText[0];
    switch (d.type) {
    case 7:
        if (first && strchr("X1x ", first)) {
            FieldText[0] = first == ' ' ? ' ' : 'X';
        } else {
            snprintf(ErrorText, sizeof ErrorText, "MUST BE \"X\", \"1\", or BLANK");
        }
        break;
    case 8:
        if (first && strchr("Y1y", first)) {
            FieldText[0] = 'Y';
        } else if (first && strchr("N2n", first)) {
            FieldText[0] = 'N';
        } else if (first == ' ') {
            FieldText[0] = ' ';
        } else {
            snprintf(ErrorText, sizeof ErrorText, "MUST BE \"Y\", \"N\", \"1\", \"2\" or BLANK");
        }
        break;
    case CheckBoxType:
        // "Y" and "N" are still taken from those used to answering yes or no.
        if (first && strchr("X1xYy", first)) {
            FieldText[0] = 'Y';
        } else if (first && strchr(" N2n", first)) {
            FieldText[0] = ' ';
        } else {
            snprintf(ErrorText, sizeof ErrorText, "MUST BE \"X\", \"1\", or BLANK");
        }
        break;
    case 9:
        upperString(FieldText);
        if (!first || !strchr("TSts ", first)) snprintf(ErrorText, sizeof ErrorText, "MUST BE \"T\" or \"S\"");
        break;
    case 2:
    case 3:
        if (!allEqual(EditText, ' ', static_cast<int>(strlen(EditText))) && !checkDate(EditText, d.type))
            snprintf(ErrorText, sizeof ErrorText, "INVALID DATE");
        break;
    default:
        break;
    }
}

void drawText(const DecodedFieldT &d, const char *text, int n) {
    if (d.input)
        selectInput();
    else
        selectDisplay();
    putPadded(d.column, d.row, text, n);
}

// The row nearest to row in direction dir (-1 above, +1 below) that has input
// fields, or -1.
int nearestRow(int row, int dir) {
    int best = -1;
    for (int n = skipCount() + 1; n <= fieldTotal(); n++) {
        if (!stopsAt(n)) continue;
        int r = descriptorOf(n).row;
        if (dir > 0 ? r <= row : r >= row) continue;
        if (best < 0 || (dir > 0 ? r < best : r > best)) best = r;
    }
    return best;
}

// The farthest row other than row that has input fields: the bottom-most
// (dir +1) or the top-most (dir -1); -1 when there is none.
int farthestRow(int row, int dir) {
    int best = -1;
    for (int n = skipCount() + 1; n <= fieldTotal(); n++) {
        if (!stopsAt(n)) continue;
        int r = descriptorOf(n).row;
        if (r == row) continue;
        if (best < 0 || (dir > 0 ? r > best : r < best)) best = r;
    }
    return best;
}

// On a row: the input field closest to column p, the first in table order
// on a tie.
int pickOnRow(int row, int p) {
    int best = 0, bestKey = 0;
    for (int n = skipCount() + 1; n <= fieldTotal(); n++) {
        if (!stopsAt(n)) continue;
        DecodedFieldT d = descriptorOf(n);
        if (d.row != row) continue;
        int key = abs(d.column - p);
        if (!best || key < bestKey) {
            best = n;
            bestKey = key;
        }
    }
    return best;
}

bool validCurrent() { return CursorField >= 1 && CursorField <= fieldTotal(); }

void preferCurrent() {
    if (validCurrent()) PreferredColumn = static_cast<int16_t>(descriptorOf(CursorField).column);
}

// Up (dir -1: rows above) and down (dir +1: rows below) with the preferred
// column; stays when no other row has input fields.
void verticalMove(int dir) {
    if (!validCurrent()) {
        firstInputField();
        return;
    }
    int row = descriptorOf(CursorField).row;
    int r = nearestRow(row, dir);
    if (r < 0) r = farthestRow(row, -dir);
    if (r < 0) return;
    int target = pickOnRow(r, PreferredColumn);
    if (target) CursorField = static_cast<int16_t>(target);
}

// Installs the click rule when the editor is part of the program.
[[maybe_unused]] const bool ClickRuleInstalled = [] {
    FieldClickRule = fieldClickRule;
    return true;
}();

}  // namespace

void useFieldTable(const FieldDesc *table, int count) {
    FieldTable = table;
    FieldCount = static_cast<int16_t>(count < 0 ? 0 : count > MaxFields ? MaxFields : count);
    clearOverrides(table);
}

void decodeField(int n) {
    CurField = static_cast<int16_t>(n);
    if (n >= 1 && n <= fieldTotal()) {
        DecodedField = descriptorOf(n);
    } else {
        // No such field: nothing to show, nothing to enter.
        DecodedField = DecodedFieldT{0, 0, 0, 0, 0, 0, false, false};
    }
}

bool isNumericType(int type) { return type == 1 || (type >= 10 && type <= 19); }

bool isNumeric() { return isNumericType(DecodedField.type); }

int fieldEditWidth() { return editWidthOf(DecodedField); }

bool fieldUsable() { return usable(DecodedField); }

bool formatField(bool showZero) { return formatInto(DecodedField, showZero, FieldText); }

void drawField(int mode) {
    const DecodedFieldT d = DecodedField;
    const int n = CurField;
    if (!usable(d)) return;
    formatInto(d, mode == 1, FieldText);
    int ew = editWidthOf(d);
    if (mode == 2 && allEqual(FieldText, ' ', static_cast<int>(strlen(FieldText)))) return;
    if (d.special && callHandlerFor(n, d, EV_SHOW_FIELD) == 0) return;
    drawText(d, FieldText, ew);
}

void storeText() {
    const DecodedFieldT &d = DecodedField;
    if (isNumericType(d.type) || !usable(d)) return;
    copyPad(FieldTextArea + d.offset - 1, FieldText, d.width);
}

uint16_t editField(const uint16_t *terminators) {
    const int n = CursorField;
    decodeField(n);
    const DecodedFieldT d = DecodedField;
    if (n < 1 || n > fieldTotal() || !d.input || !usable(d)) {
        // Nothing here can be entered: the screen's keys still work.
        LastKey = readEvent();
        LastInputLength = 0;
        return LastKey;
    }
    const int ew = editWidthOf(d);
    for (;;) {
        // 2-5: edit a copy of the stored value; ESC discards the entry.
        formatInto(d, false, FieldText);
        snprintf(EditText, sizeof EditText, "%s", FieldText);
        selectInput();
        editAt(d.column, d.row, EditText, ew, terminators, d.upper ? "npu" : "np");
        if (LastKey == K_ESC) EditText[0] = 0;
        LastInputLength = static_cast<int16_t>(strlen(EditText));
        if (LastInputLength == 0) {
            formatInto(d, true, FieldText);
            selectInput();
            putPadded(d.column, d.row, FieldText, ew);
            return LastKey;
        }
        // 7-10: the checks by type, then the handler's own check.
        ErrorText[0] = 0;
        memcpy(FieldText, EditText, static_cast<size_t>(ew));
        FieldText[ew] = 0;
        checkEntry(d);
        if (!ErrorText[0] && d.special) callHandlerFor(n, d, EV_CHECK_FIELD);
        if (!ErrorText[0]) break;
        // A click that ended the refused entry does not move the cursor: the
        // field is edited again.
        CursorField = static_cast<int16_t>(n);
        errorBox(ErrorText, 0);
        ErrorText[0] = 0;
    }
    // 11-12: store the entry as checked, then show it as stored: a number
    // in its picture at once, a check box as its mark.
    setCursor(d.column, d.row);
    bool shown = !d.special || callHandlerFor(n, d, EV_SHOW_FIELD) != 0;
    // The handler's answers may have moved the record: check the place again.
    if (isNumericType(d.type)) {
        if (usable(d)) FieldSlots[d.offset] = EnteredValue;
    } else {
        storeText();
    }
    if (shown) {
        formatInto(d, true, FieldText);
        selectInput();
        putPadded(d.column, d.row, FieldText, ew);
    }
    PreferredColumn = static_cast<int16_t>(d.column);
    return LastKey;
}

bool checkFieldEntry(const DecodedFieldT &d, const char *entry) {
    const int ew = editWidthOf(d);
    if (ew < 1 || ew >= static_cast<int>(sizeof EditText)) {
        snprintf(ErrorText, sizeof ErrorText, "FIELD CANNOT BE ENTERED");
        return false;
    }
    snprintf(EditText, sizeof EditText, "%-*.*s", ew, ew, entry);
    if (d.upper)
        for (int i = 0; i < ew; i++)
            if (EditText[i] >= 'a' && EditText[i] <= 'z') EditText[i] = static_cast<char>(EditText[i] - 32);
    ErrorText[0] = 0;
    memcpy(FieldText, EditText, static_cast<size_t>(ew));
    FieldText[ew] = 0;
    checkEntry(d);
    return !ErrorText[0];
}

bool nextInputField() {
    int total = fieldTotal(), skip = skipCount();
    if (skip >= total) return false;
    int cur = CursorField;
    if (cur < skip) cur = skip;
    if (cur > total) cur = total;
    for (int i = 0; i < total; i++) {
        cur = cur >= total ? skip + 1 : cur + 1;
        if (stopsAt(cur)) {
            CursorField = static_cast<int16_t>(cur);
            return true;
        }
    }
    return false;
}

bool prevInputField() {
    int total = fieldTotal(), skip = skipCount();
    if (skip >= total) return false;
    int cur = CursorField;
    if (cur < skip) cur = skip;
    if (cur > total + 1) cur = total + 1;
    for (int i = 0; i < total; i++) {
        cur = cur <= skip + 1 ? total : cur - 1;
        if (stopsAt(cur)) {
            CursorField = static_cast<int16_t>(cur);
            return true;
        }
    }
    return false;
}

bool firstInputField() {
    int16_t was = CursorField;
    CursorField = static_cast<int16_t>(fieldTotal());
    if (nextInputField()) return true;
    CursorField = was;
    return false;
}

bool lastInputField() {
    int16_t was = CursorField;
    CursorField = static_cast<int16_t>(skipCount() + 1);
    if (prevInputField()) return true;
    CursorField = was;
    return false;
}

bool moveByKey(uint16_t key) {
    switch (key) {
    // TAB goes on as ENTER does, in the order the form is filled in (the
    // field order of the screen, down a column of lines before the next
    // column); shift-TAB goes back the same way.
    case K_TAB:
    case K_ENTER:
        nextInputField();
        break;
    case K_SHIFT_TAB:
        prevInputField();
        break;
    case K_UP:
        verticalMove(-1);
        return true;
    case K_DOWN:
        verticalMove(+1);
        return true;
    case K_CTRL_HOME:
    case K_CTRL_PGUP:
        firstInputField();
        break;
    case K_CTRL_END:
    case K_CTRL_PGDN:
        lastInputField();
        break;
    case K_FIELD_CLICK:
        break;  // the click rule has made the clicked field current
    default:
        return false;
    }
    preferCurrent();
    return true;
}

bool clickField(int row, int col) {
    for (int n = skipCount() + 1; n <= fieldTotal(); n++) {
        if (!stopsAt(n)) continue;
        DecodedFieldT d = descriptorOf(n);
        if (d.row == row && col >= d.column && col <= d.column + d.width - 1) {
            CursorField = static_cast<int16_t>(n);
            return true;
        }
    }
    return false;
}

void setFieldInput(int n, bool on) {
    if (n < 1 || n > fieldTotal()) return;
    if (OverrideTable != FieldTable) clearOverrides(FieldTable);
    InputOverride[n] = on ? 1 : 0;
}

uint16_t fieldClickRule(int, int row, int col) { return clickField(row, col) ? K_FIELD_CLICK : 0; }
