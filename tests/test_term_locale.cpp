// The terminal's character set as the environment's locale names it: the
// variable that counts, the spellings of UTF-8, and the names that leave the
// answer to the locale's own tables.
#include <gtest/gtest.h>

#include "platform/term.h"

namespace {

TEST(TermLocale, TheNameThatCountsAndWhatItSays) {
    const struct {
        const char *name, *lcAll, *lcCtype, *lang;
        int said;
    } cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, 0},
        {"LANG in UTF-8", nullptr, nullptr, "C.UTF-8", 1},
        {"lower case, no hyphen", nullptr, nullptr, "en_US.utf8", 1},
        {"underscore for the hyphen", nullptr, nullptr, "en_US.UTF_8", 1},
        {"a modifier after the set", nullptr, nullptr, "de_DE.UTF-8@euro", 1},
        {"another set", nullptr, nullptr, "de_DE.ISO-8859-1", 0},
        {"a set that only starts like UTF-8", nullptr, nullptr, "xx_XX.UTF-80", 0},
        {"C", nullptr, nullptr, "C", 0},
        {"POSIX", nullptr, nullptr, "POSIX", 0},
        {"no set in the name", nullptr, nullptr, "en_US", -1},
        {"an empty set", nullptr, nullptr, "en_US.", -1},
        {"a path", nullptr, nullptr, "/opt/locales/en_US.UTF-8", -1},
        {"LC_CTYPE before LANG", nullptr, "C", "C.UTF-8", 0},
        {"LC_ALL before both", "C.UTF-8", "C", "C", 1},
        {"LC_ALL C over UTF-8 ones", "C", "C.UTF-8", "C.UTF-8", 0},
        {"empty ones do not count", "", "", "C.UTF-8", 1},
    };
    for (const auto &c : cases) EXPECT_EQ(localeSaysUtf8(c.lcAll, c.lcCtype, c.lang), c.said) << c.name;
}

}  // namespace
