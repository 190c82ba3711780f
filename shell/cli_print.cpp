// orvata print RETURN.T93 [--full | --form NAME[:X] | --1040 | --graphic |
// --proof] [--printer TYPE] [--calc] [-o FILE]: what the Print menu prints,
// through the same print command, to FILE or standard output. The printer
// type is the one of TOPTN.DAT unless --printer names one of the list; X
// is the instance Current Form Only would print from that screen.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "calc/complete.h"
#include "core/hooks.h"
#include "core/screentable.h"
#include "graphic/graphic.h"
#include "print/dest.h"
#include "print/printcmd.h"
#include "print/printers.h"
#include "print/printlists.h"
#include "recio/prefs.h"
#include "shell/cli.h"
#include "shell/home.h"

namespace {

bool isFile(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder whose TOPTN.DAT and TPREP.DAT the command uses: the working
// directory, else the program's home (filled from the delivered files as
// the screen program fills it), else the delivered files themselves; ""
// when none holds an options file.
std::string settingsDir() {
    if (isFile("TOPTN.DAT")) return ".";
    std::string home = homeDir();
    if (!isFile(home + "/TOPTN.DAT") && !deliveredDataDir().empty()) fillHome();
    if (isFile(home + "/TOPTN.DAT")) return home;
    std::string data = deliveredDataDir();
    if (!data.empty() && isFile(data + "/TOPTN.DAT")) return data;
    return "";
}

// The options and the preparer file, read where they are (both are opened
// by their plain names): false with the reason on standard error.
bool readSettings(const std::string &dir) {
    int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (here < 0 || chdir(dir.c_str()) != 0) {
        if (here >= 0) close(here);
        return cliError(CliFailed, "cannot read the settings in \"%s\"", dir.c_str()) == CliDone;
    }
    readOptions();
    // The preparer of a return is printed from TPREP.DAT, which is opened
    // for reading and writing (a read-only one is left closed).
    if (access("TPREP.DAT", R_OK | W_OK) == 0) openPreparerFile();
    bool back = fchdir(here) == 0;
    close(here);
    if (!back) return cliError(CliFailed, "cannot return to the working directory") == CliDone;
    return true;
}

// The row of the printer list a --printer argument names: its number 1-15
// or a unique start of its name, in any case. -1 none, -2 more than one.
int printerTypeNamed(const char *text) {
    char *end;
    long n = strtol(text, &end, 10);
    if (*text && !*end) return n >= 1 && n <= PrinterTypeCount ? static_cast<int>(n - 1) : -1;
    int found = -1;
    size_t len = strlen(text);
    for (int i = 0; i < PrinterTypeCount; i++) {
        if (len == 0 || strncasecmp(PrinterTypes[i].name, text, len) != 0) continue;
        if (found >= 0) return -2;
        found = i;
    }
    return found;
}

void listPrinterTypes() {
    fprintf(stderr, "Printer types:\n");
    for (int i = 0; i < PrinterTypeCount; i++) fprintf(stderr, "  %2d  %s\n", i + 1, PrinterTypes[i].name);
}

// The screen row of a --form name (a screen of the program, any case).
const ScreenEntry *screenNamed(const char *text) {
    char padded[6];
    snprintf(padded, sizeof padded, "%-5.5s", text);
    for (char &c : padded)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (strlen(text) > 5) return nullptr;
    for (int i = 0; i < ScreenCount; i++)
        if (memcmp(ScreenTable[i].name, padded, 5) == 0) return &ScreenTable[i];
    return nullptr;
}

// The instance selector of a print list's forms (the first page printed
// per instance), or null when the list prints no instances.
const InstanceSelector *listSelector(const PrintList &list) {
    for (int i = 0; i < printListLength(list); i++) {
        uint8_t n = list.entries[i];
        if (n >= 1 && n <= PrintEntryCount && PrintEntries[n].selector) return PrintEntries[n].selector;
    }
    return nullptr;
}

struct PrintRequest {
    const char *returnPath = nullptr;
    const PrintList *list = &FullReturnList;
    int mode = PRINT_BY_PRINTER;
    const char *what = nullptr;  // the option that chose the list, for a second one
    const char *form = nullptr;  // the --form argument
    const InstanceSelector *selector = nullptr;  // of a --form NAME:X
    char instance = ' ';
    const char *printer = nullptr;
    const char *output = nullptr;
    bool calculate = false;
};

// Reads the words after the command's name; CliDone or CliUsage.
int parse(int argc, char **argv, PrintRequest &q) {
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        auto choose = [&](const PrintList *list, int mode) {
            if (q.what) return cliError(CliUsage, "%s and %s: only one of them", q.what, a);
            q.list = list;
            q.mode = mode;
            q.what = a;
            return CliDone;
        };
        auto value = [&](const char *&into) {
            if (i + 1 >= argc) return cliError(CliUsage, "%s needs a value", a);
            into = argv[++i];
            return CliDone;
        };
        int code = CliDone;
        if (strcmp(a, "--full") == 0) {
            code = choose(&FullReturnList, PRINT_BY_PRINTER);
        } else if (strcmp(a, "--1040") == 0) {
            code = choose(&Form1040List, PRINT_DATA_ONLY);
        } else if (strcmp(a, "--graphic") == 0) {
            code = choose(&Form1040List, PRINT_GRAPHIC);
        } else if (strcmp(a, "--proof") == 0) {
            code = choose(&Form1040List, PRINT_PROOF);
        } else if (strcmp(a, "--form") == 0) {
            code = value(q.form);
            if (code == CliDone) {
                std::string name = q.form;
                size_t colon = name.find(':');
                if (colon != std::string::npos) {
                    std::string letter = name.substr(colon + 1);
                    name.erase(colon);
                    if (letter.size() != 1 || !isalpha(static_cast<unsigned char>(letter[0])))
                        return cliError(CliUsage, "--form %s: an instance is one letter after the colon", q.form);
                    q.instance = static_cast<char>(toupper(static_cast<unsigned char>(letter[0])));
                }
                const ScreenEntry *e = screenNamed(name.c_str());
                if (!e) return cliError(CliUsage, "--form %s: no screen of that name", name.c_str());
                if (!e->printList || printListLength(*e->printList) == 0)
                    return cliError(CliUsage, "--form %s: THIS SCREEN HAS NO FORM TO PRINT", name.c_str());
                if (q.instance != ' ') {
                    q.selector = listSelector(*e->printList);
                    if (!q.selector || (e->type != 'S' && e->type != 'C'))
                        return cliError(CliUsage, "--form %s: the form of this screen has no instances to choose",
                                        q.form);
                }
                code = choose(e->printList, PRINT_BY_PRINTER);
            }
        } else if (strcmp(a, "--printer") == 0) {
            code = value(q.printer);
        } else if (strcmp(a, "-o") == 0 || strcmp(a, "--output") == 0) {
            code = value(q.output);
        } else if (strcmp(a, "--calc") == 0) {
            q.calculate = true;
        } else if (a[0] == '-' && a[1]) {
            return cliError(CliUsage, "unknown option \"%s\"", a);
        } else if (q.returnPath) {
            return cliError(CliUsage, "one return at a time (\"%s\" and \"%s\")", q.returnPath, a);
        } else {
            q.returnPath = a;
        }
        if (code != CliDone) return code;
    }
    if (!q.returnPath) return cliUsage("print");
    return CliDone;
}

}  // namespace

