// Storage in the real program (tmux): a file-size limit while saving and
// while printing ends in the program's messages instead of a silent kill by
// SIGXFSZ, and the return stays whole; two copies of the program work in one
// directory (returns of 256-byte blocks from 1).
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

#include "storage/blockfile.h"
#include "storage/journal.h"
#include "storage/records.h"
#include "tests/storage_check.h"
#include "tests/tmux_fixture.h"

namespace {

class TmuxStorage : public TmuxTest {
  protected:
    std::string path(const std::string &name) { return dir + "/" + name; }
    static std::vector<uint8_t> bytesOf(const std::string &s) { return std::vector<uint8_t>(s.begin(), s.end()); }

    // A return typed in through the program: the taxpayer screen and 6a.
    void enterReturn(const char *name) {
        start(80, 25);
        ASSERT_TRUE(waitFor("1993 v2.0")) << screen();
        ASSERT_NO_FATAL_FAILURE(createReturn(name, "Tax return file name"));
        entries({"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL", "N", "", "PAT LEE", "CLERK", "", "",
                 "1"});
        keys("NPage");
        type("Y");  // 6a
        keys("M-f");
        keys("x");
        ASSERT_TRUE(waitExit()) << screen();
        ASSERT_EQ(exitCode(), 0);
    }

    // Opens the return of the last run again, as the next run would: a
    // journal left beside it is rolled back. False when it cannot be opened.
    bool openedAgain(const std::string &file) {
        int isOpen = 0;
        StorageError e = recOpen(file.c_str(), 0, &isOpen);
        if (e) ADD_FAILURE() << e.text;
        return !e && isOpen;
    }
};

}  // namespace

// Saving past a file-size limit killed the program by SIGXFSZ, with no
// message and the user's last entry lost without a word.
TEST_F(TmuxStorage, FileSizeLimitWhileSavingKeepsTheReturnWhole) {
    enterReturn("LIMIT");
    std::string file = path("LIMIT.T93");
    // Supplemental schedules (records the save below does not touch) make
    // the file a whole number of 512-byte units, the limit's unit in this
    // shell: the return fits, and the next new block does not.
    ASSERT_TRUE(openedAgain(file));
    for (char c = 'A'; (recNextBlock() - 1) % 2 != 0; c++) {
        char key[7] = "W090  ";
        key[5] = c;
        int found;
        ASSERT_FALSE(recordGet(&MainRecord, key, &found));
        MainRecord.numbers[0] = 1;
        MainRecord.modified = 1;
        ASSERT_FALSE(recordPut(&MainRecord, 0));
    }
    int units = (recNextBlock() - 1) / 2;
    recClose();
    std::vector<uint8_t> before = bytesOf(readBytes(file));

    restart();
    start(80, 25, "", "", "ulimit -f " + std::to_string(units));
    ASSERT_TRUE(waitFor("1993 v2.0"));
    keys("M-f");
    keys("a");
    ASSERT_TRUE(waitFor("LIMIT")) << screen();
    keys("Enter");
    ASSERT_TRUE(waitFor("PAT LEE")) << screen();
    // A new W-2 needs a new block.
    ASSERT_NO_FATAL_FAILURE(firstW2({"T", "", "", "ACME CORP", "", "25000.00"}));
    keys("NPage");
    ASSERT_TRUE(waitFor("File I/O error 12")) << screen();
    // The limit is named, and the return said to be unchanged; no word of
    // damage, power loss or a fresh installation.
    std::string s = screen();
    EXPECT_NE(s.find("The file size limit stops the return from growing"), std::string::npos) << s;
    EXPECT_NE(s.find("the return is unchanged"), std::string::npos) << s;
    EXPECT_EQ(s.find("In order to prevent incorrect results"), std::string::npos) << s;
    EXPECT_EQ(s.find("fresh installation"), std::string::npos) << s;
    keys("Escape");
    ASSERT_TRUE(waitExit()) << screen();
    EXPECT_EQ(exitCode(), 1) << "the orderly end after the message, not a signal";
    expectTerminalRestored();

    ASSERT_TRUE(openedAgain(file));
    recClose();
    std::vector<uint8_t> after = bytesOf(readBytes(file));
    EXPECT_TRUE(storagecheck::structureSound(after));
    EXPECT_EQ(after, before) << "the return as it was before the save that did not fit";
    EXPECT_FALSE(exists(journalPath(file.c_str())));
}

