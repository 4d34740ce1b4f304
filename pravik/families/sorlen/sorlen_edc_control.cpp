#include "pravik/families/sorlen/sorlen_edc_control.h"

#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/log_streams.h"

namespace {

constexpr std::uint32_t kTileSelect = 2048;
constexpr std::uint32_t kTileSelectValues[] = {1, 18, 36, 56};
constexpr std::uint32_t kReplayStatus = 2547;
constexpr std::uint32_t kPerfMonitorControl = 2550;
constexpr std::uint32_t kPerfMonitorEvents = 2551;
constexpr std::uint32_t kEventCount0 = 2552;
constexpr std::uint32_t kEventCount1 = 2553;
constexpr std::uint32_t kEDCEnables = 2599;
constexpr std::uint32_t kErrorInjection = 2763;
constexpr std::uint32_t kIndirectIndex = 128;
constexpr std::uint32_t kIndirectData = 129;
constexpr std::uint32_t kSwitchTableIndex = 264;
constexpr std::uint32_t kSwitchMaxOffset = 116;
constexpr std::uint32_t kTickDivisorRegister = 408;
constexpr std::uint32_t kTickDivisorBit = 1u << 9;
constexpr std::uint32_t kEventRestart = 0x1FFF000;
constexpr std::uint64_t kFoldThreshold = 0xC0000000;
constexpr unsigned kEvent0Shift = 18;
constexpr unsigned kEvent1Shift = 24;
constexpr std::uint32_t kEventBits = 0x3F;
constexpr std::uint32_t kFirstEventCounter = 4;

// The known events: counter id (the index), event id and name.
struct Event {
    std::uint32_t eventId;
    const char* name;
};
constexpr Event kEvents[] = {{1, "RCNT_CH0"},  {4, "RCNT_CH1"},  {2, "WCNT_CH0"},
                             {5, "WCNT_CH1"},  {21, "REDC_CH0"}, {26, "REDC_CH1"},
                             {20, "WEDC_CH0"}, {25, "WEDC_CH1"}};
constexpr std::uint32_t kCountEventIds = 4;

const char* const kStatusNames[] = {"WEDC(0:DIS 1:EN)", "Write REPLAY", "REDC(0:DIS 1:EN)",
                                    "Read REPLAY"};

[[noreturn]] void Invalid(const std::string& operation, const char* what)
{
    throw std::range_error(operation + "() - " + what + " invalid");
}

[[noreturn]] void NotImplemented(const char* operation)
{
    throw std::runtime_error(std::string("CSorlenEDCControl::") + operation + " - not implemented");
}

std::uint64_t Bit(std::uint32_t value, unsigned bit)
{
    return (value >> bit) & 1u;
}

}  // namespace

CSorlenEDCControl::CSorlenEDCControl(CGraphicsDevice* device, std::uint32_t tiles)
    : CEDCControl(device), m_counters(std::size_t{tiles} * kCountersPerTile)
{
    m_tileCount = tiles;
    m_counterCount = kCountersPerTile;
    for (const Event& event : kEvents) {
        m_eventNames[event.eventId] = event.name;
    }
    m_initialTileSelect = m_pDevice->MMRegRead32(kTileSelect);
    for (std::uint32_t tile = 0; tile < tiles; ++tile) {
        Counter* counters = &m_counters[tile * kCountersPerTile];
        for (std::uint32_t i = 0; i < std::size(kStatusNames); ++i) {
            counters[i].property = 1;
            counters[i].name = kStatusNames[i];
        }
        SelectMCTile(tile);
        const std::uint32_t events = m_pDevice->MMRegRead32(kPerfMonitorEvents);
        RestoreTileSelect();
        AssignEvent(counters[4], (events >> kEvent0Shift) & kEventBits);
        AssignEvent(counters[5], (events >> kEvent1Shift) & kEventBits);
        Debug() << std::dec << "mc_tile_id = " << tile << ", MC_ARB_PERF_MON_CNTL1 = 0x" << std::hex
                << events << std::endl;
    }
    m_tileNames = {"MCDW", "MCDX", "MCDY", "MCDZ"};
    m_pDevice->MMRegWrite32(kIndirectIndex, kSwitchTableIndex);
    m_mclkSwitchMaxIndex = m_pDevice->MMRegRead32(kIndirectData) + kSwitchMaxOffset;
}

CSorlenEDCControl::~CSorlenEDCControl()
{
    if (m_pDevice->MMRegRead32(kTileSelect) != m_initialTileSelect) {
        m_pDevice->MMRegWrite32(kTileSelect, m_initialTileSelect);
    }
}

void CSorlenEDCControl::CheckTile(const char* operation, std::uint32_t tile) const
{
    if (tile >= m_tileCount) {
        Invalid(operation, "MC tile ID");
    }
}

