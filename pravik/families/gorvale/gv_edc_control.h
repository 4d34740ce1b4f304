#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/edc_control.h"
#include "pravik/families/shared/tile_item_access.h"

class CGVGraphicsDevice;

// The EDC counters of a Gorvale GDDR5 memory controller per tile (MCD0 to MCD5, selected
// through the MCD select 0x828 and, on every chip but Borrak, MC_CONFIG 0x800): fourteen
// counters a tile (the EDC enables and replay flags, two arbiter event counters and eight
// sequencer event counters, each counting an event of its table), reset and latched with the
// 32-bit counts folded into 64-bit sums before they overflow, and four read and write error
// rates; the training time limit in SMC RAM; the quality-check, training and failure fields of
// each tile and sub-channel behind the IO-debug pair (gv_edc_control_training.cpp); EDC error
// injection; and the outlier tests (CGVMcOutlier) by key. Every tile operation gives the
// selects back before it returns; a bad tile, counter, field or event throws std::range_error.
class CGVEDCControl : public CEDCControl {
public:
    static constexpr std::uint32_t kMaxTiles = 6;
    static constexpr std::uint32_t kTileCounters = 14;

    // The second argument is not used.
    CGVEDCControl(CGVGraphicsDevice* device, std::uint32_t unused);
    // Gives back the selects found at construction and ends the outlier tests.
    ~CGVEDCControl() override;

    // Memory channels by the code in bits 15:12 of MC_SHARED_CHMAP, at most 12.
    static std::uint32_t GetMemoryChannelCount(CGraphicsDevice* device);
    // Borrak 6, Lumet 4, Ostrel 2, the others a tile per two memory channels.
    static std::uint32_t GetMCTileCount(CGraphicsDevice* device);

    const std::string& GetMCTileName(std::uint32_t tile) override;
    std::uint8_t GetCounterProperty(std::uint32_t tile, std::uint32_t counter) override;
    // The counter's fixed name.
    const std::string& GetCounterName(std::uint32_t tile, std::uint32_t counter) override;
    // Its label or the name of the event it counts.
    const std::string& GetCounterEventName(std::uint32_t tile, std::uint32_t counter) override;
    const std::string& GetErrorRateFieldName(std::uint32_t tile, std::uint32_t field) override;
    // event: an index of the arbiter's table (counters 4 and 5) or a sequencer event (6-13);
    // false for counters 0-3.
    bool SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event) override;
    bool GetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t* event) override;
    // Clears the values of every tile, then restarts the tile's hardware counts.
    bool ResetCounters(std::uint32_t tile) override;
    bool LatchCounters(std::uint32_t tile) override;
    std::uint64_t ReadCounter(std::uint32_t tile, std::uint32_t counter) override;
    double ReadErrorRateField(std::uint32_t tile, std::uint32_t field) override;
    bool HasEDCHardwareCountBug() override { return false; }
    std::uint32_t GetMCChannels() override { return m_tileCount; }
    std::string GetMCChannelName(std::uint32_t channel) override;
    std::string GetMCSubChannelName(std::uint32_t subChannel) override;

    // gv_edc_control_training.cpp: the training time, the quality-check, training and failure
    // fields, error injection and the outlier tests.
    bool MaxTrainigTimeReset() override;
    // False with an Error line when the reference clock cannot give the unit.
    bool GetMaxTrainigTime(std::uint32_t* maximum, std::uint32_t* unit) override;
    bool SetMCQualityCheckSize(std::uint32_t tile, std::uint32_t size) override;
    std::uint32_t GetMCQualityCheckSize(std::uint32_t tile) override;
    // Only bit 0 of control counts.
    bool SetQualityCheckControl(std::uint32_t tile, std::uint32_t control) override;
    std::uint32_t GetQualityCheckControl(std::uint32_t tile) override;
    std::uint32_t GetMCTrainCount(std::uint32_t tile) override;
    std::uint32_t GetMCRetrainCount(std::uint32_t tile) override;
    bool ResetTrainingCount(std::uint32_t tile) override;
    bool ResetRetrainingCount(std::uint32_t tile) override;
    std::uint32_t GetMCQualityCheckFailureCount(std::uint32_t subChannel) override;
    std::uint32_t GetMCDataFailureBits(std::uint32_t subChannel) override;
    std::uint32_t GetMCEDCFailureBits(std::uint32_t subChannel) override;
    std::uint32_t GetMCDBIFailureBits(std::uint32_t subChannel) override;
    bool ResetMCQualityCheckFailureCount(std::uint32_t subChannel) override;
    bool ResetMCDataFailureBits(std::uint32_t subChannel) override;
    bool ResetMCEDCFailureBits(std::uint32_t subChannel) override;
    bool ResetMCDBIFailureBits(std::uint32_t subChannel) override;
    // The settings read back with all fifteen bits of their fields, from tile 0; set on every
    // tile.
    bool GetEDCReadErrorInjection(std::uint32_t* setting, std::uint32_t* enable) override;
    bool SetEDCReadErrorInjection(std::uint32_t setting, std::uint32_t enable) override;
    bool GetEDCWriteErrorInjection(std::uint32_t* setting, std::uint32_t* enable) override;
    bool SetEDCWriteErrorInjection(std::uint32_t setting, std::uint32_t enable) override;
    bool OutlierInit(std::uint32_t key, const char* fileName, std::uint32_t detail) override;
    bool OutlierDumpInfo(std::uint32_t key) override;
    bool OutlierEnd() override;

private:
    // Saves both selects and selects the tile for reads and writes; "GVEDCControl::
    // SelectMCTile() - MC tile ID invalid" for a tile at or past the tile count.
    void SelectMCTile(std::uint32_t tile);
    // MC_CONFIG first (not on Borrak), then the MCD select.
    void RestoreMCTileSelect();
    void CheckTile(std::uint32_t tile, const char* operation) const;
    EDCCounterRecord& Record(std::uint32_t tile, std::uint32_t counter, const char* operation);
    EDCCounterRecord& RateRecord(std::uint32_t tile, std::uint32_t field, const char* operation);
    void InitTileCounters(std::uint32_t tile);
    // The property and name the counter gets for the hardware event.
    void AssignEvent(EDCCounterRecord& record, std::uint32_t counter, std::uint32_t eventId);
    std::uint32_t ConvertToEventID(const EDCCounterRecord& record, std::uint32_t index) const;
    std::string GetEventName(const EDCCounterRecord& record, std::uint32_t eventId) const;
    void TakeCounts(std::uint32_t tile);
    void TakeErrorRates(std::uint32_t tile);
    void RestartFoldedCounts();

    const bool m_bWritesMcConfig;
    std::vector<EDCCounterRecord> m_counters;
    std::vector<EDCCounterRecord> m_rates;
    std::uint32_t m_savedMcConfig = 0;
    std::uint32_t m_savedMcdSelect = 0;
    std::uint32_t m_initialMcConfig = 0;
    std::uint32_t m_initialMcdSelect = 0;
    std::uint32_t m_trainingTimeAddress = 0;
    // The IO-debug items and the injection register, each access giving the selects back.
    CTileItemAccess m_items;
};
