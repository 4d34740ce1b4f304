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
#include "pravik/families/shared/mcd_selection.h"

namespace {

constexpr std::uint32_t kSmcIndex = 0x82;
constexpr std::uint32_t kSmcData = 0x83;
constexpr std::uint32_t kReferenceDivider = 0x198;
constexpr unsigned kReferenceDividedBy4 = 1;
constexpr std::uint32_t kPeriodScale = 100000;
constexpr std::uint32_t kErrorInjection = 0xACB;

// IO-debug items of a tile.
constexpr std::uint32_t kQualityCheckItem = 0;
constexpr std::uint32_t kQualityCheckSizeItem = 4;
constexpr std::uint32_t kRetrainItem = 5;
constexpr std::uint32_t kTrainCountItem = 8;
constexpr std::uint32_t kQualityCheckBits = (1u << 16) | (1u << 24);

constexpr auto kQualityFailureCount = CGVEDCControl::SubChannelField{8, 8, 0, 8, 8};
constexpr auto kDataFailureBits = CGVEDCControl::SubChannelField{6, 7, 0, 0, 32};
constexpr auto kEdcFailureBits = CGVEDCControl::SubChannelField{0xB, 0xB, 20, 28, 4};
constexpr auto kDbiFailureBits = CGVEDCControl::SubChannelField{0xB, 0xB, 16, 24, 4};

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
    const std::uint32_t clock = m_pDevice->GetReferenceClock() / (dividedBy4 ? 4 : 1);
    if (clock == 0) {
        Error("CGVEDCControl::GetMaxTrainigTime()")
            << " - reference clock " << m_pDevice->GetReferenceClock()
            << " too low for the training-time unit" << std::endl;
        return false;
    }
    const std::uint32_t period = kPeriodScale / clock;
    *unit = period;
    *maximum = period * count;
    Debug() << "MCLK_SWITCH_MAX = " << count << std::endl;
    return true;
}

std::uint32_t CGVEDCControl::TileItemBits(std::uint32_t tile, std::uint32_t item, unsigned high,
                                          unsigned low)
{
    SelectMCTile(tile);
    const std::uint32_t value = pravik::mc::ReadIoDebug(m_pDevice, item);
    RestoreMCTileSelect();
    return Bits(value, high, low);
}

void CGVEDCControl::SetTileItemBits(std::uint32_t tile, std::uint32_t item, unsigned high,
                                    unsigned low, std::uint32_t field)
{
    SelectMCTile(tile);
    const std::uint32_t value = pravik::mc::ReadIoDebug(m_pDevice, item);
    pravik::mc::WriteIoDebug(m_pDevice, item, WithBits(value, high, low, field));
    RestoreMCTileSelect();
}

bool CGVEDCControl::SetMCQualityCheckSize(std::uint32_t tile, std::uint32_t size)
{
    SetTileItemBits(tile, kQualityCheckSizeItem, 15, 8, size & 0xFF);
    return true;
}

std::uint32_t CGVEDCControl::GetMCQualityCheckSize(std::uint32_t tile)
{
    return TileItemBits(tile, kQualityCheckSizeItem, 15, 8);
}

bool CGVEDCControl::SetQualityCheckControl(std::uint32_t tile, std::uint32_t control)
{
    SelectMCTile(tile);
    const std::uint32_t value =
        pravik::mc::ReadIoDebug(m_pDevice, kQualityCheckItem) & ~kQualityCheckBits;
    pravik::mc::WriteIoDebug(m_pDevice, kQualityCheckItem,
                             value | ((control & 1) != 0 ? kQualityCheckBits : 0));
    RestoreMCTileSelect();
    return true;
}

std::uint32_t CGVEDCControl::GetQualityCheckControl(std::uint32_t tile)
{
    const std::uint32_t value = TileItemBits(tile, kQualityCheckItem, 31, 0);
    return (value & kQualityCheckBits) == kQualityCheckBits ? 1 : 0;
}

std::uint32_t CGVEDCControl::GetMCTrainCount(std::uint32_t tile)
{
    return TileItemBits(tile, kTrainCountItem, 31, 16);
}

std::uint32_t CGVEDCControl::GetMCRetrainCount(std::uint32_t tile)
{
    return TileItemBits(tile, kRetrainItem, 23, 16);
}

