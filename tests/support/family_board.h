#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/sim_machine.h"

// Simulated boards with one GPU of a family at 1:0.0 behind a root port: its register BAR
// served by the family's register model, its expansion ROM holding a built video BIOS image.
// The sim trace and TOOL.LOG are read with the helpers of sim_machine.h.
namespace pravik::test {

inline constexpr std::uint64_t kBoardRegisterBar = 0xFE000000;
inline constexpr std::uint64_t kBoardRomBase = 0xFE080000;
inline constexpr std::uint64_t kShadowImageBase = 0xC0000;
inline constexpr std::uint16_t kBoardIoBar = 0xE000;

// What the boards of one family share.
struct FamilyLayout {
    // The register BAR's model and size.
    const char* model;
    std::uint64_t registerBarSize;
    // The GPU a board carries unless a test names another.
    std::uint16_t deviceId;
    // The reference clock of the board's video BIOS image (10 kHz units).
    std::uint16_t referenceClock;
    // The model takes the function's ids for its configuration mirror ("config_mirror").
    bool configMirror = true;
    // A part of the family that reads no ROM device: its image lies in the C000 shadow.
    std::uint16_t integratedDeviceId = 0;
};

// A video BIOS image description for the device with the reference clock (10 kHz units, 0:
// none).
nlohmann::json VideoBiosImage(std::uint16_t deviceId, std::uint16_t referenceClock);
// The image with an OEM information table of the given records (table size from its bytes).
nlohmann::json WithOEMTable(nlohmann::json image, const std::vector<std::uint8_t>& table);

// Installs the machine and runs PRAVIK_Initialize; the first device's handle, 0 when
// initialisation found none.
DeviceHandle StartMachine(const nlohmann::json& machine, std::uint32_t configureFlags = 0);
// PRAVIK_Initialize on the installed machine; the first device's handle, 0 when it found none.
DeviceHandle InitializeToFirstDevice();

struct GpuBoard {
    // The board of the device with the family's video BIOS image.
    GpuBoard(const FamilyLayout& layout, std::uint16_t gpu);

    // The machine file of the board.
    nlohmann::json Machine() const;
    // StartMachine of the board's machine with its configure flags.
    DeviceHandle Start() const;

    FamilyLayout family;
    std::uint16_t deviceId;
    // {dword index: value} the registers hold at start.
    nlohmann::json registers = nlohmann::json::object();
    // Further parameters of the register model ("clocks_mhz", "scratch_misreads", ...).
    nlohmann::json block = nlohmann::json::object();
    // The display I2C lines, as the GPU register file takes them.
    nlohmann::json i2c = nlohmann::json::object();
    // The video BIOS image description; none: the ROM reads all ones.
    std::optional<nlohmann::json> image;
    // Where the image lies: the expansion ROM, or the C000 shadow for an integrated part.
    std::uint64_t imageBase;
    // Process-wide flags of PRAVIK_Configure set before the library starts.
    std::uint32_t configureFlags = 0;
    // An I/O BAR 1 (index/data pair at 0/4, the first registers mirrored) at kBoardIoBar.
    bool ioBar = false;
    // {configuration byte offset: dword} the GPU's function holds at start.
    std::map<std::uint16_t, std::uint32_t> config;
    // Configuration byte offsets of dwords that drop writes.
    std::vector<std::uint16_t> readOnlyConfig;
    // The capability lists of the GPU's function and of the root port above it.
    std::vector<sim::PciCapability> gpuCapabilities;
    std::vector<sim::PciCapability> portCapabilities;
    // false: the root port leads to another bus, so the GPU has no parent in the tree.
    bool behindPort = true;
    // A second function of the GPU (its audio function, 1:0.1) with these capabilities.
    std::optional<std::vector<sim::PciCapability>> audioFunction;
    // Further sections of the machine file ("display_driver", ...).
    nlohmann::json machineSections = nlohmann::json::object();
    // The host bridge's configuration model ({"model": ..., "params": ...}); none by default.
    std::optional<nlohmann::json> hostBridge;
};

// A board of the family whose register BAR is served by Model and whose GPU the library builds
// as Gpu.
template <typename Model, typename Gpu, const FamilyLayout& kLayout>
struct FamilyBoard : GpuBoard {
    explicit FamilyBoard(std::uint16_t gpu = kLayout.deviceId) : GpuBoard(kLayout, gpu) {}

    // The image description of the device with the family's reference clock by default.
    static nlohmann::json Image(std::uint16_t deviceId,
                                std::uint16_t referenceClock = kLayout.referenceClock)
    {
        return VideoBiosImage(deviceId, referenceClock);
    }

    // The library's device 0 of the started board.
    static Gpu& Device()
    {
        auto* device = dynamic_cast<Gpu*>(CTool::Instance().GetDevice(0));
        if (device == nullptr) {
            throw std::logic_error(std::string("device 0 is not the GPU of a ") + kLayout.model +
                                   " board");
        }
        return *device;
    }

    // The register model of the started board.
    static Model& Registers()
    {
        Model* model = sim::FindModel<Model>(*sim::ActiveMachine(), kBoardRegisterBar);
        if (model == nullptr) {
            throw std::logic_error(std::string("no ") + kLayout.model + " at the register BAR");
        }
        return *model;
    }
};

// A board of a discrete chip as its family's tests start it: with its I/O BAR (index/data at
// 0/4) and the link word 0x1234 in configuration offset 0x68.
template <typename Board>
Board DiscreteChipBoard(std::uint16_t deviceId)
{
    Board board(deviceId);
    board.ioBar = true;
    board.config = {{0x68, 0x1234}};
    return board;
}

}  // namespace pravik::test
