#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pravik/device/controls/generic_voltage_control.h"
#include "pravik/device/controls/voltage_control.h"

// The voltage control of the Varrow boards whose VDDC and VDDCI planes are on the GPU's serial
// VID interface (SVI2), which the system management unit runs: each plane's telemetry and a VID
// command through the SMU's indirect registers. The memory rails are set by LTC2635 DACs on the
// boards of one row; elsewhere they would be AD527x potentiometers in wiper codes, which the
// MVDD lookup table file translates to volts, but that driver is never found, so those boards
// keep no memory regulator. The table file: one "code volts" pair a line, the two numbers parted by
// a blank, ":" or "-", a ";" or the line's end after the volts. Every wait on the interface's busy
// bit is bounded. Copies made by Clone share the memory regulators.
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
    // Keeps the name when the file can be read; forgets any name held when not. The file is
    // read again at each memory voltage read or set.
    bool LoadMVDDLookupTable(const char* fileName) override;

    std::unique_ptr<CSVID2VoltageControl> Clone() const;

    struct LookupEntry {
        std::uint8_t code;
        double volts;
    };
    using LookupTable = std::vector<LookupEntry>;
    // The entries of a lookup file's content in its order.
    static LookupTable ParseMVDDLookupTable(std::string_view content);
    // The code of the entry nearest the volts within the table's range (the lower on a tie).
    static std::optional<std::uint8_t> NearestCode(LookupTable table, double volts);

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
    // The lookup file's entries in its order; none without a file name or when it cannot be
    // read.
    LookupTable ReadMVDDLookupTable() const;
    // One line of the file, read as a buffer of 256 bytes takes it.
    static std::optional<LookupEntry> ParseLookupLine(std::string_view line);
    // The volts of the file's first line with the wiper position's code; 0.0 without one.
    double VoltsOfWiper(double wiper) const;

    Regulator m_MVDDC;
    Regulator m_MVDDQ;
    bool m_bDetected = false;
    bool m_bSetUp = false;
    std::uint32_t m_PollLimit = 1000;
    std::string m_LookupFileName;
    // AD527x potentiometers answered on the memory rails.
    bool m_bPotentiometerMVDD = false;
    CVoltageControl* m_pDriverVoltageControl = nullptr;
};
