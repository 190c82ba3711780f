// The benchmarks' entry: Google Benchmark's run, or, given first the
// argument --typewriter-print, the program's own command line with every
// form printed in the typewriter style (the full return's PDF measured
// without drawn forms; no user of the program can ask for that).
#include <benchmark/benchmark.h>

#include <cstring>

#include "graphic/graphic.h"
#include "shell/cli.h"

int main(int argc, char **argv) {
    if (argc > 2 && strcmp(argv[1], "--typewriter-print") == 0) {
        DrawnFormsOff = true;
        argv[1] = argv[0];
        return cliMain(argc - 1, argv + 1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
