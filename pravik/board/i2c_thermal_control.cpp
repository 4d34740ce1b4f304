#include "pravik/board/i2c_thermal_control.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/i2c_control.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint8_t kLM63Address = 0x98;
constexpr std::uint8_t kEMC2103Address = 0x5C;
constexpr std::array<std::uint8_t, 4> kProbedAddresses = {kLM63Address, 0x30, 0x9C,
                                                          kEMC2103Address};

constexpr std::uint8_t kManufacturerIdRegister = 0xFE;
constexpr std::uint8_t kLM6xManufacturerId = 0x01;
constexpr std::uint8_t kEMC2103ManufacturerId = 0x5D;

// LM63 and LM64 registers.
constexpr std::uint8_t kLM6xTemperature = 0x01;
constexpr std::uint8_t kLM6xStatus = 0x02;
constexpr std::uint8_t kLM6xRemoteDiodeFault = 0x04;
constexpr std::uint8_t kLM6xTemperatureFraction = 0x10;
constexpr std::uint8_t kLM6xAlertMask = 0x30;
constexpr std::uint8_t kLM6xTachLow = 0x46;
constexpr std::uint8_t kLM6xTachHigh = 0x47;
constexpr std::uint8_t kLM6xConfiguration = 0x4A;
constexpr std::uint8_t kLM6xManual = 0x20;
constexpr std::uint8_t kLM6xLookupTableMode = 0x08;
constexpr std::uint8_t kLM6xDuty = 0x4C;
constexpr std::uint8_t kLM6xPwmFrequency = 0x4D;
constexpr std::uint32_t kLM6xTachClock = 5400000;

// EMC2103 registers.
constexpr std::uint8_t kEMCTemperature = 0x02;
constexpr std::uint8_t kEMCTemperatureFraction = 0x03;
constexpr std::uint8_t kEMCFanSetting = 0x40;
constexpr std::uint8_t kEMCFanConfiguration = 0x42;
constexpr std::uint8_t kEMCFanConfiguration2 = 0x43;
constexpr std::uint8_t kEMCTachHigh = 0x4E;
constexpr std::uint8_t kEMCTachLow = 0x4F;
constexpr std::uint8_t kEMCLookupTableConfiguration = 0x50;
constexpr std::uint8_t kEMCRpmControl = 0x80;
constexpr std::uint8_t kEMCLookupTableDisable = 0x20;
constexpr std::uint8_t kEMCRampControl = 0x40;
constexpr std::uint64_t kEMCTachClock = 3932160;

constexpr std::uint32_t kMaxTemperatureRetries = 10;
constexpr std::uint32_t kFullSetting = 100;

const char kClass[] = "CI2CThermalControl::";
const char kConstructor[] = "CI2CThermalControl::CI2CThermalControl() - ";
const char kSetManual[] = "CI2CThermalControl::SetManualRPMControl() - ";

const char* SensorName(std::uint8_t address)
{
    if (address == kLM63Address) {
        return "LM63";
    }
    return address == kEMC2103Address ? "EMC2103" : "LM64";
}

}  // namespace

CI2CThermalControl::CI2CThermalControl(CGraphicsDevice* device)
    : CThermalControl(device), m_pI2C(device->GetI2CControl())
{
    if (m_pI2C == nullptr) {
        return;
    }
    bool found = false;
    for (std::uint8_t address : kProbedAddresses) {
        for (std::uint32_t line : m_pI2C->GetI2CLines()) {
            if (!found) {
                found = Probe(address, line);
            }
        }
    }
    if (m_Sensor == Sensor::kLM6x) {
        AcceptLM6x();
    } else if (m_Sensor == Sensor::kEMC2103) {
        m_bThermalSensor = true;
        m_bThermalControlSupported = true;
    }
    if (m_bThermalControlSupported && CI2CThermalControl::GetRPMs() != 0) {
        m_bFanControlSupported = true;
        CI2CThermalControl::GetManualRPMControl();
    }
    Debug() << kConstructor << "ThermalControlSupported = " << m_bThermalControlSupported
            << std::endl;
    Debug() << kConstructor << "FanControlSupported = " << m_bFanControlSupported << std::endl;
}

