#include "pravik/families/varrow/varrow_edc_control.h"

#include <array>
#include <ostream>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace {

constexpr char kOwner[] = "CVarrowEDCControl";

constexpr std::uint32_t kGddr5 = 5;

constexpr std::uint32_t kFirstSeqCounter = CMcdEDCControl::kFirstSequencerCounter;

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

}  // namespace

std::uint32_t CVarrowEDCControl::GetMCTileCount(CGraphicsDevice* device)
{
    const std::uint32_t code =
        pravik::mc::FieldOf(device->MMRegRead32(kMcSharedChmap), kMcSharedChmapChannelCode);
    const std::uint32_t tiles = kTilesOfCode[code];
    if (tiles > kMaxTiles) {
        throw std::range_error(std::string(kOwner) + " - channel code " + std::to_string(code) +
                               " gives more than 4 MC tiles");
    }
    return tiles;
}

bool CVarrowEDCControl::HasGddr5Memory(CGraphicsDevice* device)
{
    return pravik::mc::FieldOf(device->MMRegRead32(kMcSeqMisc0), kMcSeqMisc0Type) == kGddr5;
}

CVarrowEDCControl::CVarrowEDCControl(CGraphicsDevice* device, std::uint32_t /*unused*/)
    : CMcdEDCControl(device, kLayout, GetMCTileCount(device), true)
{
    for (std::uint32_t tile = 0; tile < m_tileCount; ++tile) {
        InitTileCounters(tile);
    }
}
