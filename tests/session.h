// Whole-program sessions through the headless terminal: each test gets a
// fresh working directory with the delivered data files, starts the program
// as main() does after the command line, and runs the main loop until the
// script of keys runs dry (HeadlessEnd) or the program exits (ProgramExit).
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/complete.h"
#include "calc/lines.h"
#include "display/menu.h"
#include "manage/header.h"
#include "manage/returns.h"
#include "recio/prefs.h"
#include "recio/records.h"
#include "shell/loop.h"
#include "core/screentable.h"
#include "shell/startup.h"
#include "tests/files.h"
#include "tests/harness.h"

class Session : public Headless {
  protected:
    std::string dir, oldCwd;
    int exitCode = -1;  // set when the program exited

    void SetUp() override {
        Headless::SetUp();
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) oldCwd = cwd;
        char tmpl[] = "/tmp/orvata-session-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::string copy = std::string("cp ") + ORVATA_BINARY_DIR + "/data/TOPTN.DAT " + ORVATA_BINARY_DIR +
                           "/data/TPREP.DAT " + dir + "/";
        ASSERT_EQ(system(copy.c_str()), 0);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        resetMenu();  // a fresh run starts on the first title
        startProgram(CommandLine{false, false, 0});
    }

    void TearDown() override {
        closeReturn();
        closePreparerFile();
        clearLastSelectors();  // the table's run-time memory must not reach later tests
        if (!oldCwd.empty() && chdir(oldCwd.c_str())) {
        }
        std::string rm = "rm -rf " + dir;
        if (system(rm.c_str())) {
        }
    }

    // Runs the main loop over the keys queued so far.
    void run() {
        try {
            mainLoop();
        } catch (const HeadlessEnd &) {
        } catch (const ProgramExit &e) {
            exitCode = e.code;
        }
    }

    // Opens (creating when missing) a return as the return list would.
    void openNewReturn(const char *name) {
        headlessKey('y');  // "Tax return file ... not found, create it"
        ASSERT_EQ(openReturn(name), 1);
        readHeader();  // as the return list does: the header record of this return
        ReturnOpen = 1;
        BackFill = 0;
        clearRecent();
    }

    void goTo(const char *name) { ASSERT_TRUE(findScreen(name)) << name; }

    // One complete calculation gives the final figures: another one over the
    // unchanged return leaves the return file as it was, byte for byte. (A
    // return changed after its calculation is calculated once first.)
    void expectTheSecondCalculationChangesNothing() {
        if (!ReturnOpen) return;
        std::string name(CurrentReturnName, strnlen(CurrentReturnName, sizeof CurrentReturnName));
        name.erase(name.find_last_not_of(' ') + 1);
        std::string path = name + ".T93";
        ASSERT_TRUE(exists(path)) << path;
        if (ReturnStatus[1] != ' ') completeCalculation();
        std::string once = readBytes(path);
        int codes = CalcDiagnostics.count;
        completeCalculation();
        std::string twice = readBytes(path);
        EXPECT_EQ(CalcDiagnostics.count, codes);
        EXPECT_EQ(twice.size(), once.size()) << path;
        if (twice != once) {
            size_t i = 0;
            while (i < once.size() && i < twice.size() && once[i] == twice[i]) i++;
            ADD_FAILURE() << path << " changed by a second complete calculation, first at byte " << i << " (block "
                          << i / 256 << ")";
        }
    }
};
