/*
 * Keeps, for each tile of a memory controller, a record of fourteen counters and four error rates,
 * and fills them from registers reached by first selecting that tile. LatchCounters is the only
 * step that takes counts from hardware; ReadCounter and ReadErrorRateField answer from the
 * records, so they show the state at the last latch. Work on a tile runs between SelectMCTile and
 * RestoreMCTileSelect, which share one pair of saved selects and therefore must not be nested.
 * Error injection and outlier tests are handed on to the inherited helpers once tile numbers are
 * checked.
 */
#include "pravik/families/shared/mc/mcd_edc_control.h"

#include <cstdio>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/register_bits.h"
#include "pravik/families/shared/mc/edc_flag_counters.h"
#include "pravik/families/shared/mc/mcd_selection.h"

namespace {

using pravik::mc::EDCFlag;
using pravik::mc::kEDCEnables;
using pravik::mc::kEDCFlagCounters;
using pravik::mc::kMcArbReplay;
using pravik::mc::kMcConfig;
using pravik::mc::kMcSeqPerfControl2;
using pravik::mc::kMcSeqPerfCounterControl;
using pravik::mc::kMcSeqPerfSeqCtl;
using pravik::mc::kMcTileSelect;

// Error rates are percentages: 5 errors in 200 transfers give 2.5.
constexpr double kPercent = 100.0;

// Drops bits 31 and 30 of the counter control, so a value read while the clear bit is set can
// still be written back with it low.
constexpr std::uint32_t kSeqControlKept = 0x3FFFFFFF;
// Four bits for each sequencer counter, lowest first: 1, 9, 2, 10, then the same again. Counter 6
// thus counts event 1 (SEQ_READ), 7 event 9 (SEQ_READ_EDC), 8 event 2 (SEQ_WRITE) and 9 event 10
// (SEQ_WRITE_EDC); counters 10 to 13 repeat this for the other half. kErrorRates depends on this
// layout.
constexpr std::uint32_t kStandardSeqEvents = 0xA291A291;
// Subtracted from the first folded counter in LatchCounters, so a layout's firstFoldedCounter must
// be 4 or more or the unsigned difference wraps.
constexpr std::uint32_t kFirstEventCounter = 4;
// Contains the kSeqKind bit (0x40), so a record that has been given this property is still
// recognised as a sequencer counter the next time its event is set.
constexpr std::uint32_t kSeqProperty = 0x42;

// The sequencer counts a latch reads last, in its order.
constexpr std::array<McdCountSource, CMcdEDCControl::kSequencerCounters> kSeqCounts = {{
    {pravik::mc::kMcSeqReadEdcReferencesD0, 6},
    {pravik::mc::kMcSeqReadEdcReferencesD1, 10},
    {pravik::mc::kMcSeqReadEdcD0, 7},
    {pravik::mc::kMcSeqReadEdcD1, 11},
    {pravik::mc::kMcSeqWriteEdcReferencesD0, 8},
    {pravik::mc::kMcSeqWriteEdcReferencesD1, 12},
    {pravik::mc::kMcSeqWriteEdcD0, 9},
    {pravik::mc::kMcSeqWriteEdcD1, 13},
}};

// The IO-debug items of a tile.
constexpr EDCTrainingItemTable kTrainingItems = {
    .qualityCheckSize = pravik::mc::kMcIoDebugUp4QualityCheckSize,
    .trainCount = pravik::mc::kMcIoDebugUp8TrainCount,
    .retrainCount = pravik::mc::kMcIoDebugUp5RetrainCount,
    .qualityFailureCount = {pravik::mc::kMcIoDebugUp8EvenQualityFailures,
                            pravik::mc::kMcIoDebugUp8OddQualityFailures},
    .dataFailureBits = {pravik::mc::kMcIoDebugUp6EvenDataFailures,
                        pravik::mc::kMcIoDebugUp7OddDataFailures},
    .edcFailureBits = {pravik::mc::kMcIoDebugDeviceWidthEvenEdcFailures,
                       pravik::mc::kMcIoDebugDeviceWidthOddEdcFailures},
    .dbiFailureBits = {pravik::mc::kMcIoDebugDeviceWidthEvenDbiFailures,
                       pravik::mc::kMcIoDebugDeviceWidthOddDbiFailures},
};

// The error rates: the counters of the errors and of the transfers.
struct ErrorRate {
    const char* name;
    // Both numbers are counter positions inside a tile (0 to 13), not registers; TakeErrorRates
    // uses them as indexes without a check.
    std::uint32_t errors;
    std::uint32_t transfers;
};
// The pairs hold for the events in kStandardSeqEvents. Once SetEventID gives one of these counters
// another event, the rate built on it becomes the ratio of whatever the two counters then count.
constexpr std::array<ErrorRate, CMcdEDCControl::kErrorRateFields> kErrorRates = {{
    {"SEQ_ERROR_RATE_READ_CH0", 7, 6},
    {"SEQ_ERROR_RATE_WRITE_CH0", 9, 8},
    {"SEQ_ERROR_RATE_READ_CH1", 11, 10},
    {"SEQ_ERROR_RATE_WRITE_CH1", 13, 12},
}};

// The kind bits of the old property decide the new one, the sequencer bit first: 0x40 or 0x42
// gives 0x42, 0x80 gives 0x80, and a property with neither bit gives the event number itself.
std::uint32_t GetEventProperty(std::uint32_t property, std::uint32_t eventId)
{
    Debug() << "GetEventProperty event_id = " << eventId << std::endl;
    if ((property & CMcdEDCControl::kSeqKind) != 0) {
        return kSeqProperty;
    }
    return (property & CMcdEDCControl::kErrorRateKind) != 0 ? CMcdEDCControl::kErrorRateKind
                                                            : eventId;
}

// Guards the event field helpers, which subtract 6 from the counter: a smaller number would wrap
// and name a field far outside the register.
bool IsSeqCounter(std::uint32_t counter)
{
    return counter >= CMcdEDCControl::kFirstSequencerCounter &&
           counter < CMcdEDCControl::kTileCounters;
}

}  // namespace

