// The console tools' frame (the control's facts, the channel selection and the console's
// table) and the configuration keys.
#include "pravik/families/gorvale/gv_mc_console.h"

#include <optional>

#include "pravik/families/shared/mc/mc_arb_config_items.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace {

constexpr std::uint32_t kNoChannelCode = 99;

// The VREF, frame-buffer and GECC options of the Gorvale tool, after its terminations.
constexpr const char* kGorvaleHelpVrefAndGecc[] = {
    "  -mcac             Display memory AC timing",
    "  -mcvrefext        Use external VREF",
    "  -mcvrefint        Display internal dq/qs VREF",
    "  -mcvrefintdq=<val,off> Use internal data VREF, val=50|60|70|80, off=0x0-0xf",
    "  -mcvrefintqs=<val,off> Use internal strobe VREF, val=50|60|70|80, off=0x0-0xf",
    "  -mcvrefintdram=<val,off> Set GDDR5 dram VREF, val=50|70, off=-0x7-0x7",
    "  -mcsavefb         Save display framebuffer data into file mcl0ad.txt",
    "  -mcloadfb         Load display framebuffer data from file mcl0ad.txt",
    "  -mcautocal=<val>  val=on|off",
    "  -mcgecc2          Show current GECC2 state",
    "  -mcgecc2=<val>    Set GECC2 state, val=on|off",
};
constexpr CMcConsoleScreens::HelpSection kHelpSections[] = {kGorvaleHelpVrefAndGecc};

constexpr McConsoleLayout kLayout = {
    "CGVMcControl",
    kHelpSections,
    kMcSeqTxframingFckD0,
    false,
    pravik::mc::kDramVrefSwitchMr6,
    pravik::mc::kMiscStatusFields,
    false,
};

// Translates the type field of the misc register into the code reported for a configuration key;
// GetConfig hands it to ReadArbConfigItem as a callback. Types 3 and 11 become 0x31 and 0x30, and
// a type with no case gives 0.
std::uint32_t MemoryTypeCode(std::uint32_t misc0)
{
    switch (pravik::mc::FieldOf(misc0, kMcSeqMisc0Type)) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 0x31;
    case 11:
        return 0x30;
    case 4:
        return 4;
    case 5:
        return 5;
    default:
        return 0;
    }
}

bool InRange(std::uint32_t value, std::uint32_t low, std::uint32_t high)
{
    return value >= low && value <= high;
}

// Keys that give a nibble of a map register, plus 8, one key a nibble from the first; set to
// 8 up to the largest value.
struct NibbleKeys {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t reg;
    std::uint32_t largest;
};

constexpr NibbleKeys kNibbleKeys[] = {{12, 14, kMcSharedChmap, 11}, {15, 19, kMcArbBankmap, 23}};

// Null means the key belongs to neither map register, which sends SetConfig on to its other keys.
const NibbleKeys* NibbleKeysOf(std::uint32_t key)
{
    for (const NibbleKeys& keys : kNibbleKeys) {
        if (InRange(key, keys.first, keys.last)) {
            return &keys;
        }
    }
    return nullptr;
}

}  // namespace

// The facts are fetched once here and kept, so later code works from this snapshot. The host is
// held by reference and must outlive the console.
CGVMcConsole::CGVMcConsole(CGVMcConsoleHost& host)
    : CMcConsoleScreens(host, kLayout), m_host(host), m_memory(host.MemoryFacts())
{
}

std::uint32_t CGVMcConsole::WriteBitsBack(std::uint32_t reg, unsigned high, unsigned low,
                                          std::uint32_t value)
{
    WriteBits(reg, high, low, value);
    return Read(reg);
}

// The MCC and the MCD of a physical channel, each written and read back: on Borrak three
// channels share an MCC.
void CGVMcConsole::SelectChannel(std::uint32_t channel)
{
    // Channel 5 gives MCC 1 and MCD 2 on Borrak, but 2 and 2 elsewhere.
    const std::uint32_t c = m_memory.borrak ? channel / 3 : channel / 2;
    const std::uint32_t d = channel / 2;
    // The read select takes the unit's index and the write mask a single bit for it, so reads and
    // writes both go to the same unit. MCC 2 gives select 2 and mask 4.
    Write(kMcConfig, pravik::mc::InField(kMcConfigReadSelect, c) |
                         pravik::mc::InField(kMcConfigWriteMask, 1u << c));
    Read(kMcConfig);
    Write(kMcTileSelect, pravik::mc::InField(kMcTileSelectReadSelect, d) |
                             pravik::mc::InField(kMcTileSelectWriteMask, 1u << d));
    Read(kMcTileSelect);
}

