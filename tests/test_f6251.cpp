// Form 6251: the exemption of each filing status with its phase-out, the
// 26 % and 28 % rates, the addition of a separate return over 165,000, the
// adjustments with and without itemized deductions (the medical worksheet,
// the refund subtracted, the limitation only when itemizing), the child's
// exemption limit, the tax against the regular tax, the return totals the
// credit worksheets read, diagnostic 7, sums past 32 bits, and the screens
// against the subject index. Figures worked out by hand from the 1993 form.
#include <cstdint>
#include <string>

#include "core/protocol.h"
#include "recio/taxreturn.h"
#include "core/screentable.h"
#include "forms/f6251.h"
#include "screens/fields.h"
#include "tests/form_fixture.h"
#include "shell/registry.h"

namespace {

using namespace rec6251A;

class Form6251Test : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        ReturnStatus[status::itemizing] = 'N';
    }
    // Not itemizing, no standard deduction and nothing else: line 21 is
    // Form 1040 line 35.
    static void income(int32_t line35) {
        ReturnTotals[totals::standard_deduction] = 0;
        ReturnTotals[totals::line35] = line35;
    }
    static void recalc() { form6251Handler(ShellReturn, EV_RECALC); }
};

TEST_F(Form6251Test, TheExemptionItsPhaseOutAndTheRates) {
    struct Case {
        const char *name;
        int status;
        int32_t line21, line22, line23, line24;
    };
    const Case cases[] = {
        // 26 % of 66,250 = 17,225.
        {"single 100,000", 1, 100000, 33750, 66250, 17225},
        {"single at the threshold 112,500", 1, 112500, 33750, 78750, 20475},
        // 25 % of 1 rounds to 0.
        {"single 112,501", 1, 112501, 33750, 78751, 20475},
        // 33,750 - 25 % of 37,500 = 24,375; 26 % of 125,625 = 32,662.50.
        {"single 150,000", 1, 150000, 24375, 125625, 32663},
        {"single 247,500: the exemption is gone", 1, 247500, 0, 247500, 65800},
        // 45,500 + 28 % of 125,000.
        {"single 300,000", 1, 300000, 0, 300000, 80500},
        // 33,750 - 25 % of 77,000 = 14,500: line 23 175,000 at 26 %.
        {"single, line 23 at the breakpoint 175,000", 1, 189500, 14500, 175000, 45500},
        {"joint 150,000", 2, 150000, 45000, 105000, 27300},
        // 45,000 - 25 % of 50,000.
        {"joint 200,000", 2, 200000, 32500, 167500, 43550},
        {"joint 330,000: the exemption is gone", 2, 330000, 0, 330000, 88900},
        {"head of household 150,000", 4, 150000, 24375, 125625, 32663},
        {"widow(er) 150,000", 5, 150000, 45000, 105000, 27300},
        // 22,500 - 25 % of 25,000 = 16,250; 26 % of 83,750 = 21,775.
        {"separate 100,000", 3, 100000, 16250, 83750, 21775},
        {"separate 75,000", 3, 75000, 22500, 52500, 13650},
        {"a loss", 1, -5000, 33750, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        status(c.status);
        income(c.line21);
        recalc();
        EXPECT_EQ(slot(line21), c.line21);
        EXPECT_EQ(slot(line22), c.line22);
        EXPECT_EQ(slot(line23), c.line23);
        EXPECT_EQ(slot(line24), c.line24);
        EXPECT_EQ(slot(line26), c.line24);
        EXPECT_EQ(amtExemption(c.line21, c.status), c.line22);
        EXPECT_EQ(ReturnTotals[totals::tentative_minimum_tax], c.line24);
    }
}

TEST_F(Form6251Test, TheRateAboveTheBreakpointOfEachStatus) {
    struct Case {
        const char *name;
        int status;
        int32_t amount, tax;
    };
    const Case cases[] = {
        {"single 175,000: 26 %", 1, 175000, 45500},
        {"single 175,001", 1, 175001, 45500},
        {"single 175,002: 28 % of 2 rounds up", 1, 175002, 45501},
        {"joint 200,000: 45,500 + 28 % of 25,000", 2, 200000, 52500},
        // 22,750 + 28 % of 12,500.
        {"separate 100,000", 3, 100000, 26250},
        {"separate 87,500", 3, 87500, 22750},
        {"separate 50,000: 26 %", 3, 50000, 13000},
        {"status out of range counts as single", 0, 100000, 26000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(amtRate(c.amount, c.status), c.tax);
    }
}

// A separate return over 165,000 adds the lesser of 25 % of the excess or
// 22,500 to line 21; its exemption is gone by then.
TEST_F(Form6251Test, SeparateReturnsOverOneHundredSixtyFiveThousand) {
    struct Case {
        const char *name;
        int status;
        int32_t line19, addition, line21, line24;
    };
    const Case cases[] = {
        // 22,750 + 28 % of 77,500.
        {"separate at 165,000: nothing added", 3, 165000, 0, 165000, 44450},
        {"separate 165,001: 25 % of 1 rounds to 0", 3, 165001, 0, 165001, 44450},
        {"separate 165,004: 1 added", 3, 165004, 1, 165005, 44451},
        // 25 % of 35,000 = 8,750; 22,750 + 28 % of 121,250 = 56,700.
        {"separate 200,000", 3, 200000, 8750, 208750, 56700},
        {"separate 255,000: 22,500 exactly", 3, 255000, 22500, 277500, 75950},
        // 25 % of 135,000 = 33,750, held at 22,500; 22,750 + 28 % of 235,000.
        {"separate 300,000: at most 22,500", 3, 300000, 22500, 322500, 88550},
        {"single 300,000: no addition", 1, 300000, 0, 300000, 80500},
        {"joint 330,000: no addition", 2, 330000, 0, 330000, 88900},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        status(c.status);
        income(c.line19);
        recalc();
        EXPECT_EQ(slot(line19), c.line19);
        EXPECT_EQ(slot(separate_addition), c.addition);
        EXPECT_EQ(slot(line21), c.line21);
        EXPECT_EQ(slot(line22), 0);
        EXPECT_EQ(slot(line24), c.line24);
    }
    // The alternative tax net operating loss deduction comes off first.
    freshRecord();
    status(3);
    income(200000);
    slot(line20) = 30000;
    recalc();
    EXPECT_EQ(slot(separate_addition), 1250);  // 25 % of 5,000
    EXPECT_EQ(slot(line21), 171250);
}

TEST_F(Form6251Test, WithoutItemizedDeductionsLineOneIsTheStandardDeduction) {
    // Schedule A totals left by a Schedule A that does not win over the
    // standard deduction: none of them enters, nor its limitation.
    ReturnTotals[totals::standard_deduction] = 6200;
    ReturnTotals[totals::sched_a_taxes] = 2500;
    ReturnTotals[totals::sched_a_mortgage_interest] = 1800;
    ReturnTotals[totals::sched_a_line24] = 300;
    ReturnTotals[totals::sched_a_medical] = 400;
    ReturnTotals[totals::sched_a_reduction] = 90;
    ReturnTotals[totals::agi] = 111450;
    ReturnTotals[totals::line35] = 105250;
    ReturnTotals[totals::state_refund] = 700;
    slot(qualified_interest) = 1000;
    slot(line2) = slot(line3) = slot(line4) = slot(line5) = slot(mortgage_interest) = 99;  // stale
    recalc();
    EXPECT_EQ(slot(line1), 6200);
    for (int s : {line2, line3, line4, line5, mortgage_interest}) EXPECT_EQ(slot(s), 0) << s;
    EXPECT_EQ(slot(qualified_interest), 1000) << "entered: kept";
    // The refund of a year that itemized is taxable this year too.
    EXPECT_EQ(slot(refund), 700);
    EXPECT_EQ(slot(line6), 700);
    EXPECT_EQ(slot(line15), 5500);  // 6,200 - 700
    EXPECT_EQ(slot(line18), 0);
    EXPECT_EQ(slot(line19), 110750);
    EXPECT_EQ(slot(line21), 110750);
}

TEST_F(Form6251Test, ItemizedDeductionsTheMedicalWorksheetAndTheRefund) {
    ReturnStatus[status::itemizing] = 'Y';
    status(1);
    // Adjusted gross income 50,000; medical expenses 6,000, of which Schedule
    // A deducts those over 7.5 % (3,750): 2,250.
    ReturnTotals[totals::agi] = 50000;
    ReturnTotals[totals::sched_a_medical_expenses] = 6000;
    ReturnTotals[totals::sched_a_medical] = 2250;
    ReturnTotals[totals::sched_a_taxes] = 4000;
    ReturnTotals[totals::sched_a_mortgage_interest] = 9000;
    ReturnTotals[totals::sched_a_line24] = 650;
    ReturnTotals[totals::standard_deduction] = 3700;
    ReturnTotals[totals::line35] = 30000;
    slot(qualified_interest) = 8000;
    recalc();
    // The minimum tax deducts the expenses over 10 % of 50,000: 1,000; the
    // 1,250 more that Schedule A took is added back.
    EXPECT_EQ(slot(line1), 0);
    EXPECT_EQ(slot(line2), 1250);
    EXPECT_EQ(slot(line3), 4000);
    EXPECT_EQ(slot(mortgage_interest), 9000);
    EXPECT_EQ(slot(line4), 1000);
    EXPECT_EQ(slot(line5), 650);
    EXPECT_EQ(slot(line15), 6900);

    // A refund of 1,000 on line 10 and 400 more on line 22 come off, and
    // lower the worksheet's income; so does the worksheet's own adjustment
    // raise it. 50,000 - 1,400 + 2,000 = 50,600: 10 % = 5,060, deducted 940,
    // added back 1,310. The preferences of lines 8-13 and 14b-14m count in
    // the worksheet's income, 7 and 14a do not.
    ReturnTotals[totals::state_refund] = 1000;
    slot(other_refund) = 400;
    slot(medical_income_adjustment) = 2000;
    recalc();
    EXPECT_EQ(slot(refund), 1000);
    EXPECT_EQ(slot(line6), 1400);
    EXPECT_EQ(slot(line2), 1310);
    EXPECT_EQ(slot(line15), 1310 + 4000 + 1000 + 650 - 1400);
    slot(line7) = 3000;    // not in the worksheet's income
    slot(line14a) = 3000;  // not either
    slot(line8) = 1000;    // 51,600: 5,160, deducted 840, added back 1,410
    slot(line14m) = 1000;  // 52,600: 5,260, deducted 740, added back 1,510
    recalc();
    EXPECT_EQ(slot(line2), 1510);
    EXPECT_EQ(slot(line14), 4000);
    EXPECT_EQ(slot(line15), 1510 + 4000 + 1000 + 650 - 1400 + 3000 + 1000 + 4000);
}

TEST_F(Form6251Test, TheLimitationOfItemizedDeductionsAboveItsThreshold) {
    struct Case {
        const char *name;
        int status;
        char itemizing;
        int32_t agi, line18;
    };
    const Case cases[] = {
        {"single at 108,450", 1, 'Y', 108450, 0},
        {"single 108,451", 1, 'Y', 108451, -1247},
        {"joint 150,000", 2, 'Y', 150000, -1247},
        {"separate at 54,225", 3, 'Y', 54225, 0},
        {"separate 54,226", 3, 'Y', 54226, -1247},
        {"not itemizing", 1, 'N', 150000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        status(c.status);
        ReturnStatus[status::itemizing] = c.itemizing;
        ReturnTotals[totals::agi] = c.agi;
        ReturnTotals[totals::sched_a_reduction] = 1247;
        recalc();
        EXPECT_EQ(slot(line18), c.line18);
    }
}

// On a child's return (Form 8615 kept) the exemption is at most the child's
// earned income plus 1,000.
TEST_F(Form6251Test, AChildsExemptionIsAtMostTheEarnedIncomePlusOneThousand) {
    struct Case {
        const char *name;
        bool form8615;
        int32_t wages, business, seTax, earned, exemption;
    };
    const Case cases[] = {
        {"no earned income", true, 0, 0, 0, 0, 1000},
        {"wages 2,000", true, 2000, 0, 0, 2000, 3000},
        // 4,000 less half of 565 (282.50 rounds to 283).
        {"a business with self-employment tax", true, 0, 4000, 565, 3717, 4717},
        {"a business loss counts as none", true, 0, -3000, 0, 0, 1000},
        {"earned income over the exemption", true, 40000, 0, 0, 40000, 33750},
        {"not a child's return", false, 2000, 0, 0, 0, 33750},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRecord();
        status(1);
        income(60000);
        ReturnTotals[totals::presence_bits] = c.form8615 ? static_cast<int32_t>(PresenceForm8615) : 0;
        ReturnTotals[totals::line7_wages] = c.wages;
        ReturnTotals[totals::sched_c_net[person::taxpayer]] = c.business;
        ReturnTotals[totals::se_tax[person::taxpayer]] = c.seTax;
        recalc();
        EXPECT_EQ(slot(child_earned_income), c.earned);
        EXPECT_EQ(slot(child_exemption_limit), c.form8615 ? c.earned + 1000 : 0);
        EXPECT_EQ(slot(line22), c.exemption);
        EXPECT_EQ(slot(line23), 60000 - c.exemption);
    }
}

// Lines 27 and 28 against the regular tax; the totals the credit worksheets
// read; line 48 of Form 1040 only from a kept form, diagnostic 7 otherwise.
TEST_F(Form6251Test, TheMinimumTaxTheTotalsAndDiagnosticSeven) {
    status(2);
    ReturnStatus[status::itemizing] = 'Y';
    ReturnTotals[totals::agi] = 150000;
    ReturnTotals[totals::line35] = 108247;
    ReturnTotals[totals::sched_a_taxes] = 30000;
    ReturnTotals[totals::sched_a_reduction] = 1247;
    ReturnTotals[totals::tax_with_form8814] = 21707;
    ReturnTotals[totals::amt] = 55;
    ReturnTotals[totals::presence_bits] = static_cast<int32_t>(PresenceScheduleDShortTerm);
    slot(line13) = 600;
    slot(line17) = 2500;
    slot(line20) = 2500;
    collecting(recalc);
    // 30,000 + 600 = 30,600; + 108,247 + 2,500 - 1,247 = 140,100; - 2,500 =
    // 137,600; exemption 45,000; 92,600 at 26 % = 24,076; less 21,707 =
    // 2,369. Not kept: Form 1040 line 48 stays 0 and the return is told.
    EXPECT_EQ(slot(line15), 30600);
    EXPECT_EQ(slot(line19), 140100);
    EXPECT_EQ(slot(line21), 137600);
    EXPECT_EQ(slot(line24), 24076);
    EXPECT_EQ(slot(regular_tax), 21707);
    EXPECT_EQ(slot(line27), 21707);
    EXPECT_EQ(slot(line28), 2369);
    EXPECT_EQ(ReturnTotals[totals::amt], 0);
    EXPECT_TRUE(raised(diag::may_need_form6251));
    EXPECT_EQ(ReturnTotals[totals::form6251_line17], 2500);
    EXPECT_EQ(ReturnTotals[totals::form6251_line13], 600);
    EXPECT_EQ(ReturnTotals[totals::tentative_minimum_tax], 24076);
    EXPECT_EQ(static_cast<uint32_t>(ReturnTotals[totals::presence_bits]), PresenceScheduleDShortTerm);

    // Kept: the tax goes to line 48, with no diagnostic; the presence bit
    // is set beside the others. The Form 4970 amount adds to the regular
    // tax, the foreign tax credit comes off it, and so does the minimum tax
    // foreign tax credit off line 24.
    MainRecord.modified = 1;
    ReturnTotals[totals::form4970_tax] = 300;
    ReturnTotals[totals::foreign_tax_credit] = 1000;
    slot(line25) = 76;
    collecting(recalc);
    EXPECT_EQ(slot(line26), 24000);
    EXPECT_EQ(slot(form4970_tax), 300);
    EXPECT_EQ(slot(foreign_tax_credit), -1000);
    EXPECT_EQ(slot(line27), 21007);
    EXPECT_EQ(slot(line28), 2993);
    EXPECT_EQ(ReturnTotals[totals::amt], 2993);
    EXPECT_FALSE(raised(diag::may_need_form6251));
    EXPECT_EQ(static_cast<uint32_t>(ReturnTotals[totals::presence_bits]),
              PresenceScheduleDShortTerm | PresenceForm6251);

    // A regular tax above the tentative minimum tax: no minimum tax, and no
    // diagnostic for a return without the form.
    freshRecord();
    ReturnTotals[totals::form4970_tax] = 0;
    ReturnTotals[totals::foreign_tax_credit] = 0;
    ReturnTotals[totals::tax_with_form8814] = 30000;
    collecting(recalc);
    EXPECT_EQ(slot(line28), 0);
    EXPECT_FALSE(raised(diag::may_need_form6251));
    EXPECT_EQ(static_cast<uint32_t>(ReturnTotals[totals::presence_bits]), PresenceScheduleDShortTerm);

    form6251Handler(ShellReturn, EV_OPEN);
    EXPECT_STREQ(ErasePrompt, "ERASE ALL OF FORM 6251");
}

TEST_F(Form6251Test, SumsPastThirtyTwoBitsAreClamped) {
    status(1);
    ReturnTotals[totals::standard_deduction] = INT32_MAX;
    ReturnTotals[totals::line35] = INT32_MAX;
    for (int s = line14a; s <= line14m; s++) slot(s) = INT32_MAX;
    slot(line7) = INT32_MAX;
    recalc();
    EXPECT_EQ(slot(line14), INT32_MAX);
    EXPECT_EQ(slot(line15), INT32_MAX);
    EXPECT_EQ(slot(line21), INT32_MAX);
    EXPECT_EQ(slot(line22), 0);
    // 45,500 + 28 % of (2,147,483,647 - 175,000).
    EXPECT_EQ(slot(line24), 45500 + 601246421);
    freshRecord();
    status(3);
    ReturnTotals[totals::standard_deduction] = 0;
    ReturnTotals[totals::line35] = INT32_MAX;
    recalc();
    EXPECT_EQ(slot(separate_addition), 22500);
    EXPECT_EQ(slot(line21), INT32_MAX);
}

// ------------------------------------------------------------ the screens

TEST_F(Form6251Test, TheHandlerNeverOverwritesAnEnteredField) {
    for (const char *name : {"6251", "6251B", "6251C"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        EXPECT_EQ(e.handler, form6251Handler);
        EXPECT_EQ(e.printList, &printListOf(Form6251));
        for (char itemizing : {'Y', 'N'}) {
            freshRecord();
            ReturnStatus[status::itemizing] = itemizing;
            int entered = 0;
            for (int n = 1; n <= e.image[0]; n++) {
                DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
                if (!f.input) continue;
                ASSERT_TRUE(isNumericType(f.type));
                MainRecord.numbers[f.offset] = 7;
                entered++;
            }
            EXPECT_GT(entered, 0);
            recalc();
            for (int n = 1; n <= e.image[0]; n++) {
                DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
                if (f.input) {
                    EXPECT_EQ(MainRecord.numbers[f.offset], 7) << n;
                }
            }
        }
    }
}

// The subject index sends the cursor to the first input field after its
// field number; these are its subjects of the Form 6251 screens.
TEST(Form6251Screens, FieldOrderAgreesWithTheSubjectIndex) {
    struct Subject {
        const char *screen, *subject;
        int field;
        int offset;
    };
    const Subject subjects[] = {
        {"6251", "Alternative Minimum Tax", 0, qualified_interest},
        {"6251", "AMT - Adjustments and Preferences", 0, qualified_interest},
        {"6251C", "AMT - Taxable Income", 0, line35_adjustment},
        {"6251C", "AMT - Exemption Amount", 0, line35_adjustment},
        {"6251C", "AMT - Tax", 0, line35_adjustment},
    };
    for (const Subject &s : subjects) {
        SCOPED_TRACE(std::string(s.screen) + ": " + s.subject);
        ASSERT_TRUE(findScreen(s.screen));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        int n = s.field + 1;
        while (n <= e.image[0] && !decodeFieldDesc(e.fields[n - 1]).input) n++;
        ASSERT_LE(n, e.image[0]);
        DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
        EXPECT_TRUE(isNumericType(f.type));
        EXPECT_EQ(f.offset, s.offset);
    }
}

}  // namespace
