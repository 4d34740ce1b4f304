#include "pravik/families/shared/tile_training_edc_control.h"

#include <array>
#include <stdexcept>

#include "pravik/device/graphics_device.h"
#include "pravik/device/mc_outlier.h"
#include "pravik/families/shared/mc_control_fields.h"
#include "pravik/families/shared/mcd_selection.h"

namespace {

using pravik::mc::Bits;
using pravik::mc::WithBits;

constexpr std::uint32_t kQualityCheckWord = 0;
constexpr std::uint32_t kQualityCheckSizeWord = 4;
constexpr std::uint32_t kRetrainWord = 5;
constexpr std::uint32_t kDataFailureWord = 6;
constexpr std::uint32_t kTrainCountWord = 8;
constexpr std::uint32_t kQualityCheckBits = (1u << 16) | (1u << 24);

constexpr std::array<const char*, 4> kChannelNames = {"A", "B", "C", "D"};
constexpr std::array<const char*, 8> kSubChannelNames = {"A0", "A1", "B0", "B1",
                                                         "C0", "C1", "D0", "D1"};

}  // namespace

CTileTrainingEDCControl::CTileTrainingEDCControl(CGraphicsDevice* device,
                                                 const TileEDCLayout& layout, std::uint32_t tiles,
                                                 bool restoresTile)
    : CTileEDCControl(device, layout, tiles), m_bRestoresTile(restoresTile)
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

std::uint32_t CTileTrainingEDCControl::ReadTrainingWord(std::uint32_t word)
{
    return pravik::mc::ReadIoDebug(m_pDevice, word);
}

void CTileTrainingEDCControl::WriteTrainingWord(std::uint32_t word, std::uint32_t value)
{
    pravik::mc::WriteIoDebug(m_pDevice, word, value);
}

void CTileTrainingEDCControl::EndTileAccess()
{
    if (m_bRestoresTile) {
        RestoreTileSelect();
    }
}

std::uint32_t CTileTrainingEDCControl::TileWordBits(std::uint32_t tile, std::uint32_t word,
                                                    unsigned high, unsigned low)
{
    SelectMCTile(tile);
    const std::uint32_t value = ReadTrainingWord(word);
    EndTileAccess();
    return Bits(value, high, low);
}

void CTileTrainingEDCControl::SetTileWordBits(std::uint32_t tile, std::uint32_t word, unsigned high,
                                              unsigned low, std::uint32_t field)
{
    SelectMCTile(tile);
    WriteTrainingWord(word, WithBits(ReadTrainingWord(word), high, low, field));
    EndTileAccess();
}

void CTileTrainingEDCControl::ClearTileWord(std::uint32_t tile, std::uint32_t word)
{
    SelectMCTile(tile);
    WriteTrainingWord(word, 0);
    EndTileAccess();
}

bool CTileTrainingEDCControl::SetMCQualityCheckSize(std::uint32_t channel, std::uint32_t size)
{
    SetTileWordBits(channel, kQualityCheckSizeWord, 15, 8, size & 0xFF);
    return true;
}

std::uint32_t CTileTrainingEDCControl::GetMCQualityCheckSize(std::uint32_t channel)
{
    return TileWordBits(channel, kQualityCheckSizeWord, 15, 8);
}

bool CTileTrainingEDCControl::SetQualityCheckControl(std::uint32_t channel, std::uint32_t control)
{
    SelectMCTile(channel);
    const std::uint32_t word = ReadTrainingWord(kQualityCheckWord) & ~kQualityCheckBits;
    WriteTrainingWord(kQualityCheckWord, word | ((control & 1) != 0 ? kQualityCheckBits : 0));
    EndTileAccess();
    return true;
}

std::uint32_t CTileTrainingEDCControl::GetQualityCheckControl(std::uint32_t channel)
{
    const std::uint32_t word = TileWordBits(channel, kQualityCheckWord, 31, 0);
    return (word & kQualityCheckBits) == kQualityCheckBits ? 1 : 0;
}

std::uint32_t CTileTrainingEDCControl::GetMCTrainCount(std::uint32_t channel)
{
    return TileWordBits(channel, kTrainCountWord, 31, 0);
}

std::uint32_t CTileTrainingEDCControl::GetMCRetrainCount(std::uint32_t channel)
{
    return TileWordBits(channel, kRetrainWord, 31, 16);
}

bool CTileTrainingEDCControl::ResetTrainingCount(std::uint32_t channel)
{
    ClearTileWord(channel, kTrainCountWord);
    return true;
}

bool CTileTrainingEDCControl::ResetRetrainingCount(std::uint32_t channel)
{
    SetTileWordBits(channel, kRetrainWord, 31, 16, 0);
    return true;
}

// The sub-channel's field of a word its tile's two sub-channels share: width bits from evenLow
// or oddLow.
std::uint32_t CTileTrainingEDCControl::SubChannelBits(std::uint32_t subChannel,
                                                      const SharedField& field)
{
    const unsigned low = (subChannel & 1) != 0 ? field.oddLow : field.evenLow;
    return TileWordBits(subChannel / 2, field.word, low + field.width - 1, low);
}

void CTileTrainingEDCControl::ClearSubChannelBits(std::uint32_t subChannel,
                                                  const SharedField& field)
{
    const unsigned low = (subChannel & 1) != 0 ? field.oddLow : field.evenLow;
    SetTileWordBits(subChannel / 2, field.word, low + field.width - 1, low, 0);
}

std::uint32_t CTileTrainingEDCControl::GetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    return SubChannelBits(subChannel, kQualityFailureCount);
}

std::uint32_t CTileTrainingEDCControl::GetMCDataFailureBits(std::uint32_t subChannel)
{
    return TileWordBits(subChannel / 2, kDataFailureWord + (subChannel & 1), 31, 0);
}

std::uint32_t CTileTrainingEDCControl::GetMCEDCFailureBits(std::uint32_t subChannel)
{
    return SubChannelBits(subChannel, kEdcFailureBits);
}

std::uint32_t CTileTrainingEDCControl::GetMCDBIFailureBits(std::uint32_t subChannel)
{
    return SubChannelBits(subChannel, kDbiFailureBits);
}

bool CTileTrainingEDCControl::ResetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    ClearSubChannelBits(subChannel, kQualityFailureCount);
    return true;
}

bool CTileTrainingEDCControl::ResetMCDataFailureBits(std::uint32_t subChannel)
{
    ClearTileWord(subChannel / 2, kDataFailureWord + (subChannel & 1));
    return true;
}

bool CTileTrainingEDCControl::ResetMCEDCFailureBits(std::uint32_t subChannel)
{
    ClearSubChannelBits(subChannel, kEdcFailureBits);
    return true;
}

bool CTileTrainingEDCControl::ResetMCDBIFailureBits(std::uint32_t subChannel)
{
    ClearSubChannelBits(subChannel, kDbiFailureBits);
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
