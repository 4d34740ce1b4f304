#pragma once

#include <cstdint>
#include <memory>

#include "pravik/families/shared/device/discrete_gpu_device.h"

// The device object of a Varrow-family GPU (device ids 0x6640-0x665F). Initialize tests the
// register aperture, refuses a device in the ultra-low-power state unless the caller allowed it
// and posts the chip; the video BIOS is read on first use, through the expansion-ROM window or
// the SMC's ROM_INDEX/ROM_DATA pair. The SMC's registers are reached through 0x82/0x83, the
// PCIe port's through 0xE/0xF; the delay and the reference clock's fallback run on the GPU's own
// counters. The controls are built by their getters on first use.
class CVarrowGraphicsDevice : public CDiscreteGpuDevice {
public:
    // The mode scratch register, also the target of the aperture test's patterns.
    static constexpr std::uint32_t kScratchRegister = 0x184B;
    // Counter 1 of the clock observation control is the crystal.
    static constexpr std::uint16_t kCrystalCounter = 1;

    CVarrowGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                          std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                          std::uint32_t memoryApertureHigh, std::uint16_t ioBase);

    // Once successful, later calls return true at once.
    bool Initialize() override;
    // The firmware information's clock, else the crystal counter's, else 1 with an Error line;
    // searched on the first call only.
    std::uint32_t GetReferenceClock() override;
    // Posts the chip through the video BIOS when SMC 0xC0500140 bit 3 says it is not.
    bool PostASICIfNeeded() override;
    // Busy-waits on the GPU clock counter; gives up with an Error line when it stands still.
    void MicroSecondDelay(std::uint32_t microseconds) override;
    bool IsDuomarSecondary() override { return false; }
    std::uint32_t ReadPCIEReg32(std::uint32_t index) override;
    void WritePCIEReg32(std::uint32_t index, std::uint32_t value) override;
    // 64 KB through the expansion-ROM window beside a register BAR below 4 GB, else (or when
    // that image does not validate) through ROM_INDEX/ROM_DATA.
    bool ReadVBIOSFromROM(std::uint32_t flags) override;
    // Nothing to do on this family.
    void DisableDisplays() override {}
    void EnableDisplays() override {}
    // Bits 12:9 of register 0x394 clear.
    bool CheckMCIdle() override;
    bool IsRealTimeClockSupported() override;
    // Leaf SCLK (counter 3) and twice core MCLK channel A (counter 15); false without the
    // clock observation control or when a measurement fails.
    bool GetRealTimeClockInfo(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                              std::uint32_t unused) override;
    // The clock observation control's counter name and measured clock.
    bool GetClockFromCounter(char* name, std::uint32_t counterId, std::uint32_t* clock) override;
    // Register 0x3102 of counter 13 against the reference clock.
    std::uint32_t GetMeasuredClock() override;
    // 4 and 5 for bits 31:28 of register 0x1559 holding 0 and 1; all ones otherwise.
    std::uint32_t GetASICRevisionId() override;
    bool GetISRNumber(std::uint32_t* first, std::uint32_t* second) override;
    bool IsInBaco(bool* inBaco) override;
    // Bit 0 of register 0x5288.
    bool GetACPStatus(std::uint8_t* status) override;
    // Needs the power-state control, which reads the SMC's DPM status word.
    bool GetDeviceStatusValue(double* value) override;
    std::uint32_t SMUINDConfigRegRead32(std::uint32_t reg) override;
    void SMUINDConfigRegWrite32(std::uint32_t reg, std::uint32_t value) override;
    // The chip has none of these spaces: an Error line, reads give 0.
    std::uint32_t ReadRCUIND32(std::uint32_t reg) override;
    void WriteRCUIND32(std::uint32_t reg, std::uint32_t value) override;
    std::uint32_t ReadNBMISC32(std::uint32_t reg) override;
    void WriteNBMISC32(std::uint32_t reg, std::uint32_t value) override;
    std::uint32_t ReadTCC32(std::uint32_t reg) override;
    void WriteTCC32(std::uint32_t reg, std::uint32_t value) override;

    // The control getters (varrow_graphics_device_getters.cpp): each builds its control on the
    // first call, logging its banner, and gives the same control (or null) on every later call
    // without a line.
    CClockControl* GetClockControl() override;
    // The board's SVI2 regulator, else its hardware regulator; none when neither answers.
    CVoltageControl* GetVoltageControl() override;
    // Where the display driver runs the power states.
    CVoltageControl* GetWattmodeVoltageControl() override;
    // Kept when the regulator supports current readings.
    CCurrentControl* GetCurrentControl() override;
    CDisplayControl* GetDisplayControl() override;
    CQVXControl* GetQVXControl() override;
    CQVNControl* GetQVNControl() override;
    // The SVI2 VID control, when it detects.
    CVoltageControl* GetVIDVoltageControl() override;
    CClockObservationControl* GetClockObservationControl() override;
    // Over the I2C control; none without one.
    CGenericI2CFlashControl* GetI2CFlashControl() override;
    // Lines 6 and 8 of 9, 1-6 and 8.
    CI2CControl* GetI2CControl() override;
    CSMCControl* GetSMCControl() override;
    // Any exception, not only the standard ones, leaves the device without the control.
    CWattmodeControl* GetWattmodeControl() override;
    CThermalControl* GetThermalControl() override;
    // CVarrowWattmodeClockControlWin where the driver's power-state control serves the device.
    CClockControl* GetWattmodeClockControl() override;
    // The identification, display-counter, PCIe, reset, SDMA and power-management controls
    // (varrow_graphics_device_diagnostic_getters.cpp).
    CEfuseControl* GetEfuseControl() override;
    CHWIDControl* GetHWIDControl() override;
    CSIDControl* GetSIDControl() override;
    CDCCounterControl* GetDCCounterControl() override;
    CPCIEControl* GetPCIEControl() override;
    CResetControl* GetResetControl() override;
    CSDMAControl* GetSDMAControl() override;
    CPowerManagementControl* GetPowerManagementControl() override;
    // CVarrowMcControl.
    CMcControl* GetMCControl() override;
    // On GDDR5 memory only.
    CEDCControl* GetEDCControl() override;

protected:
    // CVarrowWattmodeTable over the video BIOS's power-state table.
    std::unique_ptr<CWattmodeTable> BuildWattmodeTable(const std::uint8_t* image) override;

private:
    bool InitializeDevice();
    // The counter's value in 10 kHz units; none without the clock observation control or when
    // the measurement fails.
    bool MeasureCounter(std::uint16_t counter, std::uint32_t* clock);
    // 16 KB dwords through ROM_INDEX/ROM_DATA into the image, then validated.
    bool ReadVBIOSThroughRomIndex(std::uint32_t flags);
    // The register BAR is a 64-bit BAR placed above 4 GB, where the ROM window cannot follow.
    bool RegisterBarAbove4GB();
};