int cliPrint(int argc, char **argv) {
    PrintRequest q;
    if (int code = parse(argc, argv, q)) return code;

    int type = -1;
    if (q.printer) {
        type = printerTypeNamed(q.printer);
        if (type < 0) {
            cliError(CliUsage, "--printer %s: %s", q.printer,
                     type == -2 ? "names more than one printer type" : "no such printer type");
            listPrinterTypes();
            return CliUsage;
        }
    }
    std::string dir = settingsDir();
    if (dir.empty() && type < 0)
        return cliError(CliFailed, "no options file TOPTN.DAT here, in %s or among the delivered files; "
                                   "name a printer with --printer", homeDir().c_str());
    if (!dir.empty() && !readSettings(dir)) return CliFailed;
    if (type >= 0) copyPrinterType(Options, type);  // for this command only; TOPTN.DAT stays as it is

    // A PDF document is no text for a terminal.
    if (!q.output && isatty(STDOUT_FILENO) && printerClass(Options.PrinterClass).pdf)
        return cliError(CliUsage, "the printer type \"%s\" makes a PDF document: give -o FILE, or --printer",
                        printerClass(Options.PrinterClass).name);
    if (!cliOpenReturn(q.returnPath)) return CliFailed;
    printBind();
    graphicBind();
    if (q.calculate) completeCalculation(ShellReturn);
    if (q.selector) {
        char stored[32] = {};
        ShellReturn.selectors(stored, q.selector->recordName);
        if (!strchr(stored, q.instance)) {
            cliCloseReturn();
            return cliError(CliFailed, "--form %s: %s holds no instance %c of this form", q.form, q.returnPath,
                            q.instance);
        }
    }

    // A new or plain print file is written beside its name and takes the
    // name only when the print succeeded, so a refused print leaves an older
    // file as it was. Anything else (a device, a FIFO, a symbolic link) is
    // written where it is.
    int fd = STDOUT_FILENO;
    std::string partial;
    if (q.output) {
        struct stat st;
        bool plain = lstat(q.output, &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
        if (plain) {
            partial = std::string(q.output) + ".partial-XXXXXX";
            fd = mkostemp(partial.data(), O_CLOEXEC);  // for the owner only: print files hold taxpayer data
        } else {
            fd = open(q.output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
        }
        if (fd < 0) {
            cliCloseReturn();
            return cliError(CliFailed, "CAN'T OPEN PRINT FILE \"%s\"", q.output);
        }
    }
    fflush(stdout);
    presetPrintFile(fd, q.output ? q.output : "standard output");
    int before = cliMessages();
    PrintForms(q.list, q.mode, q.instance);
    presetPrintFile(-1, nullptr);
    bool ok = cliMessages() == before;
    if (q.output) {
        if (close(fd) != 0 && ok) ok = cliError(CliFailed, "%s: cannot be written", q.output) == CliDone;
        if (!partial.empty()) {
            if (ok && rename(partial.c_str(), q.output) != 0)
                ok = cliError(CliFailed, "%s: cannot be written", q.output) == CliDone;
            if (!ok) unlink(partial.c_str());
        }
    }
    cliCloseReturn();
    return ok ? CliDone : CliFailed;
}
