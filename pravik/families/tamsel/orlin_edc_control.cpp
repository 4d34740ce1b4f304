#include "pravik/families/tamsel/orlin_edc_control.h"

#include <array>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "pravik/device/device.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/tamsel/orlin_mc_outlier.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"
#include "pravik/frame/base/log_streams.h"
#include "pravik/frame/base/tool_log.h"

namespace {

using orlin_mc::Bits;
using orlin_mc::WithBits;

constexpr std::uint32_t kSmcRamIndex = 128;
constexpr std::uint32_t kSmcRamData = 129;
constexpr std::uint32_t kTrainingBaseWord = 0x108;
constexpr std::uint32_t kTrainingTimeOffset = 0x74;
constexpr std::uint32_t kReferenceDivider = 408;
constexpr std::uint32_t kArbReplay = 2547;
constexpr std::uint32_t kPerfMonitorControl = 2550;
constexpr std::uint32_t kPerfMonitorEvents = 2551;
constexpr std::uint32_t kPerfCount0 = 2552;
constexpr std::uint32_t kPerfCount1 = 2553;
constexpr std::uint32_t kSeqDram2 = 2599;
constexpr std::uint32_t kErrorInjection = 2763;
constexpr std::uint32_t kPerfMonitorRestart = 0x01FFF000;
constexpr std::uint64_t kOverflowThreshold = 0xC0000000;

constexpr std::uint32_t kQualityCheckWord = 0;
constexpr std::uint32_t kQualityCheckSizeWord = 4;
constexpr std::uint32_t kRetrainWord = 5;
constexpr std::uint32_t kDataFailureWord = 6;
constexpr std::uint32_t kTrainCountWord = 8;
constexpr std::uint32_t kQualityCheckBits = (1u << 16) | (1u << 24);

constexpr std::uint32_t kEventCounter0 = 4;
constexpr std::uint32_t kEventCounter1 = 5;
constexpr std::uint32_t kNoEnumId = 99;
constexpr std::uint32_t kStatusProperty = 1;
constexpr std::uint32_t kCountProperty = 6;
constexpr std::uint32_t kErrorProperty = 2;
constexpr std::uint32_t kLastCountEnumId = 3;
constexpr std::uint32_t kMaximumTiles = 4;

struct EventName {
    std::uint32_t event;
    const char* name;
};
// By enum counter id.
constexpr std::array<EventName, 8> kEvents = {{
    {1, "RCNT_CH0"},
    {4, "RCNT_CH1"},
    {2, "WCNT_CH0"},
    {5, "WCNT_CH1"},
    {21, "REDC_CH0"},
    {26, "REDC_CH1"},
    {20, "WEDC_CH0"},
    {25, "WEDC_CH1"},
}};

// The status counters 0-3 of a tile: name, register and bit.
struct StatusCounter {
    const char* name;
    std::uint32_t reg;
    unsigned bit;
};
constexpr std::array<StatusCounter, 4> kStatusCounters = {{
    {"WEDC(0:DIS 1:EN)", kSeqDram2, 5},
    {"Write REPLAY", kArbReplay, 1},
    {"REDC(0:DIS 1:EN)", kSeqDram2, 6},
    {"Read REPLAY", kArbReplay, 0},
}};

constexpr std::array<const char*, 4> kChannelNames = {"A", "B", "C", "D"};
constexpr std::array<const char*, 8> kSubChannelNames = {"A0", "A1", "B0", "B1",
                                                         "C0", "C1", "D0", "D1"};

std::uint32_t ConvertToEventID(std::uint32_t enumId)
{
    if (enumId >= kEvents.size()) {
        throw std::range_error("COrlinEDCControl::ConvertToEventID() - invalid ENUM_COUNTER_ID");
    }
    return kEvents[enumId].event;
}

std::uint32_t ConvertFromEventID(std::uint32_t event)
{
    for (std::uint32_t id = 0; id < kEvents.size(); ++id) {
        if (kEvents[id].event == event) {
            return id;
        }
    }
    return kNoEnumId;
}

std::uint32_t GetEventProperty(std::uint32_t enumId)
{
    Debug() << std::dec << "GetEventProperty id = " << enumId << std::endl;
    return enumId <= kLastCountEnumId ? kCountProperty : kErrorProperty;
}

std::string GetEventName(std::uint32_t event)
{
    const std::uint32_t id = ConvertFromEventID(event);
    if (id != kNoEnumId) {
        return kEvents[id].name;
    }
    std::ostringstream name;
    name << "EVENT ID = 0x" << std::hex << event;
    return name.str();
}

// The event fields of the performance monitor's event register, for counters 4 and 5.
constexpr unsigned EventLow(std::uint32_t counter)
{
    return counter == kEventCounter0 ? 18 : 24;
}

}  // namespace