// The position is the counter number, so the order must match kEDCFlagCounters, kSeqCounts and the
// pairs in kErrorRates. These are std::string objects because GetCounterName returns a reference
// to them.
const std::array<std::string, CMcdEDCControl::kTileCounters> CMcdEDCControl::kCounterNames = {
    "SEQ_DRAM_WDAT_EDC", "ARB_REPLAY_ENABLE_WR", "SEQ_DRAM_RDAT_EDC", "ARB_REPLAY_ENABLE_RD",
    "ARB_COUNTER_0",     "ARB_COUNTER_1",        "SEQ_CH0_COUNTER_A", "SEQ_CH0_COUNTER_B",
    "SEQ_CH0_COUNTER_C", "SEQ_CH0_COUNTER_D",    "SEQ_CH1_COUNTER_A", "SEQ_CH1_COUNTER_B",
    "SEQ_CH1_COUNTER_C", "SEQ_CH1_COUNTER_D"};

// The position is the event number written to the hardware. The size of the array is also the
// limit ConvertToEventID enforces, so adding or removing a name changes which events are accepted.
const std::array<const char*, 22> CMcdEDCControl::kSequencerEventNames = {"SEQ_MEMORY_IDLE",
                                                                          "SEQ_READ",
                                                                          "SEQ_WRITE",
                                                                          "SEQ_RBS_BUSY",
                                                                          "SEQ_NON_BANK_ACT",
                                                                          "SEQ_NON_BANK_PRE",
                                                                          "SEQ_READ_TO_WRITE",
                                                                          "SEQ_WRITE_TO_READ",
                                                                          "SEQ_ARB_STALL",
                                                                          "SEQ_READ_EDC",
                                                                          "SEQ_WRITE_EDC",
                                                                          "SEQ_DYN_CKE",
                                                                          "SEQ_INV_DYN_CKE",
                                                                          "SEQ_SELF_REFRESH",
                                                                          "SEQ_INV_SELF_REFRESH",
                                                                          "SEQ_RS_STALL",
                                                                          "SEQ_LINK_RETRAIN",
                                                                          "SEQ_ACT_COMMAND",
                                                                          "SEQ_ACT_WRITE_COMMAND",
                                                                          "SEQ_ACT_READ_COMMAND",
                                                                          "SEQ_READ_TO_WRITE_DET",
                                                                          "SEQ_WRITE_TO_READ_DET"};

