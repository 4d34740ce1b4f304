#include "pravik/families/shared/mc/mc_arb_config_items.h"

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace pravik::mc {

namespace {

// Items first to last are the nibbles of a register from the first one on, each + 8.
struct NibbleItems {
    std::uint32_t first;
    std::uint32_t last;
    RegField nibble0;
};

constexpr NibbleItems kNibbleItems[] = {{12, 14, kMcSharedChmapBit0}, {15, 19, kMcArbBankmapBit0}};

}  // namespace

std::uint32_t ArbWidthCode(std::uint32_t ramcfg)
{
    return IsSet(ramcfg, kMcArbRamcfgNarrow) ? 1 : FieldOf(ramcfg, kMcArbRamcfgWide) + 2;
}

std::uint64_t ArbGeometryMb(CMcToolPort& port)
{
    const std::uint32_t ramcfg = port.ToolRead(kMcArbRamcfg);
    const std::uint32_t codes = FieldOf(ramcfg, kMcArbRamcfgBankCode) +
                                FieldOf(ramcfg, kMcArbRamcfgRowCode) +
                                FieldOf(ramcfg, kMcArbRamcfgColumnCode) +
                                FieldOf(ramcfg, kMcArbRamcfgRank) + ArbWidthCode(ramcfg);
    return std::uint64_t{port.ToolChannelCount()} << codes;
}

std::optional<std::uint32_t> ReadArbConfigItem(CMcToolPort& port, std::uint32_t item,
                                               std::uint32_t (*typeCode)(std::uint32_t misc0))
{
    for (const NibbleItems& nibbles : kNibbleItems) {
        if (item >= nibbles.first && item <= nibbles.last) {
            const RegField nibble = Nth(nibbles.nibble0, item - nibbles.first);
            return FieldOf(port.ToolRead(nibble.reg), nibble) + 8;
        }
    }
    const auto ram = [&port](RegField field) {
        return FieldOf(port.ToolRead(kMcArbRamcfg), field);
    };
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
        return ram(kMcArbRamcfgColumnCode) + 8;
    case 7:
        return ram(kMcArbRamcfgRowCode) + 10;
    case 8:
        return port.ToolChannelCount();
    case 9:
        return ram(kMcArbRamcfgBankCode) + 2;
    case 10:
        return ram(kMcArbRamcfgRank);
    case 11:
        return 8u << ArbWidthCode(port.ToolRead(kMcArbRamcfg));
    case 20:
        return FieldOf(port.ToolRead(kMcSeqMisc0), kMcSeqMisc0Vendor);
    case 21:
        return typeCode(port.ToolRead(kMcSeqMisc0));
    default:
        return std::nullopt;
    }
}

}  // namespace pravik::mc
