#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "pravik/families/shared/sorlen_generation_device.h"

// The device object of a Farvale-family GPU (device ids 0x6700-0x677F and 0x6840-0x685F:
// Morvane, Quist, Felvo, Nambre, Saquel). It keeps the Sorlen generation's registers: the ROM
// read and post, the delay on the GPU timestamp and the clock counters. Initialize tests the
// register aperture, refuses a device in the ultra-low-power state unless the caller allowed it,
// reads the video BIOS and posts the chip; the controls are built by their getters on first use.
class CFVGraphicsDevice : public CSorlenGenerationDevice {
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
    CI2CControl* GetI2CControl() override;
    CSMCControl* GetSMCControl() override;
    CMcControl* GetMCControl() override;

protected:
    // The counter's value against the PCIe reference clock measured last.
    std::uint32_t MeasureClock(std::uint32_t clockId) override;

private:
    bool InitializeDevice();

    void ReadLeakage();

    std::uint32_t m_displayControllers = kDisplayControllerCount;
    std::array<std::uint32_t, kDisplayControllerCount> m_savedBlanking{};
};
