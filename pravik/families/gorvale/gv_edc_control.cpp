#include "pravik/families/gorvale/gv_edc_control.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/register_bits.h"
#include "pravik/families/gorvale/gv_graphics_device.h"

namespace {

constexpr char kOwner[] = "CGVEDCControl";

constexpr std::uint32_t kMcConfig = 0x800;
constexpr std::uint32_t kMcdSelect = 0x828;
constexpr std::uint32_t kChannelMap = 0x801;
constexpr std::uint32_t kSmcIndex = 0x82;
constexpr std::uint32_t kSmcData = 0x83;
constexpr std::uint32_t kFirmwareSoftRegisters = 0x1000C;
constexpr std::uint32_t kMclkSwitchMaxOffset = 0x6C;

constexpr std::uint32_t kReplayEnables = 0x9F3;
constexpr std::uint32_t kPerfMonitorControl = 0x9F6;
constexpr std::uint32_t kArbEvents = 0x9F7;
constexpr std::uint32_t kEdcEnables = 0xA27;
constexpr std::uint32_t kSeqCounterControl = 0xA77;
constexpr std::uint32_t kSeqEvents = 0xA78;
constexpr std::uint32_t kSeqEventsHigh = 0xAFD;
constexpr std::uint32_t kPerfMonitorRestart = 0x1FFF000;
constexpr std::uint32_t kSeqCounterClear = 1u << 31;
constexpr std::uint32_t kSeqControlKept = 0x3FFFFFFF;
constexpr std::uint32_t kStandardSeqEvents = 0xA291A291;
constexpr std::uint32_t kArbEventBits = 0x3F;
constexpr std::uint32_t kEventCount = 8;
constexpr std::uint32_t kErrorRateFields = 4;
constexpr double kPercent = 100.0;

constexpr std::uint32_t kFlagCounters = 4;
constexpr std::uint32_t kArbCounter0 = 4;
constexpr std::uint32_t kArbCounter1 = 5;
constexpr std::uint32_t kFirstSeqCounter = 6;

// Property bits: the counter's kind, and its class in the low three bits.
constexpr std::uint32_t kFlagKind = 0x10;
constexpr std::uint32_t kArbKind = 0x20;
constexpr std::uint32_t kSeqKind = 0x40;
constexpr std::uint32_t kErrorRateKind = 0x80;
constexpr std::uint32_t kNoEvent = 0xFF;

// The memory channels of the channel codes 0-15 (12 for the codes without a count).
constexpr std::array<std::uint32_t, 16> kChannelsOfCode = {1,  2,  4,  8,  3,  6,  10, 12,
                                                           16, 12, 12, 12, 12, 12, 12, 12};
constexpr std::uint32_t kMaxChannels = 12;

const std::array<std::string, CGVEDCControl::kMaxTiles> kTileNames = {"MCD0", "MCD1", "MCD2",
                                                                      "MCD3", "MCD4", "MCD5"};
constexpr std::array<const char*, CGVEDCControl::kMaxTiles> kChannelNames = {"A", "B", "C",
                                                                             "D", "E", "F"};
constexpr std::array<const char*, 2 * CGVEDCControl::kMaxTiles> kSubChannelNames = {
    "A0", "A1", "B0", "B1", "C0", "C1", "E1", "D0", "D1", "F0", "F1", "E0"};

const std::array<std::string, CGVEDCControl::kTileCounters> kCounterNames = {
    "SEQ_DRAM_WDAT_EDC", "ARB_REPLAY_ENABLE_WR", "SEQ_DRAM_RDAT_EDC", "ARB_REPLAY_ENABLE_RD",
    "ARB_COUNTER_0",     "ARB_COUNTER_1",        "SEQ_CH0_COUNTER_A", "SEQ_CH0_COUNTER_B",
    "SEQ_CH0_COUNTER_C", "SEQ_CH0_COUNTER_D",    "SEQ_CH1_COUNTER_A", "SEQ_CH1_COUNTER_B",
    "SEQ_CH1_COUNTER_C", "SEQ_CH1_COUNTER_D"};

// Counters 0-3: label, register and bit.
struct FlagCounter {
    const char* label;
    std::uint32_t reg;
    unsigned bit;
};
constexpr std::array<FlagCounter, kFlagCounters> kFlagCounterSources = {{
    {"WEDC(0:DIS 1:EN)", kEdcEnables, 5},
    {"Write REPLAY", kReplayEnables, 1},
    {"REDC(0:DIS 1:EN)", kEdcEnables, 6},
    {"Read REPLAY", kReplayEnables, 0},
}};

// The registers a latch reads, in the order it reads them, and the counter each of the event
// registers (from the third on) gives.
constexpr std::array<std::uint32_t, 12> kLatchRegisters = {
    kEdcEnables, kReplayEnables, 0x9F8, 0x9F9, 0xA79, 0xA7A,
    0xA7B,       0xA7C,          0xAD9, 0xADA, 0xADB, 0xADC};
constexpr std::array<std::uint32_t, 10> kCounterOfLatchRegister = {4,  5, 6,  10, 7,
                                                                   11, 8, 12, 9,  13};

// The arbiter's events by the callers' index.
struct ArbEvent {
    std::uint32_t eventId;
    const char* name;
};
constexpr std::array<ArbEvent, kEventCount> kArbEventTable = {{
    {19, "ARB_RCNT_CH0"},
    {24, "ARB_RCNT_CH1"},
    {17, "ARB_WCNT_CH0"},
    {22, "ARB_WCNT_CH1"},
    {21, "ARB_REDC_CH0"},
    {26, "ARB_REDC_CH1"},
    {20, "ARB_WEDC_CH0"},
    {25, "ARB_WEDC_CH1"},
}};
constexpr std::array<std::uint32_t, 4> kArbCountEvents = {17, 19, 22, 24};

constexpr std::array<const char*, 22> kSeqEventNames = {"SEQ_MEMORY_IDLE",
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

// The error rates: the counters of the errors and of the transfers.
struct ErrorRate {
    const char* name;
    std::uint32_t errors;
    std::uint32_t transfers;
};
constexpr std::array<ErrorRate, kErrorRateFields> kErrorRates = {{
    {"SEQ_ERROR_RATE_READ_CH0", 7, 6},
    {"SEQ_ERROR_RATE_WRITE_CH0", 9, 8},
    {"SEQ_ERROR_RATE_READ_CH1", 11, 10},
    {"SEQ_ERROR_RATE_WRITE_CH1", 13, 12},
}};

std::uint32_t GetEventProperty(std::uint32_t kind, std::uint32_t event)
{
    Debug() << "GetEventProperty event_id = " << event << std::endl;
    if ((kind & kFlagKind) != 0) {
        return 0x11;
    }
    if ((kind & kArbKind) != 0) {
        const bool counts = std::find(kArbCountEvents.begin(), kArbCountEvents.end(), event) !=
                            kArbCountEvents.end();
        return counts ? 0x24 : 0x22;
    }
    if ((kind & kSeqKind) != 0) {
        return 0x42;
    }
    return (kind & kErrorRateKind) != 0 ? 0x80 : kind;
}

std::string EventIdText(std::uint32_t id)
{
    std::ostringstream text;
    text << "EVENT ID = 0x" << std::hex << id;
    return text.str();
}

// The nibble of sequencer counter 6 + k in the event register, and its fifth bit's place in
// the high event register.
constexpr unsigned SeqEventLow(std::uint32_t counter)
{
    return 4 * (counter - kFirstSeqCounter);
}

constexpr unsigned SeqEventHighBit(std::uint32_t counter)
{
    return 8 + counter - kFirstSeqCounter;
}

constexpr unsigned ArbEventLow(std::uint32_t counter)
{
    return counter == kArbCounter0 ? 18 : 24;
}

}  // namespace

std::uint32_t CGVEDCControl::GetMemoryChannelCount(CGraphicsDevice* device)
{
    const std::uint32_t code = Bits(device->MMRegRead32(kChannelMap), 15, 12);
    return std::min(kChannelsOfCode[code], kMaxChannels);
}

std::uint32_t CGVEDCControl::GetMCTileCount(CGraphicsDevice* device)
{
    if (pravik::IsBorrakDevice(device)) {
        return 6;
    }
    if (pravik::IsLumetDevice(device)) {
        return 4;
    }
    return pravik::IsOstrelDevice(device) ? 2 : GetMemoryChannelCount(device) / 2;
}

CGVEDCControl::CGVEDCControl(CGVGraphicsDevice* device, std::uint32_t /*unused*/)
    : CEDCControl(device),
      m_bWritesMcConfig(!pravik::IsBorrakDevice(device)),
      m_items(
          device, [this](std::uint32_t tile) { SelectMCTile(tile); },
          [this] { RestoreMCTileSelect(); })
{
    m_tileCount = GetMCTileCount(device);
    m_counterCount = kTileCounters;
    m_eventCount = kEventCount;
    m_errorRateFieldCount = kErrorRateFields;
    m_counters.resize(std::size_t{m_tileCount} * kTileCounters);
    m_rates.resize(std::size_t{m_tileCount} * kErrorRateFields);
    m_initialMcConfig = m_pDevice->MMRegRead32(kMcConfig);
    m_initialMcdSelect = m_pDevice->MMRegRead32(kMcdSelect);
    for (std::uint32_t tile = 0; tile < m_tileCount; ++tile) {
        InitTileCounters(tile);
    }
    m_pDevice->MMRegWrite32(kSmcIndex, kFirmwareSoftRegisters);
    m_trainingTimeAddress = m_pDevice->MMRegRead32(kSmcData) + kMclkSwitchMaxOffset;
}

CGVEDCControl::~CGVEDCControl()
{
    try {
        if (m_pDevice->MMRegRead32(kMcConfig) != m_initialMcConfig) {
            m_pDevice->MMRegWrite32(kMcConfig, m_initialMcConfig);
        }
        if (m_pDevice->MMRegRead32(kMcdSelect) != m_initialMcdSelect) {
            m_pDevice->MMRegWrite32(kMcdSelect, m_initialMcdSelect);
        }
        EndOutlierReports();
    } catch (...) {
        // Nothing leaves a destructor.
    }
}

void CGVEDCControl::InitTileCounters(std::uint32_t tile)
{
    EDCCounterRecord* counters = &m_counters[tile * kTileCounters];
    for (std::uint32_t i = 0; i < kFlagCounters; ++i) {
        counters[i].prop = GetEventProperty(kFlagKind, kNoEvent);
        counters[i].name = kFlagCounterSources[i].label;
        counters[i].eventIndex = i;
    }
    SelectMCTile(tile);
    const std::uint32_t arbEvents = m_pDevice->MMRegRead32(kArbEvents);
    const std::uint32_t seqEvents = m_pDevice->MMRegRead32(kSeqEvents);
    RestoreMCTileSelect();
    for (const std::uint32_t counter : {kArbCounter0, kArbCounter1}) {
        counters[counter].prop = kArbKind;
        AssignEvent(counters[counter], counter,
                    (arbEvents >> ArbEventLow(counter)) & kArbEventBits);
    }
    for (std::uint32_t counter = kFirstSeqCounter; counter < kTileCounters; ++counter) {
        counters[counter].prop = kSeqKind;
        AssignEvent(counters[counter], counter, (seqEvents >> SeqEventLow(counter)) & 0xF);
    }
    for (std::uint32_t field = 0; field < kErrorRateFields; ++field) {
        EDCCounterRecord& rate = m_rates[tile * kErrorRateFields + field];
        rate.prop = GetEventProperty(kErrorRateKind, kNoEvent);
        rate.name = kErrorRates[field].name;
    }
}

void CGVEDCControl::AssignEvent(EDCCounterRecord& record, std::uint32_t counter,
                                std::uint32_t eventId)
{
    record.eventId = eventId;
    record.eventIndex = counter;
    record.name = GetEventName(record, eventId);
    record.prop = GetEventProperty(record.prop, eventId);
    record.accumulated = 0;
}

std::string CGVEDCControl::GetEventName(const EDCCounterRecord& record, std::uint32_t eventId) const
{
    if ((record.prop & kArbKind) != 0) {
        const auto found =
            std::find_if(kArbEventTable.begin(), kArbEventTable.end(),
                         [eventId](const ArbEvent& e) { return e.eventId == eventId; });
        return found != kArbEventTable.end() ? found->name : EventIdText(eventId);
    }
    if ((record.prop & kSeqKind) != 0) {
        return eventId < kSeqEventNames.size() ? kSeqEventNames[eventId] : EventIdText(eventId);
    }
    return "unknown event";
}

std::uint32_t CGVEDCControl::ConvertToEventID(const EDCCounterRecord& record,
                                              std::uint32_t index) const
{
    const std::size_t events =
        (record.prop & kArbKind) != 0 ? kArbEventTable.size() : kSeqEventNames.size();
    if (index >= events) {
        throw std::range_error(std::string(kOwner) +
                               "::ConvertToEventID() - invalid ENUM_COUNTER_ID");
    }
    return (record.prop & kArbKind) != 0 ? kArbEventTable[index].eventId : index;
}

void CGVEDCControl::CheckTile(std::uint32_t tile, const char* operation) const
{
    if (tile >= m_tileCount) {
        throw std::range_error(std::string(kOwner) + "::" + operation + "() - MC tile ID invalid");
    }
}

EDCCounterRecord& CGVEDCControl::Record(std::uint32_t tile, std::uint32_t counter,
                                        const char* operation)
{
    CheckTile(tile, operation);
    if (counter >= kTileCounters) {
        throw std::range_error(std::string(kOwner) + "::" + operation + "() - Counter ID invalid");
    }
    return m_counters[tile * kTileCounters + counter];
}

EDCCounterRecord& CGVEDCControl::RateRecord(std::uint32_t tile, std::uint32_t field,
                                            const char* operation)
{
    CheckTile(tile, operation);
    if (field >= kErrorRateFields) {
        throw std::range_error(std::string(kOwner) + "::" + operation + "() - Counter ID invalid");
    }
    return m_rates[tile * kErrorRateFields + field];
}

void CGVEDCControl::SelectMCTile(std::uint32_t tile)
{
    if (tile >= m_tileCount) {
        throw std::range_error("GVEDCControl::SelectMCTile() - MC tile ID invalid");
    }
    m_savedMcConfig = m_pDevice->MMRegRead32(kMcConfig);
    m_savedMcdSelect = m_pDevice->MMRegRead32(kMcdSelect);
    m_pDevice->MMRegWrite32(kMcdSelect, ((tile & 7) << 8) | ((1u << tile) & 0x3F));
    m_pDevice->MMRegRead32(kMcdSelect);
    if (m_bWritesMcConfig) {
        m_pDevice->MMRegWrite32(kMcConfig, ((tile & 3) << 4) | ((1u << tile) & 0xF));
        m_pDevice->MMRegRead32(kMcConfig);
    }
}

void CGVEDCControl::RestoreMCTileSelect()
{
    if (m_bWritesMcConfig) {
        m_pDevice->MMRegWrite32(kMcConfig, m_savedMcConfig);
    }
    m_pDevice->MMRegWrite32(kMcdSelect, m_savedMcdSelect);
}

const std::string& CGVEDCControl::GetMCTileName(std::uint32_t tile)
{
    CheckTile(tile, "GetMCTileName");
    Debug() << "GetMCTileName() - id = " << tile << ", name = " << kTileNames[tile] << std::endl;
    return kTileNames[tile];
}

std::uint8_t CGVEDCControl::GetCounterProperty(std::uint32_t tile, std::uint32_t counter)
{
    const EDCCounterRecord& record = Record(tile, counter, "GetCounterProperty");
    CounterQueryLine("GetCounterProperty", tile, counter, tile * kTileCounters + counter)
        << "prop = " << std::hex << record.prop << std::endl;
    return static_cast<std::uint8_t>(record.prop);
}

const std::string& CGVEDCControl::GetCounterName(std::uint32_t tile, std::uint32_t counter)
{
    GetCounterEventName(tile, counter);
    return kCounterNames[counter];
}

const std::string& CGVEDCControl::GetCounterEventName(std::uint32_t tile, std::uint32_t counter)
{
    const EDCCounterRecord& record = Record(tile, counter, "GetCounterName");
    CounterQueryLine("GetCounterName", tile, counter, tile * kTileCounters + counter)
        << "name = " << record.name << std::endl;
    return record.name;
}

const std::string& CGVEDCControl::GetErrorRateFieldName(std::uint32_t tile, std::uint32_t field)
{
    const EDCCounterRecord& record = RateRecord(tile, field, "GetErrorRateFieldName");
    CounterQueryLine("GetErrorRateFieldName", tile, field, tile * kErrorRateFields + field)
        << "name = " << record.name << std::endl;
    return record.name;
}

bool CGVEDCControl::SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event)
{
    Debug() << kOwner << "::SetEventID() - tile_id = " << tile << ", counter id = " << counter
            << ", event_index = " << event << std::endl;
    EDCCounterRecord& record = Record(tile, counter, "SetEventID");
    SelectMCTile(tile);
    std::uint32_t arbEvents = m_pDevice->MMRegRead32(kArbEvents);
    std::uint32_t seqEvents = m_pDevice->MMRegRead32(kSeqEvents);
    std::uint32_t seqEventsHigh = m_pDevice->MMRegRead32(kSeqEventsHigh);
    if (counter < kFlagCounters) {
        RestoreMCTileSelect();
        return false;
    }
    const std::uint32_t eventId = ConvertToEventID(record, event);
    if (counter <= kArbCounter1) {
        const unsigned low = ArbEventLow(counter);
        arbEvents = WithBits(arbEvents, low + 5, low, eventId);
    } else {
        const unsigned low = SeqEventLow(counter);
        seqEvents = WithBits(seqEvents, low + 3, low, event & 0xF);
        const unsigned high = SeqEventHighBit(counter);
        seqEventsHigh = WithBits(seqEventsHigh, high, high, (event >> 4) & 1u);
    }
    const std::uint32_t oldProp = record.prop;
    AssignEvent(record, counter, eventId);
    record.eventIndex = event;
    std::printf("Before counter_id =%x, counter.prop =%x, event_id = %x\n", counter, oldProp,
                eventId);
    std::printf("After counter_id =%x, counter.prop =%x, event_id = %x\n", counter, record.prop,
                event);
    std::fflush(stdout);
    m_pDevice->MMRegWrite32(kArbEvents, arbEvents);
    m_pDevice->MMRegWrite32(kSeqCounterControl, kSeqCounterClear);
    m_pDevice->MMRegWrite32(kSeqEvents, seqEvents);
    m_pDevice->MMRegWrite32(kSeqEventsHigh, seqEventsHigh);
    m_pDevice->MMRegWrite32(kSeqCounterControl, 0);
    m_pDevice->MMRegWrite32(kPerfMonitorControl, kPerfMonitorRestart);
    RestoreMCTileSelect();
    return true;
}

