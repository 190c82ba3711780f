// The screen loop driven through whole sessions: walking the table, the
// BACK and recent-screen memories, leaving refused by a handler, erasing.
#include <cstring>

#include "calc/lines.h"
#include "screens/fields.h"
#include "tests/session.h"

TEST_F(Session, PageDownAndUpWalkEveryRowAndStopSilentlyAtBothEnds) {
    // The first data screen without a return shows the return list and,
    // when that is left with ESC, the message once (ESC closes it); after
    // that every row is shown as it stands.
    int seen[ScreenCount] = {};
    for (int i = 0; i < LastScreen; i++) {
        headlessCheck([&] { seen[CurrentScreen]++; });
        if (i == 10) headlessKeys({K_ESC, K_ESC});  // the W2 screen: the return list, then its message
        headlessKey(K_PGDN);
    }
    headlessCheck([&] {
        seen[CurrentScreen]++;
        EXPECT_EQ(CurrentScreen, LastScreen);
        EXPECT_NE(row(14).find("Exit to Operating System"), std::string::npos);
    });
    headlessKey('n');  // the exit screen asks; No stays there
    int beepsAtEnd = -1;
    headlessCheck([&] { beepsAtEnd = headlessBeeps(); });
    headlessKeys({K_PGDN, K_PGDN});
    headlessCheck([&] {
        EXPECT_EQ(CurrentScreen, LastScreen);
        EXPECT_EQ(headlessBeeps(), beepsAtEnd);
    });
    for (int i = 0; i < ScreenCount + 2; i++) headlessKey(K_PGUP);
    headlessCheck([&] {
        EXPECT_EQ(CurrentScreen, 0);
        EXPECT_EQ(headlessBeeps(), beepsAtEnd);
    });
    run();
    for (int i = 0; i < ScreenCount; i++) EXPECT_GT(seen[i], 0) << ScreenTable[i].name;
    EXPECT_EQ(beepsAtEnd, 1);  // only the no-return message beeped
    EXPECT_EQ(CurrentScreen, 0);
    EXPECT_EQ(exitCode, -1);
}

namespace {

// A handler for one row of the table while a test runs.
struct BoundHandler {
    int row;
    HandlerFn saved;
    BoundHandler(const char *name, HandlerFn fn) {
        int16_t keep = CurrentScreen;
        EXPECT_TRUE(findScreen(name));
        row = CurrentScreen;
        CurrentScreen = keep;
        saved = ScreenTable[row].handler;
        ScreenTable[row].handler = fn;
    }
    ~BoundHandler() { ScreenTable[row].handler = saved; }
};

int Events[32];
uint16_t refuseToLeave(TaxReturn &, uint16_t ev) {
    if (ev < 32) Events[ev]++;
    if (ev == EV_MAY_LEAVE) {
        strcpy(ErrorText, "COMPLETE THIS SCREEN FIRST");
        return 0;
    }
    return 1;
}

// Stores a record with one non-zero slot under the row's record name.
void storeRecordFor(const char *screen) {
    int16_t keep = CurrentScreen;
    ASSERT_TRUE(findScreen(screen));
    char key[7];
    memcpy(key, ScreenTable[CurrentScreen].image + 1, 5);
    key[5] = ' ';
    key[6] = 0;
    CurrentScreen = keep;
    GetRec(&MainRecord, key);
    MainRecord.numbers[3] = 42;
    PutRec(&MainRecord, 1);
}

}  // namespace

