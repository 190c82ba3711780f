// The print routines of Forms 6251 and 8615: a page only for a stored
// form, the boxes of the parent's filing status and of the capital gain
// tax worksheet on Form 8615, the refund of Form 6251 line 6 in
// parentheses.
#include <cstring>
#include <string>
#include <vector>

#include "calc/lines.h"
#include "forms/f6251.h"
#include "forms/f8615.h"
#include "print/printcmd.h"
#include "print/printers.h"
#include "print/printlists.h"
#include "tests/files.h"
#include "tests/print_session.h"
#include "tests/session.h"
#include "shell/registry.h"

namespace {

class FormPrint : public PrintSession {
  protected:
    const char *returnName() const override { return "FORMPR"; }
};

TEST_F(FormPrint, Form6251PrintsOnlyWhenStored) {
    EXPECT_TRUE(print(printListOf(Form6251), true).empty()) << "no Form 6251, nothing printed";
    store("6251A ", {{rec6251A::line6, 700}, {rec6251A::line18, -1247}, {rec6251A::line28, 2213}});
    std::vector<std::string> lines = print(printListOf(Form6251));
    ASSERT_EQ(lines.size(), 57u);
    EXPECT_EQ(lines[0].substr(0, 54), "Form 6251         Alternative Minimum Tax--Individuals");
    EXPECT_NE(lines[0].find("1993    * 32"), std::string::npos);
    EXPECT_TRUE(holds(lines, "ROBIN ROE"));
    EXPECT_TRUE(holds(lines, "111-22-3333"));
    EXPECT_NE(lines[12].find("(subtracted on line 15) ......................(      700.)"), std::string::npos)
        << lines[12];
    EXPECT_TRUE(holds(lines, "(1,247.)"));
    EXPECT_NE(lines[56].find("Form 1040, line 48)     2,213."), std::string::npos) << lines[56];
}

TEST_F(FormPrint, Form8615MarksTheParentsFilingStatusAndTheWorksheet) {
    EXPECT_TRUE(print(printListOf(Form8615), true).empty()) << "no Form 8615, nothing printed";
    struct Case {
        const char *name;
        int32_t status;
        const char *worksheet;
        const char *statusLine, *otherLine, *line17;
    };
    const Case cases[] = {
        {"single, the worksheet", 1, "Y", "[X] Single    [ ] Married filing jointly    [ ] Married filing separately",
         "[ ] Head of household    [ ] Qualifying widow(er)", "[X] from the capital gain tax worksheet"},
        {"widow(er)", 5, " ", "[ ] Single    [ ] Married filing jointly    [ ] Married filing separately",
         "[ ] Head of household    [X] Qualifying widow(er)", "[ ] from the capital gain tax worksheet"},
        {"not entered", 0, " ", "[ ] Single    [ ] Married filing jointly    [ ] Married filing separately",
         "[ ] Head of household    [ ] Qualifying widow(er)", "[ ] from the capital gain tax worksheet"},
        // Only the low 16 bits count: 0x10003 is 3.
        {"separate in the low 16 bits", 0x10003, " ",
         "[ ] Single    [ ] Married filing jointly    [X] Married filing separately",
         "[ ] Head of household    [ ] Qualifying widow(er)", "[ ] from the capital gain tax worksheet"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store("8615A ", {{rec8615A::parent_status, c.status}, {rec8615A::line18, 596}},
              {{rec8615A::line17_worksheet.position, c.worksheet}, {rec8615A::parent_name.position, "PAT ROE"}});
        std::vector<std::string> lines = print(printListOf(Form8615));
        ASSERT_EQ(lines.size(), 58u) << "59 layout lines, the blank last one among the closing codes";
        EXPECT_NE(lines[0].find("Form 8615"), std::string::npos);
        EXPECT_TRUE(holds(lines, "ROBIN ROE"));
        EXPECT_TRUE(holds(lines, "PAT ROE"));
        EXPECT_NE(lines[8].find(c.statusLine), std::string::npos) << lines[8];
        EXPECT_NE(lines[9].find(c.otherLine), std::string::npos) << lines[9];
        EXPECT_NE(lines[47].find(c.line17), std::string::npos) << lines[47];
        EXPECT_NE(lines[49].find("596."), std::string::npos) << lines[49];
    }
}

}  // namespace
