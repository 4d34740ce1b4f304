/*
 * Keeps one flat array of counter records, a fixed-size run per tile, and fills it from registers
 * that show one tile at a time. Construction reads which events the hardware already counts and
 * names the records to match. A latch selects the tile, copies its counts, derives the error
 * rates, folds counts that grow too large and restores the select; ReadCounter and
 * ReadErrorRateField then answer from memory. The tile select is shared by these steps and the
 * injection access, so a select must be paired with a restore before the next one begins.
 */
#include "pravik/families/shared/mc/tile_edc_control.h"

#include <ostream>
#include <sstream>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/edc_flag_counters.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace {

using pravik::mc::EDCFlag;
using pravik::mc::kEDCEnables;
using pravik::mc::kEDCFlagCounters;
using pravik::mc::kMcArbReplay;

// SMC RAM is reached indirectly: the word's address goes to register 128, then register 129 reads
// or writes that word.
constexpr std::uint32_t kSmcRamIndex = 128;
constexpr std::uint32_t kSmcRamData = 129;
constexpr std::uint32_t kTrainingBaseWord = 0x108;
constexpr std::uint32_t kTrainingTimeOffset = 0x74;
constexpr std::uint32_t kReferenceDivider = 408;
constexpr std::uint32_t kReferenceDividedBy4 = 1u << 9;
constexpr std::uint32_t kPerfMonitorRestart = 0x01FFF000;
constexpr double kPercent = 100.0;

constexpr std::uint32_t kEventCounter0 = 4;
constexpr std::uint32_t kEventCounter1 = 5;
constexpr std::uint32_t kStatusProperty = 1;
constexpr std::uint32_t kCountProperty = 6;
constexpr std::uint32_t kErrorProperty = 2;
constexpr std::uint32_t kLastCountId = 3;

// Ids 0 to 3 get property 6; anything higher gets 2, so the unknown id 99 is reported like the ids
// from 4 up.
std::uint32_t GetEventProperty(std::uint32_t counterId)
{
    Debug() << "GetEventProperty id = " << counterId << std::endl;
    return counterId <= kLastCountId ? kCountProperty : kErrorProperty;
}

// The event field of counter 4 or 5 in the performance monitor's event register.
constexpr pravik::mc::RegField EventField(std::uint32_t counter)
{
    // Anything other than 4 lands on the second field, so callers must let only 4 and 5 through.
    return counter == kEventCounter0 ? pravik::mc::kMcArbPerfMonCntl1Event0
                                     : pravik::mc::kMcArbPerfMonCntl1Event1;
}

}  // namespace