TEST_F(Session, BackAlternatesBetweenTheLastTwoDataScreens) {
    openNewReturn("BACKTEST");
    headlessKey(K_F9);  // right after the return is opened: a beep only
    headlessCheck([] {
        EXPECT_EQ(CurrentScreen, 0);
        EXPECT_EQ(headlessBeeps(), 1);
    });
    headlessKeys({altKey('R'), 'G'});  // fo|Rms > 6251
    headlessCheck([] { EXPECT_STREQ(ScreenTable[CurrentScreen].name, "6251 "); });
    headlessKey(K_F9);  // after the first data screen BACK shows it again
    headlessCheck([] { EXPECT_STREQ(ScreenTable[CurrentScreen].name, "6251 "); });
    headlessKey(K_PGDN);
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "6251B");
        EXPECT_NE(row(23).find("F9=BACK"), std::string::npos);
    });
    headlessKey(K_F9);
    headlessCheck([] { EXPECT_STREQ(ScreenTable[CurrentScreen].name, "6251 "); });
    headlessKey(K_F9);
    headlessCheck([] { EXPECT_STREQ(ScreenTable[CurrentScreen].name, "6251B"); });
    run();
    EXPECT_EQ(headlessBeeps(), 1);
}

TEST_F(Headless, TheTwentySixthVisitReplacesTheLeastRecent) {
    clearRecent();
    ScreenKey[5] = ' ';
    for (int i = 0; i < RecentLimit; i++) {
        CurrentScreen = static_cast<int16_t>(30 + i);
        noteRecentVisit(static_cast<int16_t>(i + 1));
    }
    EXPECT_EQ(RecentCount, RecentLimit);
    CurrentScreen = 30;  // revisit the oldest: now the most recent
    noteRecentVisit(7);
    CurrentScreen = 90;  // new: replaces screen 31, now the least recent
    noteRecentVisit(5);
    EXPECT_EQ(RecentCount, RecentLimit);
    CurrentScreen = 31;
    EXPECT_EQ(recentField(), 0);
    CurrentScreen = 30;
    EXPECT_EQ(recentField(), 7);
    CurrentScreen = 90;
    EXPECT_EQ(recentField(), 5);
    ScreenKey[5] = 'B';  // another instance of the same screen is another entry
    EXPECT_EQ(recentField(), 0);
    // Ages stay a permutation of 0..24.
    bool ages[RecentLimit] = {};
    for (int i = 0; i < RecentCount; i++) ages[RecentScreens[i].age] = true;
    for (bool a : ages) EXPECT_TRUE(a);
}

TEST_F(Session, RefusedLeavingKeepsTheUserOnTheScreen) {
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "stored record" : "new record");
        headlessReset();
        closeReturn();
        openNewReturn(exists ? "LEAVE2" : "LEAVE1");
        if (exists) storeRecordFor("6251");
        BoundHandler bound("6251", refuseToLeave);
        memset(Events, 0, sizeof Events);
        goTo("6251");
        const uint16_t leavingKeys[] = {K_PGUP, K_PGDN, K_F4, K_F8, K_F9, K_F10, altKey('F')};
        for (uint16_t k : leavingKeys) {
            headlessKey(k);
            headlessCheck([exists] {
                EXPECT_NE(row(11).find("COMPLETE THIS SCREEN FIRST"), std::string::npos);
                bool hint = headlessScreen().find("press F3 to erase") != std::string::npos;
                EXPECT_EQ(hint, !exists);
                EXPECT_STREQ(ScreenTable[CurrentScreen].name, "6251 ");
            });
            headlessKey(K_ESC);
        }
        headlessCheck([] {
            EXPECT_STREQ(ScreenTable[CurrentScreen].name, "6251 ");
            EXPECT_EQ(headlessScreen().find("press F3 to erase"), std::string::npos);  // closed with the error
        });
        run();
        EXPECT_EQ(Events[EV_MAY_LEAVE], 7);
        EXPECT_EQ(Events[EV_SHOULD_SAVE], 0);
    }
}

TEST_F(Session, EraseAcceptsYesTypedInLowerCase) {
    openNewReturn("ERASE");
    storeRecordFor("6251");
    goTo("6251");
    headlessCheck([] { EXPECT_EQ(row(1).substr(68, 1), "R"); });
    headlessKey(K_F3);
    headlessCheck([] { EXPECT_NE(row(20).find("ERASE ALL OF FORM 6251?  IF SURE TYPE \"YES\":"), std::string::npos); });
    headlessType("yes\n");
    headlessCheck([] {
        EXPECT_STREQ(ScreenTable[CurrentScreen].name, "6251 ");
        EXPECT_EQ(headlessRow(1).substr(68, 2), "  ");  // no record any more
    });
    run();
    char found[32];
    listSelectors(found, "6251A");
    EXPECT_STREQ(found, "");
    EXPECT_EQ(ReturnStatus[1], 'C');  // erasing a stored record needs a new calculation
}

