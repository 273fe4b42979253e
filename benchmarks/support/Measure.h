#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace support {

[[nodiscard]] double secondsOf(const std::function<void()> &work);

/// Runs our work and its yardstick in turn in every iteration, so that both meet the same machine,
/// and reports the medians of their times and the ratio of these.
void compare(benchmark::State &state, const std::function<void()> &ours,
             const std::function<void()> &yardstick);

/// For BENCHMARK(...)->Apply(): enough iterations for a median.
void aFewRounds(benchmark::internal::Benchmark *benchmark);

} // namespace support