// The layout is kept by reference and must outlive the object, and the injection callbacks capture
// this, so the object must not move. A layout with three sequencer counters gives 6 + 3 = 9
// records a tile, or 18 for two tiles. Tiles must not exceed four, the length of the layout's
// per-tile arrays.
CTileEDCControl::CTileEDCControl(CGraphicsDevice* device, const TileEDCLayout& layout,
                                 std::uint32_t tiles)
    : CEDCControl(device),
      m_layout(layout),
      m_bSecondTileSelect(layout.hasSecondTileSelect != nullptr &&
                          layout.hasSecondTileSelect(device)),
      m_counters(std::size_t{tiles} * (kTileCounters + layout.sequencerCounters.size())),
      m_rates(std::size_t{tiles} * layout.errorRates.size()),
      m_tileNames(layout.tileNames.begin(), layout.tileNames.begin() + tiles),
      m_injection(
          device, [this](std::uint32_t tile) { SelectMCTile(tile); },
          [this] { RestoreTileSelect(); })
{
    // The counts must be set before the loop below, since SelectMCTile checks against m_tileCount
    // and the record offsets use m_counterCount.
    m_tileCount = tiles;
    m_counterCount = static_cast<std::uint32_t>(kTileCounters + layout.sequencerCounters.size());
    m_errorRateFieldCount = static_cast<std::uint32_t>(layout.errorRates.size());
    for (const TileEDCLayout::ErrorRate& rate : layout.errorRates) {
        m_errorRateNames.emplace_back(rate.name);
    }
    // Read before the first SelectMCTile, so that the destructor has the value from before this
    // object changed the register.
    m_initialTileSelect[0] = m_pDevice->MMRegRead32(layout.tileSelect);
    if (m_bSecondTileSelect) {
        m_initialTileSelect[1] = m_pDevice->MMRegRead32(layout.secondTileSelect);
    }
    for (std::uint32_t tile = 0; tile < tiles; ++tile) {
        Counter* counters = &m_counters[tile * m_counterCount];
        for (std::size_t i = 0; i < kEDCFlagCounters.size(); ++i) {
            counters[i].prop = kStatusProperty;
            counters[i].eventIndex = layout.statusCounterId;
            counters[i].name = kEDCFlagCounters[i].label;
        }
        SelectMCTile(tile);
        const std::uint32_t events = m_pDevice->MMRegRead32(kMcArbPerfMonCntl1);
        RestoreTileSelect();
        for (const std::uint32_t counter : {kEventCounter0, kEventCounter1}) {
            AssignEvent(counters[counter], pravik::mc::FieldOf(events, EventField(counter)));
        }
        Debug() << "mc_tile_id = " << tile << ", MC_ARB_PERF_MON_CNTL1 = 0x" << std::hex << events
                << std::endl;
        Counter* sequencer = counters + kTileCounters;
        for (const TileEDCLayout::SequencerCounter& source : layout.sequencerCounters) {
            sequencer->eventId = source.eventId;
            // Sequencer events are not looked up in the layout's event table, so they carry the id
            // 99 and with it property 2.
            sequencer->eventIndex = kUnknownCounterId;
            sequencer->prop = GetEventProperty(kUnknownCounterId);
            sequencer->name = source.name;
            ++sequencer;
        }
    }
    // The word at 0x108 holds a base address, and the training time lies 0x74 past it: a base of
    // 0x20000 gives 0x20074.
    m_pDevice->MMRegWrite32(kSmcRamIndex, kTrainingBaseWord);
    m_trainingTimeAddress = m_pDevice->MMRegRead32(kSmcRamData) + kTrainingTimeOffset;
}

CTileEDCControl::~CTileEDCControl()
{
    // A throw between select and restore, such as SetEventID's under kKeepsTile, can leave a tile
    // selected; this puts back the values from construction. Each register is compared first, so
    // an unchanged one gets no write.
    try {
        if (m_pDevice->MMRegRead32(m_layout.tileSelect) != m_initialTileSelect[0]) {
            m_pDevice->MMRegWrite32(m_layout.tileSelect, m_initialTileSelect[0]);
        }
        if (m_bSecondTileSelect &&
            m_pDevice->MMRegRead32(m_layout.secondTileSelect) != m_initialTileSelect[1]) {
            m_pDevice->MMRegWrite32(m_layout.secondTileSelect, m_initialTileSelect[1]);
        }
    } catch (...) {
        // Nothing leaves a destructor.
    }
}

std::string CTileEDCControl::Where(const char* operation) const
{
    return std::string(m_layout.owner) + "::" + operation + "()";
}

std::string CTileEDCControl::TileSelectWhere(const char* operation) const
{
    return std::string(m_layout.tileSelectOwner) + "::" + operation + "()";
}

void CTileEDCControl::CheckTile(std::uint32_t tile, const std::string& where) const
{
    if (tile >= m_tileCount) {
        throw std::range_error(where + " - MC tile ID invalid");
    }
}

CTileEDCControl::Counter& CTileEDCControl::Record(std::uint32_t tile, std::uint32_t counter,
                                                  const std::string& where)
{
    CheckTile(tile, where);
    if (counter >= m_counterCount) {
        throw std::range_error(where + " - Counter ID invalid");
    }
    // With 9 counters a tile, counter 4 of tile 1 is record 1 * 9 + 4 = 13.
    return m_counters[tile * m_counterCount + counter];
}

double& CTileEDCControl::Rate(std::uint32_t tile, std::uint32_t field, const std::string& where)
{
    CheckTile(tile, where);
    if (field >= m_errorRateFieldCount) {
        throw std::range_error(where + " - Counter ID invalid");
    }
    return m_rates[tile * m_errorRateFieldCount + field];
}

