#include "pravik/families/shared/mc/tile_training_edc_control.h"

#include <array>
#include <stdexcept>

#include "pravik/device/graphics_device.h"
#include "pravik/device/mc_outlier.h"

namespace {

constexpr std::uint32_t kQualityCheckSizeWord = 4;
constexpr std::uint32_t kRetrainWord = 5;
constexpr std::uint32_t kDataFailureWord = 6;
constexpr std::uint32_t kTrainCountWord = 8;

constexpr std::array<const char*, 4> kChannelNames = {"A", "B", "C", "D"};
constexpr std::array<const char*, 8> kSubChannelNames = {"A0", "A1", "B0", "B1",
                                                         "C0", "C1", "D0", "D1"};

}  // namespace

CTileTrainingEDCControl::CTileTrainingEDCControl(CGraphicsDevice* device,
                                                 const TileEDCLayout& layout, std::uint32_t tiles,
                                                 bool restoresTile)
    : CTileEDCControl(device, layout, tiles),
      m_bRestoresTile(restoresTile),
      m_words(
          device, [this](std::uint32_t tile) { SelectMCTile(tile); }, [this] { EndTileAccess(); })
{
}

CTileTrainingEDCControl::~CTileTrainingEDCControl()
{
    EndOutlierReports();
}

std::uint32_t CTileTrainingEDCControl::GetMCChannels()
{
    return m_tileCount;
}

std::string CTileTrainingEDCControl::GetMCChannelName(std::uint32_t channel)
{
    if (channel >= GetMCChannels()) {
        throw std::range_error(TileSelectWhere("GetMCChannelName") + " - MC channel ID invalid");
    }
    return kChannelNames[channel];
}

std::string CTileTrainingEDCControl::GetMCSubChannelName(std::uint32_t subChannel)
{
    if (subChannel >= 2 * GetMCChannels()) {
        throw std::range_error(TileSelectWhere("GetMCSubChannelName") +
                               " - MC sub channel ID invalid");
    }
    return kSubChannelNames[subChannel];
}

void CTileTrainingEDCControl::EndTileAccess()
{
    if (m_bRestoresTile) {
        RestoreTileSelect();
    }
}

bool CTileTrainingEDCControl::SetMCQualityCheckSize(std::uint32_t channel, std::uint32_t size)
{
    m_words.SetItemBits(channel, kQualityCheckSizeWord, 15, 8, size & 0xFF);
    return true;
}

std::uint32_t CTileTrainingEDCControl::GetMCQualityCheckSize(std::uint32_t channel)
{
    return m_words.ItemBits(channel, kQualityCheckSizeWord, 15, 8);
}

bool CTileTrainingEDCControl::SetQualityCheckControl(std::uint32_t channel, std::uint32_t control)
{
    m_words.SetQualityCheck(channel, control);
    return true;
}

std::uint32_t CTileTrainingEDCControl::GetQualityCheckControl(std::uint32_t channel)
{
    return m_words.QualityCheck(channel);
}

std::uint32_t CTileTrainingEDCControl::GetMCTrainCount(std::uint32_t channel)
{
    return m_words.ItemBits(channel, kTrainCountWord, 31, 0);
}

std::uint32_t CTileTrainingEDCControl::GetMCRetrainCount(std::uint32_t channel)
{
    return m_words.ItemBits(channel, kRetrainWord, 31, 16);
}

bool CTileTrainingEDCControl::ResetTrainingCount(std::uint32_t channel)
{
    m_words.ClearItem(channel, kTrainCountWord);
    return true;
}

bool CTileTrainingEDCControl::ResetRetrainingCount(std::uint32_t channel)
{
    m_words.SetItemBits(channel, kRetrainWord, 31, 16, 0);
    return true;
}

std::uint32_t CTileTrainingEDCControl::GetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    return m_words.SubChannelBits(subChannel, kQualityFailureCount);
}

std::uint32_t CTileTrainingEDCControl::GetMCDataFailureBits(std::uint32_t subChannel)
{
    return m_words.ItemBits(subChannel / 2, kDataFailureWord + (subChannel & 1), 31, 0);
}

std::uint32_t CTileTrainingEDCControl::GetMCEDCFailureBits(std::uint32_t subChannel)
{
    return m_words.SubChannelBits(subChannel, kEdcFailureBits);
}

std::uint32_t CTileTrainingEDCControl::GetMCDBIFailureBits(std::uint32_t subChannel)
{
    return m_words.SubChannelBits(subChannel, kDbiFailureBits);
}

bool CTileTrainingEDCControl::ResetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    m_words.ClearSubChannelBits(subChannel, kQualityFailureCount);
    return true;
}

bool CTileTrainingEDCControl::ResetMCDataFailureBits(std::uint32_t subChannel)
{
    m_words.ClearItem(subChannel / 2, kDataFailureWord + (subChannel & 1));
    return true;
}

bool CTileTrainingEDCControl::ResetMCEDCFailureBits(std::uint32_t subChannel)
{
    m_words.ClearSubChannelBits(subChannel, kEdcFailureBits);
    return true;
}

bool CTileTrainingEDCControl::ResetMCDBIFailureBits(std::uint32_t subChannel)
{
    m_words.ClearSubChannelBits(subChannel, kDbiFailureBits);
    return true;
}

bool CTileTrainingEDCControl::OutlierInit(std::uint32_t id, const char* fileName,
                                          std::uint32_t dumpPerBatch)
{
    if (!CountersAvailable() || fileName == nullptr) {
        return false;
    }
    return StartOutlierReport(id, [&] { return MakeOutlier(fileName, dumpPerBatch != 0); });
}

bool CTileTrainingEDCControl::OutlierDumpInfo(std::uint32_t id)
{
    return CountersAvailable() && SampleOutlierReport(id);
}

bool CTileTrainingEDCControl::OutlierEnd()
{
    if (!CountersAvailable()) {
        return false;
    }
    EndOutlierReports();
    return true;
}
