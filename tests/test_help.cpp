// Help where the cursor is: F1 on a data screen (typing or not), at its
// instance prompt and on the calculation screen opens the delivered manual
// at the screen's section and ESC comes back to the screen as it was; the key-hint line offers F1 and
// still fits 80 columns with every other hint; information screens keep
// their help box.
#include <string>
#include <vector>

#include "manage/manual.h"
#include "screens/fields.h"
#include "tests/session.h"

namespace {

// Text of row line r of the manual's window.
std::string windowLine(int r) {
    std::string s = headlessRow(3 + r).substr(6, 68);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Every row but the record marks' row 1.
std::vector<std::string> screenRows() {
    std::vector<std::string> rows;
    for (int r = 0; r < 25; r++)
        if (r != 1) rows.push_back(headlessRow(r));
    return rows;
}

class Help : public Session {
  protected:
    void SetUp() override {
        manualForget();
        Session::SetUp();
        std::string copy = std::string("cp ") + ORVATA_BINARY_DIR + "/data/ORVA93.MAN " + dir + "/";
        ASSERT_EQ(system(copy.c_str()), 0);
    }
    void TearDown() override {
        manualForget();
        Session::TearDown();
    }
};

TEST_F(Help, F1WhileTypingOpensTheFormsSectionAndEscReturnsToTheField) {
    ASSERT_NO_FATAL_FAILURE(openNewReturn("HELPME"));
    goTo("AC");
    std::vector<std::string> before, after;
    std::string hint, shown, title;
    int cursorRow = -1, cursorCol = -1;
    headlessType("RED CROSS");  // the first gift, not yet ended
    headlessCheck([&] {
        before = screenRows();
        hint = headlessRowTrim(23);
    });
    headlessKey(K_F1);
    headlessCheck([&] {
        shown = windowLine(0);
        title = headlessRow(2);
    });
    headlessKey(K_ESC);
    headlessCheck([&] {
        after = screenRows();
        cursorRow = headlessCursorRow();
        cursorCol = headlessCursorCol();
    });
    run();
    EXPECT_NE(hint.find("F1=HELP"), std::string::npos) << hint;
    EXPECT_NE(title.find(" View Manual "), std::string::npos) << title;
    EXPECT_EQ(shown.rfind("AC  Up to six gifts", 0), 0u) << shown;
    // Back on the same field, the entry kept, the screen as it was.
    EXPECT_EQ(after, before);
    EXPECT_EQ(cursorRow, 6);
    EXPECT_EQ(cursorCol, 4);
    decodeField(2);  // the gift's description, where the entry was stored
    EXPECT_EQ(std::string(MainRecord.strings + DecodedField.offset - 1, 9), "RED CROSS");
    EXPECT_EQ(MainRecord.modified, 1);
}

TEST_F(Help, F1OnAScreenWithoutInputFieldsAndOnTheCalculation) {
    ASSERT_NO_FATAL_FAILURE(openNewReturn("HELPME"));
    struct Case {
        const char *screen;
        const char *first;  // the start of the manual's first line shown
    } cases[] = {
        {"AW", "AW  The limitation worksheet"},
        {"W2T", "W-2 forms: W2, W2T and W2X"},
        {"CALC", "The messages of the calculation"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        goTo(c.screen);
        const int16_t screen = CurrentScreen;
        std::vector<std::string> before, after;
        std::string hint, shown;
        headlessCheck([&] {
            before = screenRows();
            hint = headlessRowTrim(23);
        });
        headlessKey(K_F1);
        headlessCheck([&] { shown = windowLine(0); });
        headlessKey(K_ESC);
        headlessCheck([&] { after = screenRows(); });
        int beeps = headlessBeeps();
        run();
        EXPECT_EQ(headlessBeeps(), beeps);
        EXPECT_NE(hint.find("F1=HELP"), std::string::npos) << hint;
        EXPECT_EQ(shown.rfind(c.first, 0), 0u) << shown;
        EXPECT_EQ(after, before);
        EXPECT_EQ(CurrentScreen, screen);
    }
}

TEST_F(Help, F1AtTheInstancePromptShowsTheFormAndThePromptComesBack) {
    ASSERT_NO_FATAL_FAILURE(openNewReturn("HELPME"));
    goTo("W2");  // no W-2 yet: the prompt for its letter
    std::string hint, prompt, shown, promptAgain;
    headlessCheck([&] {
        hint = headlessRowTrim(23);
        prompt = headlessRowTrim(19);
    });
    headlessKey(K_F1);
    headlessCheck([&] { shown = windowLine(0); });
    headlessKey(K_ESC);
    headlessCheck([&] { promptAgain = headlessRowTrim(19); });
    headlessType("A\n");
    int beeps = headlessBeeps();
    run();
    EXPECT_EQ(headlessBeeps(), beeps);
    EXPECT_NE(hint.find("F1=HELP"), std::string::npos) << hint;
    EXPECT_NE(prompt.find("Type a letter"), std::string::npos) << prompt;
    EXPECT_EQ(shown, "W-2 forms: W2, W2T and W2X");
    EXPECT_EQ(promptAgain, prompt);
    EXPECT_EQ(ScreenKey[5], 'A');  // the letter typed after it chose the W-2
}

TEST_F(Help, InformationScreensKeepTheirHelpBox) {
    // SIGN: no section of its own; F1 is any other key there.
    std::string hint, box;
    headlessCheck([&] { hint = headlessRowTrim(23); });
    headlessKey(K_F1);
    headlessCheck([&] { box = headlessRowTrim(18); });
    int beeps = headlessBeeps();
    run();
    EXPECT_EQ(hint.find("F1=HELP"), std::string::npos) << hint;
    EXPECT_NE(box.find("Press F10, or Alt-letter combination for the menu."), std::string::npos) << box;
    EXPECT_EQ(headlessBeeps(), beeps + 1);
    EXPECT_EQ(ManualFirstShown, 0);  // the manual was not opened
}

// The key-hint line of a data screen with every key it can offer.
class KeyLine : public Headless {
  protected:
    void TearDown() override {
        ReturnOpen = 0;
        BackFill = 0;
    }
};

TEST_F(KeyLine, F1ComesFirstAndTheLineStaysWithin80Columns) {
    const uint16_t all = HINT_HELP | HINT_SEARCH | HINT_ERASE | HINT_PRINT | HINT_FIELDS;
    struct Case {
        const char *name;
        uint16_t mask;
        bool back;
        std::vector<std::string> hints;
        int gap;
    } cases[] = {
        {"every hint: the up and down arrows give way", all, true,
         {"F1=HELP", "F2=SEARCH", "F3=ERASE", "F4=PRINT", "PGUP", "PGDN", "TAB", "\x18TAB", "F8=INDEX", "F9=BACK",
          "F10=MENU"},
         1},
        {"without BACK every hint fits", all, false,
         {"F1=HELP", "F2=SEARCH", "F3=ERASE", "F4=PRINT", "PGUP", "PGDN", "\x18", "\x19", "TAB", "\x18TAB",
          "F8=INDEX", "F10=MENU"},
         1},
        {"a single-instance screen", all & ~HINT_SEARCH, true,
         {"F1=HELP", "F3=ERASE", "F4=PRINT", "PGUP", "PGDN", "\x18", "\x19", "TAB", "\x18TAB", "F8=INDEX",
          "F9=BACK", "F10=MENU"},
         1},
        {"the calculation", HINT_HELP | HINT_PRINT, false,
         {"F1=HELP", "F4=PRINT", "PGUP", "PGDN", "F8=INDEX", "F10=MENU"}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReturnOpen = c.back ? 1 : 0;
        BackFill = c.back ? 2 : 0;
        showKeyHints(c.mask);
        flush();
        std::string joined;
        for (const std::string &h : c.hints) joined += (joined.empty() ? "" : std::string(static_cast<size_t>(c.gap), ' ')) + h;
        ASSERT_LE(joined.size(), 80u);
        EXPECT_EQ(headlessRowTrim(23), std::string((80 - joined.size()) / 2, ' ') + joined);
        size_t f1 = headlessRow(23).find("F1=HELP");
        ASSERT_NE(f1, std::string::npos);
        EXPECT_EQ(hintWordKey(HintLine, static_cast<int>(f1) + 3), K_F1);
    }
}

}  // namespace

namespace {

// The setup screens run loops of their own: F1 there opens the manual at
// the screen's section too, and ESC gives the screen back as it was.
TEST_F(Help, F1OnTheSetupScreensOpensTheirSections) {
    struct Case {
        const char *screen;
        const char *heading;
    } cases[] = {
        {"COLOR", "Screen colours: COLOR"},
        {"PRSU", "The printer: PRSU"},
        {"PRSU2", "Custom printer codes: PRSU2"},
        {"PREP", "Paid preparers: PREP"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        manualForget();
        goTo(c.screen);
        std::string hint, shown;
        std::vector<std::string> before, after;
        headlessCheck([&] {
            before = screenRows();
            hint = headlessRowTrim(23);
        });
        headlessKey(K_F1);
        headlessCheck([&] { shown = windowLine(0); });
        headlessKey(K_ESC);
        headlessCheck([&] { after = screenRows(); });
        headlessKey(K_F9);  // off the setup screen again
        run();
        EXPECT_NE(hint.find("F1=HELP"), std::string::npos) << hint;
        EXPECT_EQ(shown, c.heading);
        EXPECT_EQ(after, before);
    }
}

}  // namespace
