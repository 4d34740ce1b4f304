#pragma once

#include <cstdint>

class CGraphicsDevice;

// Where a GPU's own fan controller and temperature capture sit: dword indices of the register
// space, or addresses of the SMC's space.
struct TSSFanRegisters {
    std::uint32_t duty;      // 7:0 duty
    std::uint32_t scale;     // 7:0 full-scale duty, 15:8 minimum duty
    std::uint32_t control;   // 13:11 fan mode (1 manual)
    std::uint32_t edges;     // 2:0 tachometer edges per revolution minus 1
    std::uint32_t period;    // tachometer period in XCLK cycles, 0 without a tachometer
    std::uint32_t capture;   // bit 9 restarts the temperature capture
    std::uint32_t captured;  // the highest and lowest captured temperatures in half degrees
    std::uint32_t capturedMask;
    bool inSmcSpace = false;
    unsigned highestShift = 16;
    unsigned lowestShift = 0;
};

// The fan controller and temperature capture of the GPU's thermal block (the "TSS" path): the
// duty in percent of the full scale, the manual mode that switches the SMC firmware's fan
// control off and back on, the tachometer, and the captured minimum and maximum. The messages
// name the family's thermal control.
class CTSSFanControl {
public:
    CTSSFanControl(CGraphicsDevice* device, const TSSFanRegisters& registers,
                   const char* className);

    std::uint32_t Mode() const;
    bool HasTachometer() const;
    // A stopped fan or a clock too fast for the tachometer's scale reads 0.
    std::uint32_t RPMs(std::uint32_t xclk) const;
    // Manual mode saves the controller's mode and sets it to manual; leaving it restores the
    // saved mode. The firmware's fan control follows when it is in use.
    void SetManual(bool manual, bool firmwareFanControl);
    // Rounded up; a full scale of 0 reads 0 (but for a duty of 0), at most 100.
    std::uint32_t SpeedSetting() const;
    // Above 100 counts as 100; never below the floor of the minimum duty or a fifth of the scale.
    void SetSpeedSetting(std::uint32_t percent);
    std::uint32_t EdgesPerRevolution() const;
    void SetEdgesPerRevolution(std::uint32_t edges);
    void RestartCapture();
    double CapturedHighest() const;
    double CapturedLowest() const;

private:
    void SwitchFirmwareFanControl(bool on);
    std::uint32_t Read(std::uint32_t reg) const;
    void Write(std::uint32_t reg, std::uint32_t value) const;

    CGraphicsDevice* m_device;
    TSSFanRegisters m_registers;
    const char* m_className;
    std::uint32_t m_savedFanMode = 0;
};
