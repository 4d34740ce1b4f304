#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pravik/device/controls/edc_control.h"

// The memory error-detection counters of the Sorlen GPUs (also of some Tamsel chips), per MC
// tile: the write and read EDC enables and replay flags, and two performance-monitor event
// counters widened to 64 bits by folding the 32-bit counts into accumulators before they can
// overflow; the maximum memory-clock switch time; the EDC error injection on Tamsel-family
// chips. Every operation that selects a tile gives the tile select (2048) its value back; the
// destructor restores the value found at construction. Bad tiles, counters and counter ids
// throw std::range_error; the channel, quality-check and training operations throw
// std::runtime_error.
class CSorlenEDCControl : public CEDCControl {
public:
    static constexpr std::uint32_t kCountersPerTile = 6;
    // The counter id of an event the table does not know.
    static constexpr std::uint32_t kUnknownCounterId = 99;

    // tiles: 4 on the Jostra parts, 2 on the others.
    CSorlenEDCControl(CGraphicsDevice* device, std::uint32_t tiles);
    ~CSorlenEDCControl() override;

    const std::string& GetMCTileName(std::uint32_t tile) override;
    std::uint8_t GetCounterProperty(std::uint32_t tile, std::uint32_t counter) override;
    const std::string& GetCounterName(std::uint32_t tile, std::uint32_t counter) override;
    const std::string& GetCounterEventName(std::uint32_t tile, std::uint32_t counter) override;
    const std::string& GetErrorRateFieldName(std::uint32_t tile, std::uint32_t field) override;
    // event: a counter id; only the event counters 4 and 5 take one.
    bool SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event) override;
    bool GetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t* event) override;
    // Clears the values of every tile, then restarts the tile's hardware counts.
    bool ResetCounters(std::uint32_t tile) override;
    bool LatchCounters(std::uint32_t tile) override;
    std::uint64_t ReadCounter(std::uint32_t tile, std::uint32_t counter) override;
    double ReadErrorRateField(std::uint32_t tile, std::uint32_t field) override;
    bool MaxTrainigTimeReset() override;
    bool HasEDCHardwareCountBug() override { return true; }
    // time in ticks of tick nanoseconds.
    bool GetMaxTrainigTime(std::uint32_t* time, std::uint32_t* tick) override;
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
    // Tamsel-family chips only; false elsewhere.
    bool GetEDCReadErrorInjection(std::uint32_t* pattern, std::uint32_t* enable) override;
    bool SetEDCReadErrorInjection(std::uint32_t pattern, std::uint32_t enable) override;
    bool GetEDCWriteErrorInjection(std::uint32_t* pattern, std::uint32_t* enable) override;
    bool SetEDCWriteErrorInjection(std::uint32_t pattern, std::uint32_t enable) override;

private:
    struct Counter {
        std::uint32_t property = 0;
        std::uint32_t counterId = 0;
        std::uint32_t eventId = 0;
        std::uint64_t current = 0;
        std::uint64_t accumulated = 0;
        std::string name;
    };

    void SelectMCTile(std::uint32_t tile);
    void RestoreTileSelect();
    static std::uint32_t ConvertToEventID(std::uint32_t counterId);
    static std::uint32_t ConvertFromEventID(std::uint32_t eventId);
    static std::uint32_t GetEventProperty(std::uint32_t counterId);
    std::string EventName(std::uint32_t eventId) const;
    void AssignEvent(Counter& counter, std::uint32_t eventId);
    // The record of a tile's counter; throws with the operation's texts.
    Counter& Record(const char* operation, std::uint32_t tile, std::uint32_t counter);
    void CheckTile(const char* operation, std::uint32_t tile) const;
    // Dword 2763 of every tile rewritten as make gives from its value.
    template <class Make>
    void ForEachTileInjection(Make make);
    // Dword 2763 of tile 0.
    std::uint32_t ReadInjection();

    std::uint32_t m_savedTileSelect = 0;
    std::vector<std::string> m_tileNames;
    std::map<std::uint32_t, std::string> m_eventNames;
    std::uint32_t m_initialTileSelect = 0;
    std::uint32_t m_mclkSwitchMaxIndex = 0;
    std::string m_emptyText;
    std::vector<Counter> m_counters;
};
