// Tests of the print-layout interpreter (codes, attributes, pictures, banks,
// sections, the line forms and the fatal layout errors), of every compiled
// layout against its source in data/layouts, and of the layout compiler's
// refusals (the built compiler run on bad sources in a temporary directory).
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "display/number.h"
#include "print/dest.h"
#include "print/layout.h"
#include "recio/records.h"
#include "schema.h"
#include "storage/prefs.h"
#include "tests/files.h"
#include "tests/harness.h"

#ifndef ORVATA_LAYOUTC
#error "ORVATA_LAYOUTC (path of the layout compiler) is set by tools/layoutc.cmake"
#endif

namespace {

RunResult runCompiler(const std::string &args) {
    return runCommand(std::string(ORVATA_LAYOUTC) + " " + args + " 2>&1");
}

constexpr uint16_t EU = LineEmphasis | LineUnderline;

// Lines handed to the output, each as its count cells.
std::vector<std::vector<uint16_t>> Printed;
int SectionStarts = 0;
std::vector<int> SectionStartArgs;

void captureLine(uint16_t *cells, int count) {
    EXPECT_EQ(cells[count], 0) << "a line ends with a 0 cell";
    Printed.emplace_back(cells, cells + count);
}
void countSectionStart(int n) {
    SectionStarts++;
    SectionStartArgs.push_back(n);
}

std::string chars(const std::vector<uint16_t> &cells) {
    std::string s;
    for (uint16_t c : cells) s += static_cast<char>(c & LineCharMask);
    return s;
}

// A layout written directly in byte code: lines without their NULs; section
// n >= 1 starts at line sectionLines[n - 1].
struct RawLayout {
    std::string bytes;
    std::vector<uint16_t> offsets;
    LayoutData data{};
    RawLayout(const std::vector<std::string> &lines, const std::vector<int> &sectionLines = {}) {
        std::vector<size_t> starts;
        for (const std::string &l : lines) {
            starts.push_back(bytes.size());
            bytes += l;
            bytes += '\0';
        }
        bytes += static_cast<char>(LayoutEndMark);
        for (int k : sectionLines) offsets.push_back(static_cast<uint16_t>(starts[static_cast<size_t>(k)]));
        data = LayoutData{bytes.data(), static_cast<uint16_t>(bytes.size()), offsets.empty() ? nullptr : offsets.data(),
                          static_cast<uint8_t>(offsets.size()), static_cast<uint8_t>(lines.size()), true};
    }
};

class Layout : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        Printed.clear();
        SectionStarts = 0;
        SectionStartArgs.clear();
        PrintLineOut = captureLine;
        PrintLineGate = nullptr;
        PrintSectionStart = countSectionStart;
        PrintLineForm = LF_WHOLE;
        StopRequested = 0;
        DataOnly = false;
        LayoutPicture[0] = 0;
        LayoutReadPos = 0;
        for (RecordBuffer *b : {&MainRecord, &SecondRecord, &PrintRecord, &HeaderRecord}) clearRecord(b);
        clearPreparer();
        resetPrintVariables();
    }
    void TearDown() override {
        PrintLineOut = nullptr;
        PrintSectionStart = nullptr;
        CurrentLayout = nullptr;
        StopRequested = 0;
        DataOnly = false;
        Headless::TearDown();
    }
    // Prints one line of byte code (without its NUL) and answers the cells.
    static std::vector<uint16_t> line(const std::string &code) {
        static RawLayout *raw = nullptr;
        delete raw;
        raw = new RawLayout({code});
        CurrentLayout = &raw->data;
        LayoutReadPos = 0;
        Printed.clear();
        PrintLayoutLine();
        EXPECT_EQ(Printed.size(), 1u);
        return Printed.empty() ? std::vector<uint16_t>{} : Printed[0];
    }
};

// ------------------------------------------------------------ the codes

TEST_F(Layout, WorkedExampleOfLine7) {
    // The bytes of line 7 of Form 1040 page 1, as stored.
    memcpy(WorkText + 20, "...", 3);
    MainRecord.numbers[1] = -1234;
    auto cells = line("$QI    7  Wages, salaries, tips, etc. (Form(s) W-2).&w#4$#.. #+#,###,##0.-F!");
    ASSERT_EQ(cells.size(), 72u);
    EXPECT_EQ(chars(cells), "I    7  Wages, salaries, tips, etc. (Form(s) W-2)...........    (1,234.)");
    for (int c = 0; c < 55; c++) EXPECT_EQ(cells[c] & ~LineCharMask, 0) << "caption and dots are plain, column " << c;
    for (int c = 55; c < 58; c++) EXPECT_EQ(cells[c], '.' | EU) << "w[20..22], column " << c;
    for (int c = 58; c < 61; c++) EXPECT_EQ(cells[c] & ~LineCharMask, 0);
    for (int c = 61; c < 71; c++) EXPECT_EQ(cells[c] & ~LineCharMask, EU) << "the amount, column " << c;
    EXPECT_EQ(cells[71], ')' | LineEmphasis) << "the amount's last cell has no underline";
    EXPECT_STREQ(LayoutPicture, "#,###,##0.>") << "the first '-' of a picture is the '>' sign position";
}

TEST_F(Layout, ZeroPrintsBlanksUnlessForced) {
    MainRecord.numbers[1] = 0;
    auto blank = line("#+#,###,##0.-F!");
    ASSERT_EQ(blank.size(), 11u);
    for (int c = 0; c < 10; c++) EXPECT_EQ(blank[c], ' ' | LineUnderline) << "column " << c;
    EXPECT_EQ(blank[10], ' ') << "the last position carries nothing";

    auto forced = line("#+#,###,##0.-@F!");
    ASSERT_EQ(forced.size(), 11u);
    EXPECT_EQ(chars(forced), "        0. ");
    for (int c = 0; c < 10; c++) EXPECT_EQ(forced[c] & ~LineCharMask, EU) << "column " << c;
    EXPECT_EQ(forced[10], ' ' | LineEmphasis);

    // '@' holds for the next number only, and a line starts without it.
    auto next = line("#+#,###,##0.-@F!F!");
    EXPECT_EQ(chars(next), "        0.            ");
    EXPECT_EQ(chars(line("#+#,###,##0.-F!")), std::string(11, ' '));
}