void CTileEDCControl::SelectMCTile(std::uint32_t tile)
{
    CheckTile(tile, TileSelectWhere("SelectMCTile"));
    // There is one saved value per register: a second select without a restore between would
    // overwrite it with the first tile's value, and the caller's select would be lost.
    m_savedTileSelect[0] = m_pDevice->MMRegRead32(m_layout.tileSelect);
    m_pDevice->MMRegWrite32(m_layout.tileSelect, m_layout.tileSelectValues[tile]);
    if (m_bSecondTileSelect) {
        m_savedTileSelect[1] = m_pDevice->MMRegRead32(m_layout.secondTileSelect);
        m_pDevice->MMRegWrite32(m_layout.secondTileSelect, m_layout.secondTileSelectValues[tile]);
    }
}

// Puts back what the last SelectMCTile saved, which need not be the value from construction.
// Without an earlier select it would write the initial zeros.
void CTileEDCControl::RestoreTileSelect()
{
    m_pDevice->MMRegWrite32(m_layout.tileSelect, m_savedTileSelect[0]);
    if (m_bSecondTileSelect) {
        m_pDevice->MMRegWrite32(m_layout.secondTileSelect, m_savedTileSelect[1]);
    }
}

void CTileEDCControl::NotImplemented()
{
    throw std::runtime_error("not implemented");
}

// Declared [[noreturn]], which is why the refusing methods below need no return statement.
void CTileEDCControl::NotImplemented(const char* operation) const
{
    throw std::runtime_error(std::string(m_layout.owner) + "::" + operation + " - not implemented");
}

// The counter id is the index into the layout's events: with kTileEDCEvents, id 4 gives hardware
// event 21 and id 8 throws.
std::uint32_t CTileEDCControl::ConvertToEventID(std::uint32_t counterId) const
{
    if (counterId >= m_layout.events.size()) {
        throw std::range_error(Where("ConvertToEventID") + " - invalid ENUM_COUNTER_ID");
    }
    return m_layout.events[counterId].eventId;
}

// The reverse search; the first match wins if two entries share an event. With kTileEDCEvents,
// event 26 gives id 5 and event 3 gives 99.
std::uint32_t CTileEDCControl::ConvertFromEventID(std::uint32_t eventId) const
{
    for (std::uint32_t id = 0; id < m_layout.events.size(); ++id) {
        if (m_layout.events[id].eventId == eventId) {
            return id;
        }
    }
    return kUnknownCounterId;
}

std::string CTileEDCControl::EventName(std::uint32_t eventId) const
{
    const std::uint32_t id = ConvertFromEventID(eventId);
    if (id != kUnknownCounterId) {
        return m_layout.events[id].name;
    }
    std::ostringstream name;
    name << "EVENT ID = 0x" << std::hex << eventId;
    return name.str();
}

void CTileEDCControl::AssignEvent(Counter& counter, std::uint32_t eventId)
{
    counter.eventId = eventId;
    counter.eventIndex = ConvertFromEventID(eventId);
    counter.name = EventName(eventId);
    counter.prop = GetEventProperty(counter.eventIndex);
    // The accumulated total belongs to the previous event and must not be added to counts of the
    // new one.
    counter.accumulated = 0;
}

const std::string& CTileEDCControl::GetMCTileName(std::uint32_t tile)
{
    CheckTile(tile, Where("GetMCTileName"));
    Debug() << "GetMCTileName() - id = " << tile << ", name = " << m_tileNames[tile] << std::endl;
    return m_tileNames[tile];
}

std::uint8_t CTileEDCControl::GetCounterProperty(std::uint32_t tile, std::uint32_t counter)
{
    const Counter& record = Record(tile, counter, Where("GetCounterProperty"));
    CounterQueryLine("GetCounterProperty", tile, counter, tile * m_counterCount + counter)
        << "prop = " << std::hex << record.prop << std::endl;
    return static_cast<std::uint8_t>(record.prop);
}

const std::string& CTileEDCControl::GetCounterName(std::uint32_t tile, std::uint32_t counter)
{
    const Counter& record = Record(tile, counter, Where("GetCounterName"));
    CounterQueryLine("GetCounterName", tile, counter, tile * m_counterCount + counter)
        << "name = " << record.name << std::endl;
    // The reference points into the record, and SetEventID rewrites the name of counters 4 and 5,
    // so a caller that needs the old text must copy it.
    return record.name;
}

const std::string& CTileEDCControl::GetCounterEventName(std::uint32_t tile, std::uint32_t counter)
{
    const Counter& record = Record(tile, counter, "CGVEDCControl::GetCounterName()");
    CounterQueryLine("GetCounterName", tile, counter, tile * m_counterCount + counter)
        << "name = " << record.name << std::endl;
    return record.name;
}

