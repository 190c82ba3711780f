// Return files through whole sessions: the return list (new and existing
// returns, the name rules, the 100-name limit, which files are listed), Copy
// Return (onto itself, onto another return, failures and kills mid-copy,
// another program's lock) and Delete Return.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "manage/header.h"
#include "manage/listwin.h"
#include "manage/returns.h"
#include "platform/files.h"
#include "screens/image.h"
#include "storage/blockfile.h"
#include "storage/journal.h"
#include "tests/session.h"
#include "tests/files.h"

namespace {

std::string readAll(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void writeAll(const std::string &path, const std::string &bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// The rows 9-13 of an error box, or any rows, as text.
std::string rowsText(int from, int to) {
    std::string s;
    for (int r = from; r <= to; r++) s += headlessRowTrim(r) + "\n";
    return s;
}

std::string listLine(int i) {
    const ListWindow &w = ReturnListWindow;
    std::string s = headlessRow(w.listTop + 1 + i).substr(static_cast<size_t>(w.listLeft + 1),
                                                        static_cast<size_t>(w.listRight - w.listLeft - 1));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

int rowOf(const char *screen) {
    int16_t keep = CurrentScreen;
    EXPECT_TRUE(findScreen(screen));
    int r = CurrentScreen;
    CurrentScreen = keep;
    return r;
}

struct Killed {};

std::vector<int> openFds() {
    std::vector<int> fds;
    for (const std::string &n : fileList("/proc/self/fd", "")) {
        char target[256];
        ssize_t len = readlink(("/proc/self/fd/" + n).c_str(), target, sizeof target - 1);
        if (len < 0) continue;  // the listing's own descriptor, closed by now
        target[len] = 0;
        if (strncmp(target, "/proc/", 6) == 0) continue;
        fds.push_back(atoi(n.c_str()));
    }
    return fds;
}

// What the death of the process does to its files: every descriptor opened
// since `before` is closed, and its locks go with it.
void closeFdsOpenedSince(const std::vector<int> &before) {
    for (int fd : openFds()) {
        bool old = false;
        for (int b : before) old = old || b == fd;
        if (!old) close(fd);
    }
}

class Returns : public Session {
  protected:
    void TearDown() override {
        clearLastSelectors();  // the screens remember no selector for later tests
        Session::TearDown();
    }

    // A return with a header naming its taxpayer, and one more record so the
    // file has several blocks.
    void makeReturn(const char *name, const char *taxpayer) {
        headlessKey('y');
        ASSERT_EQ(openReturn(name), 1);
        GetRec(&HeaderRecord, "0010 ");
        memcpy(HeaderRecord.strings + 30, taxpayer, strlen(taxpayer));
        PutRec(&HeaderRecord, 1);
        GetRec(&MainRecord, "1040A ");
        for (int i = 0; i < 150; i++) MainRecord.numbers[i] = i * 7 + static_cast<int>(strlen(taxpayer));
        PutRec(&MainRecord, 1);
        closeReturn();
        clearRecord(&HeaderRecord);
    }

    // Opens a return as the list does and stands on screen E.
    void openOn(const char *name) {
        snprintf(CurrentReturnName, sizeof CurrentReturnName, "%-8.8s", name);
        ASSERT_EQ(openReturn(name), 1);
        ReturnOpen = 1;
        readHeader();
        goTo("E");
    }

    // Runs the main loop; a Killed thrown from a file operation ends it as a
    // killed process would end.
    bool runUntilKilled() {
        std::vector<int> before = openFds();
        try {
            mainLoop();
        } catch (const HeadlessEnd &) {
        } catch (const ProgramExit &e) {
            exitCode = e.code;
        } catch (const Killed &) {
            FileFaultHook = nullptr;
            closeReturn();  // its descriptor goes too (closing writes nothing)
            closeFdsOpenedSince(before);
            return true;
        }
        return false;
    }

    // File menu item; the open return's file is kept as it stood when the
    // menu opened (the screen has been saved by then).
    std::string atCommand;
    // The records a return holds (the form record and the header's name
    // line), read through a fresh open: what a copy must reproduce.
    std::string contentOf(const char *name) {
        closeReturn();
        headlessKey(K_ESC);  // a missing return would be offered for creation
        if (openReturn(name) != 1) return "(no return)";
        std::string c;
        GetRec(&MainRecord, "1040A ");
        c.append(reinterpret_cast<const char *>(MainRecord.numbers), sizeof(int32_t) * MainRecord.numberCount);
        c.append(MainRecord.strings, MainRecord.stringSize);
        GetRec(&HeaderRecord, "0010 ");
        c.append(HeaderRecord.strings + 30, 45);
        closeReturn();
        clearRecord(&HeaderRecord);
        return c;
    }

    void menu(char item) {
        headlessKey(altKey('F'));
        headlessCheck([this] { atCommand = ReturnOpen ? readAll(returnFileName(CurrentReturnName)) : ""; });
        headlessKey(static_cast<uint16_t>(item));
    }
};

}  // namespace

TEST(ReturnNames, RulesAndFileNames) {
    struct Case {
        const char *name;
        const char *text;
        bool valid;
    } table[] = {
        {"plain", "SMITH", true},      {"digits_and_signs", "J-2_#1", true}, {"colon", "A:B", false},
        {"backslash", "A\\B", false}, {"dot", "A.B", false},               {"space", "A B", false},
        {"slash", "A/B", false},       {"parent", "..", false},
        {"letter_outside_ascii", "\x9An\x8B", false},  // "Ünï" in code page 437
        {"control_character", "A\x01", false},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(validReturnName(c.text), c.valid);
    }
    EXPECT_EQ(returnFileName("SMITH   "), "SMITH.T93");
    EXPECT_EQ(returnFileName("SMITH"), "SMITH.T93");
    EXPECT_EQ(returnFileName("TMISC.DAT"), "TMISC.DAT");
}

TEST_F(Returns, ANewReturnIsCreatedOnlyAfterYesAndGoesToTheTaxpayerScreenFirst) {
    goTo("E");
    int tpi = rowOf("TPI"), e = rowOf("E");
    headlessCheck([] {
        EXPECT_EQ(headlessRow(7).substr(13, 22), "  Tax return file name");
        EXPECT_NE(headlessRow(11).find("*** No Tax Returns on File ***"), std::string::npos) << headlessScreen();
        EXPECT_NE(headlessRow(15).find("or enter existing or new file name:"), std::string::npos);
    });
    std::string question;
    headlessType("first\n");
    headlessCheck([&] { question = headlessScreen(); });
    headlessKey('n');  // not created: still in the list
    headlessCheck([&] {
        EXPECT_FALSE(exists("FIRST.T93"));
        EXPECT_EQ(ReturnOpen, 0);
        EXPECT_EQ(CurrentScreen, e);
    });
    headlessKey(K_ENTER);  // the typed name stands
    headlessKey('y');
    headlessCheck([&] {
        EXPECT_EQ(CurrentScreen, tpi);
        EXPECT_EQ(ReturnOpen, 1);
        EXPECT_STREQ(CurrentReturnName, "FIRST   ");
        EXPECT_EQ(headlessRow(2).substr(0, 10), "FIRST     ");
    });
    run();
    EXPECT_NE(question.find("Tax return file \"FIRST.T93\" not found, create it?"), std::string::npos) << question;
    EXPECT_TRUE(exists("FIRST.T93"));
}

TEST_F(Returns, NamesWithAPathAnExtensionOrSpacesAreRefused) {
    ASSERT_EQ(mkdir("A", 0700), 0);  // so that "A/B" could otherwise be created
    const char *table[][2] = {
        {"colon", "a:b"}, {"backslash", "a\\b"}, {"dot", "a.b"}, {"space", "a b"}, {"slash", "a/b"}, {"leading_dot", ".x"},
    };
    for (const auto &c : table) {
        SCOPED_TRACE(c[0]);
        headlessReset();
        goTo("E");
        std::string box;
        headlessType(std::string(c[1]) + "\n");
        headlessCheck([&] { box = rowsText(9, 13); });
        headlessKey(K_ESC);
        headlessCheck([] { EXPECT_NE(headlessScreen().find("Tax return file name"), std::string::npos) << "still listed"; });
        run();
        EXPECT_NE(box.find("DO NOT INCLUDE PATH, EXTENSION OR SPACES"), std::string::npos) << box;
        EXPECT_EQ(ReturnOpen, 0);
    }
    std::vector<std::string> left = fileList(".", "");
    EXPECT_EQ(left, (std::vector<std::string>{"A", "TOPTN.DAT", "TPREP.DAT"}));
    EXPECT_TRUE(fileList("A", "").empty());
}

// "Ünï" typed in the list lost its two letters outside ASCII in the line
// editor and opened N.T93, another client's return. Now the letters are
// taken and the name refused with its message, in the list and in Copy.
TEST_F(Returns, NamesWithLettersOutsideAsciiAreRefusedAndOpenNoOtherReturn) {
    makeReturn("N", "OTHER CLIENT");
    closeReturn();
    std::string other = readAll("N.T93");
    const uint16_t typed[] = {0x9A, 'n', 0x8B};  // Ü n ï as the keyboard gives them (code page 437)
    goTo("E");
    std::string box, input;
    for (uint16_t k : typed) headlessKey(k);
    headlessCheck([&] { input = headlessRow(15); });
    headlessKey(K_ENTER);
    headlessCheck([&] { box = rowsText(9, 13); });
    headlessKey(K_ESC);
    headlessCheck([] {
        EXPECT_NE(headlessScreen().find("Tax return file name"), std::string::npos) << "still listed";
        EXPECT_EQ(ReturnOpen, 0);
    });
    headlessKey(K_ESC);
    run();
    EXPECT_NE(input.find("\x9AN\x8B"), std::string::npos) << "the letters are shown as typed: " << input;
    EXPECT_NE(box.find("USE ONLY THE LETTERS A TO Z IN A NAME, NO ACCENTED LETTERS"), std::string::npos) << box;
    EXPECT_EQ(ReturnOpen, 0);
    EXPECT_EQ(fileList(".", ".T93"), std::vector<std::string>{"N.T93"});
    EXPECT_EQ(readAll("N.T93"), other);

    // Copy Return asks again.
    headlessReset();
    openOn("N");
    menu('C');
    for (uint16_t k : typed) headlessKey(k);
    headlessKey(K_ENTER);
    headlessCheck([&] { box = rowsText(9, 13); });
    headlessKey(K_ESC);
    headlessCheck([] { EXPECT_NE(headlessScreen().find("Name for new tax return file:"), std::string::npos); });
    headlessKey(K_ESC);
    run();
    EXPECT_NE(box.find("USE ONLY THE LETTERS A TO Z IN A NAME, NO ACCENTED LETTERS"), std::string::npos) << box;
    EXPECT_EQ(fileList(".", ".T93"), std::vector<std::string>{"N.T93"});
}

TEST_F(Returns, EnterWithNothingTypedOpensTheHighlightedReturnAndShowsItsHeaderLine) {
    makeReturn("ALPHA", "ALICE ALPHA");
    makeReturn("BETA", "BOB BETA");
    goTo("E");
    int e = rowOf("E");
    headlessCheck([] {
        EXPECT_EQ(listLine(0), "->ALPHA");
        EXPECT_EQ(listLine(1), "  BETA");
    });
    headlessKeys({K_DOWN, K_ENTER});
    headlessCheck([e] {
        EXPECT_EQ(CurrentScreen, e) << "an existing return stays on its screen";
        EXPECT_EQ(ReturnOpen, 1);
        EXPECT_STREQ(CurrentReturnName, "BETA    ");
        EXPECT_EQ(headlessRowTrim(2).substr(0, 18), "BETA      BOB BETA");
    });
    run();
}

TEST_F(Returns, EscInTheListLeavesNoReturnAndAnEmptyHeader) {
    makeReturn("ALPHA", "ALICE ALPHA");
    openOn("ALPHA");
    ReturnOpen = 0;  // as Access Return leaves it
    std::string box;
    headlessKey(K_ESC);
    headlessCheck([&] { box = rowsText(9, 13); });
    headlessKey(K_ESC);
    run();
    EXPECT_NE(box.find("YOU MUST SELECT A TAXPAYER BEFORE USING THIS SCREEN"), std::string::npos) << box;
    EXPECT_EQ(ReturnOpen, 0);
    EXPECT_EQ(std::string(HeaderRecord.strings + 30, 11), std::string(11, ' '));
    EXPECT_EQ(ReturnFile.handle, -1) << "the return file is closed";
}

TEST_F(Returns, WithMoreThanAHundredFilesTheFirstHundredAreListedSortedAfterAMessage) {
    for (int i = 100; i >= 0; i--) {
        char name[16];
        snprintf(name, sizeof name, "R%03d.T93", i);
        writeAll(name, "");
    }
    goTo("E");
    std::string box;
    headlessCheck([&] { box = rowsText(9, 13); });
    headlessKey(K_ESC);
    headlessCheck([] {
        EXPECT_EQ(ListLastIndex, 99);
        EXPECT_EQ(listLine(0), "->R000");
        EXPECT_EQ(listLine(4), "  R004");
    });
    headlessKey(K_END);
    headlessCheck([] { EXPECT_EQ(listLine(4), "->R099"); });
    run();
    EXPECT_NE(box.find("Too many tax return files, not all displayed"), std::string::npos) << box;
}

TEST_F(Returns, OnlyFilesTheListCanOpenByTheNameItShowsAreListed) {
    for (const char *f : {"GOOD.T93", "lower.T93", "Mixed.T93", "NINECHARS.T93", "A.B.T93", "CASE.t93", "SP ACE.T93",
                          "GOOD.T93-journal", "GOOD2.T93-copy", "T93", ".T93"})
        writeAll(f, "");
    ASSERT_EQ(mkdir("DIR.T93", 0700), 0);
    buildReturnList();
    ASSERT_EQ(ReturnNameCount, 1);
    EXPECT_STREQ(ReturnNames[0], "GOOD");
}

TEST_F(Returns, CopyToItselfShowsTheNoteAndRefuses) {
    makeReturn("SELF", "SAM SELF");
    openOn("SELF");
    std::string screen;
    menu('C');
    headlessCheck([] { EXPECT_NE(headlessRow(19).find("Name for new tax return file: "), std::string::npos) << headlessScreen(); });
    headlessType("self\n");
    headlessCheck([&] { screen = headlessScreen(); });
    headlessKey(K_ESC);
    headlessCheck([] { EXPECT_EQ(headlessScreen().find("NOTE:"), std::string::npos) << "note removed"; });
    run();
    EXPECT_NE(screen.find("NOTE:  \"Copy Return\" is for the purpose of copying a return to a new"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("file of a different name.  This function is not normally needed because"), std::string::npos);
    EXPECT_NE(screen.find("the program automatically saves your data in the currently selected file"), std::string::npos);
    EXPECT_NE(screen.find("CAN'T COPY A TAX RETURN FILE TO ITSELF"), std::string::npos);
    EXPECT_EQ(ReturnOpen, 1);
    EXPECT_EQ(fileList(".", ".T93"), std::vector<std::string>{"SELF.T93"});
}

TEST_F(Returns, ACopyNameBreakingTheRulesIsAskedAgainAndEscCancels) {
    makeReturn("SRC", "SOURCE");
    openOn("SRC");
    std::string box;
    menu('C');
    headlessType("a.b\n");
    headlessCheck([&] { box = rowsText(9, 13); });
    headlessKey(K_ESC);
    headlessCheck([] { EXPECT_NE(headlessScreen().find("Name for new tax return file:"), std::string::npos); });
    headlessKey(K_ESC);
    run();
    EXPECT_NE(box.find("DO NOT INCLUDE PATH, EXTENSION OR SPACES"), std::string::npos) << box;
    EXPECT_EQ(ReturnOpen, 1);
    EXPECT_EQ(fileList(".", ".T93"), std::vector<std::string>{"SRC.T93"});
}

TEST_F(Returns, CopyOntoAnotherReturnAsksFirstAndThenReplacesItWhole) {
    makeReturn("SRC", "SOURCE");
    makeReturn("OTHER", "SOMEONE ELSE ENTIRELY");
    std::string other = readAll("OTHER.T93");
    writeAll("OTHER.T93-journal", "a stale journal that must not roll back into the copy");
    openOn("SRC");
    std::string question;
    menu('C');
    headlessType("other\n");
    headlessCheck([&] { question = headlessScreen(); });
    headlessKey('n');
    headlessCheck([&] {
        EXPECT_EQ(readAll("OTHER.T93"), other);
        EXPECT_EQ(ReturnOpen, 1);
        EXPECT_STREQ(CurrentReturnName, "SRC     ");
    });
    menu('C');
    headlessType("other\n");
    headlessKey('y');
    int tpi = rowOf("TPI");
    headlessCheck([tpi] {
        EXPECT_EQ(CurrentScreen, tpi);
        EXPECT_EQ(ReturnOpen, 1);
        EXPECT_STREQ(CurrentReturnName, "OTHER   ");
        EXPECT_EQ(std::string(HeaderRecord.strings + 30, 6), "SOURCE");
        EXPECT_EQ(headlessRowTrim(2).substr(0, 16), "OTHER     SOURCE");
    });
    run();
    EXPECT_NE(question.find("TAX RETURN FILE \"OTHER.T93\" EXISTS, OVERWRITE IT?"), std::string::npos) << question;
    EXPECT_EQ(readAll("SRC.T93"), atCommand);
    EXPECT_EQ(contentOf("OTHER"), contentOf("SRC"));
    EXPECT_FALSE(exists("OTHER.T93-journal"));
    EXPECT_FALSE(exists("OTHER.T93-copy"));
}

TEST_F(Returns, CopyToANewNameOpensTheCopy) {
    makeReturn("SRC", "SOURCE");
    openOn("SRC");
    menu('C');
    headlessType("copy1\n");
    run();
    EXPECT_STREQ(CurrentReturnName, "COPY1   ");
    EXPECT_EQ(ReturnOpen, 1);
    EXPECT_STREQ(ReturnFile.path, "COPY1.T93");
    EXPECT_EQ(readAll("SRC.T93"), atCommand);
    EXPECT_EQ(contentOf("COPY1"), contentOf("SRC"));
}

TEST_F(Returns, AReturnAnotherProgramHoldsIsNotOverwritten) {
    makeReturn("SRC", "SOURCE");
    makeReturn("OTHER", "OTHER");
    std::string other = readAll("OTHER.T93");
    int fd = fileOpen("OTHER.T93");  // another program's open return
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fileLock(fd), 1);
    openOn("SRC");
    std::string box;
    menu('C');
    headlessType("other\n");
    headlessKey('y');
    headlessCheck([&] { box = rowsText(9, 13); });
    headlessKey(K_ESC);
    run();
    fileClose(fd);
    EXPECT_NE(box.find("File \"OTHER.T93\" is in use by another program"), std::string::npos) << box;
    EXPECT_EQ(readAll("OTHER.T93"), other);
    EXPECT_EQ(ReturnOpen, 1);
    EXPECT_STREQ(CurrentReturnName, "SRC     ");
}

namespace {
int FailAt;  // the write (counted from 1) that fails or kills
int WritesSeen;
int failWrite(FileOp op, bool after, size_t *) {
    if (op == FOP_WRITE && !after && ++WritesSeen == FailAt) return EIO;
    return 0;
}
int MutationsSeen;
int RenameAt;  // the operation that gives the copy its name
int countMutations(FileOp op, bool after, size_t *) {
    if (fileOpMutates(op) && !after) MutationsSeen++;
    if (op == FOP_RENAME && !after && RenameAt == 0) RenameAt = MutationsSeen;
    return 0;
}
int killAtMutation(FileOp op, bool after, size_t *) {
    if (fileOpMutates(op) && !after && ++MutationsSeen == FailAt) throw Killed{};
    return 0;
}
}  // namespace

TEST_F(Returns, ACopyThatFailsLeavesNoReturnOpenTheSourceIntactAndNoNewFile) {
    makeReturn("SRC", "SOURCE");
    makeReturn("OTHER", "OTHER");
    std::string other = readAll("OTHER.T93");
    struct Case {
        const char *name, *dest;
        bool overwrite;
    } table[] = {{"new_name", "newc", false}, {"over_another_return", "other", true}};
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        headlessReset();
        openOn("SRC");
        std::string box;
        headlessKey(altKey('F'));
        std::string src;
        headlessCheck([&src] {
            src = readAll("SRC.T93");  // as the copy finds it
            WritesSeen = 0;
            FailAt = 2;
            FileFaultHook = failWrite;
        });
        headlessKey('C');
        headlessType(std::string(c.dest) + "\n");
        if (c.overwrite) headlessKey('y');
        headlessCheck([&] { box = rowsText(9, 13); });
        headlessKey(K_ESC);
        run();
        FileFaultHook = nullptr;
        std::string upper = c.overwrite ? "OTHER" : "NEWC";
        EXPECT_NE(box.find("ERROR COPYING TO \"" + upper + "\", FILE DELETED"), std::string::npos) << box;
        EXPECT_EQ(ReturnOpen, 0);
        EXPECT_EQ(readAll("SRC.T93"), src);
        EXPECT_FALSE(exists(upper + ".T93-copy"));
        if (c.overwrite) EXPECT_EQ(readAll("OTHER.T93"), other) << "the old return is kept whole";
        else EXPECT_FALSE(exists("NEWC.T93"));
    }
}

TEST_F(Returns, AKillAtAnyPointOfACopyLeavesTheOldOrTheNewReturnNeverAMix) {
    makeReturn("SRC", "SOURCE");
    makeReturn("OTHER", "SOMEONE ELSE ENTIRELY");
    std::string src, other = readAll("OTHER.T93");
    auto copyOnto = [&](const char *dest, bool overwrite, FileFaultFn hook) {
        headlessReset();
        closeReturn();
        resetShellState();
        openOn("SRC");
        headlessKey(altKey('F'));
        headlessCheck([&src, hook] {
            src = readAll("SRC.T93");  // as the copy finds it
            MutationsSeen = 0;
            FileFaultHook = hook;
        });
        headlessKey('C');
        headlessType(std::string(dest) + "\n");
        if (overwrite) headlessKey('y');
        bool killed = runUntilKilled();
        FileFaultHook = nullptr;
        return killed;
    };
    struct Case {
        const char *name, *dest;
        bool overwrite;
    } table[] = {{"new_name", "newk", false}, {"over_another_return", "other", true}};
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        std::string destFile = c.overwrite ? "OTHER.T93" : "NEWK.T93";
        // A clean run first, to count the operations a kill can fall before
        // up to the one that gives the copy its name (what follows are the
        // storage layer's own journalled writes to the opened copy).
        RenameAt = 0;
        EXPECT_FALSE(copyOnto(c.dest, c.overwrite, countMutations));
        FileFaultHook = nullptr;
        int total = RenameAt;
        ASSERT_GE(total, 3);
        ASSERT_NE(src, other);
        EXPECT_EQ(contentOf(c.overwrite ? "OTHER" : "NEWK"), contentOf("SRC"));
        for (int k = 1; k <= total; k++) {
            SCOPED_TRACE(k);
            closeReturn();
            if (c.overwrite) writeAll(destFile, other);
            else fileUnlink(destFile.c_str());
            FailAt = k;
            EXPECT_TRUE(copyOnto(c.dest, c.overwrite, killAtMutation)) << headlessScreen();
            closeReturn();
            EXPECT_EQ(readAll("SRC.T93"), src);
            if (c.overwrite) {
                std::string now = readAll(destFile);
                EXPECT_TRUE(now == other || now == src) << "a mix of two returns";
            } else if (exists(destFile)) {
                EXPECT_EQ(readAll(destFile), src);
            }
            // The list shows the returns only, never the copy's temporary file.
            buildReturnList();
            EXPECT_EQ(ReturnNameCount, exists("NEWK.T93") ? 3 : 2);
        }
        // After the last kill a copy to the same name still works.
        closeReturn();
        EXPECT_FALSE(copyOnto(c.dest, c.overwrite, countMutations));
        FileFaultHook = nullptr;
        EXPECT_EQ(contentOf(c.overwrite ? "OTHER" : "NEWK"), contentOf("SRC"));
        EXPECT_FALSE(exists(destFile + "-copy"));
    }
}

// A kill in the middle of Copy Return leaves NAME.T93-copy with the return's
// data in it; the next start of the program in the directory removes it.
TEST_F(Returns, AKilledCopyLeavesNoTemporaryAfterTheNextStart) {
    makeReturn("SRC", "SOURCE");
    openOn("SRC");
    headlessKey(altKey('F'));
    headlessCheck([] {
        MutationsSeen = 0;
        FailAt = 4;  // the copy's second write (after the stale name's removal, the creation, a first write)
        FileFaultHook = killAtMutation;
    });
    headlessKey('C');
    headlessType("half\n");
    ASSERT_TRUE(runUntilKilled());
    FileFaultHook = nullptr;
    ASSERT_EQ(readAll("HALF.T93-copy"), readAll("SRC.T93").substr(0, 256)) << "what the kill left";
    EXPECT_FALSE(exists("HALF.T93"));
    closePreparerFile();
    headlessReset();
    startProgram(CommandLine{false, false, -1});  // the next run in this directory
    EXPECT_FALSE(exists("HALF.T93-copy"));
    EXPECT_TRUE(exists("SRC.T93"));
}

namespace {
struct DeleteCase {
    const char *name;
    const char *typed;  // null: ESC
    const char *error;  // null: none
    bool deleted;
};
}  // namespace

TEST_F(Returns, DeleteNeedsTheThreeLettersYes) {
    const DeleteCase table[] = {
        {"no", "no\n", "3-LETTER \"YES\" NOT TYPED, NOT ERASED", false},
        {"ye", "ye\n", "3-LETTER \"YES\" NOT TYPED, NOT ERASED", false},
        {"esc", nullptr, nullptr, false},
        {"lower_case_yes", "yes\n", nullptr, true},
    };
    int tpi = rowOf("TPI");
    for (const DeleteCase &c : table) {
        SCOPED_TRACE(c.name);
        headlessReset();
        closeReturn();
        resetShellState();
        if (!exists("DEL.T93")) makeReturn("DEL", "DEL");
        makeReturn("KEEP", "KEEP");
        openOn("DEL");
        std::string question, box;
        headlessKey(altKey('F'));
        headlessCheck([] { writeAll("DEL.T93-journal", "journal of the return being deleted"); });
        headlessKey('D');
        headlessCheck([&] { question = rowsText(19, 21); });
        if (c.typed) headlessType(c.typed);
        else headlessKey(K_ESC);
        headlessCheck([&] { box = rowsText(9, 13); });
        if (c.error) headlessKey(K_ESC);
        headlessCheck([&] {
            if (c.deleted) {
                EXPECT_EQ(CurrentScreen, tpi);
                EXPECT_EQ(listLine(0), "->KEEP") << "the return list again";
            }
        });
        run();
        EXPECT_NE(question.find("DELETE ENTIRE TAX RETURN?  IF SURE TYPE \"YES\":"), std::string::npos) << question;
        if (c.error) {
            EXPECT_NE(box.find(c.error), std::string::npos) << box;
        } else {
            EXPECT_EQ(box.find("NOT ERASED"), std::string::npos) << box;
        }
        EXPECT_EQ(exists("DEL.T93"), !c.deleted);
        EXPECT_EQ(exists("DEL.T93-journal"), !c.deleted);
        EXPECT_EQ(ReturnOpen, c.deleted ? 0 : 1);
        EXPECT_TRUE(exists("KEEP.T93"));
        fileUnlink("DEL.T93-journal");
    }
}

// Copy Return and Delete Return are each one change of the directory, with
// at most four syncs: the copy is synced under its temporary name and then
// renamed into place, the delete removes the file and its journal at once.
TEST_F(Returns, CopyAndDeleteEachCommitWithAtMostFourSyncs) {
    makeReturn("SRC", "SOURCE");
    openOn("SRC");
    long syncs = 0;
    menu('C');
    headlessCheck([] { FileSyncCount = 0; });
    headlessType("twin\n");
    headlessCheck([&] { syncs = FileSyncCount; });
    run();
    EXPECT_STREQ(CurrentReturnName, "TWIN    ");
    EXPECT_EQ(syncs, 2) << "the copy, then its name";
    EXPECT_EQ(contentOf("TWIN"), contentOf("SRC"));
    headlessReset();
    openOn("TWIN");
    menu('D');
    headlessCheck([] { FileSyncCount = 0; });
    headlessType("YES\n");
    headlessCheck([&] { syncs = FileSyncCount; });
    run();
    EXPECT_FALSE(exists("TWIN.T93"));
    EXPECT_EQ(syncs, 1) << "the directory without the return and its journal";
}

TEST_F(Returns, CopyAndDeleteWithoutAReturnSaySo) {
    for (char item : {'C', 'D'}) {
        SCOPED_TRACE(item);
        headlessReset();
        std::string box;
        menu(item);
        headlessCheck([&] { box = rowsText(9, 13); });
        headlessKey(K_ESC);
        run();
        EXPECT_NE(box.find("NO TAX RETURN FILE SELECTED"), std::string::npos) << box;
        EXPECT_EQ(CurrentScreen, 0);
    }
}

TEST_F(Returns, AccessReturnClosesTheReturnAndShowsTheList) {
    makeReturn("ALPHA", "ALICE ALPHA");
    makeReturn("BETA", "BOB BETA");
    openOn("ALPHA");
    int tpi = rowOf("TPI");
    menu('A');
    headlessCheck([tpi] {
        EXPECT_EQ(CurrentScreen, tpi);
        EXPECT_EQ(ReturnOpen, 0);
        EXPECT_EQ(ReturnFile.handle, -1);
        EXPECT_EQ(listLine(0), "->ALPHA");
    });
    headlessType("beta\n");
    headlessCheck([] {
        EXPECT_EQ(ReturnOpen, 1);
        EXPECT_STREQ(ReturnFile.path, "BETA.T93");
        EXPECT_EQ(headlessRowTrim(2).substr(0, 18), "BETA      BOB BETA");
    });
    run();
}