bool CGVEDCControl::ResetTrainingCount(std::uint32_t tile)
{
    SetTileItemBits(tile, kTrainCountItem, 31, 16, 0);
    return true;
}

bool CGVEDCControl::ResetRetrainingCount(std::uint32_t tile)
{
    SetTileItemBits(tile, kRetrainItem, 23, 16, 0);
    return true;
}

std::uint32_t CGVEDCControl::SubChannelBits(std::uint32_t subChannel, const SubChannelField& field)
{
    const bool odd = (subChannel & 1) != 0;
    const unsigned low = odd ? field.oddLow : field.evenLow;
    return TileItemBits(subChannel / 2, odd ? field.oddItem : field.evenItem, low + field.width - 1,
                        low);
}

void CGVEDCControl::ClearSubChannelBits(std::uint32_t subChannel, const SubChannelField& field)
{
    const bool odd = (subChannel & 1) != 0;
    const unsigned low = odd ? field.oddLow : field.evenLow;
    SetTileItemBits(subChannel / 2, odd ? field.oddItem : field.evenItem, low + field.width - 1,
                    low, 0);
}

std::uint32_t CGVEDCControl::GetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    return SubChannelBits(subChannel, kQualityFailureCount);
}

std::uint32_t CGVEDCControl::GetMCDataFailureBits(std::uint32_t subChannel)
{
    return SubChannelBits(subChannel, kDataFailureBits);
}

std::uint32_t CGVEDCControl::GetMCEDCFailureBits(std::uint32_t subChannel)
{
    return SubChannelBits(subChannel, kEdcFailureBits);
}

std::uint32_t CGVEDCControl::GetMCDBIFailureBits(std::uint32_t subChannel)
{
    return SubChannelBits(subChannel, kDbiFailureBits);
}

bool CGVEDCControl::ResetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    ClearSubChannelBits(subChannel, kQualityFailureCount);
    return true;
}

bool CGVEDCControl::ResetMCDataFailureBits(std::uint32_t subChannel)
{
    ClearSubChannelBits(subChannel, kDataFailureBits);
    return true;
}

bool CGVEDCControl::ResetMCEDCFailureBits(std::uint32_t subChannel)
{
    ClearSubChannelBits(subChannel, kEdcFailureBits);
    return true;
}

bool CGVEDCControl::ResetMCDBIFailureBits(std::uint32_t subChannel)
{
    ClearSubChannelBits(subChannel, kDbiFailureBits);
    return true;
}

// Read from tile 0 with all fifteen setting bits of the field.
void CGVEDCControl::GetInjection(unsigned low, std::uint32_t* setting, std::uint32_t* enable)
{
    SelectMCTile(0);
    DecodeInjection(m_pDevice->MMRegRead32(kErrorInjection), low, setting, enable,
                    kFullInjectionBits);
    RestoreMCTileSelect();
}

void CGVEDCControl::SetInjection(unsigned low, std::uint32_t setting, std::uint32_t enable)
{
    for (std::uint32_t tile = 0; tile < m_tileCount; ++tile) {
        SelectMCTile(tile);
        const std::uint32_t value = m_pDevice->MMRegRead32(kErrorInjection);
        m_pDevice->MMRegWrite32(kErrorInjection, WithInjection(value, low, setting, enable));
        RestoreMCTileSelect();
    }
}

bool CGVEDCControl::GetEDCReadErrorInjection(std::uint32_t* setting, std::uint32_t* enable)
{
    GetInjection(kReadInjectionLow, setting, enable);
    return true;
}

bool CGVEDCControl::SetEDCReadErrorInjection(std::uint32_t setting, std::uint32_t enable)
{
    SetInjection(kReadInjectionLow, setting, enable);
    return true;
}

bool CGVEDCControl::GetEDCWriteErrorInjection(std::uint32_t* setting, std::uint32_t* enable)
{
    GetInjection(kWriteInjectionLow, setting, enable);
    return true;
}

bool CGVEDCControl::SetEDCWriteErrorInjection(std::uint32_t setting, std::uint32_t enable)
{
    SetInjection(kWriteInjectionLow, setting, enable);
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
