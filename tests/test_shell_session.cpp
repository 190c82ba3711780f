// The screen loop driven through whole sessions: walking the table, the
// BACK and recent-screen memories, leaving refused by a handler, erasing.
#include <cstring>

#include "screens/fields.h"
#include "tests/session.h"

TEST_F(Session, PageDownAndUpWalkEveryRowAndStopSilentlyAtBothEnds) {
    // The first data screen without a return shows the message once (ESC
    // closes it); after that every row is shown as it stands.
    int seen[ScreenCount] = {};
    for (int i = 0; i < LastScreen; i++) {
        headlessCheck([&] { seen[CurrentScreen]++; });
        if (i == 10) headlessKey(K_ESC);  // the W2 screen's message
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
