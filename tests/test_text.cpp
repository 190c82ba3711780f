// String routines: upper-casing, trimming, padding, blank tests, visible
// length, and the print-file search along the TXPRINT directory list.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "display/text.h"

// Only a to z may change. Backquote and brace are the codes directly before a and after z, so they
// catch a range that is one too wide; the bytes above 0x7F catch conversion by locale.
TEST(Text, UpperChar) {
    struct Case {
        const char *name;
        char in, out;
    } cases[] = {
        {"first_letter", 'a', 'A'},      {"last_letter", 'z', 'Z'},     {"already_upper", 'Q', 'Q'},
        {"backquote", '`', '`'},         {"brace", '{', '{'},           {"digit", '7', '7'},
        {"blank", ' ', ' '},             {"code_page_437_a_umlaut", static_cast<char>(0x84), static_cast<char>(0x84)},
        {"code_page_437_sharp_s", static_cast<char>(0xE1), static_cast<char>(0xE1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(upperChar(c.in), c.out);
    }
}

TEST(Text, UpperString) {
    // A writable array, since upperString changes the text in place. The z after \x84 is no
    // hexadecimal digit, so the escape ends there and the z is a letter of its own, expected as Z.
    char s[] = "abc XyZ 1?\x84z";
    upperString(s);
    EXPECT_STREQ(s, "ABC XYZ 1?\x84Z");
}

// Trailing blanks and control codes go, while 0x7F and 0xFF stay. Where char is signed, 0xFF is
// -1, so a plain comparison with the blank would wrongly trim it.
TEST(Text, TrimRight) {
    struct Case {
        const char *name, *in, *out;
    } cases[] = {
        {"blanks", "abc   ", "abc"},
        {"tab_and_newline", "abc\t\r\n", "abc"},
        {"control_one", "abc\x01", "abc"},
        {"inner_blanks_kept", "a b  ", "a b"},
        {"all_blanks", "    ", ""},
        {"empty", "", ""},
        {"delete_kept", "abc\x7f", "abc\x7f"},
        {"code_page_437_blank_kept", "abc\xff", "abc\xff"},
        {"nothing_to_trim", "abc", "abc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        char buf[32];
        // trimRight shortens its argument in place, so the literal is copied into a buffer that
        // may be written.
        snprintf(buf, sizeof buf, "%s", c.in);
        trimRight(buf);
        EXPECT_STREQ(buf, c.out);
    }
}

TEST(Text, CopyPad) {
    struct Case {
        const char *name, *src;
        // Has to stay below 16, the size of buf, because the check after the copy reads buf[n].
        int n;
        const char *out;  // the n positions
    } cases[] = {
        {"shorter_padded", "ab", 5, "ab   "},
        {"longer_cut", "abcdef", 3, "abc"},
        {"exact", "abc", 3, "abc"},
        {"empty_source", "", 4, "    "},
        {"nothing", "abc", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        char buf[16];
        // The filler occurs in no source text, so any byte written past n shows. For "ab" with n
        // of 5, positions 0 to 4 become "ab" and three blanks and position 5 must still be '#'.
        memset(buf, '#', sizeof buf);
        copyPad(buf, c.src, c.n);
        // Built with an explicit length, as the n positions carry no terminator.
        EXPECT_EQ(std::string(buf, static_cast<size_t>(c.n)), c.out);
        EXPECT_EQ(buf[c.n], '#');  // no terminator, nothing beyond n
    }
}

// The length rules the test, not the end of the string: "  x" passes for n of 2 because the x is
// never reached, and n of 0 is true whatever the text.
TEST(Text, AllEqual) {
    struct Case {
        const char *name, *s;
        char c;
        int n;
        bool equal;
    } cases[] = {
        {"empty_field", "     ", ' ', 5, true},
        {"letter_inside", "  x  ", ' ', 5, false},
        {"only_first_n", "  x", ' ', 2, true},
        {"zero_length", "x", ' ', 0, true},
        {"other_character", "000", '0', 3, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(allEqual(c.s, c.c, c.n), c.equal);
    }
}

// The | marks take up no column: "|Yes/|No" is 8 characters with 2 marks, so 6 remain.
TEST(Text, VisibleLength) {
    struct Case {
        const char *name, *s;
        int length;
    } cases[] = {
        {"hot_letters", "|Yes/|No", 6},
        {"plain", "abc", 3},
        {"empty", "", 0},
        {"only_marks", "||", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visibleLength(c.s), c.length);
    }
}

// A temporary directory with two print directories; TXPRINT is set per case
// and put back afterwards.
class PrintPath : public ::testing::Test {
  protected:
    std::string root, one, two;
    std::string savedValue;
    // Tells a variable that was unset from one that was set but empty, which savedValue alone
    // could not.
    bool hadValue = false;

    void SetUp() override {
        // mkdtemp replaces the six X in place, so this must be a writable array and is copied to
        // root only after the call.
        char tmpl[] = "/tmp/orvata_text_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        one = root + "/one";
        two = root + "/two";
        ASSERT_EQ(mkdir(one.c_str(), 0700), 0);
        ASSERT_EQ(mkdir(two.c_str(), 0700), 0);
        if (const char *v = getenv("TXPRINT")) {
            hadValue = true;
            savedValue = v;
        }
    }
    void TearDown() override {
        if (hadValue)
            setenv("TXPRINT", savedValue.c_str(), 1);
        else
            unsetenv("TXPRINT");
        // The tests leave files and nested directories behind, so the tree is removed recursively.
        std::string command = "rm -rf '" + root + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }
    // The stream is a temporary, so the file is written and closed by the end of the statement. It
    // does not create directories; the parent has to exist first.
    static void touch(const std::string &path) { std::ofstream(path) << "x"; }
};

TEST_F(PrintPath, SearchesTheListInOrder) {
    touch(two + "/FORM.PRN");
    touch(one + "/BOTH.PRN");
    touch(two + "/BOTH.PRN");
    // A directory bearing the wanted name sits in the first entry, so the search must look for a
    // file, not merely for something that exists, to reach the one in two.
    mkdir((one + "/DIR.PRN").c_str(), 0700);
    touch(two + "/DIR.PRN");
    mkdir((one + "/SUB").c_str(), 0700);
    touch(one + "/SUB/X.PRN");
    // The list is split at semicolons only; a colon in a name must not be taken for a separator or
    // a drive.
    touch(one + "/C:X");
    // Also guards the absolute_missing row: joining "/ABS.PRN" to the directory would find this
    // file, yet the name has to come back as given.
    touch(two + "/ABS.PRN");
    struct Case {
        const char *name;
        std::string list;
        std::string file;
        std::string expected;
    } cases[] = {
        {"found_in_second", one + ";" + two, "FORM.PRN", two + "/FORM.PRN"},
        {"first_directory_wins", one + ";" + two, "BOTH.PRN", one + "/BOTH.PRN"},
        {"trailing_slash_not_doubled", two + "/", "FORM.PRN", two + "/FORM.PRN"},
        {"empty_entries_skipped", ";;" + two + ";", "FORM.PRN", two + "/FORM.PRN"},
        {"single_directory", two, "FORM.PRN", two + "/FORM.PRN"},
        {"directory_of_that_name_skipped", one + ";" + two, "DIR.PRN", two + "/DIR.PRN"},
        {"relative_path_searched", two + ";" + one, "SUB/X.PRN", one + "/SUB/X.PRN"},
        {"colon_is_an_ordinary_character", one, "C:X", one + "/C:X"},
        {"not_found_unchanged", one + ";" + two, "NONE.PRN", "NONE.PRN"},
        {"empty_list_unchanged", "", "FORM.PRN", "FORM.PRN"},
        {"absolute_name_unchanged", two, two + "/ABS.PRN", two + "/ABS.PRN"},
        {"absolute_missing_unchanged", two, "/ABS.PRN", "/ABS.PRN"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument replaces the value left by the previous case. findAlongPath is given
        // the variable's name, so it has to see the new list on each call.
        setenv("TXPRINT", c.list.c_str(), 1);
        EXPECT_EQ(findAlongPath(c.file.c_str(), "TXPRINT"), c.expected);
    }
}

TEST_F(PrintPath, UnsetVariableLeavesTheName) {
    // The file does exist in one, so the unchanged name is due to the missing variable and not to
    // a missing file.
    touch(one + "/FORM.PRN");
    unsetenv("TXPRINT");
    EXPECT_EQ(findAlongPath("FORM.PRN", "TXPRINT"), "FORM.PRN");
}
