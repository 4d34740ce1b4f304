#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "pravik/families/glent/glent_graphics_device.h"
#include "pravik/platform/sim/glent/glent_device_blocks.h"
#include "pravik/platform/sim/glent/glent_host_bridge.h"
#include "pravik/platform/sim/glent/glent_register_block.h"
#include "tests/support/family_board.h"

namespace pravik::test {

inline constexpr std::uint16_t kGlentId = 0x9640;
inline constexpr std::uint16_t kHobrinId = 0x9804;

// Glent and Hobrin APUs: a 256 KB register BAR, images with a 100 MHz reference clock.
inline constexpr FamilyLayout kGlentLayout = {"glent_registers", 0x40000, kGlentId, 10000, false};
using GlentBoard = FamilyBoard<sim::GlentRegisterBlock, CGlentGraphicsDevice, kGlentLayout>;

// A board of the APU behind its host bridge (glent_host_bridge with these params), its video
// BIOS image in the C000 shadow, the extended configuration space of buses 0-1 through ECAM.
// Start() runs PRAVIK_Initialize on its machine.
GlentBoard GlentApuBoard(std::uint16_t deviceId = kGlentId,
                         const nlohmann::json& hostBridgeParams = nlohmann::json::object());

// No registers, blocks or host-bridge functions given.
inline const nlohmann::json kNone = nlohmann::json::object();

// "Glent" or "Hobrin", for the names of tests run on both boards.
inline const char* BoardName(std::uint16_t deviceId)
{
    return deviceId == kHobrinId ? "Hobrin" : "Glent";
}

// The host bridge of the started board.
sim::GlentHostBridge& HostBridge();

}  // namespace pravik::test
