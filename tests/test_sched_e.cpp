// Schedule E: a property's lines with the loss not allowed and royalties,
// the sums of all properties into lines 24-26 and line 40, partnerships,
// estates and trusts, REMICs, the presence word, sums clamped to 32 bits;
// on the screens the line 18 description shared on a page, the refused kind
// of entity and erasing a property; and the printed sheets with their page
// numbers and totals.
#include <cstring>
#include <string>
#include <vector>

#include "calc/lines.h"
#include "recio/taxreturn.h"
#include "display/box.h"
#include "forms/sched_e.h"
#include "print/layout.h"
#include "print/printcmd.h"
#include "print/printers.h"
#include "print/printlists.h"
#include "recio/prefs.h"
#include "recio/records.h"
#include "screens/fields.h"
#include "tests/files.h"
#include "tests/screen_checks.h"
#include "tests/whole_return.h"
#include "shell/registry.h"

namespace {

// ----------------------------------------------------- the handlers alone

class ScheduleEHandlers : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        setCurrentRecord(&MainRecord);
    }
    void TearDown() override {
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
    }
    static int32_t &slot(int i) { return MainRecord.numbers[i]; }
    // A property record being edited: its letter, modified.
    static void property(char letter) {
        clearRecord(&MainRecord);
        MainRecord.strings[0] = letter;
        MainRecord.modified = 1;
    }
    static void recalcProperty() { schedEPropertyHandler(ShellReturn, EV_RECALC); }
    static uint32_t presence() { return static_cast<uint32_t>(ReturnTotals[totals::sched_e_presence_bits]); }
};

TEST_F(ScheduleEHandlers, APropertysLinesWithTheLossNotAllowedAndRoyalties) {
    struct Case {
        const char *name;
        int32_t rents, royalties, repairs, other, depreciation, notAllowed;
        int32_t line19, line21, line22, notAllowedKept, line23, result;
    };
    const Case cases[] = {
        // 10,000 - (12,000 + 3,000) = -5,000; 2,000 of it not allowed: -3,000.
        {"rental loss, part not allowed", 10000, 0, 12000, 0, 3000, 2000, 12000, 15000, -5000, 2000, -3000, -3000},
        {"not allowed typed negative is kept positive", 10000, 0, 12000, 0, 3000, -2000, 12000, 15000, -5000, 2000,
         -3000, -3000},
        // A property with royalties keeps its whole loss: line 23 stays 0.
        {"royalties and a loss", 0, 1000, 3000, 0, 1000, 2000, 3000, 4000, -3000, 2000, 0, -3000},
        {"rents and royalties, a loss", 500, 500, 2000, 0, 0, 800, 2000, 2000, -1000, 800, 0, -1000},
        // More not allowed than the loss: nothing is deductible.
        {"not allowed over the loss", 1000, 0, 2000, 0, 0, 5000, 2000, 2000, -1000, 5000, 0, 0},
        {"no loss: line 23 stays 0", 5000, 0, 1000, 0, 0, 300, 1000, 1000, 4000, 300, 0, 4000},
        // Lines 5-18: repairs 400, line 18 rows 100 + 50.
        {"line 18 rows count in line 19", 2000, 0, 400, 150, 0, 0, 550, 550, 1450, 0, 0, 1450},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRecord(&HeaderRecord);
        property('C');
        slot(recE010::rents) = c.rents;
        slot(recE010::royalties) = c.royalties;
        slot(recE010::repairs) = c.repairs;
        slot(recE010::other_amount[0]) = c.other > 0 ? 100 : 0;
        slot(recE010::other_amount.last()) = c.other > 0 ? c.other - 100 : 0;
        slot(recE010::depreciation) = c.depreciation;
        slot(recE010::loss_not_allowed) = c.notAllowed;
        recalcProperty();
        EXPECT_EQ(slot(recE010::other_expenses_total), c.line19);
        EXPECT_EQ(slot(recE010::total_expenses), c.line21);
        EXPECT_EQ(slot(recE010::income_or_loss), c.line22);
        EXPECT_EQ(slot(recE010::loss_not_allowed), c.notAllowedKept);
        EXPECT_EQ(slot(recE010::deductible_loss), c.line23);
        EXPECT_EQ(slot(recE010::result), c.result);
        EXPECT_EQ(ReturnTotals[totals::sched_e_property[2]], c.result);  // property C
        EXPECT_EQ(ReturnTotals[totals::sched_e_result], c.result);
    }
}

