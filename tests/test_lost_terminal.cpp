// The real program on a terminal (a pseudo-terminal the test makes) that goes
// away without SIGHUP reaching the program: the terminal closed while it is
// not the program's controlling terminal, closed while SIGHUP is blocked, or
// input reaching end of file. Each time the program must end within a second,
// as on SIGHUP (status 129), with its files closed and the return whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "storage/blockfile.h"
#include "recio/records.h"
#include "storage/records.h"
#include "tests/files.h"
#include "tests/storage_check.h"
#include "tests/screen_model.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Cut { CloseTerminal, EndOfInput };

struct Way {
    const char *name;
    bool controlling;   // the terminal is the program's controlling terminal
    bool blockHangUp;   // SIGHUP is blocked when the program starts
    bool inputFromPipe; // keys come through a pipe, the screen goes to the terminal
    Cut cut;
};
void PrintTo(const Way &way, std::ostream *os) { *os << way.name; }

// The program on a pseudo-terminal of 80x25; its output is collected from the
// terminal's master side as it comes.
class Program {
  public:
    pid_t pid = -1;
    int master = -1;
    int keysFd = -1;  // where keys are written: the master, or a pipe
    std::string output;  // every byte written to the terminal
    ScreenModel screen;

    bool start(const Way &way, const std::string &dir) {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
        struct winsize ws = {25, 80, 0, 0};
        ioctl(master, TIOCSWINSZ, &ws);
        int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        if (slave < 0) return false;
        int pipeFds[2] = {-1, -1};
        if (way.inputFromPipe && pipe2(pipeFds, O_CLOEXEC) != 0) return false;
        pid = fork();
        if (pid == 0) {
            // A session of its own: the terminal is its controlling terminal
            // only when asked for.
            setsid();
            if (way.controlling) ioctl(slave, TIOCSCTTY, 0);
            if (way.blockHangUp) {
                sigset_t set;
                sigemptyset(&set);
                sigaddset(&set, SIGHUP);
                sigprocmask(SIG_BLOCK, &set, nullptr);
            }
            dup2(way.inputFromPipe ? pipeFds[0] : slave, 0);  // the copies stay open across exec
            dup2(slave, 1);
            dup2(slave, 2);
            if (chdir(dir.c_str()) != 0) _exit(126);
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            unsetenv("LC_ALL");
            execl(ORVATA_BINARY, ORVATA_BINARY, static_cast<char *>(nullptr));
            _exit(127);
        }
        close(slave);
        if (way.inputFromPipe) {
            close(pipeFds[0]);
            keysFd = pipeFds[1];
        } else {
            keysFd = master;
        }
        return pid > 0;
    }

    // Reads what the program has written for up to ms milliseconds.
    void collect(int ms) {
        auto end = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
            if (left < 0 || master < 0) return;
            struct pollfd p = {master, POLLIN, 0};
            if (poll(&p, 1, left) <= 0) return;
            char buf[4096];
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) return;
            output.append(buf, static_cast<size_t>(n));
            screen.feed(std::string(buf, static_cast<size_t>(n)));
        }
    }

    // Waits until the screen shows text.
    bool waitFor(const std::string &text, int seconds = 10) {
        auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end) {
            if (screen.text().find(text) != std::string::npos) return true;
            collect(20);
        }
        return false;
    }

    void send(const std::string &keys) {
        ASSERT_EQ(write(keysFd, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Closes the terminal or the input pipe; the exit status if the program
    // ended within ms milliseconds, -1 otherwise.
    int cutAndWait(Cut cut, int ms) {
        if (cut == Cut::CloseTerminal) {
            if (keysFd != master) close(keysFd);
            close(master);
            master = keysFd = -1;
        } else {
            close(keysFd);
            keysFd = -1;
        }
        auto end = Clock::now() + std::chrono::milliseconds(ms);
        int status = 0;
        for (;;) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return status;
            }
            if (Clock::now() >= end) return -1;
            collect(5);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    ~Program() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (keysFd >= 0 && keysFd != master) close(keysFd);
        if (master >= 0) close(master);
    }

};

class LostTerminal : public ::testing::TestWithParam<Way> {
  protected:
    std::string dir;

    void SetUp() override {
        char tmpl[] = "/tmp/orvata-lost-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        runCommand("cp " + std::string(ORVATA_BINARY_DIR) + "/data/* " + dir + "/");
    }
    void TearDown() override { runCommand("rm -rf " + dir); }
};

// A return is made through the screens, the taxpayer screen saved with PGDN,
// a box of the next screen typed into; then the terminal goes away.
TEST_P(LostTerminal, EndsWithinASecondWithTheReturnWhole) {
    const Way &way = GetParam();
    Program p;
    ASSERT_TRUE(p.start(way, dir));
    ASSERT_TRUE(p.waitFor("1993 v2.0")) << p.screen.text();
    p.send("\x1b" "fa");  // Alt-F, Access Return
    ASSERT_TRUE(p.waitFor("No Tax Returns on File")) << p.screen.text();
    p.send("HUPRET\r");
    ASSERT_TRUE(p.waitFor("not found, create it")) << p.screen.text();
    p.send("y");
    ASSERT_TRUE(p.waitFor("Filing Status")) << p.screen.text();
    for (const char *e : {"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL", "N", "", "PAT LEE", "CLERK",
                          "", "", "1"}) {
        p.send(std::string(e) + "\r");
        p.collect(20);
    }
    p.send("\x1b[6~");  // PGDN: the taxpayer screen is saved, the exemptions follow
    ASSERT_TRUE(p.waitFor("Yourself")) << p.screen.text();
    p.send("Y");  // typed, not yet entered
    p.collect(100);

    int status = p.cutAndWait(way.cut, 1000);
    ASSERT_NE(status, -1) << "still running a second after the terminal went away";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 129) << "the end of a hang-up";

    // The return as stored: sound, and with the taxpayer screen in it.
    std::string path = dir + "/HUPRET.T93";
    std::string bytes = readBytes(path);
    EXPECT_TRUE(storagecheck::structureSound(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    int isOpen = 0;
    StorageError opened = recOpen(path.c_str(), 0, &isOpen);
    ASSERT_FALSE(opened) << opened.text;
    ASSERT_EQ(isOpen, 1) << "the return opens again (closed in order)";
    ASSERT_EQ(GetRec(&HeaderRecord, "0010 "), 1);
    std::string text(HeaderRecord.strings, 512);
    EXPECT_NE(text.find("PAT LEE"), std::string::npos) << text;
    EXPECT_NE(text.find("SPRINGFIELD IL"), std::string::npos) << text;
    recClose();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LostTerminal,
    ::testing::Values(Way{"TerminalClosedThatIsNotTheControllingTerminal", false, false, false, Cut::CloseTerminal},
                      Way{"TerminalClosedWithSIGHUPBlocked", true, true, false, Cut::CloseTerminal},
                      Way{"InputReachesEndOfFile", false, false, true, Cut::EndOfInput}),
    [](const auto &row) { return std::string(row.param.name); });

}  // namespace
