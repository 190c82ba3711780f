// What the tests of whole returns share: a session that types a return
// through the screens as a user does (the return list, entries ended with
// ENTER, menu picks, PgDn, F4 to a file, the complete calculation) and reads
// back what the return stored and what the screen shows.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/session.h"

class ReturnSession : public Session {
  protected:
    // The screens visited remember their selector letters; later tests
    // expect the table as a fresh run has it.
    void SetUp() override;
    void TearDown() override;
    // The whole-return fixtures: at the end another complete calculation of
    // the unchanged return must leave its file as it was.
    bool checkTheSecondCalculation = false;
    // And orvata export of the return, in both forms, then orvata import of
    // each gives back its records unchanged (run by TearDown with the above).
    void expectExportAndImportGiveItBack();

    // File > Access Return, a new name in the return list, yes to creating
    // it: a new return opens on the taxpayer information screen.
    static void newReturn(const char *name);
    // Entries for consecutive input fields, each ended with ENTER.
    static void entries(std::initializer_list<const char *> texts);
    // ENTER n times: past n input fields, leaving them as they are.
    static void blanks(int n);
    static void pageDown(int n = 1);
    // A pull-down item: the title by its Alt key (altKey('W')), then the
    // item's letter.
    static void toScreen(uint16_t menuKey, char item);
    // The same with the title's letter ('W').
    static void menu(char title, char item);
    // One W-2 on its screen, from the person field on, through the Medicare
    // tax; social security and Medicare wages are the wages.
    static void w2(const char *person, const char *employer, const char *wages, const char *federal,
                   const char *ssTax, const char *medicareTax);
    // One W-2 from the person field on: wages, federal tax, social security
    // wages and tax, Medicare wages (the wages) and tax, and the state income
    // tax (box 18).
    static void w2(const char *person, const char *employer, const char *wages, const char *federal,
                   const char *ssWages, const char *ssTax, const char *medicareTax, const char *state = "");
    // The single wage earner of the whole-return tests, typed through the
    // screens up to the second of two W-2 forms (wages 25,000.00 and
    // 8,000.50), not yet calculated.
    static void typeSingleWageEarner(const char *name);
    // F4 on the current screen: its form's pages to a file.
    static void printTo(const std::string &file);
    // Other > Complete Calculation: it ends on its own screen with the
    // return's calculation current.
    static void calculate();

    // Name of the current screen's row, 5 characters.
    static std::string screenName();
    // A numeric slot and a run of text (positions from 1) of a stored record.
    static int32_t stored(const char *record, int slot);
    static std::string storedText(const char *record, int position, int width);
    // The record is in the return.
    static bool kept(const char *record);
    // The amount drawn in the 10 columns of a numeric field at row, col,
    // without its blanks.
    static std::string amountAt(int r, int col);
    // The diagnostics the last complete calculation listed.
    static std::vector<int> codes();
};
