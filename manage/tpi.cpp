// The taxpayer information screen TPI and its handler. The screen edits the
// return header record "0010" in place (HeaderRecord, its places named in
// data/schemas/0010.sch); text positions count from 1, screen rows and
// columns from 0.
#include "manage/tpi.h"

#include <cstring>

#include "calc/lines.h"
#include "display/box.h"
#include "display/display.h"
#include "manage/header.h"
#include "manage/returns.h"
#include "recio/prefs.h"
#include "screens/fields.h"
#include "core/protocol.h"
#include "core/state.h"
#include "recio/prefs.h"
#include "recio/records.h"

namespace {

constexpr const char *FilingStatusMessage = "MUST BE 1 THRU 5";
constexpr const char *BlankMessage = "FIELD MAY NOT BE BLANK";
constexpr const char *PreparerRangeMessage = "PREPARER NUMBER OUT OF RANGE";
constexpr const char *PreparerMissingMessage = "PREPARER NOT FOUND";
constexpr int HighestPreparer = 20;

// Fields that may not be left blank, in field order: the text each one edits.
struct RequiredField {
    int field;
    TextField text;
    bool jointOnly;  // required only with filing status 2
};
constexpr RequiredField RequiredFields[] = {
    {TPI_NAME_LINE, rec0010::name_line, false},
    {TPI_TAXPAYER_SSN, rec0010::ssn[person::taxpayer], false},
    {TPI_SPOUSE_SSN, rec0010::ssn[person::spouse], true},
    {TPI_TAXPAYER_NAME, rec0010::signed_name[person::taxpayer], false},
    {TPI_SPOUSE_NAME, rec0010::signed_name[person::spouse], true},
};

bool blankText(TextField f) {
    const char *p = HeaderRecord.strings + f.index();
    for (int i = 0; i < f.width; i++)
        if (p[i] != ' ' && p[i] != 0) return false;
    return true;
}

bool validStatusCharacter(char c) { return c >= '1' && c <= '5'; }

// Filing status 1-5 from rec0010::filing_status into the return total
// filing_status and the program's filing-status values (0 while none is
// entered).
void calculateFilingStatus() {
    int status = headerFilingStatus();
    ReturnTotals[totals::filing_status] = status;
    setFilingStatus(ShellReturn, status);
}

uint16_t checkField() {
    switch (DecodedField.special) {
    case TpiCheckFilingStatus:
        if (!validStatusCharacter(EditText[0])) snprintf(ErrorText, sizeof ErrorText, "%s", FilingStatusMessage);
        break;
    case TpiCheckPreparer:
        if (EnteredValue < 0 || EnteredValue > HighestPreparer) {
            snprintf(ErrorText, sizeof ErrorText, "%s", PreparerRangeMessage);
        } else if (!GetPrp(EnteredValue)) {
            snprintf(ErrorText, sizeof ErrorText, "%s", PreparerMissingMessage);
        } else {
            HeaderRecord.numbers[rec0010::preparer_number] = EnteredValue;
        }
        break;
    default:
        break;
    }
    return 1;
}

uint16_t mayLeave() {
    char status = HeaderRecord.strings[rec0010::filing_status.index()];
    if (!validStatusCharacter(status)) {
        CursorField = TPI_FILING_STATUS;
        snprintf(ErrorText, sizeof ErrorText, "%s", FilingStatusMessage);
        return 0;
    }
    for (const RequiredField &r : RequiredFields) {
        if (r.jointOnly && status != '2') continue;
        if (!blankText(r.text)) continue;
        CursorField = static_cast<int16_t>(r.field);
        snprintf(ErrorText, sizeof ErrorText, "%s", BlankMessage);
        return 0;
    }
    return 1;
}

// The preparer's name five columns right of the number. The record in
// memory is read again when it is not the return's preparer; a position
// that holds no such preparer shows blanks.
uint16_t showField() {
    if (DecodedField.special != TpiCheckPreparer) return 1;
    int32_t number = HeaderRecord.numbers[rec0010::preparer_number];
    if (PreparerNumber != number) GetPrp(number);
    char name[TpiPreparerNameWidth + 1] = {};
    if (number >= 1 && number <= HighestPreparer && Preparer.slots[0] == number)
        memcpy(name, Preparer.text + TpiPreparerNamePosition - 1, TpiPreparerNameWidth);
    selectDisplay();
    putPadded(DecodedField.column + TpiPreparerNameOffset, DecodedField.row, name, TpiPreparerNameWidth);
    return 1;
}

uint16_t openScreen() {
    // The screen loop reads "0010" again from the file: whatever changed in
    // memory since the header was last written is written first, so opening
    // this screen never loses return totals or status characters.
    if (ReturnOpen && HeaderRecord.exists) writeHeaderIfChanged();
    setCurrentRecord(&HeaderRecord);
    clearHeader();
    clearPreparer();
    PreparerNumber = 0;
    ErasePrompt = "DELETE ENTIRE TAX RETURN";
    ScreenKey[5] = ' ';  // one header per return, never an instance
    return OPEN_LEAVES_RETURN;
}

uint16_t shouldSave() {
    if (HeaderRecord.modified) {
        ReturnStatus[status::calculation_outstanding] = 'C';
        writeHeader();
    } else if (!HeaderRecord.exists) {
        // A new return left without taxpayer information: no return is
        // selected, so the return list is offered again.
        ReturnOpen = 0;
        clearHeader();
    }
    return 0;
}

uint16_t mayErase() {
    if (ReturnOpen) deleteReturnFile();
    clearHeader();
    return 0;
}

}  // namespace

uint16_t tpiHandler(TaxReturn &, uint16_t event) {
    switch (event) {
    case EV_OPEN:
        return openScreen();
    case EV_LOADED:
        headerWasRead();
        return 1;
    case EV_RECALC:
        calculateFilingStatus();
        return 1;
    case EV_CHECK_FIELD:
        return checkField();
    case EV_MAY_LEAVE:
        return mayLeave();
    case EV_SHOW_FIELD:
        return showField();
    case EV_SHOULD_SAVE:
        return shouldSave();
    case EV_MAY_ERASE:
        return mayErase();
    default:
        return 1;
    }
}