TEST_F(Layout, NegativeCentsPrintInParentheses) {
    WorkNumbers[1] = -5;
    auto cells = line("#*##,###.00-W!");
    EXPECT_EQ(chars(cells), "     (.05)") << "'(' takes the blank before the leftmost character";
    EXPECT_EQ(cells.size(), 10u);
    for (int c = 0; c < 9; c++) EXPECT_EQ(cells[c] & ~LineCharMask, EU);
    EXPECT_EQ(cells[9], ')' | LineEmphasis);
}

TEST_F(Layout, TextCharactersWithBit7PrintPlain) {
    WorkText[0] = 'A';
    WorkText[1] = static_cast<char>(0xAE);
    WorkText[2] = static_cast<char>(0xA0);
    WorkText[3] = 'B';
    auto cells = line("w$ ");
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], 'A' | EU);
    EXPECT_EQ(cells[1], '.') << "0xAE is a plain '.'";
    EXPECT_EQ(cells[2], ' ') << "0xA0 is a plain blank";
    EXPECT_EQ(cells[3], 'B' | EU);
}

TEST_F(Layout, CaretMarksOneTextVariablePlain) {
    memcpy(WorkText, "XY", 2);
    auto cells = line("^w\" w\" #$###-W!");
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[0], 'X');
    EXPECT_EQ(cells[1], 'Y');
    EXPECT_EQ(cells[2], 'X' | EU) << "the attribute words come back after the variable";
    EXPECT_EQ(cells[3], 'Y' | EU);
    // '^' waits for the next text variable, past a number.
    cells = line("^#\"#-W!w\" ");
    EXPECT_EQ(cells[0] & ~LineCharMask, LineUnderline) << "the number keeps its own attributes";
    EXPECT_EQ(cells[2], 'X');
}

TEST_F(Layout, DataOnlyKeepsTheColumnsOfTheVariables) {
    memcpy(WorkText + 20, "DCB", 3);
    MainRecord.numbers[1] = 1234;
    const std::string code = "$QI    7  Wages, salaries, tips, etc. (Form(s) W-2).&w#4$#.. #+#,###,##0.-F!";
    auto proof = line(code);
    DataOnly = true;
    auto data = line(code);
    ASSERT_EQ(data.size(), proof.size());
    EXPECT_EQ(chars(data), std::string(55, ' ') + "DCB" + "   " + "    1,234. ");
    for (size_t c = 55; c < data.size(); c++)
        if (c < 58 || c >= 61) {
            EXPECT_EQ(data[c], proof[c]) << "variable column " << c;
        }
    // Blank, asterisk and dot runs leave blanks too.
    EXPECT_EQ(chars(line(" #*#.#w!4")), std::string(9, ' ') + "D");
    DataOnly = false;
    EXPECT_EQ(chars(line(" #*#.#w!4")), "   ***...D");
}

TEST_F(Layout, BankAppliesToTheNextVariableOnly) {
    memcpy(HeaderRecord.strings + 330, "BANKD", 5);
    memcpy(HeaderRecord.strings + 10, "plain", 5);
    HeaderRecord.numbers[64 * 4 + 3] = 77;
    HeaderRecord.numbers[3] = 5;
    EXPECT_EQ(chars(line("+%a%*a%*")), "BANKDplain") << "+ with count 5 and a offset 10 read position 330";
    EXPECT_EQ(chars(line("####0+$A#A#")), " 77  5");
    // A bank left over at the end of a line does not reach the next line.
    EXPECT_EQ(chars(line("+%")), "");
    EXPECT_EQ(chars(line("a%*")), "plain");
}

TEST_F(Layout, RunsAndLiteralText) {
    auto cells = line("$#ab  %*%$!x");
    EXPECT_EQ(chars(cells), "ab      *****x");
    for (uint16_t c : cells) EXPECT_EQ(c & ~LineCharMask, 0) << "fixed text has no attributes";
}

TEST_F(Layout, EmptyLinePrintsAsABareLine) {
    auto cells = line("");
    EXPECT_TRUE(cells.empty());
}

TEST_F(Layout, EveryVariableAreaIsBound) {
    struct Row {
        const char *name;
        char *text;
        int32_t *numbers;
    };
    const Row rows[] = {
        {"a", HeaderRecord.strings, HeaderRecord.numbers}, {"f", MainRecord.strings, MainRecord.numbers},
        {"g", SecondRecord.strings, SecondRecord.numbers}, {"h", PrintRecord.strings, PrintRecord.numbers},
        {"d", Preparer.text, nullptr},                     {"n", PageHeading, nullptr},
        {"w", WorkText, WorkNumbers},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const VariableArea *area = variableArea(r.name[0]);
        ASSERT_NE(area, nullptr);
        int last = area->textSize - 3;  // the last three characters of the area
        memcpy(r.text + last, "xyz", 3);
        std::string code = std::string("+") + static_cast<char>(OperandBias + last / 64) + r.name[0] + "#" +
                           static_cast<char>(OperandBias + last % 64);
        EXPECT_EQ(chars(line(code)), "xyz");
        if (r.numbers) {
            int lastNumber = area->numberCount - 1;
            r.numbers[lastNumber] = 42;
            std::string num = std::string("####0") + "+" + static_cast<char>(OperandBias + lastNumber / 64) +
                              static_cast<char>(r.name[0] - 'a' + 'A') + static_cast<char>(OperandBias + lastNumber % 64);
            EXPECT_EQ(chars(line(num)), " 42");
        }
    }
}

