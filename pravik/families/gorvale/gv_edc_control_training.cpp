// The Gorvale EDC control's training time limit, the quality-check, training and failure
// fields of the tiles and sub-channels behind the IO-debug pair, EDC error injection and the
// outlier tests.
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

// IO-debug items of a tile.
constexpr std::uint32_t kQualityCheckSizeItem = 4;
constexpr std::uint32_t kRetrainItem = 5;
constexpr std::uint32_t kTrainCountItem = 8;

constexpr auto kQualityFailureCount = CTileItemAccess::SubChannelField{8, 8, 0, 8, 8};
constexpr auto kDataFailureBits = CTileItemAccess::SubChannelField{6, 7, 0, 0, 32};
constexpr auto kEdcFailureBits = CTileItemAccess::SubChannelField{0xB, 0xB, 20, 28, 4};
constexpr auto kDbiFailureBits = CTileItemAccess::SubChannelField{0xB, 0xB, 16, 24, 4};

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

bool CGVEDCControl::SetMCQualityCheckSize(std::uint32_t tile, std::uint32_t size)
{
    m_items.SetItemBits(tile, kQualityCheckSizeItem, 15, 8, size & 0xFF);
    return true;
}

std::uint32_t CGVEDCControl::GetMCQualityCheckSize(std::uint32_t tile)
{
    return m_items.ItemBits(tile, kQualityCheckSizeItem, 15, 8);
}

bool CGVEDCControl::SetQualityCheckControl(std::uint32_t tile, std::uint32_t control)
{
    m_items.SetQualityCheck(tile, control);
    return true;
}

std::uint32_t CGVEDCControl::GetQualityCheckControl(std::uint32_t tile)
{
    return m_items.QualityCheck(tile);
}

std::uint32_t CGVEDCControl::GetMCTrainCount(std::uint32_t tile)
{
    return m_items.ItemBits(tile, kTrainCountItem, 31, 16);
}

std::uint32_t CGVEDCControl::GetMCRetrainCount(std::uint32_t tile)
{
    return m_items.ItemBits(tile, kRetrainItem, 23, 16);
}

bool CGVEDCControl::ResetTrainingCount(std::uint32_t tile)
{
    m_items.SetItemBits(tile, kTrainCountItem, 31, 16, 0);
    return true;
}

bool CGVEDCControl::ResetRetrainingCount(std::uint32_t tile)
{
    m_items.SetItemBits(tile, kRetrainItem, 23, 16, 0);
    return true;
}

std::uint32_t CGVEDCControl::GetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    return m_items.SubChannelBits(subChannel, kQualityFailureCount);
}

std::uint32_t CGVEDCControl::GetMCDataFailureBits(std::uint32_t subChannel)
{
    return m_items.SubChannelBits(subChannel, kDataFailureBits);
}

std::uint32_t CGVEDCControl::GetMCEDCFailureBits(std::uint32_t subChannel)
{
    return m_items.SubChannelBits(subChannel, kEdcFailureBits);
}

std::uint32_t CGVEDCControl::GetMCDBIFailureBits(std::uint32_t subChannel)
{
    return m_items.SubChannelBits(subChannel, kDbiFailureBits);
}

bool CGVEDCControl::ResetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    m_items.ClearSubChannelBits(subChannel, kQualityFailureCount);
    return true;
}

bool CGVEDCControl::ResetMCDataFailureBits(std::uint32_t subChannel)
{
    m_items.ClearSubChannelBits(subChannel, kDataFailureBits);
    return true;
}

bool CGVEDCControl::ResetMCEDCFailureBits(std::uint32_t subChannel)
{
    m_items.ClearSubChannelBits(subChannel, kEdcFailureBits);
    return true;
}

bool CGVEDCControl::ResetMCDBIFailureBits(std::uint32_t subChannel)
{
    m_items.ClearSubChannelBits(subChannel, kDbiFailureBits);
    return true;
}

bool CGVEDCControl::GetEDCReadErrorInjection(std::uint32_t* setting, std::uint32_t* enable)
{
    m_items.GetInjection(kReadInjectionLow, kFullInjectionBits, setting, enable);
    return true;
}

bool CGVEDCControl::SetEDCReadErrorInjection(std::uint32_t setting, std::uint32_t enable)
{
    m_items.SetInjection(kReadInjectionLow, m_tileCount, setting, enable);
    return true;
}

bool CGVEDCControl::GetEDCWriteErrorInjection(std::uint32_t* setting, std::uint32_t* enable)
{
    m_items.GetInjection(kWriteInjectionLow, kFullInjectionBits, setting, enable);
    return true;
}

bool CGVEDCControl::SetEDCWriteErrorInjection(std::uint32_t setting, std::uint32_t enable)
{
    m_items.SetInjection(kWriteInjectionLow, m_tileCount, setting, enable);
    return true;
}

bool CGVEDCControl::OutlierInit(std::uint32_t key, const char* fileName, std::uint32_t detail)
{
    return fileName != nullptr && StartOutlierReport(key, [&] {
               return std::make_unique<CGVMcOutlier>(m_pDevice, fileName, detail != 0);
           });
}

bool CGVEDCControl::OutlierDumpInfo(std::uint32_t key)
{
    return SampleOutlierReport(key);
}

bool CGVEDCControl::OutlierEnd()
{
    EndOutlierReports();
    return true;
}