bool CI2CThermalControl::Probe(std::uint8_t address, std::uint32_t line)
{
    Debug() << kConstructor << "Detecting " << SensorName(address) << " on DDC line " << line
            << std::endl;
    m_I2CLine = line;
    m_SensorAddress = address;
    const std::uint8_t id = Read(kManufacturerIdRegister);
    if (id == kLM6xManufacturerId) {
        m_Sensor = Sensor::kLM6x;
        m_bHasThermalDeviceType5 = true;
        if (address == kLM63Address) {
            Debug() << kConstructor << "Detected LM63 on DDC line  " << std::hex << line
                    << std::endl;
        } else if (address != kEMC2103Address) {
            m_bHasThermalDeviceType4 = true;
            Debug() << kConstructor << "Detected LM64 on DDC line  " << std::hex << line
                    << std::endl;
        }
        return true;
    }
    if (id == kEMC2103ManufacturerId) {
        m_Sensor = Sensor::kEMC2103;
        m_bHasThermalDeviceType6 = true;
        Debug() << kConstructor << "Detected EMC2103 on DDC line  " << std::hex << line
                << std::endl;
        return true;
    }
    Debug() << kConstructor << "Sensor NOT detected at DDC " << line << std::endl;
    return false;
}

void CI2CThermalControl::AcceptLM6x()
{
    if ((Read(kLM6xStatus) & kLM6xRemoteDiodeFault) != 0) {
        Warning() << kConstructor
                  << "LM6x detected, but could be missing connections to TDIODE on ASIC."
                  << std::endl;
        return;
    }
    m_bThermalSensor = true;
    m_bThermalControlSupported = true;
    std::array<std::uint8_t, 3> bytes = {m_SensorAddress, kLM6xAlertMask, 0x00};
    I2CResult status = 0;
    m_pI2C->SetData(static_cast<std::uint32_t>(bytes.size()), bytes.data(), kI2CWholeTransaction,
                    &status);
}

bool CI2CThermalControl::ReadReg(std::uint8_t reg, std::uint8_t* value)
{
    m_pI2C->SetDDCLine(m_I2CLine);
    std::array<std::uint8_t, 2> pointer = {m_SensorAddress, reg};
    I2CResult written = 0;
    I2CResult read = 0;
    I2CResult freed = 0;
    m_pI2C->SetData(static_cast<std::uint32_t>(pointer.size()), pointer.data(), kI2COpenTransaction,
                    &written);
    m_pI2C->GetData(m_SensorAddress | 1u, 1, value, kI2CWholeTransaction, &read);
    m_pI2C->FreeBus(&freed);
    const I2CResult status = written | read | freed;
    Debug() << kClass << "ReadReg() ret = " << status << std::endl;
    return status == 0;
}

bool CI2CThermalControl::WriteReg(std::uint8_t reg, std::uint8_t value)
{
    m_pI2C->SetDDCLine(m_I2CLine);
    std::array<std::uint8_t, 3> bytes = {m_SensorAddress, reg, value};
    I2CResult written = 0;
    I2CResult freed = 0;
    m_pI2C->SetData(static_cast<std::uint32_t>(bytes.size()), bytes.data(), kI2CWholeTransaction,
                    &written);
    m_pI2C->FreeBus(&freed);
    const I2CResult status = written | freed;
    Debug() << kClass << "WriteReg() ret = " << status << std::endl;
    return status == 0;
}

std::uint8_t CI2CThermalControl::Read(std::uint8_t reg)
{
    m_pI2C->SetDDCLine(m_I2CLine);
    std::array<std::uint8_t, 2> pointer = {m_SensorAddress, reg};
    std::uint8_t value = 0;
    I2CResult status = 0;
    m_pI2C->SetData(static_cast<std::uint32_t>(pointer.size()), pointer.data(), kI2COpenTransaction,
                    &status);
    m_pI2C->GetData(m_SensorAddress | 1u, 1, &value, kI2CWholeTransaction, &status);
    m_pI2C->FreeBus(&status);
    return value;
}