// The callbacks capture this before the members of this class exist, so they may run only after
// construction. The layout is held by reference and must outlive the object. Counter records are
// sized but not labelled here: InitTileCounters calls virtual functions, which during this
// constructor would not reach a family's overrides.
CMcdEDCControl::CMcdEDCControl(CGraphicsDevice* device, const McdEDCLayout& layout,
                               std::uint32_t tiles, bool writesMcConfig)
    : CEDCTrainingItems(
          kTrainingItems,
          CTileItemAccess(
              device, [this](std::uint32_t tile) { SelectMCTile(tile); },
              [this] { RestoreMCTileSelect(); },
              {[this](std::uint32_t reg) { return ReadMcReg(reg); },
               [this](std::uint32_t reg, std::uint32_t value) { WriteMcReg(reg, value); }}),
          device),
      m_layout(layout),
      m_bWritesMcConfig(writesMcConfig)
{
    // With this bound in place, a tile number that passes CheckTile can index tileNames without a
    // second test.
    if (tiles > layout.tileNames.size()) {
        throw std::range_error(Where("CMcdEDCControl") + " - more MC tiles than names");
    }
    m_tileCount = tiles;
    m_counterCount = kTileCounters;
    m_eventCount = kSequencerCounters;
    m_errorRateFieldCount = kErrorRateFields;
    // One flat array for all tiles, indexed by tile * 14 + counter: counter 6 of tile 2 is element
    // 34. The rates work the same way with 4 in place of 14.
    m_counters.resize(std::size_t{m_tileCount} * kTileCounters);
    m_rates.resize(std::size_t{m_tileCount} * kErrorRateFields);
    // The four names repeat for each tile: element 5 is field 1 of tile 1, and 5 % 4 = 1 picks
    // SEQ_ERROR_RATE_WRITE_CH0.
    for (std::size_t i = 0; i < m_rates.size(); ++i) {
        m_rates[i].name = kErrorRates[i % kErrorRateFields].name;
    }
    // Kept apart from the saved pair that SelectMCTile overwrites on each call, so the destructor
    // can go back to the state before any selection.
    m_initialMcConfig = m_pDevice->MMRegRead32(kMcConfig);
    m_initialMcdSelect = m_pDevice->MMRegRead32(kMcTileSelect);
}

CMcdEDCControl::~CMcdEDCControl()
{
    // A destructor is noexcept by default, so an exception from a register access that got out of
    // it would end the process.
    try {
        // Compared first, so a select that already holds its initial value is not written again.
        if (m_pDevice->MMRegRead32(kMcConfig) != m_initialMcConfig) {
            m_pDevice->MMRegWrite32(kMcConfig, m_initialMcConfig);
        }
        if (m_pDevice->MMRegRead32(kMcTileSelect) != m_initialMcdSelect) {
            m_pDevice->MMRegWrite32(kMcTileSelect, m_initialMcdSelect);
        }
        EndOutlierReports();
    } catch (...) {
        // Nothing leaves a destructor.
    }
}

std::string CMcdEDCControl::Where(const char* operation) const
{
    return std::string(m_layout.owner) + "::" + operation + "()";
}

// A local stream keeps the hexadecimal setting away from other output; event 22 reads "EVENT ID =
// 0x16".
std::string CMcdEDCControl::EventIdText(std::uint32_t id)
{
    std::ostringstream text;
    text << "EVENT ID = 0x" << std::hex << id;
    return text.str();
}

void CMcdEDCControl::CheckTile(std::uint32_t tile, const char* operation) const
{
    if (tile >= m_tileCount) {
        throw std::range_error(Where(operation) + " - MC tile ID invalid");
    }
}