COrlinEDCControl::COrlinEDCControl(CGraphicsDevice* device, std::uint32_t tileCount)
    : CEDCControl(device)
{
    if (tileCount == 0 || tileCount > kMaximumTiles) {
        throw std::invalid_argument("COrlinEDCControl - an Orlin device has 1 to 4 MC tiles");
    }
    m_tileCount = tileCount;
    m_counterCount = kCountersPerTile;
    m_counters.resize(static_cast<std::size_t>(tileCount) * kCountersPerTile);
    m_initialTileSelect = m_pDevice->MMRegRead32(orlin_mc::kTileSelect);
    for (std::uint32_t tile = 0; tile < tileCount; ++tile) {
        for (std::uint32_t counter = 0; counter < kStatusCounters.size(); ++counter) {
            CounterRecord& record = m_counters[tile * kCountersPerTile + counter];
            record.property = kStatusProperty;
            record.enumId = kNoEnumId;
            record.name = kStatusCounters[counter].name;
        }
        SelectMCTile(tile);
        const std::uint32_t events = m_pDevice->MMRegRead32(kPerfMonitorEvents);
        RestoreTileSelect();
        for (std::uint32_t counter : {kEventCounter0, kEventCounter1}) {
            const unsigned low = EventLow(counter);
            SetCounterEvent(m_counters[tile * kCountersPerTile + counter],
                            Bits(events, low + 5, low));
        }
        Debug() << std::dec << "mc_tile_id = " << tile << ", MC_ARB_PERF_MON_CNTL1 = 0x" << std::hex
                << events << std::dec << std::endl;
        m_tileNames.push_back("MCD" + std::to_string(tile));
    }
    m_pDevice->MMRegWrite32(kSmcRamIndex, kTrainingBaseWord);
    m_trainingTimeAddress = m_pDevice->MMRegRead32(kSmcRamData) + kTrainingTimeOffset;
}

COrlinEDCControl::~COrlinEDCControl()
{
    try {
        if (m_pDevice->MMRegRead32(orlin_mc::kTileSelect) != m_initialTileSelect) {
            m_pDevice->MMRegWrite32(orlin_mc::kTileSelect, m_initialTileSelect);
        }
    } catch (...) {
        // Nothing leaves a destructor.
    }
    EndOutlierReports();
}

void COrlinEDCControl::CheckTile(std::uint32_t tile, const char* operation) const
{
    if (tile >= m_tileCount) {
        throw std::range_error(std::string(operation) + " - MC tile ID invalid");
    }
}

COrlinEDCControl::CounterRecord& COrlinEDCControl::Record(std::uint32_t tile, std::uint32_t counter,
                                                          const char* operation)
{
    CheckTile(tile, operation);
    if (counter >= kCountersPerTile) {
        throw std::range_error(std::string(operation) + " - Counter ID invalid");
    }
    return m_counters[tile * kCountersPerTile + counter];
}

void COrlinEDCControl::SelectMCTile(std::uint32_t tile)
{
    CheckTile(tile, "OrlinEDCControl::SelectMCTile()");
    m_savedTileSelect = m_pDevice->MMRegRead32(orlin_mc::kTileSelect);
    m_pDevice->MMRegWrite32(orlin_mc::kTileSelect, orlin_mc::TileSelectOf(tile));
}

