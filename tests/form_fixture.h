// A form's record alone in MainRecord with the return header in memory, as
// the screen loop leaves them: for tests that drive a form handler directly.
// Diagnostics are collected only inside collecting(), as during the
// complete calculation.
#pragma once
#include <cstring>
#include <string>

#include "calc/complete.h"
#include "calc/lines.h"
#include "recio/records.h"
#include "tests/harness.h"

class FormTest : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setCurrentRecord(&MainRecord);
        status(1);
        CalcDiagnostics = {};
    }
    void TearDown() override {
        CalcDiagnostics = {};
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setFilingStatus(ShellReturn, 1);
    }
    static void status(int s) {
        ReturnTotals[totals::filing_status] = s;
        setFilingStatus(ShellReturn, s);
    }
    // A fresh record of the form, nothing stored yet.
    static void freshRecord() { clearRecord(&MainRecord); }
    static int32_t &slot(int i) { return MainRecord.numbers[i]; }
    static char &textAt(int position) { return MainRecord.strings[position - 1]; }
    static std::string text(int position, int width) { return std::string(MainRecord.strings + position - 1, width); }
    static void setText(int position, const std::string &value) {
        memcpy(MainRecord.strings + position - 1, value.data(), value.size());
    }
    template <class F>
    static void collecting(F recalc) {
        CalcDiagnostics = {};
        CalcDiagnostics.collecting = true;
        recalc();
        CalcDiagnostics.collecting = false;
    }
    static bool raised(int code) {
        for (int i = 0; i < CalcDiagnostics.count; i++)
            if (CalcDiagnostics.codes[i] == code) return true;
        return false;
    }
};
