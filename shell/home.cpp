// The installed program's files: the delivered ones under share/orvata, the
// working directory ORVATA_HOME filled from them the first time.
#include "shell/home.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool isDir(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder of the running program, "" when the system does not say. The
// name the program was started by serves when it names the program file
// itself rather than a link to it; only otherwise is the kernel asked for
// the program's path, which costs a start several times as much.
std::string programDir() {
    const char *started = reinterpret_cast<const char *>(getauxval(AT_EXECFN));
    struct stat st;
    if (started && *started && lstat(started, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string path = started;
        char cwd[4096];
        if (path[0] != '/' && getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
        size_t slash = path.rfind('/');
        if (path[0] == '/' && slash != std::string::npos) return path.substr(0, slash);
    }
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    exe[n] = 0;
    char *slash = strrchr(exe, '/');
    if (!slash) return "";
    *slash = 0;
    return exe;
}

std::string installedDataDir() {
    std::string dir = programDir();
    if (dir.empty()) return "";
    std::string share = dir + "/../share/orvata";
    return isFile(share + "/ORVA93.MAN") ? share : "";
}

// Copies one file, created for the owner only when it holds data of the
// user (the preparers), else readable by all; false on any failure, with
// no half-written file left.
bool copyFile(const std::string &from, const std::string &to, mode_t mode) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::string tmp = to + "-new";
    int out = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (write(out, buf, static_cast<size_t>(n)) != n) {
            ok = false;
            break;
        }
    }
    close(in);
    if (close(out) != 0) ok = false;
    // link fails when the name appeared meanwhile: the user's file stays.
    if (ok && link(tmp.c_str(), to.c_str()) != 0 && errno != EEXIST) ok = false;
    unlink(tmp.c_str());
    return ok;
}

// mkdir -p: each missing folder of the path, the last for the owner only.
bool makeDirs(const std::string &path) {
    for (size_t at = 1; at <= path.size(); at++) {
        if (at < path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (!isDir(part) && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return isDir(path);
}

}  // namespace

std::string deliveredDataDir() {
    std::string dir = installedDataDir();
    if (!dir.empty()) return dir;
    std::string build = programDir() + "/data";
    return isFile(build + "/TOPTN.DAT") ? build : "";
}

bool installedProgram() { return !installedDataDir().empty(); }

std::string homeDir() {
    const char *home = getenv("ORVATA_HOME");
    if (home && *home) return home;
    const char *user = getenv("HOME");
    return std::string(user && *user ? user : ".") + "/Orvata1040";
}

bool fillHome() {
    std::string home = homeDir();
    if (!makeDirs(home)) {
        fprintf(stderr, "orvata: cannot make the working directory \"%s\": %s\n", home.c_str(), strerror(errno));
        return false;
    }
    std::string data = deliveredDataDir();
    if (DIR *d = data.empty() ? nullptr : opendir(data.c_str())) {
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            if (name[0] == '.' || !isFile(data + "/" + name) || isFile(home + "/" + name)) continue;
            mode_t mode = name == "TPREP.DAT" ? 0600 : 0644;
            if (!copyFile(data + "/" + name, home + "/" + name, mode))
                fprintf(stderr, "orvata: cannot copy \"%s\" into \"%s\"\n", name.c_str(), home.c_str());
        }
        closedir(d);
    }
    return true;
}

bool enterHome() {
    if (!fillHome()) return false;
    std::string home = homeDir();
    if (chdir(home.c_str()) != 0) {
        fprintf(stderr, "orvata: cannot work in \"%s\": %s\n", home.c_str(), strerror(errno));
        return false;
    }
    return true;
}