namespace {

uint16_t severalInstances(TaxReturn &, uint16_t ev) { return ev == EV_OPEN ? 2 : 1; }

void storeInstance(const char *name5, char selector) {
    char key[7];
    snprintf(key, sizeof key, "%-5.5s%c", name5, selector);
    GetRec(&MainRecord, key);
    MainRecord.numbers[1] = 1;
    PutRec(&MainRecord, 1);
}

}  // namespace

TEST_F(Session, ExistingInstancePrefersTheTaxpayersOnAPerPersonScreen) {
    openNewReturn("INST");
    storeInstance("4137A", 'S');
    storeInstance("4137A", 'T');
    BoundHandler bound("4137", severalInstances);
    int row4137 = bound.row;
    const char *firstLine = "There can be more than one instance of this form.  The first";
    for (int visit = 0; visit < 3; visit++) {
        SCOPED_TRACE(visit);
        headlessCheck([row4137] {
            CurrentScreen = static_cast<int16_t>(row4137);
            ScreenTable[row4137].lastSelector = 0;  // as if never used: the first existing one is taken
            CurrentSelector = ' ';
        });
        headlessKey(altKey('R'));
        headlessKey('E');  // fo|Rms > 4137
        headlessCheck([visit, firstLine] {
            EXPECT_EQ(ScreenKey[5], 'T');
            EXPECT_EQ(CurrentSelector, 'T');
            bool hint = headlessScreen().find(firstLine) != std::string::npos;
            EXPECT_EQ(hint, visit < 2) << headlessScreen();
        });
        headlessKey(K_PGUP);
    }
    run();
    EXPECT_EQ(HintQuota[1], 0);
}

namespace {

// A small data screen for record "6251A": an entered amount and a computed one.
const uint8_t DoublerImage[] = {2, '6', '2', '5', '1', 'A', ' ', 0, 0xFE, 0xFF};
const FieldDesc DoublerFields[] = {
    makeFieldDesc(40, 5, 0, 1, false, 1, 9, true),
    makeFieldDesc(40, 6, 0, 2, false, 1, 9, false),
};
int Recalcs;
uint16_t doubler(TaxReturn &, uint16_t ev) {
    if (ev == EV_RECALC) {
        Recalcs++;
        CurrentRecord->numbers[2] = CurrentRecord->numbers[1] * 2;
    }
    return 1;
}

struct DoublerScreen : BoundHandler {
    BoundHandler next{"6251B", doubler};  // the screen after it edits the same record
    const uint8_t *image;
    const FieldDesc *fields;
    uint16_t size;
    DoublerScreen() : BoundHandler("6251", doubler) {
        ScreenEntry &e = ScreenTable[row];
        image = e.image;
        fields = e.fields;
        size = e.imageSize;
        e.image = DoublerImage;
        e.fields = DoublerFields;
        e.imageSize = sizeof DoublerImage;
    }
    ~DoublerScreen() {
        ScreenEntry &e = ScreenTable[row];
        e.image = image;
        e.fields = fields;
        e.imageSize = size;
    }
};

}  // namespace

