#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "pravik/device/graphics_device.h"

class CGlentThermalControl;

// The device object of a Glent or Hobrin APU's graphics. Besides its register BAR it reaches
// the graphics north bridge through the host bridge: the NBMISC registers behind configuration
// dwords 0x60/0x64 of 0:0.0, the SMU configuration registers behind NBMISC 0x4D/0x4E and the
// SMU's BIOS services through them; the RCU registers lie behind MM 0x40/0x41. Initialize only
// tests the register aperture; the video BIOS and the reference clock come on first use.
class CGlentGraphicsDevice : public CGraphicsDevice {
public:
    // The scratch register of the aperture test, and the power-state control's mode register.
    static constexpr std::uint32_t kApertureScratch = 0x184A;
    static constexpr std::uint32_t kModeScratch = 0x184B;
    // The reference clock when the image gives 0 (100 MHz, 10 kHz units).
    static constexpr std::uint32_t kFallbackReferenceClock = 10000;

    CGlentGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                         std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                         std::uint32_t memoryApertureHigh, std::uint16_t ioBase);
    // Deletes the power-state control, then its table, before the other controls.
    ~CGlentGraphicsDevice() override;

    // Once successful, later calls return true at once.
    bool Initialize() override;
    // The scratch register's four patterns; its value is given back on every way out.
    bool TestRegAperture() override;
    // The firmware information's clock at +0x52, read once (std::runtime_error without that
    // table); 0 falls back to 100 MHz with an Error line.
    std::uint32_t GetReferenceClock() override;
    bool PostASICIfNeeded() override { return true; }
    bool IsRealTimeClockSupported() override { return true; }
    bool IsIntegratedGPU() override { return true; }
    // The APU has no PCIe indirect registers, no display stop and no MC idle test: Error lines.
    std::uint32_t ReadPCIEReg32(std::uint32_t index) override;
    void WritePCIEReg32(std::uint32_t index, std::uint32_t value);
    void DisableDisplays() override;
    void EnableDisplays() override;
    bool CheckMCIdle() override;
    // Without bit 8 of the validation flags.
    bool ReadVBIOSFromC000(std::uint32_t flags) override;
    // Bit 31 of 0x2004 clear.
    bool IsGUIIdle() override;
    // The measured engine clock (5) and link clock (4), in MHz.
    bool GetRealTimeClockInfo(std::uint32_t* engineClock, std::uint32_t* linkClock,
                              std::uint32_t unused) override;
    // Clock ids 0-5 of the test counter: the 17-character name and the clock in MHz.
    bool GetClockFromCounter(char* name, std::uint32_t counterId, std::uint32_t* clock) override;

    // The device model's SMU access: the family's.
    std::uint32_t SMUINDConfigRegRead32(std::uint32_t offset) override
    {
        return FamilySMUINDConfigRegRead32(offset);
    }
    void SMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value) override
    {
        FamilySMUINDConfigRegWrite32(offset, value);
    }
    void SMUINDConfigRegWrite16(std::uint32_t offset, std::uint32_t value);
    std::uint32_t ReadRCUIND32(std::uint32_t offset) override { return RCUINDRegRead32(offset); }
    void WriteRCUIND32(std::uint32_t offset, std::uint32_t value) override
    {
        RCUINDRegWrite32(offset, value);
    }
    std::uint32_t ReadNBMISC32(std::uint32_t index) override { return ReadNBMISC(index); }
    void WriteNBMISC32(std::uint32_t index, std::uint32_t value) override
    {
        WriteNBMISC(index, value);
    }

    // The family's SMU access, which later generations replace apart from the device model's:
    // the SMU configuration registers through NBMISC 0x4D/0x4E; every access inverts the
    // request toggle (bit 24) of the value read from 0x4D.
    virtual std::uint32_t FamilySMUINDConfigRegRead32(std::uint32_t offset);
    // Two 16-bit writes: the low half to the offset, the high half to the next.
    virtual void FamilySMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value);
    // Index 0x40 (bits 12:0), data 0x41.
    virtual std::uint32_t RCUINDRegRead32(std::uint32_t offset);
    virtual void RCUINDRegWrite32(std::uint32_t offset, std::uint32_t value);
    // Host-bridge configuration 0x60 (index bits 6:0, bit 7 for a write) and 0x64; a failed
    // access throws std::runtime_error.
    virtual std::uint32_t ReadNBMISC(std::uint32_t index);
    virtual void WriteNBMISC(std::uint32_t index, std::uint32_t value);
    // The SMU BIOS service: waits for ready (register 4 bit 2), requests the service in register
    // 3 (index in bits 10:3, bit 0), waits for done (bit 1) and ready again, then clears
    // register 3. False when a wait ends unanswered.
    using CGraphicsDevice::SMU_BIOS_ServiceRequest;
    virtual bool SMU_BIOS_ServiceRequest(std::uint32_t serviceIndex);
    virtual bool SMU_DRIVER_ServiceRequest(std::uint32_t serviceIndex);

    // The control getters (glent_graphics_device_getters.cpp): each builds its control on the
    // first call, logging its banner, and gives the same control (or null) on every later call.
    CClockControl* GetClockControl() override;
    // CGlentVoltageControl.
    CVoltageControl* GetVoltageControl() override;
    // CTamselResetControl.
    CResetControl* GetResetControl() override;
    // CGlentPowerManagementControl: the memory bus's register through the RCU pair.
    CPowerManagementControl* GetPowerManagementControl() override;
    // CHobrinThermalControl on a Hobrin chip, else CGlentThermalControl.
    CThermalControl* GetThermalControl() override;
    CDisplayControl* GetDisplayControl() override;
    CQVXControl* GetQVXControl() override;
    CDCCounterControl* GetDCCounterControl() override;
    // The TCC window of the thermal control GetThermalControl built; without one, the device
    // model's answer.
    std::uint32_t ReadTCC32(std::uint32_t offset) override;
    void WriteTCC32(std::uint32_t offset, std::uint32_t value) override;
    // The driver-backed engine clock, when the display driver runs the power states; else none.
    CClockControl* GetWattmodeClockControl() override;
    // CGlentGNBDPMControl.
    CGNBDPMControl* GetGNBDPMControl() override;
    // CGlentWattmodeTable of the video BIOS image, built once; its VDDC indices become the
    // device's VDDC list.
    CWattmodeTable* GetWattmodeTable() override;
    // CGlentWattmodeControl, inside CGlentWattmodeControlWin32 when the display driver runs
    // the power states.
    CWattmodeControl* GetWattmodeControl() override;
    // CGlentMcControl.
    CMcControl* GetMCControl() override;
    // The clock control's REFCLK as the reference clock; false while there is no clock control.
    virtual bool UpdateReferenceClock();

    // The test counter's count of the clock, as MHz against the reference clock.
    virtual std::uint32_t GetClockMeasured(std::uint32_t clockId);