// Both numbers are checked because the array is flat: counter 14 of tile 0 would otherwise quietly
// land on counter 0 of tile 1.
EDCCounterRecord& CMcdEDCControl::Record(std::uint32_t tile, std::uint32_t counter,
                                         const char* operation)
{
    CheckTile(tile, operation);
    if (counter >= kTileCounters) {
        throw std::range_error(Where(operation) + " - Counter ID invalid");
    }
    return m_counters[tile * kTileCounters + counter];
}

// Does not check the tile; the caller must have done so, since a subspan past the end is undefined
// behaviour. The span points into m_counters and would dangle if that vector were resized.
std::span<EDCCounterRecord> CMcdEDCControl::TileCounters(std::uint32_t tile)
{
    return std::span<EDCCounterRecord>(m_counters).subspan(tile * kTileCounters, kTileCounters);
}

// The checked way in for public queries; the overload without an operation name trusts its caller
// and serves loops that already have a valid tile.
EDCCounterRecord& CMcdEDCControl::RateRecord(std::uint32_t tile, std::uint32_t field,
                                             const char* operation)
{
    CheckTile(tile, operation);
    if (field >= kErrorRateFields) {
        throw std::range_error(Where(operation) + " - Counter ID invalid");
    }
    return RateRecord(tile, field);
}

EDCCounterRecord& CMcdEDCControl::RateRecord(std::uint32_t tile, std::uint32_t field)
{
    return m_rates[tile * kErrorRateFields + field];
}

// The tile is checked before SelectDct, so a bad one leaves the hardware untouched. The old
// selects go into members that hold one level only: a second call before RestoreMCTileSelect would
// save the first call's selection and lose the original.
std::uint32_t CMcdEDCControl::SelectMCTile(std::uint32_t tile)
{
    if (tile >= m_tileCount) {
        throw std::range_error(std::string(m_layout.selectOwner) +
                               "::SelectMCTile() - MC tile ID invalid");
    }
    SelectDct(tile);
    m_savedMcConfig = m_pDevice->MMRegRead32(kMcConfig);
    m_savedMcdSelect = m_pDevice->MMRegRead32(kMcTileSelect);
    // The tile number goes to bits 10:8 and its one-hot bit to bits 5:0: tile 5 gives 0x500 | 0x20
    // = 0x520.
    m_pDevice->MMRegWrite32(kMcTileSelect, ((tile & 7) << 8) | ((1u << tile) & 0x3F));
    // The value is dropped; the read itself matters, coming between the write of the select and
    // the first access that depends on it.
    m_pDevice->MMRegRead32(kMcTileSelect);
    if (!m_bWritesMcConfig) {
        // Nothing has changed MC_CONFIG on this path, so the saved value is also the current one.
        return m_savedMcConfig;
    }
    // The same scheme in narrower fields, number in bits 5:4 and one-hot bit in 3:0: tile 2 gives
    // 0x20 | 0x4 = 0x24.
    m_pDevice->MMRegWrite32(kMcConfig, ((tile & 3) << 4) | ((1u << tile) & 0xF));
    return m_pDevice->MMRegRead32(kMcConfig);
}

// Undoes SelectMCTile in reverse order, with the family's own select last. It must follow a
// SelectMCTile call: the saved values start as 0, and that is what would be written.
void CMcdEDCControl::RestoreMCTileSelect()
{
    if (m_bWritesMcConfig) {
        m_pDevice->MMRegWrite32(kMcConfig, m_savedMcConfig);
    }
    m_pDevice->MMRegWrite32(kMcTileSelect, m_savedMcdSelect);
    RestoreDct();
}

// Overrides change how sequencer and EDC registers are reached, but not the two selects or the
// replay register, which go straight to the device.
std::uint32_t CMcdEDCControl::ReadMcReg(std::uint32_t reg)
{
    return m_pDevice->MMRegRead32(reg);
}

void CMcdEDCControl::WriteMcReg(std::uint32_t reg, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(reg, value);
}

