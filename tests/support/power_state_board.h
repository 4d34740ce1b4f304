#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik_types.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/support/family_board.h"

namespace pravik::sim {
class Mailbox;
}

// A board whose video BIOS has a power-state table, for the power-state manager.
namespace pravik::test {

// Boot (battery class and boot bit), performance with 16 lanes, and a video decoder state
// (bit 10) with its VCLK and DCLK; memory clocks 30000, 50000 and 40000.
std::vector<std::uint8_t> ThreeStateTableBytes();

// The table (the three states by default) and the firmware information the manager takes its
// limits from on the board, its SMC running (0x801 in dword 130), behind an 8-lane port;
// registers by dword index over those.
void GivePowerStateTable(GpuBoard& board, nlohmann::json registers,
                         const std::vector<std::uint8_t>& table = ThreeStateTableBytes());

// The board started, its power-state manager on the dummy back end; 0 when no device starts.
DeviceHandle StartWithDummyBackEnd(const GpuBoard& board);

// The library's power-state instance of a started device over the device host, a family back
// end chosen (not the dummy); null when the device's pool has no room.
WM_Instance* BoardPowerInstance(CGraphicsDevice& device);

// WM_Initialize's answer on the device's instance (BoardPowerInstance), the keys written first;
// 0 with the instance null when there is none. The instance and its manager are kept.
WM_Result InitialiseOnDevice(CGraphicsDevice& device,
                             const std::vector<std::pair<const char*, std::uint32_t>>& keys,
                             WM_Instance*& instance, ZYM_HwMgr*& hwMgr);

// The ids of the messages the mailbox was sent, in order.
std::vector<std::uint32_t> MessageIds(const sim::Mailbox& mailbox);

// The power tables of an APU's image: the firmware information (engine clock 20000, memory
// clock 53300, reference clock 10000), the power-state table, the integrated system info and
// an engine-clock dividers command giving post divider 12 whatever the clock.
void GiveApuPowerTables(nlohmann::json& image, const std::vector<std::uint8_t>& table,
                        const std::vector<std::uint8_t>& systemInfo);

}  // namespace pravik::test
