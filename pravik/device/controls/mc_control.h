#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// Memory-controller and memory-PHY tuning of a device.
class CMcControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    // Numbered queries and settings whose arguments the families define; false in the base.
    // Gddr5Functions command 17 writes the microcode version text (32 bytes) into text.
    virtual bool Gddr5Functions(std::uint32_t /*command*/, std::uint32_t* /*value*/, char* /*text*/)
    {
        return false;
    }
    virtual bool MiscFunctions(std::uint32_t /*command*/, std::uint32_t* /*value*/,
                               std::uint32_t* /*extra*/)
    {
        return false;
    }
};
