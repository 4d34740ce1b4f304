#pragma once

#include <cstdint>

#include "pravik/families/shared/clocks/pll_fallback_clock_control.h"

class CWattmodeTable;

// The clock control of Tamsel devices (10 kHz units): with DPM off a change runs the video
// BIOS command tables; with DPM on it goes to the display driver's clock control when there is
// one, else it edits every state of the power-state table and switches the mode so that the
// power-state manager applies it (also with DPM off when UseDriverClocks asks for the table).
// A read falls back to the SPLL and MPLL registers; the DPM monitor goes through the SMC.
class CTamselClockControl : public CPllFallbackClockControl {
public:
    explicit CTamselClockControl(CGraphicsDevice* device);

    // FamilyFlag2 keeps the table's voltages; UseDriverClocks takes the table path with DPM
    // off. The table path fails at the first missing object, failed mode change or edit.
    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    bool SupportsClockProgramming() override { return true; }
    // Id 0 restarts the monitor (message 0x1A while DPM runs); ids 1 and 2 write its
    // parameters.
    bool SetDPMMonitorControl(std::uint32_t id, std::uint32_t value) override;
    // The first ids (0 to 2 here) the SMC's DPM status fields, 5 whether the SMC runs, 6 the first
    // parameter, 8 the monitor's value, 9 the time in ULV.
    bool GetDPMMonitorStatus(std::uint32_t id, std::uint32_t* value) override;
    // A placeholder line in the file; nothing when it cannot be written.
    virtual void DumpRegs(const char* fileName);

protected:
    // Where a later family's control departs from the Tamsel one: its power-state-table path
    // and the SMC's DPM status fields the monitor reads.
    struct Departures {
        // With DPM on, only UseDriverClocks takes the table path (else the change fails).
        bool dpmOnNeedsDriverClocks = false;
        // The edits are made in the table's boot mode rather than mode 0.
        bool editInBootMode = false;
        // Unless FamilyFlag3, the mode's highest PCIe generation is set again.
        bool keepPCIEGen = false;
        // The edits' own results count in the result, not only the final read.
        bool editsDecide = true;
        // Ids 0 to this - 1 of the monitor status are the SMC's DPM status fields.
        std::uint32_t dpmStatusFields = 3;
    };
    CTamselClockControl(CGraphicsDevice* device, const char* className, const Departures& path);

private:
    // The voltages raised (unless FamilyFlag2), the clock-info flag made uniform, the clocks
    // set; false when an edit failed.
    bool EditTable(CWattmodeTable& table, std::uint32_t engineClock, std::uint32_t memoryClock,
                   ClockFlags flags);
    // False only when the mode's highest PCIe generation should be set again and cannot be.
    bool KeepPCIEGen(CWattmodeTable& table, std::uint32_t mode, ClockFlags flags);
    bool SetClocksThroughTable(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                               std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                               ClockFlags flags, bool dpmOn);
    // F x 2^-14 x reference / R over the post divider; 0 for a post divider of 0.
    std::uint32_t EngineClockFromPLL() override;

    Departures m_departures;
};
