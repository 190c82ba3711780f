// A test body that might hang, run in a child process with a time limit:
// the child writes its result text to a pipe and ends; a child still busy
// when the time is up is killed, and the test is told that it hung.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// The text fn answered, or nothing when it did not end within ms.
inline std::optional<std::string> inChild(int ms, const std::function<std::string()> &fn) {
    int p[2];
    if (pipe(p) != 0) return std::nullopt;
    pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        std::string r = fn();
        ssize_t w = write(p[1], r.data(), r.size());
        (void)w;
        _exit(0);
    }
    close(p[1]);
    std::string out;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    bool ended = false;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd fd = {p[0], POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
        char buf[512];
        ssize_t n = read(p[0], buf, sizeof buf);
        if (n <= 0) {
            ended = true;  // the child closed the pipe: it has ended
            break;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    close(p[0]);
    if (!ended) kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
    if (!ended) return std::nullopt;
    return out;
}
