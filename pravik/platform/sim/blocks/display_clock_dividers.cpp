/*
 * Completes a divider change within the write itself, so a read just returns the stored word and a
 * change of the hold shows from the next write on.
 */
#include "pravik/platform/sim/blocks/display_clock_dividers.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kDisplayClocks = 0x124 * 4;
constexpr std::uint32_t kSettledBits = 1u << 19 | 1u << 20;
constexpr std::uint32_t kCurrentDid = 0x7F << 8;

}  // namespace

DisplayClockDividers::DisplayClockDividers(RegisterStore& store) : m_store(store)
{
    Claim(kDisplayClocks);
}

std::uint32_t DisplayClockDividers::Read(std::uint32_t offset)
{
    return m_store.Peek(offset);
}

void DisplayClockDividers::Write(std::uint32_t offset, std::uint32_t value)
{
    // Unless held, writing 0x25 stores 0x182525.
    const std::uint32_t moved = (value & ~(kCurrentDid | kSettledBits)) | (value & 0x7F) << 8;
    m_store.Poke(offset, m_held ? moved : moved | kSettledBits);
}

}  // namespace pravik::sim
