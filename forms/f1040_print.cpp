// The printed Form 1040: page 1 (print entry 2, record "1040A") and page 2
// (entry 3, record "1040B" and the return's preparer). w and W are the print
// work areas (offsets from 0), f and F the record read into the return's main buffer; the record's
// places are those of its schema (rec1040A, rec1040B, rec0010), reached
// through index() from 0.
#include <cstring>
#include <initializer_list>

#include "core/state.h"
#include "forms/f1040.h"
#include "print/dest.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/routines.h"
#include "recio/prefs.h"
#include "recio/taxreturn.h"
#include "schema.h"

namespace {

void fill(int from, int count, char c) { memset(WorkText + from, c, static_cast<size_t>(count)); }
bool blank(const char *s, int n) {
    for (int i = 0; i < n; i++)
        if (s[i] != ' ') return false;
    return true;
}

}  // namespace

void printForm1040Page1(TaxReturn &r) {
    using namespace rec1040A;
    r.get(*r.main, "1040A ");
    const char *a = r.header->strings;
    const char *f = r.main->strings;
    const TextField spouseName = rec0010::signed_name[person::spouse], spouseSsn = rec0010::ssn[person::spouse];
    char status = a[rec0010::filing_status.index()];  // filing status digit '1'-'5'
    if (status == '2') memcpy(WorkText + 48, a + spouseName.index(), spouseName.width);  // joint return
    if (status == '2' || status == '3') memcpy(WorkText + 88, a + spouseSsn.index(), spouseSsn.width);
    MarkPair(0, rec0010::campaign_fund[person::taxpayer].index(), a);  // presidential campaign fund: you
    MarkPair(2, rec0010::campaign_fund[person::spouse].index(), a);    // and your spouse
    if (status >= '1' && status <= '5') WorkText[3 + (status - '0')] = 'X';
    memcpy(WorkText + 9, a + rec0010::spouse_died_year.index(), rec0010::spouse_died_year.width);
    MarkBox(11, line6a.index());  // 6a, 6b, the under-age-1 boxes of 6c, 6d
    MarkBox(12, line6b.index());
    for (int k = 0; k < under_age_one.count; k++) MarkBox(13 + k, under_age_one[k].index());
    MarkBox(19, line6d.index());
    // Line 7: "DCB" when dependent care benefits are included, else the leader.
    if (r.main->numbers[care_benefits] != 0)
        memcpy(WorkText + 20, "DCB", 3);
    else
        fill(20, 3, DotFill);
    WorkText[23] = f[line21a_marker.index()] == 'D' ? 'D' : DotFill;  // the mark beside line 21a
    PrintSection(0);
}

void printForm1040Page2(TaxReturn &r) {
    fill(30, 99, DotFill);
    using namespace rec1040B;
    r.get(*r.main, "1040B ");
    char *f = r.main->strings;
    int32_t *F = r.main->numbers;
    for (int k = 0; k < line33a.count; k++) MarkBox(k, line33a[k].index());  // 33a boxes
    MarkBox(4, line33b.index());
    MarkBox(5, line33c.index());
    if (f[itemizing.index()] == 'Y' && f[itemize_anyway.index()] == 'Y') memcpy(WorkText + 6, "IE", 2);  // by election
    F[line38] += F[form8814];  // line 38 includes the tax of Form(s) 8814
    // line 38: Tax Table, Rate Schedules, capital gain worksheet, Form 8615
    for (int k = 0; k < line38_method.count; k++) MarkBox(8 + k, line38_method[k].index());
    if (F[form4970] != 0) WorkText[12] = 'X';  // line 39: Form 4970
    if (F[form4972] != 0) WorkText[13] = 'X';  // and Form 4972
    PrintSection(0);

    // Lines 41 and 42: "AMT" when the credit is figured for the minimum tax;
    // the mark of line 41 prints from the places of the 33a boxes.
    if (!blank(f + amt_41.index(), amt_41.width))
        memcpy(f + amt_41_printed.index(), f + amt_41.index(), amt_41_printed.width);
    else
        memset(f + amt_41_printed.index(), BlankFill, amt_41_printed.width);
    if (f[amt_42.index()] == ' ') memset(f + amt_42.index(), DotFill, amt_42.width);
    // The form boxes of lines 44, 49 and 59: checked when the form's amount is there.
    auto markForms = [F](int k, std::initializer_list<int> forms) {
        for (int form : forms) WorkText[k++] = F[form] != 0 ? 'X' : ' ';
    };
    markForms(14, {form3800, form8396, form8801, other_credit});  // line 44
    markForms(18, {form4255, form8611, form8828});                // line 49
    if (F[other_tip_tax] != 0) memcpy(WorkText + 68, "RRTA", 4);  // line 50: railroad tips
    MarkBox(21, form1099_box.index());  // line 54: withholding from Form(s) 1099
    markForms(22, {form2439, form4136});  // line 59
    PrintSection(1);

    // The signature lines: the proof copy says it may not be filed.
    fill(30, 105, ' ');
    if (!DataOnly) {
        memcpy(WorkText + 30, "THIS PRINTOUT OF FORM 1040 IS NOT", 33);
        memcpy(WorkText + 65, "ACCEPTABLE TO THE IRS.  SEE \"IRS", 32);
        memcpy(WorkText + 100, "REQUIREMENTS\" IN USER MANUAL.", 29);
    }
    // The return's preparer. The record is read into the preparer in memory
    // and put back afterwards: the setup and TPI screens keep showing theirs.
    PreparerRecord shown = Preparer;
    int32_t shownNumber = PreparerNumber;
    int32_t number = r.header->numbers[rec0010::preparer_number];
    bool read = GetPrp(number) && number >= 1 && number <= PreparerCount;
    if (read) {
        memcpy(WorkText + 150, TodayText, 8);
        if (Preparer.text[0] == 'Y') WorkText[24] = 'X';  // self-employed
        // The official form is signed by the preparer: no name on it.
        if (DataOnly) memset(Preparer.text + 114, ' ', 25);
    }
    PrintSection(2);
    Preparer = shown;
    PreparerNumber = shownNumber;
}

