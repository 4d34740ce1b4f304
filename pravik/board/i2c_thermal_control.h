#pragma once

#include <cstdint>

#include "pravik/device/controls/thermal_control.h"

class CI2CControl;

// The board's remote temperature sensor and fan controller on one of the GPU's I2C lines: an
// LM63 (0x98), an LM64 (0x30 or 0x9C) or an EMC2103 (0x5C), found once by their manufacturer
// id. Temperatures in degrees Celsius, fan settings in percent of full duty.
class CI2CThermalControl : public CThermalControl {
public:
    explicit CI2CThermalControl(CGraphicsDevice* device);

    double GetRemoteTemperature() override;
    std::uint32_t GetRPMs() override;
    bool GetManualRPMControl() override;
    bool SetManualRPMControl(bool manual) override;
    std::uint32_t GetFanSpeedSetting() override;
    // A setting above 100 % is refused.
    bool SetFanSpeedSetting(std::uint32_t percent) override;

protected:
    // A sensor register read and write that report their statuses (Debug lines "ReadReg() ret
    // = " and "WriteReg() ret = "); the byte read is stored also after a failure.
    bool ReadReg(std::uint8_t reg, std::uint8_t* value);
    bool WriteReg(std::uint8_t reg, std::uint8_t value);

    // The last known manual state: read from the chip by GetManualRPMControl, written by the
    // LM6x switch.
    bool ManualRPMControl = false;

private:
    enum class Sensor { kNone, kLM6x, kEMC2103 };

    bool Probe(std::uint8_t address, std::uint32_t line);
    void AcceptLM6x();
    // The sensor register sequences without the statuses: a failed read leaves 0.
    std::uint8_t Read(std::uint8_t reg);
    void Write(std::uint8_t reg, std::uint8_t value);
    // A temperature byte, read again while it is 0xFF and the call's retries last.
    std::uint8_t ReadRetryingAllOnes(std::uint8_t reg, std::uint32_t* retries);
    std::uint8_t LM6xFullScale();
    // Read-modify-write of one EMC2103 register with a second write when the first did not
    // stick; the texts name the register in the Debug lines of a mismatch.
    void ChangeVerified(std::uint8_t reg, std::uint8_t mask, bool set, const char* failed,
                        const char* failedAgain);

    CI2CControl* m_pI2C;
    Sensor m_Sensor = Sensor::kNone;
    std::uint32_t m_I2CLine = 0;
    std::uint8_t m_SensorAddress = 0;
};
