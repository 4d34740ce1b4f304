#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "pravik/device/controls/generic_voltage_control.h"
#include "pravik/device/controls/voltage_control.h"

// The voltage control of the Varrow boards whose VDDC and VDDCI planes are on the GPU's serial
// VID interface (SVI2), which the system management unit runs: each plane's telemetry and a VID
// command through the SMU's indirect registers. The memory rails are set by LTC2635 DACs on the
// boards of one row. Every wait on the interface's busy bit is bounded. Copies made by Clone
// share the memory regulators.
class CSVID2VoltageControl : public CVoltageControl {
public:
    static constexpr double kHighestVolts = 1.55;
    static constexpr double kLowestVolts = 0.55;  // not itself settable

    explicit CSVID2VoltageControl(CGraphicsDevice* device);

    // Finds the SVI2 voltage objects of the video BIOS and the memory regulators (once); true
    // when the table lists one.
    bool Detect();

    double GetVDDC() override;
    double GetVDDCCurrent() override;
    bool SetVDDC(double volts) override;
    double GetVDDCI() override;
    double GetVDDCICurrent() override;
    bool SetVDDCI(double volts) override;
    double GetMVDDC() override;
    bool SetMVDDC(double volts) override;
    double GetMVDDQ() override;
    bool SetMVDDQ(double volts) override;
    // 128 levels from 312 mV in 6.25 mV steps for the core rails; none for the memory rails.
    bool GetVoltageList(std::uint32_t* list, std::uint32_t* count,
                        std::uint32_t voltageId) override;

    std::unique_ptr<CSVID2VoltageControl> Clone() const;

private:
    using Regulator = std::shared_ptr<CGenericVoltageControl>;
    enum Plane : std::uint32_t { kVDDCIPlane = 0, kVDDCPlane = 1 };
    struct Telemetry {
        double volts = 0.0;
        double current = 0.0;
    };

    CSVID2VoltageControl(const CSVID2VoltageControl& other);

    void SetupRegulators();
    void ReadSvi2Objects();
    // The regulator when it answers, else none.
    Regulator Detected(std::unique_ptr<CGenericVoltageControl> regulator);
    std::optional<Telemetry> ReadPlaneTelemetry(Plane plane);
    bool SetPlane(Plane plane, double volts);
    // Waits while the interface is busy, at most the poll limit of re-reads.
    bool WaitWhileBusy();
    double ReadMemoryRail(const Regulator& regulator);

    Regulator m_MVDDC;
    Regulator m_MVDDQ;
    bool m_bDetected = false;
    bool m_bSetUp = false;
    std::uint32_t m_PollLimit = 1000;
    CVoltageControl* m_pDriverVoltageControl = nullptr;
};