bool CGVEDCControl::GetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t* event)
{
    const EDCCounterRecord& record = Record(tile, counter, "GetEventID");
    if (event != nullptr) {
        *event = record.eventIndex;
    }
    return true;
}

bool CGVEDCControl::ResetCounters(std::uint32_t tile)
{
    for (EDCCounterRecord& counter : m_counters) {
        counter.current = 0;
        counter.accumulated = 0;
    }
    SelectMCTile(tile);
    const std::uint32_t control = m_pDevice->MMRegRead32(kSeqCounterControl) & kSeqControlKept;
    m_pDevice->MMRegWrite32(kSeqCounterControl, control | kSeqCounterClear);
    if (m_pDevice->MMRegRead32(kSeqEvents) != kStandardSeqEvents) {
        m_pDevice->MMRegWrite32(kSeqEvents, kStandardSeqEvents);
    }
    m_pDevice->MMRegWrite32(kSeqCounterControl, control);
    m_pDevice->MMRegWrite32(kPerfMonitorControl, kPerfMonitorRestart);
    RestoreMCTileSelect();
    return true;
}

void CGVEDCControl::TakeCounts(std::uint32_t tile)
{
    std::array<std::uint32_t, kLatchRegisters.size()> values{};
    std::transform(kLatchRegisters.begin(), kLatchRegisters.end(), values.begin(),
                   [this](std::uint32_t reg) { return m_pDevice->MMRegRead32(reg); });
    EDCCounterRecord* counters = &m_counters[tile * kTileCounters];
    for (std::uint32_t i = 0; i < kFlagCounters; ++i) {
        const FlagCounter& flag = kFlagCounterSources[i];
        const std::uint32_t value = values[flag.reg == kEdcEnables ? 0 : 1];
        counters[i].current = (value >> flag.bit) & 1u;
    }
    for (std::size_t i = 0; i < kCounterOfLatchRegister.size(); ++i) {
        counters[kCounterOfLatchRegister[i]].current = values[i + 2];
    }
}