const std::string& CMcdEDCControl::GetMCTileName(std::uint32_t tile)
{
    CheckTile(tile, "GetMCTileName");
    Debug() << "GetMCTileName() - id = " << tile << ", name = " << m_layout.tileNames[tile]
            << std::endl;
    return m_layout.tileNames[tile];
}

std::uint8_t CMcdEDCControl::GetCounterProperty(std::uint32_t tile, std::uint32_t counter)
{
    const EDCCounterRecord& record = Record(tile, counter, "GetCounterProperty");
    CounterQueryLine("GetCounterProperty", tile, counter, tile * kTileCounters + counter)
        << "prop = " << std::hex << record.prop << std::endl;
    // The properties set in this code for counters, 0x11 and 0x42, fit the eight bits returned.
    return static_cast<std::uint8_t>(record.prop);
}

const std::string& CMcdEDCControl::GetCounterName(std::uint32_t tile, std::uint32_t counter)
{
    // Called for its range checks and its log line, and the result is dropped. Without it, counter
    // 14 would read past the end of kCounterNames.
    GetCounterEventName(tile, counter);
    return kCounterNames[counter];
}

const std::string& CMcdEDCControl::GetCounterEventName(std::uint32_t tile, std::uint32_t counter)
{
    const EDCCounterRecord& record = Record(tile, counter, "GetCounterName");
    CounterQueryLine("GetCounterName", tile, counter, tile * kTileCounters + counter)
        << "name = " << record.name << std::endl;
    return record.name;
}

const std::string& CMcdEDCControl::GetErrorRateFieldName(std::uint32_t tile, std::uint32_t field)
{
    const EDCCounterRecord& record = RateRecord(tile, field, "GetErrorRateFieldName");
    CounterQueryLine("GetErrorRateFieldName", tile, field, tile * kErrorRateFields + field)
        << "name = " << record.name << std::endl;
    return record.name;
}

bool CMcdEDCControl::GetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t* event)
{
    const EDCCounterRecord& record = Record(tile, counter, "GetEventID");
    // The pointer may be null; the tile and counter are still checked.
    if (event != nullptr) {
        *event = record.eventIndex;
    }
    return true;
}

// Adds what earlier folds put aside to the last latched count, so the total keeps growing although
// a fold restarts the hardware counter.
std::uint64_t CMcdEDCControl::ReadCounter(std::uint32_t tile, std::uint32_t counter)
{
    const EDCCounterRecord& record = Record(tile, counter, "ReadCounter");
    return record.accumulated + record.current;
}

double CMcdEDCControl::ReadErrorRateField(std::uint32_t tile, std::uint32_t field)
{
    return RateRecord(tile, field, "ReadErrorRateField").rate;
}

void CMcdEDCControl::InitFlagCounters(std::uint32_t tile)
{
    const std::span<EDCCounterRecord> counters = TileCounters(tile);
    for (std::uint32_t i = 0; i < kFlagCounters; ++i) {
        // Writes only the log line of a property query. A real GetEventProperty call with 0x11,
        // which has neither kind bit, would return the event 0xFF instead of leaving 0x11.
        Debug() << "GetEventProperty event_id = " << kNoEvent << std::endl;
        counters[i].prop = kFlagProperty;
        counters[i].eventIndex = i;
        counters[i].name = kEDCFlagCounters[i].label;
    }
}

// Set up tile 0 before the others: BuildEventName looks at tile 0's properties whatever tile is
// being named.
void CMcdEDCControl::InitTileCounters(std::uint32_t tile)
{
    InitFlagCounters(tile);
    const std::span<EDCCounterRecord> counters = TileCounters(tile);
    SelectMCTile(tile);
    const std::uint32_t seqEvents = ReadMcReg(kMcSeqPerfSeqCtl);
    RestoreMCTileSelect();
    for (std::uint32_t counter = kFirstSequencerCounter; counter < kTileCounters; ++counter) {
        // With 0xA291A291 in the register, counter 7 yields 9 and is named SEQ_READ_EDC.
        const std::uint32_t event = pravik::mc::FieldOf(seqEvents, SeqEventField(counter));
        EDCCounterRecord& record = counters[counter];
        // Must come before BuildEventName, which for tile 0 reads the property stored here and
        // answers "unknown event" without the sequencer bit.
        record.prop = GetEventProperty(kSeqKind, event);
        record.eventId = event;
        record.eventIndex = counter;
        record.name = BuildEventName(counter, event);
    }
    // The result is dropped; the call leaves the log line of the error rates' property query.
    GetEventProperty(kErrorRateKind, kNoEvent);
}