void CI2CThermalControl::Write(std::uint8_t reg, std::uint8_t value)
{
    m_pI2C->SetDDCLine(m_I2CLine);
    std::array<std::uint8_t, 3> bytes = {m_SensorAddress, reg, value};
    I2CResult status = 0;
    m_pI2C->SetData(static_cast<std::uint32_t>(bytes.size()), bytes.data(), kI2CWholeTransaction,
                    &status);
    m_pI2C->FreeBus(&status);
}

std::uint8_t CI2CThermalControl::ReadRetryingAllOnes(std::uint8_t reg, std::uint32_t* retries)
{
    std::uint8_t value = Read(reg);
    while (value == 0xFF && *retries < kMaxTemperatureRetries) {
        ++*retries;
        value = Read(reg);
    }
    return value;
}

double CI2CThermalControl::GetRemoteTemperature()
{
    Debug() << kClass << "GetRemoteTemperature()" << std::endl;
    if (m_Sensor == Sensor::kNone) {
        return 0.0;
    }
    const bool lm6x = m_Sensor == Sensor::kLM6x;
    Debug() << kClass << "GetRemoteTemperature() - using " << (lm6x ? "LM6x" : "EMC2103")
            << std::endl;
    Debug() << kClass << "GetRemoteTemperature() - m_I2CLine = " << std::hex << m_I2CLine
            << std::endl;
    std::uint32_t retries = 0;
    const std::uint8_t fraction =
        ReadRetryingAllOnes(lm6x ? kLM6xTemperatureFraction : kEMCTemperatureFraction, &retries);
    const std::uint8_t whole =
        ReadRetryingAllOnes(lm6x ? kLM6xTemperature : kEMCTemperature, &retries);
    const double celsius = static_cast<std::int8_t>(whole) + (fraction >> 5) * 0.125;
    Debug() << "LM6x temp = " << celsius << std::endl;
    return celsius;
}

std::uint32_t CI2CThermalControl::GetRPMs()
{
    Debug() << kClass << "GetRPMs()" << std::endl;
    if (m_Sensor == Sensor::kLM6x) {
        const std::uint32_t low = Read(kLM6xTachLow);
        const std::uint32_t count = Read(kLM6xTachHigh) * 256u + low;
        return count == 0 ? 0 : kLM6xTachClock / count;
    }
    if (m_Sensor == Sensor::kEMC2103) {
        const std::uint32_t low = Read(kEMCTachLow);
        const std::uint32_t high = Read(kEMCTachHigh);
        const std::uint32_t range = (Read(kEMCFanConfiguration) >> 5) & 3u;
        const std::uint32_t count = (high * 256u + low) >> 3;
        return count == 0 ? 0 : static_cast<std::uint32_t>((kEMCTachClock << range) / count);
    }
    return 0;
}

bool CI2CThermalControl::GetManualRPMControl()
{
    Debug() << kClass << "GetManualRPMControl()" << std::endl;
    if (m_Sensor == Sensor::kLM6x) {
        ManualRPMControl = (Read(kLM6xConfiguration) & kLM6xManual) != 0;
    } else if (m_Sensor == Sensor::kEMC2103) {
        const bool rpmControl = (Read(kEMCFanConfiguration) & kEMCRpmControl) != 0;
        const bool tableOff = (Read(kEMCLookupTableConfiguration) & kEMCLookupTableDisable) != 0;
        ManualRPMControl = !rpmControl && !tableOff;
    }
    return ManualRPMControl;
}