void CSorlenEDCControl::SelectMCTile(std::uint32_t tile)
{
    CheckTile("CSorlenEDCControl::SelectMCTile", tile);
    m_savedTileSelect = m_pDevice->MMRegRead32(kTileSelect);
    m_pDevice->MMRegWrite32(kTileSelect, kTileSelectValues[tile]);
}

void CSorlenEDCControl::RestoreTileSelect()
{
    m_pDevice->MMRegWrite32(kTileSelect, m_savedTileSelect);
}

std::uint32_t CSorlenEDCControl::ConvertToEventID(std::uint32_t counterId)
{
    if (counterId >= std::size(kEvents)) {
        throw std::range_error("CSorlenEDCControl::ConvertToEventID() - invalid ENUM_COUNTER_ID");
    }
    return kEvents[counterId].eventId;
}

std::uint32_t CSorlenEDCControl::ConvertFromEventID(std::uint32_t eventId)
{
    for (std::uint32_t id = 0; id < std::size(kEvents); ++id) {
        if (kEvents[id].eventId == eventId) {
            return id;
        }
    }
    return kUnknownCounterId;
}

std::uint32_t CSorlenEDCControl::GetEventProperty(std::uint32_t counterId)
{
    Debug() << std::dec << "GetEventProperty id = " << counterId << std::endl;
    return counterId < kCountEventIds ? 6 : 2;
}

std::string CSorlenEDCControl::EventName(std::uint32_t eventId) const
{
    const auto found = m_eventNames.find(eventId);
    if (found != m_eventNames.end()) {
        return found->second;
    }
    std::ostringstream name;
    name << "EVENT ID = 0x" << std::hex << eventId;
    return name.str();
}

void CSorlenEDCControl::AssignEvent(Counter& counter, std::uint32_t eventId)
{
    counter.eventId = eventId;
    counter.counterId = ConvertFromEventID(eventId);
    counter.name = EventName(eventId);
    counter.property = GetEventProperty(counter.counterId);
    counter.accumulated = 0;
}

CSorlenEDCControl::Counter& CSorlenEDCControl::Record(const char* operation, std::uint32_t tile,
                                                      std::uint32_t counter)
{
    CheckTile(operation, tile);
    if (counter >= kCountersPerTile) {
        Invalid(operation, "Counter ID");
    }
    return m_counters[tile * kCountersPerTile + counter];
}

const std::string& CSorlenEDCControl::GetMCTileName(std::uint32_t tile)
{
    CheckTile("CSorlenEDCControl::GetMCTileName", tile);
    Debug() << std::dec << "GetMCTileName() - id = " << tile << ", name = " << m_tileNames[tile]
            << std::endl;
    return m_tileNames[tile];
}

std::uint8_t CSorlenEDCControl::GetCounterProperty(std::uint32_t tile, std::uint32_t counter)
{
    const Counter& record = Record("CSorlenEDCControl::GetCounterProperty", tile, counter);
    Debug() << std::dec << "GetCounterProperty mc_tile_id = " << tile
            << ", counter_id = " << counter << ", index = " << tile * kCountersPerTile + counter
            << ", prop = " << std::hex << record.property << std::endl;
    return static_cast<std::uint8_t>(record.property);
}

const std::string& CSorlenEDCControl::GetCounterName(std::uint32_t tile, std::uint32_t counter)
{
    const Counter& record = Record("CSorlenEDCControl::GetCounterName", tile, counter);
    Debug() << std::dec << "GetCounterName mc_tile_id = " << tile << ", counter_id = " << counter
            << ", index = " << tile * kCountersPerTile + counter << ", name = " << record.name
            << std::endl;
    return record.name;
}

const std::string& CSorlenEDCControl::GetCounterEventName(std::uint32_t tile, std::uint32_t counter)
{
    const Counter& record = Record("CGVEDCControl::GetCounterName", tile, counter);
    Debug() << std::dec << "GetCounterName mc_tile_id = " << tile << ", counter_id = " << counter
            << ", index = " << tile * kCountersPerTile + counter << ", name = " << record.name
            << std::endl;
    return record.name;
}

const std::string& CSorlenEDCControl::GetErrorRateFieldName(std::uint32_t /*tile*/,
                                                            std::uint32_t /*field*/)
{
    return m_emptyText;
}

double CSorlenEDCControl::ReadErrorRateField(std::uint32_t /*tile*/, std::uint32_t /*field*/)
{
    return 0.0;
}

