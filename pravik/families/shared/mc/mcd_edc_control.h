#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pravik/device/controls/edc_control.h"
#include "pravik/families/shared/mc/edc_training_items.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

class CGraphicsDevice;

// A count a latch reads: its register and the counter it gives.
struct McdCountSource {
    std::uint32_t reg;
    std::uint32_t counter;
};

// What a family's MCD EDC control names and counts differently: the class names of its texts,
// its tile, channel and sub-channel names, how many bits of the injection settings it reads
// back, the counts a latch reads between the flags and the sequencer counters, and the first
// counter a fold takes (those from it to the last; the fold's lines number them from counter 4
// on as events 0 on).
struct McdEDCLayout {
    const char* owner;        // "<owner>::<operation>() - ..." of the counter queries
    const char* selectOwner;  // that of the tile selection and the channel names
    std::span<const std::string> tileNames;
    std::span<const char* const> channelNames;
    std::span<const char* const> subChannelNames;
    unsigned injectionSettingBits;
    std::span<const McdCountSource> extraCounts;
    std::uint32_t firstFoldedCounter;
    // SetEventID refuses a bad event before it selects the tile (else with the tile selected,
    // which it gives back).
    bool checksEventFirst = false;
};

// The EDC counters of a GDDR5 memory controller of the generations with MCDs behind the MCD
// select 0x828 (and MC_CONFIG 0x800 where the chip writes it): fourteen counters a tile (the
// EDC enables and replay flags 0-3, two arbiter counters 4-5, eight sequencer counters 6-13)
// and four error rates a tile, which the family fills; the quality-check, training and
// failure fields of each tile and sub-channel behind the IO-debug pair; EDC error injection;
// and the outlier tests by key. Every tile operation selects its tile and gives both selects
// back before it returns; the destructor restores those found at construction. A bad tile,
// counter, field or channel throws std::range_error.
class CMcdEDCControl : public CEDCTrainingItems<CEDCControl> {
public:
    static constexpr std::uint32_t kTileCounters = 14;
    static constexpr std::uint32_t kSequencerCounters = 8;
    static constexpr std::uint32_t kErrorRateFields = 4;
    static constexpr std::uint32_t kFlagCounters = 4;
    static constexpr std::uint32_t kFirstSequencerCounter = 6;
    // Property bits: a sequencer counter, an error-rate field.
    static constexpr std::uint32_t kSeqKind = 0x40;
    static constexpr std::uint32_t kErrorRateKind = 0x80;

    // The names of the fourteen counters and of the sequencer's events 0 to 21.
    static const std::array<std::string, kTileCounters> kCounterNames;
    static const std::array<const char*, 22> kSequencerEventNames;

    // Gives back the selects found at construction and ends the outlier tests.
    ~CMcdEDCControl() override;

    const std::string& GetMCTileName(std::uint32_t tile) override;
    std::uint8_t GetCounterProperty(std::uint32_t tile, std::uint32_t counter) override;
    // The counter's fixed name.
    const std::string& GetCounterName(std::uint32_t tile, std::uint32_t counter) override;
    // Its label or the name of the event it counts.
    const std::string& GetCounterEventName(std::uint32_t tile, std::uint32_t counter) override;
    const std::string& GetErrorRateFieldName(std::uint32_t tile, std::uint32_t field) override;
    bool GetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t* event) override;
    // event: a sequencer event 0 to 21 (counters 6-13); false for counters 0-5.
    bool SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event) override;
    // Clears the values of every tile, then pulses the tile's sequencer counter reset (setting
    // the standard events where the tile has others) and restarts its other counts.
    bool ResetCounters(std::uint32_t tile) override;
    // Takes the tile's flags and counts and its error rates; a count from the layout's first
    // folded counter on at 0xC0000000 or more folds all of those and restarts the hardware.
    bool LatchCounters(std::uint32_t tile) override;
    std::uint64_t ReadCounter(std::uint32_t tile, std::uint32_t counter) override;
    double ReadErrorRateField(std::uint32_t tile, std::uint32_t field) override;
    std::uint32_t GetMCChannels() override { return m_tileCount; }
    std::string GetMCChannelName(std::uint32_t channel) override;
    std::string GetMCSubChannelName(std::uint32_t subChannel) override;

    // Read back from tile 0 with the layout's setting bits; set on every tile.
    bool GetEDCReadErrorInjection(std::uint32_t* setting, std::uint32_t* enable) override;
    bool SetEDCReadErrorInjection(std::uint32_t setting, std::uint32_t enable) override;
    bool GetEDCWriteErrorInjection(std::uint32_t* setting, std::uint32_t* enable) override;
    bool SetEDCWriteErrorInjection(std::uint32_t setting, std::uint32_t enable) override;
    // One tile of the setters above; std::range_error for a tile past the tile count.
    void SetEDCReadErrorInjectionForTile(std::uint32_t tile, std::uint32_t setting,
                                         std::uint32_t enable);
    void SetEDCWriteErrorInjectionForTile(std::uint32_t tile, std::uint32_t setting,
                                          std::uint32_t enable);
    // Write (writes) or read error injection for tiles first to end - 1; a tile past the last
    // throws as the single-tile setters do.
    void InjectErrorsForTiles(bool writes, std::uint32_t first, std::uint32_t end,
                              std::uint32_t setting, std::uint32_t enable);
    bool OutlierDumpInfo(std::uint32_t key) override;
    bool OutlierEnd() override;

