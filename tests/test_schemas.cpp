// Tests of the schema compiler (tools/schemac): the worked example of
// data/schemas/README.md compiles to its names, and every rule of the schema
// format refuses a bad schema with its file and line. The built compiler runs
// on schemas written to a temporary directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/files.h"

#ifndef ORVATA_SCHEMAC
#error "ORVATA_SCHEMAC (path of the schema compiler) is set by tools/schemac.cmake"
#endif

namespace {

class SchemaCompiler : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        char pattern[] = "/tmp/orvata_schemac_XXXXXX";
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
    static RunResult run(const std::string &args) {
        return runCommand(std::string(ORVATA_SCHEMAC) + " " + args + " 2>&1");
    }
};

// The worked example of data/schemas/README.md; line n of the file is index
// n - 1, so a line appended to it is line 12.
std::vector<std::string> example(const std::vector<std::string> &more = {}) {
    std::vector<std::string> lines = {
        "# Form 3903, moving expenses (selector blank); whole dollars.",
        "record: 3903A",
        "",
        "slot 1   new_workplace_miles      # 1 miles from the old home to the new workplace",
        "slot 2   old_workplace_miles      # 2 miles from the old home to the old workplace",
        "slot 3   distance                 # 3 line 1 minus line 2",
        "slot 5   transport                # 4 transportation and storage of household goods",
        "text 13 1 spouse_started_work     # \"Y\": the spouse also started work",
        "slot 10  travel pair              # 5 travel and lodging, per person",
        "elements trip first second third",
        "text 20 10 trip_dates trip        # the dates of three trips",
    };
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}
constexpr int Appended = 12;