TEST_F(Session, AnEntryRecalculatesRedrawsAndIsSavedOnLeaving) {
    openNewReturn("DOUBLE");
    DoublerScreen screen;
    goTo("6251");
    Recalcs = 0;
    headlessCheck([] {
        EXPECT_EQ(headlessRow(5).substr(40, 10), "          ");  // being edited: a zero shows as blanks
        EXPECT_EQ(headlessRow(6).substr(40, 10), "        0 ");
        EXPECT_EQ(headlessRow(1).substr(68, 2), "  ");
        EXPECT_EQ(Recalcs, 1);  // once at opening
    });
    headlessType("21\n");
    headlessCheck([] {
        EXPECT_EQ(headlessRow(6).substr(40, 10), "       42 ");  // the computed line is redrawn at once
        EXPECT_EQ(headlessRow(1).substr(68, 2), "M ");
        EXPECT_EQ(ReturnStatus[1], 'C');
        EXPECT_EQ(Recalcs, 2);
    });
    headlessKey(K_ENTER);  // ENTER without typing changes nothing
    headlessCheck([] { EXPECT_EQ(Recalcs, 2); });
    headlessKey(K_PGDN);  // leaving writes the record
    headlessKey(K_PGUP);
    headlessCheck([] {
        EXPECT_EQ(headlessRow(1).substr(68, 2), "R ");
        EXPECT_EQ(headlessRow(5).substr(40, 10), "       21 ");
        EXPECT_EQ(headlessRow(6).substr(40, 10), "       42 ");
    });
    run();
    GetRec(&SecondRecord, "6251A");
    EXPECT_EQ(SecondRecord.numbers[1], 21);
    EXPECT_EQ(SecondRecord.numbers[2], 42);
}

TEST_F(Session, StoredValuesChangedByTheOpeningRecalculationMarkTheRecordModified) {
    openNewReturn("STALE");
    GetRec(&MainRecord, "6251A");
    MainRecord.numbers[1] = 5;  // its computed line was never stored
    PutRec(&MainRecord, 1);
    DoublerScreen screen;
    goTo("6251");
    headlessCheck([] {
        EXPECT_EQ(headlessRow(1).substr(68, 2), "RM");
        EXPECT_EQ(headlessRow(6).substr(40, 10), "       10 ");
    });
    headlessKey(K_PGDN);
    run();
    GetRec(&SecondRecord, "6251A");
    EXPECT_EQ(SecondRecord.numbers[2], 10);
}

// The instance hint box of W-2 stands over the lower lines of the form; when
// the cursor starts in one of them (state income tax, on row 19) the box
// moves up, so that the field being edited keeps off it and the box keeps
// its frame whole.
TEST_F(Session, TheInstanceHintKeepsOffTheFieldBeingEdited) {
    openNewReturn("HINT");
    storeInstance("W010 ", 'A');
    ASSERT_TRUE(findScreen("W2"));
    int w2 = CurrentScreen;
    struct Case {
        const char *name;
        int startAfter;  // the cursor starts in the next input field
        int fieldRow;
    } cases[] = {{"first_field", 0, 0}, {"state_income_tax", 20, 19}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HintQuota[0] = 2;
        CurrentScreen = static_cast<int16_t>(w2);
        ScreenTable[w2].lastSelector = 'A';  // the latest one accessed: the hint
        CurrentSelector = ' ';
        SubjectIndexField = static_cast<int16_t>(c.startAfter);
        headlessCheck([c] {
            // The hint's frame: its first line, then the right border on every row.
            int top = -1;
            for (int r = 0; r < 24 && top < 0; r++)
                if (headlessRow(r).find("There can be more than one instance") != std::string::npos) top = r - 1;
            ASSERT_GE(top, 0) << headlessScreen();
            int right = 79;
            while (right > 0 && headlessChar(right, top) != 0xBF) right--;
            ASSERT_GT(right, 40) << headlessRow(top);
            for (int r = top + 1; r <= top + 2; r++) EXPECT_EQ(headlessChar(right, r), 0xB3) << headlessRow(r);
            EXPECT_EQ(headlessChar(right, top + 3), 0xD9) << headlessRow(top + 3);
            decodeField(CursorField);
            if (c.fieldRow) EXPECT_EQ(DecodedField.row, c.fieldRow);
            EXPECT_TRUE(DecodedField.row < top || DecodedField.row > top + 3) << "the field stands clear of the box";
        });
        run();
    }
}
