#pragma once

#include <atomic>
#include <cstdint>

namespace pravik::sim {

// Simulated time in ticks of 100 ns. Every counter read moves it on by one tick, so that a loop
// polling the counter always ends; sleeping moves it on by the time slept.
class VirtualClock {
public:
    static constexpr std::uint64_t kFrequency = 10'000'000;

    std::uint64_t ReadCounter() { return m_ticks.fetch_add(1, std::memory_order_relaxed) + 1; }
    std::uint64_t Now() const { return m_ticks.load(std::memory_order_relaxed); }
    std::uint32_t TickCount() const { return static_cast<std::uint32_t>(Now() / (kFrequency / 1000)); }
    void Advance(std::uint64_t ticks) { m_ticks.fetch_add(ticks, std::memory_order_relaxed); }
    void Sleep(std::uint32_t milliseconds) { Advance(std::uint64_t{milliseconds} * (kFrequency / 1000)); }

private:
    std::atomic<std::uint64_t> m_ticks{0};
};

}  // namespace pravik::sim