// Results 4,000 and -1,000: line 24 = 4,000, line 25 = -1,000, line 26 =
// 3,000, and line 40 is 3,000 with nothing else on the schedule.
TEST_F(ScheduleEHandlers, TwoPropertiesMakeLines24To26) {
    property('A');
    slot(recE010::rents) = 6000;
    slot(recE010::taxes) = 2000;
    recalcProperty();
    property('B');
    slot(recE010::rents) = 2000;
    slot(recE010::mortgage_interest) = 3000;
    recalcProperty();
    EXPECT_EQ(ReturnTotals[totals::sched_e_property[0]], 4000);
    EXPECT_EQ(ReturnTotals[totals::sched_e_property[1]], -1000);
    EXPECT_EQ(ReturnTotals[totals::sched_e_income], 4000);
    EXPECT_EQ(ReturnTotals[totals::sched_e_losses], -1000);
    clearRecord(&MainRecord);
    schedETotalsHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(recE020::line24), 4000);
    EXPECT_EQ(slot(recE020::line25), -1000);
    EXPECT_EQ(slot(recE020::line26), 3000);
    EXPECT_EQ(ReturnTotals[totals::sched_e_result], 3000);
    // Property B recalculated as an income replaces its loss.
    property('B');
    slot(recE010::rents) = 500;
    recalcProperty();
    EXPECT_EQ(ReturnTotals[totals::sched_e_income], 4500);
    EXPECT_EQ(ReturnTotals[totals::sched_e_losses], 0);
    EXPECT_EQ(ReturnTotals[totals::sched_e_result], 4500);
}

TEST_F(ScheduleEHandlers, PartnershipsAndSCorporations) {
    struct Case {
        const char *name;
        std::vector<std::pair<int, int32_t>> entries;
        int32_t line29, line30, line31;
    };
    const Case cases[] = {
        // Passive income 1,000 and a nonpassive loss of 400 (typed 400).
        {"the partnership example", {{recE030::passive_income[0], 1000}, {recE030::nonpassive_loss[0], 400}}, 1000, -400, 600},
        // B: passive loss 300, section 179 200; E: nonpassive income 50.
        {"three columns of losses, two entities",
         {{recE030::passive_loss[1], 300}, {recE030::section179[1], 200}, {recE030::nonpassive_income[4], 50}, {recE030::nonpassive_loss[0], 25}},
         50, -525, -475},
        {"every entity's passive income", {{recE030::passive_income[0], 1}, {recE030::passive_income[1], 2}, {recE030::passive_income[2], 3}, {recE030::passive_income[3], 4}, {recE030::passive_income[4], 5}}, 15, 0, 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRecord(&HeaderRecord);
        clearRecord(&MainRecord);
        MainRecord.modified = 1;
        for (auto [s, v] : c.entries) slot(s) = v;
        schedEPartnershipHandler(ShellReturn, EV_RECALC);
        EXPECT_EQ(slot(recE030::line29), c.line29);
        EXPECT_EQ(slot(recE030::line30), c.line30);
        EXPECT_EQ(slot(recE030::line31), c.line31);
        EXPECT_EQ(ReturnTotals[totals::sched_e_partnerships], c.line31);
        EXPECT_EQ(ReturnTotals[totals::sched_e_result], c.line31);
        EXPECT_NE(presence() & ScheduleEBitE030, 0u);
    }
    // The column totals of the second case: (g) 300, (i) 25, (j) 200, (k) 50.
    EXPECT_EQ(slot(recE030::passive_income_total), 15);
}

TEST_F(ScheduleEHandlers, EstatesRemicsFarmRentalAndLine40) {
    // Estate A: passive income 2,000; trust B: a deduction of 500 and other
    // income 300; C: passive loss allowed 100. 34 = 2,300; 35 = -600; 36 = 1,700.
    MainRecord.modified = 1;
    slot(recE040::passive_income[0]) = 2000;
    slot(recE040::loss[1]) = 500;
    slot(recE040::other_income[1]) = 300;
    slot(recE040::passive_loss[2]) = 100;
    schedEEstateHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(recE040::passive_loss_total), 100);
    EXPECT_EQ(slot(recE040::passive_income_total), 2000);
    EXPECT_EQ(slot(recE040::loss_total), 500);
    EXPECT_EQ(slot(recE040::other_income_total), 300);
    EXPECT_EQ(slot(recE040::line34), 2300);
    EXPECT_EQ(slot(recE040::line35), -600);
    EXPECT_EQ(slot(recE040::line36), 1700);
    EXPECT_EQ(ReturnTotals[totals::sched_e_estates], 1700);
    // REMIC: excess inclusion 70 (not added), taxable income 100, income 50:
    // line 38 = 150; net farm rental 200: 350 more. Line 40 = 1,700 + 350.
    clearRecord(&MainRecord);
    MainRecord.modified = 1;
    slot(recE050::excess_inclusion) = 70;
    slot(recE050::taxable_income) = 100;
    slot(recE050::schedule_q_income) = 50;
    slot(recE050::line39) = 200;
    slot(recE050::line41) = 9000;
    schedESummaryHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(recE050::line38), 150);
    EXPECT_EQ(ReturnTotals[totals::sched_e_remics], 350);
    EXPECT_EQ(slot(recE050::line40), 2050);
    EXPECT_EQ(ReturnTotals[totals::sched_e_result], 2050);
    EXPECT_EQ(slot(recE050::line41), 9000);
    EXPECT_EQ(presence() & (ScheduleEBitE040 | ScheduleEBitE050), ScheduleEBitE040 | ScheduleEBitE050);
}

