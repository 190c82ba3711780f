// The program's own command line with every form printed in the typewriter
// style: the benchmarks measure the full return's PDF without its drawn
// forms with it (`typewriter_print print RETURN --full ...`); no user of
// the program can ask for that.
#include "graphic/graphic.h"
#include "shell/cli.h"

int main(int argc, char **argv) {
    DrawnFormsOff = true;
    return cliMain(argc, argv);
}
