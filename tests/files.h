// Small file and process helpers shared by the tests: whole files as bytes,
// whether a path exists, and a command's exit status and output.
#pragma once
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

inline std::string readBytes(const std::string &name) {
    std::ifstream f(name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void writeBytes(const std::string &name, const std::string &bytes) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// True for anything at the path, a dangling symbolic link included.
inline bool exists(const std::string &name) {
    struct stat st;
    return lstat(name.c_str(), &st) == 0;
}

struct RunResult {
    int status;  // exit status, -1 when the command did not exit normally
    std::string output;
};

// Runs a shell command line written by the test itself; its standard output
// (and whatever the line redirects there) is collected.
inline RunResult runCommand(const std::string &cmd) {
    RunResult r{-1, ""};
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