protected:
    // Initialize's steps, its lines naming the class.
    bool InitializeAs(const char* className);
    // Initialize of a device without aperture: the 100 MHz reference clock stored and read
    // back under the log prefix, then the complete line; true on every call.
    bool InitializeWithoutAperture(const char* prefix, const char* completeLine);
    struct TestCount {
        std::uint32_t count;
        // The last value read from the counter register.
        std::uint32_t lastRaw;
    };
    // Runs the test counter on the clock until its count repeats.
    TestCount CountTestClock(std::uint32_t clockId, std::uint32_t reference);
    static std::uint32_t ClockOfCount(std::uint32_t reference, std::uint32_t count);
    // UpdateReferenceClock's steps, its lines naming the class.
    bool RefreshReferenceClock(const char* className);
    // The family's power-state control that GetWattmodeControl builds.
    virtual std::unique_ptr<CWattmodeControl> NewWattmodeControl();
    // The power-state table of the image that GetWattmodeTable builds: the image alone.
    virtual std::unique_ptr<CWattmodeTable> NewWattmodeTable(const std::uint8_t* image);

private:
    CGlentThermalControl* BuiltThermalControl() const;
    // Reads SMU register 4 until the bit is set: the last value read, none after the bound.
    std::optional<std::uint32_t> WaitForServiceStatus(std::uint32_t bit);
    void LogNbmiscWrite(std::uint32_t index, std::uint32_t value);
};
