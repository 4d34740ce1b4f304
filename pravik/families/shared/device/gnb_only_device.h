#pragma once

#include <cstdint>

#include "pravik/device/graphics_device.h"

// The graphics north bridge of an APU whose graphics function is not on the bus (Device the
// family's device): no video BIOS to read, registers reached one at a time through the SMU,
// the engine always idle, and no power-state, video-decoder, reset or display-counter control.
template <class Device>
class CGNBOnlyDevice : public Device {
public:
    using Device::Device;

    CWattmodeControl* GetWattmodeControl() override { return nullptr; }
    CQVXControl* GetQVXControl() override { return nullptr; }
    CResetControl* GetResetControl() override { return nullptr; }
    CDCCounterControl* GetDCCounterControl() override { return nullptr; }
    std::uint32_t MMRegReadMany(std::uint32_t, std::uint32_t*, std::uint32_t) override { return 0; }
    bool ReadROM(std::uint8_t /*sources*/, std::uint32_t /*flags*/) override { return false; }
    bool IsGUIIdle() override { return true; }
    bool IsGNBOnly() override { return true; }
};