TEST_F(SchemaCompiler, TheWorkedExampleCompilesToItsNames) {
    write("3903A.sch", example());
    std::string out = (dir / "schema.h").string();
    RunResult r = run("--out " + out + " " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::string header = readBytes(out);
    for (const char *want : {
             "namespace rec3903A {",
             "inline constexpr int new_workplace_miles = 1;             // 1 miles from the old home to the new workplace",
             "inline constexpr int distance = 3;",
             "inline constexpr int transport = 5;",
             "inline constexpr TextField spouse_started_work{13, 1};",
             "inline constexpr SlotRun travel{10, 1, 2};                // 5 travel and lodging, per person (taxpayer, spouse)",
             "inline constexpr TextRun trip_dates{20, 10, 10, 3};",
             "namespace trip {\ninline constexpr int first = 0;\ninline constexpr int second = 1;\ninline constexpr int third = 2;\n}",
             "// Form 3903, moving expenses (selector blank); whole dollars.\nnamespace rec3903A {",
             "{\"3903A\", \"trip_dates\", true, 20, 10, 10, 3, \"first second third\", false, \"the dates of three trips\"},",
         })
        EXPECT_NE(header.find(want), std::string::npos) << want << "\nin:\n" << header;
}

TEST_F(SchemaCompiler, MessagesKeepTheirQuotesAndCodesWithoutOneAreNull) {
    write("DIAG.sch", {"area: CalcDiagnostics", "code 1 first \"One\"",
                       "code 3 quoted \"Not joint, but \\\"S\\\" # selected\"  # a note"});
    std::string out = (dir / "schema.h").string();
    RunResult r = run("--out " + out + " " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::string header = readBytes(out);
    EXPECT_NE(header.find("inline constexpr int CodeCount = 4;"), std::string::npos) << header;
    EXPECT_NE(header.find("    \"One\",  // 1\n    nullptr,  // 2\n    \"Not joint, but \\\"S\\\" # selected\",  // 3\n"),
              std::string::npos)
        << header;
}

TEST_F(SchemaCompiler, RefusesBadSchemasWithFileAndLine) {
    struct Case {
        const char *label;
        const char *file;
        std::vector<std::string> lines;
        int line;             // the line the message names; 0: the schema is accepted
        const char *message;  // part of the message
    };
    const std::string long81(81, 'x');
    const Case cases[] = {
        {"a name used twice", "3903A.sch", example({"slot 7 distance"}), Appended,
         "the name distance is already used on line 6"},
        {"a slot named twice", "3903A.sch", example({"slot 3 line3"}), Appended, "slot 3 is already distance (line 6)"},
        {"a slot of a pair named again", "3903A.sch", example({"slot 11 spouse_travel"}), Appended,
         "slot 11 is already travel.spouse"},
        {"text overlapping a run", "3903A.sch", example({"text 38 4 late"}), Appended,
         "position 38 is already trip_dates.second"},
        {"an overlay may name places again", "3903A.sch", example({"text 20 30 all_trips overlay"}), 0, ""},
        {"slot 199 is the last", "3903A.sch", example({"slot 199 last"}), 0, ""},
        {"slot 200 is past the record", "3903A.sch", example({"slot 200 past"}), Appended,
         "slot 200 past the record's 200 slots (0-199)"},
        {"a run ending past the record", "3903A.sch", example({"slot 195 tail x6"}), Appended,
         "the run tail ends at slot 200"},
        {"text ending at 1000", "3903A.sch", example({"text 994 7 tail"}), 0, ""},
        {"text past 1000", "3903A.sch", example({"text 995 7 tail"}), Appended,
         "positions 995-1001 of tail run outside the record's text positions 1-1000"},
        {"text position 0", "3903A.sch", example({"text 0 2 zero"}), Appended, "positions 0-1 of zero run outside"},
        {"the header's slot 309", "0010.sch", {"record: 0010", "slot 309 last"}, 0, ""},
        {"the header's slot 310", "0010.sch", {"record: 0010", "slot 310 past"}, 2,
         "slot 310 past the record's 310 slots (0-309)"},
        {"the header's text ends at 512", "0010.sch", {"record: 0010", "text 511 2 last", "text 512 2 over overlay"}, 3,
         "positions 512-513 of over run outside the record's text positions 1-512"},
        {"total 300", "TOTALS.sch", {"area: ReturnTotals", "slot 299 last", "slot 300 past"}, 3,
         "slot 300 past the 300 return totals (0-299)"},
        {"text among the totals", "TOTALS.sch", {"area: ReturnTotals", "text 1 1 mark"}, 2,
         "unknown entry \"text\" (here: slot, elements)"},
        {"status character 101", "STATUS.sch", {"area: ReturnStatus", "char 100 last", "char 101 past"}, 3,
         "characters 101-101 of past run outside the status characters 0-100"},
        {"status characters past 100", "STATUS.sch", {"area: ReturnStatus", "char 90 12 words"}, 2,
         "characters 90-101 of words"},
        {"code 0", "DIAG.sch", {"area: CalcDiagnostics", "code 0 zero \"Zero\""}, 2, "code 0 is outside 1-99"},
        {"a code given twice", "DIAG.sch", {"area: CalcDiagnostics", "code 5 one \"A\"", "code 5 two \"B\""}, 3,
         "code 5 is already one (line 2)"},
        {"a code without message", "DIAG.sch", {"area: CalcDiagnostics", "code 5 bare"}, 2,
         "a code line is: code N NAME \"message\""},
        {"a message without its closing quote", "DIAG.sch", {"area: CalcDiagnostics", "code 5 open \"Never closed"}, 2,
         "has no closing quote"},
        {"a message of 81 characters", "DIAG.sch", {"area: CalcDiagnostics", "code 5 wide \"" + long81 + "\""}, 2,
         "1 to 80 characters"},
        {"a slot number that is no number", "3903A.sch", example({"slot twelve wages"}), Appended,
         "\"twelve\" is not a slot number"},
        {"a slot without a name", "3903A.sch", example({"slot 4"}), Appended, "a slot line is: slot N NAME"},
        {"text without a width", "3903A.sch", example({"text 60 name"}), Appended, "a text line is: text POSITION WIDTH NAME"},
        {"a name in capitals", "3903A.sch", example({"slot 4 Wages"}), Appended, "\"Wages\" is not a name"},
        {"a name with a double underscore", "3903A.sch", example({"slot 4 line__4"}), Appended, "is not a name"},
        {"a word of C++", "3903A.sch", example({"slot 4 double"}), Appended, "\"double\" is a word of C++"},
        {"a namespace of the generated header", "3903A.sch", example({"text 60 1 person"}), Appended,
         "\"person\" is a word of C++ or of the generated header"},
        {"a run of one", "3903A.sch", example({"slot 40 one x1"}), Appended, "a run has at least 2 elements"},
        {"an element list never declared", "3903A.sch", example({"slot 40 trips legs"}), Appended,
         "\"legs\" is no element list of this schema"},
        {"a step without a run", "3903A.sch", example({"slot 40 single step 2"}), Appended, "step belongs to a run"},
        {"text elements that overlap", "3903A.sch", example({"text 60 10 rows x3 step 5"}), Appended,
         "the elements of rows overlap: the step 5 is below the width 10"},
        {"words after a run", "3903A.sch", example({"slot 40 both pair more"}), Appended, "\"more\" means nothing here"},
        {"an element list of one", "3903A.sch", example({"elements only one"}), Appended, "at least two elements"},
        {"an unknown entry", "3903A.sch", example({"field 1 wages"}), Appended,
         "unknown entry \"field\" (here: slot, text, elements)"},
        {"a range of named slots", "3903A.sch", example({"range miles = new_workplace_miles .. distance  # lines 1-3"}), 0, ""},
        {"a range of a whole pair", "3903A.sch", example({"range both = travel.taxpayer .. travel.spouse"}), 0, ""},
        {"a range of one slot", "3903A.sch", example({"range only = distance .. distance"}), 0, ""},
        {"a range without its ends", "3903A.sch", example({"range miles = distance"}), Appended,
         "a range line is: range NAME = FIRST .. LAST"},
        {"a range whose end is no name", "3903A.sch", example({"range miles = new_workplace_miles .. nowhere"}), Appended,
         "range miles: \"nowhere\" is not a name of 3903A.sch"},
        {"a range that runs backwards", "3903A.sch", example({"range miles = distance .. new_workplace_miles"}), Appended,
         "range miles: it runs backwards: distance is slot 3, new_workplace_miles is slot 1"},
        {"a range over an unnamed slot", "3903A.sch", example({"range costs = distance .. transport"}), Appended,
         "range costs: slot 4 between distance (slot 3) and transport (slot 5) is named by no slot"},
        {"a range over a slot only an overlay names", "3903A.sch",
         example({"slot 4 fourth overlay", "range costs = distance .. transport"}), Appended + 1,
         "range costs: slot 4 between distance (slot 3) and transport (slot 5) is named by no slot"},
        {"a range over a slot listed as unnamed", "3903A.sch", example({"range costs = distance .. transport unnamed 4"}), 0, ""},
        {"a range listing unnamed slots as a span", "3903A.sch",
         example({"range costs = new_workplace_miles .. travel.spouse unnamed 4 6-9"}), 0, ""},
        {"a range missing one of its unnamed slots", "3903A.sch",
         example({"range costs = new_workplace_miles .. travel.spouse unnamed 4 6-8"}), Appended,
         "range costs: slot 9 between new_workplace_miles (slot 1) and travel.spouse (slot 11) is named by no slot"},
        {"a range listing its end as unnamed", "3903A.sch", example({"range costs = distance .. transport unnamed 4 5"}),
         Appended, "range costs: slot 5 is listed as unnamed but is not between distance (slot 3) and transport (slot 5)"},
        {"a range listing a slot inside it that is named", "3903A.sch",
         example({"range costs = new_workplace_miles .. transport unnamed 2 4"}), Appended,
         "range costs: slot 2 is listed as unnamed but is old_workplace_miles"},
        {"a range listing an overlay's slot as unnamed", "3903A.sch",
         example({"slot 4 fourth overlay", "range costs = distance .. transport unnamed 4"}), Appended + 1,
         "range costs: slot 4 is listed as unnamed but is fourth"},
        {"a range listing a slot twice", "3903A.sch", example({"range costs = distance .. transport unnamed 4 4"}), Appended,
         "range costs: slot 4 is listed as unnamed twice"},
        {"a range listing slots backwards", "3903A.sch", example({"range costs = distance .. travel.spouse unnamed 9-6"}),
         Appended, "the unnamed slots 9-6 run backwards"},
        {"a range with words after its ends", "3903A.sch", example({"range costs = distance .. transport and more"}),
         Appended, "a range line is: range NAME = FIRST .. LAST [unnamed N N-M ...]"},
        {"a range holding half a pair", "3903A.sch", example({"range half = travel.taxpayer .. travel.taxpayer"}), Appended,
         "range half: the run travel (line 9) has slot 10 inside it and slot 11 outside"},
        {"a range ending at a whole run", "3903A.sch", example({"range trips = transport .. travel"}), Appended,
         "range trips: travel is a run of 2; name one of them: travel.taxpayer ... travel.spouse"},
        {"a range ending at text", "3903A.sch", example({"range mixed = distance .. spouse_started_work"}), Appended,
         "range mixed: spouse_started_work is a text field; a range is of slots"},
        {"a range named like a slot", "3903A.sch", example({"range distance = new_workplace_miles .. old_workplace_miles"}),
         Appended, "the name distance is already used on line 6"},
        {"a slot named like a range", "3903A.sch",
         example({"range miles = new_workplace_miles .. distance", "slot 40 miles"}), Appended + 1,
         "the name miles is already a range (line 12)"},
        {"a range of totals", "TOTALS.sch", {"area: ReturnTotals", "slot 1 a", "slot 2 b", "range ab = a .. b"}, 0, ""},
        {"a range of status characters", "STATUS.sch", {"area: ReturnStatus", "char 1 a", "range r = a .. a"}, 3,
         "unknown entry \"range\" (here: char)"},
        {"a record name in lower case", "3903a.sch", {"record: 3903a"}, 1, "\"3903a\" is not a record name"},
        {"a file not named after its record", "3903B.sch", example(), 2, "this schema must be named 3903A.sch"},
        {"an unknown area", "TOTALS.sch", {"area: Totals"}, 1, "expected \"record: NAME\" or \"area: "},
        {"notes only", "3903A.sch", {"# nothing but a note"}, 1, "missing \"record: NAME\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        std::string path = write(c.file, c.lines);
        RunResult r = run("--check " + path);
        if (c.line == 0) {
            EXPECT_EQ(r.status, 0) << r.output;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.output;
        std::string where = path + ":" + std::to_string(c.line) + ": ";
        bool found = false;
        for (size_t at = r.output.find(where); at != std::string::npos; at = r.output.find(where, at + 1))
            if (r.output.substr(at, r.output.find('\n', at) - at).find(c.message) != std::string::npos) found = true;
        EXPECT_TRUE(found) << "want " << where << "..." << c.message << " in:\n" << r.output;
    }
}

// A range compiles to the slots of its ends, its ends and note beside it.
TEST_F(SchemaCompiler, ARangeCompilesToTheSlotsOfItsEnds) {
    write("3903A.sch", example({"range miles = new_workplace_miles .. distance  # lines 1-3",
                                "range both = travel.taxpayer .. travel.spouse"}));
    std::string out = (dir / "schema.h").string();
    RunResult r = run("--out " + out + " " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::string header = readBytes(out);
    for (const char *want : {
             "struct SlotRange {\n    int first, last;",
             "inline constexpr SlotRange miles{1, 3};                   // new_workplace_miles .. distance: lines 1-3\n",
             "inline constexpr SlotRange both{10, 11};                  // travel.taxpayer .. travel.spouse\n",
         })
        EXPECT_NE(header.find(want), std::string::npos) << want << "\nin:\n" << header;
    EXPECT_EQ(header.find("\"miles\""), std::string::npos) << "a range is no place of SchemaNames";
}

TEST_F(SchemaCompiler, ARefusedSchemaWritesNoHeader) {
    write("3903A.sch", example({"slot 3 again"}));
    std::string out = (dir / "schema.h").string();
    RunResult r = run("--out " + out + " " + dir.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(std::filesystem::exists(out)) << r.output;
}

}  // namespace
