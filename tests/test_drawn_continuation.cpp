// Continuation sheets of the drawn forms: Schedule E holds three rental
// properties a page, so a fourth prints on a second drawn Schedule E, in the
// first property column of that page, with the totals of all four there.
// The return is written by `orvata import` and printed by `orvata print`.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/files.h"
#include "tests/pdf_readback.h"

namespace {

TEST(DrawnContinuation, AFourthRentalPropertyPrintsOnASecondScheduleE) {
    if (!havePopplerTools()) GTEST_SKIP() << "poppler-utils is not installed";
    char tmpl[] = "/tmp/orvata-continued-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    writeBytes(dir + "/four.txt",
               "orvata-return-text 1\n"
               "0010 - filing_status | \"1\"\n"
               "0010 - name_line | \"PAT LEE\"\n"
               "0010 - ssn.taxpayer | \"123-45-6789\"\n"
               "E010 A kind | \"DUPLEX\"\nE010 A location | \"1 ELM ST\"\nE010 A rents | 1100\n"
               "E010 B kind | \"HOUSE\"\nE010 B location | \"2 OAK ST\"\nE010 B rents | 2200\n"
               "E010 C kind | \"CONDO\"\nE010 C location | \"3 PINE ST\"\nE010 C rents | 3300\n"
               "E010 D kind | \"GARAGE\"\nE010 D location | \"4 BIRCH ST\"\nE010 D rents | 4400\n");
    std::string orvata = "cd '" + dir + "' && env -u TERM ORVATA_HOME='" + dir + "/home' " + ORVATA_BINARY + " ";
    ASSERT_EQ(runCommand(orvata + "import four.txt -o FOUR.T93 2>&1").status, 0);
    RunResult printed = runCommand(orvata + "print FOUR --calc --form ER --printer PDF -o four.pdf 2>&1");
    ASSERT_EQ(printed.status, 0) << printed.output;
    std::string pdf = dir + "/four.pdf";
    ASSERT_NE(runCommand("pdfinfo '" + pdf + "'").output.find("Pages:           2"), std::string::npos);
    std::vector<PdfWord> words = pdfWords(pdf);
    auto find = [&](int page, const std::string &text) -> const PdfWord * {
        for (const PdfWord &w : words)
            if (w.page == page && w.text == text) return &w;
        return nullptr;
    };
    // Both sheets are the drawn form, headed by the name and the number.
    for (int page : {1, 2}) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_NE(find(page, "Supplemental"), nullptr);
        EXPECT_NE(find(page, "OMB"), nullptr);
        EXPECT_NE(find(page, "LEE"), nullptr);
        EXPECT_NE(find(page, "123-45-6789"), nullptr);
    }
    // The first sheet: properties A, B and C in their columns, no totals.
    const PdfWord *a = find(1, "1,100."), *b = find(1, "2,200."), *c = find(1, "3,300.");
    ASSERT_TRUE(a && b && c);
    EXPECT_LT(a->xMin, b->xMin);
    EXPECT_LT(b->xMin, c->xMin);
    EXPECT_EQ(find(1, "4,400."), nullptr);
    EXPECT_EQ(find(1, "11,000."), nullptr);
    // The second: property D where A stood, on the same line, and the
    // totals of the four in the column after the properties.
    const PdfWord *d = find(2, "4,400."), *total = find(2, "11,000.");
    ASSERT_TRUE(d && total);
    EXPECT_NEAR(d->xMin, a->xMin, 0.5);
    EXPECT_NEAR(d->yMax, a->yMax, 0.5);
    EXPECT_GT(total->xMin, c->xMax);
    EXPECT_NEAR(total->yMax, a->yMax, 0.5);
    EXPECT_NE(find(2, "GARAGE"), nullptr);
    EXPECT_EQ(find(2, "DUPLEX"), nullptr);
    runCommand("rm -rf '" + dir + "'");
}

}  // namespace
