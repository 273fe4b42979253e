#include "support/Sandbox.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // The tests' helpers report through GoogleTest. A figure for work that failed is worth nothing.
    GTEST_FLAG_SET(throw_on_failure, true);
    const support::HeadlessApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