protected:
    // The sequencer's counters are cleared through their control; their events sit in
    // MC_SEQ_PERF_SEQ_CTL (bits 3:0 of each counter's event) and the events' bit 4 in the
    // second control.
    static constexpr std::uint32_t kSeqCounterClear =
        pravik::mc::MaskOf(pravik::mc::sorlen_regs::kMcSeqPerfCounterControlClear);
    // The property of the flag counters, and the event their property query logs.
    static constexpr std::uint32_t kFlagProperty = 0x11;
    static constexpr std::uint32_t kNoEvent = 0xFF;

    // tiles: at most as many as the layout names. writesMcConfig: whether the tile selection
    // writes MC_CONFIG besides the MCD select.
    CMcdEDCControl(CGraphicsDevice* device, const McdEDCLayout& layout, std::uint32_t tiles,
                   bool writesMcConfig);

    // Saves both selects and selects the tile, the MCD select first, each read back; MC_CONFIG
    // as read back. "<selectOwner>::SelectMCTile() - MC tile ID invalid" for a tile at or past
    // the tile count.
    std::uint32_t SelectMCTile(std::uint32_t tile);
    // MC_CONFIG first (where written), then the MCD select.
    void RestoreMCTileSelect();
    void CheckTile(std::uint32_t tile, const char* operation) const;
    EDCCounterRecord& Record(std::uint32_t tile, std::uint32_t counter, const char* operation);
    // The tile's fourteen counters.
    std::span<EDCCounterRecord> TileCounters(std::uint32_t tile);
    EDCCounterRecord& RateRecord(std::uint32_t tile, std::uint32_t field);
    // Sequencer counter 6 + n's event: bits 3:0 in the n-th field of the event selects, bit 4
    // in the n-th of the high selects.
    static constexpr pravik::mc::RegField SeqEventField(std::uint32_t counter)
    {
        return pravik::mc::Nth(pravik::mc::sorlen_regs::kMcSeqPerfSeqCtlEvent0,
                               counter - kFirstSequencerCounter);
    }
    static constexpr pravik::mc::RegField SeqEventHighField(std::uint32_t counter)
    {
        return pravik::mc::Nth(pravik::mc::sorlen_regs::kMcSeqPerfControl2EventHigh0,
                               counter - kFirstSequencerCounter);
    }
    static constexpr unsigned SeqEventLow(std::uint32_t counter)
    {
        return SeqEventField(counter).shift;
    }
    static void WithSeqEvent(std::uint32_t counter, std::uint32_t event, std::uint32_t& events,
                             std::uint32_t& eventsHigh);
    // The "Before" and "After" lines of an event change on standard output.
    static void PrintEventChange(std::uint32_t counter, std::uint32_t oldProperty,
                                 std::uint32_t eventId, std::uint32_t newProperty,
                                 std::uint32_t event);
    // The selects written in a restart of the sequencer's counters.
    void WriteSeqEvents(std::uint32_t events, std::uint32_t eventsHigh);
    // Counters 0-3: the EDC enables and replay flags, labelled, their property queries logged.
    void InitFlagCounters(std::uint32_t tile);
    // The flags, then the sequencer counters with the events the tile's selects hold now.
    void InitTileCounters(std::uint32_t tile);
    // A register of the memory controller (dword index): an aperture dword unless the family
    // reaches the controller another way.
    virtual std::uint32_t ReadMcReg(std::uint32_t reg);
    virtual void WriteMcReg(std::uint32_t reg, std::uint32_t value);
    // What a family selects before the MCD selects (after the tile check), and gives back after.
    virtual void SelectDct(std::uint32_t /*tile*/) {}
    virtual void RestoreDct() {}
    // After the reset's pulse: the family's other counts (none by default).
    virtual void RestartOtherCounts() {}
    // After a fold: by default the sequencer's counter reset pulsed.
    virtual void RestartFoldedCounts() { PulseSequencerReset(); }
    // A pulse of bit 31 of the counter control, its bits 29:0 kept.
    void PulseSequencerReset();
    // "EVENT ID = 0x<id in hexadecimal>".
    static std::string EventIdText(std::uint32_t id);
    std::string Where(const char* operation) const;

    std::vector<EDCCounterRecord> m_counters;
    std::vector<EDCCounterRecord> m_rates;

private:
    // A tile selected for as long as it lives, given back on every way out.
    class TileScope {
    public:
        TileScope(CMcdEDCControl& control, std::uint32_t tile) : m_control(control)
        {
            m_control.SelectMCTile(tile);
        }
        ~TileScope() { m_control.RestoreMCTileSelect(); }
        TileScope(const TileScope&) = delete;
        TileScope& operator=(const TileScope&) = delete;

    private:
        CMcdEDCControl& m_control;
    };

    EDCCounterRecord& RateRecord(std::uint32_t tile, std::uint32_t field, const char* operation);
    // The event a sequencer counter takes (0 to 21); the other counters take any.
    std::uint32_t ConvertToEventID(const EDCCounterRecord& record, std::uint32_t event) const;
    // The event name of tile 0's counter for the event.
    std::string BuildEventName(std::uint32_t counter, std::uint32_t event) const;
    void TakeCounts(std::uint32_t tile);
    // The four error rates from the tile's sequencer counters (the events ResetCounters sets:
    // read and read EDC, write and write EDC of each half), 0 where no transfer was counted.
    void TakeErrorRates(std::uint32_t tile);

    const McdEDCLayout& m_layout;
    const bool m_bWritesMcConfig;
    std::uint32_t m_savedMcConfig = 0;
    std::uint32_t m_savedMcdSelect = 0;
    std::uint32_t m_initialMcConfig = 0;
    std::uint32_t m_initialMcdSelect = 0;
};
