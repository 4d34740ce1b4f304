// The Gorvale EDC control's training time limit and its outlier tests.
#include <memory>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/register_bits.h"
#include "pravik/families/gorvale/gv_edc_control.h"
#include "pravik/families/gorvale/gv_mc_outlier.h"

namespace {

constexpr std::uint32_t kSmcIndex = 0x82;
constexpr std::uint32_t kSmcData = 0x83;
constexpr std::uint32_t kReferenceDivider = 0x198;
constexpr unsigned kReferenceDividedBy4 = 1;

}  // namespace

bool CGVEDCControl::MaxTrainigTimeReset()
{
    m_pDevice->MMRegWrite32(kSmcIndex, m_trainingTimeAddress);
    m_pDevice->MMRegWrite32(kSmcData, 0);
    return true;
}

bool CGVEDCControl::GetMaxTrainigTime(std::uint32_t* maximum, std::uint32_t* unit)
{
    m_pDevice->MMRegWrite32(kSmcIndex, m_trainingTimeAddress);
    const std::uint32_t count = m_pDevice->MMRegRead32(kSmcData);
    const bool dividedBy4 = Bits(m_pDevice->MMRegRead32(kReferenceDivider), kReferenceDividedBy4,
                                 kReferenceDividedBy4) != 0;
    return TrainingTime(count, m_pDevice->GetReferenceClock(), dividedBy4,
                        "CGVEDCControl::GetMaxTrainigTime()", maximum, unit);
}

bool CGVEDCControl::OutlierInit(std::uint32_t key, const char* fileName, std::uint32_t detail)
{
    return fileName != nullptr && StartOutlierReport(key, [&] {
               return std::make_unique<CGVMcOutlier>(m_pDevice, fileName, detail != 0);
           });
}
