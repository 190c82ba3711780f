#include "tests/harness.h"

TEST_F(Headless, PutStringShowsOnTheFrame) {
    setCursor(3, 4);
    putString("HELLO");
    flush();
    EXPECT_EQ(row(4), "   HELLO");
}
