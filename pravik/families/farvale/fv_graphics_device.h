#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "pravik/families/shared/device/timestamp_gpu_device.h"

// The device object of a Farvale-family GPU (device ids 0x6700-0x677F and 0x6840-0x685F:
// Morvane, Quist, Felvo, Nambre, Saquel). It keeps the Sorlen generation's registers: the ROM
// read and post, the delay on the GPU timestamp and the clock counters. Initialize tests the
// register aperture, refuses a device in the ultra-low-power state unless the caller allowed it,
// reads the video BIOS and posts the chip; the controls are built by their getters on first use.
class CFVGraphicsDevice : public CTimestampGpuDevice {
public:
    // The mode scratch register, also the target of the aperture test's patterns.
    static constexpr std::uint32_t kScratchRegister = 0x184B;
    static constexpr std::uint32_t kDisplayControllerCount = 6;

    CFVGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                      std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                      std::uint32_t memoryApertureHigh, std::uint16_t ioBase);

    bool Initialize() override;
    // Taken from the video BIOS image on first use, 100 MHz with an Error line without one.
    std::uint32_t GetReferenceClock() override;
    // Blank the enabled display controllers, and restart them 2 s apart with their blanking
    // given back.
    bool StopDisplayControllers() override;
    bool RestoreDisplayControllers() override;
    // Nothing to do on this family.
    void DisableDisplays() override {}
    void EnableDisplays() override {}
    // Register 0xFD5 of counter 13 against the reference clock.
    std::uint32_t GetMeasuredClock() override;
    // 1 to 3 by bits 29:28 of register 0x4C, -1 for 3.
    std::uint32_t GetASICRevisionId() override;
    // The low byte of the SMC's message register is 'Q'.
    bool GetDeviceStatusFlag(bool* flag) override;
    // Bit 6 of the BACO control register on Felvo, Nambre and Saquel; false on the others.
    bool IsInBaco(bool* inBaco) override;
    // The status counters' ratio while bit 16 of 0x19A says it is valid, else the last one.
    bool GetDeviceStatusValue(double* value) override;

    // The control getters: each builds its control on the first call, logging its banner, and
    // gives the same control (or null) on every later call without a line.
    CClockControl* GetClockControl() override;
    // The driver's clock and voltage controls, where the display driver runs the power states.
    CClockControl* GetWattmodeClockControl() override;
    // The board's regulator when it answers; a plain control when probing it throws.
    CVoltageControl* GetVoltageControl() override;
    CThermalControl* GetThermalControl() override;
    // The current sensor of the board's code and chip group (below).
    CCurrentControl* GetCurrentControl() override;
    CQVXPLLControl* GetQVXPLLControl() override;
    CDisplayControl* GetDisplayControl() override;
    CQVXControl* GetQVXControl() override;
    // The video BIOS VID pins, when the image describes them.
    CVoltageControl* GetVIDVoltageControl() override;
    CDCCounterControl* GetDCCounterControl() override;
    CSIDControl* GetSIDControl() override;
    CEfuseControl* GetEfuseControl() override;
    CHWIDControl* GetHWIDControl() override;
    // Over the I2C control; none without one.
    CGenericI2CFlashControl* GetI2CFlashControl() override;
    CSMCControl* GetSMCControl() override;
    CWattmodeControl* GetWattmodeControl() override;
    // Probes lines 9, 6 and 8 (Nambre 9 and 8) of 9, 1-6 and 8.
    CI2CControl* GetI2CControl() override;
    // Kept only on a board that can enter BACO.
    CBacoControl* GetBacoControl() override;
    // Morvane devices only.
    CROCaptureControl* GetROCaptureControl() override;
    // Morvane chips reset their graphics engine the Morvane way, the others the Tamsel way.
    CResetControl* GetResetControl() override;
    CClockObservationControl* GetClockObservationControl() override;
    CPCIEControl* GetPCIEControl() override;
    // Four tiles on Morvane and Quist, two on Felvo and Saquel, one on Nambre.
    CEDCControl* GetEDCControl() override;
    CMcControl* GetMCControl() override;

protected:
    // The counter's value against the PCIe reference clock measured last.
    std::uint32_t MeasureClock(std::uint32_t clockId) override;

private:
    bool InitializeDevice();
    // The first current sensor of the board's candidates that answers; null for none.
    std::unique_ptr<CCurrentControl> SupportedCurrentControl();
    // The board code: the first four characters of the board name, "UNKNOWN" without one.
    std::string BoardCode();
    void ReadLeakage();

    std::uint32_t m_displayControllers = kDisplayControllerCount;
    std::array<std::uint32_t, kDisplayControllerCount> m_savedBlanking{};
};
