// The client invoice and the supplemental schedules: their totals (tables of
// the handlers, then typed through the screens INV and SS of a return), the
// schedules named in the instance list by their titles, the complete
// calculation's pass over the invoice, and both printed pages (golden files,
// the lines a schedule prints).
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "calc/complete.h"
#include "recio/taxreturn.h"
#include "manage/listwin.h"
#include "print/printcmd.h"
#include "print/printers.h"
#include "print/printlists.h"
#include "tests/files.h"
#include "tests/form_fixture.h"
#include "tests/golden.h"
#include "tests/session.h"
#include "worksheets/invoice.h"
#include "shell/registry.h"

namespace {

// ---------------------------------------------------------------- totals

struct InvoiceCase {
    const char *name;
    int32_t fee, charges[4];
    int32_t total;
};
class InvoiceTotal : public FormTest, public ::testing::WithParamInterface<InvoiceCase> {};

TEST_P(InvoiceTotal, TheTotalIsTheFeeAndTheFourCharges) {
    const InvoiceCase &c = GetParam();
    slot(recW080::fee) = c.fee;
    for (int k = 0; k < 4; k++) slot(recW080::charge[k]) = c.charges[k];
    slot(recW080::total) = 999;  // whatever was there before
    invoiceHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(recW080::total), c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Invoice, InvoiceTotal,
    ::testing::Values(InvoiceCase{"fee_and_two_charges", 100, {25, 0, 0, 10}, 135},  // 100 + 25 + 10
                      InvoiceCase{"nothing", 0, {0, 0, 0, 0}, 0},
                      InvoiceCase{"a_discount", 200, {-50, 0, 0, 0}, 150},  // 200 - 50
                      InvoiceCase{"past_32_bits_is_clamped", INT32_MAX, {1, 0, 0, 0}, INT32_MAX}),
    [](const auto &p) { return std::string(p.param.name); });

struct SupplementalCase {
    const char *name;
    std::vector<int32_t> cents;  // lines 1, 2, ...
    int32_t total;               // whole dollars
};
class SupplementalTotal : public FormTest, public ::testing::WithParamInterface<SupplementalCase> {};

TEST_P(SupplementalTotal, TheTotalIsTheCentsInWholeDollarsHalvesAwayFromZero) {
    const SupplementalCase &c = GetParam();
    for (size_t k = 0; k < c.cents.size(); k++) slot(recW090::amount[static_cast<int>(k)]) = c.cents[k];
    supplementalHandler(ShellReturn, EV_RECALC);
    EXPECT_EQ(slot(recW090::total), c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Supplemental, SupplementalTotal,
    ::testing::Values(SupplementalCase{"half_a_dollar_rounds_up", {49, 1}, 1},  // 0.50
                      SupplementalCase{"under_half_is_nothing", {49}, 0},        // 0.49
                      SupplementalCase{"negative_half_rounds_away", {-49, -1}, -1},
                      SupplementalCase{"dollars_and_cents", {123456, 78900, 1}, 2024},  // 2,023.57
                      // 18 x 21,474,836.47 = 386,547,056.46: summed past 32 bits of cents.
                      SupplementalCase{"eighteen_largest", std::vector<int32_t>(18, INT32_MAX), 386547056}),
    [](const auto &p) { return std::string(p.param.name); });

TEST_F(FormTest, TheSupplementalScheduleIsAnInstanceFormNamedByItsTitles) {
    EXPECT_EQ(supplementalHandler(ShellReturn, EV_OPEN), OPEN_INSTANCES);
    EXPECT_STREQ(ErasePrompt, "ERASE THIS SUPPLEMENTAL SCHEDULE");
    memcpy(ScreenKey, "W090 C", 7);
    supplementalHandler(ShellReturn, EV_LOADED);
    EXPECT_EQ(textAt(recW090::selector.position), 'C');
    EXPECT_EQ(invoiceHandler(ShellReturn, EV_OPEN), 1);  // the invoice is one record
}

// ---------------------------------------------------------------- screens

class InvoiceSession : public Session {
  protected:
    OptionsRecord savedOptions;
    int files = 0;

    void SetUp() override {
        Session::SetUp();
        savedOptions = Options;
        copyPrinterType(Options, 0);  // a text printer without codes
        Options.UseBold = Options.UseUnderline = 0;
        Options.pauseEachPage = Options.formFeedEachPage = 0;
        openNewReturn("INVRET");
        memcpy(HeaderRecord.strings + rec0010::name_line.index(), "ROBIN ROE", 9);
        memcpy(HeaderRecord.strings + rec0010::ssn[person::taxpayer].index(), "111-22-3333", 11);
        HeaderRecord.modified = 1;
        PutRec(&HeaderRecord, 1);
    }
    void TearDown() override {
        Options = savedOptions;
        clearLastSelectors();
        Session::TearDown();
    }
    // The printout of a list in a file, as its bytes.
    std::string print(const PrintList &list) {
        std::string name = "OUT" + std::to_string(++files) + ".TXT";
        headlessKey('O');
        headlessType(name + "\n");
        printForms(&list, PRINT_PROOF, ' ');
        EXPECT_EQ(headlessPending(), 0);
        return exists(name) ? readBytes(name) : std::string();
    }
    static std::vector<std::string> lines(const std::string &bytes) {
        std::vector<std::string> out;
        std::string line;
        for (char c : bytes) {
            if (c == '\n' || c == '\f') {
                size_t cr = line.find('\r');
                if (cr != std::string::npos) line.resize(cr);
                out.push_back(line.substr(0, 5) == "     " ? line.substr(5) : line);
                line.clear();
            } else {
                line += c;
            }
        }
        return out;
    }
};

// Amounts 100, 25, 0, 0, 10 typed on INV: 100 + 25 + 10 = 135 on screen and
// in the record; the same page prints it.
TEST_F(InvoiceSession, TheInvoiceTypedOnItsScreenAddsUpAndPrints) {
    goTo("INV");
    for (const char *e : {"100", "REVIEW OF PRIOR YEAR", "25", "", "", "", "", "STATE FILING", "10", "PAID IN FULL"})
        headlessType(std::string(e) + "\n");
    headlessCheck([] {
        EXPECT_EQ(MainRecord.numbers[recW080::total], 135);
        EXPECT_EQ(row(11).substr(50), "      135");
    });
    headlessKey(K_PGDN);
    run();
    ASSERT_EQ(GetRec(&MainRecord, "W080  "), 1);
    EXPECT_EQ(MainRecord.numbers[recW080::total], 135);
    EXPECT_EQ(MainRecord.numbers[recW080::charge[3]], 10);

    std::string out = print(printListOf(ClientInvoice));
    std::vector<std::string> l = lines(out);
    ASSERT_GE(l.size(), 26u);
    EXPECT_EQ(l[0].substr(0, 14), "CLIENT INVOICE");
    EXPECT_NE(l[3].find("ROBIN ROE"), std::string::npos);
    EXPECT_NE(l[15].find("135."), std::string::npos) << l[15];
    expectGolden("INVOICE_PROOF.TXT", out);
}

// Two schedules typed on SS: A with 0.49 and 0.01 (total 1), B with 0.49
// (total 0); the instance list names them by their titles.
TEST_F(InvoiceSession, SupplementalSchedulesTypedOnTheirScreenAddUpAndAreListedByTitle) {
    goTo("SS");
    headlessType("A\n");
    for (const char *e : {"FORM 1040 LINE 22", "OTHER INCOME", "JURY DUTY", "0.49", "RAFFLE PRIZE", ".01"})
        headlessType(std::string(e) + "\n");
    headlessCheck([] {
        EXPECT_EQ(MainRecord.numbers[recW090::total], 1);
        EXPECT_EQ(row(22).substr(67), "          1");
        EXPECT_EQ(row(3).substr(21, 1), "A");
    });
    headlessKey(K_F2);
    headlessType("B\n");
    for (const char *e : {"SCHEDULE A LINE 20", "INVESTMENT EXPENSES", "SAFE DEPOSIT BOX", "0.49"})
        headlessType(std::string(e) + "\n");
    headlessCheck([] { EXPECT_EQ(MainRecord.numbers[recW090::total], 0); });
    headlessKey(K_F2);  // the list of schedules
    headlessCheck([] {
        std::string s = headlessScreen();
        EXPECT_NE(s.find("A  FORM 1040 LINE 22   OTHER INCOME"), std::string::npos) << s;
        EXPECT_NE(s.find("B  SCHEDULE A LINE 20  INVESTMENT EXPENSES"), std::string::npos) << s;
    });
    headlessKey(K_ESC);
    run();
    for (auto [letter, total] : {std::pair{'A', 1}, std::pair{'B', 0}}) {
        char key[7] = "W090  ";
        key[5] = letter;
        ASSERT_EQ(GetRec(&MainRecord, key), 1) << letter;
        EXPECT_EQ(MainRecord.numbers[recW090::total], total) << letter;
    }

    std::string out = print(printListOf(SupplementalSchedules));
    std::vector<std::string> l = lines(out);
    // Schedule A: the heading (10 lines), its two lines, the total (5); then B.
    ASSERT_GE(l.size(), 17u);
    EXPECT_EQ(l[0].substr(0, 23), "SUPPLEMENTAL SCHEDULE A");
    EXPECT_NE(l[10].find("JURY DUTY"), std::string::npos) << l[10];
    EXPECT_NE(l[10].find(" .49"), std::string::npos) << l[10];
    EXPECT_NE(l[11].find(".01"), std::string::npos) << l[11];
    EXPECT_NE(l[13].find("1."), std::string::npos) << l[13];
    EXPECT_NE(out.find("SUPPLEMENTAL SCHEDULE B"), std::string::npos);
    expectGolden("SUPP_PROOF.TXT", out);
}

// A schedule with text on lines 1 and 5 only prints five lines, the three
// between them blank; one with nothing at all prints its first line.
TEST_F(InvoiceSession, ASchedulePrintsUpToItsLastLineInUse) {
    struct Case {
        const char *name;
        int lastLine;    // 0-based, -1: nothing stored but the title
        size_t printed;  // lines of section 1
    } cases[] = {{"lines_one_and_five", 4, 5}, {"an_amount_on_line_eighteen", 17, 18}, {"nothing", -1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GetRec(&MainRecord, "W090 A");  // a record is read before it is written
        clearRecord(&MainRecord);
        memcpy(MainRecord.strings, "ATITLE", 6);
        if (c.lastLine >= 0) memcpy(MainRecord.strings + recW090::line_text[0].index(), "FIRST", 5);
        if (c.lastLine == 17) MainRecord.numbers[recW090::amount[17]] = 500;
        if (c.lastLine == 4) memcpy(MainRecord.strings + recW090::line_text[4].index(), "LAST", 4);
        MainRecord.modified = 1;
        PutRec(&MainRecord, 1);
        std::vector<std::string> l = lines(print(printListOf(SupplementalSchedules)));
        // 10 heading lines, the lines printed, 5 lines of the total.
        ASSERT_EQ(l.size(), 10 + c.printed + 5);
        if (c.lastLine == 4) {
            EXPECT_NE(l[10].find("FIRST"), std::string::npos);
            for (size_t k = 11; k <= 13; k++) EXPECT_EQ(l[k], "") << k;  // blank lines
            EXPECT_NE(l[14].find("LAST"), std::string::npos);
        }
        if (c.lastLine == 17) {
            EXPECT_NE(l[27].find("5.00"), std::string::npos) << l[27];
        }
    }
}

// The complete calculation sends the invoice EV_RECALC and writes it.
TEST_F(InvoiceSession, TheCompleteCalculationAddsUpTheInvoice) {
    GetRec(&MainRecord, "W080  ");
    MainRecord.numbers[recW080::fee] = 300;
    MainRecord.numbers[recW080::charge[1]] = 45;
    MainRecord.modified = 1;
    PutRec(&MainRecord, 1);
    completeCalculation();
    ASSERT_EQ(GetRec(&MainRecord, "W080  "), 1);
    EXPECT_EQ(MainRecord.numbers[recW080::total], 345);  // 300 + 45
}

}  // namespace
