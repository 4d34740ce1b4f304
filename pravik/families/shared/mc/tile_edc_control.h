#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pravik/device/controls/edc_control.h"
#include "pravik/families/shared/mc/tile_item_access.h"

class CGraphicsDevice;

// How a family selects its memory-controller tiles, which counters a tile has beside the six
// of every generation and how it names them in its texts.
struct TileEDCLayout {
    static constexpr std::uint32_t kMaxTiles = 4;

    // An event the arbiter's two counters count, by counter id: its hardware event and name.
    struct Event {
        std::uint32_t eventId;
        const char* name;
    };
    // A counter of the MC sequencer after the six: its register, hardware event and name.
    struct SequencerCounter {
        std::uint32_t reg;
        std::uint32_t eventId;
        const char* name;
    };
    // An error rate of a tile: its name, and the counters of the errors and of the transfers.
    struct ErrorRate {
        const char* name;
        std::uint32_t errors;
        std::uint32_t transfers;
    };
    // What SetEventID does with an unknown counter id.
    enum class RefusedEvent {
        kKeepsTile,     // throws with its tile selected
        kRestoresTile,  // gives the tile select back, then throws
        kCheckedFirst,  // throws before it selects the tile
    };

    const char* owner;            // the class name of the log lines and refusals
    const char* tileSelectOwner;  // that of a refused tile selection
    std::uint32_t tileSelect;     // the register
    std::array<std::uint32_t, kMaxTiles> tileSelectValues;
    std::array<const char*, kMaxTiles> tileNames;
    std::uint32_t statusCounterId;  // the counter id a status counter gives
    RefusedEvent refusedEvent;
    std::span<const Event> events;
    std::span<const SequencerCounter> sequencerCounters;
    std::span<const ErrorRate> errorRates;
    // A second tile select that the chips of hasSecondTileSelect (null: none) program as well.
    bool (*hasSecondTileSelect)(CGraphicsDevice* device);
    std::uint32_t secondTileSelect;
    std::array<std::uint32_t, kMaxTiles> secondTileSelectValues;
};

// The events of the arbiter counters of these generations, by counter id 0 to 7.
inline constexpr TileEDCLayout::Event kTileEDCEvents[] = {
    {1, "RCNT_CH0"},  {4, "RCNT_CH1"},  {2, "WCNT_CH0"},  {5, "WCNT_CH1"},
    {21, "REDC_CH0"}, {26, "REDC_CH1"}, {20, "WEDC_CH0"}, {25, "WEDC_CH1"}};

// The memory error-detection counters of a GPU generation, per MC tile: the write and read EDC
// enables and replay flags, two performance-monitor event counters and the layout's sequencer
// counters, widened to 64 bits by folding the 32-bit counts into accumulators before they can
// overflow, and the layout's error rates; the longest memory-clock switch (training) time in
// SMC RAM; EDC error injection. The counter operations give the tile select back; the
// destructor restores the value found at construction. Bad tiles, counters, error-rate fields
// and counter ids throw std::range_error. The operations on counters answer false while
// CountersAvailable is false.
class CTileEDCControl : public CEDCControl {
public:
    // The status counters and the arbiter's two counters of every generation.
    static constexpr std::uint32_t kTileCounters = 6;
    // The counter id of an event the table does not know.
    static constexpr std::uint32_t kUnknownCounterId = 99;

    // tiles: 1 to 4.
    CTileEDCControl(CGraphicsDevice* device, const TileEDCLayout& layout, std::uint32_t tiles);
    ~CTileEDCControl() override;

