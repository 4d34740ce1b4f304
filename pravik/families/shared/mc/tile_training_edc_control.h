#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pravik/families/shared/mc/tile_edc_control.h"
#include "pravik/families/shared/mc/tile_item_access.h"

class CMcOutlier;

// The tile EDC counters of the generations whose memory controller keeps its training and
// quality-check words per tile behind the IO-debug pair 2705/2706: the channels are the tiles
// ("A" to "D"), sub-channel s is half s mod 2 of channel s / 2 ("A0" to "D1"); the training and
// retraining counts, the quality-check size, enable, failure counts and failure bits of each
// tile and sub-channel; and the memory-training outlier tests by id. A channel or sub-channel
// out of range throws std::range_error. The word operations give the tile select back when the
// family asks for it, else leave their tile selected.
class CTileTrainingEDCControl : public CTileEDCControl {
public:
    // restoresTile: the word operations give the tile select back.
    CTileTrainingEDCControl(CGraphicsDevice* device, const TileEDCLayout& layout,
                            std::uint32_t tiles, bool restoresTile);
    // Ends the outlier tests.
    ~CTileTrainingEDCControl() override;

    std::uint32_t GetMCChannels() override;
    std::string GetMCChannelName(std::uint32_t channel) override;
    bool SetMCQualityCheckSize(std::uint32_t channel, std::uint32_t size) override;
    std::uint32_t GetMCQualityCheckSize(std::uint32_t channel) override;
    // Only bit 0 of control counts.
    bool SetQualityCheckControl(std::uint32_t channel, std::uint32_t control) override;
    std::uint32_t GetQualityCheckControl(std::uint32_t channel) override;
    std::uint32_t GetMCTrainCount(std::uint32_t channel) override;
    std::uint32_t GetMCRetrainCount(std::uint32_t channel) override;
    bool ResetTrainingCount(std::uint32_t channel) override;
    bool ResetRetrainingCount(std::uint32_t channel) override;
    std::string GetMCSubChannelName(std::uint32_t subChannel) override;
    std::uint32_t GetMCQualityCheckFailureCount(std::uint32_t subChannel) override;
    std::uint32_t GetMCDataFailureBits(std::uint32_t subChannel) override;
    std::uint32_t GetMCEDCFailureBits(std::uint32_t subChannel) override;
    std::uint32_t GetMCDBIFailureBits(std::uint32_t subChannel) override;
    bool ResetMCQualityCheckFailureCount(std::uint32_t subChannel) override;
    bool ResetMCDataFailureBits(std::uint32_t subChannel) override;
    bool ResetMCEDCFailureBits(std::uint32_t subChannel) override;
    bool ResetMCDBIFailureBits(std::uint32_t subChannel) override;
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
    // Fields of a training word a tile's two sub-channels share.
    using SharedField = CTileItemAccess::SubChannelField;
    static constexpr SharedField kQualityFailureCount = {10, 10, 0, 16, 16};
    static constexpr SharedField kEdcFailureBits = {11, 11, 20, 28, 4};
    static constexpr SharedField kDbiFailureBits = {11, 11, 16, 24, 4};

    const bool m_bRestoresTile;
    CTileItemAccess m_words;
};