TEST_F(Layout, ReadsNothingPastAnArea) {
    // w has 200 characters and W 128 numbers: what lies beyond reads as blanks and zeros.
    WorkText[199] = 'Z';
    EXPECT_EQ(chars(line("+#w$'")), "Z   ") << "w[199..202]";
    EXPECT_EQ(chars(line("####0@+\"W!")), "  0") << "W[129]";
}

TEST_F(Layout, LineBufferHoldsEightyColumns) {
    std::string code = "$~" + std::string(94, 'x') + " ~";
    auto cells = line(code);
    EXPECT_EQ(cells.size(), 80u) << "what would print past column 79 is dropped";
    EXPECT_EQ(chars(cells), std::string(80, 'x'));
}

TEST_F(Layout, PictureIsCutTo44AndOnlyItsFirstMinusBecomesTheSign) {
    std::string pic(50, '#');
    std::string code = std::string("#") + static_cast<char>(OperandBias + 50) + pic + "@W!";
    EXPECT_EQ(line(code).size(), 44u);
    line("#&#-#-.-");
    EXPECT_STREQ(LayoutPicture, "#>#-.-");
}

TEST_F(Layout, ACellWithCharacterZeroPrintsABlank) {
    // A zero byte in a text area would otherwise end the line where it stands.
    WorkText[1] = 0;
    WorkText[2] = static_cast<char>(0x80);
    auto cells = line("^w# $!x");
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(chars(cells), "   x");
    EXPECT_EQ(cells[1], ' ');
    EXPECT_EQ(cells[2], ' ') << "0x80 is character 0 printed plain";
}

// ------------------------------------------------------------ fatal errors

