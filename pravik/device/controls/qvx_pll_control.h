#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// The video-decoder PLL of a device (frequencies in 10 kHz units); the device's video-encoder
// PLL is one too. For the decoder, the first clock is VCLK and the second DCLK.
class CQVXPLLControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    virtual bool GetUPLLVCO(std::uint32_t* vco) = 0;
    virtual bool SetUPLLVCO(std::uint32_t vco) = 0;
    virtual bool GetQVXCLK(std::uint32_t* vclk, std::uint32_t* dclk) = 0;
    // A target of 0 keeps that clock; mode 0, 1 or 2 says which deviation counts first.
    virtual bool SetClocks(std::uint32_t vclk, std::uint32_t* vclkReached, std::uint32_t dclk,
                           std::uint32_t* dclkReached, std::uint32_t mode) = 0;
    // Reads the PLL's dividers again; a non-zero flag also programs them into the chip.
    virtual bool UpdateUPLL(std::uint32_t updateAsic) = 0;
    virtual bool SetMaxVCO(std::uint32_t vco) = 0;
    virtual bool GetUPLLMaxVCO(std::uint32_t* vco) = 0;
    virtual bool SetQVXClockGating(std::uint32_t /*mode*/) { return false; }
    virtual bool GetQVXClockGating(std::uint32_t* /*mode*/) { return false; }
    virtual bool TurnOffUPLL() = 0;
    virtual bool QueryUPLLSpreadSpectrum() { return false; }
    // 1 enabled, 2 disabled, 0 unknown.
    virtual std::uint32_t GetUPLLSpreadSpectrumStatus() { return 0; }
    virtual bool SetUPLLSpreadSpectrumStatus(std::uint32_t /*status*/) { return false; }
    virtual bool SetUPLLSpreadSpectrum(std::uint32_t /*modulationKHz*/, double /*depthPercent*/)
    {
        return false;
    }
    virtual bool GetUPLLSpreadSpectrum(std::uint32_t* /*modulationKHz*/, double* /*depthPercent*/)
    {
        return false;
    }
};
