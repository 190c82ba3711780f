// The benchmarks' own terminal: a program started with forkpty on an 80x25
// pseudo-terminal, keys written to it, everything it writes counted and read
// into a screen model, its CPU time read from the kernel while it runs and
// its resource use taken when it ends.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/screen_model.h"

using BenchClock = std::chrono::steady_clock;

inline double secondsSince(BenchClock::time_point t) {
    return std::chrono::duration<double>(BenchClock::now() - t).count();
}

// The full path of a program found on PATH, or "" when there is none.
inline std::string findProgram(const std::string &name) {
    const char *path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t from = 0;
    while (from <= dirs.size()) {
        size_t to = dirs.find(':', from);
        if (to == std::string::npos) to = dirs.size();
        std::string candidate = dirs.substr(from, to - from) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        from = to + 1;
    }
    return "";
}

class PtyProgram {
  public:
    pid_t pid = -1;
    int master = -1;
    long long bytesRead = 0;  // everything the program has written so far
    ScreenModel screen;
    struct rusage usage = {};  // filled when it has ended

    // Starts argv[0] (a path) in dir with TERM=xterm-256color in a UTF-8 locale.
    bool start(const std::vector<std::string> &argv, const std::string &dir) {
        struct winsize ws = {25, 80, 0, 0};
        pid = forkpty(&master, nullptr, nullptr, &ws);
        if (pid < 0) return false;
        if (pid == 0) {
            if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            unsetenv("LC_ALL");
            std::vector<char *> args;
            for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        return true;
    }

    // Reads what has come within ms milliseconds; true if anything came.
    // lastRead is when the last bytes were read, before they were looked at.
    BenchClock::time_point lastRead;
    bool pump(int ms) {
        struct pollfd p = {master, POLLIN, 0};
        if (master < 0 || poll(&p, 1, ms) <= 0) return false;
        char buf[8192];
        ssize_t n = read(master, buf, sizeof buf);
        lastRead = BenchClock::now();
        if (n <= 0) return false;
        bytesRead += n;
        std::string chunk(buf, static_cast<size_t>(n));
        if (answerQueries) answer(chunk);
        screen.feed(chunk);
        return true;
    }

    // Answers what a terminal is asked, as xterm does: the cursor position
    // (CSI 6n), the device attributes (CSI c, CSI > c), a mode's state
    // (CSI ? n $ p) and the colours (OSC 10/11/4 with "?").
    bool answerQueries = false;
    void answer(const std::string &chunk) {
        std::string s = pendingQuery + chunk;
        pendingQuery.clear();
        for (size_t i = 0; i < s.size(); i++) {
            if (s[i] != 0x1B) continue;
            if (i + 1 >= s.size()) {
                pendingQuery = s.substr(i);
                break;
            }
            if (s[i + 1] == '[') {
                size_t j = i + 2;
                while (j < s.size() && (s[j] < 0x40 || s[j] > 0x7E)) j++;
                if (j >= s.size()) {
                    pendingQuery = s.substr(i);
                    break;
                }
                std::string params = s.substr(i + 2, j - i - 2);
                char final = s[j];
                if (final == 'n' && params == "6") send("\x1b[" + std::to_string(screen.cursorRow() + 1) + ";" +
                                                       std::to_string(screen.cursorColumn() + 1) + "R");
                else if (final == 'n' && params == "5") send("\x1b[0n");
                else if (final == 'c' && (params.empty() || params == "0")) send("\x1b[?64;1;2;6;9;15;18;21;22c");
                else if (final == 'c' && params[0] == '>') send("\x1b[>41;379;0c");
                else if (final == 'p' && !params.empty() && params.back() == '$')
                    send("\x1b[" + params.substr(0, params.size() - 1) + ";2$y");
                i = j;
            } else if (s[i + 1] == ']') {
                size_t j = s.find_first_of("\x07\x1b", i + 2);
                if (j == std::string::npos) {
                    pendingQuery = s.substr(i);
                    break;
                }
                std::string body = s.substr(i + 2, j - i - 2);
                size_t q = body.find(";?");
                if (q != std::string::npos && q + 2 == body.size())
                    send("\x1b]" + body.substr(0, q) + ";rgb:0000/0000/0000\x1b\\");
                i = j;
            }
        }
    }
    std::string pendingQuery;

    bool waitForText(const std::string &text, int ms = 10000) {
        auto start = BenchClock::now();
        while (secondsSince(start) * 1000 < ms) {
            if (screen.text().find(text) != std::string::npos) return true;
            pump(20);
        }
        return false;
    }

    // Reads until nothing has come for quietMs (at most maxMs in all).
    void waitQuiet(int quietMs, int maxMs = 5000) {
        auto start = BenchClock::now();
        while (secondsSince(start) * 1000 < maxMs && pump(quietMs)) {
        }
    }

    // Sends one key and reads the answer: up to firstMs for it to begin, then
    // until the output pauses for quietMs.
    void key(const std::string &bytes, int firstMs = 50, int quietMs = 2) {
        send(bytes);
        if (pump(firstMs))
            while (pump(quietMs)) {
            }
    }

    void send(const std::string &bytes) {
        if (master >= 0 && write(master, bytes.data(), bytes.size()) < 0) perror("write to the terminal");
    }

    // CPU time the program has used so far (user and system), in nanoseconds.
    long long cpuNanoseconds() const {
        char path[64];
        snprintf(path, sizeof path, "/proc/%d/schedstat", static_cast<int>(pid));
        FILE *f = fopen(path, "r");
        long long ns = -1;
        if (f) {
            if (fscanf(f, "%lld", &ns) != 1) ns = -1;
            fclose(f);
        }
        return ns;
    }

    // Waits for the end (reading its output meanwhile); false after ms.
    bool waitExit(int ms = 10000) {
        auto start = BenchClock::now();
        int status;
        while (secondsSince(start) * 1000 < ms) {
            if (wait4(pid, &status, WNOHANG, &usage) == pid) {
                pid = -1;
                while (pump(0)) {
                }
                return true;
            }
            pump(1);
        }
        return false;
    }

    static double cpuSeconds(const struct rusage &u) {
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }

    ~PtyProgram() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (master >= 0) close(master);
    }
};
