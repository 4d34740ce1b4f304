#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "pravik/board/regulators/i2c_voltage_control.h"

// A VT1165 (or VT1105M) controller. Its ADC setting, read once at construction, tells whether
// it runs from its four SVID registers (the GPU's VID inputs pick one; the driver writes all
// four) or from its DAC, which takes a code after the write protection is lifted and the
// reference is overridden, less the board's DAC offset. Codes are 12.5 mV steps from 0.45 V.
class CI2CVoltageControlVT1165 : public CI2CVoltageControl {
public:
    static constexpr std::uint32_t kSVIDMode = 3;
    static constexpr std::uint32_t kDACMode = 2;

    // Reads the ADC setting over the bus.
    CI2CVoltageControlVT1165(CI2CControl* i2c, std::uint32_t line, std::uint8_t address);

    bool SetVolt(double volts) override;
    bool GetVolt(double* volts) override;
    bool Detect() override;
    bool GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count) override;

    std::uint32_t Mode() const { return m_Mode; }

private:
    void GetADCSetting();
    void GetVIDTypeCode();
    bool GetSVIDIndex(std::uint32_t* index);
    bool GetSVIDVolt(std::uint32_t index, double* volts);
    bool SetSVIDVolt(std::uint32_t index, std::uint8_t code);
    bool SetDACVolt(double volts);
    bool GetDACVolt(double* volts);
    double DACCodeToVolt(std::uint8_t code) const;
    // The override register's bit 0, after a failed read none with the method's lines.
    std::optional<bool> ReadOverride(const char* method, std::ostream& stream);
    // The DAC code for volts over the board's offset; none when the chip cannot give it.
    std::optional<std::uint8_t> DACCodeOf(double volts) const;
    void LogDetail(std::ostream& stream, const char* method, std::uint8_t reg, I2CResult status,
                   std::uint8_t byte) const;

    std::uint32_t m_Mode = kSVIDMode;
    std::array<std::uint8_t, 5> m_ADCSetting{};
    VIDTable m_DACOffsets;
};
