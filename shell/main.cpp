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

int main(int argc, char **argv) {
    // Before anything is read: a core dump would hold what the user typed.
    processForbidCoreDumps();
    // The operating system's version: the kernel's major and minor numbers.
    struct utsname un;
    if (uname(&un) == 0) sscanf(un.release, "%d.%d", &DosMajor, &DosMinor);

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
