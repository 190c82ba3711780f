// The real program in a real terminal: tmux runs it, send-keys types and
// capture-pane reads the screen. Each test gets its own tmux server and
// working directory (with the delivered data files); all waits are bounded.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>

#include "print/printers.h"
#include "storage/prefs.h"
#include "tests/files.h"

inline std::string shellOut(const std::string &cmd) { return runCommand(cmd).output; }

class TmuxTest : public ::testing::Test {
  protected:
    std::string sock, dir;
    int runs = 0;  // programs started after the first, each with its own tmux server

    void SetUp() override {
        if (system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
        // A UTF-8 terminal as a user's would be, whatever locale the test run inherits.
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        char tmpl[] = "/tmp/orvata-tmux-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        sock = "orvata-test-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        std::string copy = "cp " + std::string(ORVATA_BINARY_DIR) + "/data/* " + dir + "/ 2>/dev/null";
        if (system(copy.c_str())) {
        }
    }

    void TearDown() override {
        if (sock.empty()) return;
        tmux("kill-server");
        if (getenv("ORVATA_KEEP_TMUX_DIR")) {
            fprintf(stderr, "kept %s\n", dir.c_str());
            return;
        }
        std::string rm = "rm -rf " + dir;
        if (system(rm.c_str())) {
        }
    }

    std::string tmux(const std::string &args) { return shellOut("tmux -L " + sock + " " + args + " 2>&1"); }

    // Starts the program in a pane of the given size with the arguments;
    // env (words without blanks or quotes) is put before it, and setup (a
    // shell command without quotes, such as a ulimit) runs just before it in
    // the same shell. A shell around it records the terminal settings before
    // and after and the exit code.
    void start(int cols = 80, int rows = 25, const std::string &args = "", const std::string &env = "",
               const std::string &setup = "") {
        std::string script = "cd " + dir + " && stty -g > before && " + (setup.empty() ? "" : setup + " && ") +
                             "TERM=xterm-256color " + env + " " + ORVATA_BINARY + " " + args +
                             "; echo \\$? > code; stty -g > after; sleep 120";
        tmux("new-session -d -s t -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " \"sh -c '" + script +
             "'\"");
    }

    // The next run of the program in the same directory. It gets a tmux
    // server of its own: a server that was just told to end may still take
    // a new session on its way out.
    void restart() {
        tmux("kill-server");
        size_t dash = sock.rfind("-run");
        sock = (dash == std::string::npos ? sock : sock.substr(0, dash)) + "-run" + std::to_string(++runs);
        if (system(("rm -f " + dir + "/code " + dir + "/after").c_str())) {
        }
    }

    // The program's pane, by its session's exact name ("=t:"): with a second
    // session in the server, a bare "t" may be taken for a window of the
    // session used last.
    std::string screen() { return tmux("capture-pane -p -t '=t:'"); }

    bool waitFor(const std::string &text, int seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    bool waitGone(const std::string &text, int seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (screen().find(text) == std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }

    // Waits until the terminal's cursor stands at col, row.
    bool waitForCursor(int col, int row, int seconds = 10) {
        std::string want = std::to_string(col) + "," + std::to_string(row);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::string at = tmux("display -p -t '=t:' '#{cursor_x},#{cursor_y}'");
            if (at.substr(0, at.find('\n')) == want) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }

    // Waits until a file holds text (the print command has written it all).
    bool waitForFile(const std::string &name, const std::string &text, int seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (readBytes(dir + "/" + name).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    bool waitExit(int seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (!readBytes(dir + "/code").empty() && !readBytes(dir + "/after").empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    int exitCode() { return atoi(readBytes(dir + "/code").c_str()); }
    void expectTerminalRestored() { EXPECT_EQ(readBytes(dir + "/before"), readBytes(dir + "/after")); }

    void keys(const std::string &k) { tmux("send-keys -t '=t:' " + k); }
    // Text typed literally, then ENTER (an empty text is ENTER alone).
    void type(const std::string &text) {
        if (!text.empty()) tmux("send-keys -t '=t:' -l '" + text + "'");
        keys("Enter");
    }

    // Sets the printer type in the working directory's options file to the
    // printer table's row, as the printer setup would (the delivered type
    // is PDF for the system's spooler).
    void usePrinterType(int row) {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        bool done = optionsRead().ok();
        if (done) {
            copyPrinterType(Options, row);
            done = optionsWrite().ok();
        }
        ASSERT_EQ(chdir(cwd), 0);
        ASSERT_TRUE(done);
    }

    // Texts typed into consecutive fields, each ended with ENTER.
    void entries(std::initializer_list<const char *> texts) {
        for (const char *t : texts) type(t);
    }

    // File > Access Return: the return list (showing listed), a new name,
    // yes to creating it, and the taxpayer information screen. Call it in
    // ASSERT_NO_FATAL_FAILURE, as the helpers below: a wait that fails ends
    // the test.
    void createReturn(const std::string &name, const std::string &listed = "No Tax Returns on File") {
        keys("M-f");
        keys("a");
        ASSERT_TRUE(waitFor(listed)) << screen();
        type(name);
        ASSERT_TRUE(waitFor("not found, create it")) << screen();
        keys("y");
        ASSERT_TRUE(waitFor("Filing Status")) << screen();
    }

    // Worksh > W-2 Forms, the first W-2 (A) and its fields from the person
    // field on.
    void firstW2(std::initializer_list<const char *> fields) {
        keys("M-w");
        keys("w");
        ASSERT_TRUE(waitFor("more than one instance of this form")) << screen();
        type("A");
        entries(fields);
    }

    // Other > Complete Calculation: its screen, with F4 to print.
    void completeCalculation() {
        keys("M-o");
        keys("c");
        ASSERT_TRUE(waitFor("F4=PRINT")) << screen();
    }

    // A print command (F4, or a Print item such as "M-p f") to a new file:
    // the printer type shown (any when printer is empty), O for a file, the
    // file name.
    void printToFile(const std::string &command, const std::string &printer, const std::string &file) {
        keys(command);
        ASSERT_TRUE(waitFor(printer.empty() ? "Printer type selected" : "Printer type selected: " + printer))
            << screen();
        keys("o");
        ASSERT_TRUE(waitFor("FILE NAME (or ESC):")) << screen();
        type(file);
    }

    // File > Exit: the program ends with exit code 0.
    void exitProgram() {
        keys("M-f");
        keys("x");
        ASSERT_TRUE(waitExit()) << screen();
        EXPECT_EQ(readBytes(dir + "/code"), "0\n");
    }

    int programPid() {
        std::string shellPid = tmux("display -p -t '=t:' '#{pane_pid}'");
        return atoi(shellOut("pgrep -P " + std::to_string(atoi(shellPid.c_str())) + " -x orvata").c_str());
    }
};
