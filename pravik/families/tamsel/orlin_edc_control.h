#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/shared/tile_edc_control.h"

// The EDC and memory counters of Orlin devices, per memory-controller tile (an MCD, selected
// by the tile select 2088, tiles "MCD0" to "MCD3"): the tile counters of the generation (a
// status counter giving counter id 99; an unknown counter id leaves its tile selected), the
// training and quality-check words of each tile and sub-channel, EDC error injection and the
// outlier tests (COrlinMcOutlier) by id. A channel or sub-channel out of range throws
// std::range_error; the training and quality-check operations leave their tile selected.
class COrlinEDCControl : public CTileEDCControl {
public:
    // tileCount: 1 to 4; throws std::invalid_argument otherwise.
    COrlinEDCControl(CGraphicsDevice* device, std::uint32_t tileCount);
    // Gives back the tile select found at construction and ends the outlier tests.
    ~COrlinEDCControl() override;

    // Zeroes every tile's counts; restarts the hardware counts of the tile only. A refused
    // tile drops no count.
    bool ResetCounters(std::uint32_t tile) override;

    // The channels are the tiles; sub-channel s is half s mod 2 of channel s / 2.
    std::uint32_t GetMCChannels() override;
    std::string GetMCChannelName(std::uint32_t channel) override;
    bool SetMCQualityCheckSize(std::uint32_t channel, std::uint32_t size) override;
    std::uint32_t GetMCQualityCheckSize(std::uint32_t channel) override;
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
    // An outlier test under a free id (false for an id in use), one capture of a known id,
    // and the end of all of them (each writes its dump).
    bool OutlierInit(std::uint32_t id, const char* fileName, std::uint32_t dumpPerBatch) override;
    bool OutlierDumpInfo(std::uint32_t id) override;
    bool OutlierEnd() override;

private:
    std::uint32_t ReadTrainingWord(std::uint32_t word);
    void WriteTrainingWord(std::uint32_t word, std::uint32_t value);
    // Training word bits of the tile: read, and replaced by field.
    std::uint32_t TileWordBits(std::uint32_t tile, std::uint32_t word, unsigned high, unsigned low);
    void SetTileWordBits(std::uint32_t tile, std::uint32_t word, unsigned high, unsigned low,
                         std::uint32_t field);
    // A field of a training word a tile's two sub-channels share.
    struct SharedField {
        std::uint32_t word;
        unsigned evenLow;
        unsigned oddLow;
        unsigned width;
    };
    static constexpr SharedField kQualityFailureCount = {10, 0, 16, 16};
    static constexpr SharedField kEdcFailureBits = {11, 20, 28, 4};
    static constexpr SharedField kDbiFailureBits = {11, 16, 24, 4};
    std::uint32_t SubChannelBits(std::uint32_t subChannel, const SharedField& field);
    void ClearSubChannelBits(std::uint32_t subChannel, const SharedField& field);
};
