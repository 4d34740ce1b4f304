#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "pravik/families/shared/thermal/tss_thermal_control.h"

class CGVGraphicsDevice;

// The thermal and fan control of Gorvale-family GPUs. The fan is the board's I2C sensor chip's
// when one answers, else the GPU's own controller (the TSS path, duty 0x1D5 of the scale in
// 0x1D6, mode 0x1D7, tachometer 0x1DC/0x1DD). Sensors: 35 the thermal controller's current
// temperature, 36 and 29 its second value, 37 the I2C chip's remote diode, 45-86 the two TMON
// arrays in CG registers 0x300-0x337 and 0x380/0x381 (12-bit quarter degrees), 87 the hot spot
// on Borrak and Lumet. A TMON whose fuse byte in 0x54 is set on a fused part is overridden
// and its sensors read invalid. Sensor positions and the die extent are per chip.
class CGVThermalControl : public CTSSThermalControl {
public:
    static constexpr std::uint32_t kSensorCount = 35;

    explicit CGVThermalControl(CGVGraphicsDevice* device);

    // Without an RPM source an Error line and 0.
    std::uint32_t GetRPMs() override;
    // Only the TSS path counts edges.
    bool GetFanEdgePerRevolution(std::uint32_t* edges) override;
    bool SetFanEdgePerRevolution(std::uint32_t edges) override;
    bool IsTempMinMaxSupported() override { return TSSFanControlSupported; }
    std::uint32_t GetThermalSensorCount() override { return kSensorCount; }
    bool QueryThermalSensor(std::uint32_t sensor) override;
    double GetThermalSensorReading(std::uint32_t sensor) override;
    bool ThermalSensorValid(std::uint32_t sensor) override;
    // 0 fused (the TMON overrides applied), 1 not fused, 2 unknown; read once.
    std::uint32_t GetTSSFuseStatus() override;
    bool QueryChipDimension() override { return true; }
    // False on a device outside the five chips.
    bool GetChipDimension(double* xMin, double* yMin, double* xMax, double* yMax) override;
    bool QueryThermalCapabilityKind3() override { return true; }

    void ApplyTmonFuseOverrides();
    std::uint32_t GetXCLK() const { return m_xclk; }

private:
    struct TmonValidity {
        bool tmon0 = true;
        bool tmon1 = true;
    };

    bool UsesBoardFan() const override { return !TSSFanControlSupported; }
    bool FirmwareRunsFan() const override { return FirmwareFanControlSupported; }
    double TmonReading(std::uint32_t cgRegister);
    double HotSpotReading();
    // Sensor 88: the SMC's thermal status reading, 0 without one.
    double SmcReading();
    TmonValidity FusedTmons();

    CGVGraphicsDevice* m_gvDevice;
    std::uint32_t m_xclk;
    bool TSSFanControlSupported = false;
    bool FirmwareFanControlSupported = false;
    bool m_bTSSStatusKnown = false;
    std::uint32_t m_tssStatus = kTSSFuseUnknown;
};
