#pragma once

#include <cstdint>

#include "pravik/families/calvik/calvik_graphics_device.h"
#include "pravik/families/shared/apu/smu_apu_device.h"

// The device object of a Moxen APU's graphics, the third APU generation: a thinner Calvik
// device. Its SMU lies behind the SMC index pair (MM 0x82 address, 0x83 data) without log
// lines, the SMU BIOS service uses SMU 0xC2100000/0xC2100004 with its argument in 0xC210003C,
// and the microsecond delay counts RLC_GPU_CLOCK_COUNT. It has the device model's video-BIOS
// clock and voltage controls and four controls of its own; every other kind answers null. The
// RCU, NBMISC and TCC interface calls throw std::logic_error.
class CMoxenGraphicsDevice : public CSmuApuDevice<CCalvikGraphicsDevice> {
public:
    CMoxenGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                         std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                         std::uint32_t memoryApertureHigh, std::uint16_t ioBase);

    // Ends early with an Error line when the counter stands still.
    void MicroSecondDelay(std::uint32_t microseconds) override;
    bool Initialize() override;

    // The control getters (moxen_graphics_device_getters.cpp).
    CClockControl* GetClockControl() override;
    CVoltageControl* GetVoltageControl() override;
    CThermalControl* GetThermalControl() override;
    CMcControl* GetMCControl() override;
    CDCCounterControl* GetDCCounterControl() override;
    CPowerManagementControl* GetPowerManagementControl() override;
    // The kinds this device never has: the stored pointer, always null.
    CVoltageControl* GetWattmodeVoltageControl() override
    {
        return CGraphicsDevice::GetWattmodeVoltageControl();
    }
    CCurrentControl* GetCurrentControl() override { return CGraphicsDevice::GetCurrentControl(); }
    CQVXPLLControl* GetQVXPLLControl() override { return CGraphicsDevice::GetQVXPLLControl(); }
    CWattmodeControl* GetWattmodeControl() override
    {
        return CGraphicsDevice::GetWattmodeControl();
    }
    CRomControl* GetRomControl() override { return CGraphicsDevice::GetRomControl(); }
    CPCIEControl* GetPCIEControl() override { return CGraphicsDevice::GetPCIEControl(); }
    CQVXControl* GetQVXControl() override { return CGraphicsDevice::GetQVXControl(); }
    CQVNControl* GetQVNControl() override { return CGraphicsDevice::GetQVNControl(); }
    CVoltageControl* GetVIDVoltageControl() override
    {
        return CGraphicsDevice::GetVIDVoltageControl();
    }
    CVIPControl* GetVIPControl() override { return CGraphicsDevice::GetVIPControl(); }
    CClockObservationControl* GetClockObservationControl() override
    {
        return CGraphicsDevice::GetClockObservationControl();
    }
    CResetControl* GetResetControl() override { return CGraphicsDevice::GetResetControl(); }
    CSIDControl* GetSIDControl() override { return CGraphicsDevice::GetSIDControl(); }
    CEDCControl* GetEDCControl() override { return CGraphicsDevice::GetEDCControl(); }
    CEfuseControl* GetEfuseControl() override { return CGraphicsDevice::GetEfuseControl(); }
    CHWIDControl* GetHWIDControl() override { return CGraphicsDevice::GetHWIDControl(); }
    CGenericI2CFlashControl* GetI2CFlashControl() override
    {
        return CGraphicsDevice::GetI2CFlashControl();
    }
    CSMCControl* GetSMCControl() override { return CGraphicsDevice::GetSMCControl(); }
    CI2CControl* GetI2CControl() override { return CGraphicsDevice::GetI2CControl(); }
    CBacoControl* GetBacoControl() override { return CGraphicsDevice::GetBacoControl(); }
    CGNBDPMControl* GetGNBDPMControl() override { return CGraphicsDevice::GetGNBDPMControl(); }
    CROCaptureControl* GetROCaptureControl() override
    {
        return CGraphicsDevice::GetROCaptureControl();
    }
    CWattmodeTable* GetWattmodeTable() override { return CGraphicsDevice::GetWattmodeTable(); }
    CQVXPLLControl* GetQVNPLLControl() override { return CGraphicsDevice::GetQVNPLLControl(); }

    bool IsRealTimeClockSupported() override { return false; }
    bool GetRealTimeClockInfo(std::uint32_t* /*engineClock*/, std::uint32_t* /*linkClock*/,
                              std::uint32_t /*unused*/) override
    {
        return false;
    }
    // Bit 0 of 0x5288.
    bool GetACPStatus(std::uint8_t* status) override;

    std::uint32_t SMUINDConfigRegRead32(std::uint32_t offset) override;
    void SMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value) override;
    // Waits for ready (0xC2100004 bit 1), clears the argument 0xC210003C, inverts bit 0 of
    // 0xC2100000 with the index in bits 16:1, then waits for done (bit 0) and ready. False when
    // a wait ends unanswered.
    bool SMU_BIOS_ServiceRequest(std::uint32_t serviceIndex) override;
    bool SMU_DRIVER_ServiceRequest(std::uint32_t serviceIndex) override;
};
