// The main of every benchmark program: the benchmarks run, then the program ends through the same
// orderly shutdown as the programs and the tests do, so no work a benchmark started on the
// program's queues (a thumbnail still being read, say) outlives main.
#include <benchmark/benchmark.h>

#include "Platform/Foundation/ProgramShutdown.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quenta::ProgramShutdown::run();
    return 0;
}