void COrlinEDCControl::RestoreTileSelect()
{
    m_pDevice->MMRegWrite32(orlin_mc::kTileSelect, m_savedTileSelect);
}

void COrlinEDCControl::SetCounterEvent(CounterRecord& record, std::uint32_t event)
{
    record.enumId = ConvertFromEventID(event);
    record.property = GetEventProperty(record.enumId);
    record.eventId = event;
    record.name = GetEventName(event);
    record.accumulated = 0;
}

const std::string& COrlinEDCControl::GetMCTileName(std::uint32_t tile)
{
    CheckTile(tile, "COrlinEDCControl::GetMCTileName()");
    Debug() << std::dec << "GetMCTileName() - id = " << tile << ", name = " << m_tileNames[tile]
            << std::endl;
    return m_tileNames[tile];
}

std::uint8_t COrlinEDCControl::GetCounterProperty(std::uint32_t tile, std::uint32_t counter)
{
    const CounterRecord& record = Record(tile, counter, "COrlinEDCControl::GetCounterProperty()");
    Debug() << std::dec << "GetCounterProperty mc_tile_id = " << tile
            << ", counter_id = " << counter << ", index = " << tile * kCountersPerTile + counter
            << ", prop = " << std::hex << record.property << std::dec << std::endl;
    return static_cast<std::uint8_t>(record.property);
}

const std::string& COrlinEDCControl::GetCounterName(std::uint32_t tile, std::uint32_t counter)
{
    const CounterRecord& record = Record(tile, counter, "COrlinEDCControl::GetCounterName()");
    Debug() << std::dec << "GetCounterName mc_tile_id = " << tile << ", counter_id = " << counter
            << ", index = " << tile * kCountersPerTile + counter << ", name = " << record.name
            << std::endl;
    return record.name;
}

const std::string& COrlinEDCControl::GetCounterEventName(std::uint32_t tile, std::uint32_t counter)
{
    const CounterRecord& record = Record(tile, counter, "CGVEDCControl::GetCounterName()");
    Debug() << std::dec << "GetCounterName mc_tile_id = " << tile << ", counter_id = " << counter
            << ", index = " << tile * kCountersPerTile + counter << ", name = " << record.name
            << std::endl;
    return record.name;
}

const std::string& COrlinEDCControl::GetErrorRateFieldName(std::uint32_t, std::uint32_t)
{
    return m_errorRateFieldName;
}

double COrlinEDCControl::ReadErrorRateField(std::uint32_t, std::uint32_t)
{
    return 0.0;
}

bool COrlinEDCControl::HasEDCHardwareCountBug()
{
    return true;
}

bool COrlinEDCControl::SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event)
{
    Debug() << std::dec << "COrlinEDCControl::SetEventID() - tile_id = " << tile
            << ", counter id = " << counter << ", perf_id = " << event << std::endl;
    CounterRecord& record = Record(tile, counter, "COrlinEDCControl::SetEventID()");
    SelectMCTile(tile);
    std::uint32_t events = m_pDevice->MMRegRead32(kPerfMonitorEvents);
    const std::uint32_t hardwareEvent = ConvertToEventID(event);
    if (counter != kEventCounter0 && counter != kEventCounter1) {
        RestoreTileSelect();
        return false;
    }
    const unsigned low = EventLow(counter);
    events = WithBits(events, low + 5, low, hardwareEvent);
    SetCounterEvent(record, hardwareEvent);
    m_pDevice->MMRegWrite32(kPerfMonitorEvents, events);
    m_pDevice->MMRegWrite32(kPerfMonitorControl, kPerfMonitorRestart);
    RestoreTileSelect();
    return true;
}

bool COrlinEDCControl::GetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t* event)
{
    const CounterRecord& record = Record(tile, counter, "COrlinEDCControl::GetEventID()");
    if (event != nullptr) {
        *event = record.enumId;
    }
    return true;
}

