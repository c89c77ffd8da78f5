#pragma once
// What the frame benchmarks share: the process's CPU clock, and the figures of a run of timed
// frames (median and mean wall time, mean CPU time) written as a benchmark's counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <numeric>
#include <vector>

namespace furrow::bench {

// CPU time of the whole process (every thread), seconds.
inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times `frame` once per benchmark iteration; sets median_ms, mean_ms and cpu_ms.
template <class Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
  std::vector<double> ms;
  const double cpu0 = CpuSeconds();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  const double cpu = CpuSeconds() - cpu0;
  if (ms.empty()) return;
  const double total = std::accumulate(ms.begin(), ms.end(), 0.0);
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["mean_ms"] = total / static_cast<double>(ms.size());
  state.counters["cpu_ms"] = cpu * 1000 / static_cast<double>(ms.size());
}

}  // namespace furrow::bench
