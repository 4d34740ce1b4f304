#pragma once

#include <cstdint>

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/clocks/rlc_gpu_clock.h"

// What the APU devices after the Calvik generation (Moxen, Tezlin, Yarrel) answer alike on the
// Calvik device (Base): their controls go with the device, they stop no displays and test no MC
// idle, they have no interrupt, BACO or device status flag, counter 13 gives the measured clock,
// and the RCU, NBMISC and TCC spaces are gone (the interface's std::logic_error).
template <class Base>
class CSmuApuDevice : public Base {
public:
    using Base::Base;

    void DeleteControls() override {}
    bool IsDuomarSecondary() override { return false; }
    void DisableDisplays() override {}
    void EnableDisplays() override {}
    bool CheckMCIdle() override { return true; }
    bool GetISRNumber(std::uint32_t* /*first*/, std::uint32_t* /*second*/) override
    {
        return false;
    }
    bool GetDeviceStatusFlag(bool* /*flag*/) override { return false; }
    bool IsInBaco(bool* /*inBaco*/) override { return false; }
    bool GetDeviceStatusValue(double* /*value*/) override { return false; }
    bool EnsureMCUcodeLoaded() override { return false; }
    // Counter 13 through 0x3101/0x3102 against the reference clock.
    std::uint32_t GetMeasuredClock() override { return pravik::MeasureCounter13Clock(*this); }

    std::uint32_t ReadRCUIND32(std::uint32_t offset) override
    {
        return CGraphicsDevice::ReadRCUIND32(offset);
    }
    void WriteRCUIND32(std::uint32_t offset, std::uint32_t value) override
    {
        CGraphicsDevice::WriteRCUIND32(offset, value);
    }
    std::uint32_t ReadNBMISC32(std::uint32_t index) override
    {
        return CGraphicsDevice::ReadNBMISC32(index);
    }
    void WriteNBMISC32(std::uint32_t index, std::uint32_t value) override
    {
        CGraphicsDevice::WriteNBMISC32(index, value);
    }
    std::uint32_t ReadTCC32(std::uint32_t offset) override
    {
        return CGraphicsDevice::ReadTCC32(offset);
    }
    void WriteTCC32(std::uint32_t offset, std::uint32_t value) override
    {
        CGraphicsDevice::WriteTCC32(offset, value);
    }
};
