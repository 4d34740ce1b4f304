#include "pravik/platform/sim/blocks/apu_gnb_voltage.h"

#include <memory>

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

ApuGnbVoltage::ApuGnbVoltage(ModelParams& params, RoutedSpace& smu, Mailbox& service,
                             Machine& machine, const ApuGnbVoltageLayout& layout)
{
    auto function = std::make_unique<NbPstateFunction>(params.Numbers("d18f5", kConfigRegisters));
    m_function5 = function.get();
    auto window = std::make_unique<TccWindow>(params.Object("tcc"), params.Field("tcc"));
    m_tcc = window.get();
    machine.Pci().Attach(
        {0, 0, kNorthbridgeDevice, 5},
        std::make_unique<TccFrontedFunction>(std::move(window), std::move(function)));
    m_function5->Hold(!params.Bool("nb_pstate_moves", true));
    if (!params.Bool("smu_vid_follows", true)) {
        return;
    }
    service.SetEffect(layout.setVoltageService, [&smu, layout](const Mailbox::Message& message) {
        const std::uint32_t units = message.arguments.empty() ? 0 : message.arguments[0];
        const bool svi2 = (smu.Read(layout.sviModeRegister) & kSvi2) != 0;
        smu.Write(kVid, NearestVid(units, layout.unitsPerVolt, svi2) << 1);
        smu.Write(kVidValid, 1);
    });
}

}  // namespace pravik::sim
