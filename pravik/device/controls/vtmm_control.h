#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// The VTMM measurement chip on one of the device's display I2C lines, at address byte 0x40:
// a two-register calibration, two states and two 12-bit measurement channels. Every access
// selects the line through the I2C control's debug list, so it need not be a board line.
class CVTMMControl : public CDeviceControl {
public:
    // The line code of no line: every access fails until a line is set.
    static constexpr std::uint32_t kNoLine = 255;

    using CDeviceControl::CDeviceControl;

    // Stores the line code unchecked; always true.
    bool SetI2CLine(std::uint32_t line);
    // Calibrates, then puts the chip in mode 0 or 1. False when the calibration or the mode
    // write fails.
    bool Control(std::uint32_t mode);
    // Register 2 reads 0xFF.
    bool IsPresent();
    // Register 2 can be read.
    bool CanRead();
    // value = raw x 0.25 x (1 + gain / 100) + 512 + offset; 0.0 and false when a transfer fails.
    bool ReadChannel0(double* value);
    bool ReadChannel1(double* value);

    bool ReadRegisters(std::uint8_t reg, std::uint8_t* buffer, std::uint16_t count);
    bool WriteRegister(std::uint8_t reg, std::uint8_t value);
    bool Calibrate();

private:
    bool ReadChannel(std::uint8_t control, double* value);
    // The high (bits 3-0) and low bytes at registers 1 and 0.
    bool ReadPair(std::uint8_t* high, std::uint8_t* low);

    std::uint32_t m_nLine = kNoLine;
    std::int32_t m_nMode = -1;
    bool m_bInitialized = false;
    // Gain correction in percent and offset added to every reading, from the calibration.
    double m_fGain = 0.0;
    double m_fOffset = 0.0;
};
