#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The parts of the power-state adjust rules that do not depend on a power-state back end: the
// display configurations a pass patches the table's states under, the table records a patched
// state is written back as (the video BIOS power-state table's non-clock and clock-info
// records), and the duplicate tests.
namespace pravik::adjust {

// Clocks in 10 kHz units.
struct AdjustCombination {
    std::uint32_t displays;
    std::uint32_t engineClock;
    std::uint32_t memoryClock;
    std::uint32_t powerLevel;
};

// One and two displays, engine clocks of 50 to 1000 MHz in 50 MHz steps, the memory clocks,
// the display power levels 2, 3 and 4, the last varying fastest.
std::vector<AdjustCombination> StateAdjustCombinations(std::span<const std::uint32_t> memoryClocks);

// The manager's view of a state that the table's non-clock record holds; temperatures in
// thousandths of a degree, as the manager's table reader makes them.
struct TableStateFields {
    std::uint32_t uiMode = 0;          // bits 2:0 of the classification
    std::uint32_t classification = 0;  // the manager's classification flags
    std::int32_t minTemperature = 0;
    std::int32_t maxTemperature = 0;
    std::uint32_t internalDisplayOnly = 0;
    std::uint32_t pcieLanes = 1;
    std::uint32_t refreshRateLimited = 0;
    std::uint32_t refreshRate = 0;  // Hz
    std::uint32_t disable3DLoadBalancing = 0;
    std::uint32_t sleepForTimestamps = 0;
    std::uint32_t disallowOnDC = 0;
    std::uint32_t enableGlowtrim = 0;
    std::uint32_t capsBit16 = 0;
    std::uint32_t capsBits17To18 = 0;
    std::uint32_t byte8 = 0;
    std::uint32_t qvxVclk = 0;
    std::uint32_t qvxDclk = 0;
};

struct TableLevelFields {
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
    std::uint16_t vddc = 0;
    std::uint16_t vddci = 0;
    std::uint32_t pcieGen2 = 0;
    std::uint32_t backbias = 0;
    std::uint32_t lowPower = 0;
};

inline constexpr std::size_t kNonClockInfoBytes = 24;
inline constexpr std::size_t kClockInfoBytes = 16;
inline constexpr std::uint32_t kTableLevels = 3;
using NonClockInfo = std::array<std::uint8_t, kNonClockInfoBytes>;
using ClockInfo = std::array<std::uint8_t, kClockInfoBytes>;

// The 24-byte non-clock record (classification, temperatures, caps, byte 8, second
// classification, QVX clocks; the last 5 bytes zero).
NonClockInfo WattmodeNonClockInfoOf(const TableStateFields& state);
// The 16-byte clock-info record of a level.
ClockInfo WattmodeClockInfoOf(const TableLevelFields& level);

// Whether the bytes equal those of one of the list's entries.
bool SimilarStateExists(std::span<const std::uint8_t> state,
                        const std::vector<std::span<const std::uint8_t>>& list);

// The levels seen so far; Add is true for a level none of them equals.
class DistinctLevels {
public:
    bool Add(const ClockInfo& level);
    const std::vector<ClockInfo>& Levels() const { return m_levels; }

private:
    std::vector<ClockInfo> m_levels;
};

}  // namespace pravik::adjust
