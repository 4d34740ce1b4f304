#include "pravik/families/tamsel/orlin_edc_control.h"

#include <array>
#include <memory>
#include <stdexcept>

#include "pravik/device/graphics_device.h"
#include "pravik/families/tamsel/orlin_mc_outlier.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"

namespace {

using orlin_mc::Bits;
using orlin_mc::WithBits;

constexpr std::uint32_t kQualityCheckWord = 0;
constexpr std::uint32_t kQualityCheckSizeWord = 4;
constexpr std::uint32_t kRetrainWord = 5;
constexpr std::uint32_t kDataFailureWord = 6;
constexpr std::uint32_t kTrainCountWord = 8;
constexpr std::uint32_t kQualityCheckBits = (1u << 16) | (1u << 24);

constexpr std::array<const char*, 4> kChannelNames = {"A", "B", "C", "D"};
constexpr std::array<const char*, 8> kSubChannelNames = {"A0", "A1", "B0", "B1",
                                                         "C0", "C1", "D0", "D1"};

constexpr TileEDCLayout kLayout = {"COrlinEDCControl",
                                   "OrlinEDCControl",
                                   orlin_mc::kTileSelect,
                                   {orlin_mc::TileSelectOf(0), orlin_mc::TileSelectOf(1),
                                    orlin_mc::TileSelectOf(2), orlin_mc::TileSelectOf(3)},
                                   {"MCD0", "MCD1", "MCD2", "MCD3"},
                                   CTileEDCControl::kUnknownCounterId,
                                   true};

std::uint32_t CheckedTileCount(std::uint32_t tileCount)
{
    if (tileCount == 0 || tileCount > TileEDCLayout::kMaxTiles) {
        throw std::invalid_argument("COrlinEDCControl - an Orlin device has 1 to 4 MC tiles");
    }
    return tileCount;
}

}  // namespace

COrlinEDCControl::COrlinEDCControl(CGraphicsDevice* device, std::uint32_t tileCount)
    : CTileEDCControl(device, kLayout, CheckedTileCount(tileCount))
{
}

COrlinEDCControl::~COrlinEDCControl()
{
    EndOutlierReports();
}

// The tile is checked before any count is dropped.
bool COrlinEDCControl::ResetCounters(std::uint32_t tile)
{
    CheckTile(tile, "OrlinEDCControl::SelectMCTile()");
    return CTileEDCControl::ResetCounters(tile);
}

std::uint32_t COrlinEDCControl::GetMCChannels()
{
    return m_tileCount;
}

std::string COrlinEDCControl::GetMCChannelName(std::uint32_t channel)
{
    if (channel >= GetMCChannels()) {
        throw std::range_error("OrlinEDCControl::GetMCChannelName() - MC channel ID invalid");
    }
    return kChannelNames[channel];
}

std::string COrlinEDCControl::GetMCSubChannelName(std::uint32_t subChannel)
{
    if (subChannel >= 2 * GetMCChannels()) {
        throw std::range_error(
            "OrlinEDCControl::GetMCSubChannelName() - MC sub channel ID invalid");
    }
    return kSubChannelNames[subChannel];
}

std::uint32_t COrlinEDCControl::ReadTrainingWord(std::uint32_t word)
{
    return pravik::mc::ReadIoDebug(m_pDevice, word);
}

void COrlinEDCControl::WriteTrainingWord(std::uint32_t word, std::uint32_t value)
{
    pravik::mc::WriteIoDebug(m_pDevice, word, value);
}

std::uint32_t COrlinEDCControl::TileWordBits(std::uint32_t tile, std::uint32_t word, unsigned high,
                                             unsigned low)
{
    SelectMCTile(tile);
    return Bits(ReadTrainingWord(word), high, low);
}

void COrlinEDCControl::SetTileWordBits(std::uint32_t tile, std::uint32_t word, unsigned high,
                                       unsigned low, std::uint32_t field)
{
    SelectMCTile(tile);
    WriteTrainingWord(word, WithBits(ReadTrainingWord(word), high, low, field));
}

bool COrlinEDCControl::SetMCQualityCheckSize(std::uint32_t channel, std::uint32_t size)
{
    SetTileWordBits(channel, kQualityCheckSizeWord, 15, 8, size & 0xFF);
    return true;
}

