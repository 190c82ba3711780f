// Program entry: start-up in its fixed order, then the main loop.
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "platform/process.h"
#include "shell/shell.h"
#include "shell/startup.h"

int main(int argc, char **argv) {
    // Before anything is read: a core dump would hold what the user typed.
    processForbidCoreDumps();
    // The operating system's version: the kernel's major and minor numbers.
    struct utsname un;
    if (uname(&un) == 0) sscanf(un.release, "%d.%d", &DosMajor, &DosMinor);

    CommandLine cl = parseCommandLine(argc, argv);
    if (cl.help) {
        for (const char *line : HelpLines) printf("%s\n", line);
        return 0;
    }
    termUse(&CursesBackend);
    if (!Term->open(cl.monochrome)) {
        const char *t = getenv("TERM");
        fprintf(stderr, "orvata: cannot use the terminal \"%s\"; set TERM to the terminal's type.\n", t ? t : "");
        return 1;
    }
    startProgram(cl);
    mainLoop();
}