bool COrlinEDCControl::LatchCounters(std::uint32_t tile)
{
    SelectMCTile(tile);
    const std::uint32_t dram = m_pDevice->MMRegRead32(kSeqDram2);
    const std::uint32_t replay = m_pDevice->MMRegRead32(kArbReplay);
    const std::uint32_t count0 = m_pDevice->MMRegRead32(kPerfCount0);
    const std::uint32_t count1 = m_pDevice->MMRegRead32(kPerfCount1);
    CounterRecord* records = &m_counters[tile * kCountersPerTile];
    for (std::uint32_t counter = 0; counter < kStatusCounters.size(); ++counter) {
        const StatusCounter& status = kStatusCounters[counter];
        records[counter].latched =
            Bits(status.reg == kSeqDram2 ? dram : replay, status.bit, status.bit);
    }
    CounterRecord& event0 = records[kEventCounter0];
    CounterRecord& event1 = records[kEventCounter1];
    event0.latched = count0;
    event1.latched = count1;
    if (event0.latched >= kOverflowThreshold || event1.latched >= kOverflowThreshold) {
        for (CounterRecord* record : {&event0, &event1}) {
            record->accumulated += record->latched;
            record->latched = 0;
        }
        m_pDevice->MMRegWrite32(kPerfMonitorControl, m_pDevice->MMRegRead32(kPerfMonitorControl));
        Debug() << std::dec << "COrlinEDCControl::LatchCounters(" << tile
                << " ) - overflow occurred" << std::endl;
        Debug() << std::dec << "COrlinEDCControl::LatchCounters(" << tile
                << ") - event 0 accum = " << event0.accumulated << std::endl;
        Debug() << std::dec << "COrlinEDCControl::LatchCounters(" << tile
                << ") - event 1 accum = " << event1.accumulated << std::endl;
    }
    RestoreTileSelect();
    return true;
}

std::uint64_t COrlinEDCControl::ReadCounter(std::uint32_t tile, std::uint32_t counter)
{
    const CounterRecord& record = Record(tile, counter, "COrlinEDCControl::ReadCounter()");
    return record.accumulated + record.latched;
}

// The tile is checked before any count is dropped.
bool COrlinEDCControl::ResetCounters(std::uint32_t tile)
{
    CheckTile(tile, "OrlinEDCControl::SelectMCTile()");
    for (CounterRecord& record : m_counters) {
        record.latched = 0;
        record.accumulated = 0;
    }
    SelectMCTile(tile);
    m_pDevice->MMRegWrite32(kPerfMonitorControl, m_pDevice->MMRegRead32(kPerfMonitorControl));
    RestoreTileSelect();
    return true;
}

bool COrlinEDCControl::GetMaxTrainigTime(std::uint32_t* maximum, std::uint32_t* unit)
{
    m_pDevice->MMRegWrite32(kSmcRamIndex, m_trainingTimeAddress);
    const std::uint32_t count = m_pDevice->MMRegRead32(kSmcRamData);
    const std::uint32_t divider =
        Bits(m_pDevice->MMRegRead32(kReferenceDivider), 9, 9) != 0 ? 4 : 1;
    const std::uint32_t clock = m_pDevice->GetReferenceClock() / divider;
    if (clock == 0) {
        CToolLog::Instance()->Error << "COrlinEDCControl::GetMaxTrainigTime() - reference clock "
                                    << std::dec << m_pDevice->GetReferenceClock()
                                    << " too low for the training-time unit" << std::endl;
        return false;
    }
    const std::uint32_t period = 100000 / clock;
    Debug() << std::dec << "MCLK_SWITCH_MAX = " << count << std::endl;
    if (unit != nullptr) {
        *unit = period;
    }
    if (maximum != nullptr) {
        *maximum = period * count;
    }
    return true;
}

bool COrlinEDCControl::MaxTrainigTimeReset()
{
    m_pDevice->MMRegWrite32(kSmcRamIndex, m_trainingTimeAddress);
    m_pDevice->MMRegWrite32(kSmcRamData, 0);
    return true;
}

std::uint32_t COrlinEDCControl::GetMCChannels()
{
    return m_tileCount;
}

