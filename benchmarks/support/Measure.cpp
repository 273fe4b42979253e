#include "Measure.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace support {

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

double secondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void compare(benchmark::State &state, const std::function<void()> &ours,
             const std::function<void()> &yardstick)
{
    std::vector<double> ourTimes;
    std::vector<double> yardstickTimes;
    while (state.KeepRunning()) {
        ourTimes.push_back(secondsOf(ours));
        yardstickTimes.push_back(secondsOf(yardstick));
        state.SetIterationTime(ourTimes.back());
    }
    state.counters["ours_s"] = median(ourTimes);
    state.counters["yardstick_s"] = median(yardstickTimes);
    state.counters["ratio"] = median(ourTimes) / median(yardstickTimes);
}

void aFewRounds(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace support
