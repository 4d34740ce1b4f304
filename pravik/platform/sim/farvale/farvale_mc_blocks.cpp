/*
 * Sets the memory controller's start values in the model and leaves the status behaviour to
 * TamselMcStatus, passing it a busy time of two reads.
 */
#include "pravik/platform/sim/farvale/farvale_mc_blocks.h"

#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr std::uint32_t kBusyReads = 2;

struct Preset {
    std::uint32_t index;
    std::uint32_t value;
};
// CHREMAP packs eight 3-bit fields, so 7 << 21 down to 1 << 3 and 0 add up to 0xFAC688.
constexpr Preset kPresets[] = {
    {0xA80, 0x50000000},  // MC_SEQ_MISC0: GDDR5
    {0x801, 0x2000},      // MC_SHARED_CHMAP: four channels
    {0x802, 0xFAC688},    // MC_SHARED_CHREMAP: channel i is i
};

}  // namespace

FarvaleMcBlocks::FarvaleMcBlocks(FarvaleRegisterBlock& model, Machine& machine)
    : TamselMcStatus(model, machine, kBusyReads)
{
    for (const Preset& preset : kPresets) {
        model.Preset(Byte(preset.index), preset.value);
    }
}

}  // namespace pravik::sim