std::string COrlinEDCControl::GetMCChannelName(std::uint32_t channel)
{
    if (channel >= GetMCChannels()) {
        throw std::range_error("OrlinEDCControl::GetMCChannelName() - MC channel ID invalid");
    }
    return kChannelNames[channel];
}

std::string COrlinEDCControl::GetMCSubChannelName(std::uint32_t subChannel)
{
    if (subChannel >= 2 * GetMCChannels()) {
        throw std::range_error(
            "OrlinEDCControl::GetMCSubChannelName() - MC sub channel ID invalid");
    }
    return kSubChannelNames[subChannel];
}

std::uint32_t COrlinEDCControl::ReadTrainingWord(std::uint32_t word)
{
    m_pDevice->MMRegWrite32(orlin_mc::kTrainingIndex, word);
    return m_pDevice->MMRegRead32(orlin_mc::kTrainingData);
}

void COrlinEDCControl::WriteTrainingWord(std::uint32_t word, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(orlin_mc::kTrainingIndex, word);
    m_pDevice->MMRegWrite32(orlin_mc::kTrainingData, value);
}

std::uint32_t COrlinEDCControl::TileWordBits(std::uint32_t tile, std::uint32_t word, unsigned high,
                                             unsigned low)
{
    SelectMCTile(tile);
    return Bits(ReadTrainingWord(word), high, low);
}

void COrlinEDCControl::SetTileWordBits(std::uint32_t tile, std::uint32_t word, unsigned high,
                                       unsigned low, std::uint32_t field)
{
    SelectMCTile(tile);
    WriteTrainingWord(word, WithBits(ReadTrainingWord(word), high, low, field));
}

bool COrlinEDCControl::SetMCQualityCheckSize(std::uint32_t channel, std::uint32_t size)
{
    SetTileWordBits(channel, kQualityCheckSizeWord, 15, 8, size & 0xFF);
    return true;
}

std::uint32_t COrlinEDCControl::GetMCQualityCheckSize(std::uint32_t channel)
{
    return TileWordBits(channel, kQualityCheckSizeWord, 15, 8);
}

bool COrlinEDCControl::SetQualityCheckControl(std::uint32_t channel, std::uint32_t control)
{
    SelectMCTile(channel);
    const std::uint32_t word = ReadTrainingWord(kQualityCheckWord) & ~kQualityCheckBits;
    WriteTrainingWord(kQualityCheckWord, word | ((control & 1) != 0 ? kQualityCheckBits : 0));
    return true;
}

std::uint32_t COrlinEDCControl::GetQualityCheckControl(std::uint32_t channel)
{
    const std::uint32_t word = TileWordBits(channel, kQualityCheckWord, 31, 0);
    return (word & kQualityCheckBits) == kQualityCheckBits ? 1 : 0;
}

std::uint32_t COrlinEDCControl::GetMCTrainCount(std::uint32_t channel)
{
    return TileWordBits(channel, kTrainCountWord, 31, 0);
}

std::uint32_t COrlinEDCControl::GetMCRetrainCount(std::uint32_t channel)
{
    return TileWordBits(channel, kRetrainWord, 31, 16);
}

bool COrlinEDCControl::ResetTrainingCount(std::uint32_t channel)
{
    SelectMCTile(channel);
    WriteTrainingWord(kTrainCountWord, 0);
    return true;
}

bool COrlinEDCControl::ResetRetrainingCount(std::uint32_t channel)
{
    SetTileWordBits(channel, kRetrainWord, 31, 16, 0);
    return true;
}

// The sub-channel's field of a word its tile's two sub-channels share: width bits from evenLow
// or oddLow.
std::uint32_t COrlinEDCControl::SubChannelBits(std::uint32_t subChannel, const SharedField& field)
{
    const unsigned low = (subChannel & 1) != 0 ? field.oddLow : field.evenLow;
    return TileWordBits(subChannel / 2, field.word, low + field.width - 1, low);
}