TEST_F(Layout, FatalLayoutErrors) {
    struct Case {
        const char *name;
        std::string code;
        const char *message;
    };
    const Case cases[] = {
        {"invalid code", "$\"ok!", "Invalid Print Code: 33"},
        {"invalid code 0x7F inside a line", "$!x\x7F", "Invalid Print Code: 127"},
        {"unbound text letter", "b!!", "Undefined String Variable: b"},
        {"unbound numeric letter", "#\"#-N!", "Undefined Numeric Variable: N"},
        {"d has no numbers", "D!", "Undefined Numeric Variable: D"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RawLayout raw({c.code});
        CurrentLayout = &raw.data;
        LayoutReadPos = 0;
        Printed.clear();
        int code = 0;
        try {
            PrintLayoutLine();
            ADD_FAILURE() << "the line was accepted";
        } catch (const ProgramExit &e) {
            code = e.code;
        }
        EXPECT_EQ(code, 1);
        EXPECT_EQ(row(22), c.message);
        EXPECT_TRUE(Printed.empty()) << "nothing of the faulty line is printed";
    }
}

// ------------------------------------------------------------ sections

TEST_F(Layout, SectionsEndAtTheBarLineWhichStillPrints) {
    RawLayout raw({"$'first 0", "$&last 0|", "$'first 1", "$&last 1|", "$'first 2", "$'after 2"}, {2, 4});
    CurrentLayout = &raw.data;
    PrintSection(0);
    ASSERT_EQ(Printed.size(), 2u);
    EXPECT_EQ(chars(Printed[1]), "last 0") << "the line with '|' is printed";
    Printed.clear();
    PrintSection(2);
    ASSERT_EQ(Printed.size(), 2u) << "the last section runs to the end mark";
    EXPECT_EQ(chars(Printed[0]), "first 2");
    EXPECT_EQ(chars(Printed[1]), "after 2");
    Printed.clear();
    PrintSection(1);
    ASSERT_EQ(Printed.size(), 2u);
    EXPECT_EQ(chars(Printed[0]), "first 1");
    EXPECT_EQ(SectionStartArgs, (std::vector<int>{0, 2, 1}));
}

TEST_F(Layout, PrintSectionCallsAndLimits) {
    RawLayout raw({"$!a|", "$!b|"}, {1});
    CurrentLayout = &raw.data;
    PrintSection(-1);
    EXPECT_TRUE(Printed.empty()) << "a new page only";
    EXPECT_EQ(SectionStartArgs, (std::vector<int>{-1}));
    PrintSection(2);
    EXPECT_TRUE(Printed.empty()) << "a section the layout does not have prints nothing";
    StopRequested = 1;
    PrintSection(1);
    EXPECT_TRUE(Printed.empty());
    EXPECT_EQ(SectionStarts, 2) << "with a stop pending PrintSection returns at once";
    StopRequested = 0;
    PrintSection(1);
    ASSERT_EQ(Printed.size(), 1u);
    EXPECT_EQ(chars(Printed[0]), "b");
}

TEST_F(Layout, StopEndsTheSectionAtTheNextLine) {
    RawLayout raw({"$!a", "$!b", "$!c|"});
    CurrentLayout = &raw.data;
    PrintLineOut = [](uint16_t *cells, int count) {
        captureLine(cells, count);
        StopRequested = 1;  // as Ctrl-C during the first line
    };
    PrintSection(0);
    EXPECT_EQ(Printed.size(), 1u);
    EXPECT_FALSE(PrintLayoutLine());
}

TEST_F(Layout, PictureStaysInForceAcrossLinesAndSections) {
    WorkNumbers[1] = 7;
    RawLayout raw({"#%#,##0W!|", "W!|"}, {1});
    CurrentLayout = &raw.data;
    PrintSection(0);
    PrintSection(1);
    ASSERT_EQ(Printed.size(), 2u);
    EXPECT_EQ(chars(Printed[1]), "    7");
}

TEST_F(Layout, LineFormsOfTheDestinations) {
    memcpy(WorkText, "ab", 2);
    RawLayout raw({"w\" $$x   "});
    CurrentLayout = &raw.data;
    struct Case {
        const char *name;
        LineForm form;
        size_t count;
        uint16_t first;
    };
    const Case cases[] = {
        {"printer or file: the whole line", LF_WHOLE, 6, 'a' | EU},
        {"screen: up to the last non-blank", LF_TRIMMED, 3, 'a' | EU},
        {"graphic: trimmed, no attributes", LF_PLAIN, 3, 'a'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrintLineForm = c.form;
        Printed.clear();
        LayoutReadPos = 0;
        PrintLayoutLine();
        ASSERT_EQ(Printed.size(), 1u);
        EXPECT_EQ(Printed[0].size(), c.count);
        EXPECT_EQ(Printed[0][0], c.first);
    }
}

TEST_F(Layout, TheGateMaySuppressLines) {
    RawLayout raw({"$!a", "$!b", "$!c|"});
    CurrentLayout = &raw.data;
    static int asked;
    asked = 0;
    PrintLineGate = [] { return ++asked != 2; };
    PrintSection(0);
    EXPECT_EQ(asked, 3) << "asked before every line";
    ASSERT_EQ(Printed.size(), 2u);
    EXPECT_EQ(chars(Printed[1]), "c");
}

TEST_F(Layout, ADamagedLayoutEndsAtItsSize) {
    // A line without its NUL and no end mark: reading stops at the size.
    std::string bytes = "$%ab";
    LayoutData data{bytes.data(), static_cast<uint16_t>(bytes.size()), nullptr, 0, 1, true};
    CurrentLayout = &data;
    PrintSection(0);
    ASSERT_EQ(Printed.size(), 1u);
    EXPECT_EQ(chars(Printed[0]), "ab   ");
}

TEST_F(Layout, RandomBytesNeverRunOffTheBuffers) {
    // Arbitrary lines either print (at most 80 cells) or stop with a layout error.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    int printed = 0, fatal = 0;
    for (int k = 0; k < 300; k++) {
        std::string code;
        int length = static_cast<int>(next() % 40);
        for (int i = 0; i < length; i++) code += static_cast<char>(1 + next() % 126);
        RawLayout raw({code});
        CurrentLayout = &raw.data;
        LayoutReadPos = 0;
        Printed.clear();
        try {
            PrintLayoutLine();
            ASSERT_LE(Printed.size(), 1u);
            if (!Printed.empty()) {
                EXPECT_LE(Printed[0].size(), 80u);
                printed++;
            }
        } catch (const ProgramExit &e) {
            EXPECT_EQ(e.code, 1);
            fatal++;
        }
    }
    EXPECT_GT(printed, 0);
    EXPECT_GT(fatal, 0);
}

TEST_F(Layout, ResetPrintVariablesFillsTheHeading) {
    memcpy(HeaderRecord.strings + 190, "123-45-6789", 11);
    memcpy(HeaderRecord.strings + 30, "JOHN Q PUBLIC", 13);
    WorkText[5] = 'x';
    WorkNumbers[5] = 9;
    resetPrintVariables();
    EXPECT_EQ(std::string(PageHeading, 10), std::string(10, ' '));
    EXPECT_EQ(std::string(PageHeading + 10, 11), "123-45-6789");
    EXPECT_EQ(std::string(PageHeading + 21, 13), "JOHN Q PUBLIC");
    EXPECT_EQ(std::string(PageHeading + 34, 42), std::string(42, ' '));
    EXPECT_EQ(WorkText[5], ' ');
    EXPECT_EQ(WorkNumbers[5], 0);
}

// ------------------------------------------------------------ compiled layouts against their sources

struct SourceLine {
    int section;
    std::string text;               // marks '~' where variables print, trailing blanks removed
    std::vector<std::string> refs;  // numbers with their picture in force: "F1{###0-}"
};

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A named variable ("F:wages", "^f:ssn.spouse:5") written with its number,
// as the byte code reads back ("F12", "^f201:5"), through the generated
// table of names of the schema bound to its area.
std::string withNumber(const std::string &token, const std::string &schema) {
    size_t colon = token.find(':');
    bool flagged = token[0] == '^' || token[0] == '@';
    char letter = token[flagged ? 1 : 0];
    if (colon != (flagged ? 2u : 1u)) return token;
    size_t end = token.find_first_of(":{", colon + 1);
    std::string ref = token.substr(colon + 1, end - colon - 1), rest = end == std::string::npos ? "" : token.substr(end);
    std::string name = ref.substr(0, ref.find('.'));
    std::string element = ref.find('.') == std::string::npos ? "" : ref.substr(ref.find('.') + 1);
    for (const SchemaName &n : SchemaNames) {
        if (schema != n.schema || name != n.name) continue;
        int k = 0;
        if (!element.empty()) {
            std::istringstream names(n.elements);
            std::vector<std::string> list;
            for (std::string e; names >> e;) list.push_back(e);
            auto it = std::find(list.begin(), list.end(), element);
            k = it != list.end() ? static_cast<int>(it - list.begin()) : std::stoi(element);
        }
        int first = n.first + n.step * k;
        std::string head = token.substr(0, colon);
        if (letter >= 'a' && letter <= 'z') {
            std::string width = rest.empty() ? std::to_string(n.width) : rest.substr(1);
            return head + std::to_string(first - 1) + ":" + width;
        }
        return head + std::to_string(first) + rest;
    }
    ADD_FAILURE() << "no name " << ref << " in " << schema;
    return token;
}

// Reads a .lay source on its own terms (format of data/layouts/README.md).
std::vector<SourceLine> readSource(const std::string &path) {
    std::ifstream in(path);
    std::vector<SourceLine> out;
    int section = -1;
    std::string picture;
    std::map<char, std::string> schemas;  // "schema x RECORD" lines so far
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("section ", 0) == 0) {
            section = std::stoi(l.substr(8));
            picture.clear();
            continue;
        }
        if (l.rfind("schema ", 0) == 0) {
            std::istringstream words(l.substr(7));
            char letter = 0;
            std::string record;
            words >> letter >> record;
            schemas[letter] = record;
            continue;
        }
        if (l.empty() || l[0] != '|') continue;
        SourceLine s{section, "", {}};
        size_t tick = l.find('`');
        s.text = trimRight(l.substr(1, tick == std::string::npos ? std::string::npos : tick - 1));
        if (tick != std::string::npos) {
            std::istringstream list(l.substr(tick + 1));
            for (std::string t; list >> t;) {
                char letter = t[(t[0] == '@' || t[0] == '^') ? 1 : 0];
                t = withNumber(t, schemas[static_cast<char>(tolower(letter))]);
                size_t brace = t.find('{');
                if (letter >= 'A' && letter <= 'Z') {
                    if (brace != std::string::npos) {
                        picture = t.substr(brace + 1, t.size() - brace - 2);
                        t.resize(brace);
                    }
                    t += "{" + picture + "}";
                }
                s.refs.push_back(t);
            }
        }
        out.push_back(s);
    }
    return out;
}