// The index is the bare counter number, hence tile 0's record. Events beyond the name table get
// their number as text.
std::string CMcdEDCControl::BuildEventName(std::uint32_t counter, std::uint32_t event) const
{
    if ((m_counters[counter].prop & kSeqKind) == 0) {
        return "unknown event";
    }
    return event < kSequencerEventNames.size() ? kSequencerEventNames[event] : EventIdText(event);
}

// Hands the event back unchanged; its work is the range check, where 21 passes and 22 throws for a
// sequencer counter.
std::uint32_t CMcdEDCControl::ConvertToEventID(const EDCCounterRecord& record,
                                               std::uint32_t event) const
{
    if ((record.prop & kSeqKind) != 0 && event >= kSequencerEventNames.size()) {
        throw std::range_error(Where("ConvertToEventID") + " - invalid ENUM_COUNTER_ID");
    }
    return event;
}

bool CMcdEDCControl::SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event)
{
    Debug() << m_layout.owner << "::SetEventID() - tile_id = " << tile
            << ", counter id = " << counter << ", event_index = " << event << std::endl;
    EDCCounterRecord& record = Record(tile, counter, "SetEventID");
    // Decides only whether a bad event is refused before any register is touched; the same check
    // runs again below for every layout.
    if (m_layout.checksEventFirst) {
        ConvertToEventID(record, event);
    }
    // The scope gives the selects back both when ConvertToEventID throws and on the early return
    // of false.
    const TileScope scope(*this, tile);
    // Both registers are read whole, since they also hold the events of the other seven counters,
    // which must survive the write.
    std::uint32_t seqEvents = ReadMcReg(kMcSeqPerfSeqCtl);
    std::uint32_t seqEventsHigh = ReadMcReg(kMcSeqPerfControl2);
    const std::uint32_t eventId = ConvertToEventID(record, event);
    // Counters 0 to 5 have no selectable event. Up to here registers have only been read apart
    // from the tile selects, and the record is unchanged.
    if (!IsSeqCounter(counter)) {
        return false;
    }
    WithSeqEvent(counter, event, seqEvents, seqEventsHigh);
    record.eventId = eventId;
    record.name = BuildEventName(counter, eventId);
    const std::uint32_t oldProp = record.prop;
    record.prop = GetEventProperty(record.prop, eventId);
    PrintEventChange(counter, oldProp, eventId, record.prop, event);
    // Earlier folds counted the old event; keeping them would mix two events in one total.
    record.accumulated = 0;
    WriteSeqEvents(seqEvents, seqEventsHigh);
    return true;
}

// Splits a five-bit event over two registers: event 21 (binary 10101) puts 5 in the low field and
// 21 >> 4 = 1 in the high one.
void CMcdEDCControl::WithSeqEvent(std::uint32_t counter, std::uint32_t event, std::uint32_t& events,
                                  std::uint32_t& eventsHigh)
{
    const pravik::mc::RegField low = SeqEventField(counter);
    events = pravik::mc::WithField(events, low, event);
    eventsHigh = pravik::mc::WithField(eventsHigh, SeqEventHighField(counter), event >> low.length);
}

void CMcdEDCControl::PrintEventChange(std::uint32_t counter, std::uint32_t oldProperty,
                                      std::uint32_t eventId, std::uint32_t newProperty,
                                      std::uint32_t event)
{
    std::printf("Before counter_id =%x, counter.prop =%x, event_id = %x\n", counter, oldProperty,
                eventId);
    std::printf("After counter_id =%x, counter.prop =%x, event_id = %x\n", counter, newProperty,
                event);
    std::fflush(stdout);
}