const std::string& CTileEDCControl::GetErrorRateFieldName(std::uint32_t tile, std::uint32_t field)
{
    if (m_errorRateNames.empty()) {
        return m_errorRateFieldName;
    }
    // Called only for its range checks; the value is dropped, since a field has the same name on
    // every tile.
    Rate(tile, field, Where("GetErrorRateFieldName"));
    const std::string& name = m_errorRateNames[field];
    CounterQueryLine("GetErrorRateFieldName", tile, field, tile * m_errorRateFieldCount + field)
        << "name = " << name << std::endl;
    return name;
}

double CTileEDCControl::ReadErrorRateField(std::uint32_t tile, std::uint32_t field)
{
    if (m_errorRateNames.empty()) {
        return 0.0;
    }
    return Rate(tile, field, Where("ReadErrorRateField"));
}

bool CTileEDCControl::SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event)
{
    if (!CountersAvailable()) {
        return false;
    }
    Debug() << Where("SetEventID") << " - tile_id = " << tile << ", counter id = " << counter
            << ", perf_id = " << event << std::endl;
    Counter& record = Record(tile, counter, Where("SetEventID"));
    using RefusedEvent = TileEDCLayout::RefusedEvent;
    if (m_layout.refusedEvent == RefusedEvent::kCheckedFirst) {
        ConvertToEventID(event);
    }
    SelectMCTile(tile);
    std::uint32_t events = m_pDevice->MMRegRead32(kMcArbPerfMonCntl1);
    std::uint32_t eventId = 0;
    try {
        eventId = ConvertToEventID(event);
    } catch (...) {
        if (m_layout.refusedEvent == RefusedEvent::kRestoresTile) {
            RestoreTileSelect();
        }
        throw;
    }
    // This test follows the id conversion, so with kTileEDCEvents counter 2 returns false for
    // event 7 but throws for event 8.
    if (counter != kEventCounter0 && counter != kEventCounter1) {
        RestoreTileSelect();
        return false;
    }
    const pravik::mc::RegField field = EventField(counter);
    // Clears the field, then sets the event; the other counter's field is kept. The event id is
    // not masked, so the table's ids must fit the field.
    events = (events & ~pravik::mc::MaskOf(field)) | eventId << field.shift;
    AssignEvent(record, eventId);
    // The new event goes in before the monitor control is written, and both writes need the tile
    // still selected.
    m_pDevice->MMRegWrite32(kMcArbPerfMonCntl1, events);
    m_pDevice->MMRegWrite32(kMcArbPerfMonitorControl, kPerfMonitorRestart);
    RestoreTileSelect();
    return true;
}

bool CTileEDCControl::GetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t* event)
{
    if (!CountersAvailable()) {
        return false;
    }
    const Counter& record = Record(tile, counter, Where("GetEventID"));
    // A null event is accepted and nothing is stored. Sequencer counters, and events outside the
    // table, give 99.
    if (event != nullptr) {
        *event = record.eventIndex;
    }
    return true;
}

void CTileEDCControl::RestartCounts()
{
    // The write itself is what restarts the counts, so it is needed although the value does not
    // change.
    m_pDevice->MMRegWrite32(kMcArbPerfMonitorControl,
                            m_pDevice->MMRegRead32(kMcArbPerfMonitorControl));
}

bool CTileEDCControl::ResetCounters(std::uint32_t tile)
{
    if (!CountersAvailable()) {
        return false;
    }
    SelectMCTile(tile);  // a bad tile is refused before any record changes
    for (Counter& counter : m_counters) {
        counter.current = 0;
        counter.accumulated = 0;
    }
    RestartCounts();
    RestoreTileSelect();
    return true;
}