struct CompiledLine {
    std::string text;
    std::vector<std::string> refs;
    bool last = false;
    size_t start = 0;  // byte offset of the line
};

// Reads the byte code back into text with marks and the variable list.
std::vector<CompiledLine> decompile(const LayoutData &l) {
    std::vector<CompiledLine> out;
    const auto *p = reinterpret_cast<const unsigned char *>(l.text);
    size_t i = 0;
    std::string picture;
    while (i < l.size && p[i] != LayoutEndMark) {
        CompiledLine line;
        line.start = i;
        int bank = 0;
        std::string flag;
        for (unsigned char c = p[i++]; c != 0; c = p[i++]) {
            if (c == '$') {
                int n = p[i++] - OperandBias;
                line.text.append(reinterpret_cast<const char *>(p + i), static_cast<size_t>(n));
                i += static_cast<size_t>(n);
            } else if (c == ' ' || c == '*' || c == '.') {
                line.text.append(static_cast<size_t>(p[i++] - OperandBias), static_cast<char>(c));
            } else if (c == '#') {
                int n = p[i++] - OperandBias;
                picture.assign(reinterpret_cast<const char *>(p + i), static_cast<size_t>(n));
                i += static_cast<size_t>(n);
            } else if (c == '+') {
                bank = 64 * (p[i++] - OperandBias);
            } else if (c == '@' || c == '^') {
                flag = std::string(1, static_cast<char>(c));
            } else if (c == '|') {
                line.last = true;
            } else if (c >= 'a' && c <= 'z') {
                int w = p[i++] - OperandBias;
                int o = p[i++] - OperandBias + bank;
                line.refs.push_back(flag + static_cast<char>(c) + std::to_string(o) + ":" + std::to_string(w));
                line.text.append(static_cast<size_t>(w), '~');
                bank = 0;
                flag.clear();
            } else if (c >= 'A' && c <= 'Z') {
                int o = p[i++] - OperandBias + bank;
                line.refs.push_back(flag + static_cast<char>(c) + std::to_string(o) + "{" + picture + "}");
                line.text.append(picture.size(), '~');
                bank = 0;
                flag.clear();
            } else {
                ADD_FAILURE() << "code " << int(c) << " at byte " << i - 1;
                return out;
            }
        }
        line.text = trimRight(line.text);
        out.push_back(line);
    }
    EXPECT_EQ(i + 1, l.size) << "the end mark is the last byte";
    return out;
}

std::string sourcePath(int row) {
    return std::string(ORVATA_SOURCE_DIR) + "/data/layouts/" + LayoutDefs[row].name + ".lay";
}

TEST(CompiledLayouts, MatchTheTableAndTheirSources) {
    int written = 0;
    for (int r = 0; r < LayoutCount; r++) {
        SCOPED_TRACE(LayoutDefs[r].name);
        const LayoutData &l = Layouts[r];
        bool exists = std::filesystem::exists(sourcePath(r));
        EXPECT_EQ(l.written, exists);
        EXPECT_EQ(l.sectionCount, LayoutDefs[r].lastSection);
        if (l.sectionCount) {
            ASSERT_NE(l.sections, nullptr);
        }
        if (!exists) {
            EXPECT_EQ(l.size, 1);
            EXPECT_EQ(static_cast<unsigned char>(l.text[0]), LayoutEndMark);
            for (int k = 0; k < l.sectionCount; k++) EXPECT_EQ(l.sections[k], 0);
            continue;
        }
        written++;
        std::vector<SourceLine> src = readSource(sourcePath(r));
        std::vector<CompiledLine> bin = decompile(l);
        EXPECT_EQ(l.lineCount, LayoutDefs[r].lines);
        ASSERT_EQ(bin.size(), src.size());
        ASSERT_EQ(src.size(), static_cast<size_t>(LayoutDefs[r].lines));
        for (size_t k = 0; k < src.size(); k++) {
            SCOPED_TRACE("layout line " + std::to_string(k + 1));
            EXPECT_EQ(bin[k].text, src[k].text);
            EXPECT_EQ(bin[k].refs, src[k].refs);
            bool lastOfSection = k + 1 == src.size() || src[k + 1].section != src[k].section;
            EXPECT_EQ(bin[k].last, lastOfSection);
            if (src[k].section > 0 && src[k - 1].section != src[k].section) {
                EXPECT_EQ(l.sections[src[k].section - 1], bin[k].start) << "offset of section " << src[k].section;
            }
            EXPECT_LE(src[k].text.size(), 80u);
        }
    }
    EXPECT_GE(written, 3) << "TEST, W2WS and EXCEPT at least";
}

