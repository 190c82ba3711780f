// Field descriptors (5 bytes each, the stored form of a screen's field table)
// and the field editor's state shared with handlers. Columns 0-79, rows 0-23;
// numeric offsets are slot indexes, text offsets 1-based character positions.
#pragma once
#include <cstdint>

#include "core/protocol.h"

// Stored descriptor: word 0 = column (bits 0-6), row (7-11), special (12-15);
// word 1 = offset (bits 0-9), upper (10), type (11-15); byte 4 = width
// (bits 0-6), input (7). Words are little-endian. This layout must not change.
struct FieldDesc {
    uint8_t bytes[5];
};
static_assert(sizeof(FieldDesc) == 5, "a field descriptor is 5 bytes");

constexpr FieldDesc makeFieldDesc(int col, int row, int special, int offset, bool upper, int type, int width,
                                  bool input) {
    unsigned w0 = static_cast<unsigned>((col & 0x7F) | ((row & 0x1F) << 7) | ((special & 0x0F) << 12));
    unsigned w1 = static_cast<unsigned>((offset & 0x3FF) | (upper ? 0x400 : 0) | ((type & 0x1F) << 11));
    return FieldDesc{{static_cast<uint8_t>(w0 & 0xFF), static_cast<uint8_t>(w0 >> 8), static_cast<uint8_t>(w1 & 0xFF),
                      static_cast<uint8_t>(w1 >> 8),
                      static_cast<uint8_t>((width & 0x7F) | (input ? 0x80 : 0))}};
}

// Input type of a check box: "X" (or "1") checks it, a blank clears it. A
// checked box is stored as "Y", the value the forms read, and shown as "X".
constexpr int CheckBoxType = 20;

struct DecodedFieldT {
    int column, row, width, type, special, offset;
    bool upper, input;
};

constexpr DecodedFieldT decodeFieldDesc(const FieldDesc &f) {
    unsigned w0 = f.bytes[0] | (f.bytes[1] << 8), w1 = f.bytes[2] | (f.bytes[3] << 8);
    int type = static_cast<int>((w1 >> 11) & 0x1F);
    return DecodedFieldT{static_cast<int>(w0 & 0x7F),
                         static_cast<int>((w0 >> 7) & 0x1F),
                         f.bytes[4] & 0x7F,
                         type,
                         static_cast<int>((w0 >> 12) & 0x0F),
                         static_cast<int>(w1 & 0x3FF),
                         ((w1 & 0x400) != 0) || type == 7 || type == 8 || type == 9 || type == CheckBoxType,
                         (f.bytes[4] & 0x80) != 0};
}

// Editor state shared with handlers.
extern const FieldDesc *FieldTable;  // the current screen's descriptors
extern int16_t FieldCount;
extern int16_t CurField;
extern DecodedFieldT DecodedField;
extern int16_t CursorField;
extern int16_t SkipLeading;
extern char FieldText[128];
extern int32_t EnteredValue;
extern int16_t LastInputLength;
extern int16_t PreferredColumn;

// The record the fields show and edit: set by the shell when a data screen
// opens (the current record's numeric slots and its text area, position 1 at
// FieldTextArea[0]). The editor never reads or writes outside these bounds.
extern int32_t *FieldSlots;
extern int FieldSlotCount;
extern char *FieldTextArea;
extern int FieldTextSize;
// The handler that receives EV_CHECK_FIELD and EV_SHOW_FIELD for special fields.
extern HandlerFn FieldHandler;  // called with the shell's return

// Highest field count a screen can have (byte 0 of the image header).
constexpr int MaxFields = 255;

// The shell makes a screen's table current with this: it sets FieldTable and
// FieldCount and reopens/closes nothing (input changes by setFieldInput are
// forgotten). Setting FieldTable directly also forgets them.
void useFieldTable(const FieldDesc *table, int count);

// Field numbers count from 1 in table order.
void decodeField(int n);          // CurField = n, DecodedField = its descriptor
bool isNumericType(int type);     // types 1 and 10 to 19
bool isNumeric();                 // of DecodedField
int fieldEditWidth();             // width + 1 for numbers, width otherwise
// True when DecodedField's value lies inside the record (slot below
// FieldSlotCount, or text position + width within FieldTextSize) and its
// columns inside the 80x25 cells; a field failing this is neither drawn,
// edited nor stopped at.
bool fieldUsable();
bool formatField(bool showZero);  // FieldText from the record; true on picture overflow
void drawField(int mode);         // 1: zero as "0"; 0: zero as blanks; 2: as 0, all blank draws nothing
void storeText();                 // FieldText into the text area at the field's place

// An entry for a field of descriptor d checked as the editor checks what is
// typed there (step 8: the number and its picture, the answers, the date),
// the entry blank-filled to the edit width and upper-cased as the field
// types it. True when it is taken: EnteredValue holds a number to store,
// FieldText the text to store (normalised as the editor stores it); false
// with the editor's message in ErrorText. Uses EditText, FieldText,
// EnteredValue and ErrorText as the editor does; draws nothing.
bool checkFieldEntry(const DecodedFieldT &d, const char *entry);

// The keys that end an edit on a data screen (0-terminated, for editLine).
extern const uint16_t ScreenTerminators[24];
uint16_t editField(const uint16_t *terminators);  // edits CursorField, returns the ending key

// Cursor movement between input fields after the first SkipLeading fields.
bool nextInputField();
bool prevInputField();
bool firstInputField();
bool lastInputField();
bool moveByKey(uint16_t key);
bool clickField(int row, int col);
// Opens (on) or closes a field of the current table for entry.
void setFieldInput(int n, bool on);
// The event reader's field click rule: a click on an input field makes it
// CursorField and gives K_FIELD_CLICK; installed into FieldClickRule.
uint16_t fieldClickRule(int buttons, int row, int col);
