#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "pravik/device/controls/device_control.h"

class CMcOutlier;

// One EDC counter or error-rate field of a tile: its property bits, the caller's event index
// (the counter's position until an event is set), the hardware event, the value of the last
// latch, what earlier latches folded in, its label or event name, and an error-rate field's
// rate in percent.
struct EDCCounterRecord {
    std::uint32_t prop = 0;
    std::uint32_t eventIndex = 0;
    std::uint32_t eventId = 0;
    std::uint64_t current = 0;
    std::uint64_t accumulated = 0;
    std::string name;
    double rate = 0.0;
};

// Memory EDC counters of the MC tiles, training counts, quality checks, error injection and
// the memory-training outlier reports of a device. A sub-channel s is half s mod 2 of channel
// s / 2. A family without a channel, quality-check, training or failure-bit operation throws
// std::runtime_error "not implemented" from it; the base refuses the outlier reports. The
// order of the operations is fixed.
class CEDCControl : public CDeviceControl {
public:
    explicit CEDCControl(CGraphicsDevice* device);
    ~CEDCControl() override;

    virtual const std::string& GetMCTileName(std::uint32_t tile) = 0;
    // Property bits of the counter.
    virtual std::uint8_t GetCounterProperty(std::uint32_t tile, std::uint32_t counter) = 0;
    virtual const std::string& GetCounterName(std::uint32_t tile, std::uint32_t counter) = 0;
    virtual const std::string& GetCounterEventName(std::uint32_t tile, std::uint32_t counter) = 0;
    virtual const std::string& GetErrorRateFieldName(std::uint32_t tile, std::uint32_t field) = 0;
    virtual bool SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event) = 0;
    virtual bool GetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t* event) = 0;
    virtual bool ResetCounters(std::uint32_t tile) = 0;
    virtual bool LatchCounters(std::uint32_t tile) = 0;
    virtual std::uint64_t ReadCounter(std::uint32_t tile, std::uint32_t counter) = 0;
    virtual double ReadErrorRateField(std::uint32_t tile, std::uint32_t field) = 0;
    virtual bool MaxTrainigTimeReset() = 0;
    virtual bool HasEDCHardwareCountBug() = 0;
    virtual bool GetMaxTrainigTime(std::uint32_t* maximum, std::uint32_t* unit) = 0;
    virtual std::uint32_t GetMCChannels() = 0;
    virtual std::string GetMCChannelName(std::uint32_t channel) = 0;
    virtual bool SetMCQualityCheckSize(std::uint32_t channel, std::uint32_t size) = 0;
    virtual std::uint32_t GetMCQualityCheckSize(std::uint32_t channel) = 0;
    virtual bool SetQualityCheckControl(std::uint32_t channel, std::uint32_t control) = 0;
    virtual std::uint32_t GetQualityCheckControl(std::uint32_t channel) = 0;
    virtual std::uint32_t GetMCTrainCount(std::uint32_t channel) = 0;
    virtual std::uint32_t GetMCRetrainCount(std::uint32_t channel) = 0;
    virtual bool ResetTrainingCount(std::uint32_t channel) = 0;
    virtual bool ResetRetrainingCount(std::uint32_t channel) = 0;
    virtual std::string GetMCSubChannelName(std::uint32_t subChannel) = 0;
    virtual std::uint32_t GetMCQualityCheckFailureCount(std::uint32_t subChannel) = 0;
    virtual std::uint32_t GetMCDataFailureBits(std::uint32_t subChannel) = 0;
    virtual std::uint32_t GetMCEDCFailureBits(std::uint32_t subChannel) = 0;
    virtual std::uint32_t GetMCDBIFailureBits(std::uint32_t subChannel) = 0;
    virtual bool ResetMCQualityCheckFailureCount(std::uint32_t subChannel) = 0;
    virtual bool ResetMCDataFailureBits(std::uint32_t subChannel) = 0;
    virtual bool ResetMCEDCFailureBits(std::uint32_t subChannel) = 0;
    virtual bool ResetMCDBIFailureBits(std::uint32_t subChannel) = 0;
    virtual bool GetEDCReadErrorInjection(std::uint32_t* setting, std::uint32_t* enable) = 0;
    virtual bool SetEDCReadErrorInjection(std::uint32_t setting, std::uint32_t enable) = 0;
    virtual bool GetEDCWriteErrorInjection(std::uint32_t* setting, std::uint32_t* enable) = 0;
    virtual bool SetEDCWriteErrorInjection(std::uint32_t setting, std::uint32_t enable) = 0;
    // The memory-training outlier reports, one per caller's key: started (a report file and
    // its detail flag), sampled, and all ended, which writes their final reports.
    virtual bool OutlierInit(std::uint32_t /*key*/, const char* /*fileName*/,
                             std::uint32_t /*detail*/)
    {
        return false;
    }
    virtual bool OutlierDumpInfo(std::uint32_t /*key*/) { return false; }
    virtual bool OutlierEnd() { return false; }

    std::uint32_t GetTileCount() const { return m_tileCount; }
    std::uint32_t GetCounterCount() const { return m_counterCount; }
    std::uint32_t GetEventCount() const { return m_eventCount; }
    std::uint32_t GetErrorRateFieldCount() const { return m_errorRateFieldCount; }

    // The memory controller's error-injection register holds the write injection in bits 15:0
    // and the read injection in bits 31:16 (low 0 or 16): an enable bit, then bits 14:5 of the
    // setting above it (bits 19:5 when written; read back as bits 14:5, or with all fifteen
    // setting bits as bits 19:5).
    static constexpr unsigned kWriteInjectionLow = 0;
    static constexpr unsigned kReadInjectionLow = 16;
    static constexpr unsigned kNarrowInjectionBits = 10;
    static constexpr unsigned kFullInjectionBits = 15;
    static void DecodeInjection(std::uint32_t value, unsigned low, std::uint32_t* setting,
                                std::uint32_t* enable, unsigned settingBits = kNarrowInjectionBits);
    static std::uint32_t WithInjection(std::uint32_t value, unsigned low, std::uint32_t setting,
                                       std::uint32_t enable);

