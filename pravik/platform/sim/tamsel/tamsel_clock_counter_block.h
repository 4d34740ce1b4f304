#pragma once

#include <cstdint>
#include <map>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// The clock counter block: the select register takes a clock id in bits 7:0; its bits 31:17
// read back the count of that clock, 127 counts per reference period (127 for the 100 MHz PCIe
// reference of the Tamsel chips), steady from the first read on. The Ravo chips have the same
// block at 487, counting against their crystal, with the clock id in bits 3:0.
class TamselClockCounterBlock : public RegisterBlock {
public:
    static constexpr std::uint32_t kSelect = 439;

    explicit TamselClockCounterBlock(std::map<std::uint32_t, std::uint32_t> megahertzById,
                                     std::uint32_t select = kSelect,
                                     std::uint32_t referenceMegahertz = 100,
                                     std::uint32_t idMask = 0xFF);

    bool Serves(std::uint32_t offset) const override { return offset == m_selectIndex * 4; }
    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t, std::uint32_t value) override { m_select = value; }
    void SetClock(std::uint32_t id, std::uint32_t megahertz) { m_megahertz[id] = megahertz; }

private:
    std::map<std::uint32_t, std::uint32_t> m_megahertz;
    std::uint32_t m_selectIndex;
    std::uint32_t m_referenceMegahertz;
    std::uint32_t m_idMask;
    std::uint32_t m_select = 0;
};

}  // namespace pravik::sim
