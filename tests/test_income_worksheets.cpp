// The other income, pension and social security benefits worksheets: the
// description of Form 1040 line 22 and when the worksheet is attached, the
// cents rounded once in 64 bits; the simplified general rule with its table
// by age and the limit to the cost left; the taxable benefits with the 1993
// base amounts, married filing separately with and without living apart.
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/lines.h"
#include "recio/taxreturn.h"
#include "core/protocol.h"
#include "storage/records.h"
#include "tests/harness.h"
#include "schema.h"
#include "worksheets/otherinc.h"
#include "worksheets/pension.h"
#include "worksheets/socsec.h"

namespace {

class Worksheet : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setCurrentRecord(&MainRecord);
        status(1);
    }
    void TearDown() override {
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setFilingStatus(ShellReturn, 1);
    }
    void fresh() {
        TearDown();
        SetUp();
    }
    static void status(int s) {
        ReturnTotals[totals::filing_status] = s;
        setFilingStatus(ShellReturn, s);
    }
    static int32_t &slot(int i) { return MainRecord.numbers[i]; }
    static void put(const TextField &f, const char *text) { memcpy(MainRecord.strings + f.index(), text, strlen(text)); }
    static std::string line22() {
        std::string s;
        for (int i = 0; i < status::other_income_description.count; i++)
            s += ReturnStatus[status::other_income_description[i]];
        return s;
    }
    // Line k (1-8) of the other income worksheet.
    static void otherIncome(int k, const char *kind, int32_t cents) {
        put(recW020::description[k - 1], kind);
        slot(recW020::amount[k - 1]) = cents;
    }
};

// ------------------------------------------------------------ other income