protected:
    // The bookkeeping of the families' outlier operations: a key takes one report, built only
    // when the key is free (false for a key in use or no report), a sample goes to the key's
    // report (false for an unknown key), and the end destroys every report.
    bool StartOutlierReport(std::uint32_t key,
                            const std::function<std::unique_ptr<CMcOutlier>()>& build);
    bool SampleOutlierReport(std::uint32_t key);
    bool HasOutlierReport(std::uint32_t key) const { return m_outliers.count(key) != 0; }
    void EndOutlierReports();

    // Starts the Debug line of a counter query, "<query> mc_tile_id = <tile>, counter_id =
    // <counter>, index = <index>, ", which the caller ends with its value and a line end.
    static std::ostream& CounterQueryLine(const char* query, std::uint32_t tile,
                                          std::uint32_t counter, std::uint32_t index);
    // The longest memory-clock switch, count periods of the reference clock (10 kHz units,
    // divided by 4 when dividedBy4): the period in nanoseconds in *unit and the switch in
    // *maximum, with the Debug line "MCLK_SWITCH_MAX = <count>"; false with the Error line
    // "<where> - reference clock <clock> too low for the training-time unit" for a clock of 0.
    static bool TrainingTime(std::uint32_t count, std::uint32_t referenceClock, bool dividedBy4,
                             const std::string& where, std::uint32_t* maximum, std::uint32_t* unit);
    // The period of the reference clock (10 kHz units, divided by 4 when dividedBy4) in
    // nanoseconds; none with the Error line "<where> - reference clock <clock> too low for the
    // training-time unit" when the divided clock is 0.
    static std::optional<std::uint32_t> ReferencePeriodNs(std::uint32_t referenceClock,
                                                          bool dividedBy4,
                                                          const std::string& where);
    // Once one of the counts has reached 0xC0000000, every count goes into its accumulator and
    // restarts from 0, with the Debug lines "<owner>::LatchCounters(<tile> ) - overflow occurred"
    // and each accumulator's ("event <firstEvent + k> accum = ..."); true when they were folded
    // (the hardware counts to restart).
    static bool FoldCounts(std::span<EDCCounterRecord> counts, const char* owner,
                           std::uint32_t tile, std::uint32_t firstEvent = 0);

    // Filled by the family constructor: tiles, counters per tile, events, error-rate fields per
    // tile.
    std::uint32_t m_tileCount = 0;
    std::uint32_t m_counterCount = 0;
    std::uint32_t m_eventCount = 0;
    std::uint32_t m_errorRateFieldCount = 0;
    std::map<std::uint32_t, std::unique_ptr<CMcOutlier>> m_outliers;
};
