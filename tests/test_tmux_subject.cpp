// The subject index in the real program in a real terminal (tmux): F8 from a
// data screen, "div" typed, ENTER reaches the dividends screen.
#include "tests/tmux_fixture.h"

TEST_F(TmuxTest, TheSubjectIndexFromADataScreenReachesTheDividends) {
    start();
    ASSERT_TRUE(waitFor("1993 v2.0"));
    ASSERT_NO_FATAL_FAILURE(createReturn("INDEXRET"));
    entries({"PAT LEE", "123-45-6789", "", "", "", "", "", "PAT LEE", "", "", "", "1"});
    keys("NPage");  // the exemptions screen
    ASSERT_TRUE(waitFor("Exemptions")) << screen();
    keys("F8");
    ASSERT_TRUE(waitFor("Search key and/or Enter key:")) << screen();
    keys("d");
    keys("i");
    keys("v");
    ASSERT_TRUE(waitFor("Search key and/or Enter key:  DIV")) << screen();
    ASSERT_TRUE(waitFor("->Sch B")) << screen();
    keys("Enter");
    ASSERT_TRUE(waitFor("Part II")) << screen();  // Schedule B, the dividends
    EXPECT_EQ(screen().find("Subject Index"), std::string::npos) << screen();
    ASSERT_NO_FATAL_FAILURE(exitProgram());
}
