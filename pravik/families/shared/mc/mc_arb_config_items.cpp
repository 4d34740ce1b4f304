#include "pravik/families/shared/mc/mc_arb_config_items.h"

#include "pravik/families/shared/mc/mc_control_fields.h"

namespace pravik::mc {

namespace {

constexpr std::uint32_t kChannelMap = 0x801;
constexpr std::uint32_t kFrameBufferLocation = 0x809;
constexpr std::uint32_t kBankMap = 0x9D7;
constexpr std::uint32_t kRamConfig = 0x9D8;
constexpr std::uint32_t kSeqMisc0 = 0xA80;
constexpr std::uint32_t kMemorySize = 0x150A;

// Items first to last are the nibbles of a register, each + 8.
struct NibbleItems {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t reg;
};

constexpr NibbleItems kNibbleItems[] = {{12, 14, kChannelMap}, {15, 19, kBankMap}};

}  // namespace

std::uint32_t ArbWidthCode(std::uint32_t ramcfg)
{
    return Bits(ramcfg, 11, 11) != 0 ? 1 : Bits(ramcfg, 8, 8) + 2;
}

std::uint64_t ArbGeometryMb(CMcToolPort& port)
{
    const std::uint32_t ramcfg = port.ToolRead(kRamConfig);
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
    const auto ram = [&port] { return port.ToolRead(kRamConfig); };
    switch (item) {
    case 1:
        return port.ToolRead(kMemorySize);
    case 3:
        return static_cast<std::uint32_t>(ArbGeometryMb(port));
    case 4:
        return port.ToolRead(kFrameBufferLocation) << 24;
    case 5:
        return (port.ToolRead(kFrameBufferLocation) << 8) | 0xFFFFFF;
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
        return Bits(port.ToolRead(kSeqMisc0), 11, 8);
    case 21:
        return typeCode(port.ToolRead(kSeqMisc0));
    default:
        return std::nullopt;
    }
}

}  // namespace pravik::mc
