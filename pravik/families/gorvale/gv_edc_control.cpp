#include "pravik/families/gorvale/gv_edc_control.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/register_bits.h"
#include "pravik/families/gorvale/gv_graphics_device.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace {

constexpr char kOwner[] = "CGVEDCControl";

constexpr std::uint32_t kSmcIndex = 0x82;
constexpr std::uint32_t kSmcData = 0x83;
constexpr std::uint32_t kFirmwareSoftRegisters = 0x1000C;
constexpr std::uint32_t kMclkSwitchMaxOffset = 0x6C;

constexpr std::uint32_t kPerfMonitorRestart = 0x1FFF000;
constexpr std::uint32_t kEventCount = 8;

constexpr std::uint32_t kArbCounter0 = 4;
constexpr std::uint32_t kArbCounter1 = 5;
constexpr std::uint32_t kFirstSeqCounter = CMcdEDCControl::kFirstSequencerCounter;

// Property bits: the counter's kind, and its class in the low three bits.
constexpr std::uint32_t kArbKind = 0x20;
constexpr std::uint32_t kSeqKind = CMcdEDCControl::kSeqKind;
constexpr std::uint32_t kErrorRateKind = CMcdEDCControl::kErrorRateKind;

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

// The arbiter's two counts a latch reads between the flags and the sequencer counts.
constexpr McdCountSource kArbCounts[] = {{kMcArbPerfMonitorCount0, 4},
                                         {kMcArbPerfMonitorCount1, 5}};

const McdEDCLayout kLayout = {kOwner,           "GVEDCControl",
                              kTileNames,       kChannelNames,
                              kSubChannelNames, CEDCControl::kFullInjectionBits,
                              kArbCounts,       4};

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

std::uint32_t GetEventProperty(std::uint32_t kind, std::uint32_t event)
{
    Debug() << "GetEventProperty event_id = " << event << std::endl;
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

constexpr pravik::mc::RegField ArbEventField(std::uint32_t counter)
{
    return pravik::mc::Nth(kMcArbPerfMonCntl1Event0, counter == kArbCounter0 ? 0 : 1);
}

}  // namespace

std::uint32_t CGVEDCControl::GetMemoryChannelCount(CGraphicsDevice* device)
{
    const std::uint32_t code =
        pravik::mc::FieldOf(device->MMRegRead32(kMcSharedChmap), kMcSharedChmapChannelCode);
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
    : CMcdEDCControl(device, kLayout, GetMCTileCount(device), !pravik::IsBorrakDevice(device))
{
    for (std::uint32_t tile = 0; tile < m_tileCount; ++tile) {
        InitTileCounters(tile);
    }
    m_pDevice->MMRegWrite32(kSmcIndex, kFirmwareSoftRegisters);
    m_trainingTimeAddress = m_pDevice->MMRegRead32(kSmcData) + kMclkSwitchMaxOffset;
}

void CGVEDCControl::InitTileCounters(std::uint32_t tile)
{
    InitFlagCounters(tile);
    const std::span<EDCCounterRecord> counters = TileCounters(tile);
    SelectMCTile(tile);
    const std::uint32_t arbEvents = m_pDevice->MMRegRead32(kMcArbPerfMonCntl1);
    const std::uint32_t seqEvents = m_pDevice->MMRegRead32(kMcSeqPerfSeqCtl);
    RestoreMCTileSelect();
    for (const std::uint32_t counter : {kArbCounter0, kArbCounter1}) {
        counters[counter].prop = kArbKind;
        AssignEvent(counters[counter], counter,
                    pravik::mc::FieldOf(arbEvents, ArbEventField(counter)));
    }
    for (std::uint32_t counter = kFirstSeqCounter; counter < kTileCounters; ++counter) {
        counters[counter].prop = kSeqKind;
        AssignEvent(counters[counter], counter, (seqEvents >> SeqEventLow(counter)) & 0xF);
    }
    for (std::uint32_t field = 0; field < kErrorRateFields; ++field) {
        RateRecord(tile, field).prop = GetEventProperty(kErrorRateKind, kNoEvent);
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
        return eventId < kSequencerEventNames.size() ? kSequencerEventNames[eventId]
                                                     : EventIdText(eventId);
    }
    return "unknown event";
}

std::uint32_t CGVEDCControl::ConvertToEventID(const EDCCounterRecord& record,
                                              std::uint32_t index) const
{
    const std::size_t events =
        (record.prop & kArbKind) != 0 ? kArbEventTable.size() : kSequencerEventNames.size();
    if (index >= events) {
        throw std::range_error(Where("ConvertToEventID") + " - invalid ENUM_COUNTER_ID");
    }
    return (record.prop & kArbKind) != 0 ? kArbEventTable[index].eventId : index;
}

bool CGVEDCControl::SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event)
{
    Debug() << kOwner << "::SetEventID() - tile_id = " << tile << ", counter id = " << counter
            << ", event_index = " << event << std::endl;
    EDCCounterRecord& record = Record(tile, counter, "SetEventID");
    SelectMCTile(tile);
    std::uint32_t arbEvents = m_pDevice->MMRegRead32(kMcArbPerfMonCntl1);
    std::uint32_t seqEvents = m_pDevice->MMRegRead32(kMcSeqPerfSeqCtl);
    std::uint32_t seqEventsHigh = m_pDevice->MMRegRead32(kMcSeqPerfControl2);
    if (counter < kFlagCounters) {
        RestoreMCTileSelect();
        return false;
    }
    const std::uint32_t eventId = ConvertToEventID(record, event);
    if (counter <= kArbCounter1) {
        arbEvents = pravik::mc::WithField(arbEvents, ArbEventField(counter), eventId);
    } else {
        WithSeqEvent(counter, event, seqEvents, seqEventsHigh);
    }
    const std::uint32_t oldProp = record.prop;
    AssignEvent(record, counter, eventId);
    record.eventIndex = event;
    PrintEventChange(counter, oldProp, eventId, record.prop, event);
    m_pDevice->MMRegWrite32(kMcArbPerfMonCntl1, arbEvents);
    WriteSeqEvents(seqEvents, seqEventsHigh);
    m_pDevice->MMRegWrite32(kMcArbPerfMonitorControl, kPerfMonitorRestart);
    RestoreMCTileSelect();
    return true;
}

void CGVEDCControl::RestartOtherCounts()
{
    m_pDevice->MMRegWrite32(kMcArbPerfMonitorControl, kPerfMonitorRestart);
}

void CGVEDCControl::RestartFoldedCounts()
{
    RestartOtherCounts();
    PulseSequencerReset();
}