// The presence word follows the records: set while a record is stored or
// being changed, cleared for a record that is neither.
TEST_F(ScheduleEHandlers, ThePresenceWordFollowsTheRecords) {
    property('D');
    recalcProperty();
    EXPECT_EQ(presence(), 1u << 3);
    property('Z');
    recalcProperty();
    EXPECT_EQ(presence(), (1u << 3) | (1u << 25));
    property('D');
    MainRecord.modified = 0;  // neither stored nor changed
    recalcProperty();
    EXPECT_EQ(presence(), 1u << 25);
    clearRecord(&MainRecord);
    MainRecord.exists = 1;
    schedETotalsHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(presence(), (1u << 25) | ScheduleEBitE020);
    clearRecord(&MainRecord);
    schedETotalsHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(presence(), 1u << 25);
}

// Twenty-six properties of 200,000,000 each pass 32 bits: the sums stop at
// the largest amount instead of turning negative; so does a property's own
// line 19 and a loss of the largest magnitude.
TEST_F(ScheduleEHandlers, SumsPastThirtyTwoBitsAreClamped) {
    for (char l = 'A'; l <= 'Z'; l++) {
        property(l);
        slot(recE010::rents) = 200000000;
        recalcProperty();
    }
    EXPECT_EQ(ReturnTotals[totals::sched_e_income], INT32_MAX);
    EXPECT_EQ(ReturnTotals[totals::sched_e_result], INT32_MAX);
    property('A');
    for (int s = recE010::advertising; s <= recE010::other_amount.last(); s++) slot(s) = 999999999;
    slot(recE010::depreciation) = 999999999;
    slot(recE010::loss_not_allowed) = INT32_MIN;
    recalcProperty();
    EXPECT_EQ(slot(recE010::other_expenses_total), INT32_MAX);
    EXPECT_EQ(slot(recE010::total_expenses), INT32_MAX);
    EXPECT_EQ(slot(recE010::income_or_loss), -INT32_MAX);
    EXPECT_EQ(slot(recE010::loss_not_allowed), INT32_MAX);
    EXPECT_EQ(slot(recE010::deductible_loss), 0);
    // 25 properties at 200,000,000 and A at 0.
    EXPECT_EQ(ReturnTotals[totals::sched_e_income], INT32_MAX);
    EXPECT_EQ(ReturnTotals[totals::sched_e_losses], 0);
}

