#pragma once

#include <cstdint>

#include "pravik/families/shared/clocks/apu_main_pll_clock_control.h"
#include "pravik/families/varrow/varrow_clock_control.h"

// The clock control of Tezlin APUs (10 kHz units): the Varrow design on the APU. SCLK and LCLK
// are the main PLL's clock (PLL fuses 0xC0500000 times REFCLK, checked against the operating
// frequency 0xE0003020) over the DIDs of 0xC050008C and 0xC0500094, programmed with a wait for
// the divider before and after; with LCLK DPM on (SMU 0x3F818 bit 2) the LCLK F-states take
// the DID instead. NCLK and the CPU and north-bridge information come from the host bridge's
// functions 2, 4 and 5 and the MSRs; the DPM tables from the SMU's firmware words. The
// multimedia clocks are the Varrow ones, some of which clear their bypass bit in 0xC0500118.
// There is no memory clock, shallow-sleep SCLK or settable PLL.
class CTezlinClockControl
    : public CApuMainPllClockControl<CTezlinClockControl, CVarrowClockControl> {
public:
    explicit CTezlinClockControl(CGraphicsDevice* device);

    // Byte 8 (UseDriverClocks) edits the power-state table's engine clocks, byte 4 sets SCLK
    // through the video BIOS, byte 1 (RestoreClocks) through the display driver's clock control
    // (the video BIOS without one); else SetSCLK. SCLK is read back at the end.
    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    bool QueryClockInfo(std::uint32_t kind) override;
    // The index is two words, low first.
    bool GetClockInfo(std::uint32_t kind, double* value, std::uint32_t indexLow,
                      std::uint32_t indexHigh) override;
    // Id 5: 1 while the SMC runs (0 without an SMC control); the others are unsupported.
    bool GetDPMMonitorStatus(std::uint32_t id, std::uint32_t* status) override;

    bool SetSCLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetSCLK(std::uint32_t* clock) override;
    // The DID, then the driver's power states moved to its engine clock (while the device has
    // a driver-backed clock control).
    bool SetSCLKDivider(double divisor, bool roundToNearest) override;
    bool SetLCLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetLCLK(std::uint32_t* clock) override;
    std::uint32_t GetLCLKStatus() override;

    // The multimedia clocks whose operations clear the clock's bypass bit afterwards.
    bool SetDCLK(std::uint32_t clock, ClockFlags flags) override;
    bool SetDCLKDivider(double divisor, bool roundToNearest) override;
    bool SetVCLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetVCLKDivider(std::uint32_t* code, double* divisor) override;
    bool SetECLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetECLKDivider(std::uint32_t* code, double* divisor) override;
    bool SetACLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetACLKDivider(std::uint32_t* code, double* divisor) override;
    bool SetSAMCLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetSAMCLKDivider(std::uint32_t* code, double* divisor) override;

    // Levels 0 to 7 of the SMU's DPM tables, ids 1 to 11.
    bool GetDPMStatesInfo(std::uint32_t infoId, double* value, std::uint32_t level) override;
    // Kinds 1 to 11.
    bool GetDPMResidencyInfo(std::uint32_t infoId) override;

    // The video BIOS engine clock, then SCLK out of bypass.
    bool SetSCLKDirect(std::uint32_t clock, ClockFlags flags) override;
    // Engine-clock DPM as the device's power-state control says; false without one.
    bool IsDPMEnabled();

private:
    // Clears the bypass bit in 0xC0500118 when it is set; gives result back.
    bool ClearedBypass(unsigned bit, bool result);
    // The main PLL's clock over the divider the getter gives (the bypass clock in bypass).
    bool ClockUnlessBypassed(const char* name, std::uint32_t status, std::uint32_t* clock,
                             bool (CVarrowClockControl::*divider)(std::uint32_t*, double*));
    // The driver's power states moved to the engine clock of the divisor.
    bool RetargetDriver(double divisor, bool roundToNearest);
    // Step 1 of SetClocks: the table's engine clocks, in the boot mode.
    bool OverrideTableClocks(std::uint32_t engineClock, ClockFlags flags);
    std::uint32_t ReadFunction(std::uint8_t function, std::uint32_t reg);
    void WriteFunction(std::uint8_t function, std::uint32_t reg, std::uint32_t value);
    bool MemoryClockOfCode(std::uint32_t index, double* value);
};
