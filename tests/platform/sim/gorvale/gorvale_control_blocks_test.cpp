// The frequency counter of the Gorvale controls' blocks: a count that runs after every start and
// then reads the selected signal's clock times 1.27, or runs on with its never knob.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/gorvale/gorvale_control_blocks.h"

namespace {

using pravik::sim::ObservedClockCounter;

// Drives the counter block directly, without a machine, over a minimal register store. A write to
// the counter register starts a count, and each read moves it on, so the number of reads decides
// which value is seen.
constexpr std::uint32_t kCounter = 0x19A * 4;
constexpr unsigned kCountShift = 17;

class PlainStore : public pravik::sim::RegisterStore {
public:
    virtual ~PlainStore() = default;
    // An offset never written reads 0, because the map's operator[] inserts a zero value.
    std::uint32_t Peek(std::uint32_t offset) override { return m_values[offset]; }
    void Poke(std::uint32_t offset, std::uint32_t value) override { m_values[offset] = value; }

private:
    std::map<std::uint32_t, std::uint32_t> m_values;
};

std::vector<std::uint32_t> Counts(ObservedClockCounter& counter, int reads)
{
    std::vector<std::uint32_t> counts;
    for (int read = 0; read < reads; ++read) {
        counts.push_back(counter.Read(kCounter) >> kCountShift);
    }
    return counts;
}

TEST(ObservedClockCounter, TheCountRunsThenReadsTheSignalsClockTimes127Hundredths)
{
    PlainStore store;
    // The second key combines select 4 with bit 4 for the other channel, which the control value
    // 0x1FF04 picks through its bit 16.
    ObservedClockCounter counter(store, {{2, 100}, {4 | 16, 2100}});
    counter.Write(kCounter, 0xFF02);
    // Three reads show the count running; from the fourth on it stays at 100 * 127 / 100 = 127.
    EXPECT_EQ(Counts(counter, 5), (std::vector<std::uint32_t>{0, 1, 2, 127, 127}));
    EXPECT_EQ(counter.Read(kCounter) & 0x1FFFF, 0xFF02u) << "the control bits read back";

    counter.Write(kCounter, 0x1FF04);
    // Four reads are the fewest that reach the final value, here 2100 * 127 / 100 = 2667.
    EXPECT_EQ(Counts(counter, 4).back(), 2667u) << "select 4 of the second channel";
    counter.Write(kCounter, 0xFF05);
    EXPECT_EQ(Counts(counter, 4).back(), 0u) << "a signal without a clock";
}

TEST(ObservedClockCounter, NeverKeepsTheCountRunning)
{
    PlainStore store;
    ObservedClockCounter counter(store, {{2, 100}});
    counter.SetNever(true);
    counter.Write(kCounter, 0xFF02);
    // Six reads go past the three running ones, so a count that finished would repeat a value.
    const std::vector<std::uint32_t> counts = Counts(counter, 6);
    for (std::size_t read = 1; read < counts.size(); ++read) {
        EXPECT_NE(counts[read], counts[read - 1]) << read;
    }
}

}  // namespace
