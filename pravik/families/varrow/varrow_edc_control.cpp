#include "pravik/families/varrow/varrow_edc_control.h"

#include <array>
#include <ostream>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/register_bits.h"

namespace {

constexpr char kOwner[] = "CVarrowEDCControl";

constexpr std::uint32_t kChannelMap = 0x801;
constexpr std::uint32_t kSeqMisc0 = 0xA80;
constexpr std::uint32_t kGddr5 = 5;

constexpr std::uint32_t kFirstSeqCounter = CMcdEDCControl::kFirstSequencerCounter;
constexpr std::uint32_t kTileCounters = CMcdEDCControl::kTileCounters;

// Property bits: the counter's kind.
constexpr std::uint32_t kSeqKind = CMcdEDCControl::kSeqKind;
constexpr std::uint32_t kErrorRateKind = CMcdEDCControl::kErrorRateKind;
constexpr std::uint32_t kSeqProperty = 0x42;

// The tiles of the channel codes 0-15 (a tile per two channels; 1, 2, 4, 8, 3, 6, 10, 12, 16
// channels, 8 for the codes without a count).
constexpr std::array<std::uint32_t, 16> kTilesOfCode = {0, 1, 2, 4, 1, 3, 5, 6,
                                                        8, 4, 4, 4, 4, 4, 4, 4};

const std::array<std::string, CVarrowEDCControl::kMaxTiles> kTileNames = {"MCD0", "MCD1", "MCD2",
                                                                          "MCD3"};
constexpr std::array<const char*, 6> kChannelNames = {"A", "B", "C", "D", "E", "F"};
constexpr std::array<const char*, 2 * CVarrowEDCControl::kMaxTiles> kSubChannelNames = {
    "A0", "A1", "B0", "B1", "C0", "C1", "D0", "D1"};

// No count between the flags and the sequencer counts; the fold takes the sequencer counts.
const McdEDCLayout kLayout = {kOwner,
                              "VarrowEDCControl",
                              kTileNames,
                              kChannelNames,
                              kSubChannelNames,
                              CEDCControl::kNarrowInjectionBits,
                              {},
                              kFirstSeqCounter};

std::uint32_t GetEventProperty(std::uint32_t property, std::uint32_t eventId)
{
    Debug() << "GetEventProperty event_id = " << eventId << std::endl;
    if ((property & kSeqKind) != 0) {
        return kSeqProperty;
    }
    return (property & kErrorRateKind) != 0 ? kErrorRateKind : eventId;
}

bool IsSeqCounter(std::uint32_t counter)
{
    return counter >= kFirstSeqCounter && counter < kTileCounters;
}

}  // namespace

std::uint32_t CVarrowEDCControl::GetMCTileCount(CGraphicsDevice* device)
{
    const std::uint32_t code = Bits(device->MMRegRead32(kChannelMap), 15, 12);
    const std::uint32_t tiles = kTilesOfCode[code];
    if (tiles > kMaxTiles) {
        throw std::range_error(std::string(kOwner) + " - channel code " + std::to_string(code) +
                               " gives more than 4 MC tiles");
    }
    return tiles;
}

bool CVarrowEDCControl::HasGddr5Memory(CGraphicsDevice* device)
{
    return Bits(device->MMRegRead32(kSeqMisc0), 31, 28) == kGddr5;
}

CVarrowEDCControl::CVarrowEDCControl(CGraphicsDevice* device, std::uint32_t /*unused*/)
    : CMcdEDCControl(device, kLayout, GetMCTileCount(device), true)
{
    for (std::uint32_t tile = 0; tile < m_tileCount; ++tile) {
        InitTileCounters(tile);
    }
}

void CVarrowEDCControl::InitTileCounters(std::uint32_t tile)
{
    InitFlagCounters(tile);
    const std::span<EDCCounterRecord> counters = TileCounters(tile);
    SelectMCTile(tile);
    const std::uint32_t seqEvents = m_pDevice->MMRegRead32(kSeqEvents);
    RestoreMCTileSelect();
    for (std::uint32_t counter = kFirstSeqCounter; counter < kTileCounters; ++counter) {
        const std::uint32_t event = Bits(seqEvents, SeqEventLow(counter) + 3, SeqEventLow(counter));
        EDCCounterRecord& record = counters[counter];
        record.prop = GetEventProperty(kSeqKind, event);
        record.eventId = event;
        record.eventIndex = counter;
        record.name = BuildEventName(counter, event);
    }
    GetEventProperty(kErrorRateKind, kNoEvent);
}

std::string CVarrowEDCControl::BuildEventName(std::uint32_t counter, std::uint32_t event) const
{
    if ((m_counters[counter].prop & kSeqKind) == 0) {
        return "unknown event";
    }
    return event < kSequencerEventNames.size() ? kSequencerEventNames[event] : EventIdText(event);
}

std::uint32_t CVarrowEDCControl::ConvertToEventID(const EDCCounterRecord& record,
                                                  std::uint32_t event) const
{
    if ((record.prop & kSeqKind) != 0 && event >= kSequencerEventNames.size()) {
        throw std::range_error(Where("ConvertToEventID") + " - invalid ENUM_COUNTER_ID");
    }
    return event;
}

bool CVarrowEDCControl::SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event)
{
    Debug() << kOwner << "::SetEventID() - tile_id = " << tile << ", counter id = " << counter
            << ", event_index = " << event << std::endl;
    EDCCounterRecord& record = Record(tile, counter, "SetEventID");
    SelectMCTile(tile);
    std::uint32_t seqEvents = m_pDevice->MMRegRead32(kSeqEvents);
    std::uint32_t seqEventsHigh = m_pDevice->MMRegRead32(kSeqEventsHigh);
    std::uint32_t eventId = 0;
    try {
        eventId = ConvertToEventID(record, event);
    } catch (...) {
        RestoreMCTileSelect();
        throw;
    }
    if (!IsSeqCounter(counter)) {
        RestoreMCTileSelect();
        return false;
    }
    WithSeqEvent(counter, event, seqEvents, seqEventsHigh);
    record.eventId = eventId;
    record.name = BuildEventName(counter, eventId);
    const std::uint32_t oldProp = record.prop;
    record.prop = GetEventProperty(record.prop, eventId);
    PrintEventChange(counter, oldProp, eventId, record.prop, event);
    record.accumulated = 0;
    WriteSeqEvents(seqEvents, seqEventsHigh);
    RestoreMCTileSelect();
    return true;
}
