// The shared steps of the whole-return tests (tests/whole_return.h): keys
// queued for the headless terminal, and reads of the stored records and of
// the last frame.
#include "tests/whole_return.h"

#include "calc/complete.h"
#include "calc/lines.h"
#include "recio/records.h"
#include "tests/exchange_check.h"
#include "tests/memory_twin.h"

void ReturnSession::SetUp() {
    Session::SetUp();
    // Each calculation of a whole return is also run on a copy in memory.
    installMemoryTwin();
}

void ReturnSession::TearDown() {
    removeMemoryTwin();
    if (checkTheSecondCalculation) {
        expectTheSecondCalculationChangesNothing();
        expectExportAndImportGiveItBack();
    }
    clearLastSelectors();
    Session::TearDown();
}

void ReturnSession::expectExportAndImportGiveItBack() {
    if (!ReturnOpen) return;
    std::string name(CurrentReturnName, strnlen(CurrentReturnName, sizeof CurrentReturnName));
    name.erase(name.find_last_not_of(' ') + 1);
    closeReturn();  // the program run beside this one opens the file
    exchange_check::roundTrip(dir, name + ".T93", "json");
    exchange_check::roundTrip(dir, name + ".T93", "text");
}

void ReturnSession::newReturn(const char *name) {
    headlessKeys({altKey('F'), 'A'});
    headlessType(std::string(name) + "\n");
    headlessKey('y');
}

void ReturnSession::entries(std::initializer_list<const char *> texts) {
    for (const char *t : texts) headlessType(std::string(t) + "\n");
}

void ReturnSession::blanks(int n) {
    for (int i = 0; i < n; i++) headlessType("\n");
}

void ReturnSession::pageDown(int n) {
    for (int i = 0; i < n; i++) headlessKey(K_PGDN);
}

void ReturnSession::toScreen(uint16_t menuKey, char item) { headlessKeys({menuKey, static_cast<uint16_t>(item)}); }

void ReturnSession::menu(char title, char item) { toScreen(altKey(title), item); }

void ReturnSession::w2(const char *person, const char *employer, const char *wages, const char *federal,
                       const char *ssTax, const char *medicareTax) {
    entries({person, "", "", employer, "", wages, "", federal, wages, ssTax, wages, medicareTax});
}

void ReturnSession::w2(const char *person, const char *employer, const char *wages, const char *federal,
                       const char *ssWages, const char *ssTax, const char *medicareTax, const char *state) {
    entries({person, "", "", employer, "", wages, "", federal, ssWages, ssTax, wages, medicareTax, "", "", state});
}

void ReturnSession::printTo(const std::string &file) {
    headlessKey(K_F4);
    headlessKey('O');
    headlessType(file + "\n");
}

void ReturnSession::typeSingleWageEarner(const char *name) {
    newReturn(name);
    entries({"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL 62701", "N", "", "PAT LEE", "CLERK", "",
             "", "1"});
    headlessKey(K_PGDN);
    entries({"Y"});
    toScreen(altKey('W'), 'W');
    entries({"A"});
    w2("T", "ACME CORP", "25000.00", "3000.00", "1550.00", "362.50");
    headlessKey(K_F2);
    entries({"B"});
    w2("T", "BETA LLC", "8000.50", "900.25", "496.03", "116.01");
}

void ReturnSession::calculate() {
    toScreen(altKey('O'), 'C');
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "CALC ");
        EXPECT_EQ(ReturnStatus[1], ' ');
    });
}

std::string ReturnSession::screenName() { return ScreenTable[CurrentScreen].name; }

int32_t ReturnSession::stored(const char *record, int slot) {
    GetRec(&PrintRecord, record);
    return PrintRecord.numbers[slot];
}

std::string ReturnSession::storedText(const char *record, int position, int width) {
    GetRec(&PrintRecord, record);
    return std::string(PrintRecord.strings + position - 1, static_cast<size_t>(width));
}

bool ReturnSession::kept(const char *record) { return GetRec(&PrintRecord, record) != 0; }

std::string ReturnSession::amountAt(int r, int col) {
    std::string s = headlessRow(r).substr(static_cast<size_t>(col), 10);
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<int> ReturnSession::codes() {
    return std::vector<int>(CalcDiagnostics.codes, CalcDiagnostics.codes + CalcDiagnostics.count);
}
