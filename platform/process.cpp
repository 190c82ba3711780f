// Child processes: fork and execvp with the pipes, the reset of signals and
// descriptors in the child, and the calls that wait for it and end it.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool isExecutableFile(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool processCommandExists(const std::string &word) {
    if (word.empty()) return false;
    if (word.find('/') != std::string::npos) return isExecutableFile(word);
    const char *path = getenv("PATH");
    std::string list(path ? path : "/usr/local/bin:/usr/bin:/bin");
    size_t start = 0;
    for (;;) {
        size_t end = list.find(':', start);
        size_t length = (end == std::string::npos ? list.size() : end) - start;
        // An empty entry is the working directory.
        std::string candidate = length ? list.substr(start, length) : std::string(1, '.');
        candidate.push_back('/');
        candidate.append(word);
        if (isExecutableFile(candidate)) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

int processStart(const std::vector<std::string> &words, ChildProcess &child, StartFailure &failure) {
    failure = StartFailure::None;
    std::vector<std::string> copy = words;
    std::vector<char *> argv;
    for (std::string &w : copy) argv.push_back(w.data());
    argv.push_back(nullptr);
    int in[2], err[2], status[2];
    if (pipe2(in, O_CLOEXEC) != 0) {
        failure = StartFailure::Pipe;
        return errno;
    }
    if (pipe2(err, O_CLOEXEC) != 0 || pipe2(status, O_CLOEXEC) != 0) {
        int e = errno;
        close(in[0]);
        close(in[1]);
        failure = StartFailure::Pipe;
        return e;
    }
    int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    pid_t pid = fork();
    if (pid == 0) {
        // The command runs in its own process group, so the terminal's
        // Ctrl-C reaches only this program, which decides what to stop.
        setpgid(0, 0);
        dup2(in[0], 0);
        if (devnull >= 0) dup2(devnull, 1);
        dup2(err[1], 2);
        struct sigaction dfl;
        memset(&dfl, 0, sizeof dfl);
        dfl.sa_handler = SIG_DFL;
        const int reset[] = {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP,  SIGCHLD,
                             SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ};
        for (int s : reset) sigaction(s, &dfl, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Descriptors of the program (return file, preparer file) stay here.
        if (syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */) != 0)
            for (int fd = 3; fd < 1024; fd++) fcntl(fd, F_SETFD, FD_CLOEXEC);
        execvp(argv[0], argv.data());
        int e = errno;
        ssize_t w = write(status[1], &e, sizeof e);
        (void)w;
        _exit(127);
    }
    int forkErr = errno;
    close(in[0]);
    close(err[1]);
    close(status[1]);
    if (devnull >= 0) close(devnull);
    if (pid < 0) {
        close(in[1]);
        close(err[0]);
        close(status[0]);
        failure = StartFailure::Fork;
        return forkErr;
    }
    setpgid(pid, pid);
    // The status pipe closes on a successful exec; an errno arrives otherwise.
    int execErr = 0;
    ssize_t got;
    do {
        got = read(status[0], &execErr, sizeof execErr);
    } while (got < 0 && errno == EINTR);
    close(status[0]);
    if (got == static_cast<ssize_t>(sizeof execErr)) {
        waitpid(pid, nullptr, 0);
        close(in[1]);
        close(err[0]);
        failure = StartFailure::Exec;
        return execErr;
    }
    fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
    fcntl(err[0], F_SETFL, fcntl(err[0], F_GETFL) | O_NONBLOCK);
    child.pid = pid;
    child.inFd = in[1];
    child.errFd = err[0];
    return 0;
}

void processSignalGroup(const ChildProcess &child, int sig) {
    if (child.pid > 0) kill(-child.pid, sig);
}

bool processEnded(const ChildProcess &child, int &status) {
    status = 0;
    if (child.pid <= 0) return true;
    pid_t r = waitpid(child.pid, &status, WNOHANG);
    if (r == child.pid) return true;
    if (r < 0 && errno != EINTR) {
        status = 0;
        return true;
    }
    return false;
}

void processKill(ChildProcess &child) {
    if (child.pid <= 0) return;
    kill(-child.pid, SIGKILL);
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    child.pid = 0;
}

void processForbidCoreDumps() {
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}
