// The subject index: the compiled tables read on their own (counts, every
// subject at its first word, keywords at word starts, sorted without regard
// to case, screens and fields that exist), the keyword search, the
// keyword-in-context lines, the list window in sessions (typing, BACKSPACE,
// the remembered position, ENTER to the screen and field, from a data
// screen, a setup screen and the menu), and the compiler's refusals.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "manage/listwin.h"
#include "manage/subject.h"
#include "screens/fields.h"
#include "tests/files.h"
#include "tests/session.h"

#ifndef ORVATA_SUBJECTC
#error "ORVATA_SUBJECTC (path of the subject index compiler) is set by tools/subjectc.cmake"
#endif

namespace {

std::string upperText(const std::string &s) {
    std::string u = s;
    for (char &c : u) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return u;
}

const SubjectEntry &subjectAt(int position) { return Subjects[keywordSubject(SubjectKeywords[position])]; }
std::string fromKeyword(int position) {
    return subjectAt(position).text + keywordOffset(SubjectKeywords[position]);
}
std::string keywordAt(int position) {
    std::string t = fromKeyword(position);
    return upperText(t.substr(0, t.find(' ')));
}

int rowOf(const char *name) {
    for (int r = 0; r < ScreenCount; r++)
        if (std::string(ScreenTable[r].name).rfind(name, 0) == 0 &&
            std::string(ScreenTable[r].name).find_first_not_of(' ', strlen(name)) == std::string::npos)
            return r;
    return -1;
}

// The index position of a subject's text at its first word.
int positionOf(const char *text) {
    for (int i = 0; i < SubjectKeywordCount; i++)
        if (keywordOffset(SubjectKeywords[i]) == 0 && strcmp(subjectAt(i).text, text) == 0) return i;
    ADD_FAILURE() << "no subject " << text;
    return 0;
}

// ---------------------------------------------------------------- tables

TEST(SubjectTables, CountsFormsAndEverySubjectAtItsFirstWord) {
    EXPECT_STREQ(SubjectFormNames[0], "");
    EXPECT_STREQ(SubjectFormNames[1], "1040");
    EXPECT_STREQ(SubjectFormNames[9], "Sch SE");
    EXPECT_STREQ(SubjectFormNames[21], "8829");
    std::vector<int> atStart(SubjectCount, 0), all(SubjectCount, 0);
    for (int i = 0; i < SubjectKeywordCount; i++) {
        uint16_t p = SubjectKeywords[i];
        ASSERT_LT(keywordSubject(p), SubjectCount);
        const char *text = Subjects[keywordSubject(p)].text;
        int c = keywordOffset(p);
        ASSERT_LT(c, static_cast<int>(strlen(text))) << text;
        all[static_cast<size_t>(keywordSubject(p))]++;
        if (c == 0) {
            atStart[static_cast<size_t>(keywordSubject(p))]++;
        } else {
            // A keyword begins a word of its text.
            EXPECT_TRUE(isalnum(static_cast<unsigned char>(text[c])) && !isalnum(static_cast<unsigned char>(text[c - 1])))
                << text << " at " << c;
        }
    }
    for (int s = 0; s < SubjectCount; s++) {
        EXPECT_EQ(atStart[static_cast<size_t>(s)], 1) << Subjects[s].text;
        EXPECT_GE(all[static_cast<size_t>(s)], 1);
        EXPECT_LT(Subjects[s].form, SubjectFormCount);
    }
}

TEST(SubjectTables, TheKeywordIndexIsSortedWithoutRegardToCase) {
    for (int i = 1; i < SubjectKeywordCount; i++)
        EXPECT_LE(keywordAt(i - 1), keywordAt(i)) << i << ": " << fromKeyword(i - 1) << " / " << fromKeyword(i);
    // In plain character order (capitals first) it would not be sorted.
    bool plainOrder = true;
    for (int i = 1; i < SubjectKeywordCount; i++) {
        std::string a = fromKeyword(i - 1), b = fromKeyword(i);
        if (a.substr(0, a.find(' ')) > b.substr(0, b.find(' '))) plainOrder = false;
    }
    EXPECT_FALSE(plainOrder);
}

// Every subject names a screen and a field of it; on a written screen the
// cursor finds an input field after that field. (A placeholder screen's
// field is only within its row's fixed count; once no placeholder remains,
// every subject is held to its screen's fields.)
TEST(SubjectTables, EverySubjectsScreenAndFieldExist) {
    for (int s = 0; s < SubjectCount; s++) {
        const SubjectEntry &e = Subjects[s];
        SCOPED_TRACE(e.text);
        ASSERT_LT(e.screen, ScreenCount);
        const ScreenEntry &row = ScreenTable[e.screen];
        EXPECT_LE(e.field, ScreenRowDefs[e.screen].fieldCount);
        if (e.field == 0 || ScreenImages[e.screen].placeholder) continue;
        useFieldTable(row.fields, row.image[0]);
        bool inputAfter = false;
        for (int n = e.field + 1; n <= row.image[0]; n++) {
            decodeField(n);
            if (DecodedField.input) inputAfter = true;
        }
        EXPECT_TRUE(inputAfter) << "field " << int(e.field) << " of " << row.name;
    }
}

TEST(SubjectTables, SubjectsOfTheSpecialScreens) {
    struct Case {
        const char *text, *screen;
        int field;
        const char *form;
    } cases[] = {
        {"Screen color selection", "COLOR", 0, ""},
        {"Monochrome screen setup", "COLOR", 10, ""},
        {"Printer setup", "PRSU", 0, ""},
        {"Custom printer setup", "PRSU2", 0, ""},
        {"Paid preparer information", "PREP", 0, ""},
        {"Order Form for Next Year's Tax Program", "ORDER", 0, ""},
        {"Client Invoice", "INV", 0, "1040"},
        {"Supplemental Schedule", "SS", 0, "1040"},
        {"Dividend Income", "BD", 0, "Sch B"},
        {"Preparer selection", "TPI", 15, "1040"},
        {"Tax preparation fees", "AO", 0, "Sch A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const SubjectEntry &e = subjectAt(positionOf(c.text));
        EXPECT_EQ(e.screen, rowOf(c.screen));
        EXPECT_EQ(e.field, c.field);
        EXPECT_STREQ(SubjectFormNames[e.form], c.form);
    }
}

// ---------------------------------------------------------------- search

TEST(SubjectSearch, TypedKeysFindTheirKeywords) {
    // The first position whose text from the keyword on begins with the key.
    for (const char *key : {"DEP", "dep", "DIV", "TPI", "1993", "SCH", "TAXP", "PREPAR"}) {
        SCOPED_TRACE(key);
        std::string k = upperText(key);
        int first = -1;
        for (int i = 0; i < SubjectKeywordCount && first < 0; i++)
            if (upperText(fromKeyword(i)).rfind(k, 0) == 0) first = i;
        if (first < 0) {
            // No keyword begins with it: the position before the first that sorts after it.
            int after = 0;
            while (after < SubjectKeywordCount && upperText(fromKeyword(after)).substr(0, k.size()) < k) after++;
            EXPECT_EQ(findKeyword(key), after > 0 ? after - 1 : 0);
        } else {
            EXPECT_EQ(findKeyword(key), first);
        }
    }
    EXPECT_EQ(fromKeyword(findKeyword("DEP")).substr(0, 3), "Dep");
    EXPECT_EQ(std::string(subjectAt(findKeyword("DIV")).text), "Dividend Income");
    // After every keyword: the last position; before every one: the first.
    EXPECT_EQ(findKeyword("ZZZZZZ"), SubjectKeywordCount - 1);
    EXPECT_EQ(findKeyword("0"), 0);
    EXPECT_EQ(findKeyword(""), 0);
}

struct KwicCase {
    const char *name;
    std::string text;
    int offset;
    std::string line;  // 60 columns
};

// Worked by hand with W = 60: the keyword at column K = 25, R = 35 columns
// from there to the end.
std::vector<KwicCase> kwicCases() {
    std::string digits;
    for (int i = 0; i < 7; i++) digits += "0123456789";  // 70 characters, T[k] = k mod 10
    std::string fives = "0123456789012345678901234567890123456789012345678901234567890123456789";
    return {
        // d = 25 - 31 = -6: "Self-employed" would be cut at its sixth
        // character; the whole word stands at columns 47-59 instead (35 - 9
        // - 4 = 22 columns are free), the line starts with "health" at 8.
        {"cut_left_wraps_right_at_a_word", "Self-employed health insurance deduction", 31,
         std::string(8, ' ') + "health insurance deduction" + std::string(13, ' ') + "Self-employed"},
        // At its first word: T[0..34] from column 25 ends with a whole word;
        // the 14 after the blank stand at column 0 (d - 4 = 21 >= 14).
        {"too_long_wraps_left", "Earned Income Credit - Extra Credit for Child Born", 0,
         "for Child Born" + std::string(11, ' ') + "Earned Income Credit - Extra Credit"},
        // Column 25 + 35 would split "Worksheet": the line ends after
        // "Limitation" and "Worksheet" goes to the left end.
        {"a_word_is_not_split_at_the_right", "Child/Dependent Care Credit Limitation Worksheet", 6,
         "Worksheet" + std::string(10, ' ') + "Child/Dependent Care Credit Limitation" + std::string(3, ' ')},
        // At "ee" (d = 13) the line ends with "pp"; of the words after it
        // only those that fit d - 4 = 9 columns stand at the left, then "..".
        {"only_whole_words_before_the_dots", "aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv", 12,
         "qq rr ss ..  aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp"},
        // At "pp" (d = -20) the line starts with "hh", the first whole word
        // from column 0; of the words before it the last that fit the 11
        // free columns stand at the right end after "..".
        {"cut_left_whole_words_after_the_dots",
         "aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv", 45,
         " hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv  ..dd ee ff gg"},
        // d = -15, e = 15; 35 - 30 - 4 = 1 < 15: t = 1, ".." at 57, T[14] at 59.
        {"cut_left_with_dots", digits, 40, digits.substr(15) + "  .." + digits.substr(14, 1)},
        // d = 15; 60 - 35 = 25 do not fit, but d - 4 = 11 < 25: ".." at 11, T[45..55] at 0.
        {"long_right_with_dots", digits, 10, digits.substr(45, 11) + "..  " + digits.substr(0, 45)},
        // d = -5; 35 - 40 - 4 < 0: nothing wraps, the line is T[5..64].
        {"cut_left_nothing_wraps", digits, 30, digits.substr(5, 60)},
        {"short_at_its_start", "Refund", 0, std::string(25, ' ') + "Refund" + std::string(29, ' ')},
    };
}

TEST(SubjectSearch, KeywordInContextLines) {
    for (const KwicCase &c : kwicCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.line.size(), 60u);
        char buf[61];
        kwicFormat(buf, c.text.c_str(), c.offset, 60);
        EXPECT_EQ(std::string(buf), c.line);
    }
    // A position of the index: its subject at its keyword.
    char buf[61];
    int p = findKeyword("DEDUCT");
    kwicLine(buf, p, 60);
    EXPECT_EQ(std::string(buf).substr(25, 9), fromKeyword(p).substr(0, 9));
}

// ---------------------------------------------------------------- sessions

class SubjectSession : public Session {
  protected:
    void TearDown() override {
        clearLastSelectors();
        Session::TearDown();
    }
    // The list's row lines as shown.
    static std::string listRow(int i) {
        const ListWindow &w = SubjectListWindow;
        return headlessRow(w.listTop + 1 + i).substr(static_cast<size_t>(w.listLeft + 1),
                                                    static_cast<size_t>(w.listRight - w.listLeft - 1));
    }
};

// F8 on a data screen, "div" typed, ENTER: the dividends screen.
TEST_F(SubjectSession, DivFromADataScreenGoesToTheDividends) {
    openNewReturn("SUBJ");
    goTo("E");
    headlessKey(K_F8);
    headlessCheck([] {
        EXPECT_NE(headlessScreen().find("Subject Index"), std::string::npos);
        EXPECT_NE(headlessScreen().find("Search key and/or Enter key:"), std::string::npos);
    });
    headlessType("div");
    headlessCheck([this] {
        EXPECT_EQ(ListHighlight, findKeyword("DIV"));
        EXPECT_EQ(ListFirst, ListHighlight - 3);
        EXPECT_EQ(listRow(3).substr(0, 9), "->Sch B  ");
        EXPECT_NE(listRow(3).find("Dividend Income"), std::string::npos);
        EXPECT_NE(headlessRow(SubjectListWindow.listBottom + 1).find("Search key and/or Enter key:  DIV"),
                  std::string::npos);
    });
    headlessKey(K_ENTER);
    headlessCheck([] {
        EXPECT_EQ(CurrentScreen, rowOf("BD"));
        EXPECT_EQ(CursorField, 1);  // field 0: the screen's first input field
    });
    run();
}

// The subjects of TPI take the cursor to the field after their number. (A
// subject of field 0, "Taxpayer/spouse name", leaves the cursor where the
// screen would put it: on a screen not visited yet its first field, as on
// the dividends screen above.)
TEST_F(SubjectSession, TaxpayerSubjectsTakeTheCursorToTheirFields) {
    openNewReturn("SUBJ");
    struct Case {
        const char *text;
        int cursor;
    } cases[] = {
        {"Taxpayer Social Security No.", 2}, {"Taxpayer/spouse address", 3},
        {"Spouse Social Security No.", 4}, {"Taxpayer name", 8},       {"Taxpayer occupation", 9},
        {"Spouse name", 10},          {"Spouse occupation", 11},           {"Filing Status", 12},
        {"Preparer selection", 16},
    };
    goTo("TPI");
    // TPI is left (for F8) only with a filing status and the required names.
    for (const char *e : {"PAT LEE", "123-45-6789", "", "", "", "", "", "PAT LEE", "", "", "", "1"})
        headlessType(std::string(e) + "\n");
    for (const Case &c : cases) {
        int target = positionOf(c.text);
        // The first word typed, then down to the subject.
        std::string word = upperText(c.text).substr(0, std::min<size_t>(6, strcspn(c.text, " /")));
        headlessKey(K_F8);
        headlessType(word);
        int found = findKeyword(word.c_str());
        ASSERT_LE(found, target) << c.text;
        for (int i = found; i < target; i++) headlessKey(K_DOWN);
        headlessKey(K_ENTER);
        headlessCheck([&c] {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(CurrentScreen, rowOf("TPI"));
            EXPECT_EQ(CursorField, c.cursor);
        });
    }
    run();
}

TEST_F(SubjectSession, TheKeyTakesSixCharactersAndBackspaceSearchesNoFurther) {
    goTo("SIGN");
    headlessKey(K_F8);
    headlessType("EMPLOYEE");  // the seventh and eighth are ignored
    headlessCheck([] {
        EXPECT_NE(headlessRow(SubjectListWindow.listBottom + 1).find("key:  EMPLOY "), std::string::npos);
        EXPECT_EQ(ListHighlight, findKeyword("EMPLOY"));
    });
    headlessKeys({K_BACKSPACE, K_BACKSPACE});
    headlessCheck([] {
        EXPECT_NE(headlessRow(SubjectListWindow.listBottom + 1).find("key:  EMPL "), std::string::npos);
        EXPECT_EQ(ListHighlight, findKeyword("EMPLOY"));  // no new search
    });
    headlessType("O");
    headlessCheck([] { EXPECT_EQ(ListHighlight, findKeyword("EMPLO")); });
    for (int i = 0; i < 7; i++) headlessKey(K_BACKSPACE);  // past the empty key: nothing more
    headlessCheck([] { EXPECT_EQ(ListHighlight, findKeyword("EMPLO")); });
    headlessKey(K_ESC);
    headlessCheck([] {
        EXPECT_EQ(CurrentScreen, 0);
        EXPECT_EQ(headlessScreen().find("Subject Index"), std::string::npos);
    });
    run();
}

TEST_F(SubjectSession, TheListOpensWhereItWasLeft) {
    goTo("SIGN");
    headlessKey(K_F8);
    headlessType("SALE");
    headlessKeys({K_DOWN, K_ESC});
    int highlight = findKeyword("SALE") + 1;
    headlessKey(K_F8);
    headlessCheck([highlight] {
        EXPECT_EQ(ListHighlight, highlight);
        EXPECT_EQ(ListFirst, highlight - 4);
        EXPECT_EQ(listRow(4).substr(0, 2), "->");
    });
    headlessKey(K_ESC);
    run();
}

// A setup screen's subject: "Monochrome screen setup" is field 10 of COLOR,
// so the cursor stands on the display type (field 11). Through Go > Subject Index.
TEST_F(SubjectSession, ASetupScreenSubjectFromTheMenu) {
    goTo("SIGN");
    headlessKeys({altKey('G'), 'S'});
    headlessType("MONOCH\n");
    headlessCheck([] {
        EXPECT_EQ(CurrentScreen, rowOf("COLOR"));
        EXPECT_EQ(CursorField, 11);
    });
    run();
}

// ---------------------------------------------------------------- compiler

class SubjectCompiler : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/orvata_subjectc_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::create_directory(dir / "screens");
        // A placeholder source for 2106 (9 fields in the table) and a
        // written TPI whose fields 16 and 17 are an input and a display field.
        write("screens/2106.scr", "screen: 2106\nrecord: 2106A\nplaceholder: yes\npicture:\nfields:\n");
        std::string tpi = "screen: TPI\nrecord: 0010\npicture:\nfields:\n";
        for (int n = 1; n <= 17; n++)
            tpi += "  " + std::to_string(n) + "  4,1  text  @1  1  " + (n == 17 ? "display" : "input") + "\n";
        write("screens/TPI.scr", tpi);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string &file, const std::string &text) { std::ofstream(dir / file, std::ios::binary) << text; }
    RunResult check(const std::string &body) {
        write("s.idx", "forms: 1040 | Sch A | Sch B | Sch C | Sch D | Sch E | Sch F | Sch R | Sch SE | W-2 | EIC | 2106 | "
                       "2119 | 2441 | 3903 | 4137 | 4562 | 6251 | 8606 | 8615 | 8829\n" +
                           body);
        return runCommand(std::string(ORVATA_SUBJECTC) + " --screens " + (dir / "screens").string() + " --check " +
                          (dir / "s.idx").string() + " 2>&1");
    }
};

