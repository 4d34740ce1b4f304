#include "pravik/device/controls/edc_control.h"

#include "pravik/device/mc_outlier.h"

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
