/*
 * Names the channels of a tile-based controller and runs its outlier tests by id. The constructor
 * hands the base a table of training words and an access object whose select and release call back
 * into this class, so each word operation goes through SelectMCTile and then EndTileAccess. The
 * outlier calls check that the counters are available, then leave the bookkeeping to the base.
 */
#include "pravik/families/shared/mc/tile_training_edc_control.h"

#include <array>
#include <stdexcept>

#include "pravik/device/graphics_device.h"
#include "pravik/device/mc_outlier.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

namespace {

using namespace pravik::mc::sorlen_regs;

// The training words of a tile.
constexpr EDCTrainingItemTable kTrainingWords = {
    .qualityCheckSize = kMcIoDebugUp4QualityCheckSize,
    .trainCount = kMcIoDebugUp8OrlinTrainCount,
    .retrainCount = kMcIoDebugUp5OrlinRetrainCount,
    .qualityFailureCount = {kMcIoDebugUp10OrlinEvenQualityFailures,
                            kMcIoDebugUp10OrlinOddQualityFailures},
    .dataFailureBits = {kMcIoDebugUp6EvenDataFailures, kMcIoDebugUp7OddDataFailures},
    .edcFailureBits = {kMcIoDebugDeviceWidthEvenEdcFailures, kMcIoDebugDeviceWidthOddEdcFailures},
    .dbiFailureBits = {kMcIoDebugDeviceWidthEvenDbiFailures, kMcIoDebugDeviceWidthOddDbiFailures},
};

// Both tables are indexed by number after a check against the tile count alone, so a control can
// have at most four tiles.
constexpr std::array<const char*, 4> kChannelNames = {"A", "B", "C", "D"};
constexpr std::array<const char*, 8> kSubChannelNames = {"A0", "A1", "B0", "B1",
                                                         "C0", "C1", "D0", "D1"};

}  // namespace

// The callbacks hold this object's address while its bases are still being built. They may run
// only after construction, since EndTileAccess reads m_bRestoresTile, which is set last.
CTileTrainingEDCControl::CTileTrainingEDCControl(CGraphicsDevice* device,
                                                 const TileEDCLayout& layout, std::uint32_t tiles,
                                                 bool restoresTile)
    : CEDCTrainingItems(kTrainingWords,
                        CTileItemAccess(
                            device, [this](std::uint32_t tile) { SelectMCTile(tile); },
                            [this] { EndTileAccess(); }),
                        device, layout, tiles),
      m_bRestoresTile(restoresTile)
{
}

CTileTrainingEDCControl::~CTileTrainingEDCControl()
{
    // Done without the availability check that OutlierEnd makes, so running tests are ended in
    // either case.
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
    // Each tile has two halves: with three tiles, 0 to 5 are valid and 5 is "C1".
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

bool CTileTrainingEDCControl::OutlierInit(std::uint32_t id, const char* fileName,
                                          std::uint32_t dumpPerBatch)
{
    if (!CountersAvailable() || fileName == nullptr) {
        return false;
    }
    // The factory refers to the arguments by reference, so it may be called only before
    // StartOutlierReport returns.
    return StartOutlierReport(id, [&] { return MakeOutlier(fileName, dumpPerBatch != 0); });
}

bool CTileTrainingEDCControl::OutlierDumpInfo(std::uint32_t id)
{
    // With the counters unavailable the id is not looked up and nothing is captured.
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
