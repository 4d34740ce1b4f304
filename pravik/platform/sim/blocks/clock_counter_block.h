#pragma once

#include <cstdint>
#include <map>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// The clock counter block: the select register takes a clock id; its bits 31:17 read back the
// count of that clock, 127 counts per reference period, steady from the first read on. The
// Tamsel and Sorlen chips count against the 100 MHz PCIe reference (select 439, id in bits
// 7:0), the Ravo chips against their crystal (select 487, id in bits 3:0).
class ClockCounterBlock : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t select;  // dword index
        std::uint32_t idMask;
        std::uint32_t referenceMegahertz;
    };

    ClockCounterBlock(const Layout& layout, std::map<std::uint32_t, std::uint32_t> megahertzById);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t, std::uint32_t value) override { m_select = value; }
    void SetClock(std::uint32_t id, std::uint32_t megahertz) { m_megahertz[id] = megahertz; }

private:
    Layout m_layout;
    std::map<std::uint32_t, std::uint32_t> m_megahertz;
    std::uint32_t m_select = 0;
};

}  // namespace pravik::sim
