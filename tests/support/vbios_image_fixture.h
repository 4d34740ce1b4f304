#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/graphics_device.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"

namespace pravik::test {

// The display function of the image tests: bus 1, devfn 0 (bus/device code 0x0100, the
// builder's default), a device id that no family serves, registers at kImageRegisterBase.
inline constexpr std::uint16_t kImageDeviceId = 0x0FE8;
inline constexpr std::uint64_t kImageRegisterBase = 0xC0000000;
inline constexpr std::uint32_t kExpansionRomBase = 0xE0000000;
inline constexpr std::uint32_t kInitialCommand = 0x00100002;

// What the simulated machine holds besides the display function.
struct ImageMachine {
    std::optional<std::vector<std::uint8_t>> shadow;        // the copy at 0xC0000
    std::optional<std::vector<std::uint8_t>> expansionRom;  // behind configuration dword 0x30
    std::uint32_t otherDisplays = 0;  // display functions of another maker beside it
    std::optional<nlohmann::json> acpi;  // the machine file's "acpi" section
};

// Installs the machine (trace in sim.trace, log at full verbosity) and runs the device
// discovery once, so that the library knows the number of display functions.
void InstallImageMachine(const ImageMachine& machine);

// A device of the image tests, built directly on the display function.
class CImageTestDevice : public CGraphicsDevice {
public:
    CImageTestDevice();

    // The image and reference-clock steps, as a family's initialisation runs them.
    bool Initialize() override;
    bool PostASICIfNeeded() override;
    void DisableDisplays() override {}
    void EnableDisplays() override {}
    // The whole 128 KB expansion ROM; without one the base's answer.
    bool ReadVBIOSFromROM(std::uint32_t flags) override;

    std::uint32_t Status() { return GetDeviceInitializationStatus(&m_status); }
    // The image size the last validation left, without reading anything.
    std::uint32_t ImageSize() const { return m_ImageSize; }

private:
    std::uint32_t m_status = 0;
};

// A builder for the test device's id.
sim::VbiosImageBuilder ImageBuilder();
// Sets the checksum byte so that the bytes the image declares sum to 0.
void FixChecksum(std::vector<std::uint8_t>& image);
void WriteBytesFile(const std::string& name, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytesFile(const std::string& name);

}  // namespace pravik::test
