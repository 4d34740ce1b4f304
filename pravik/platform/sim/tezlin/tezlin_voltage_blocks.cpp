/*
 * Attaches function 5 with the TCC window in front of it and turns voltage requests into a VID in
 * the SMU space. The base class's pointers still reach the window and the function after their
 * ownership has moved into the attached object. Whether requests change the VID is settled once at
 * construction, but the step size is chosen anew for each message.
 */
#include "pravik/platform/sim/tezlin/tezlin_voltage_blocks.h"

#include <memory>

#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"
#include "pravik/platform/sim/blocks/tcc_fronted_function.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint8_t kNorthbridgeDevice = 0x18;
constexpr std::uint64_t kConfigRegisters = 0xFFF;
constexpr std::uint32_t kSetVoltage = 0x3A;
constexpr std::uint32_t kSviMode = 0x3F9D8;
constexpr std::uint32_t kSvi2 = 1u << 29;
constexpr std::uint32_t kVidValid = 0xC0200090;
constexpr std::uint32_t kVid = 0xC0200094;
// Argument units (0.25 mV) per VID step: 6.25 mV in SVI2, 12.5 mV in the first generation.
constexpr std::uint32_t kSvi2Step = 25;
constexpr std::uint32_t kSvi1Step = 50;
// Both scales cover the same span: 248 x 25 and 124 x 50 are 6200 units, or 1.55 V at VID 0.
constexpr std::uint32_t kSvi2ZeroVid = 248;
constexpr std::uint32_t kSvi1ZeroVid = 124;

// Rounds to the nearest step and counts down from the VID of zero volts. For 1 V, 4000 units, SVI2
// gives (4000 + 12) / 25 = 160 steps and VID 88; the first generation gives 80 steps and VID 44.
// Too high a voltage ends at VID 0, where the subtraction would otherwise wrap.
std::uint32_t NearestVid(std::uint32_t units, std::uint32_t step, std::uint32_t zeroVid)
{
    const std::uint32_t steps = (units + step / 2) / step;
    return steps >= zeroVid ? 0 : zeroVid - steps;
}

}  // namespace

TezlinVoltageBlocks::TezlinVoltageBlocks(TezlinRegisters& gpu, Machine& machine)
{
    auto function =
        std::make_unique<NbPstateFunction>(gpu.Params().Numbers("d18f5", kConfigRegisters));
    m_function5 = function.get();
    auto window =
        std::make_unique<TccWindow>(gpu.Params().Object("tcc"), gpu.Params().Field("tcc"));
    m_tcc = window.get();
    machine.Pci().Attach(
        {0, 0, kNorthbridgeDevice, 5},
        std::make_unique<TccFrontedFunction>(std::move(window), std::move(function)));
    m_function5->Hold(!gpu.Params().Bool("nb_pstate_moves", true));
    // Leaving here keeps function 5 and the window, but the service sets no VID.
    if (!gpu.Params().Bool("smu_vid_follows", true)) {
        return;
    }
    RoutedSpace& smu = gpu.Smu();
    gpu.Blocks<ApuSmuDeviceBlocks>().Service().SetEffect(
        kSetVoltage, [&smu](const Mailbox::Message& message) {
            // Without an argument the request counts as 0 units, giving VID 248 or 124.
            const std::uint32_t units = message.arguments.empty() ? 0 : message.arguments[0];
            const bool svi2 = (smu.Read(kSviMode) & kSvi2) != 0;
            const std::uint32_t vid = svi2 ? NearestVid(units, kSvi2Step, kSvi2ZeroVid)
                                           : NearestVid(units, kSvi1Step, kSvi1ZeroVid);
            // The VID starts at bit 1, so 88 is stored as 0xB0.
            smu.Write(kVid, vid << 1);
            smu.Write(kVidValid, 1);
        });
}

}  // namespace pravik::sim
