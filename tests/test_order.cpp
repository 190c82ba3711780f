// The order blank: the order worked out in cents (the four examples and
// more, as a table), the checks of the diskette size and the payment, the
// record kept in TMISC.DAT (created for its owner only, closing the return,
// there again in a later run), the card number that never reaches the file,
// and the printed order form (golden file).
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "manage/order.h"
#include "recio/taxreturn.h"
#include "print/printcmd.h"
#include "print/printers.h"
#include "print/printlists.h"
#include "storage/blockfile.h"
#include "tests/files.h"
#include "tests/form_fixture.h"
#include "tests/golden.h"
#include "tests/session.h"

namespace {

bool screenShows(const std::string &text) { return headlessScreen().find(text) != std::string::npos; }

// ---------------------------------------------------------------- amounts

struct OrderCase {
    const char *name;
    int32_t quantities[4];
    const char *editions;  // answers for 1990, 1991, 1992
    const char *state;
    int32_t amounts[4], editionsAmount, shipping, subtotal, tax, total;  // cents
};
class OrderAmounts : public FormTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderAmounts, TheOrderIsWorkedOutInCents) {
    const OrderCase &c = GetParam();
    using namespace recO010;
    for (int i = 0; i < 4; i++) slot(quantity[i]) = c.quantities[i];
    for (int k = 0; k < 3; k++) textAt(previous_edition[k].position) = c.editions[k];
    setText(state.position, c.state);
    orderHandler(ShellReturn, EV_RECALC);
    for (int i = 0; i < 4; i++) EXPECT_EQ(slot(item_amount[i]), c.amounts[i]) << "item " << i;
    EXPECT_EQ(slot(editions_amount), c.editionsAmount);
    EXPECT_EQ(slot(shipping), c.shipping);
    EXPECT_EQ(slot(subtotal), c.subtotal);
    EXPECT_EQ(slot(sales_tax), c.tax);
    EXPECT_EQ(slot(total), c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Order, OrderAmounts,
    ::testing::Values(
        // 1 x 7.50 + 2 x 23.00 = 53.50, and 2.00 shipping.
        OrderCase{"one_a_two_c", {1, 0, 2, 0}, "   ", "IL", {750, 0, 4600, 0}, 0, 200, 5550, 0, 5550},
        // The same to Texas: 5,550 x 725 / 10,000 = 402.375 cents, so 402.
        OrderCase{"one_a_two_c_to_texas", {1, 0, 2, 0}, "   ", "TX", {750, 0, 4600, 0}, 0, 200, 5550, 402, 5952},
        // One earlier edition alone: 20.00 and shipping.
        OrderCase{"one_edition", {0, 0, 0, 0}, " Y ", "NY", {0, 0, 0, 0}, 2000, 200, 2200, 0, 2200},
        OrderCase{"nothing", {0, 0, 0, 0}, "NNN", "TX", {0, 0, 0, 0}, 0, 0, 0, 0, 0},
        // 35.00 + 3 x 20.00 + 2.00 = 97.00; 9,700 x 725 / 10,000 = 703.25: 703.
        OrderCase{"updates_and_three_editions_to_texas", {0, 0, 0, 1}, "YYY", "TX", {0, 0, 0, 3500}, 6000, 200, 9700,
                  703, 10403},
        // 99 x 19.00 = 1,881.00; + 2.00 = 1,883.00; 188,300 x 0.0725 = 13,651.75: 13,652.
        OrderCase{"most_of_b_to_texas", {0, 99, 0, 0}, "   ", "TX", {0, 188100, 0, 0}, 0, 200, 188300, 13652, 201952},
        // Only "TX" is Texas.
        OrderCase{"texarkana_arkansas", {1, 0, 0, 0}, "   ", "AR", {750, 0, 0, 0}, 0, 200, 950, 0, 950}),
    [](const auto &p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- sessions

class Order : public Session {
  protected:
    OptionsRecord savedOptions;
    void SetUp() override {
        Session::SetUp();
        savedOptions = Options;
        forgetOrderCard();
    }
    void TearDown() override {
        Options = savedOptions;
        forgetOrderCard();
        Session::TearDown();
    }
    int rowOf(const char *name) {
        int16_t keep = CurrentScreen;
        EXPECT_TRUE(findScreen(name));
        int r = CurrentScreen;
        CurrentScreen = keep;
        return r;
    }
    // ORDER from its first field: the entries in field order, each ENTER.
    static void fill(const std::vector<std::string> &entries) {
        for (const std::string &e : entries) headlessType(e + "\n");
    }
    // Every file the directory holds, as bytes (the order file, a journal).
    std::string everyFile() {
        std::string all;
        for (const auto &f : std::filesystem::directory_iterator(dir)) all += readBytes(f.path().string());
        return all;
    }
};

const std::vector<std::string> Customer = {"PAT BUYER", "1 ELM ST", "APT 2", "DALLAS", "tx", "75201", "4",
                                           "4111 1111 1111 1111", "12/95", "2", "PLEASE SHIP BY MAIL"};

TEST_F(Order, TheCardNumberTypedIsNeverInTheOrderFile) {
    goTo("ORDER");
    fill(Customer);
    headlessKey(K_PGDN);  // the record is written when ORDER is left
    headlessCheck([] {
        EXPECT_EQ(CurrentScreen, 8);  // ORD2
        // ORD2 reads the record again: the card is still known.
        EXPECT_EQ(std::string(MainRecord.strings + recO010::card_number.index(), 19), "4111 1111 1111 1111");
    });
    headlessType("1\n");  // one diskette
    headlessKey(K_PGUP);
    headlessCheck([] {
        EXPECT_TRUE(screenShows("4111 1111 1111 1111"));  // shown again on ORDER
        EXPECT_TRUE(screenShows("12/95"));
    });
    headlessKey(K_PGUP);  // leaves the order blank
    run();
    std::string bytes = readBytes(OrderFileName);
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(bytes.find("PAT BUYER"), std::string::npos) << "the order itself is in the file";
    // Not the number, nor any run of its digits, nor the expiration date, in
    // any file of the directory.
    std::string all = everyFile();
    EXPECT_EQ(all.find("4111"), std::string::npos);
    EXPECT_EQ(all.find("1111"), std::string::npos);
    EXPECT_EQ(all.find("12/95"), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(OrderFileName, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The card number stayed in the record buffers and the order blank's own
// copy after the run; at the orderly end they are zeroed.
TEST_F(Order, TheCardNumberIsWipedFromMemoryWhenTheRunEnds) {
    goTo("ORDER");
    fill(Customer);
    auto holds = [](const char *p, size_t n) {
        return std::string(p, n).find("4111 1111") != std::string::npos;
    };
    auto anywhere = [&] {
        bool found = holds(OrderCardNumber, sizeof OrderCardNumber);
        for (RecordBuffer *r : {&MainRecord, &SecondRecord, &PrintRecord, &HeaderRecord}) {
            found = found || holds(r->strings, r->stringSize);
            if (r->savedStrings) found = found || holds(r->savedStrings, r->stringSize);
        }
        return found;
    };
    bool before = false;
    headlessCheck([&] {
        before = anywhere();
        quitProgram(1);  // the exit of the menu
    });
    run();
    EXPECT_TRUE(before) << "the number typed was in memory while the order blank was open";
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(anywhere()) << "the number is left in memory after the run";
}

TEST_F(Order, TheOrderBlankClosesTheReturnAndKeepsItsOwnFileBetweenRuns) {
    openNewReturn("BUYER");
    goTo("ORD2");
    headlessCheck([] {
        EXPECT_EQ(ReturnOpen, 0);
        EXPECT_TRUE(recIsOpen());
        EXPECT_STREQ(ReturnFile.path, OrderFileName);
    });
    headlessType("2\n");  // two diskettes: 15.00 + 2.00
    headlessCheck([] { EXPECT_EQ(MainRecord.numbers[recO010::total], 1700); });
    headlessKey(K_PGUP);
    run();
    closeReturn();
    // A later run finds the order again.
    resetShellState();
    clearRecord(&MainRecord);
    goTo("ORD2");
    headlessCheck([] {
        EXPECT_EQ(MainRecord.numbers[recO010::quantity[0]], 2);
        EXPECT_EQ(MainRecord.numbers[recO010::total], 1700);
        EXPECT_TRUE(screenShows("17.00"));
    });
    run();
}

// An order file that cannot be opened (here a directory takes its name):
// the reason is shown, and the order blank is only shown, with nothing to
// edit and no file to write into.
TEST_F(Order, AnOrderFileThatCannotBeOpenedLeavesNothingToEdit) {
    openNewReturn("KEEP");
    std::filesystem::create_directory(OrderFileName);
    goTo("ORDER");
    headlessCheck([] { EXPECT_TRUE(screenShows("Can't open file \"TMISC.DAT\"")); });
    headlessKey(K_ESC);
    headlessType("PAT\n");  // no field takes it
    headlessCheck([] {
        EXPECT_FALSE(recIsOpen());
        EXPECT_EQ(ReturnOpen, 0);
        EXPECT_FALSE(screenShows("PAT"));
        EXPECT_NE(row(23).find("F10=MENU"), std::string::npos);
    });
    headlessKey(K_PGDN);  // the screens go on
    headlessCheck([] { EXPECT_EQ(CurrentScreen, 8); });
    run();
}

struct CheckCase {
    const char *name;
    int moves;  // ENTERs from field 1 to the field
    const char *typed;
    const char *message;  // null: accepted
};
class OrderChecks : public Order, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(OrderChecks, DisketteSizeAndPaymentAreChecked) {
    const CheckCase &c = GetParam();
    goTo("ORDER");
    for (int i = 0; i < c.moves; i++) headlessKey(K_ENTER);
    headlessType(std::string(c.typed) + "\n");
    headlessCheck([&c] {
        if (c.message)
            EXPECT_TRUE(screenShows(c.message)) << headlessScreen();
        else
            EXPECT_FALSE(screenShows("MUST BE"));
    });
    run();
}

INSTANTIATE_TEST_SUITE_P(Order, OrderChecks,
                         ::testing::Values(CheckCase{"diskette_0", 9, "0", "MUST BE 1 or 2"},
                                           CheckCase{"diskette_3", 9, "3", "MUST BE 1 or 2"},
                                           CheckCase{"diskette_2", 9, "2", nullptr},
                                           CheckCase{"payment_5", 6, "5", "MUST BE 1 thru 4"},
                                           CheckCase{"payment_0", 6, "0", "MUST BE 1 thru 4"},
                                           CheckCase{"payment_4", 6, "4", nullptr}),
                         [](const auto &p) { return std::string(p.param.name); });

TEST_F(Order, EraseClearsTheOrderAndTheCardNumber) {
    goTo("ORDER");
    fill(Customer);
    headlessKey(K_F3);
    headlessCheck([] { EXPECT_TRUE(screenShows("ERASE ORDER BLANK?  IF SURE TYPE \"YES\":")); });
    headlessType("YES\n");
    headlessCheck([] {
        EXPECT_FALSE(screenShows("4111"));
        EXPECT_FALSE(screenShows("PAT BUYER"));
    });
    run();
    EXPECT_EQ(std::string(OrderCardNumber, sizeof OrderCardNumber), std::string(20, ' '));
}

// The order form printed with F4 from ORD2: everything typed, the card
// number from memory, the order-form code and the date.
TEST_F(Order, TheOrderFormPrintsTheOrderWithTheCardNumber) {
    copyPrinterType(Options, 0);
    Options.UseBold = Options.UseUnderline = 0;
    Options.pauseEachPage = Options.formFeedEachPage = 0;
    formatToday(1994, 1, 15);
    goTo("ORDER");
    fill(Customer);
    headlessKey(K_PGDN);
    fill({"1", "", "2", "", "", "Y"});  // 1 x a, 2 x c, the 1991 edition
    headlessKey(K_F4);
    headlessKey('O');
    headlessType("ORDER.TXT\n");
    headlessCheck([] { EXPECT_EQ(CurrentScreen, 8); });
    run();
    std::string out = readBytes("ORDER.TXT");
    // 7.50 + 46.00 + 20.00 + 2.00 = 75.50; 7,550 x 0.0725 = 547.375: 5.47.
    EXPECT_NE(out.find("20ORV93-01"), std::string::npos);
    EXPECT_NE(out.find("01/15/94"), std::string::npos);
    EXPECT_NE(out.find("4111 1111 1111 1111"), std::string::npos);
    EXPECT_NE(out.find("80.97"), std::string::npos);  // 75.50 + 5.47
    EXPECT_NE(out.find("[X] Visa"), std::string::npos);
    EXPECT_NE(out.find("[X] 3 1/2 inch"), std::string::npos);
    EXPECT_NE(out.find(std::string(47, '_')), std::string::npos);
    expectGolden("ORDER_PROOF.TXT", out);
    // The file still holds no card number.
    EXPECT_EQ(readBytes(OrderFileName).find("4111"), std::string::npos);
}

}  // namespace
