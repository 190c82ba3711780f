// orvata export and orvata import, run as the real program in a scratch
// directory: a return with every record of every form, and returns typed
// through the screens, come back record for record through both forms; an
// entry the screen field would refuse names its file, line, record and
// field, and nothing is written.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/exchange_check.h"
#include "tests/pinned/pinned_file.h"
#include "tests/whole_return.h"

namespace {

using namespace exchange_check;

class CliExchange : public Storage {};

// An entry each field takes, made from the pinned value: amounts cut until
// they fit the picture, answers and dates from their lists, text in the
// characters that can be typed. Fields the handler checks are left empty.
void fitToField(const ExchangePlace &p, ExchangeRecord &r) {
    if (!p.input) return;
    const DecodedFieldT &d = p.field;
    if (!p.text) {
        int32_t &v = r.numbers[static_cast<size_t>(p.at)];
        if (d.special) v = 0;
        for (; v != 0; v /= 10) {
            std::string t = std::to_string(v);
            int decimals = p.decimals();
            if (decimals) {
                std::string digits = std::to_string(v < 0 ? -static_cast<int64_t>(v) : v);
                if (digits.size() <= static_cast<size_t>(decimals))
                    digits = std::string(static_cast<size_t>(decimals) + 1 - digits.size(), '0') + digits;
                t = (v < 0 ? "-" : "") + digits.substr(0, digits.size() - static_cast<size_t>(decimals)) + "." +
                    digits.substr(digits.size() - static_cast<size_t>(decimals));
            }
            if (static_cast<int>(t.size()) <= d.width + 1 && checkFieldEntry(d, t.c_str()) && EnteredValue == v) break;
        }
        return;
    }
    char *at = r.strings.data() + p.at - 1;
    for (int k = 0; k < d.width; k++) {
        unsigned char c = static_cast<unsigned char>(at[k]);
        char typed = static_cast<char>(33 + c % 94);
        if (d.upper && typed >= 'a' && typed <= 'z') typed = static_cast<char>(typed - 32);
        at[k] = typed;
    }
    if (p.width > d.width) memset(at + d.width, ' ', static_cast<size_t>(p.width - d.width));
    const char *fixed = d.special                ? " "
                        : d.type == 7            ? "X"
                        : d.type == CheckBoxType ? (p.at % 2 ? "Y" : " ")
                        : d.type == 8            ? (p.at % 2 ? "Y" : "N")
                        : d.type == 9            ? (p.at % 2 ? "S" : "T")
                        : d.type == 2 || d.type == 3 ? "02/29/92"
                                                 : nullptr;
    if (fixed) {
        memset(at, ' ', static_cast<size_t>(p.width));
        memcpy(at, fixed, std::min(strlen(fixed), static_cast<size_t>(d.width)));
    }
}

// Every record of the pinned return (every named place of every form holds
// a value of its own), with what a screen takes in every input field.
TEST_F(CliExchange, AReturnWithEveryFormComesBackRecordForRecord) {
    std::filesystem::copy_file(std::string(ORVATA_TEST_DATA) + "/pinned/PINNED.T93", dir + "/PINNED.T93");
    std::map<std::string, ExchangeRecord> pinnedRecords = recordsOf(dir + "/PINNED.T93");
    ASSERT_EQ(opened(dir + "/EVERY.T93", 1), 1);
    recBegin();
    int withInput = 0;
    for (auto &[key, r] : pinnedRecords) {
        for (const ExchangePlace &p : exchangePlaces(pinned::words(key.substr(0, 5))[0])) {
            withInput += p.input;
            fitToField(p, r);
        }
        OwnedRecord b(isHeaderKey(key) ? 310 : 200, isHeaderKey(key) ? 513 : 1001);
        int found = 0;
        STORED(recordGet(&b.buffer, key.c_str(), &found));
        std::copy(r.numbers.begin(), r.numbers.end(), b.numbers.begin());
        memcpy(b.strings.data(), r.strings.data(), r.strings.size());
        STORED(recordPut(&b.buffer, 1));
    }
    STORED(recEnd());
    recClose();
    ASSERT_GT(withInput, 1000) << "the screens' input fields were found";
    roundTrip(dir, "EVERY.T93", "json");
    roundTrip(dir, "EVERY.T93", "text");
}

// The pinned return as it is: its values do not fit the screen fields, so
// the import refuses them, one line each, and writes nothing; every named
// place of every record is in the export.
TEST_F(CliExchange, ThePinnedReturnIsExportedWholeAndItsUnfitValuesRefused) {
    std::filesystem::copy_file(std::string(ORVATA_TEST_DATA) + "/pinned/PINNED.T93", dir + "/PINNED.T93");
    std::vector<pinned::Row> rows;
    std::string why;
    ASSERT_TRUE(pinned::readManifest(std::string(ORVATA_TEST_DATA) + "/pinned/PINNED.txt", rows, why)) << why;
    Ran ex = runOrvata(dir, {"export", "PINNED.T93", "--format", "text"});
    ASSERT_EQ(ex.code, 0) << ex.err;
    std::map<std::string, std::string> slotLines;  // "RECORD NAME" -> the value column
    std::istringstream lines(ex.out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> w = pinned::words(line);
        if (w.size() > 3 && w[0][0] != '#') slotLines[w[0] + " " + w[2]] = line.substr(line.rfind('|') + 2);
    }
    for (const pinned::Row &row : rows) {
        const pinned::Place &p = row.place;
        // The header's totals and status characters are checked by the names
        // of TOTALS and STATUS.
        if (p.schema == "0010" && (p.name.rfind("return_totals", 0) == 0 || p.name == "return_status")) continue;
        std::string name = p.schema == "TOTALS" ? "total." + p.name : p.schema == "STATUS" ? "status." + p.name : p.name;
        auto hit = slotLines.find(p.record + " " + name);
        if (hit == slotLines.end()) {
            // An overlay is exported under the names it overlays.
            bool overlay = false;
            for (const SchemaName &n : SchemaNames) overlay |= p.schema == n.schema && p.name.rfind(n.name, 0) == 0 && n.overlay;
            EXPECT_TRUE(overlay) << p.record << " " << name << " is not in the export";
            continue;
        }
        if (!p.text) {
            std::string digits;
            for (char c : hit->second)
                if (c != '.') digits += c;
            EXPECT_EQ(digits, std::to_string(row.value)) << p.record << " " << name;
        }
    }
    std::ofstream(dir + "/pinned.txt") << ex.out;
    Ran im = runOrvata(dir, {"import", "pinned.txt", "-o", "NEW"});
    EXPECT_EQ(im.code, 1);
    EXPECT_NE(im.err.find("pinned.txt:"), std::string::npos) << im.err;
    EXPECT_NE(im.err.find(" W010 A field wages: "), std::string::npos) << im.err;
    EXPECT_NE(im.err.find("no return written"), std::string::npos) << im.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/NEW.T93"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/NEW.T93-copy"));
}