TEST_F(Worksheet, OtherIncomeLine22DescriptionAndAttachment) {
    struct Case {
        const char *name;
        const char *kind1;
        const char *kind2;  // line 2, or null
        int32_t amount2;
        bool attached;
        const char *line22;
    };
    const Case cases[] = {
        {"one kind of 9 characters", "JURY DUTY", nullptr, 0, false, "JURY DUTY            "},
        {"one kind of 21 characters", "PRIZE FROM THE RAFFLE", nullptr, 0, false, "PRIZE FROM THE RAFFLE"},
        {"one kind of 22 characters", "PRIZES FROM THE RAFFLE", nullptr, 0, true, "SCHEDULE ATTACHED    "},
        {"a second kind", "JURY DUTY", "PRIZE", 2549, true, "SCHEDULE ATTACHED    "},
        {"a second line with an amount only", "JURY DUTY", "", 100, true, "SCHEDULE ATTACHED    "},
        {"a second line with a kind only", "JURY DUTY", "PRIZE", 0, true, "SCHEDULE ATTACHED    "},
        {"nothing typed", "", nullptr, 0, false, "                     "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        for (int i = 0; i < status::other_income_description.count; i++)
            ReturnStatus[status::other_income_description[i]] = 'x';  // the last description
        otherIncome(1, c.kind1, 15000);
        if (c.kind2) otherIncome(2, c.kind2, c.amount2);
        EXPECT_EQ(recalcOtherIncome(ShellReturn, RecordLines(ShellReturn.record())), c.attached);
        EXPECT_EQ(line22(), c.line22);
    }
}

TEST_F(Worksheet, OtherIncomeTotalIsRoundedOnceToDollars) {
    struct Case {
        const char *name;
        int32_t cents[8];
        int32_t dollars;
    };
    const Case cases[] = {
        {"150.00", {15000}, 150},
        {"0.49 + 0.01: 50 cents rounds up", {49, 1}, 1},
        {"0.49 alone", {49}, 0},
        {"0.49 on each of two lines is 0.98, not 0 + 0", {49, 49}, 1},
        {"a loss of 0.50 rounds away from zero", {-50}, -1},
        {"150.00 + 25.49", {15000, 2549}, 175},
        // Eight lines of 9,999,999.99: 79,999,999.92 passes 32 bits in cents.
        {"eight of the largest amounts",
         {999999999, 999999999, 999999999, 999999999, 999999999, 999999999, 999999999, 999999999},
         80000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        for (int k = 0; k < 8; k++) slot(recW020::amount[k]) = c.cents[k];
        otherIncomeHandler(ShellReturn, EV_RECALC);
        EXPECT_EQ(slot(recW020::total), c.dollars);
        EXPECT_EQ(ReturnTotals[totals::other_income], c.dollars);
    }
}

TEST_F(Worksheet, OtherIncomeHandlerActsOnlyOnRecalculation) {
    otherIncome(1, "JURY DUTY", 15000);
    for (uint16_t e : {EV_OPEN, EV_LOADED, EV_MAY_LEAVE, EV_SHOULD_SAVE}) EXPECT_EQ(otherIncomeHandler(ShellReturn, e), 1);
    EXPECT_EQ(ReturnTotals[totals::other_income], 0);
    EXPECT_EQ(otherIncomeHandler(ShellReturn, EV_RECALC), 1);
    EXPECT_EQ(ReturnTotals[totals::other_income], 150);
}

// ------------------------------------------------------------ pensions

TEST(PensionTable, PaymentsByAgeAtTheStartingDate) {
    struct Case {
        int32_t age, payments;
    };
    const Case cases[] = {{0, 0},     {-3, 0},    {30, 300},  {55, 300},  {56, 260}, {60, 260},
                          {61, 240},  {65, 240},  {66, 170},  {70, 170},  {71, 120}, {99, 120}};
    for (const Case &c : cases) EXPECT_EQ(paymentsByAge(c.age), c.payments) << "age " << c.age;
}

TEST_F(Worksheet, PensionExclusionByTheSimplifiedGeneralRule) {
    struct Case {
        const char *name;
        int32_t received, cost, age, months, excludedBefore;
        char notLimited;
        int32_t payments, monthlyCents, exclusion, costLeft, taxFree, taxable;
    };
    const Case cases[] = {
        // 24,000 / 240 = 100.00 a month; 12 months 1,200.
        {"cost 24,000, age 62, 12 months", 18000, 24000, 62, 12, 0, ' ', 240, 10000, 1200, 24000, 1200, 16800},
        {"age not entered: all taxable", 18000, 24000, 0, 12, 0, ' ', 0, 0, 0, 24000, 0, 18000},
        // 10,000 / 240 = 41.666 a month: 41.67; 7 months 291.69, so 292.
        {"cents of the monthly exclusion", 7000, 10000, 64, 7, 0, ' ', 240, 4167, 292, 10000, 292, 6708},
        // 30,000 / 170 = 176.47; 12 months 2,117.64.
        {"age 68", 20000, 30000, 68, 12, 0, ' ', 170, 17647, 2118, 30000, 2118, 17882},
        {"limited to the cost left", 18000, 24000, 62, 12, 23800, ' ', 240, 10000, 1200, 200, 200, 17800},
        {"not limited (started before 1987)", 18000, 24000, 62, 12, 23800, 'Y', 240, 10000, 1200, 0, 1200, 16800},
        {"cost fully recovered", 18000, 24000, 62, 12, 24000, 'N', 240, 10000, 1200, 0, 0, 18000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 0; k < 3; k++) {
            SCOPED_TRACE("column " + std::to_string(k));
            fresh();
            using namespace recW040;
            slot(received[k]) = c.received;
            slot(cost[k]) = c.cost;
            slot(age[k]) = c.age;
            slot(months[k]) = c.months;
            slot(excluded_before[k]) = c.excludedBefore;
            MainRecord.strings[not_limited[k].index()] = c.notLimited;
            pensionHandler(ShellReturn, EV_RECALC);
            EXPECT_EQ(slot(payments[k]), c.payments);
            EXPECT_EQ(slot(monthly_cents[k]), c.monthlyCents);
            EXPECT_EQ(slot(exclusion[k]), c.exclusion);
            EXPECT_EQ(slot(cost_left[k]), c.costLeft);
            EXPECT_EQ(slot(tax_free[k]), c.taxFree);
            EXPECT_EQ(slot(taxable[k]), c.taxable);
            EXPECT_EQ(ReturnTotals[totals::pensions], c.received);
            EXPECT_EQ(ReturnTotals[totals::pensions_taxable], c.taxable);
        }
    }
}

TEST_F(Worksheet, PensionTotalsOfTheColumnsAndFurtherAmounts) {
    using namespace recW040;
    const int a = annuity::a, b = annuity::b;
    slot(received[a]) = 18000;  // cost 24,000, age 62, 12 months
    slot(cost[a]) = 24000;
    slot(age[a]) = 62;
    slot(months[a]) = 12;
    slot(received[b]) = 5000;  // no cost: all taxable
    slot(age[b]) = 70;
    slot(months[b]) = 12;
    slot(further_received[0]) = 1500;
    slot(further_received[1]) = 500;
    slot(further_taxable[0]) = 1200;
    slot(further_taxable[1]) = 100;
    pensionHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(received_annuities), 23000);
    EXPECT_EQ(slot(taxable_annuities), 16800 + 5000);
    EXPECT_EQ(slot(total), 25000);
    EXPECT_EQ(slot(total_taxable), 21800 + 1300);
    EXPECT_EQ(ReturnTotals[totals::pensions], 25000);
    EXPECT_EQ(ReturnTotals[totals::pensions_taxable], 23100);
}

// ------------------------------------------------------------ social security

TEST_F(Worksheet, TaxableSocialSecurityBenefits) {
    struct Case {
        const char *name;
        int status;
        char livedApart;
        int32_t benefits, income, taxExempt, totalIncome, agi;  // ReturnTotals 18, 47, 22, 26
        int32_t line7, base, taxable;
        char mark;
    };
    const Case cases[] = {
        // 5,000 + 30,000 = 35,000; 10,000 over 25,000; half 5,000; at most 5,000.
        {"single, benefits 10,000, other income 30,000", 1, ' ', 10000, 30000, 0, 30000, 30000, 35000, 25000, 5000, ' '},
        {"single, low income: nothing taxable", 1, ' ', 8000, 12000, 0, 12000, 12000, 16000, 25000, 0, ' '},
        // 6,000 + 28,800 = 34,800; 2,800 over 32,000; half 1,400.
        {"joint, part taxable", 2, ' ', 12000, 28800, 0, 28800, 28800, 34800, 32000, 1400, ' '},
        // Half of all of 4,000 + 3,000 = 7,000 is 3,500, under the 4,000 half of the benefits.
        {"separate, lived with the spouse: base 0", 3, ' ', 8000, 3000, 0, 3000, 3000, 7000, 0, 3500, ' '},
        {"separate, answered N: base 0", 3, 'N', 8000, 3000, 0, 3000, 3000, 7000, 0, 3500, ' '},
        {"separate, lived apart: base 25,000 and D", 3, 'Y', 8000, 3000, 0, 3000, 3000, 7000, 25000, 0, 'D'},
        {"single answering lived apart: not counted", 1, 'Y', 10000, 30000, 0, 30000, 30000, 35000, 25000, 5000, ' '},
        {"head of household", 4, ' ', 10000, 30000, 0, 30000, 30000, 35000, 25000, 5000, ' '},
        {"widow(er)", 5, ' ', 10000, 30000, 0, 30000, 30000, 35000, 25000, 5000, ' '},
        // Tax-exempt interest 3,000 is part of line 23's figure of 28,000 and
        // counts on line 4; adjustments 2,000 come off: 5,000 + 25,000 +
        // 3,000 - 2,000 = 31,000; 6,000 over; 3,000.
        {"tax-exempt interest and adjustments", 1, ' ', 10000, 28000, 3000, 27000, 25000, 31000, 25000, 3000, ' '},
        // Half of the excess is more than half of the benefits: 2,000.
        {"held to one half of the benefits", 1, ' ', 4000, 60000, 0, 60000, 60000, 62000, 25000, 2000, ' '},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        status(c.status);
        using namespace recW050;
        MainRecord.strings[lived_apart.index()] = c.livedApart;
        slot(benefit[0]) = c.benefits - 1000;
        slot(benefit[3]) = 1000;
        ReturnTotals[totals::income_for_ss_benefits] = c.income;
        ReturnTotals[totals::tax_exempt_interest] = c.taxExempt;
        ReturnTotals[totals::total_income] = c.totalIncome;
        ReturnTotals[totals::agi] = c.agi;
        socialSecurityHandler(ShellReturn, EV_RECALC);
        EXPECT_EQ(slot(benefits), c.benefits);
        EXPECT_EQ(slot(half_benefits), c.benefits / 2);
        EXPECT_EQ(slot(other_income), c.income - c.taxExempt);
        EXPECT_EQ(slot(tax_exempt_interest), c.taxExempt);
        EXPECT_EQ(slot(adjustments), c.totalIncome - c.agi);
        EXPECT_EQ(slot(line7), c.line7);
        EXPECT_EQ(slot(base_amount), c.base);
        EXPECT_EQ(slot(taxable_benefits), c.taxable);
        EXPECT_EQ(ReturnTotals[totals::ss_benefits], c.benefits);
        EXPECT_EQ(ReturnTotals[totals::ss_benefits_taxable], c.taxable);
        EXPECT_EQ(ReturnStatus[status::line21a_marker], c.mark);
        EXPECT_EQ(MainRecord.strings[base_mark.index()], c.mark);
    }
}

}  // namespace
