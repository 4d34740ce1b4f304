#pragma once

#include <cstdint>

#include "pravik/families/glent/glent_clock_control.h"
#include "pravik/families/shared/clocks/no_dpm_monitor.h"

// The clock control of Calvik APUs (10 kHz units): the Glent design on this APU's registers.
// The current DIDs moved to MM 0x18A, the display clocks to MM 0x124, the sleep clocks to MM
// 0x1E4-0x1E8; the SMU reports SCLK and LCLK DPM; the main PLL comes from the PLL fuses and is
// checked against the SMU's operating frequency; NCLK comes from the NB P-state status; ECLK
// (MM 0x188/0x189) is added; clock information covers the SCLK DPM state counters, the power
// states' engine clocks, the north bridge's performance counters, the core P-state clocks and
// NB P-state fields. The Glent RCU registers do not exist here. The DPM monitor is unsupported:
// reading it answers true.
class CCalvikClockControl : public CNoDPMMonitor<CGlentClockControl> {
public:
    explicit CCalvikClockControl(CGraphicsDevice* device);

    // Ids 0-4 and 11-13.
    bool QueryClockInfo(std::uint32_t id) override;
    bool GetClockInfo(std::uint32_t id, double* value, std::uint32_t a, std::uint32_t b) override;

    std::uint32_t GetSCLKStatus() override;
    // States below the power-state control's count, at most 7: SMU 0x1F008 + 0x20 x state.
    bool GetSclkDPMStateCounter(std::uint32_t state, std::uint32_t* count) override;
    // The state's share of all states' counts; with every counter at 0 the share is 0.0 and
    // the answer false.
    bool GetSclkDPMStateResidency(std::uint32_t state, float* share) override;
    // With LCLK DPM on the F-states take the new DID between disabling and re-enabling DPM;
    // the LCLK divider itself is not written then.
    bool SetLCLK(std::uint32_t clock, ClockFlags flags) override;
    bool SetLCLKDivider(double divisor, bool useNearest) override;
    std::uint32_t QueryNCLK() override { return kClockReadable; }
    bool GetNCLK(std::uint32_t* clock) override;
    // True; nothing written.
    bool GetNCLKDivider(std::uint32_t* code, double* divisor) override;
    bool GetDPREFCLK(std::uint32_t* clock) override;
    // The fuses' multiplier times REFCLK; a mismatch with the SMU's frequency is logged only.
    bool GetMAINPLLCLK(std::uint32_t* clock) override;
    bool GetDEEPSLEEPSCLK(std::uint32_t* clock) override;
    bool GetDEEPSLEEPSCLKDivider(std::uint32_t* code, double* divisor) override;
    bool GetSHALLOWSLEEPSCLK(std::uint32_t* clock) override;
    bool GetSHALLOWSLEEPSCLKDivider(std::uint32_t* code, double* divisor) override;
    bool GetCLOCK15(std::uint32_t* clock) override;
    bool GetCLOCK15Divider(std::uint32_t* code, double* divisor) override;
    std::uint32_t QueryECLK() override { return 0x8F; }
    bool SetECLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetECLK(std::uint32_t* clock) override;
    // Refused while the previous change is pending (MM 0x189 bit 0 clear).
    bool GetECLKDivider(std::uint32_t* code, double* divisor) override;
    // With SCLK DPM on and a driver-backed clock control, the driver's ECLK follows.
    bool SetECLKDivider(double divisor, bool useNearest) override;
    std::uint32_t GetECLKStatus() override;

    // The SMU's DPM flags: the low byte of 0x1F300 (LCLK) or 0x1F100 (SCLK) is 1.
    bool IsLCLKDPMEnabled() override;
    bool IsSCLKDPMEnabled() override;

protected:
    // The DIDs in MM 0x18A, the display clocks in MM 0x124.
    const DidClockTable& DidClocks() const override;
    const char* ClassName() const override { return "CCalvikClockControl"; }

private:
    std::uint32_t ReadNorthbridge(std::uint8_t function, std::uint32_t reg);
    void WriteNorthbridge(std::uint8_t function, std::uint32_t reg, std::uint32_t value);
    // The sleep clock: SCLK over the setting's divisor while the enable register's bit is set.
    bool SleepClock(std::uint32_t* clock, bool enabled, DividerRead readDivider,
                    const char* operation, const char* divisorName);
    bool DecodeSleepSetting(std::uint32_t setting, std::uint32_t* code, double* divisor,
                            const char* operation);
    bool FollowECLKInDriver(double divisor, bool useNearest);
    bool ProgramPerformanceCounter(std::uint32_t selection, std::uint32_t b);
    double ReadPerformanceCounter(std::uint64_t counter);
    bool CorePstateClock(std::uint64_t index, double* value);
};
