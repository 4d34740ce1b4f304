#pragma once

#include <atomic>
#include <cstdint>

namespace pravik::sim {

// Simulated time in ticks of 100 ns, which every clock of the simulated machine reads. Each access
// the machine serves (a register, a port, configuration space) moves it on by the access cost,
// and each counter read by at least one tick, so that a loop polling anything always ends;
// sleeping and delays move it on by their time in one step. Time moves only under the machine's
// lock (the machine's accesses hold it, and so does the back end's clock), so it moves on with
// plain stores; anything may read it at any time.
class VirtualClock {
public:
    static constexpr std::uint64_t kFrequency = 10'000'000;
    static constexpr std::uint64_t kNanosecondsPerTick = 1'000'000'000 / kFrequency;
    static constexpr std::uint64_t kDefaultAccessNanoseconds = 1000;

    // A counter read right after another, with no access or sleep between, is a spin on the
    // counter: every fourth such read in a row moves time on by one tick more, so that a spin of
    // a millisecond takes about 280 reads and ends less than 6 us late.
    std::uint64_t ReadCounter()
    {
        const std::uint64_t step = 1 + m_counterReads++ / 4;
        Advance(step);
        return Now();
    }
    std::uint64_t Now() const { return m_ticks.load(std::memory_order_relaxed); }
    std::uint32_t TickCount() const
    {
        return static_cast<std::uint32_t>(Now() / (kFrequency / 1000));
    }
    void Advance(std::uint64_t ticks)
    {
        m_ticks.store(m_ticks.load(std::memory_order_relaxed) + ticks, std::memory_order_relaxed);
    }
    void Sleep(std::uint32_t milliseconds)
    {
        m_counterReads = 0;
        Advance(std::uint64_t{milliseconds} * (kFrequency / 1000));
    }
    void Delay(std::uint32_t microseconds)
    {
        m_counterReads = 0;
        Advance(std::uint64_t{microseconds} * (kFrequency / 1'000'000));
    }

    // One access served, before it reaches its model.
    void Access()
    {
        m_counterReads = 0;
        Advance(m_accessTicks);
    }
    // After a read: where it went (an address with its space) and what it found. A read that
    // finds what the read just before found at the same place is a poll that sees nothing change;
    // each such read in a row costs one access more than the one before, so that a wait of a
    // second ends after about 1,400 polls of a register that never changes.
    void Answered(std::uint64_t where, std::uint64_t value)
    {
        m_repeats = where == m_lastRead && value == m_lastValue ? m_repeats + 1 : 0;
        m_lastRead = where;
        m_lastValue = value;
        if (m_repeats != 0) {
            Advance(m_repeats * m_accessTicks);
        }
    }
    // After any other access: the next read is no repeat.
    void Changed() { m_lastRead = kNowhere; }
    // Set before anything reaches the machine; rounded down to whole ticks.
    void SetAccessNanoseconds(std::uint64_t nanoseconds)
    {
        m_accessTicks = nanoseconds / kNanosecondsPerTick;
    }

private:
    static constexpr std::uint64_t kNowhere = ~std::uint64_t{0};

    std::atomic<std::uint64_t> m_ticks{0};
    std::uint64_t m_counterReads = 0;
    std::uint64_t m_accessTicks = kDefaultAccessNanoseconds / kNanosecondsPerTick;
    // The last read while accesses are served under the machine's lock.
    std::uint64_t m_lastRead = kNowhere;
    std::uint64_t m_lastValue = 0;
    std::uint64_t m_repeats = 0;
};

}  // namespace pravik::sim
