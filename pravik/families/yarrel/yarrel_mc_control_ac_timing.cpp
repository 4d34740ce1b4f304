// The Yarrel MC control's AC timing: the summary of the DCT's sequencer timings and the change of
// one timing from the console's input.
#include <cstring>

#include "pravik/device/controls/clock_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_ac_parameters.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/yarrel/registers_yarrel_dct.h"
#include "pravik/families/yarrel/yarrel_mc_control.h"

using namespace pravik::mc::sorlen_regs;
namespace f2 = pravik::mc::yarrel_f2;

namespace {

// These are only addresses: the shared AC code reads and writes them through the accessor pair it
// is handed, so a use lands in the DCT selected at that time.
constexpr pravik::mc::AcTimingRegisters kSequencerTimings = {
    {f2::kMcSeqRasTiming, f2::kMcSeqCasTiming, f2::kMcSeqMiscTiming, f2::kMcSeqMiscTiming2,
     f2::kMcSeqPmgTiming},
    f2::kMcSeqStatusM};
// Bit 8 chooses the byte of MC_ARB_RFSH_RATE in force.
constexpr std::uint32_t kRefreshSelect = 0x80000424;

}  // namespace

// Any value but 0 returns true with nothing read or printed; 0 takes the name overload with a null
// name, which prints the summary.
bool CYarrelMcControl::DisplayAcParams(std::uint32_t value)
{
    return value != 0 || DisplayAcParams(static_cast<const char*>(nullptr));
}

bool CYarrelMcControl::DisplayAcParams(const char* name)
{
    const pravik::mc::AcRegisterAccess f2 = {
        [this](std::uint32_t reg) { return m_dct.ReadF2(reg); },
        [this](std::uint32_t reg, std::uint32_t value) { m_dct.WriteF2(reg, value); }};
    // Bit 8 becomes the index 0 or 1, so a set bit makes the refresh field below the one after
    // byte 0.
    const unsigned byte = pravik::mc::Bits(m_pDevice->SMUINDConfigRegRead32(kRefreshSelect), 8, 8);
    // The memory's figures come from m_memory as last detected, while the refresh byte is read
    // afresh on each call.
    const pravik::mc::AcDisplay display = {
        f2,
        {std::strcmp(m_memory.memoryType, "GDDR5") == 0, m_memory.geometry.bankBits,
         m_memory.dctTimingA, m_memory.latencies.casLatency, m_memory.dctTimingB,
         m_memory.latencies.writeLatency, m_memory.phyMode, m_memory.latencies.burstCode,
         m_memory.latencies.writeRecovery},
        kSequencerTimings,
        pravik::mc::FieldOf(m_pDevice->MMRegRead32(kMcArbRfshRate),
                            pravik::mc::Nth(kMcArbRfshRateByte0, byte)),
        pravik::mc::AcInput::kChecked};
    if (name != nullptr) {
        pravik::mc::EditAcParameter(display, name);
    } else {
        std::uint32_t engineClock = 0;
        std::uint32_t memoryClock = 0;
        CClockControl* clocks = m_pDevice->GetClockControl();
        if (clocks == nullptr || !clocks->GetClocks(&engineClock, &memoryClock, ClockGetFlags{1})) {
            // GetClocks may have written a value before it failed, so the engine clock goes back
            // to 0, the mark for no tREF value.
            engineClock = 0;
        }
        pravik::mc::PrintAcParameters(display, engineClock, memoryClock);
    }
    // Reached after an edit and after a summary alike; the true below therefore does not tell
    // whether an entered value was accepted.
    pravik::mc::FlushConsole();
    return true;
}