// The status bits, then the counts in the order of their registers.
void CTileEDCControl::TakeCounts(std::uint32_t tile)
{
    const std::uint32_t enables = m_pDevice->MMRegRead32(kEDCEnables);
    const std::uint32_t replay = m_pDevice->MMRegRead32(kMcArbReplay);
    Counter* counters = &m_counters[tile * m_counterCount];
    counters[kEventCounter0].current = m_pDevice->MMRegRead32(kMcArbPerfMonitorCount0);
    counters[kEventCounter1].current = m_pDevice->MMRegRead32(kMcArbPerfMonitorCount1);
    for (std::size_t i = 0; i < kEDCFlagCounters.size(); ++i) {
        counters[i].current = EDCFlag(kEDCFlagCounters[i], enables, replay);
    }
    Counter* sequencer = counters + kTileCounters;
    for (const TileEDCLayout::SequencerCounter& source : m_layout.sequencerCounters) {
        (sequencer++)->current = m_pDevice->MMRegRead32(source.reg);
    }
}

void CTileEDCControl::TakeErrorRates(std::uint32_t tile)
{
    const Counter* counters = &m_counters[tile * m_counterCount];
    double* rates = m_rates.data() + tile * m_errorRateFieldCount;
    // One zero transfer count turns all the tile's rates to 0, which also keeps the division below
    // from a zero divisor.
    bool counted = true;
    for (const TileEDCLayout::ErrorRate& rate : m_layout.errorRates) {
        counted = counted && counters[rate.transfers].current != 0;
    }
    // Errors of 5 against 200 transfers give 100 * 5 / 200 = 2.5 percent.
    for (const TileEDCLayout::ErrorRate& rate : m_layout.errorRates) {
        *(rates++) = counted ? kPercent * static_cast<double>(counters[rate.errors].current) /
                                   static_cast<double>(counters[rate.transfers].current)
                             : 0.0;
    }
}

// Every count of the tile goes into its accumulator once one of them nears the 32-bit end.
void CTileEDCControl::FoldTileCounts(std::uint32_t tile)
{
    // Starts at slot 4 because the flags before it are states, not totals to add up: with 9
    // counters a tile, the span covers slots 4 to 8.
    const std::span<Counter> counts(&m_counters[tile * m_counterCount + kEventCounter0],
                                    m_counterCount - kEventCounter0);
    // After a fold the counts are in the accumulators, so the hardware has to start again or the
    // next latch would add them a second time.
    if (FoldCounts(counts, m_layout.owner, tile)) {
        RestartFoldedCounts();
    }
}

// Folding happens only here, so a tile must be latched often enough: from the threshold 0xC0000000
// a count has 0x40000000 steps left before it wraps.
bool CTileEDCControl::LatchCounters(std::uint32_t tile)
{
    if (!CountersAvailable()) {
        return false;
    }
    SelectMCTile(tile);
    TakeCounts(tile);
    // The rates use the current counts, so they must come before the fold, which can move those
    // into the accumulators.
    TakeErrorRates(tile);
    FoldTileCounts(tile);
    RestoreTileSelect();
    return true;
}

std::uint64_t CTileEDCControl::ReadCounter(std::uint32_t tile, std::uint32_t counter)
{
    const Counter& record = Record(tile, counter, Where("ReadCounter"));
    return record.current + record.accumulated;
}

void CTileEDCControl::SelectTrainingTime()
{
    // The index stays set, so the access to register 129 must follow before anything else moves
    // it.
    m_pDevice->MMRegWrite32(kSmcRamIndex, m_trainingTimeAddress);
}

bool CTileEDCControl::GetMaxTrainigTime(std::uint32_t* maximum, std::uint32_t* unit)
{
    SelectTrainingTime();
    const std::uint32_t count = m_pDevice->MMRegRead32(kSmcRamData);
    const bool dividedBy4 = (m_pDevice->MMRegRead32(kReferenceDivider) & kReferenceDividedBy4) != 0;
    // TrainingTime stands first so that it fills the outputs even when CountersAvailable then
    // makes the answer false.
    return TrainingTime(count, m_pDevice->GetReferenceClock(), dividedBy4,
                        Where("GetMaxTrainigTime"), maximum, unit) &&
           CountersAvailable();
}

bool CTileEDCControl::MaxTrainigTimeReset()
{
    SelectTrainingTime();
    // Overwrites the stored longest time in SMC RAM. CountersAvailable is not asked, so the reset
    // is carried out even where GetMaxTrainigTime answers false.
    m_pDevice->MMRegWrite32(kSmcRamData, 0);
    return true;
}

bool CTileEDCControl::GetEDCReadErrorInjection(std::uint32_t* setting, std::uint32_t* enable)
{
    if (!HasErrorInjection() || !CountersAvailable()) {
        return false;
    }
    m_injection.GetInjection(kReadInjectionLow, kNarrowInjectionBits, setting, enable);
    return true;
}