void CGVEDCControl::TakeErrorRates(std::uint32_t tile)
{
    const EDCCounterRecord* counters = &m_counters[tile * kTileCounters];
    for (std::uint32_t field = 0; field < kErrorRateFields; ++field) {
        const ErrorRate& rate = kErrorRates[field];
        const std::uint64_t transfers = counters[rate.transfers].current;
        m_rates[tile * kErrorRateFields + field].rate =
            transfers == 0 ? 0.0
                           : kPercent * static_cast<double>(counters[rate.errors].current) /
                                 static_cast<double>(transfers);
    }
}

void CGVEDCControl::RestartFoldedCounts()
{
    m_pDevice->MMRegWrite32(kPerfMonitorControl, kPerfMonitorRestart);
    const std::uint32_t control = m_pDevice->MMRegRead32(kSeqCounterControl) & kSeqControlKept;
    m_pDevice->MMRegWrite32(kSeqCounterControl, control | kSeqCounterClear);
    m_pDevice->MMRegWrite32(kSeqCounterControl, control);
}

bool CGVEDCControl::LatchCounters(std::uint32_t tile)
{
    SelectMCTile(tile);
    TakeCounts(tile);
    TakeErrorRates(tile);
    const std::span<EDCCounterRecord> counts(&m_counters[tile * kTileCounters + kArbCounter0],
                                             kTileCounters - kArbCounter0);
    if (FoldCounts(counts, kOwner, tile)) {
        RestartFoldedCounts();
    }
    RestoreMCTileSelect();
    return true;
}

std::uint64_t CGVEDCControl::ReadCounter(std::uint32_t tile, std::uint32_t counter)
{
    const EDCCounterRecord& record = Record(tile, counter, "ReadCounter");
    return record.accumulated + record.current;
}

double CGVEDCControl::ReadErrorRateField(std::uint32_t tile, std::uint32_t field)
{
    return RateRecord(tile, field, "ReadErrorRateField").rate;
}

std::string CGVEDCControl::GetMCChannelName(std::uint32_t channel)
{
    if (channel >= m_tileCount) {
        throw std::range_error("GVEDCControl::GetMCChannelName() - MC channel ID invalid");
    }
    return kChannelNames[channel];
}

std::string CGVEDCControl::GetMCSubChannelName(std::uint32_t subChannel)
{
    if (subChannel >= 2 * m_tileCount) {
        throw std::range_error("GVEDCControl::GetMCSubChannelName() - MC sub channel ID invalid");
    }
    return kSubChannelNames[subChannel];
}
