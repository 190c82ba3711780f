// The command line beside the screen program: `orvata COMMAND ...` works
// without a terminal, writes plain text on standard output and its errors
// as "orvata: ..." on standard error, and ends with 0 (done), 1 (failed or
// damaged) or 2 (usage). Each command is one row of CliCommands and one
// file shell/cli_<name>.cpp; they call the same code as the screens.
#pragma once
#include <span>
#include <string>

struct CliCommand {
    const char *name;
    const char *usage;    // the arguments after the name
    const char *summary;  // one line for --help
    int (*run)(int argc, char **argv);  // argv[0] is the command's name
};

// Exit codes.
constexpr int CliDone = 0, CliFailed = 1, CliUsage = 2;

// Every command, in the order --help lists them.
extern const std::span<const CliCommand> CliCommands;

// The command named argv[1], or null when the words are the screen program's.
const CliCommand *cliCommand(int argc, char **argv);
// Runs it (after cliStart) and answers the exit code; --help and --version too.
int cliMain(int argc, char **argv);
// True when argv asks for --help or --version (or a command).
bool cliWanted(int argc, char **argv);

// Start-up without a terminal: the forms bound, today's date, the hooks of
// the layers, storage failures reported on standard error.
void cliStart();

// How many messages the program's error boxes reported on standard error
// since cliStart (a print refused, nothing to print, ...).
int cliMessages();

// "orvata: " + message on standard error; answers code.
int cliError(int code, const char *format, ...) __attribute__((format(printf, 2, 3)));
// The usage line of a command on standard error; answers CliUsage.
int cliUsage(const CliCommand &c);
int cliUsage(const char *name);  // the same for the command of that name

// Opens an existing return file (a path, with ".T93" added when it has no
// extension) for a command, walks it (storage/walk.h: a damaged return is
// refused, so the command can go on with the next) and reads its header;
// false with the reason on standard error. cliCloseReturn closes it.
bool cliOpenReturn(const char *path);
void cliCloseReturn();
