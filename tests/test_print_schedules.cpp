// The print routines of Schedules A, B and D: which records make a page,
// and the sections printed only under their conditions (the impairment line
// of Schedule A, the tax-exempt subtotal of Schedule B, the continuation
// page of Schedule D and its note on page 1).
#include <cstring>
#include <string>
#include <vector>

#include "calc/lines.h"
#include "forms/scha.h"
#include "forms/schb.h"
#include "forms/schd.h"
#include "print/printcmd.h"
#include "print/printers.h"
#include "print/printlists.h"
#include "tests/files.h"
#include "tests/print_session.h"
#include "tests/session.h"
#include "shell/registry.h"

namespace {

class SchedulePrint : public PrintSession {
  protected:
    const char *returnName() const override { return "SCHEDPR"; }
};

TEST_F(SchedulePrint, ScheduleAPrintsItsImpairmentLineOnlyWhenThereIsOne) {
    EXPECT_TRUE(print(printListOf(ScheduleA), true).empty()) << "no Schedule A, nothing printed";
    store("A010  ", {{recA010::line26, 4321}});
    std::vector<std::string> lines = print(printListOf(ScheduleA));
    ASSERT_EQ(lines.size(), 57u) << "58 layout lines less the impairment line";
    EXPECT_EQ(lines[0].substr(0, 22), "SCHEDULE A (Form 1040)");
    EXPECT_TRUE(holds(lines, "ROBIN ROE"));
    EXPECT_TRUE(holds(lines, "4,321."));
    EXPECT_FALSE(holds(lines, "Impairment-related"));
    store("A010  ", {{recA010::impairment_expenses, 300}});
    lines = print(printListOf(ScheduleA));
    ASSERT_EQ(lines.size(), 58u);
    EXPECT_TRUE(holds(lines, "Impairment-related work expenses"));
    EXPECT_NE(lines[43].find("300."), std::string::npos) << lines[43];
}

TEST_F(SchedulePrint, ScheduleBPrintsWhenAnyOfItsRecordsIsStored) {
    EXPECT_TRUE(print(printListOf(ScheduleB), true).empty());
    // Part III alone is enough; its answers print as words.
    store("B030  ", {},
          {{recB030::line11a.position, "Y"}, {recB030::line12.position, "N"}, {recB030::line11b_country.position, "CANADA"}});
    std::vector<std::string> lines = print(printListOf(ScheduleB));
    ASSERT_EQ(lines.size(), 53u) << "55 layout lines less the tax-exempt subtotal";
    EXPECT_FALSE(holds(lines, "Subtotal of line 1"));
    EXPECT_NE(lines[49].find("(See page B-2.) ..... YES"), std::string::npos) << lines[49];
    EXPECT_NE(lines[50].find("name of the country CANADA"), std::string::npos) << lines[50];
    EXPECT_NE(lines[52].find("during 1993? ................... NO"), std::string::npos) << lines[52];
    // Tax-exempt interest adds the subtotal and its subtraction.
    store("B010  ", {{recB010::line1_subtotal, 1000}, {recB010::less_tax_exempt, -300}, {recB010::line4, 700}});
    lines = print(printListOf(ScheduleB));
    ASSERT_EQ(lines.size(), 55u);
    EXPECT_NE(lines[18].find("Subtotal of line 1"), std::string::npos);
    EXPECT_NE(lines[19].find("(300.)"), std::string::npos) << lines[19];
    erase("B030  ");
    EXPECT_EQ(print(printListOf(ScheduleB)).size(), 55u) << "Part I alone";
}

TEST_F(SchedulePrint, ScheduleDPageTwoOnlyForContinuationRows) {
    store("D030  ", {{recD030::line18, -100}});
    EXPECT_TRUE(print(printListOf(ScheduleD), true).empty()) << "the summary alone prints nothing";
    store("D020  ", {{recD020::line17, 500}}, {{recD020::continuation_used.position, "N"}});
    std::vector<std::string> lines = print(printListOf(ScheduleD));
    ASSERT_EQ(lines.size(), 53u) << "page 1 without the note of section 3";
    EXPECT_FALSE(holds(lines, "(Continued, Page 2)"));
    EXPECT_FALSE(holds(lines, "sales listed on page 2"));
    // The long-term part's mark alone brings page 2.
    store("D020  ", {{recD020::line17, 500}, {recD020::line22_sales[0], 900}},
          {{recD020::continuation_used.position, "Y"}});
    lines = print(printListOf(ScheduleD));
    ASSERT_EQ(lines.size(), 54u + 48u);
    EXPECT_TRUE(holds(lines, "sales listed on page 2"));
    EXPECT_EQ(lines[54].substr(0, 48), "SCHEDULE D (Form 1040) 1993  (Continued, Page 2)");
    // So does the short-term part's.
    store("D020  ", {}, {{recD020::continuation_used.position, "N"}});
    store("D010  ", {{recD010::line8, -40}}, {{recD010::continuation_used.position, "Y"}});
    EXPECT_EQ(print(printListOf(ScheduleD)).size(), 54u + 48u);
    // Page 2 on its own never prints: only page 1 of the same command asks for it.
    EXPECT_TRUE(print(PrintList{{9}}, true).empty());
}

}  // namespace
