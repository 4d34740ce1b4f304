// The Varrow EDC control's MCLK training time and its outlier tests.
#include <memory>
#include <optional>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/register_bits.h"
#include "pravik/families/varrow/varrow_edc_control.h"
#include "pravik/families/varrow/varrow_mc_outlier.h"

namespace {

constexpr std::uint32_t kTrainingMaxAddress = 0x3FF5C;
constexpr std::uint32_t kSmcIndex = 0x80;
constexpr std::uint32_t kSmcData = 0x81;
// The clock generator's register whose bit 1 divides the reference clock by 4.
constexpr std::uint32_t kClockGenerator = 0xC05001A0;
constexpr unsigned kReferenceDividedBy4 = 1;

}  // namespace

bool CVarrowEDCControl::MaxTrainigTimeReset()
{
    m_pDevice->SMUINDConfigRegWrite32(kTrainingMaxAddress, 0);
    return true;
}

bool CVarrowEDCControl::GetMaxTrainigTime(std::uint32_t* time, std::uint32_t* tickNs)
{
    const std::uint32_t referenceClock = m_pDevice->GetReferenceClock();
    m_pDevice->MMRegWrite32(kSmcIndex, kClockGenerator);
    const bool dividedBy4 =
        Bits(m_pDevice->MMRegRead32(kSmcData), kReferenceDividedBy4, kReferenceDividedBy4) != 0;
    const std::optional<std::uint32_t> tick =
        ReferencePeriodNs(referenceClock, dividedBy4, Where("GetMaxTrainigTime"));
    if (!tick.has_value()) {
        return false;
    }
    const std::uint32_t count = m_pDevice->SMUINDConfigRegRead32(kTrainingMaxAddress);
    Debug() << "MCLK_TRAINING_MAX = " << count << std::endl;
    if (tickNs != nullptr) {
        *tickNs = *tick;
    }
    if (time != nullptr) {
        *time = count;
    }
    return true;
}

bool CVarrowEDCControl::OutlierInit(std::uint32_t key, const char* fileName, std::uint32_t detail)
{
    if (fileName == nullptr || m_tileCount == 0 || !HasGddr5Memory(m_pDevice)) {
        return false;
    }
    return StartOutlierReport(
        key, [&] { return std::make_unique<CVarrowMcOutlier>(m_pDevice, fileName, detail != 0); });
}