    const std::string& GetMCTileName(std::uint32_t tile) override;
    std::uint8_t GetCounterProperty(std::uint32_t tile, std::uint32_t counter) override;
    const std::string& GetCounterName(std::uint32_t tile, std::uint32_t counter) override;
    const std::string& GetCounterEventName(std::uint32_t tile, std::uint32_t counter) override;
    // The empty name, whatever the arguments, for a layout without error rates.
    const std::string& GetErrorRateFieldName(std::uint32_t tile, std::uint32_t field) override;
    // event: a counter id; only the event counters 4 and 5 take one.
    bool SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event) override;
    bool GetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t* event) override;
    // Clears the values of every tile, then restarts the tile's hardware counts.
    bool ResetCounters(std::uint32_t tile) override;
    // Takes the tile's counts and, when every transfer count of the error rates is non-zero,
    // its error rates in percent (else 0); a count at 0xC0000000 or more folds all of them.
    bool LatchCounters(std::uint32_t tile) override;
    // What the last latch left, with the counts carried over overflows.
    std::uint64_t ReadCounter(std::uint32_t tile, std::uint32_t counter) override;
    // 0 whatever the arguments for a layout without error rates.
    double ReadErrorRateField(std::uint32_t tile, std::uint32_t field) override;
    bool MaxTrainigTimeReset() override;
    bool HasEDCHardwareCountBug() override { return true; }
    // The longest switch in nanoseconds and the nanoseconds a count; false with an Error line
    // when the reference clock cannot give the unit, and false (with the values) while the
    // counters are not available.
    bool GetMaxTrainigTime(std::uint32_t* maximum, std::uint32_t* unit) override;
    // The channel, quality-check, training and failure-bit operations, which a family without
    // them leaves to these refusals. These throw std::runtime_error "<owner>::<operation> - not
    // implemented":
    std::uint32_t GetMCChannels() override;
    std::string GetMCChannelName(std::uint32_t channel) override;
    std::string GetMCSubChannelName(std::uint32_t subChannel) override;
    std::uint32_t GetMCQualityCheckSize(std::uint32_t channel) override;
    bool SetMCQualityCheckSize(std::uint32_t channel, std::uint32_t size) override;
    std::uint32_t GetMCTrainCount(std::uint32_t channel) override;
    std::uint32_t GetMCRetrainCount(std::uint32_t channel) override;
    std::uint32_t GetMCQualityCheckFailureCount(std::uint32_t subChannel) override;
    std::uint32_t GetMCDataFailureBits(std::uint32_t subChannel) override;
    std::uint32_t GetMCEDCFailureBits(std::uint32_t subChannel) override;
    std::uint32_t GetMCDBIFailureBits(std::uint32_t subChannel) override;
    // and these std::runtime_error "not implemented":
    std::uint32_t GetQualityCheckControl(std::uint32_t channel) override;
    bool SetQualityCheckControl(std::uint32_t channel, std::uint32_t control) override;
    bool ResetTrainingCount(std::uint32_t channel) override;
    bool ResetRetrainingCount(std::uint32_t channel) override;
    bool ResetMCQualityCheckFailureCount(std::uint32_t subChannel) override;
    bool ResetMCDataFailureBits(std::uint32_t subChannel) override;
    bool ResetMCEDCFailureBits(std::uint32_t subChannel) override;
    bool ResetMCDBIFailureBits(std::uint32_t subChannel) override;
    // The injection fields as bits 14:5 of the setting, read from tile 0 (while the counters
    // are available); set on every tile. False without injection (HasErrorInjection).
    bool GetEDCReadErrorInjection(std::uint32_t* setting, std::uint32_t* enable) override;
    bool SetEDCReadErrorInjection(std::uint32_t setting, std::uint32_t enable) override;
    bool GetEDCWriteErrorInjection(std::uint32_t* setting, std::uint32_t* enable) override;
    bool SetEDCWriteErrorInjection(std::uint32_t setting, std::uint32_t enable) override;

protected:
    // Whether the chip has the error-injection register.
    virtual bool HasErrorInjection() { return true; }
    // Whether the chip's counters can be used.
    virtual bool CountersAvailable() const { return true; }
    // Restarts the selected tile's hardware counts after a reset, and after a fold (by default
    // both the performance monitor's control written with its value).
    virtual void RestartCounts();
    virtual void RestartFoldedCounts() { RestartCounts(); }
    // Throws "<where> - MC tile ID invalid" for a tile at or past the tile count.
    void CheckTile(std::uint32_t tile, const std::string& where) const;
    // Saves the tile select and selects the tile; a bad tile is refused in the name of the
    // layout's tile-select owner ("<owner>::SelectMCTile()").
    void SelectMCTile(std::uint32_t tile);
    void RestoreTileSelect();
    // "<owner>::<operation>()", and the same in the name of the layout's tile-select owner.
    std::string Where(const char* operation) const;
    std::string TileSelectWhere(const char* operation) const;

private:
    [[noreturn]] static void NotImplemented();
    [[noreturn]] void NotImplemented(const char* operation) const;

    // eventIndex holds the counter id.
    using Counter = EDCCounterRecord;

    // The record, after the tile and counter checks with the texts "<where> - MC tile ID
    // invalid" and "<where> - Counter ID invalid".
    Counter& Record(std::uint32_t tile, std::uint32_t counter, const std::string& where);
    // The error rate of the tile's field after the same checks.
    double& Rate(std::uint32_t tile, std::uint32_t field, const std::string& where);
    std::uint32_t ConvertFromEventID(std::uint32_t eventId) const;
    std::string EventName(std::uint32_t eventId) const;
    void TakeCounts(std::uint32_t tile);
    void TakeErrorRates(std::uint32_t tile);
    void FoldTileCounts(std::uint32_t tile);
    std::uint32_t ConvertToEventID(std::uint32_t counterId) const;
    // Counter 4 or 5 of a tile counting the hardware event.
    void AssignEvent(Counter& counter, std::uint32_t eventId);
    // The index and data pair of SMC RAM at the word of the longest switch time.
    void SelectTrainingTime();

    const TileEDCLayout& m_layout;
    const bool m_bSecondTileSelect;
    std::vector<Counter> m_counters;
    std::vector<double> m_rates;
    std::array<std::uint32_t, 2> m_savedTileSelect{};
    std::array<std::uint32_t, 2> m_initialTileSelect{};
    std::uint32_t m_trainingTimeAddress = 0;
    std::vector<std::string> m_tileNames;
    std::vector<std::string> m_errorRateNames;
    std::string m_errorRateFieldName;
    // The injection register, each access giving the tile select back.
    CTileItemAccess m_injection;
};
