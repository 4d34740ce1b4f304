#include "pravik/platform/sim/blocks/apu_gnb_voltage.h"

#include <memory>

#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"
#include "pravik/platform/sim/blocks/tcc_fronted_function.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint8_t kNorthbridgeDevice = 0x18;
constexpr std::uint64_t kConfigRegisters = 0xFFF;
constexpr std::uint32_t kSvi2 = 1u << 29;
constexpr std::uint32_t kVidValid = 0xC0200090;
constexpr std::uint32_t kVid = 0xC0200094;
// VID steps per volt: 6.25 mV in SVI2, 12.5 mV in the first generation.
constexpr std::uint64_t kSvi2StepsPerVolt = 160;
constexpr std::uint64_t kSvi1StepsPerVolt = 80;
constexpr std::uint64_t kSvi2ZeroVid = 248;
constexpr std::uint64_t kSvi1ZeroVid = 124;

std::uint32_t NearestVid(std::uint32_t units, std::uint32_t unitsPerVolt, bool svi2)
{
    const std::uint64_t stepsPerVolt = svi2 ? kSvi2StepsPerVolt : kSvi1StepsPerVolt;
    const std::uint64_t zeroVid = svi2 ? kSvi2ZeroVid : kSvi1ZeroVid;
    const std::uint64_t steps = (units * stepsPerVolt + unitsPerVolt / 2) / unitsPerVolt;
    return steps >= zeroVid ? 0 : static_cast<std::uint32_t>(zeroVid - steps);
}

}  // namespace

ApuGnbVoltage::ApuGnbVoltage(ApuSmuModel& gpu, Machine& machine, const ApuGnbVoltageLayout& layout)
{
    ModelParams& params = gpu.Params();
    AttachFunction5(params, machine);
    if (!params.Bool("smu_vid_follows", true)) {
        return;
    }
    RoutedSpace& smu = gpu.Smu();
    Mailbox& service = gpu.Blocks<ApuSmuDeviceBlocks>().Service();
    service.SetEffect(layout.setVoltageService, [&smu, layout](const Mailbox::Message& message) {
        const std::uint32_t units = message.arguments.empty() ? 0 : message.arguments[0];
        const bool svi2 = (smu.Read(layout.sviModeRegister) & kSvi2) != 0;
        smu.Write(kVid, NearestVid(units, layout.unitsPerVolt, svi2) << 1);
        smu.Write(kVidValid, 1);
    });
}

void ApuGnbVoltage::AttachFunction5(ModelParams& params, Machine& machine)
{
    const PciLocation location = {0, 0, kNorthbridgeDevice, 5};
    auto function = std::make_unique<NbPstateFunction>(params.Numbers("d18f5", kConfigRegisters));
    auto window = std::make_unique<TccWindow>(params.Object("tcc"), params.Field("tcc"));
    const bool held = !params.Bool("nb_pstate_moves", true);
    if (auto* served = dynamic_cast<TccFrontedFunction*>(machine.Pci().Behaviour(location))) {
        if (auto* shared = dynamic_cast<NbPstateFunction*>(&served->Function())) {
            m_function5 = shared;
            m_tcc = &served->Window();
            return;
        }
    }
    m_function5 = function.get();
    m_tcc = window.get();
    m_function5->Hold(held);
    machine.Pci().Attach(
        location, std::make_unique<TccFrontedFunction>(std::move(window), std::move(function)));
}

}  // namespace pravik::sim
