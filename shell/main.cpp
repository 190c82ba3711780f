// Program entry: start-up in its fixed order, then the main loop.
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "shell/cli.h"
#include "shell/home.h"
#include "platform/process.h"
#include "shell/shell.h"
#include "shell/startup.h"

// The operating system's version: the kernel's major and minor numbers
// from its release ("6.1.0-13-amd64"), each kept only when it is there.
static void readVersion(const char *release) {
    auto number = [](const char *&p, int *out) {
        if (*p < '0' || *p > '9') return false;
        int n = 0;
        while (*p >= '0' && *p <= '9' && n < 100000) n = n * 10 + (*p++ - '0');
        *out = n;
        return true;
    };
    if (number(release, &DosMajor) && *release == '.') number(++release, &DosMinor);
}

int main(int argc, char **argv) {
    // Before anything is read: a core dump would hold what the user typed.
    processForbidCoreDumps();
    struct utsname un;
    if (uname(&un) == 0) readVersion(un.release);

    // A command, --help or --version: no terminal is needed.
    if (cliWanted(argc, argv)) return cliMain(argc, argv);
    CommandLine cl = parseCommandLine(argc, argv);
    if (cl.help) {
        for (const char *line : HelpLines) printf("%s\n", line);
        return 0;
    }
    // Installed: the delivered files come from share/orvata, the work is
    // done in ORVATA_HOME (a program in its build tree works where run.sh
    // put it).
    if (installedProgram() && !enterHome()) return 1;
    termUse(&CursesBackend);
    if (!Term->open(cl.monochrome)) {
        const char *t = getenv("TERM");
        fprintf(stderr, "orvata: cannot use the terminal \"%s\"; set TERM to the terminal's type.\n", t ? t : "");
        return 1;
    }
    startProgram(cl);
    mainLoop();
}