bool CSorlenEDCControl::SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event)
{
    Debug() << std::dec << "CSorlenEDCControl::SetEventID() - tile_id = " << tile
            << ", counter id = " << counter << ", perf_id = " << event << std::endl;
    Counter& record = Record("CSorlenEDCControl::SetEventID", tile, counter);
    SelectMCTile(tile);
    std::uint32_t events = m_pDevice->MMRegRead32(kPerfMonitorEvents);
    std::uint32_t eventId = 0;
    try {
        eventId = ConvertToEventID(event);
    } catch (...) {
        RestoreTileSelect();
        throw;
    }
    if (counter != kFirstEventCounter && counter != kFirstEventCounter + 1) {
        RestoreTileSelect();
        return false;
    }
    const unsigned shift = counter == kFirstEventCounter ? kEvent0Shift : kEvent1Shift;
    events = (events & ~(kEventBits << shift)) | eventId << shift;
    AssignEvent(record, eventId);
    m_pDevice->MMRegWrite32(kPerfMonitorEvents, events);
    m_pDevice->MMRegWrite32(kPerfMonitorControl, kEventRestart);
    RestoreTileSelect();
    return true;
}

bool CSorlenEDCControl::GetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t* event)
{
    *event = Record("CSorlenEDCControl::GetEventID", tile, counter).counterId;
    return true;
}

bool CSorlenEDCControl::ResetCounters(std::uint32_t tile)
{
    for (Counter& counter : m_counters) {
        counter.current = 0;
        counter.accumulated = 0;
    }
    SelectMCTile(tile);
    m_pDevice->MMRegWrite32(kPerfMonitorControl, m_pDevice->MMRegRead32(kPerfMonitorControl));
    RestoreTileSelect();
    return true;
}

bool CSorlenEDCControl::LatchCounters(std::uint32_t tile)
{
    SelectMCTile(tile);
    const std::uint32_t enables = m_pDevice->MMRegRead32(kEDCEnables);
    const std::uint32_t replay = m_pDevice->MMRegRead32(kReplayStatus);
    const std::uint32_t count0 = m_pDevice->MMRegRead32(kEventCount0);
    const std::uint32_t count1 = m_pDevice->MMRegRead32(kEventCount1);
    Counter* counters = &m_counters[tile * kCountersPerTile];
    counters[0].current = Bit(enables, 5);
    counters[1].current = Bit(replay, 1);
    counters[2].current = Bit(enables, 6);
    counters[3].current = Bit(replay, 0);
    counters[4].current = count0;
    counters[5].current = count1;
    if (count0 >= kFoldThreshold || count1 >= kFoldThreshold) {
        for (Counter* counter : {&counters[4], &counters[5]}) {
            counter->accumulated += counter->current;
            counter->current = 0;
        }
        m_pDevice->MMRegWrite32(kPerfMonitorControl, m_pDevice->MMRegRead32(kPerfMonitorControl));
        Debug() << std::dec << "CSorlenEDCControl::LatchCounters(" << tile
                << " ) - overflow occurred" << std::endl;
        Debug() << "CSorlenEDCControl::LatchCounters(" << tile
                << ") - event 0 accum = " << counters[4].accumulated << std::endl;
        Debug() << "CSorlenEDCControl::LatchCounters(" << tile
                << ") - event 1 accum = " << counters[5].accumulated << std::endl;
    }
    RestoreTileSelect();
    return true;
}

std::uint64_t CSorlenEDCControl::ReadCounter(std::uint32_t tile, std::uint32_t counter)
{
    const Counter& record = Record("CSorlenEDCControl::ReadCounter", tile, counter);
    return record.current + record.accumulated;
}

bool CSorlenEDCControl::GetMaxTrainigTime(std::uint32_t* time, std::uint32_t* tick)
{
    m_pDevice->MMRegWrite32(kIndirectIndex, m_mclkSwitchMaxIndex);
    const std::uint32_t raw = m_pDevice->MMRegRead32(kIndirectData);
    const std::uint32_t divisor =
        (m_pDevice->MMRegRead32(kTickDivisorRegister) & kTickDivisorBit) != 0 ? 4 : 1;
    const std::uint32_t clock = m_pDevice->GetReferenceClock() / divisor;
    // A reference clock below the divisor would make no tick at all.
    const std::uint32_t ticks = clock == 0 ? 0 : 100000 / clock;
    *tick = ticks;
    *time = ticks * raw;
    Debug() << std::dec << "MCLK_SWITCH_MAX = " << raw << std::endl;
    return true;
}

bool CSorlenEDCControl::MaxTrainigTimeReset()
{
    m_pDevice->MMRegWrite32(kIndirectIndex, m_mclkSwitchMaxIndex);
    m_pDevice->MMRegWrite32(kIndirectData, 0);
    return true;
}

std::uint32_t CSorlenEDCControl::GetMCChannels()
{
    NotImplemented("GetMCChannels");
}

std::string CSorlenEDCControl::GetMCChannelName(std::uint32_t /*channel*/)
{
    NotImplemented("GetMCChannelName");
}

bool CSorlenEDCControl::SetMCQualityCheckSize(std::uint32_t /*channel*/, std::uint32_t /*size*/)
{
    NotImplemented("SetMCQualityCheckSize");
}