bool CGVMcConsole::GetConfig(std::uint32_t key, std::uint32_t* value)
{
    // Key 2 is answered by the host and so succeeds here. For other keys an empty result means
    // failure and leaves the caller's value untouched.
    const std::optional<std::uint32_t> item =
        key == 2 ? m_host.DetectMemorySize()
                 : pravik::mc::ReadArbConfigItem(m_host, key, MemoryTypeCode);
    if (item) {
        *value = *item;
    }
    return item.has_value();
}

bool CGVMcConsole::SetConfig(std::uint32_t key, std::uint32_t value)
{
    if (const NibbleKeys* keys = NibbleKeysOf(key)) {
        if (!InRange(value, 8, keys->largest)) {
            return false;
        }
        // Key 13 with value 10 is the second nibble from key 12, so bits 7 to 4 receive 2.
        const unsigned low = 4 * (key - keys->first);
        WriteBitsBack(keys->reg, low + 3, low, value - 8);
        return true;
    }
    switch (key) {
    case 1:
        Write(kMcMemorySize, value);
        Read(kMcMemorySize);
        return true;
    case 6:
    case 7:
    case 9:
    case 10:
        return SetGeometry(key, value);
    case 8:
        return SetChannelCount(value);
    case 11:
        if (value != 32 && value != 64) {
            return false;
        }
        // Width 32 stores 0 and width 64 stores 1 in bit 8.
        WriteBitsBack(kMcArbRamcfg, 8, 8, value / 32 - 1);
        return true;
    default:
        return false;
    }
}

// The memory size register keeps its size in units of the recorded geometry field.
bool CGVMcConsole::SetGeometry(std::uint32_t key, std::uint32_t value)
{
    struct Geometry {
        std::uint32_t low;
        std::uint32_t high;
        unsigned fieldHigh;
        unsigned fieldLow;
        std::uint32_t recorded;
        std::uint32_t exponentBias;
    };
    // Each row holds the accepted range, the field's bit positions, the shift that goes with the
    // recorded geometry and the bias taken off the new value. Rows have a bias of 6 on both sides,
    // so 12 recorded row bits shift by 6. The last row serves key 10, the only other key SetConfig
    // sends here.
    const Geometry g = key == 6   ? Geometry{8, 10, 7, 6, m_memory.columnBits, 0}
                       : key == 7 ? Geometry{10, 14, 5, 3, m_memory.rowBits - 6, 6}
                       : key == 9 ? Geometry{2, 4, 1, 0, m_memory.bankBits, 0}
                                  : Geometry{0, 1, 2, 2, m_memory.rankBit, 0};
    if (!InRange(value, g.low, g.high)) {
        return false;
    }
    // Dividing out the recorded field leaves a size that does not depend on it, which is scaled up
    // again by the new value below. With 8 recorded column bits, a register of 0x400 gives 4, and
    // choosing 9 columns makes it 0x800. The mask keeps the shift count below 32, as a larger one
    // would be undefined.
    const std::uint32_t s = Read(kMcMemorySize) >> (g.recorded & 31);
    WriteBitsBack(kMcArbRamcfg, g.fieldHigh, g.fieldLow, value - g.low);
    // Column and bank counts have a second copy in the sequencer control register, which must
    // agree with the one just written. Ten columns store 2 in both places; three bank bits store
    // 1. Rows and ranks have no copy there.
    if (key == 6) {
        WriteBitsBack(kMcSeqCntl, 1, 0, value - 8);
    } else if (key == 9) {
        WriteBitsBack(kMcSeqCntl, 3, 2, value - 2);
    }
    Write(kMcMemorySize,
          (Read(kMcMemorySize) & 0xFFFF0000) | (s << ((value - g.exponentBias) & 31)));
    return true;
}

bool CGVMcConsole::SetChannelCount(std::uint32_t value)
{
    // The code is looked up before any write, so a count without one leaves the registers as they
    // were.
    const std::uint32_t code = m_host.ChannelCountCode(value);
    if (code == kNoChannelCode) {
        return false;
    }
    Write(kMcConfig, m_memory.initMccSelect);
    // Counts of 2, 4 and 8 set the two-channel bit; any other accepted count clears it. The
    // channel code then goes into the top nibble of the low half of the channel map, above the
    // three nibbles that keys 12 to 14 reach.
    const bool pairs = value == 2 || value == 4 || value == 8;
    WriteBits(kMcXbarTwochan, 0, 0, pairs ? 1 : 0);
    WriteBitsBack(kMcSharedChmap, 15, 12, code);
    return true;
}
