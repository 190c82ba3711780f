// Form 8615: the 1,200 of investment income taxed at the child's rate, with
// and without itemized deductions; the parent's rate on the rest, shared
// with the parent's other children; the capital gain tax worksheet at the
// parent's and at the child's filing status; the larger of the two taxes;
// nothing at the parent's rate before the parent's filing status is
// entered (diagnostic 22); diagnostic 10; the field check; and the screens
// against the subject index. Tax figures worked out by hand from the 1993
// Tax Table, Tax Rate Schedules and capital gain tax worksheet.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/protocol.h"
#include "recio/taxreturn.h"
#include "core/screentable.h"
#include "display/box.h"
#include "forms/f1040.h"
#include "forms/f8615.h"
#include "screens/fields.h"
#include "tests/form_fixture.h"
#include "shell/registry.h"

namespace {

using namespace rec8615A;

class Form8615Test : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        ReturnStatus[status::itemizing] = 'N';
        MainRecord.modified = 1;  // a form being filled in
    }
    // The child's return: investment income only, as total income, and
    // taxable income.
    static void child(int32_t totalIncome, int32_t taxable) {
        ReturnTotals[totals::total_income] = totalIncome;
        ReturnTotals[totals::line35_less_exemptions] = taxable;
    }
    // The parent of Part II.
    static void parent(int status, int32_t taxable, int32_t tax, int32_t otherChildren = 0) {
        slot(parent_status) = status;
        slot(line6) = taxable;
        slot(line10) = tax;
        slot(line7) = otherChildren;
    }
    static void recalc() { collecting([] { form8615Handler(ShellReturn, EV_RECALC); }); }
};

