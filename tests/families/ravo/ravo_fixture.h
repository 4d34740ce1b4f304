#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/families/ravo/ravo_graphics_device.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/ravo/ravo_register_block.h"

// Simulated boards with one Ravo-family (or Mekko) GPU at 1:0.0 behind a root port: its
// register BAR served by the family's register block, its expansion ROM holding a built video
// BIOS image.
namespace pravik::test {

inline constexpr std::uint16_t kHalvoId = 0x9400;
inline constexpr std::uint16_t kDulmoId = 0x9580;
inline constexpr std::uint16_t kFaskoId = 0x9500;
inline constexpr std::uint16_t kLorvikId = 0x9610;
inline constexpr std::uint64_t kRavoRegisterBar = 0xFE000000;
inline constexpr std::uint64_t kRavoRomBase = 0xFE080000;
inline constexpr std::uint64_t kShadowImageBase = 0xC0000;

struct RavoBoard {
    std::uint16_t deviceId = kHalvoId;
    // The model of the register BAR.
    const char* model = "ravo_registers";
    // {dword index: value} the registers hold at start.
    nlohmann::json registers = nlohmann::json::object();
    // Further parameters of the register block ("clocks_mhz", "rom_flash", ...).
    nlohmann::json block = nlohmann::json::object();
    // The display I2C lines, as the GPU register file takes them.
    nlohmann::json i2c = nlohmann::json::object();
    // The video BIOS image description; none: the ROM reads all ones.
    std::optional<nlohmann::json> image;
    // Where the image lies: the expansion ROM, or the C000 shadow for an integrated part.
    std::uint64_t imageBase = kRavoRomBase;
    std::uint32_t configureFlags = 0;
    // Capability lists of the GPU's function and of the bridge above it.
    std::vector<sim::PciCapability> gpuCapabilities;
    std::vector<sim::PciCapability> bridgeCapabilities;
    // A second function of the GPU (its audio function, 1:0.1) with these capabilities.
    std::optional<std::vector<sim::PciCapability>> audioFunction;
    // Further sections of the machine file ("display_driver", ...).
    nlohmann::json machineSections = nlohmann::json::object();
};

// An image description for the device with the reference clock (10 kHz units, 0: none).
nlohmann::json RavoImage(std::uint16_t deviceId, std::uint16_t referenceClock = 2700);
// A Lorvik part's image lies in the shadow (it reads no ROM device).
RavoBoard StandardRavoBoard(std::uint16_t deviceId = kHalvoId);

nlohmann::json RavoMachine(const RavoBoard& board);
// Installs the board's machine and runs PRAVIK_Initialize; the first device's handle, 0 when
// initialisation found none.
DeviceHandle StartRavo(const RavoBoard& board);
CRavoGraphicsDevice& RavoDevice();
sim::RavoRegisterBlock& RavoRegisters();

}  // namespace pravik::test