TEST_F(ScheduleEHandlers, TheKindOfEntityIsPSOrBlank) {
    struct Case {
        const char *typed;
        bool refused;
    };
    const Case cases[] = {{"P", false}, {"S", false}, {" ", false}, {"X", true}, {"1", true}, {"p", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ErrorText[0] = 0;
        DecodedField.special = EpKindCheck;
        snprintf(EditText, sizeof EditText, "%s", c.typed);
        schedEPartnershipHandler(ShellReturn, EV_CHECK_FIELD);
        EXPECT_EQ(std::string(ErrorText), c.refused ? "MUST BE \"P\", \"S\" or BLANK" : "");
    }
}

// ------------------------------------------------------------ the screens

class ScheduleESession : public ReturnSession {
  protected:
    void openRentals() {
        openNewReturn("RENTALS");
        goTo("ER");
    }
};

// "LAWN CARE" typed on A's first line 18 row shows on B (same page), where
// the cursor passes it by; D (next page) does not show it. Only A stores it.
TEST_F(ScheduleESession, ALine18DescriptionIsTypedOncePerPage) {
    openRentals();
    entries({"A", "DUPLEX", "12 ELM ST", "N", "9000"});
    for (int i = 0; i < 14; i++) entries({""});  // lines 4-17
    entries({"LAWN CARE", "250"});
    headlessKey(K_F2);
    entries({"B", "HOUSE", "40 OAK AVE", "N", "7000"});
    for (int i = 0; i < 14; i++) entries({""});
    headlessCheck([] {
        EXPECT_EQ(CursorField, 21) << "the borrowed description is passed by";
        EXPECT_EQ(headlessRow(8).substr(50, 15), "LAWN CARE      ");
    });
    entries({"300"});
    headlessKey(K_F2);
    entries({"D"});
    headlessCheck([] { EXPECT_EQ(headlessRow(8).substr(50, 15), std::string(15, ' ')); });
    entries({"GARAGE"});
    headlessKey(K_PGDN);
    run();
    EXPECT_EQ(storedText("E010 A", 45, 15), "LAWN CARE      ");
    EXPECT_EQ(storedText("E010 B", 45, 15), std::string(15, ' '));
    GetRec(&PrintRecord, "E010 B");
    EXPECT_EQ(PrintRecord.numbers[recE010::other_amount[0]], 300);
    EXPECT_TRUE(kept("E010 D"));
    EXPECT_EQ(storedText("E010 D", 45, 15), std::string(15, ' '));
}

// Two properties of a page that each hold a description of their own on the
// same row (as a return file may hold them): opening one shows its own,
// which stays open for entry and is stored again when it is left.
TEST_F(ScheduleESession, APropertysOwnDescriptionIsKeptBesideAnotherOnThePage) {
    openNewReturn("RENTALS");
    for (auto [key, text] : {std::pair{"E010 A", "GARDENING"}, std::pair{"E010 B", "POOL SERVICE"}}) {
        GetRec(&PrintRecord, key);
        PrintRecord.strings[0] = key[5];
        memcpy(PrintRecord.strings + 44, text, strlen(text));
        PrintRecord.numbers[recE010::other_amount[0]] = 100;
        PrintRecord.modified = 1;
        PutRec(&PrintRecord, 1);
    }
    goTo("ER");  // the first property stored, A, is chosen without asking
    for (int i = 0; i < 18; i++) entries({""});  // fields 2-19
    headlessCheck([] {
        EXPECT_EQ(headlessRow(8).substr(50, 15), "GARDENING      ");
        EXPECT_EQ(CursorField, 20) << "its own description stays open for entry";
    });
    entries({"GARDENING 2"});
    headlessKey(K_PGDN);
    run();
    EXPECT_EQ(storedText("E010 A", 45, 15), "GARDENING 2    ");
    EXPECT_EQ(storedText("E010 B", 45, 15), "POOL SERVICE   ");
}

// F3 erases the property: its result leaves ReturnTotals and the sums at
// once, and its presence bit is cleared.
TEST_F(ScheduleESession, ErasingAPropertyTakesItsResultOutOfTheSums) {
    openRentals();
    entries({"A", "DUPLEX", "", "", "5000"});
    headlessKey(K_F2);
    entries({"B", "SHED", "", "", "1000"});
    headlessCheck([] {
        EXPECT_EQ(ReturnTotals[totals::sched_e_income], 6000);
        EXPECT_EQ(ReturnTotals[totals::sched_e_presence_bits], 3);
    });
    headlessKey(K_F3);
    headlessType("YES\n");
    headlessCheck([] {
        EXPECT_EQ(ReturnTotals[totals::sched_e_property[1]], 0);
        EXPECT_EQ(ReturnTotals[totals::sched_e_income], 5000);
        EXPECT_EQ(ReturnTotals[totals::sched_e_result], 5000);
        EXPECT_EQ(ReturnTotals[totals::sched_e_presence_bits], 1);
    });
    headlessKeys({altKey('S'), 'A'});  // to another form
    run();
    EXPECT_TRUE(kept("E010 A"));
    EXPECT_FALSE(kept("E010 B"));
    EXPECT_EQ(ReturnTotals[totals::sched_e_presence_bits], 1);
}

// An amount typed on EP and taken back leaves the record empty: it is not
// stored, and page 2 of Schedule E is no longer printed for it.
TEST_F(ScheduleESession, APartRecordLeftEmptyIsNotPresent) {
    openNewReturn("PARTNERS");
    goTo("EP");
    for (int i = 0; i < 31; i++) entries({""});  // to (h) of entity A
    entries({"500"});
    headlessCheck([] {
        EXPECT_EQ(ReturnTotals[totals::sched_e_presence_bits], static_cast<int32_t>(ScheduleEBitE030));
        EXPECT_EQ(ReturnTotals[totals::sched_e_result], 500);
    });
    headlessKey(K_SHIFT_TAB);  // back to (h)
    entries({"0"});
    headlessKey(K_PGDN);
    run();
    EXPECT_FALSE(kept("E030  "));
    EXPECT_EQ(ReturnTotals[totals::sched_e_presence_bits], 0);
    EXPECT_EQ(ReturnTotals[totals::sched_e_result], 0);
}

TEST_F(ScheduleESession, AKindOtherThanPOrSIsRefused) {
    openNewReturn("PARTNERS");
    goTo("EP");
    entries({"SMITH PARTNERS", "X"});
    headlessCheck([] { EXPECT_NE(headlessScreen().find("MUST BE \"P\", \"S\" or BLANK"), std::string::npos); });
    headlessKey(K_ESC);
    entries({"P", "N", "36-1234567", "Y", ""});
    headlessCheck([] { EXPECT_EQ(CursorField, 7) << "on to entity B"; });
    headlessKey(K_PGDN);
    run();
    EXPECT_EQ(storedText("E030  ", 1, 4), "PNY ");
    EXPECT_EQ(storedText("E030  ", 21, 14), "SMITH PARTNERS");
}

// ------------------------------------------------------------- printing

// Printing to files with the generic printer, bold and underline off.
class ScheduleEPrint : public ScheduleESession {
  protected:
    OptionsRecord savedOptions;
    void SetUp() override {
        ScheduleESession::SetUp();
        savedOptions = Options;
        copyPrinterType(Options, 0);
        Options.UseBold = 0;
        Options.UseUnderline = 0;
        Options.pauseEachPage = 0;
        Options.formFeedEachPage = 0;
        openNewReturn("SHEETS");
        GetRec(&HeaderRecord, "0010");
        memcpy(HeaderRecord.strings + 30, "LEE LANDLORD", 12);
        memcpy(HeaderRecord.strings + 190, "123-45-6789", 11);
    }
    void TearDown() override {
        Options = savedOptions;
        ScheduleESession::TearDown();
    }
    // A property as its screen leaves it: recalculated and stored.
    static void storeProperty(char letter, int32_t rents, int32_t mortgage = 0, int32_t depreciation = 0) {
        char key[7] = "E010  ";
        key[5] = letter;
        GetRec(&MainRecord, key);
        setCurrentRecord(&MainRecord);
        MainRecord.strings[0] = letter;
        MainRecord.numbers[recE010::rents] = rents;
        MainRecord.numbers[recE010::mortgage_interest] = mortgage;
        MainRecord.numbers[recE010::depreciation] = depreciation;
        MainRecord.modified = 1;
        schedEPropertyHandler(ShellReturn, EV_RECALC);
        PutRec(&MainRecord, 1);
    }
    static void storePartnership(int32_t passiveIncome) {
        GetRec(&MainRecord, "E030");
        setCurrentRecord(&MainRecord);
        MainRecord.numbers[recE030::passive_income[0]] = passiveIncome;
        MainRecord.modified = 1;
        schedEPartnershipHandler(ShellReturn, EV_RECALC);
        PutRec(&MainRecord, 1);
    }
    std::string printList(const PrintList &list) {
        headlessKey('O');
        headlessType("SCHE.TXT\n");
        printForms(&list, PRINT_PROOF, ' ');
        return readBytes("SCHE.TXT");
    }
    static int count(const std::string &text, const std::string &part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
        return n;
    }
};

// Properties A, B and D: two page-1 sheets, the second titled as page 2 and
// carrying the totals and lines 24-26; page 2 of Schedule E is numbered 3.
TEST_F(ScheduleEPrint, PropertiesABAndDPrintTwoSheetsAndPage2IsNumbered3) {
    storeProperty('A', 1000, 300, 100);  // 600
    storeProperty('B', 2000, 400, 200);  // 1,400
    storeProperty('D', 4000, 0, 500);    // 3,500
    storePartnership(700);
    std::string out = printList(printListOf(ScheduleE));
    size_t sheet1 = out.find("SCHEDULE E (Form 1040)  Supplemental Income and Loss");
    size_t sheet2 = out.find("(Continued, Page 2)");
    size_t page2 = out.find("(Continued, Page 3)");
    ASSERT_NE(sheet1, std::string::npos);
    ASSERT_NE(sheet2, std::string::npos);
    ASSERT_NE(page2, std::string::npos);
    EXPECT_LT(sheet1, sheet2);
    EXPECT_LT(sheet2, page2);
    EXPECT_EQ(count(out, "SCHEDULE E (Form 1040)"), 1);
    // The first sheet goes on to page 2, the second to page 3.
    EXPECT_NE(out.find("Continued on page 2", sheet1), std::string::npos);
    EXPECT_LT(out.find("Continued on page 2"), sheet2);
    EXPECT_NE(out.find("Continued on page 3", sheet2), std::string::npos);
    // Totals of every property on the last sheet only: rents 7,000,
    // mortgage interest 700, depreciation 800; line 26 = 5,500.
    std::string first = out.substr(sheet1, sheet2 - sheet1), second = out.substr(sheet2, page2 - sheet2);
    EXPECT_EQ(first.find("7,000."), std::string::npos);
    EXPECT_EQ(first.find("24  Income."), std::string::npos);
    EXPECT_NE(second.find("7,000."), std::string::npos);
    EXPECT_NE(second.find("24  Income."), std::string::npos);
    EXPECT_NE(second.find("5,500."), std::string::npos);
    // The column letters of the sheets.
    EXPECT_NE(first.find("    A  "), std::string::npos);
    EXPECT_NE(second.find("    D  "), std::string::npos);
    EXPECT_NE(out.find("Part II  Income or Loss From Partnerships", page2), std::string::npos);
    // Line 40: 5,500 + 700.
    EXPECT_NE(out.find("6,200.", page2), std::string::npos);
}

// Properties stored without their presence bits (the word of an older
// file, say) still print, each sheet numbered: the job list found them.
TEST_F(ScheduleEPrint, SheetsOfPropertiesWithoutPresenceBitsAreNumbered) {
    storeProperty('A', 1000);
    storeProperty('E', 2000);
    ReturnTotals[totals::sched_e_presence_bits] = 0;
    std::string out = printList(printListOf(ScheduleE));
    EXPECT_EQ(count(out, "SCHEDULE E (Form 1040)"), 1);
    EXPECT_EQ(count(out, "(Continued, Page 2)"), 1);
    EXPECT_EQ(out.find("Page 0"), std::string::npos);
    EXPECT_NE(out.find("3,000.", out.find("(Continued, Page 2)")), std::string::npos) << "the totals, last sheet";
}

// Without Parts II-V the last sheet does not point to a further page, and
// page 2 prints nothing.
TEST_F(ScheduleEPrint, OneSheetAloneHasNoPage2) {
    storeProperty('B', 1500);
    std::string out = printList(printListOf(ScheduleE));
    EXPECT_EQ(count(out, "SCHEDULE E (Form 1040)"), 1);
    EXPECT_EQ(out.find("Continued on page"), std::string::npos);
    EXPECT_EQ(out.find("Part II"), std::string::npos);
    EXPECT_NE(out.find("For Paperwork Reduction Act Notice"), std::string::npos);
}

// Page 2 alone (a partnership, no property) prints as the first page with
// the form's title and notice.
TEST_F(ScheduleEPrint, Page2AloneIsTheFirstPage) {
    storePartnership(900);
    std::string out = printList(printListOf(ScheduleE));
    EXPECT_NE(out.find("SCHEDULE E (Form 1040)"), std::string::npos);
    EXPECT_EQ(out.find("(Continued, Page"), std::string::npos);
    EXPECT_NE(out.find("Part II"), std::string::npos);
    EXPECT_NE(out.find("For Paperwork Reduction Act Notice"), std::string::npos);
}

// The print routines read three properties and "E020" into the record
// buffers and send a recalculation; the screen's own record, the other
// buffers and the current record are as they were afterwards.
TEST_F(ScheduleEPrint, PrintingLeavesTheScreensRecordAsItWas) {
    storeProperty('A', 1000);
    storeProperty('D', 2000);
    GetRec(&MainRecord, "E010 D");
    setCurrentRecord(&MainRecord);
    MainRecord.numbers[recE010::rents] = 2500;  // typed, not yet saved
    memcpy(MainRecord.strings + 44, "BORROWED", 8);
    MainRecord.modified = 1;
    std::vector<int32_t> numbers(MainRecord.numbers, MainRecord.numbers + MainRecord.numberCount);
    std::string text(MainRecord.strings, MainRecord.stringSize);
    GetRec(&SecondRecord, "E010 A");
    std::vector<int32_t> second(SecondRecord.numbers, SecondRecord.numbers + SecondRecord.numberCount);
    std::string out = printList(printListOf(ScheduleE));
    EXPECT_NE(out.find("(Continued, Page 2)"), std::string::npos);
    EXPECT_EQ(CurrentRecord, &MainRecord);
    EXPECT_EQ(std::vector<int32_t>(MainRecord.numbers, MainRecord.numbers + MainRecord.numberCount), numbers);
    EXPECT_EQ(std::string(MainRecord.strings, MainRecord.stringSize), text);
    EXPECT_EQ(MainRecord.modified, 1);
    EXPECT_EQ(std::vector<int32_t>(SecondRecord.numbers, SecondRecord.numbers + SecondRecord.numberCount), second);
}

}  // namespace

// ------------------------------------------------------- screens and index

namespace {

TEST_F(ScheduleEHandlers, EveryEnteredFieldKeepsItsEntry) {
    expectEntriesKept("ER", 'A');
    for (const char *name : {"ET", "EP", "EE", "ES"}) expectEntriesKept(name);
}

TEST(ScheduleEScreens, FieldOrderAgreesWithTheSubjectIndex) {
    const SubjectField subjects[] = {
        {"ER", "Rent & Royalty Income or Loss", 0, false, 201},
        {"ER", "Rent & Royalty Depreciation", 30, true, recE010::depreciation},
        {"EP", "Partnership Income or Loss", 0, false, 21},
        {"EE", "Estates and Trusts Income or Loss", 0, false, 21},
        {"ES", "RE Mortgage Invest Conduits Income or Loss", 0, false, 21},
        {"ES", "Reconcilliation of Farming & Fishing Income", 8, true, recE050::line41},
    };
    for (const SubjectField &s : subjects) expectSubjectLeadsTo(s);
}

}  // namespace