// The clear bit stays set while the events change, and the last write lets counting begin. Both
// control writes replace the whole register, whereas PulseSequencerReset keeps its lower bits.
void CMcdEDCControl::WriteSeqEvents(std::uint32_t events, std::uint32_t eventsHigh)
{
    WriteMcReg(kMcSeqPerfCounterControl, kSeqCounterClear);
    WriteMcReg(kMcSeqPerfSeqCtl, events);
    WriteMcReg(kMcSeqPerfControl2, eventsHigh);
    WriteMcReg(kMcSeqPerfCounterControl, 0);
}

// Works on the tile selected at the time, so it belongs between SelectMCTile and
// RestoreMCTileSelect.
void CMcdEDCControl::PulseSequencerReset()
{
    const std::uint32_t control = ReadMcReg(kMcSeqPerfCounterControl) & kSeqControlKept;
    WriteMcReg(kMcSeqPerfCounterControl, control | kSeqCounterClear);
    WriteMcReg(kMcSeqPerfCounterControl, control);
}

bool CMcdEDCControl::ResetCounters(std::uint32_t tile)
{
    SelectMCTile(tile);  // a bad tile is refused before any record changes
    for (EDCCounterRecord& counter : m_counters) {
        counter.current = 0;
        counter.accumulated = 0;
    }
    // The pulse is written out here instead of calling PulseSequencerReset because the events have
    // to be checked and set while the clear bit is still high.
    const std::uint32_t control = ReadMcReg(kMcSeqPerfCounterControl) & kSeqControlKept;
    WriteMcReg(kMcSeqPerfCounterControl, control | kSeqCounterClear);
    if (ReadMcReg(kMcSeqPerfSeqCtl) != kStandardSeqEvents) {
        WriteMcReg(kMcSeqPerfSeqCtl, kStandardSeqEvents);
    }
    WriteMcReg(kMcSeqPerfCounterControl, control);
    // Runs before the selects are given back, so an override reaches the registers of the same
    // tile.
    RestartOtherCounts();
    RestoreMCTileSelect();
    return true;
}

// Expects the tile to be selected already and checked. It overwrites only the current values and
// leaves the accumulated ones alone.
void CMcdEDCControl::TakeCounts(std::uint32_t tile)
{
    const std::uint32_t edcEnables = ReadMcReg(kEDCEnables);
    const std::uint32_t replayEnables = m_pDevice->MMRegRead32(kMcArbReplay);
    const std::span<EDCCounterRecord> counters = TileCounters(tile);
    for (std::uint32_t i = 0; i < kFlagCounters; ++i) {
        counters[i].current = EDCFlag(kEDCFlagCounters[i], edcEnables, replayEnables);
    }
    // The family's extra counts come first, then the sequencer's. Each table names its target
    // counter by position in the tile, which is not checked, so a layout's entries must stay below
    // 14.
    for (const auto& sources :
         {m_layout.extraCounts, std::span<const McdCountSource>(kSeqCounts)}) {
        for (const McdCountSource& count : sources) {
            counters[count.counter].current = ReadMcReg(count.reg);
        }
    }
}

bool CMcdEDCControl::LatchCounters(std::uint32_t tile)
{
    SelectMCTile(tile);
    TakeCounts(tile);
    // Uses the current counts, so it must run before FoldCounts is handed the same records.
    TakeErrorRates(tile);
    const std::uint32_t first = m_layout.firstFoldedCounter;
    // The last argument is the event number of the first folded counter in the log lines: a first
    // counter of 6 gives 6 - 4 = 2.
    if (FoldCounts(TileCounters(tile).subspan(first), m_layout.owner, tile,
                   first - kFirstEventCounter)) {
        // Needed after a fold, with the tile still selected: if the hardware counted on from its
        // old value, the next latch would add the folded part a second time.
        RestartFoldedCounts();
    }
    RestoreMCTileSelect();
    return true;
}