std::uint32_t CSorlenEDCControl::GetMCQualityCheckSize(std::uint32_t /*channel*/)
{
    NotImplemented("GetMCQualityCheckSize");
}

bool CSorlenEDCControl::SetQualityCheckControl(std::uint32_t /*channel*/, std::uint32_t /*control*/)
{
    throw std::runtime_error("not implemented");
}

std::uint32_t CSorlenEDCControl::GetQualityCheckControl(std::uint32_t /*channel*/)
{
    throw std::runtime_error("not implemented");
}

std::uint32_t CSorlenEDCControl::GetMCTrainCount(std::uint32_t /*channel*/)
{
    NotImplemented("GetMCTrainCount");
}

std::uint32_t CSorlenEDCControl::GetMCRetrainCount(std::uint32_t /*channel*/)
{
    NotImplemented("GetMCRetrainCount");
}

bool CSorlenEDCControl::ResetTrainingCount(std::uint32_t /*channel*/)
{
    throw std::runtime_error("not implemented");
}

bool CSorlenEDCControl::ResetRetrainingCount(std::uint32_t /*channel*/)
{
    throw std::runtime_error("not implemented");
}

std::string CSorlenEDCControl::GetMCSubChannelName(std::uint32_t /*subChannel*/)
{
    NotImplemented("GetMCSubChannelName");
}

std::uint32_t CSorlenEDCControl::GetMCQualityCheckFailureCount(std::uint32_t /*subChannel*/)
{
    NotImplemented("GetMCQualityCheckFailureCount");
}

std::uint32_t CSorlenEDCControl::GetMCDataFailureBits(std::uint32_t /*subChannel*/)
{
    NotImplemented("GetMCDataFailureBits");
}

std::uint32_t CSorlenEDCControl::GetMCEDCFailureBits(std::uint32_t /*subChannel*/)
{
    NotImplemented("GetMCEDCFailureBits");
}

std::uint32_t CSorlenEDCControl::GetMCDBIFailureBits(std::uint32_t /*subChannel*/)
{
    NotImplemented("GetMCDBIFailureBits");
}

bool CSorlenEDCControl::ResetMCQualityCheckFailureCount(std::uint32_t /*subChannel*/)
{
    throw std::runtime_error("not implemented");
}

bool CSorlenEDCControl::ResetMCDataFailureBits(std::uint32_t /*subChannel*/)
{
    throw std::runtime_error("not implemented");
}

bool CSorlenEDCControl::ResetMCEDCFailureBits(std::uint32_t /*subChannel*/)
{
    throw std::runtime_error("not implemented");
}

bool CSorlenEDCControl::ResetMCDBIFailureBits(std::uint32_t /*subChannel*/)
{
    throw std::runtime_error("not implemented");
}

std::uint32_t CSorlenEDCControl::ReadInjection()
{
    SelectMCTile(0);
    const std::uint32_t value = m_pDevice->MMRegRead32(kErrorInjection);
    RestoreTileSelect();
    return value;
}

template <class Make>
void CSorlenEDCControl::ForEachTileInjection(Make make)
{
    for (std::uint32_t tile = 0; tile < m_tileCount; ++tile) {
        SelectMCTile(tile);
        m_pDevice->MMRegWrite32(kErrorInjection, make(m_pDevice->MMRegRead32(kErrorInjection)));
        RestoreTileSelect();
    }
}

bool CSorlenEDCControl::GetEDCReadErrorInjection(std::uint32_t* pattern, std::uint32_t* enable)
{
    if (!pravik::IsTamselFamilyDevice(m_pDevice)) {
        return false;
    }
    DecodeInjection(ReadInjection(), kReadInjectionLow, pattern, enable);
    return true;
}

bool CSorlenEDCControl::SetEDCReadErrorInjection(std::uint32_t pattern, std::uint32_t enable)
{
    if (!pravik::IsTamselFamilyDevice(m_pDevice)) {
        return false;
    }
    ForEachTileInjection([&](std::uint32_t value) {
        return WithInjection(value, kReadInjectionLow, pattern, enable);
    });
    return true;
}

bool CSorlenEDCControl::GetEDCWriteErrorInjection(std::uint32_t* pattern, std::uint32_t* enable)
{
    if (!pravik::IsTamselFamilyDevice(m_pDevice)) {
        return false;
    }
    DecodeInjection(ReadInjection(), kWriteInjectionLow, pattern, enable);
    return true;
}

bool CSorlenEDCControl::SetEDCWriteErrorInjection(std::uint32_t pattern, std::uint32_t enable)
{
    if (!pravik::IsTamselFamilyDevice(m_pDevice)) {
        return false;
    }
    ForEachTileInjection([&](std::uint32_t value) {
        return WithInjection(value, kWriteInjectionLow, pattern, enable);
    });
    return true;
}