TEST(CompiledLayouts, TestPageHoldsTheWorkedExampleByteForByte) {
    const LayoutData &l = Layouts[0];
    std::string text(l.text, l.size);
    const std::string example = "$QI    7  Wages, salaries, tips, etc. (Form(s) W-2).&w#4$#.. #+#,###,##0.-F!";
    EXPECT_NE(text.find(std::string(1, '\0') + example + std::string(1, '\0')), std::string::npos);
}

// Fills every variable area with a pattern that shows where it was read.
char patternChar(int area, int p) { return static_cast<char>('!' + (p * 7 + area * 13) % 94); }
int32_t patternNumber(int area, int i) { return (i % 3 == 1 ? -1 : 1) * (i * 1013 + area * 17 + 1); }

void fillPatterns() {
    char *texts[] = {HeaderRecord.strings, MainRecord.strings, SecondRecord.strings, PrintRecord.strings,
                     Preparer.text,        PageHeading,       WorkText};
    int32_t *numbers[] = {HeaderRecord.numbers, MainRecord.numbers, SecondRecord.numbers, PrintRecord.numbers,
                          nullptr,              nullptr,            WorkNumbers};
    for (int a = 0; a < VariableAreaCount; a++) {
        for (int p = 0; p < VariableAreas[a].textSize; p++) texts[a][p] = patternChar(a, p);
        for (int i = 0; i < VariableAreas[a].numberCount; i++) numbers[a][i] = patternNumber(a, i);
    }
}

int areaIndex(char letter) {
    return static_cast<int>(variableArea(letter) - VariableAreas);
}

// The cells a source line should print, with the patterns in the variables.
std::vector<uint16_t> expectedCells(const SourceLine &s, bool dataOnly) {
    std::vector<uint16_t> cells;
    size_t next = 0;
    for (size_t c = 0; c < s.text.size();) {
        if (s.text[c] != '~') {
            cells.push_back(dataOnly ? ' ' : static_cast<uint16_t>(s.text[c]));
            c++;
            continue;
        }
        std::string ref = s.refs.at(next++);
        bool plain = ref[0] == '^';
        if (ref[0] == '^' || ref[0] == '@') ref.erase(0, 1);
        char letter = ref[0];
        int a = areaIndex(letter);
        if (letter >= 'a' && letter <= 'z') {
            size_t colon = ref.find(':');
            int o = std::stoi(ref.substr(1, colon - 1)), w = std::stoi(ref.substr(colon + 1));
            for (int k = 0; k < w; k++)
                cells.push_back(static_cast<uint16_t>(patternChar(a, o + k) | (plain ? 0 : EU)));
            c += static_cast<size_t>(w);
        } else {
            size_t brace = ref.find('{');
            int o = std::stoi(ref.substr(1, brace - 1));
            std::string pic = ref.substr(brace + 1, ref.size() - brace - 2);
            size_t minus = pic.find('-');
            if (minus != std::string::npos) pic[minus] = '>';
            std::string shown = formatPicture(pic.c_str(), patternNumber(a, o));
            for (size_t k = 0; k < shown.size(); k++)
                cells.push_back(static_cast<uint16_t>(shown[k] | LineEmphasis | (k + 1 < shown.size() ? LineUnderline : 0)));
            c += pic.size();
        }
    }
    return cells;
}

TEST_F(Layout, EveryWrittenLayoutPrintsItsSource) {
    fillPatterns();
    for (int r = 0; r < LayoutCount; r++) {
        if (!Layouts[r].written) continue;
        SCOPED_TRACE(LayoutDefs[r].name);
        std::vector<SourceLine> src = readSource(sourcePath(r));
        CurrentLayout = &Layouts[r];
        for (bool dataOnly : {false, true}) {
            SCOPED_TRACE(dataOnly ? "data only" : "proof");
            DataOnly = dataOnly;
            for (int n = LayoutDefs[r].lastSection; n >= 0; n--) {
                SCOPED_TRACE("section " + std::to_string(n));
                Printed.clear();
                LayoutPicture[0] = 0;  // a section sets its own pictures
                PrintSection(n);
                std::vector<const SourceLine *> want;
                for (const SourceLine &s : src)
                    if (s.section == n) want.push_back(&s);
                ASSERT_EQ(Printed.size(), want.size());
                for (size_t k = 0; k < want.size(); k++) {
                    SCOPED_TRACE("line " + std::to_string(k + 1) + ": " + want[k]->text);
                    EXPECT_EQ(Printed[k], expectedCells(*want[k], dataOnly));
                }
            }
        }
    }
}

// ------------------------------------------------------------ the compiler's refusals

class LayoutCompiler : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        char pattern[] = "/tmp/orvata_layoutc_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string &file, const std::vector<std::string> &lines) {
        std::filesystem::path p = dir / file;
        std::ofstream out(p, std::ios::binary);
        for (const std::string &l : lines) out << l << "\n";
        return p.string();
    }
};

// A small valid source for row EXCEPT (9 lines, sections 0-2); line numbers
// of the file are the index + 1.
std::vector<std::string> exceptSource() {
    return {
        "layout: EXCEPT",             // 1
        "section 0",                  // 2
        "|Name ~~~~~  ` n21:5",       // 3
        "|Amount ~~~~~~ ` W3{####0-}", // 4
        "|",                          // 5
        "|",                          // 6
        "|Again ~~~~~~  ` @W4",       // 7
        "|",                          // 8
        "section 1",                  // 9
        "|  ~~~~ ` ^w10:4",           // 10
        "section 2",                  // 11
        "|",                          // 12
        "|End",                       // 13
    };
}