// Takes only the last latched counts, without the accumulated ones, so a rate covers the time
// since the hardware counters last restarted. No transfers gives 0 rather than a division by zero.
void CMcdEDCControl::TakeErrorRates(std::uint32_t tile)
{
    const std::span<EDCCounterRecord> counters = TileCounters(tile);
    for (std::uint32_t field = 0; field < kErrorRateFields; ++field) {
        const ErrorRate& rate = kErrorRates[field];
        const std::uint64_t transfers = counters[rate.transfers].current;
        RateRecord(tile, field).rate =
            transfers == 0 ? 0.0
                           : kPercent * static_cast<double>(counters[rate.errors].current) /
                                 static_cast<double>(transfers);
    }
}

std::string CMcdEDCControl::GetMCChannelName(std::uint32_t channel)
{
    // Two limits, because a layout may name more or fewer channels than this chip has tiles.
    if (channel >= m_tileCount || channel >= m_layout.channelNames.size()) {
        throw std::range_error(std::string(m_layout.selectOwner) +
                               "::GetMCChannelName() - MC channel ID invalid");
    }
    return m_layout.channelNames[channel];
}

std::string CMcdEDCControl::GetMCSubChannelName(std::uint32_t subChannel)
{
    // Each tile has two sub-channels: with four tiles, 0 to 7 are valid as long as the layout
    // names them.
    if (subChannel >= 2 * m_tileCount || subChannel >= m_layout.subChannelNames.size()) {
        throw std::range_error(std::string(m_layout.selectOwner) +
                               "::GetMCSubChannelName() - MC sub channel ID invalid");
    }
    return m_layout.subChannelNames[subChannel];
}

bool CMcdEDCControl::GetEDCReadErrorInjection(std::uint32_t* setting, std::uint32_t* enable)
{
    m_items.GetInjection(kReadInjectionLow, m_layout.injectionSettingBits, setting, enable);
    return true;
}

bool CMcdEDCControl::SetEDCReadErrorInjection(std::uint32_t setting, std::uint32_t enable)
{
    m_items.SetInjection(kReadInjectionLow, m_tileCount, setting, enable);
    return true;
}

bool CMcdEDCControl::GetEDCWriteErrorInjection(std::uint32_t* setting, std::uint32_t* enable)
{
    m_items.GetInjection(kWriteInjectionLow, m_layout.injectionSettingBits, setting, enable);
    return true;
}

bool CMcdEDCControl::SetEDCWriteErrorInjection(std::uint32_t setting, std::uint32_t enable)
{
    m_items.SetInjection(kWriteInjectionLow, m_tileCount, setting, enable);
    return true;
}

void CMcdEDCControl::SetEDCReadErrorInjectionForTile(std::uint32_t tile, std::uint32_t setting,
                                                     std::uint32_t enable)
{
    // Checked here so that the error carries this method's name and no injection register is
    // written for a bad tile.
    CheckTile(tile, "SetEDCReadErrorInjectionForTile");
    m_items.SetTileInjection(kReadInjectionLow, tile, setting, enable);
}

void CMcdEDCControl::SetEDCWriteErrorInjectionForTile(std::uint32_t tile, std::uint32_t setting,
                                                      std::uint32_t enable)
{
    CheckTile(tile, "SetEDCWriteErrorInjectionForTile");
    m_items.SetTileInjection(kWriteInjectionLow, tile, setting, enable);
}

// Tiles are checked one at a time as the loop reaches them. On a chip with four tiles, first 2 and
// end 6 set tiles 2 and 3 before tile 4 throws. If first is not below end, nothing happens.
void CMcdEDCControl::InjectErrorsForTiles(bool writes, std::uint32_t first, std::uint32_t end,
                                          std::uint32_t setting, std::uint32_t enable)
{
    for (std::uint32_t tile = first; tile < end; ++tile) {
        if (writes) {
            SetEDCWriteErrorInjectionForTile(tile, setting, enable);
        } else {
            SetEDCReadErrorInjectionForTile(tile, setting, enable);
        }
    }
}

bool CMcdEDCControl::OutlierDumpInfo(std::uint32_t key)
{
    return SampleOutlierReport(key);
}

// The destructor ends the reports as well, so EndOutlierReports can run again after this call.
bool CMcdEDCControl::OutlierEnd()
{
    EndOutlierReports();
    return true;
}