TEST_F(SubjectCompiler, RefusesWhatTheIndexCannotHold) {
    struct Case {
        const char *name, *body, *message;
    } cases[] = {
        {"unknown_screen", "screen NOPE\n  0  Something\n", "s.idx:2: no row of the screen table is named \"NOPE\""},
        {"unknown_form", "screen TPI Sch Z\n  0  Something\n", "s.idx:2: \"Sch Z\" is not in the form-name table"},
        {"field_past_the_row", "screen 2106 2106\n  10  Employee ^things\n", "s.idx:3: screen 2106 has 9 fields, not 10"},
        {"no_input_after_the_field", "screen TPI 1040\n  16  Memo\n", "s.idx:3: screen TPI has no input field after field 16"},
        {"mark_inside_a_word", "screen TPI 1040\n  0  Tax^payer\n", "s.idx:3: ^ must stand before a word"},
        {"mark_at_the_start", "screen TPI 1040\n  0  ^Taxpayer\n", "s.idx:3: ^ must stand before a word"},
        {"keyword_past_63", "screen TPI 1040\n  0  aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa ^b\n",
         "s.idx:3: the keyword \"B\" starts at character 67"},
        {"subject_without_screen", "  0  Loose\n", "s.idx:2: a subject stands under its screen line"},
        {"counts", "screen TPI 1040\n  0  One ^two\n", "s.idx:0: the index has 213 subjects, not 1"},
        {"count_of_positions", "screen TPI 1040\n  0  One ^two\n", "s.idx:0: the index has 603 keyword positions, not 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = check(c.body);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(std::string(dir.string()) + "/" + c.message), std::string::npos) << r.output;
    }
    // Within the fixed count on a placeholder, and with an input field after
    // it on a written screen, the fields are accepted (only the counts fail).
    RunResult r = check("screen 2106 2106\n  9  Employee ^things\nscreen TPI 1040\n  15  Preparer ^selection\n");
    EXPECT_EQ(r.output.find("fields, not"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("no input field"), std::string::npos) << r.output;
}

TEST_F(SubjectCompiler, TheDeliveredIndexIsAccepted) {
    RunResult r = runCommand(std::string(ORVATA_SUBJECTC) + " --screens " + ORVATA_SOURCE_DIR + "/data/screens --check " +
                             ORVATA_SOURCE_DIR + "/data/subjects/SUBJECTS.idx 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
