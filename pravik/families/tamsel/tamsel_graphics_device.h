#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "pravik/families/shared/device/timestamp_gpu_device.h"

// The device object of a Tamsel-family GPU (device ids 0x6880-0x68FF: Orlin, Pashel, Kettar,
// Vimble). Initialize tests the register aperture, refuses a device in the ultra-low-power
// state unless the caller allowed it, reads the video BIOS, fixes the reference clock and
// builds the device's controls in a fixed order, each in its own guarded block. Delays run on
// the GPU's own clock counter.
class CTamselGraphicsDevice : public CTimestampGpuDevice {
public:
    static constexpr std::uint32_t kScratchRegister = 6219;

    CTamselGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                          std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                          std::uint32_t memoryApertureHigh, std::uint16_t ioBase);

    // Hold bit 2 of register 420 clear from the one to the other.
    virtual void EnterInitialization();
    virtual void LeaveInitialization();
    bool Initialize() override;
    // Stop the running display controllers and restart what was stopped.
    void DisableDisplays() override;
    void EnableDisplays() override;
    // 1 to 3 by the chip revision, or all ones.
    std::uint32_t GetASICRevisionId() override;

protected:
    // The counter's value against the calibration clock 0 measured last.
    std::uint32_t MeasureClock(std::uint32_t clockId) override;

private:
    // The display controllers DisableDisplays stopped and the values it replaced.
    struct DisplayDisableState {
        std::array<bool, 6> controllerRunning{};
        bool lineBufferBitsSet = false;
        std::uint32_t lineBufferBits = 0;
        std::uint32_t savedRegister2091 = 0;
    };

    bool InitializeDevice();
    void BuildControls();
    void BuildI2CControl();
    void BuildBacoControl();
    void BuildWattmodeControl();
    void BuildDriverControls();
    void BuildVoltageControls();
    void BuildClockControl();
    void BuildCurrentControl();
    std::unique_ptr<CCurrentControl> SupportedCurrentControl();
    std::unique_ptr<CCurrentControl> ChipCurrentControl();
    void BuildEDCControl();
    void FinishInitialization();

    std::uint32_t m_SavedBit = 0;
    DisplayDisableState m_DisplayState;
};
