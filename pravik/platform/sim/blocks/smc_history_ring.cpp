/*
 * Keeps the ring's header in m_header and mirrors it to RAM, so that appending takes its slot from
 * the copy and never reads RAM back. Each append writes the record first, then moves the index and
 * the count on and rewrites the header. Setting a header also sets the slot that the next append
 * uses.
 */
#include "pravik/platform/sim/blocks/smc_history_ring.h"

#include <algorithm>
#include <vector>

namespace pravik::sim {

namespace {

constexpr std::uint32_t kCycleWordOffset = 8;

std::uint32_t Halves(std::uint32_t high, std::uint32_t low)
{
    // The high half is the field at the lower address: 3 and 5 slots make 0x00030005. The low half
    // is masked so that a larger value cannot spill into the high one.
    return (high << 16) | (low & 0xFFFF);
}

}  // namespace

void SmcHistoryRing::SetHeader(const Header& header)
{
    m_header = header;
    WriteHeader();
}

void SmcHistoryRing::WriteHeader()
{
    m_ram.Write(m_address, (std::uint32_t{m_header.dpmActive} << 24) |
                               (std::uint32_t{m_header.cacActive} << 16));
    m_ram.Write(m_address + 4, Halves(m_header.dpmSlots, m_header.cacSlots));
    m_ram.Write(m_address + kCycleWordOffset, Halves(m_header.cycleCount, m_header.currentIndex));
}

void SmcHistoryRing::Append(Kind kind, std::span<const std::uint32_t> words)
{
    const bool cac = kind == Kind::kCac;
    const std::uint32_t bytes = cac ? kCacRecordBytes : m_shape.dpmRecordBytes;
    // A slot count of 0 is taken as 1, which keeps the modulo below from dividing by zero.
    const std::uint32_t slots =
        std::max<std::uint32_t>(cac ? m_header.cacSlots : m_header.dpmSlots, 1);
    // Both kinds use the same base and index; a Tamsel DPM record at index 2 starts 12 + 2 * 24 =
    // 60 bytes into the ring.
    const std::uint32_t slot = m_address + m_shape.recordsOffset + m_header.currentIndex * bytes;
    // Words beyond the record size are dropped, and a short record leaves the rest of the slot as
    // it was.
    for (std::uint32_t i = 0; i < bytes / 4 && i < words.size(); ++i) {
        m_ram.Write(slot + 4 * i, words[i]);
    }
    m_header.currentIndex = static_cast<std::uint16_t>((m_header.currentIndex + 1) % slots);
    ++m_header.cycleCount;
    WriteHeader();
}

void SmcHistoryRing::ScriptCycleReads(std::span<const std::uint32_t> cycleCounts,
                                      std::span<const std::uint32_t> currentIndexes)
{
    std::vector<std::uint32_t> reads;
    for (std::size_t i = 0; i < cycleCounts.size() && i < currentIndexes.size(); ++i) {
        reads.push_back(Halves(cycleCounts[i], currentIndexes[i]));
    }
    m_ram.ScriptReads(m_address + kCycleWordOffset, std::move(reads));
}

}  // namespace pravik::sim
