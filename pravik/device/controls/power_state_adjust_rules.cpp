#include "pravik/device/controls/power_state_adjust_rules.h"

#include <algorithm>

namespace pravik::adjust {
namespace {

constexpr std::uint32_t kDisplayCounts[] = {1, 2};
constexpr std::uint32_t kPowerLevels[] = {2, 3, 4};
constexpr std::uint32_t kEngineClockStep = 5000;
constexpr std::uint32_t kEngineClocks = 20;
constexpr std::uint32_t kRefreshCode50Hz = 1;

// The manager's classification flag, the table's bit.
struct FlagBit {
    std::uint32_t flag;
    std::uint16_t bit;
};
constexpr FlagBit kClassificationBits[] = {{0x1, 0x8},       {0x2, 0x10},      {0x4, 0x20},
                                           {0x8, 0x40},      {0x10, 0x80},     {0x80, 0x100},
                                           {0x100, 0x200},   {0x200, 0x400},   {0x800, 0x1000},
                                           {0x1000, 0x2000}, {0x2000, 0x4000}, {0x4000, 0x8000}};
constexpr FlagBit kSecondClassificationBits[] = {{0x40000, 0x1}, {0x80000, 0x2}};

template <std::size_t N>
std::uint16_t TableBits(std::uint32_t flags, const FlagBit (&bits)[N])
{
    std::uint16_t table = 0;
    for (const FlagBit& entry : bits) {
        if ((flags & entry.flag) != 0) {
            table = static_cast<std::uint16_t>(table | entry.bit);
        }
    }
    return table;
}

// Little-endian, of the value's width.
template <typename T, std::size_t N>
void Put(std::array<std::uint8_t, N>& record, std::size_t offset, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        record[offset + i] =
            static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    }
}

std::uint32_t Flag(std::uint32_t value, unsigned bit)
{
    return (value != 0 ? 1u : 0u) << bit;
}

std::uint32_t Caps(const TableStateFields& state)
{
    const std::uint32_t refresh =
        state.refreshRateLimited != 0 && state.refreshRate == 50 ? kRefreshCode50Hz : 0;
    return Flag(state.internalDisplayOnly, 0) | ((state.pcieLanes - 1) & 0x1F) << 3 | refresh << 8 |
           Flag(state.disable3DLoadBalancing, 12) | Flag(state.sleepForTimestamps, 13) |
           Flag(state.disallowOnDC, 14) | Flag(state.enableGlowtrim, 15) |
           Flag(state.capsBit16, 16) | (state.capsBits17To18 & 0x3) << 17;
}

}  // namespace

std::vector<AdjustCombination> StateAdjustCombinations(std::span<const std::uint32_t> memoryClocks)
{
    std::vector<AdjustCombination> combinations;
    for (const std::uint32_t displays : kDisplayCounts) {
        for (std::uint32_t step = 1; step <= kEngineClocks; ++step) {
            for (const std::uint32_t memoryClock : memoryClocks) {
                for (const std::uint32_t level : kPowerLevels) {
                    combinations.push_back({displays, step * kEngineClockStep, memoryClock, level});
                }
            }
        }
    }
    return combinations;
}

NonClockInfo WattmodeNonClockInfoOf(const TableStateFields& state)
{
    NonClockInfo record{};
    Put(record, 0,
        static_cast<std::uint16_t>((state.uiMode & 0x7) |
                                   TableBits(state.classification, kClassificationBits)));
    Put(record, 2, static_cast<std::uint8_t>(state.minTemperature / 1000));
    Put(record, 3, static_cast<std::uint8_t>(state.maxTemperature / 1000));
    Put(record, 4, Caps(state));
    Put(record, 8, static_cast<std::uint8_t>(state.byte8));
    Put(record, 9, TableBits(state.classification, kSecondClassificationBits));
    Put(record, 11, state.qvxVclk);
    Put(record, 15, state.qvxDclk);
    return record;
}

ClockInfo WattmodeClockInfoOf(const TableLevelFields& level)
{
    ClockInfo record{};
    Put(record, 0, static_cast<std::uint16_t>(level.engineClock));
    Put(record, 2, static_cast<std::uint8_t>(level.engineClock >> 16));
    Put(record, 3, static_cast<std::uint16_t>(level.memoryClock));
    Put(record, 5, static_cast<std::uint8_t>(level.memoryClock >> 16));
    Put(record, 6, level.vddc);
    Put(record, 8, level.vddci);
    Put(record, 12, Flag(level.pcieGen2, 0) | Flag(level.backbias, 2) | Flag(level.lowPower, 5));
    return record;
}

bool SimilarStateExists(std::span<const std::uint8_t> state,
                        const std::vector<std::span<const std::uint8_t>>& list)
{
    return std::any_of(list.begin(), list.end(), [&](std::span<const std::uint8_t> other) {
        return std::equal(state.begin(), state.end(), other.begin(), other.end());
    });
}

bool DistinctLevels::Add(const ClockInfo& level)
{
    if (std::find(m_levels.begin(), m_levels.end(), level) != m_levels.end()) {
        return false;
    }
    m_levels.push_back(level);
    return true;
}

}  // namespace pravik::adjust