bool CTileEDCControl::SetEDCReadErrorInjection(std::uint32_t setting, std::uint32_t enable)
{
    // Unlike the getter, this does not ask CountersAvailable, so the injection can be set while
    // the counters cannot be used.
    if (!HasErrorInjection()) {
        return false;
    }
    m_injection.SetInjection(kReadInjectionLow, m_tileCount, setting, enable);
    return true;
}

bool CTileEDCControl::GetEDCWriteErrorInjection(std::uint32_t* setting, std::uint32_t* enable)
{
    if (!HasErrorInjection() || !CountersAvailable()) {
        return false;
    }
    m_injection.GetInjection(kWriteInjectionLow, kNarrowInjectionBits, setting, enable);
    return true;
}

bool CTileEDCControl::SetEDCWriteErrorInjection(std::uint32_t setting, std::uint32_t enable)
{
    if (!HasErrorInjection()) {
        return false;
    }
    m_injection.SetInjection(kWriteInjectionLow, m_tileCount, setting, enable);
    return true;
}

// From here on a method only refuses; a family that has the operation overrides it.
std::uint32_t CTileEDCControl::GetMCChannels()
{
    NotImplemented("GetMCChannels");
}

std::string CTileEDCControl::GetMCChannelName(std::uint32_t /*channel*/)
{
    NotImplemented("GetMCChannelName");
}

std::string CTileEDCControl::GetMCSubChannelName(std::uint32_t /*subChannel*/)
{
    NotImplemented("GetMCSubChannelName");
}

std::uint32_t CTileEDCControl::GetMCQualityCheckSize(std::uint32_t /*channel*/)
{
    NotImplemented("GetMCQualityCheckSize");
}

bool CTileEDCControl::SetMCQualityCheckSize(std::uint32_t /*channel*/, std::uint32_t /*size*/)
{
    NotImplemented("SetMCQualityCheckSize");
}

std::uint32_t CTileEDCControl::GetMCTrainCount(std::uint32_t /*channel*/)
{
    NotImplemented("GetMCTrainCount");
}

std::uint32_t CTileEDCControl::GetMCRetrainCount(std::uint32_t /*channel*/)
{
    NotImplemented("GetMCRetrainCount");
}

std::uint32_t CTileEDCControl::GetMCQualityCheckFailureCount(std::uint32_t /*subChannel*/)
{
    NotImplemented("GetMCQualityCheckFailureCount");
}

std::uint32_t CTileEDCControl::GetMCDataFailureBits(std::uint32_t /*subChannel*/)
{
    NotImplemented("GetMCDataFailureBits");
}

std::uint32_t CTileEDCControl::GetMCEDCFailureBits(std::uint32_t /*subChannel*/)
{
    NotImplemented("GetMCEDCFailureBits");
}

std::uint32_t CTileEDCControl::GetMCDBIFailureBits(std::uint32_t /*subChannel*/)
{
    NotImplemented("GetMCDBIFailureBits");
}

// The remaining refusals use the static overload, whose fixed text carries neither owner nor
// operation name.
std::uint32_t CTileEDCControl::GetQualityCheckControl(std::uint32_t /*channel*/)
{
    NotImplemented();
}

bool CTileEDCControl::SetQualityCheckControl(std::uint32_t /*channel*/, std::uint32_t /*control*/)
{
    NotImplemented();
}

bool CTileEDCControl::ResetTrainingCount(std::uint32_t /*channel*/)
{
    NotImplemented();
}

bool CTileEDCControl::ResetRetrainingCount(std::uint32_t /*channel*/)
{
    NotImplemented();
}

bool CTileEDCControl::ResetMCQualityCheckFailureCount(std::uint32_t /*subChannel*/)
{
    NotImplemented();
}

bool CTileEDCControl::ResetMCDataFailureBits(std::uint32_t /*subChannel*/)
{
    NotImplemented();
}

bool CTileEDCControl::ResetMCEDCFailureBits(std::uint32_t /*subChannel*/)
{
    NotImplemented();
}

bool CTileEDCControl::ResetMCDBIFailureBits(std::uint32_t /*subChannel*/)
{
    NotImplemented();
}
