#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pravik/families/shared/mc/edc_training_items.h"
#include "pravik/families/shared/mc/tile_edc_control.h"

class CMcOutlier;

// The tile EDC counters of the generations whose memory controller keeps its training and
// quality-check words per tile behind the IO-debug pair 2705/2706: the channels are the tiles
// ("A" to "D"), sub-channel s is half s mod 2 of channel s / 2 ("A0" to "D1"); the training and
// retraining counts, the quality-check size, enable, failure counts and failure bits of each
// tile and sub-channel; and the memory-training outlier tests by id. A channel or sub-channel
// out of range throws std::range_error. The word operations give the tile select back when the
// family asks for it, else leave their tile selected.
class CTileTrainingEDCControl : public CEDCTrainingItems<CTileEDCControl> {
public:
    // restoresTile: the word operations give the tile select back.
    CTileTrainingEDCControl(CGraphicsDevice* device, const TileEDCLayout& layout,
                            std::uint32_t tiles, bool restoresTile);
    // Ends the outlier tests.
    ~CTileTrainingEDCControl() override;

    std::uint32_t GetMCChannels() override;
    std::string GetMCChannelName(std::uint32_t channel) override;
    std::string GetMCSubChannelName(std::uint32_t subChannel) override;
    // An outlier test under a free id (false for an id in use or no file name), one capture of
    // a known id, and the end of all of them (each writes its dump); false while the counters
    // are not available.
    bool OutlierInit(std::uint32_t id, const char* fileName, std::uint32_t dumpPerBatch) override;
    bool OutlierDumpInfo(std::uint32_t id) override;
    bool OutlierEnd() override;

protected:
    // The family's outlier test.
    virtual std::unique_ptr<CMcOutlier> MakeOutlier(const char* fileName, bool dumpPerBatch) = 0;

private:
    // After a word operation on a tile.
    void EndTileAccess();

    const bool m_bRestoresTile;
};
