#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/edc_control.h"

// The EDC and memory counters of Orlin devices, per memory-controller tile (an MCD, selected
// by the tile select 2088): six counters a tile (write- and read-EDC enable, write and read
// replay, and two arbiter performance counters whose events the caller picks, latched into 64
// bits that carry over hardware overflows), the training and quality-check words of each tile
// and sub-channel, EDC error injection and the outlier tests (COrlinMcOutlier) by id. A tile,
// counter, channel or sub-channel out of range throws std::range_error; the counter operations
// give the tile select back, the training and quality-check ones leave their tile selected.
class COrlinEDCControl : public CEDCControl {
public:
    static constexpr std::uint32_t kCountersPerTile = 6;

    // tileCount: 1 to 4; throws std::invalid_argument otherwise.
    COrlinEDCControl(CGraphicsDevice* device, std::uint32_t tileCount);
    // Gives back the tile select found at construction and ends the outlier tests.
    ~COrlinEDCControl() override;

    const std::string& GetMCTileName(std::uint32_t tile) override;
    std::uint8_t GetCounterProperty(std::uint32_t tile, std::uint32_t counter) override;
    const std::string& GetCounterName(std::uint32_t tile, std::uint32_t counter) override;
    const std::string& GetCounterEventName(std::uint32_t tile, std::uint32_t counter) override;
    // The empty name, whatever the arguments.
    const std::string& GetErrorRateFieldName(std::uint32_t tile, std::uint32_t field) override;
    // Counters 4 and 5 take events 0-7 (false for the other counters).
    bool SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event) override;
    bool GetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t* event) override;
    // Zeroes every tile's counts; restarts the hardware counts of the tile only.
    bool ResetCounters(std::uint32_t tile) override;
    bool LatchCounters(std::uint32_t tile) override;
    // What the last latch left, with the counts carried over overflows.
    std::uint64_t ReadCounter(std::uint32_t tile, std::uint32_t counter) override;
    double ReadErrorRateField(std::uint32_t tile, std::uint32_t field) override;
    bool MaxTrainigTimeReset() override;
    bool HasEDCHardwareCountBug() override;
    // The longest training in nanoseconds and the nanoseconds a count; false with an Error
    // line when the reference clock cannot give the unit.
    bool GetMaxTrainigTime(std::uint32_t* maximum, std::uint32_t* unit) override;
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
    // The injection fields as bits 14:5 of the setting, read from tile 0; set on every tile.
    bool GetEDCReadErrorInjection(std::uint32_t* setting, std::uint32_t* enable) override;
    bool SetEDCReadErrorInjection(std::uint32_t setting, std::uint32_t enable) override;
    bool GetEDCWriteErrorInjection(std::uint32_t* setting, std::uint32_t* enable) override;
    bool SetEDCWriteErrorInjection(std::uint32_t setting, std::uint32_t enable) override;
    // An outlier test under a free id (false for an id in use), one capture of a known id,
    // and the end of all of them (each writes its dump).
    bool OutlierInit(std::uint32_t id, const char* fileName, std::uint32_t dumpPerBatch) override;
    bool OutlierDumpInfo(std::uint32_t id) override;
    bool OutlierEnd() override;

private:
    struct CounterRecord {
        std::uint32_t property = 0;
        std::uint32_t enumId = 0;
        std::uint32_t eventId = 0;
        std::uint64_t latched = 0;
        std::uint64_t accumulated = 0;
        std::string name;
    };

    // The record, after the tile and counter checks with the texts "<operation> - MC tile ID
    // invalid" and "<operation> - Counter ID invalid".
    CounterRecord& Record(std::uint32_t tile, std::uint32_t counter, const char* operation);
    void CheckTile(std::uint32_t tile, const char* operation) const;
    // Saves the tile select and selects the tile.
    void SelectMCTile(std::uint32_t tile);
    void RestoreTileSelect();
    // Counter 4 or 5 of the tile counting the hardware event.
    void SetCounterEvent(CounterRecord& record, std::uint32_t event);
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
    // The setting and enable at bit low of the injection register: tile 0's, and every tile's.
    void GetInjection(unsigned low, std::uint32_t* setting, std::uint32_t* enable);
    void SetInjection(unsigned low, std::uint32_t setting, std::uint32_t enable);

    std::vector<CounterRecord> m_counters;
    std::uint32_t m_savedTileSelect = 0;
    std::uint32_t m_initialTileSelect = 0;
    std::uint32_t m_trainingTimeAddress = 0;
    std::vector<std::string> m_tileNames;
    std::string m_errorRateFieldName;
};