TEST_F(Form8615Test, TheFirstTwelveHundredStaysAtTheChildsRate) {
    struct Case {
        const char *name;
        char itemizing;
        int32_t line1, connected, standard, itemized, line2, line3;
    };
    const Case cases[] = {
        {"exactly 1,200: nothing to do", 'N', 1200, 0, 0, 0, 0, 0},
        {"1,201, not itemizing", 'N', 1201, 0, 1200, 0, 1200, 1},
        // The larger of 1,200 and 600 + 300.
        {"itemizing with 300 of connected deductions", 'Y', 3000, 300, 0, 600, 1200, 1800},
        // 600 + 800.
        {"itemizing with 800", 'Y', 3000, 800, 0, 600, 1400, 1600},
        {"itemizing, line 2 above line 1", 'Y', 1300, 900, 0, 600, 1500, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        MainRecord.modified = 1;
        ReturnStatus[status::itemizing] = c.itemizing;
        child(c.line1, c.line1 - 600);
        parent(2, 50000, 9210);
        slot(connected_deductions) = c.connected;
        recalc();
        EXPECT_EQ(slot(line1), c.line1);
        EXPECT_EQ(slot(standard_amount), c.standard);
        EXPECT_EQ(slot(itemized_amount), c.itemized);
        EXPECT_EQ(slot(line2), c.line2);
        EXPECT_EQ(slot(line3), c.line3);
        if (c.line3 == 0) {
            for (int s = line4; s <= line18; s++) EXPECT_EQ(slot(s), 0) << s;
            EXPECT_EQ(ReturnTotals[totals::form8615_tax], 0) << "Form 1040 keeps the child's ordinary tax";
        } else {
            EXPECT_GT(ReturnTotals[totals::form8615_tax], 0);
        }
    }
}

TEST_F(Form8615Test, LineOneIsTheIncomeThatIsNotEarned) {
    ReturnTotals[totals::total_income] = 9000;
    ReturnTotals[totals::wages[person::taxpayer]] = 2500;
    ReturnTotals[totals::sched_c_net[person::taxpayer]] = 1000;
    ReturnTotals[totals::sched_f_net[person::taxpayer]] = -400;
    ReturnTotals[totals::early_withdrawal_penalty] = 100;
    slot(other_subtraction) = 300;
    recalc();
    EXPECT_EQ(slot(total_income), 9000);
    EXPECT_EQ(slot(wages), 2500);
    EXPECT_EQ(slot(business_income), 600);
    EXPECT_EQ(slot(early_withdrawal_penalty), 100);
    EXPECT_EQ(slot(subtracted), 3500);
    EXPECT_EQ(slot(line1), 5500);
    EXPECT_EQ(slot(line3), 4300);
}

// The child of the 1993 instructions' kind: 3,000 of interest, taxable
// income 2,400 (standard deduction 600 as a dependent), the parents filing
// jointly with taxable income 50,000 and a tax of 9,210.
TEST_F(Form8615Test, TheParentsRateOnTheChildsInvestmentIncome) {
    struct Case {
        const char *name;
        int32_t otherChildren;
        int32_t line8, line9, line11, line12a, line12b, line13, line16, line18;
    };
    const Case cases[] = {
        // 8: 1,800 + 50,000; Tax Table row 51,800-51,850, midpoint 51,825:
        // 5,535 + 28 % of 14,925 = 9,714. 11 = 504 = 13. 14 = 600: row
        // 600-625, midpoint 612.50 at 15 % = 92; 16 = 596. 17: row
        // 2,400-2,425, midpoint 2,412.50 at 15 % = 362. 18 = 596.
        {"no other children", 0, 51800, 9714, 504, 0, 0, 504, 596, 596},
        // 8: 53,000; midpoint 53,025: 5,535 + 28 % of 16,125 = 10,050; 11 =
        // 840. 12a = 1,800 + 1,200 = 3,000; 12b = .60; 13 = 504.
        {"other children with 1,200", 1200, 53000, 10050, 840, 3000, 60, 504, 596, 596},
        // 8: 55,400; midpoint 55,425: 5,535 + 28 % of 18,525 = 10,722; 11 =
        // 1,512. 12a = 5,400; 12b = 1,800 / 5,400 = .33; 13 = 498.96: 499.
        {"other children with 3,600", 3600, 55400, 10722, 1512, 5400, 33, 499, 591, 591},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        MainRecord.modified = 1;
        child(3000, 2400);
        parent(2, 50000, 9210, c.otherChildren);
        recalc();
        EXPECT_EQ(slot(line1), 3000);
        EXPECT_EQ(slot(line2), 1200);
        EXPECT_EQ(slot(line3), 1800);
        EXPECT_EQ(slot(line4), 2400);
        EXPECT_EQ(slot(line5), 1800);
        EXPECT_EQ(slot(line8), c.line8);
        EXPECT_EQ(slot(line9), c.line9);
        EXPECT_EQ(slot(line11), c.line11);
        EXPECT_EQ(slot(line12a), c.line12a);
        EXPECT_EQ(slot(line12b), c.line12b);
        EXPECT_EQ(slot(line13), c.line13);
        EXPECT_EQ(slot(line14), 600);
        EXPECT_EQ(slot(line15), 92);
        EXPECT_EQ(slot(line16), c.line16);
        EXPECT_EQ(slot(line17), 362);
        EXPECT_EQ(text(line17_worksheet.position, 1), " ");
        EXPECT_EQ(slot(line18), c.line18);
        EXPECT_EQ(ReturnTotals[totals::form8615_tax], c.line18);
        // The entries are as typed: the worksheet's block is not this record.
        EXPECT_EQ(slot(parent_status), 2);
        EXPECT_EQ(slot(line6), 50000);
        EXPECT_EQ(slot(line10), 9210);
        EXPECT_EQ(CurrentRecord, &MainRecord);
        EXPECT_EQ(CalcDiagnostics.count, 0);
    }
}

// Lines 9 and 17 through the capital gain tax worksheet, at the parent's
// and at the child's filing status.
TEST_F(Form8615Test, TheCapitalGainWorksheetAtBothRates) {
    // The child: 30,000 of interest and a long-term gain of 60,000; taxable
    // income 89,400. 3 = 88,800 = 5. The parent, joint: taxable income
    // 111,200, so 8 = 200,000, of which 50,000 is net capital gain.
    child(90000, 89400);
    ReturnTotals[totals::sched_d_long_term] = 60000;
    parent(2, 111200, 24000);
    slot(line9_gain) = 50000;
    recalc();
    EXPECT_EQ(slot(line8), 200000);
    // Worksheet, joint: 5 = 150,000 = 7 (above 36,900); tax on it (Y-1):
    // 35,928.50 + 36 % of 10,000 = 39,528.50: 39,529; + 28 % of 50,000 =
    // 53,529, less than the tax on 200,000 (57,528.50: 57,529).
    EXPECT_EQ(slot(line9), 53529);
    EXPECT_EQ(taxFromTable(200000, 2), 57529);
    EXPECT_EQ(slot(line11), 29529);
    EXPECT_EQ(slot(line13), 29529);
    // 14 = 600, below the worksheet's threshold: the Tax Table, 92.
    EXPECT_EQ(slot(line14), 600);
    EXPECT_EQ(slot(line15), 92);
    EXPECT_EQ(slot(line16), 29621);
    // 17, single: 89,400 with a gain of 60,000: 5 = 29,400 = 7; tax on it
    // (midpoint 29,425): 3,315 + 28 % of 7,325 = 5,366; + 28 % of 60,000 =
    // 16,800: 22,166, less than the Tax Table's 23,244.
    EXPECT_EQ(slot(line17), 22166);
    EXPECT_EQ(taxFromTable(89400, 1), 23244);
    EXPECT_EQ(text(line17_worksheet.position, 1), "Y");
    EXPECT_EQ(slot(line18), 29621);

    // What the child's own worksheet took off the gain (Form 4952) is left
    // out: with 40,000 taken off, 20,000 of gain is left. 5 = 69,400 = 7;
    // midpoint 69,425: 12,107 + 31 % of 15,925 = 17,043.75: 17,044; +
    // 5,600 = 22,644.
    ReturnTotals[totals::sched_d_worksheet_amount] = 40000;
    recalc();
    EXPECT_EQ(slot(line17), 22644);
    EXPECT_EQ(text(line17_worksheet.position, 1), "Y");
    ReturnTotals[totals::sched_d_worksheet_amount] = 60000;
    recalc();
    EXPECT_EQ(slot(line17), 23244) << "no gain left: the Tax Table";
    EXPECT_EQ(text(line17_worksheet.position, 1), " ");
    // Without the parent's gain line 9 is the schedules' tax.
    slot(line9_gain) = 0;
    recalc();
    EXPECT_EQ(slot(line9), 57529);
}

TEST_F(Form8615Test, NothingAtTheParentsRateUntilItsFilingStatusIsEntered) {
    child(3000, 2400);
    parent(0, 50000, 9210);
    recalc();
    EXPECT_TRUE(raised(diag::form8615_parent_status));
    EXPECT_EQ(slot(line8), 51800);
    EXPECT_EQ(slot(line9), 0);
    EXPECT_EQ(slot(line11), 0);
    EXPECT_EQ(slot(line13), 0);
    EXPECT_EQ(slot(line16), 92);
    EXPECT_EQ(slot(line18), 362) << "the child's ordinary tax";
    EXPECT_EQ(ReturnTotals[totals::form8615_tax], 362);
    // A status the field refuses, found in a file, counts as not entered.
    parent(9, 50000, 9210);
    recalc();
    EXPECT_TRUE(raised(diag::form8615_parent_status));
    EXPECT_EQ(slot(line9), 0);
    parent(5, 50000, 9210);  // widow(er): the joint schedule
    recalc();
    EXPECT_FALSE(raised(diag::form8615_parent_status));
    EXPECT_EQ(slot(line9), 9714);
}

TEST_F(Form8615Test, DiagnosticTenForAChildWhoIsNotSingle) {
    status(3);
    child(3000, 2400);
    parent(2, 50000, 9210);
    recalc();
    EXPECT_TRUE(raised(diag::form8615_not_single));
    // The tax is still figured, at the child's status: 600 and 2,400 are
    // taxed alike on the separate schedule.
    EXPECT_EQ(slot(line18), 596);
    status(1);
    recalc();
    EXPECT_FALSE(raised(diag::form8615_not_single));
}

TEST_F(Form8615Test, ARecordNeitherStoredNorChangedLeavesTheTaxAlone) {
    MainRecord.modified = 0;
    ReturnTotals[totals::form8615_tax] = 777;
    ReturnTotals[totals::presence_bits] = static_cast<int32_t>(PresenceForm8615 | PresenceForm6251);
    status(2);
    child(3000, 2400);
    slot(line18) = 55;
    recalc();
    EXPECT_EQ(ReturnTotals[totals::form8615_tax], 0);
    EXPECT_EQ(CalcDiagnostics.count, 0) << "no diagnostic 10 nor 22";
    EXPECT_EQ(slot(line18), 55) << "the record is left as it is";
    EXPECT_EQ(static_cast<uint32_t>(ReturnTotals[totals::presence_bits]), PresenceForm6251);
    MainRecord.exists = 1;
    status(1);
    parent(2, 50000, 9210);
    recalc();
    EXPECT_EQ(ReturnTotals[totals::form8615_tax], 596);
    EXPECT_EQ(static_cast<uint32_t>(ReturnTotals[totals::presence_bits]), PresenceForm8615 | PresenceForm6251);
}

TEST_F(Form8615Test, TheParentsFilingStatusMustBeOneToFive) {
    ASSERT_TRUE(findScreen("8615"));
    const ScreenEntry &e = ScreenTable[CurrentScreen];
    int special = 0;
    for (int n = 1; n <= e.image[0]; n++) {
        DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
        if (f.special == 0) continue;
        EXPECT_EQ(f.offset, parent_status);
        EXPECT_EQ(f.special, Form8615CheckParentStatus);
        special++;
    }
    EXPECT_EQ(special, 1);
    struct Case {
        int32_t value;
        const char *message;
    };
    const Case cases[] = {{0, "MUST BE 1 thru 5"}, {1, ""}, {5, ""}, {6, "MUST BE 1 thru 5"}, {-2, "MUST BE 1 thru 5"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        ErrorText[0] = 0;
        DecodedField = {};
        DecodedField.special = Form8615CheckParentStatus;
        EnteredValue = c.value;
        form8615Handler(ShellReturn, EV_CHECK_FIELD);
        EXPECT_STREQ(ErrorText, c.message);
    }
    form8615Handler(ShellReturn, EV_OPEN);
    EXPECT_STREQ(ErasePrompt, "ERASE ALL OF FORM 8615");
}

TEST_F(Form8615Test, SumsPastThirtyTwoBitsAreClamped) {
    child(INT32_MAX, INT32_MAX);
    ReturnTotals[totals::wages[person::taxpayer]] = INT32_MIN;
    parent(1, INT32_MAX, 0, INT32_MAX);
    recalc();
    EXPECT_EQ(slot(line1), INT32_MAX);
    EXPECT_EQ(slot(line8), INT32_MAX);
    EXPECT_EQ(slot(line12a), INT32_MAX);
    EXPECT_GT(slot(line18), 0);
}

// ------------------------------------------------------------ the screens

TEST_F(Form8615Test, TheHandlerNeverOverwritesAnEnteredField) {
    for (const char *name : {"8615", "8615B", "8615C"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        EXPECT_EQ(e.handler, form8615Handler);
        EXPECT_EQ(e.printList, &printListOf(Form8615));
        freshRecord();
        MainRecord.modified = 1;
        child(5000, 4400);
        auto entry = [](const DecodedFieldT &f) { return f.special ? 2 : 7; };
        for (int n = 1; n <= e.image[0]; n++) {
            DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
            if (!f.input) continue;
            if (isNumericType(f.type))
                MainRecord.numbers[f.offset] = entry(f);
            else
                memset(MainRecord.strings + f.offset - 1, 'N', static_cast<size_t>(f.width));
        }
        recalc();
        for (int n = 1; n <= e.image[0]; n++) {
            SCOPED_TRACE(n);
            DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
            if (!f.input) continue;
            if (isNumericType(f.type))
                EXPECT_EQ(MainRecord.numbers[f.offset], entry(f));
            else
                EXPECT_EQ(text(f.offset, f.width), std::string(static_cast<size_t>(f.width), 'N'));
        }
    }
}

TEST(Form8615Screens, FieldOrderAgreesWithTheSubjectIndex) {
    // "Under age 14/Investment Income over $1200", field 0: the parent's
    // name, the first input field.
    ASSERT_TRUE(findScreen("8615"));
    const ScreenEntry &e = ScreenTable[CurrentScreen];
    int n = 1;
    while (n <= e.image[0] && !decodeFieldDesc(e.fields[n - 1]).input) n++;
    ASSERT_LE(n, e.image[0]);
    DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
    EXPECT_FALSE(isNumericType(f.type));
    EXPECT_EQ(f.offset, parent_name.position);
    EXPECT_EQ(f.width, parent_name.width);
}

}  // namespace
