#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pravik/device/controls/device_control.h"

// Hardware identification of a device: the video BIOS part number and PCI data, shader and
// compute-unit counts, and the leakage values the family read.
class CHWIDControl : public CDeviceControl {
public:
    static constexpr std::uint32_t kRomPCIDataSize = 24;

    using CDeviceControl::CDeviceControl;

    // The image's part number in lower case, without terminating zero, when it fits in size.
    virtual bool GetBiosPN(char* buffer, std::uint32_t size);
    // The image's PCI data structure: its first size (at most 24) bytes as a C string, zero-filled
    // to those bytes (nothing past them written), and the vendor and device ids it names.
    virtual bool GetROMInfo(char* buffer, std::uint32_t size, std::uint16_t* vendorId,
                            std::uint16_t* deviceId);
    virtual bool GetShaderConfig(char* text, std::uint32_t size) = 0;
    virtual bool GetSIMDConfig(char* text, std::uint32_t size) = 0;
    virtual bool GetSIMDCount(std::uint32_t* count) = 0;
    virtual bool GetStreamProcessorCount(std::uint32_t* count) = 0;
    virtual bool GetCUCount(std::uint32_t* count) = 0;
    virtual bool GetCUConfig(char* text, std::uint32_t size) = 0;
    virtual bool GetHWConfigRegister(std::uint32_t* value);
    virtual bool GetLeakageID(std::uint32_t* id);
    virtual bool GetLeakageCurrentValue(float* value);
    // The ASIC leakage id the family read; false in the base.
    virtual bool GetLeakageIDValue(float* value);

protected:
    // Copies the text with its terminator when the buffer holds both; false otherwise.
    static bool CopyWholeText(const std::string& text, char* buffer, std::uint32_t size);

    std::array<std::uint8_t, kRomPCIDataSize> m_RomPCIData{};
};