std::uint32_t COrlinEDCControl::GetMCQualityCheckSize(std::uint32_t channel)
{
    return TileWordBits(channel, kQualityCheckSizeWord, 15, 8);
}

bool COrlinEDCControl::SetQualityCheckControl(std::uint32_t channel, std::uint32_t control)
{
    SelectMCTile(channel);
    const std::uint32_t word = ReadTrainingWord(kQualityCheckWord) & ~kQualityCheckBits;
    WriteTrainingWord(kQualityCheckWord, word | ((control & 1) != 0 ? kQualityCheckBits : 0));
    return true;
}

std::uint32_t COrlinEDCControl::GetQualityCheckControl(std::uint32_t channel)
{
    const std::uint32_t word = TileWordBits(channel, kQualityCheckWord, 31, 0);
    return (word & kQualityCheckBits) == kQualityCheckBits ? 1 : 0;
}

std::uint32_t COrlinEDCControl::GetMCTrainCount(std::uint32_t channel)
{
    return TileWordBits(channel, kTrainCountWord, 31, 0);
}

std::uint32_t COrlinEDCControl::GetMCRetrainCount(std::uint32_t channel)
{
    return TileWordBits(channel, kRetrainWord, 31, 16);
}

bool COrlinEDCControl::ResetTrainingCount(std::uint32_t channel)
{
    SelectMCTile(channel);
    WriteTrainingWord(kTrainCountWord, 0);
    return true;
}

bool COrlinEDCControl::ResetRetrainingCount(std::uint32_t channel)
{
    SetTileWordBits(channel, kRetrainWord, 31, 16, 0);
    return true;
}

// The sub-channel's field of a word its tile's two sub-channels share: width bits from evenLow
// or oddLow.
std::uint32_t COrlinEDCControl::SubChannelBits(std::uint32_t subChannel, const SharedField& field)
{
    const unsigned low = (subChannel & 1) != 0 ? field.oddLow : field.evenLow;
    return TileWordBits(subChannel / 2, field.word, low + field.width - 1, low);
}

void COrlinEDCControl::ClearSubChannelBits(std::uint32_t subChannel, const SharedField& field)
{
    const unsigned low = (subChannel & 1) != 0 ? field.oddLow : field.evenLow;
    SetTileWordBits(subChannel / 2, field.word, low + field.width - 1, low, 0);
}

std::uint32_t COrlinEDCControl::GetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    return SubChannelBits(subChannel, kQualityFailureCount);
}

std::uint32_t COrlinEDCControl::GetMCDataFailureBits(std::uint32_t subChannel)
{
    return TileWordBits(subChannel / 2, kDataFailureWord + (subChannel & 1), 31, 0);
}

std::uint32_t COrlinEDCControl::GetMCEDCFailureBits(std::uint32_t subChannel)
{
    return SubChannelBits(subChannel, kEdcFailureBits);
}

std::uint32_t COrlinEDCControl::GetMCDBIFailureBits(std::uint32_t subChannel)
{
    return SubChannelBits(subChannel, kDbiFailureBits);
}

bool COrlinEDCControl::ResetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    ClearSubChannelBits(subChannel, kQualityFailureCount);
    return true;
}

bool COrlinEDCControl::ResetMCDataFailureBits(std::uint32_t subChannel)
{
    SelectMCTile(subChannel / 2);
    WriteTrainingWord(kDataFailureWord + (subChannel & 1), 0);
    return true;
}

bool COrlinEDCControl::ResetMCEDCFailureBits(std::uint32_t subChannel)
{
    ClearSubChannelBits(subChannel, kEdcFailureBits);
    return true;
}

bool COrlinEDCControl::ResetMCDBIFailureBits(std::uint32_t subChannel)
{
    ClearSubChannelBits(subChannel, kDbiFailureBits);
    return true;
}

bool COrlinEDCControl::OutlierInit(std::uint32_t id, const char* fileName,
                                   std::uint32_t dumpPerBatch)
{
    if (fileName == nullptr) {
        return false;
    }
    return StartOutlierReport(id, [&] {
        return std::make_unique<COrlinMcOutlier>(m_pDevice, fileName, dumpPerBatch != 0);
    });
}

bool COrlinEDCControl::OutlierDumpInfo(std::uint32_t id)
{
    return SampleOutlierReport(id);
}

bool COrlinEDCControl::OutlierEnd()
{
    EndOutlierReports();
    return true;
}