// A small text export with one entry changed: each row names the entry the
// screen field refuses and the message the import must give for it.
TEST_F(CliExchange, AnEntryTheScreenWouldRefuseNamesItsFieldAndWritesNothing) {
    const std::string good =
        "orvata-return-text 1\n"
        "0010 - filing_status | | \"1\"\n"
        "0010 - name_line | | \"PAT LEE\"\n"
        "W010 A whose | | \"T\"\n"
        "W010 A wages | wages | 25000.00\n"
        "1040A - line6a | | \"Y\"\n";
    struct Case {
        const char *name, *from, *to, *message;
    } cases[] = {
        {"letters in an amount", "25000.00", "25O00.00", "bad.txt:5: W010 A field wages: 25O00.00: INVALID NUMERIC VALUE"},
        {"an amount too long for the field", "25000.00", "1234567890", "bad.txt:5: W010 A field wages: 1234567890"},
        {"an amount as text", "25000.00", "\"25000.00\"", "bad.txt:5: W010 A field wages: an amount must be a number"},
        {"a person not T or S", "\"T\"", "\"X\"", "bad.txt:4: W010 A field whose: \"X\": MUST BE \"T\" or \"S\""},
        {"a filing status the taxpayer screen refuses", "\"1\"", "\"7\"",
         "bad.txt:2: 0010 - field filing_status: \"7\": MUST BE 1 THRU 5"},
        {"a name longer than its field", "\"PAT LEE\"", "\"PAT LEE AND A NAME OF FAR MORE THAN FORTY-FIVE LETTERS\"",
         "bad.txt:3: 0010 - field name_line: longer than its 45 characters"},
        {"a field no schema names", "wages |", "wagez |", "bad.txt:5: W010 A field wagez: no such field"},
        {"a record that does not exist", "1040A -", "1040Z -", "bad.txt:6: 1040Z -: no such record"},
        {"a named slot by its number", "W010 A wages |", "W010 A [12] |",
         "bad.txt:5: W010 A field [12]: that place is named wages: give it by that name"},
        // Text by position past the 1,000 characters of the text area: an
        // empty one just after it, and a position whose end passes 32 bits.
        {"unnamed text just past the text area", "1040A - line6a | | \"Y\"", "1040A - @1001 | | \"\"",
         "bad.txt:6: 1040A - field @1001: no such field"},
        {"unnamed text at the largest position", "1040A - line6a | | \"Y\"", "1040A - @2147483647 | | \"abc\"",
         "bad.txt:6: 1040A - field @2147483647: no such field"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = good;
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, strlen(c.from), c.to);
        std::ofstream(dir + "/bad.txt") << text;
        Ran r = runOrvata(dir, {"import", "bad.txt", "-o", "BAD"});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/BAD.T93"));
    }
    // The good file is taken.
    std::ofstream(dir + "/good.txt") << good;
    Ran r = runOrvata(dir, {"import", "good.txt", "-o", "GOOD"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::map<std::string, ExchangeRecord> got = recordsOf(dir + "/GOOD.T93");
    ASSERT_TRUE(got.count("W010 A"));
    EXPECT_EQ(got["W010 A"].numbers[static_cast<size_t>(recW010::wages)], 2500000);
    EXPECT_EQ(got["W010 A"].strings[static_cast<size_t>(recW010::selector.index())], 'A') << "the instance's letter";
    EXPECT_EQ(got["0010  "].strings[static_cast<size_t>(rec0010::return_status.index() + status::calculation_outstanding)],
              'C')
        << "a file without a digest is calculated again";

    // From standard input, with a note after an amount; a return must be named.
    std::string piped = good;
    piped.replace(piped.find("25000.00"), 8, "25000.00   # from the W-2");
    Ran p = runOrvata(dir, {"import", "-", "-o", "PIPED"}, piped);
    ASSERT_EQ(p.code, 0) << p.err;
    EXPECT_EQ(recordsOf(dir + "/PIPED.T93")["W010 A"].numbers[static_cast<size_t>(recW010::wages)], 2500000);
    EXPECT_EQ(runOrvata(dir, {"import", "-"}, piped).code, 2);
}

// An existing return is replaced only with --force, and a refused import
// (from either form: JSON names its line too) leaves it as it was; a
// damaged return is not exported; a wrong command line is a usage error.
TEST_F(CliExchange, ReplacingOnlyWithForceRefusalsInBothFormsAndUsage) {
    std::ofstream(dir + "/one.txt") << "orvata-return-text 1\nW010 A wages | | 100.00\n";
    std::ofstream(dir + "/two.txt") << "orvata-return-text 1\nW010 A wages | | 200.00\n";
    std::ofstream(dir + "/bad.txt") << "orvata-return-text 1\nW010 A wages | | 2x0.00\n";
    ASSERT_EQ(runOrvata(dir, {"import", "one.txt", "-o", "R.T93"}).code, 0);
    std::string first = fileText(dir + "/R.T93");
    Ran again = runOrvata(dir, {"import", "two.txt", "-o", "R.T93"});
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find("exists"), std::string::npos) << again.err;
    EXPECT_EQ(fileText(dir + "/R.T93"), first);
    EXPECT_EQ(runOrvata(dir, {"import", "bad.txt", "-o", "R.T93", "--force"}).code, 1);
    EXPECT_EQ(fileText(dir + "/R.T93"), first);
    ASSERT_EQ(runOrvata(dir, {"import", "two.txt", "-o", "R.T93", "--force"}).code, 0);
    EXPECT_EQ(recordsOf(dir + "/R.T93")["W010 A"].numbers[static_cast<size_t>(recW010::wages)], 20000);
    EXPECT_FALSE(std::filesystem::exists(dir + "/R.T93-copy"));
    // The JSON form names the line of its entry too.
    Ran json = runOrvata(dir, {"export", "R.T93"});
    ASSERT_EQ(json.code, 0) << json.err;
    size_t at = json.out.find("\"wages\": 200.00");
    ASSERT_NE(at, std::string::npos) << json.out;
    int line = 1 + static_cast<int>(std::count(json.out.begin(), json.out.begin() + static_cast<long>(at), '\n'));
    std::string bad = json.out;
    bad.replace(at, strlen("\"wages\": 200.00"), "\"wages\": 1234567890");
    std::ofstream(dir + "/bad.json") << bad;
    Ran refused = runOrvata(dir, {"import", "bad.json", "-o", "R.T93", "--force"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("bad.json:" + std::to_string(line) + ": W010 A field wages: 1234567890"), std::string::npos)
        << refused.err;
    EXPECT_EQ(recordsOf(dir + "/R.T93")["W010 A"].numbers[static_cast<size_t>(recW010::wages)], 20000);
    // A damaged return is not exported.
    std::ofstream(dir + "/JUNK.T93") << std::string(256, 'x');
    Ran junk = runOrvata(dir, {"export", "JUNK.T93"});
    EXPECT_EQ(junk.code, 1);
    EXPECT_NE(junk.err.find("orvata: "), std::string::npos) << junk.err;
    EXPECT_EQ(junk.out, "");
    // Usage.
    EXPECT_EQ(runOrvata(dir, {"import"}).code, 2);
    EXPECT_EQ(runOrvata(dir, {"export"}).code, 2);
    EXPECT_EQ(runOrvata(dir, {"export", "R.T93", "--format", "xml"}).code, 2);
    EXPECT_EQ(runOrvata(dir, {"export", "NONE.T93"}).code, 1);
}

// An input that cannot be read is a failure that names it, never an empty
// export: no return is written.
TEST_F(CliExchange, InputThatCannotBeReadWritesNoReturn) {
    std::filesystem::create_directory(dir + "/folder.txt");
    const struct {
        const char *name, *input;
    } cases[] = {
        {"missing file", "none.txt"},
        {"a directory", "folder.txt"},
    };
    for (const auto &c : cases) {
        Ran r = runOrvata(dir, {"import", c.input, "-o", "OUT"});
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_NE(r.err.find(std::string(c.input) + ": cannot be read"), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/OUT.T93")) << c.name;
    }
}

// Whole returns typed through the screens, calculated, come back the same.
class CliExchangeTyped : public ReturnSession {};

TEST_F(CliExchangeTyped, AReturnTypedThroughTheScreensComesBackTheSame) {
    typeSingleWageEarner("TYPED");
    toScreen(altKey('O'), 'C');
    run();
    closeReturn();
    ASSERT_TRUE(std::filesystem::exists(dir + "/TYPED.T93"));
    roundTrip(dir, "TYPED.T93", "json");
    roundTrip(dir, "TYPED.T93", "text");

    // The calculated return with one amount changed by hand: the import
    // takes it and marks the complete calculation as outstanding.
    const size_t outstanding = static_cast<size_t>(rec0010::return_status.index() + status::calculation_outstanding);
    ASSERT_EQ(recordsOf(dir + "/TYPED.T93")["0010  "].strings[outstanding], ' ') << "calculated";
    Ran ex = runOrvata(dir, {"export", "TYPED.T93", "--format", "text"});
    ASSERT_EQ(ex.code, 0) << ex.err;
    size_t line = ex.out.find("\nW010  A wages ");
    ASSERT_NE(line, std::string::npos) << ex.out;
    size_t at = ex.out.find("| 25000.00\n", line);
    ASSERT_NE(at, std::string::npos) << ex.out;
    std::string edited = ex.out;
    edited.replace(at, 11, "| 26000.00\n");
    std::ofstream(dir + "/edited.txt") << edited;
    Ran im = runOrvata(dir, {"import", "edited.txt", "-o", "EDITED"});
    ASSERT_EQ(im.code, 0) << im.err;
    EXPECT_NE(im.out.find("complete calculation is outstanding"), std::string::npos) << im.out;
    std::map<std::string, ExchangeRecord> got = recordsOf(dir + "/EDITED.T93");
    EXPECT_EQ(got["W010 A"].numbers[static_cast<size_t>(recW010::wages)], 2600000);
    EXPECT_EQ(got["0010  "].strings[outstanding], 'C');
}

}  // namespace