void COrlinEDCControl::ClearSubChannelBits(std::uint32_t subChannel, const SharedField& field)
{
    const unsigned low = (subChannel & 1) != 0 ? field.oddLow : field.evenLow;
    SetTileWordBits(subChannel / 2, field.word, low + field.width - 1, low, 0);
}

std::uint32_t COrlinEDCControl::GetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    return SubChannelBits(subChannel, kQualityFailureCount);
}

std::uint32_t COrlinEDCControl::GetMCDataFailureBits(std::uint32_t subChannel)
{
    return TileWordBits(subChannel / 2, kDataFailureWord + (subChannel & 1), 31, 0);
}

std::uint32_t COrlinEDCControl::GetMCEDCFailureBits(std::uint32_t subChannel)
{
    return SubChannelBits(subChannel, kEdcFailureBits);
}

std::uint32_t COrlinEDCControl::GetMCDBIFailureBits(std::uint32_t subChannel)
{
    return SubChannelBits(subChannel, kDbiFailureBits);
}

bool COrlinEDCControl::ResetMCQualityCheckFailureCount(std::uint32_t subChannel)
{
    ClearSubChannelBits(subChannel, kQualityFailureCount);
    return true;
}

bool COrlinEDCControl::ResetMCDataFailureBits(std::uint32_t subChannel)
{
    SelectMCTile(subChannel / 2);
    WriteTrainingWord(kDataFailureWord + (subChannel & 1), 0);
    return true;
}

bool COrlinEDCControl::ResetMCEDCFailureBits(std::uint32_t subChannel)
{
    ClearSubChannelBits(subChannel, kEdcFailureBits);
    return true;
}

bool COrlinEDCControl::ResetMCDBIFailureBits(std::uint32_t subChannel)
{
    ClearSubChannelBits(subChannel, kDbiFailureBits);
    return true;
}

// Read from tile 0: the field's bits 10:1 as bits 14:5 of the setting, its bit 0 the enable.
void COrlinEDCControl::GetInjection(unsigned low, std::uint32_t* setting, std::uint32_t* enable)
{
    SelectMCTile(0);
    DecodeInjection(m_pDevice->MMRegRead32(kErrorInjection), low, setting, enable);
    RestoreTileSelect();
}

// On every tile.
void COrlinEDCControl::SetInjection(unsigned low, std::uint32_t setting, std::uint32_t enable)
{
    for (std::uint32_t tile = 0; tile < m_tileCount; ++tile) {
        SelectMCTile(tile);
        const std::uint32_t value = m_pDevice->MMRegRead32(kErrorInjection);
        m_pDevice->MMRegWrite32(kErrorInjection, WithInjection(value, low, setting, enable));
        RestoreTileSelect();
    }
}

bool COrlinEDCControl::GetEDCReadErrorInjection(std::uint32_t* setting, std::uint32_t* enable)
{
    GetInjection(kReadInjectionLow, setting, enable);
    return true;
}

bool COrlinEDCControl::SetEDCReadErrorInjection(std::uint32_t setting, std::uint32_t enable)
{
    SetInjection(kReadInjectionLow, setting, enable);
    return true;
}

bool COrlinEDCControl::GetEDCWriteErrorInjection(std::uint32_t* setting, std::uint32_t* enable)
{
    GetInjection(kWriteInjectionLow, setting, enable);
    return true;
}

bool COrlinEDCControl::SetEDCWriteErrorInjection(std::uint32_t setting, std::uint32_t enable)
{
    SetInjection(kWriteInjectionLow, setting, enable);
    return true;
}

bool COrlinEDCControl::OutlierInit(std::uint32_t id, const char* fileName,
                                   std::uint32_t dumpPerBatch)
{
    if (fileName == nullptr) {
        return false;
    }
    return StartOutlierReport(id, [&] {
        return std::make_unique<COrlinMcOutlier>(m_pDevice, fileName, dumpPerBatch != 0);
    });
}

bool COrlinEDCControl::OutlierDumpInfo(std::uint32_t id)
{
    return SampleOutlierReport(id);
}

bool COrlinEDCControl::OutlierEnd()
{
    EndOutlierReports();
    return true;
}
