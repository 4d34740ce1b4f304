// Feeds bytes as a device's video BIOS image (the rest of the 128 KB buffer filled with a
// byte of the input) and reads its part number and PCI data through the hardware-id control
// base with buffer sizes from the input.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "pravik/device/controls/hwid_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/platform/sim/sim_backend.h"

namespace {

class CFuzzGraphicsDevice : public CGraphicsDevice {
public:
    CFuzzGraphicsDevice() : CGraphicsDevice(0, 0, std::uint64_t{0}, 0, 0) {}

    bool Initialize() override { return true; }
    bool PostASICIfNeeded() override { return true; }
    void DisableDisplays() override {}
    void EnableDisplays() override {}

    void Load(const std::uint8_t* data, std::size_t size, std::uint8_t fill)
    {
        m_VBIOSImage.fill(fill);
        std::copy_n(data, std::min(size, m_VBIOSImage.size()), m_VBIOSImage.begin());
        m_bROMImageReadAttempted = true;
        m_bROMImageValid = true;
    }
};

class CFuzzHWIDControl : public CHWIDControl {
public:
    using CHWIDControl::CHWIDControl;

    bool GetShaderConfig(char*, std::uint32_t) override { return false; }
    bool GetSIMDConfig(char*, std::uint32_t) override { return false; }
    bool GetSIMDCount(std::uint32_t*) override { return false; }
    bool GetStreamProcessorCount(std::uint32_t*) override { return false; }
    bool GetCUCount(std::uint32_t*) override { return false; }
    bool GetCUConfig(char*, std::uint32_t) override { return false; }
};

CFuzzGraphicsDevice& Device()
{
    static CFuzzGraphicsDevice* device = [] {
        if (!pravik::sim::InstallMachine(nlohmann::json::object())) {
            std::abort();
        }
        return new CFuzzGraphicsDevice;
    }();
    return *device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    CFuzzGraphicsDevice& device = Device();
    device.Load(data + 3, size - 3, data[0]);
    CFuzzHWIDControl control(&device);
    std::array<char, 64> buffer{};
    control.GetBiosPN(buffer.data(), data[1] % (buffer.size() + 1));
    std::uint16_t vendor = 0;
    std::uint16_t id = 0;
    control.GetROMInfo(buffer.data(), data[2] % (buffer.size() + 1), &vendor, &id);
    return 0;
}