TEST_F(LayoutCompiler, AcceptsAValidSourceAndDumpsItsByteCode) {
    std::string path = write("EXCEPT.lay", exceptSource());
    RunResult r = runCompiler("--check --dump " + path);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("sections "), std::string::npos);
    EXPECT_NE(r.output.find("\n$%Name n%5\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n$'Amount #&####0-W#\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n$&Again @W$\n"), std::string::npos) << "the picture in force is not repeated";
    EXPECT_NE(r.output.find("\n$\"  ^w$*|\n"), std::string::npos) << r.output;
}

TEST_F(LayoutCompiler, Refusals) {
    struct Case {
        const char *name;
        int line;                // the source line replaced (1-based), 0 for none
        std::string replacement; // "" removes the line
        int reportedLine;
        const char *message;
    };
    const std::string wide = "|" + std::string(75, 'x');
    const Case cases[] = {
        {"line over 74 columns", 5, wide, 5, "is 75 columns wide; at most 74 print"},
        {"marks past column 73", 3, "|Name" + std::string(66, ' ') + "~~~~~  ` n21:5", 3, "is 75 columns wide"},
        {"74 columns and an empty list are fine", 5, "|" + std::string(74, 'x') + "  ` ", 0, ""},
        {"unknown text letter", 3, "|Name ~~~~~  ` b21:5", 3, "unknown variable letter 'b'"},
        {"unknown numeric letter", 4, "|Amount ~~~~~~ ` N3{####0-}", 4, "unknown variable letter 'N'"},
        {"text offset past its area", 3, "|Name ~~~~~  ` n72:5", 3, "runs past the 76 characters of n"},
        {"banked text offset past its area", 3, "|Name ~~~~~  ` a508:5", 3, "runs past the 512 characters of a"},
        {"numeric offset past its area", 4, "|Amount ~~~~~~ ` W128{####0-}", 4, "past the 128 numbers of W"},
        {"section count differs", 11, "", 9, "sections 0-2 in the layouts table, the source 0-1"},
        {"line count differs", 8, "|\n|", 1, "9 lines in the layouts table, the source 10"},
        {"marks without a variable", 6, "|~~~", 6, "have no variable in the list"},
        {"a variable without marks", 6, "|none  ` w0:1", 6, "has no marks in the line"},
        {"marks of the wrong width", 3, "|Name ~~~~  ` n21:5", 3, "prints 5 columns but column 5 starts only 4 marks"},
        {"number with no picture in its section", 10, "|  ~~~~~~ ` W2", 10, "no picture is set in this section"},
        {"caret on a number", 7, "|Again ~~~~~~  ` ^W4", 7, "'^' marks text variables only"},
        {"force-zero on text", 3, "|Name ~~~~~  ` @n21:5", 3, "'@' marks numbers only"},
        {"text without width", 3, "|Name ~~~~~  ` n21", 3, "needs a width"},
        {"picture too long", 4, "|Amount ~ ` W3{" + std::string(45, '#') + "}", 4, "1 to 44 characters"},
        {"tab in the text", 5, "|a\tb", 5, "is not printable"},
        {"sections out of order", 9, "section 2", 9, "section 2 is out of order; expected section 1"},
        {"unknown layout", 1, "layout: NOPE", 1, "\"NOPE\" is not a layout of the layouts table"},
        {"layout line before section 0", 2, "|early\nsection 0", 2, "a layout line before \"section 0\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> src = exceptSource();
        if (c.line) {
            if (c.replacement.empty())
                src.erase(src.begin() + c.line - 1);
            else
                src[static_cast<size_t>(c.line - 1)] = c.replacement;
        }
        std::string path = write("EXCEPT.lay", src);
        RunResult r = runCompiler("--check " + path);
        if (c.reportedLine == 0) {
            EXPECT_EQ(r.status, 0) << r.output;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.output;
        std::string where = path + ":" + std::to_string(c.reportedLine) + ": ";
        EXPECT_NE(r.output.find(where), std::string::npos) << "want " << where << " in:\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

// The small source with a line of names: "schema f W010" first, then the
// amount and the text of section 1 from the W-2 record by name. Line numbers
// are those of exceptSource() plus one.
std::vector<std::string> namedSource(const std::string &amount = "|Amount ~~~~~~ ` F:wages{####0-}",
                                     const std::string &text = "|  ~~~~ ` ^f:ssn:4") {
    std::vector<std::string> src = exceptSource();
    src[3] = amount;
    src[9] = text;
    src.insert(src.begin() + 1, "schema f W010");
    return src;
}

class NamedLayout : public LayoutCompiler {
  protected:
    std::string schemas;
    void SetUp() override {
        LayoutCompiler::SetUp();
        std::filesystem::create_directory(dir / "schemas");
        write("schemas/W010.sch", {"record: W010", "slot 12 wages", "text 30 11 ssn", "slot 40 both pair"});
        write("schemas/W012.sch", {"record: W012", "slot 20 total_wages"});
        write("schemas/0010.sch", {"record: 0010", "slot 1 preparer"});
        schemas = "--schemas " + (dir / "schemas").string() + " ";
    }
};

TEST_F(NamedLayout, NamesCompileToTheNumbersOfTheSchema) {
    std::vector<std::string> numbers = exceptSource();
    numbers[3] = "|Amount ~~~~~~ ` F12{####0-}";
    numbers[9] = "|  ~~~~ ` ^f29:4";
    numbers.insert(numbers.begin() + 1, "# (no schema)");
    RunResult byNumber = runCompiler("--check --dump " + write("EXCEPT.lay", numbers));
    ASSERT_EQ(byNumber.status, 0) << byNumber.output;
    RunResult byName = runCompiler(schemas + "--check --dump " + write("EXCEPT.lay", namedSource()));
    ASSERT_EQ(byName.status, 0) << byName.output;
    EXPECT_EQ(byName.output, byNumber.output);
    EXPECT_NE(byName.output.find("\n$'Amount #&####0-F,\n"), std::string::npos) << byName.output;
}

TEST_F(NamedLayout, Refusals) {
    struct Case {
        const char *name;
        std::vector<std::string> src;
        bool withSchemas;
        int reportedLine;      // 0: accepted
        const char *message;
    };
    std::vector<std::string> unbound = namedSource();
    unbound[1] = "# no schema line";
    std::vector<std::string> rebound = namedSource();
    rebound.insert(rebound.begin() + 4, "schema f W012");  // line 5: the amount is now line 6
    const Case cases[] = {
        {"a name with no schema bound", unbound, true, 5,
         "\"F:wages{####0-}\": no schema is bound to f (a line \"schema f RECORD\" before this one)"},
        {"a name the schema lacks", namedSource("|Amount ~~~~~~ ` F:pay{####0-}"), true, 5,
         "\"F:pay{####0-}\": \"pay\" is not a name of W010.sch"},
        {"text named as a number", namedSource("|Amount ~~~~~~ ` F:ssn{####0-}"), true, 5,
         "ssn is text in W010.sch; write f:ssn"},
        {"a slot named as text", namedSource(exceptSource()[3], "|  ~~~~ ` ^f:wages:4"), true, 11,
         "wages is a slot in W010.sch; write F:wages"},
        {"a pair without its element", namedSource("|Amount ~~~~~~ ` F:both{####0-}"), true, 5,
         "both is a run of 2; name one of them: both.taxpayer ... both.spouse"},
        {"the element of a pair", namedSource("|Amount ~~~~~~ ` @F:both.spouse{####0-}"), true, 0, ""},
        {"text wider than its name", namedSource(exceptSource()[3], "|  ~~~~~~~~~~~~ ` ^f:ssn:12"), true, 11,
         "\"^f:ssn:12\" prints 12 characters; ssn has 11"},
        {"the whole width of a name", namedSource(exceptSource()[3], "|  ~~~~~~~~~~~ ` ^f:ssn"), true, 0, ""},
        {"a number the schema names", namedSource("|Amount ~~~~~~ ` F12{####0-}"), true, 5,
         "\"F12{####0-}\" is wages in W010.sch; write F:wages"},
        {"a position the schema names", namedSource(exceptSource()[3], "|  ~~~~ ` ^f32:4"), true, 11,
         "\"^f32:4\" is part of ssn in W010.sch; write f:ssn"},
        {"a later schema line binds the area anew", rebound, true, 6, "\"wages\" is not a name of W012.sch"},
        {"a schema line without the schemas", namedSource(), false, 2, "needs the schemas: give them with --schemas DIR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write("EXCEPT.lay", c.src);
        RunResult r = runCompiler((c.withSchemas ? schemas : std::string()) + "--check " + path);
        if (c.reportedLine == 0) {
            EXPECT_EQ(r.status, 0) << r.output;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.output;
        std::string where = path + ":" + std::to_string(c.reportedLine) + ": ";
        bool found = false;
        for (size_t at = r.output.find(where); at != std::string::npos; at = r.output.find(where, at + 1))
            if (r.output.substr(at, r.output.find('\n', at) - at).find(c.message) != std::string::npos) found = true;
        EXPECT_TRUE(found) << "want " << where << "..." << c.message << " in:\n" << r.output;
    }
}

TEST_F(NamedLayout, SchemaLinesNameARecordAreaAndARecordOfItsSizes) {
    struct Case {
        const char *name;
        const char *line;
        const char *message;
    };
    const Case cases[] = {
        {"the header in the f area", "schema f 0010",
         "area f holds 200 slots and 1000 characters; record 0010 has 310 and 512"},
        {"an area that holds no record", "schema w W010", "a schema line is: schema x RECORD, x one of the record areas a, f, g, h"},
        {"a record without a schema", "schema f NOPE", "\"NOPE\" is not a record with a schema (NOPE.sch)"},
        {"words after the record", "schema f W010 W012", "a schema line is: schema x RECORD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> src = namedSource();
        src[1] = c.line;
        std::string path = write("EXCEPT.lay", src);
        RunResult r = runCompiler(schemas + "--check " + path);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(path + ":2: " + c.message), std::string::npos) << r.output;
    }
    std::vector<std::string> header = namedSource();
    header.insert(header.begin() + 1, "schema a 0010");
    EXPECT_EQ(runCompiler(schemas + "--check " + write("EXCEPT.lay", header)).status, 0) << "the header in the a area";
}

TEST_F(LayoutCompiler, SourceMustBeNamedAfterItsLayout) {
    std::string path = write("exception.lay", exceptSource());
    RunResult r = runCompiler("--check " + path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(path + ":1: the source of layout EXCEPT must be named EXCEPT.lay"), std::string::npos)
        << r.output;
}

TEST_F(LayoutCompiler, OutRefusesAFileThatNoRowReads) {
    write("EXCEPT.lay", exceptSource());
    write("EXTRA.lay", {"layout: EXTRA"});
    std::string out = (dir / "out.cpp").string();
    RunResult r = runCompiler("--out " + out + " " + dir.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("EXTRA.lay:1: no row of the layouts table is named \"EXTRA\""), std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(out)) << "a refused build writes no file";
    std::filesystem::remove(dir / "EXTRA.lay");
    r = runCompiler("--out " + out + " " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"$%Name n%5\\0\""), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("// W2WS (not written yet)"), std::string::npos);
}

}  // namespace
