// Child processes of the program: a command started directly (never through
// a shell) with a pipe on its standard input and one on its standard error,
// in a process group of its own, and the calls that wait for it and end it.
#pragma once
#include <string>
#include <vector>

struct ChildProcess {
    int pid = 0;     // 0 while none runs
    int inFd = -1;   // write end of its standard input, non-blocking
    int errFd = -1;  // read end of its standard error, non-blocking
};

enum class StartFailure { None, Pipe, Fork, Exec };

// Starts words[0] with the words as its arguments, looked up as execvp does.
// Its standard output is /dev/null; signals it inherits are reset, and the
// program's descriptors are closed in it. On failure answers the errno and
// sets failure to the step that failed; on success answers 0.
int processStart(const std::vector<std::string> &words, ChildProcess &child, StartFailure &failure);

// Whether execvp would find a program for word (a path, or along PATH).
bool processCommandExists(const std::string &word);

// Sends sig to the child's process group.
void processSignalGroup(const ChildProcess &child, int sig);

// Without waiting: true once the child has ended (status as waitpid gives
// it, 0 when it could not be had), false while it runs.
bool processEnded(const ChildProcess &child, int &status);

// Ends the child at once and reaps it.
void processKill(ChildProcess &child);

// For the whole run: no core dump, whatever limit the shell set (the core
// size limit 0, soft and hard, and the process not dumpable), since the
// program holds taxpayers' numbers and a card number in memory.
void processForbidCoreDumps();
