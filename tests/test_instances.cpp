// Instances of multi-instance forms through whole sessions: the selector
// prompt, F2's instance list with its names, a new blank instance, the T/S
// rule, Another Instance, the selector limit and the list's row cache. The
// screens used are small test screens put in the rows of W2 and SE, so the
// tests depend only on the instance code.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/menu.h"
#include "manage/header.h"
#include "manage/instances.h"
#include "manage/listwin.h"
#include "platform/files.h"
#include "screens/fields.h"
#include "screens/image.h"
#include "tests/session.h"

namespace {

// A test screen in a row of the table: its own image (field count and
// record name in the header), field table and handler; the row comes back
// when the test ends.
struct TestScreen {
    int row = -1;
    ScreenEntry saved{};
    std::vector<uint8_t> image;

    TestScreen(const char *screen, const char *record, const FieldDesc *fields, int count, HandlerFn handler) {
        int16_t keep = CurrentScreen;
        EXPECT_TRUE(findScreen(screen));
        row = CurrentScreen;
        CurrentScreen = keep;
        saved = ScreenTable[row];
        std::vector<std::string> rows(5);
        rows[1] = std::string("TEST SCREEN ") + screen;
        rows[4] = "Selector:";
        std::vector<uint8_t> stream;
        std::string error;
        EXPECT_TRUE(encodeScreenImage(rows, stream, error)) << error;
        char header[8];
        snprintf(header, sizeof header, "%-5.5s", record);
        image.push_back(static_cast<uint8_t>(count));
        image.insert(image.end(), header, header + 5);
        image.push_back(' ');
        image.push_back(0);
        image.insert(image.end(), stream.begin(), stream.end());
        image.push_back(0);
        ScreenEntry &e = ScreenTable[row];
        e.image = image.data();
        e.imageSize = static_cast<uint16_t>(image.size());
        e.fields = fields;
        e.handler = handler;
        e.lastSelector = 0;
    }
    ~TestScreen() { ScreenTable[row] = saved; }
};

// Field 1: the selector (display, text position 1); field 2: the employer's
// name at the W-2 name field (positions 71-105); field 3: an amount.
constexpr FieldDesc W2Fields[3] = {
    makeFieldDesc(10, 4, 0, 1, true, 0, 1, false),
    makeFieldDesc(10, 6, 0, 71, false, 0, 35, true),
    makeFieldDesc(10, 8, 0, 5, false, 1, 9, true),
};
constexpr FieldDesc PersonFields[2] = {
    makeFieldDesc(10, 4, 0, 1, true, 0, 1, false),
    makeFieldDesc(10, 8, 0, 5, false, 1, 9, true),
};

uint16_t testW2Handler(TaxReturn &r, uint16_t ev) {
    if (ev == EV_OPEN) setInstanceNameField(71, 35);
    return multiInstanceEvent(r, ev, 0);
}
uint16_t testPersonHandler(TaxReturn &r, uint16_t ev) {
    if (ev == EV_OPEN) setInstanceNameField(0, 0);
    return multiInstanceEvent(r, ev, 1);
}

void storeInstance(const char *record, char selector, const char *name) {
    char key[7];
    snprintf(key, sizeof key, "%-5.5s%c", record, selector);
    GetRec(&MainRecord, key);
    MainRecord.strings[0] = selector;
    if (name) memcpy(MainRecord.strings + 70, name, strlen(name));
    MainRecord.numbers[5] = 100;
    PutRec(&MainRecord, 1);
}

std::string selectorsOf(const char *record) {
    char list[32];
    listSelectors(list, record);
    return list;
}

// The text of the error box while it is up (rows 9-13).
std::string boxText() {
    std::string s;
    for (int r = 9; r <= 13; r++) s += headlessRowTrim(r) + "\n";
    return s;
}

std::string listLine(int i) {
    const ListWindow &w = InstanceListWindow;
    std::string s = headlessRow(w.listTop + 1 + i).substr(static_cast<size_t>(w.listLeft + 1),
                                                          static_cast<size_t>(w.listRight - w.listLeft - 1));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class Instances : public Session {
  protected:
    void TearDown() override {
        clearLastSelectors();  // the screens remember no selector for later tests
        Session::TearDown();
    }

    // A new return, its (empty) header read as the return list reads it.
    void openReturnNamed(const char *name) {
        openNewReturn(name);
        readHeader();
    }
    void startOn(const TestScreen &screen) {
        CurrentScreen = static_cast<int16_t>(screen.row);
        CurrentSelector = ' ';
    }
};

}  // namespace

TEST_F(Instances, F2AtThePromptListsTheStoredInstancesWithTheirNamesAndEnterOnTheSecondRowSelectsIt) {
    openReturnNamed("INST");
    storeInstance("W010", 'A', "FIRST EMPLOYER INC");
    storeInstance("W010", 'C', "THIRD EMPLOYER");
    TestScreen w2("W2", "W010", W2Fields, 3, testW2Handler);
    startOn(w2);
    // The first existing instance is taken by itself; F2 asks again and the
    // queued F2 reaches the prompt, which opens the list.
    headlessCheck([] { EXPECT_EQ(ScreenKey[5], 'A'); });
    headlessKey(K_F2);
    headlessCheck([] {
        EXPECT_NE(headlessScreen().find("A tax return may have more than one instance of this form."), std::string::npos) << headlessScreen();
        EXPECT_NE(headlessScreen().find("Type a letter to select an existing form or to add a new one."), std::string::npos);
        EXPECT_EQ(headlessRow(InstanceListWindow.boxTop + 1).substr(InstanceListWindow.boxLeft + 1, 14), "Letter  Name  ");
        EXPECT_EQ(listLine(0), "->A  FIRST EMPLOYER INC");
        EXPECT_EQ(listLine(1), "  C  THIRD EMPLOYER");
        EXPECT_EQ(listLine(2), "");
        EXPECT_EQ(ListLastIndex, 1);
    });
    headlessKeys({K_DOWN, K_ENTER});
    headlessCheck([] {
        EXPECT_EQ(ScreenKey[5], 'C');
        EXPECT_EQ(CurrentSelector, 'C');
        EXPECT_EQ(headlessRowTrim(6).substr(10), "THIRD EMPLOYER");
        EXPECT_EQ(headlessRowTrim(4).substr(10), "C");
        EXPECT_EQ(headlessScreen().find("A tax return may have more"), std::string::npos) << "help closed";
    });
    run();
}

TEST_F(Instances, TypingALetterThatDoesNotExistOpensABlankInstanceStoredOnlyWhenSomethingIsEntered) {
    openReturnNamed("INST");
    storeInstance("W010", 'A', "FIRST");
    TestScreen w2("W2", "W010", W2Fields, 3, testW2Handler);
    startOn(w2);
    headlessKey(K_F2);  // from A to the prompt
    headlessKey(K_ESC); // out of the list: the prompt asks again
    headlessCheck([] {
        EXPECT_EQ(headlessScreen().find("Letter  Name"), std::string::npos);
        EXPECT_NE(headlessScreen().find("or press F2 for lookup."), std::string::npos);
    });
    headlessType("b\n");  // upper-cased as typed
    headlessCheck([] {
        EXPECT_EQ(ScreenKey[5], 'B');
        EXPECT_FALSE(MainRecord.exists);
        EXPECT_EQ(MainRecord.strings[0], 'B');  // the selector in text position 1
        EXPECT_EQ(MainRecord.numbers[5], 0);
        EXPECT_EQ(headlessRowTrim(4).substr(10), "B");
        EXPECT_EQ(headlessRowTrim(6).size(), 0u) << "a blank instance";
        EXPECT_EQ(SkipLeading, 1);
        EXPECT_EQ(NoRecalcField, 1);
    });
    headlessKey(K_PGDN);  // leaving with nothing entered stores nothing
    headlessCheck([] { EXPECT_EQ(selectorsOf("W010"), "A"); });
    run();
    EXPECT_EQ(selectorsOf("W010"), "A");
}

TEST_F(Instances, EnteringIntoANewInstanceStoresIt) {
    openReturnNamed("INST");
    TestScreen w2("W2", "W010", W2Fields, 3, testW2Handler);
    startOn(w2);
    headlessType("d\n");  // no instance yet: the prompt comes at once
    headlessType("NEW EMPLOYER\n");
    headlessKey(K_PGDN);
    run();
    EXPECT_EQ(selectorsOf("W010"), "D");
    GetRec(&MainRecord, "W010 D");
    EXPECT_EQ(std::string(MainRecord.strings, 1), "D");
    EXPECT_EQ(std::string(MainRecord.strings + 70, 12), "NEW EMPLOYER");
}

namespace {
struct PromptCase {
    const char *name;
    bool person;        // the T/S screen
    const char *typed;  // then ENTER
    const char *error;  // null: accepted
    char selector;
};
}  // namespace

TEST_F(Instances, ThePromptAcceptsOnlyItsSelectors) {
    const PromptCase table[] = {
        {"letter_form_refuses_a_digit", false, "5", "MUST BE A LETTER", 0},
        {"letter_form_refuses_nothing_typed", false, "", "MUST BE A LETTER", 0},
        {"letter_form_takes_lower_case", false, "q", nullptr, 'Q'},
        {"person_form_refuses_x", true, "x", "MUST BE T OR S", 0},
        {"person_form_refuses_a", true, "A", "MUST BE T OR S", 0},
        {"person_form_takes_lower_t", true, "t", nullptr, 'T'},
        {"person_form_takes_s", true, "S", nullptr, 'S'},
    };
    openReturnNamed("PROMPT");
    TestScreen w2("W2", "W010", W2Fields, 3, testW2Handler);
    TestScreen se("SE", "S010", PersonFields, 2, testPersonHandler);
    for (const PromptCase &c : table) {
        SCOPED_TRACE(c.name);
        startOn(c.person ? se : w2);
        ScreenTable[c.person ? se.row : w2.row].lastSelector = 0;
        std::string seen;
        headlessType(std::string(c.typed) + "\n");
        if (c.error) {
            headlessCheck([&] { seen = boxText(); });
            headlessKey(K_ESC);
            headlessCheck([] {
                EXPECT_EQ(ScreenKey[5], ' ');
                EXPECT_NE(headlessScreen().find("or press F2 for lookup."), std::string::npos) << "asked again";
            });
        } else {
            headlessCheck([&] { EXPECT_EQ(ScreenKey[5], c.selector); });
        }
        run();
        if (c.error) {
            EXPECT_NE(seen.find(c.error), std::string::npos) << seen;
        }
        headlessReset();
    }
}

TEST_F(Instances, ThePersonFormsListShowsTheLettersOnly) {
    openReturnNamed("PERSON");
    storeInstance("S010", 'S', "NOT A NAME FIELD");
    storeInstance("S010", 'T', "NOT A NAME FIELD");
    TestScreen w2("W2", "W010", W2Fields, 3, testW2Handler);
    TestScreen se("SE", "S010", PersonFields, 2, testPersonHandler);
    setInstanceNameField(71, 35);  // left by another form: the T/S prompt switches it off
    startOn(se);
    headlessCheck([] { EXPECT_EQ(ScreenKey[5], 'T'); });  // the taxpayer's copy first
    headlessKey(K_F2);
    headlessCheck([] {
        EXPECT_EQ(listLine(0), "->S");
        EXPECT_EQ(listLine(1), "  T");
    });
    headlessKey(K_ENTER);
    headlessCheck([] { EXPECT_EQ(ScreenKey[5], 'S'); });
    run();
}

TEST_F(Instances, AnEmptyListSaysSoAndEnterWithNothingTypedAsksAgain) {
    openReturnNamed("EMPTY");
    TestScreen w2("W2", "W010", W2Fields, 3, testW2Handler);
    startOn(w2);
    headlessKey(K_F2);
    headlessCheck([] {
        const ListWindow &w = InstanceListWindow;
        std::string middle = headlessRow(w.listTop + 3);
        EXPECT_NE(middle.find("*** No Instances of this Screen on File ***"), std::string::npos) << headlessScreen();
        EXPECT_EQ(ListLastIndex, -1);
    });
    std::string seen;
    headlessKey(K_ENTER);
    headlessCheck([&] { seen = boxText(); });
    headlessKey(K_ESC);
    headlessKey(K_F2);
    headlessType("e\n");  // a letter typed into the list's input
    headlessCheck([] { EXPECT_EQ(ScreenKey[5], 'E'); });
    run();
    EXPECT_NE(seen.find("MUST BE A LETTER"), std::string::npos) << seen;
}

TEST_F(Instances, AnotherInstanceOnASingleInstanceScreenRefusesAndOnAMultiInstanceScreenAsksAgain) {
    openReturnNamed("ANOTHER");
    storeInstance("W010", 'A', "FIRST");
    goTo("E");
    int eRow = CurrentScreen;
    std::string seen;
    headlessKeys({altKey('G'), 'A'});
    headlessCheck([&] { seen = boxText(); });
    headlessKey(K_ESC);
    headlessCheck([eRow] { EXPECT_EQ(CurrentScreen, eRow); });
    run();
    EXPECT_NE(seen.find("THERE MAY BE ONLY ONE INSTANCE OF THIS FORM"), std::string::npos) << seen;

    headlessReset();
    TestScreen w2("W2", "W010", W2Fields, 3, testW2Handler);
    startOn(w2);
    headlessCheck([] { EXPECT_EQ(ScreenKey[5], 'A'); });
    headlessKeys({altKey('G'), 'A'});
    headlessCheck([] {
        EXPECT_EQ(listLine(0), "->A  FIRST");
        EXPECT_EQ(CurrentSelector, ' ');
    });
    headlessType("c\n");
    headlessCheck([] { EXPECT_EQ(ScreenKey[5], 'C'); });
    run();
}

TEST_F(Instances, ATwentySeventhSelectorIsReportedAndLeftOut) {
    openReturnNamed("MANY");
    FileSyncEnabled = false;
    for (char c = 'A'; c <= 'Z'; c++) storeInstance("W010", c, "EMPLOYER");
    storeInstance("W010", '9', "ODD ONE");
    FileSyncEnabled = true;
    TestScreen w2("W2", "W010", W2Fields, 3, testW2Handler);
    startOn(w2);
    // Choosing the first instance by itself meets the limit already.
    std::vector<std::string> seen;
    headlessCheck([&] { seen.push_back(boxText()); });
    headlessKey(K_ESC);
    headlessKey(K_F2);
    headlessCheck([&] { seen.push_back(boxText()); });
    headlessKey(K_ESC);
    headlessCheck([] {
        EXPECT_EQ(ListLastIndex, 25);
        EXPECT_EQ(listLine(0), "->9  ODD ONE");
    });
    headlessKey(K_END);
    headlessCheck([] { EXPECT_EQ(listLine(4), "->Y  EMPLOYER"); });
    run();
    ASSERT_EQ(seen.size(), 2u);
    for (const std::string &s : seen) EXPECT_NE(s.find("TOO MANY SELECTORS"), std::string::npos) << s;
}

namespace {
long Reads;
int countReads(FileOp op, bool after, size_t *) {
    if (op == FOP_READ && !after) Reads++;
    return 0;
}
}  // namespace

TEST_F(Instances, TheListReadsAnInstanceOnlyWhenItsRowIsNotAmongTheLastFiveDrawn) {
    openReturnNamed("CACHE");
    for (char c = 'A'; c <= 'H'; c++) storeInstance("W010", c, "EMPLOYER");
    TestScreen w2("W2", "W010", W2Fields, 3, testW2Handler);
    startOn(w2);
    long atOpen = 0, withinPage = 0, scrolled = 0, backWithin = 0, scrolledBack = 0;
    headlessCheck([] {
        Reads = 0;
        FileFaultHook = countReads;
    });
    headlessKey(K_F2);
    headlessCheck([&] {
        atOpen = Reads;
        Reads = 0;
    });
    headlessKeys({K_DOWN, K_DOWN, K_DOWN, K_DOWN});
    headlessCheck([&] {
        withinPage = Reads;
        Reads = 0;
    });
    headlessKey(K_DOWN);  // row F scrolls in
    headlessCheck([&] {
        scrolled = Reads;
        Reads = 0;
        EXPECT_EQ(listLine(4), "->F  EMPLOYER");
    });
    headlessKeys({K_UP, K_UP, K_UP, K_UP});
    headlessCheck([&] {
        backWithin = Reads;
        Reads = 0;
    });
    headlessKey(K_UP);  // row A again: it was the one left out of the cache
    headlessCheck([&] {
        scrolledBack = Reads;
        FileFaultHook = nullptr;
        EXPECT_EQ(listLine(0), "->A  EMPLOYER");
    });
    run();
    FileFaultHook = nullptr;
    EXPECT_GE(atOpen, 5);
    EXPECT_EQ(withinPage, 0);
    EXPECT_GE(scrolled, 1);
    EXPECT_LE(scrolled, atOpen / 5);
    EXPECT_EQ(backWithin, 0);
    EXPECT_GE(scrolledBack, 1);
}
