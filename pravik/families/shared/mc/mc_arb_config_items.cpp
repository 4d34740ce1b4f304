#include "pravik/families/shared/mc/mc_arb_config_items.h"

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace pravik::mc {

namespace {

// Items first to last are the nibbles of a register, each + 8.
struct NibbleItems {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t reg;
};

constexpr NibbleItems kNibbleItems[] = {{12, 14, kMcSharedChmap}, {15, 19, kMcArbBankmap}};

}  // namespace

std::uint32_t ArbWidthCode(std::uint32_t ramcfg)
{
    return Bits(ramcfg, 11, 11) != 0 ? 1 : Bits(ramcfg, 8, 8) + 2;
}

std::uint64_t ArbGeometryMb(CMcToolPort& port)
{
    const std::uint32_t ramcfg = port.ToolRead(kMcArbRamcfg);
    const std::uint32_t codes = Bits(ramcfg, 1, 0) + Bits(ramcfg, 5, 3) + Bits(ramcfg, 7, 6) +
                                Bits(ramcfg, 2, 2) + ArbWidthCode(ramcfg);
    return std::uint64_t{port.ToolChannelCount()} << codes;
}

std::optional<std::uint32_t> ReadArbConfigItem(CMcToolPort& port, std::uint32_t item,
                                               std::uint32_t (*typeCode)(std::uint32_t misc0))
{
    for (const NibbleItems& nibbles : kNibbleItems) {
        if (item >= nibbles.first && item <= nibbles.last) {
            const unsigned low = 4 * (item - nibbles.first);
            return Bits(port.ToolRead(nibbles.reg), low + 3, low) + 8;
        }
    }
    const auto ram = [&port] { return port.ToolRead(kMcArbRamcfg); };
    switch (item) {
    case 1:
        return port.ToolRead(kMcMemorySize);
    case 3:
        return static_cast<std::uint32_t>(ArbGeometryMb(port));
    case 4:
        return port.ToolRead(kMcFrameBufferLocation) << 24;
    case 5:
        return (port.ToolRead(kMcFrameBufferLocation) << 8) | 0xFFFFFF;
    case 6:
        return Bits(ram(), 7, 6) + 8;
    case 7:
        return Bits(ram(), 5, 3) + 10;
    case 8:
        return port.ToolChannelCount();
    case 9:
        return Bits(ram(), 1, 0) + 2;
    case 10:
        return Bits(ram(), 2, 2);
    case 11:
        return 8u << ArbWidthCode(ram());
    case 20:
        return Bits(port.ToolRead(kMcSeqMisc0), 11, 8);
    case 21:
        return typeCode(port.ToolRead(kMcSeqMisc0));
    default:
        return std::nullopt;
    }
}

}  // namespace pravik::mc
