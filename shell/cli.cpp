// The command line's dispatcher, --help and --version, and what every
// command shares: start-up without a terminal, errors on standard error,
// opening a return by its path.
#include "shell/cli.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "calc/complete.h"
#include "display/box.h"
#include "platform/keycodes.h"
#include "platform/term.h"
#include "core/state.h"
#include "manage/header.h"
#include "recio/ioerror.h"
#include "recio/records.h"
#include "recio/taxreturn.h"
#include "shell/registry.h"
#include "storage/blockfile.h"
#include "storage/opencheck.h"
#include "storage/records.h"
#include "storage/walk.h"

int cliCalc(int argc, char **argv);
int cliPrint(int argc, char **argv);
int cliCheck(int argc, char **argv);
int cliList(int argc, char **argv);
int cliExport(int argc, char **argv);
int cliImport(int argc, char **argv);
int cliBatch(int argc, char **argv);

namespace {

constexpr CliCommand Commands[] = {
    {"calc", "RETURN.T93...", "the complete calculation of each return; its diagnostics and main lines", cliCalc},
    {"print", "RETURN.T93 [--full | --form NAME[:X] | --1040 | --graphic | --proof] [--printer TYPE] [--calc] [-o FILE]",
     "what the Print menu prints, to FILE or standard output", cliPrint},
    {"check", "RETURN.T93...", "the checks at open and a walk of every block; each fault with its number", cliCheck},
    {"list", "[DIR]", "one line per return: name, filing status, calculated, line 53, refund or owed", cliList},
    {"export", "RETURN.T93 [--format json|text]", "every record by its schema names, as JSON or as text to edit",
     cliExport},
    {"import", "FILE [-o RETURN.T93] [--force]", "a new return from an export (- reads standard input), checked as typed",
     cliImport},
    {"batch", "[--jobs N] < ROWS.CSV > FIGURES.CSV",
     "TAXSIM 35 rows, each calculated as a 1993 return; the Form 1040 figures, one row each", cliBatch},
};

constexpr const char *Version = "1.0";

void printHelp() {
    printf("Usage: orvata [/B] [/M] [/N]          the full-screen program (an 80x25 terminal)\n");
    printf("       orvata COMMAND [ARGUMENTS]    a command, without a terminal\n");
    printf("       orvata --help | --version\n\n");
    printf("Orvata/1040 prepares a United States individual income tax return for 1993.\n\n");
    printf("Commands:\n");
    for (const CliCommand &c : Commands) printf("  %s %s\n      %s\n", c.name, c.usage, c.summary);
    printf("\nExit status: 0 done, 1 failed or a damaged return, 2 a wrong command line.\n");
    printf("See orvata(1) and the README.\n");
}

const char *CurrentPath = "";
int MessagesReported = 0;

// No terminal: nothing is drawn, a wait for a key is answered with ESC (a
// box is cancelled, a question answered no), a poll finds nothing.
bool noTermOpen(bool) { return true; }
void noTermClose() {}
void noTermPresent(const CellGrid &, int, int, uint16_t) {}
TermEvent noTermRead(int timeoutMs) {
    if (timeoutMs >= 0) return TermEvent{TE_NONE, 0, 0, 0};
    return TermEvent{TE_KEY, K_ESC, 0, 0};
}
void noTermBeep() {}
void noTermSet(bool) {}
const TermBackend NoTerminal = {"none", noTermOpen, noTermClose, noTermPresent, noTermRead, noTermBeep, noTermSet, noTermSet};

// An error box's message, which the screen program would show.
void reportMessage(const char *message) {
    MessagesReported++;
    fprintf(stderr, "orvata: %s\n", message);
}

void reportStorageFailure(const StorageError &failure) {
    if (failure.cause == CAUSE_DISK_FULL)
        fprintf(stderr, "orvata: %s: the disk is full; the return is unchanged: %s\n", CurrentPath, failure.text);
    else if (failure.cause == CAUSE_FILE_LIMIT)
        fprintf(stderr, "orvata: %s: the file size limit stops it; the return is unchanged: %s\n", CurrentPath,
                failure.text);
    else
        fprintf(stderr, "orvata: %s: damaged or unreadable: %s\n", CurrentPath, failure.text);
}

}  // namespace

const std::span<const CliCommand> CliCommands{Commands};

const CliCommand *cliCommand(int argc, char **argv) {
    if (argc < 2) return nullptr;
    for (const CliCommand &c : Commands)
        if (strcmp(argv[1], c.name) == 0) return &c;
    return nullptr;
}

bool cliWanted(int argc, char **argv) {
    if (argc < 2) return false;
    if (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "--version") == 0) return true;
    if (cliCommand(argc, argv)) return true;
    // A word that is neither an option of the screen program nor a command.
    return argv[1][0] != '/' && argv[1][0] != '-';
}

int cliError(int code, const char *format, ...) {
    va_list args;
    va_start(args, format);
    fputs("orvata: ", stderr);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
    return code;
}

int cliUsage(const CliCommand &c) { return cliError(CliUsage, "usage: orvata %s %s", c.name, c.usage); }

int cliUsage(const char *name) {
    for (const CliCommand &c : Commands)
        if (strcmp(c.name, name) == 0) return cliUsage(c);
    return CliUsage;
}

int cliMessages() { return MessagesReported; }

void cliStart() {
    termUse(&NoTerminal);
    ErrorBoxReport = reportMessage;
    bindForms();
    StorageFailureReport = reportStorageFailure;
    ShellReturn.showDiagnostic = nullptr;
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    formatToday(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    completeBind();
    headerBind();
}

bool cliOpenReturn(const char *path) {
    static char opened[sizeof ReturnFile.path];
    char full[sizeof ReturnFile.path];
    returnFilePath(path, full, sizeof full);
    snprintf(opened, sizeof opened, "%s", full);
    CurrentPath = opened;
    int isOpen = 0;
    StorageError e = recOpen(full, 0, &isOpen);
    if (e) {
        reportStorageFailure(e);
        return false;
    }
    if (!isOpen) {
        switch (ReturnFile.refusal) {
        case REC_MISSING: cliError(CliFailed, "%s: no such return", full); break;
        case REC_LOCKED: cliError(CliFailed, "%s: in use by another program", full); break;
        default: cliError(CliFailed, "%s: cannot be opened for reading and writing", full); break;
        }
        return false;
    }
    // A damaged return is refused before any command works on it, so that
    // the next return of the command line is still done: first the check
    // the screens make at open (every block reached once), then the walk,
    // which reads every record back at the program's sizes.
    if (StorageError c = recCheckOpened()) {
        reportStorageFailure(c);
        recClose();
        return false;
    }
    for (const WalkFault &f : recWalk()) {
        reportStorageFailure(f.error);
        recClose();
        return false;
    }
    ReturnOpen = 1;
    readHeader();
    return true;
}

void cliCloseReturn() {
    recClose();
    ReturnOpen = 0;
}

int cliMain(int argc, char **argv) {
    if (strcmp(argv[1], "--help") == 0) {
        printHelp();
        return CliDone;
    }
    if (strcmp(argv[1], "--version") == 0) {
        printf("Orvata/1040 %s, for the tax year 1993\n", Version);
        return CliDone;
    }
    const CliCommand *c = cliCommand(argc, argv);
    if (!c) return cliError(CliUsage, "unknown command \"%s\" (orvata --help lists them)", argv[1]);
    cliStart();
    return c->run(argc - 1, argv + 1);
}
