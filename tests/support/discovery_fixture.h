#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/graphics_device.h"
#include "pravik/platform/sim/pci_config_builder.h"

namespace pravik::test {

// Device ids of the test family; each scripts one outcome of the device's initialisation.
inline constexpr std::uint16_t kWorkingId = 0x0FF0;
inline constexpr std::uint16_t kFailingId = 0x0FF1;    // Initialize returns false
inline constexpr std::uint16_t kThrowingId = 0x0FF2;   // Initialize throws std::runtime_error
inline constexpr std::uint16_t kULPSId = 0x0FF3;       // refused in the ultra-low-power state
inline constexpr std::uint16_t kUnbuildableId = 0x0FF4;  // constructor throws CToolException
inline constexpr std::uint16_t kImageFromFileId = 0x0FF5;  // its video BIOS came from a file

// What the test family's devices answer; a test sets it before it calls the exports.
struct TestFamilyScript {
    std::optional<bool> statusFlag;
    std::optional<double> statusValue;
    std::optional<bool> inBaco;           // a BACO control reporting this
    std::uint32_t scratchRegister = 0;    // dword index of the ASIC-init status register
    std::vector<std::uint16_t> initialized;  // ids of the devices whose Initialize ran
};
TestFamilyScript& Script();

// A device of the test family.
class CTestGraphicsDevice : public CGraphicsDevice {
public:
    CTestGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerLow,
                        std::uint32_t registerHigh, std::uint32_t memoryLow,
                        std::uint32_t memoryHigh, std::uint16_t ioBase);

    bool Initialize() override;
    bool PostASICIfNeeded() override { return true; }
    void DisableDisplays() override {}
    void EnableDisplays() override {}
    bool GetDeviceStatusFlag(bool* flag) override;
    bool GetDeviceStatusValue(double* value) override;
};

// Makes the machine the process's simulated machine, with the log streams at Debug level
// and without stamps.
void InstallMachine(const nlohmann::json& machine);
void InstallMachine(const std::vector<sim::PciFunctionBuilder>& functions);

// The lines of TOOL.LOG, and those of them that contain text.
std::vector<std::string> ToolLogLines();
std::vector<std::string> LogLinesWith(const std::string& text);

// A display function of the maker with a register BAR at 0x18 and a frame-buffer BAR.
sim::PciFunctionBuilder MakerDisplay(std::uint8_t bus, std::uint16_t deviceId);

}  // namespace pravik::test
