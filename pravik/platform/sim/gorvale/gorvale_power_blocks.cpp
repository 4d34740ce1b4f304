#include "pravik/platform/sim/gorvale/gorvale_power_blocks.h"

#include <cstdint>

#include "pravik/platform/sim/gorvale/gorvale_smc_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kResetWord = 0x80000000;
constexpr std::uint32_t kClockWord = 0x80000004;
constexpr std::uint32_t kHeld = 1u << 0;
constexpr std::uint32_t kClockActive = 1u << 24;
constexpr std::uint32_t kHalt = 0x10;
constexpr std::uint32_t kResume = 0x11;

}  // namespace

GorvalePowerBlocks::GorvalePowerBlocks(GorvaleRegisterBlock& gpu, Machine& /*machine*/)
{
    GorvaleSmcBlocks& smc = gpu.Blocks<GorvaleSmcBlocks>();
    const bool staysHalted = gpu.Params().Bool("smc_stays_halted", false);
    if (staysHalted || gpu.Params().Bool("smc_in_reset", false)) {
        smc.SetHalted(true);
    } else {
        smc.Memory().Write(kClockWord, kClockActive);
    }
    smc.Ports().SetWriteFilter([staysHalted](std::uint32_t address, std::uint32_t value) {
        if (address == kResetWord && staysHalted) {
            return value | kHeld;
        }
        if (address == kClockWord) {
            return (value & kHeld) != 0 ? value & ~kClockActive : value | kClockActive;
        }
        return value;
    });
    smc.Smc().SetMemoryChanges(kHalt, {{kClockWord, 0, kClockActive}});
    smc.Smc().SetMemoryChanges(kResume, {{kClockWord, kClockActive, 0}});
}

}  // namespace pravik::sim