// Printing to a file past the limit killed the program the same way.
TEST_F(TmuxStorage, FileSizeLimitWhilePrintingShowsTheMessage) {
    start(80, 25, "", "", "ulimit -f 8");
    ASSERT_TRUE(waitFor("1993 v2.0"));
    keys("M-p");
    keys("m");  // Print > Print Manual: far more than 4,096 bytes
    ASSERT_TRUE(waitFor("File-Overwrite")) << screen();
    keys("o");
    ASSERT_TRUE(waitFor("FILE NAME")) << screen();
    type("MANUAL.TXT");
    ASSERT_TRUE(waitFor("CAN'T WRITE PRINT FILE \"MANUAL.TXT\": FILE TOO LARGE")) << screen();
    keys("Escape");
    ASSERT_TRUE(waitFor("F10=MENU")) << screen();
    EXPECT_LE(readBytes(path("MANUAL.TXT")).size(), 8u * 512);
    keys("M-f");
    keys("x");
    ASSERT_TRUE(waitExit()) << screen();
    EXPECT_EQ(exitCode(), 0) << "the program went on after the message";
}

// A second copy in the same directory refused to start: the preparer file
// was locked for the whole session. Now both start; each works on its own
// return, the second is refused the first one's with the message it had.
TEST_F(TmuxStorage, TwoCopiesInOneDirectory) {
    // The second copy runs in a second session "u" of the same tmux server.
    auto startSecond = [&] {
        std::string script = "cd " + dir + " && TERM=xterm-256color " + ORVATA_BINARY + "; echo \\$? > code2; sleep 120";
        tmux("new-session -d -s u -x 80 -y 25 \"sh -c '" + script + "'\"");
    };
    // "=u:" names the session u exactly: a bare name may also match a
    // window of the other session.
    auto screen2 = [&] { return tmux("capture-pane -p -t '=u:'"); };
    // Waits by the clock for the second copy's screen to show (or, with
    // shown false, to no longer show) text.
    auto waitFor2 = [&](const std::string &text, bool shown = true) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if ((screen2().find(text) != std::string::npos) == shown) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    auto keys2 = [&](const std::string &k) { tmux("send-keys -t '=u:' " + k); };
    auto type2 = [&](const std::string &text) {
        if (!text.empty()) tmux("send-keys -t '=u:' -l '" + text + "'");
        keys2("Enter");
    };
    const std::vector<const char *> taxpayer = {"", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL", "N", "",
                                                "",  "CLERK",       "",          "", "1"};
    auto fillTaxpayer = [&](const std::function<void(const std::string &)> &typeIt, const std::string &name) {
        for (size_t i = 0; i < taxpayer.size(); i++) typeIt(i == 0 || i == 7 ? name : taxpayer[i]);
    };

    start(80, 25);
    ASSERT_TRUE(waitFor("1993 v2.0")) << screen();
    startSecond();
    ASSERT_TRUE(waitFor2("1993 v2.0")) << screen2();
    EXPECT_EQ(screen2().find("IN USE BY ANOTHER COPY"), std::string::npos);

    // The first copy makes ONE and stays on it.
    ASSERT_NO_FATAL_FAILURE(createReturn("ONE", "Tax return file name"));
    fillTaxpayer([&](const std::string &t) { type(t); }, "FIRST COPY");
    keys("NPage");  // leaving the taxpayer screen saves the header
    ASSERT_TRUE(waitForFile("ONE.T93", "FIRST COPY")) << screen();
    ASSERT_TRUE(waitFor("Yourself. If your parent")) << screen();  // on the next screen

    // The second copy is refused ONE, then makes TWO.
    keys2("M-f");
    keys2("a");
    ASSERT_TRUE(waitFor2("ONE")) << screen2();
    type2("ONE");
    ASSERT_TRUE(waitFor2("File \"ONE.T93\" is in use by another program")) << screen2() << "\nthe first copy:\n"
                                                                           << screen();
    keys2("Escape");
    // The box gone, the ESC was taken alone: a key sent sooner could make
    // it the start of an Alt key on a slow machine.
    ASSERT_TRUE(waitFor2("is in use by another program", false)) << screen2();
    keys2("C-u");  // clear the typed name
    type2("TWO");
    ASSERT_TRUE(waitFor2("not found, create it")) << screen2();
    keys2("y");
    ASSERT_TRUE(waitFor2("Filing Status")) << screen2();
    fillTaxpayer(type2, "SECOND COPY");
    keys2("NPage");
    type2("Y");  // 6a on the next screen
    keys2("NPage");

    // Both save once more and end.
    type("Y");
    keys("NPage");
    ASSERT_NO_FATAL_FAILURE(exitProgram());
    keys2("M-f");
    keys2("x");
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         readBytes(dir + "/code2").empty() && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(readBytes(dir + "/code2"), "0\n") << screen2();

    for (const char *name : {"ONE.T93", "TWO.T93"}) {
        SCOPED_TRACE(name);
        std::string file = path(name);
        std::vector<uint8_t> bytes = bytesOf(readBytes(file));
        EXPECT_TRUE(storagecheck::structureSound(bytes));
        ASSERT_TRUE(openedAgain(file));
        int found = 0;
        ASSERT_FALSE(recordGet(&HeaderRecord, "0010", &found));
        EXPECT_EQ(found, 1);
        EXPECT_EQ(std::string(HeaderRecord.strings + 30, 11), std::string(name[0] == 'O' ? "FIRST COPY " : "SECOND COPY"));
        ASSERT_FALSE(recordGet(&MainRecord, "1040A", &found));
        EXPECT_EQ(found, 1) << "Form 1040 page 1 saved";
        EXPECT_EQ(MainRecord.strings[0], 'Y');
        recClose();
        EXPECT_FALSE(exists(file + "-journal"));
    }
}

