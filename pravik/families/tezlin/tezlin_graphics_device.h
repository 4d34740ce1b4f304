#pragma once

#include <cstdint>
#include <memory>

#include "pravik/families/moxen/moxen_graphics_device.h"

// The device object of a Tezlin APU's graphics, the fourth APU generation: a Moxen device with a
// fixed 100 MHz reference clock whose SMU accesses through the SMC_IND1 pair (MM 0x82/0x83) each
// hold the cross-process lock 0, and whose SMU BIOS service with an argument holds lock 2 for
// the whole request. The RCU, NBMISC and TCC interface calls throw std::logic_error.
class CTezlinGraphicsDevice : public CMoxenGraphicsDevice {
public:
    CTezlinGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                          std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                          std::uint32_t memoryApertureHigh, std::uint16_t ioBase);

    bool Initialize() override;
    // 100 MHz, logged on the first call.
    std::uint32_t GetReferenceClock() override;
    // Ends early with an Error line when the counter stands still.
    void MicroSecondDelay(std::uint32_t microseconds) override;

    // Under lock 0; std::runtime_error, with no access, when the lock is not taken.
    std::uint32_t SMUINDConfigRegRead32(std::uint32_t offset) override;
    void SMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value) override;
    // Under lock 2: waits for ready (0xC2100004 bit 1), writes the argument to 0xC210003C,
    // inverts bit 0 of 0xC2100000 with the index in bits 16:1, then waits for done (bit 0) and
    // ready. False when the lock is not taken or a wait ends unanswered.
    using CMoxenGraphicsDevice::SMU_BIOS_ServiceRequest;
    bool SMU_BIOS_ServiceRequest(std::uint32_t serviceIndex, std::uint32_t argument) override;
    bool SMU_DRIVER_ServiceRequest(std::uint32_t serviceIndex) override;

    // The video BIOS image's power-state table with the device's voltage control, its VDDC
    // list given to the device; built once, null when it does not initialise.
    CWattmodeTable* GetWattmodeTable() override;
    // The measurements of the clock observation control: SCLK (11) and LCLK (0); false when
    // either fails.
    bool IsRealTimeClockSupported() override;
    bool GetRealTimeClockInfo(std::uint32_t* engineClock, std::uint32_t* linkClock,
                              std::uint32_t unused) override;
    // The counter's padded name (28 bytes with its terminator) and its measured clock.
    bool GetClockFromCounter(char* name, std::uint32_t counterId, std::uint32_t* clock) override;
    // Bits 31:8 of SMU 0x3F918 while the SMC runs.
    bool GetDeviceStatusValue(double* value) override;

    // The APU has neither: null, without a log line.
    CBoardIDControl* GetBoardIDControl() override { return nullptr; }
    CVTMMControl* GetVTMMControl() override { return nullptr; }
    // The control getters (tezlin_graphics_device_getters.cpp).
    CClockObservationControl* GetClockObservationControl() override;
    CSMCControl* GetSMCControl() override;
    CClockControl* GetClockControl() override;
    CVoltageControl* GetVoltageControl() override;
    CThermalControl* GetThermalControl() override;
    CEfuseControl* GetEfuseControl() override;
    CDCCounterControl* GetDCCounterControl() override;
    CHWIDControl* GetHWIDControl() override;
    CQVXControl* GetQVXControl() override;
    CQVNControl* GetQVNControl() override;
    // CGlentMcControl with the Tezlin layout.
    CMcControl* GetMCControl() override;
    CResetControl* GetResetControl() override;
    CSDMAControl* GetSDMAControl() override;
    CPowerManagementControl* GetPowerManagementControl() override;
    CGNBDPMControl* GetGNBDPMControl() override;
    // Built only when the display driver runs the power states; null otherwise.
    CClockControl* GetWattmodeClockControl() override;
    // The Glent device's: a CTezlinWattmodeControl, inside a CGlentWattmodeControlWin32 when the
    // display driver runs the power states.
    CWattmodeControl* GetWattmodeControl() override
    {
        return CGlentGraphicsDevice::GetWattmodeControl();
    }

protected:
    // CTezlinWattmodeControl.
    std::unique_ptr<CWattmodeControl> NewWattmodeControl() override;
};
