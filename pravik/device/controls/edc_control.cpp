#include "pravik/device/controls/edc_control.h"

#include "pravik/device/mc_outlier.h"
#include "pravik/device/register_bits.h"

CEDCControl::CEDCControl(CGraphicsDevice* device) : CDeviceControl(device) {}

CEDCControl::~CEDCControl() = default;

bool CEDCControl::StartOutlierReport(std::uint32_t key,
                                     const std::function<std::unique_ptr<CMcOutlier>()>& build)
{
    if (m_outliers.count(key) != 0) {
        return false;
    }
    std::unique_ptr<CMcOutlier> report = build();
    if (report == nullptr) {
        return false;
    }
    m_outliers.emplace(key, std::move(report));
    return true;
}

bool CEDCControl::SampleOutlierReport(std::uint32_t key)
{
    const auto found = m_outliers.find(key);
    return found != m_outliers.end() && found->second->BuildOutlierTable();
}

void CEDCControl::EndOutlierReports()
{
    m_outliers.clear();
}

void CEDCControl::DecodeInjection(std::uint32_t value, unsigned low, std::uint32_t* setting,
                                  std::uint32_t* enable)
{
    *setting = Bits(value, low + 10, low + 1) << 5;
    *enable = Bits(value, low, low);
}

std::uint32_t CEDCControl::WithInjection(std::uint32_t value, unsigned low, std::uint32_t setting,
                                         std::uint32_t enable)
{
    return WithBits(value, low + 15, low, ((setting >> 5) << 1) | (enable & 1u));
}