bool CI2CThermalControl::SetManualRPMControl(bool manual)
{
    Debug() << kSetManual << "ManualRPMControl = " << manual << std::endl;
    if (m_Sensor == Sensor::kLM6x) {
        std::uint8_t configuration = Read(kLM6xConfiguration);
        configuration = manual ? (configuration | kLM6xManual) : (configuration & ~kLM6xManual);
        m_pI2C->SetDDCLine(m_I2CLine);
        std::array<std::uint8_t, 3> bytes = {m_SensorAddress, kLM6xConfiguration, configuration};
        std::uint8_t readBack = 0;
        I2CResult status = 0;
        m_pI2C->SetData(static_cast<std::uint32_t>(bytes.size()), bytes.data(),
                        kI2CWholeTransaction, &status);
        m_pI2C->GetData(m_SensorAddress | 1u, 1, &readBack, kI2CWholeTransaction, &status);
        m_pI2C->FreeBus(&status);
        ManualRPMControl = manual;
        return true;
    }
    if (m_Sensor == Sensor::kEMC2103) {
        ChangeVerified(kEMCLookupTableConfiguration, kEMCLookupTableDisable, !manual,
                       "new_lut_configuration write failed, read = 0x",
                       "new_lut_configuration write failed again!!, read = 0x");
        ChangeVerified(kEMCFanConfiguration, kEMCRpmControl, !manual,
                       "new_fan_configuration write failed, read = 0x",
                       "new_fan_configuration write failed again!!, read = 0x");
        ChangeVerified(kEMCFanConfiguration2, kEMCRampControl, !manual,
                       "new_fan_configuration_2 write failed, read = 0x",
                       "new_fan_configuration_2 write failed again!!, read = 0x");
        return true;
    }
    return false;
}

void CI2CThermalControl::ChangeVerified(std::uint8_t reg, std::uint8_t mask, bool set,
                                        const char* failed, const char* failedAgain)
{
    std::uint8_t value = 0;
    ReadReg(reg, &value);
    const auto changed = static_cast<std::uint8_t>(set ? (value | mask) : (value & ~mask));
    WriteReg(reg, changed);
    ReadReg(reg, &value);
    if (value == changed) {
        return;
    }
    Debug() << kSetManual << failed << std::hex << unsigned{value} << std::endl;
    WriteReg(reg, changed);
    ReadReg(reg, &value);
    if (value != changed) {
        Debug() << kSetManual << failedAgain << std::hex << unsigned{value} << std::endl;
    }
}

std::uint8_t CI2CThermalControl::LM6xFullScale()
{
    const auto doubled = static_cast<std::uint8_t>(Read(kLM6xPwmFrequency) * 2u);
    return doubled == 0 ? 2 : doubled;
}

std::uint32_t CI2CThermalControl::GetFanSpeedSetting()
{
    Debug() << kClass << "GetFanSpeedSetting()" << std::endl;
    std::uint32_t percent = 0;
    if (m_Sensor == Sensor::kLM6x) {
        const std::uint32_t fullScale = LM6xFullScale();
        percent = Read(kLM6xDuty) * kFullSetting / fullScale;
    } else if (m_Sensor == Sensor::kEMC2103) {
        percent = Read(kEMCFanSetting) * kFullSetting / 255u;
    }
    return static_cast<std::uint8_t>(std::min(percent, kFullSetting));
}

bool CI2CThermalControl::SetFanSpeedSetting(std::uint32_t percent)
{
    Debug() << kClass << "SetFanSpeedSetting() target speed = " << percent << std::endl;
    if (percent > kFullSetting) {
        Error() << kClass << "SetFanSpeedSetting() - " << percent << " % is above full speed"
                << std::endl;
        return false;
    }
    if (m_Sensor == Sensor::kLM6x) {
        Write(kLM6xConfiguration,
              static_cast<std::uint8_t>(Read(kLM6xConfiguration) & ~kLM6xLookupTableMode));
        const std::uint32_t fullScale = LM6xFullScale();
        Write(kLM6xDuty, static_cast<std::uint8_t>(fullScale * percent / kFullSetting));
        return true;
    }
    if (m_Sensor == Sensor::kEMC2103) {
        Write(kEMCFanSetting, static_cast<std::uint8_t>(percent * 255u / kFullSetting));
        return true;
    }
    return false;
}
