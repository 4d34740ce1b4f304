#pragma once

#include <cstdint>

#include "pravik/families/shared/thermal/tss_thermal_control.h"

// The thermal and fan control of Varrow-family GPUs. The fan is the board's I2C sensor chip's
// when one answers, else the GPU's own controller in the SMC's space (duty 0xC0300064 of the
// scale in 0xC0300068, mode 0xC030006C, edges 0xC0300070, tachometer 0xC0300074, the capture
// 0xC0300010/0xC0300018). Sensors: 35 the die temperature and 36 and 29 its second value
// (0xC0300014), 37 the I2C chip's remote diode, 45, 47-54 and 59-66 the array sensors (12-bit
// quarter degrees), 87 none. The thermal BAPM parameters are the SMC firmware's words from
// 0x3FE00 on.
class CVarrowThermalControl : public CTSSThermalControl {
public:
    static constexpr std::uint32_t kSensorCount = 35;

    explicit CVarrowThermalControl(CGraphicsDevice* device);

    // From the chip when it gives one, else the tachometer's; 0 above 100000 RPM, and without a
    // source 0 with an Error line. Manual control is the shared TSS thermal control's.
    std::uint32_t GetRPMs() override;
    // Only the GPU's controller counts edges: 1 to 8 per revolution.
    bool GetFanEdgePerRevolution(std::uint32_t* edges) override;
    bool SetFanEdgePerRevolution(std::uint32_t edges) override;
    bool IsTempMinMaxSupported() override { return m_bUseInternalFanControl; }
    std::uint32_t GetThermalSensorCount() override { return kSensorCount; }
    bool QueryThermalSensor(std::uint32_t sensor) override;
    double GetThermalSensorReading(std::uint32_t sensor) override;
    bool ThermalSensorValid(std::uint32_t sensor) override;
    // Of the parameter id (1, 2, 3, 5-9, 12, 27-29), whatever the thermal entity; another id
    // throws std::runtime_error.
    double GetThermalBAPMParameter(std::uint32_t id, std::uint32_t entity) override;
    bool IsThermalBAPMEntitySupported(std::uint32_t id) override;
    // Thermal entities 0 and 1.
    bool IsThermalBAPMParameterSupported(std::uint32_t entity) override { return entity <= 1; }
    // Kind 0 unsigned, 1 signed with eight fraction bits, 2 and 3 unsigned with eight fraction
    // bits; another kind 0.0 with a Debug line.
    double ConvertSMUReg(std::uint32_t value, std::uint32_t kind) override;
    // 1 while the TSS fuse bit 17 of 0xC0300080 is clear, else 0; read once.
    std::uint32_t GetTSSFuseStatus() override;
    bool QueryThermalCapabilityKind3() override { return true; }
    bool QueryChipDimension() override { return true; }
    // False on a device outside the family.
    bool GetChipDimension(double* xMin, double* yMin, double* xMax, double* yMax) override;

    std::uint32_t GetXCLK() const { return m_xclk; }
    bool IsFirmwareFanControlSupported() const { return m_bFirmwareFanControlSupported; }

private:
    bool UsesBoardFan() const override { return !m_bUseInternalFanControl; }
    bool FirmwareRunsFan() const override { return m_bFirmwareFanControlSupported; }
    std::uint32_t ReadSmc(std::uint32_t address);

    std::uint32_t m_xclk;
    bool m_bUseInternalFanControl = false;
    bool m_bFirmwareFanControlSupported = false;
    bool m_bTSSStatusKnown = false;
    std::uint32_t m_tssStatus = kTSSFuseUnknown;
};