// With the shell's "ulimit -c unlimited", a SIGABRT while the order blank
// held a card number left a core file of 1.2 MB beside the returns, with
// the number in it. The program now forbids core dumps for its whole run.
TEST_F(TmuxStorage, NoCoreDumpHoldsTheCardNumber) {
    auto coreFiles = [&] {
        std::string list = shellOut("cd " + dir + " && ls -1 | grep -i '^core' || true");
        return list;
    };
    // This system must write core files at all, or the test shows nothing:
    // a shell with the same limit that aborts leaves one.
    RunResult control = runCommand("cd " + dir + " && sh -c 'ulimit -c unlimited; kill -ABRT $$'; echo $?");
    if (coreFiles().empty()) GTEST_SKIP() << "this system writes no core files (" << control.output << ")";
    ASSERT_EQ(system(("cd " + dir + " && rm -f core core.*").c_str()), 0);
    ASSERT_TRUE(coreFiles().empty());

    start(80, 25, "", "", "ulimit -c unlimited");
    ASSERT_TRUE(waitFor("1993 v2.0")) << screen();
    keys("M-o");
    keys("o");  // Other > Order Blank
    ASSERT_TRUE(waitFor("Order Blank")) << screen();
    for (const char *e : {"PAT BUYER", "1 ELM ST", "APT 2", "DALLAS", "TX", "75201", "4", "4111 1111 1111 1111"})
        type(e);
    ASSERT_TRUE(waitFor("4111 1111 1111 1111")) << screen();
    int pid = programPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGABRT), 0);
    ASSERT_TRUE(waitExit()) << screen();
    EXPECT_EQ(exitCode(), 134) << "ended by the signal";
    EXPECT_EQ(coreFiles(), "") << "a core file was written";
    std::string all = shellOut("cd " + dir + " && cat * 2>/dev/null");
    EXPECT_EQ(all.find("4111 1111"), std::string::npos) << "the number is in a file of the directory";
}
