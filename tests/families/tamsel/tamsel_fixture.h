#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/families/tamsel/tamsel_graphics_device.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/tamsel/tamsel_register_block.h"
#include "tests/support/sim_machine.h"

// Simulated boards with one Tamsel-family GPU at 1:0.0 behind a root port: its register BAR
// served by the Tamsel register block, its expansion ROM holding a built video BIOS image.
namespace pravik::test {

inline constexpr std::uint16_t kOrlinId = 0x6880;
inline constexpr std::uint16_t kKettarId = 0x68C0;
inline constexpr std::uint16_t kVimbleId = 0x68E0;
inline constexpr std::uint64_t kTamselRegisterBar = 0xFE000000;
inline constexpr std::uint64_t kTamselRomBase = 0xFE080000;
inline constexpr std::uint16_t kTamselIoBar = 0xE000;

struct TamselBoard {
    std::uint16_t deviceId = kOrlinId;
    // The register BAR's model; the Sorlen family's boards are built the same way.
    const char* model = "tamsel_registers";
    // {dword index: value} the registers hold at start.
    nlohmann::json registers = nlohmann::json::object();
    // Further parameters of the register block ("clocks_mhz", "scratch_misreads", ...).
    nlohmann::json block = nlohmann::json::object();
    // The display I2C lines, as the GPU register file takes them.
    nlohmann::json i2c = nlohmann::json::object();
    // The video BIOS image description; none: the ROM reads all ones.
    std::optional<nlohmann::json> image;
    // Process-wide flags of PRAVIK_Configure set before the library starts.
    std::uint32_t configureFlags = 0;
    // An I/O BAR 1 (index/data pair at 0/4, the first registers mirrored) at kTamselIoBar.
    bool ioBar = false;
    // {configuration byte offset: dword} the function holds at start.
    std::map<std::uint16_t, std::uint32_t> config;
    // Configuration byte offsets of dwords that drop writes.
    std::vector<std::uint16_t> readOnlyConfig;
    // The capability lists of the GPU's function and of the root port above it.
    std::vector<sim::PciCapability> gpuCapabilities;
    std::vector<sim::PciCapability> portCapabilities;
    // false: the root port leads to another bus, so the GPU has no parent in the tree.
    bool behindPort = true;
};

// An image description for the device with the reference clock (10 kHz units).
nlohmann::json TamselImage(std::uint16_t deviceId, std::uint16_t referenceClock = 10000);
// The same with an OEM information table of the given records (table size from its bytes).
nlohmann::json TamselImageWithOEMTable(std::uint16_t deviceId,
                                       const std::vector<std::uint8_t>& table);
// A board whose image is TamselImage of its device id.
TamselBoard StandardBoard(std::uint16_t deviceId = kOrlinId);

nlohmann::json TamselMachine(const TamselBoard& board);
// Installs the board's machine and runs PRAVIK_Initialize; the first device's handle, 0 when
// initialisation found none.
DeviceHandle StartTamsel(const TamselBoard& board);
CTamselGraphicsDevice& TamselDevice();
sim::TamselRegisterBlock& TamselRegisters();

}  // namespace pravik::test
