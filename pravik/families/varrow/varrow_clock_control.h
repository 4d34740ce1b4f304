#pragma once

#include <cstdint>
#include <span>

#include "pravik/device/controls/vantabios_clock_control.h"
#include "pravik/families/shared/clocks/did_divider_codec.h"

// A DID clock's registers: the DID control and status registers, the bypass bit in
// 0xC0500118 (kNoBypassBit: none, the word is not read) and whether status bit 2 counts (SCLK
// only).
struct VarrowDidClock {
    static constexpr unsigned kNoBypassBit = 32;

    std::uint32_t control;
    std::uint32_t status;
    unsigned bypassBit;
    bool statusBit2;
};

// The clock control of Varrow devices (10 kHz units). The engine clock is read from the SPLL
// (SMC 0xC0500140, feedback 0xC0500148) and the SCLK DID, the memory clock through the video
// BIOS; the clocks are set through the video BIOS, or through the display driver's clock
// control while it runs the power states. The clocks' status words come from their bypass bits
// (0xC0500118), DID control and status registers.
class CVarrowClockControl : public CVANTABIOSClockControl {
public:
    // The clock of any clock in bypass: 100 MHz.
    static constexpr std::uint32_t kBypassClock = 10000;

    explicit CVarrowClockControl(CGraphicsDevice* device);

    // Byte 8 (UseDriverClocks) overrides the power-state table, byte 4 (FamilyFlag4) sets the
    // clocks directly through the video BIOS, byte 1 (RestoreClocks) hands the request to the
    // driver's clock control; otherwise SetSCLK and SetMCLK. The clocks are read back at the end.
    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    // GetSCLK and GetMCLK, both run; true only when both succeed.
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override;
    bool SetDPMMonitorControl(std::uint32_t id, std::uint32_t value) override;

    std::uint32_t QuerySCLK() override;
    bool SetSCLK(std::uint32_t clock, ClockFlags flags) override;
    // The SPLL's VCO (feedback x reference / reference divider, over the post divider when it is
    // on; the bypass clock in bypass) over the SCLK divisor.
    bool GetSCLK(std::uint32_t* clock) override;
    bool GetSCLKDivider(std::uint32_t* code, double* divisor) override;
    std::uint32_t GetSCLKStatus() override;
    std::uint32_t QueryMCLK() override;
    bool SetMCLK(std::uint32_t clock, ClockFlags flags) override;
    // The memory clock of the video BIOS GetMemoryClock table.
    bool GetMCLK(std::uint32_t* clock) override;
    std::uint32_t GetDCLKStatus() override;
    std::uint32_t GetVCLKStatus() override;
    std::uint32_t GetDISPCLKStatus() override;
    std::uint32_t GetDPREFCLKStatus() override;
    std::uint32_t GetECLKStatus() override;
    std::uint32_t GetACLKStatus() override;
    std::uint32_t GetSAMCLKStatus() override;
    std::uint32_t QueryREFCLK() override;
    std::uint32_t QueryMAINPLLCLK() override;
    // The GPU PLL of the firmware information.
    bool GetMAINPLLCLK(std::uint32_t* clock) override;
    // The SMC's DPM information (varrow_clock_control_dpm.cpp): ids 15 and 16 of SMC RAM.
    bool QueryClockInfo(std::uint32_t item) override;
    bool GetClockInfo(std::uint32_t item, double* value, std::uint32_t unused1,
                      std::uint32_t unused2) override;
    // Id 5: whether the SMC runs; false without an SMC control.
    bool GetDPMMonitorStatus(std::uint32_t id, std::uint32_t* status) override;
    // The DPM levels' clocks and values in SMC RAM, levels 0 to 7.
    bool GetDPMStatesInfo(std::uint32_t infoId, double* value, std::uint32_t level) override;
    bool GetDPMResidencyInfo(std::uint32_t infoId) override;
    // Kind 0: 10 kHz units to MHz, 1: 8.8 fixed point, 2: the value; 0.0 for another kind.
    double ConvertSMUReg(std::uint32_t kind, std::uint32_t raw) override;
    bool IsBypassClockKnown() override { return true; }
    std::uint32_t GetBypassClock() override { return kBypassClock; }

    // The multimedia, display and deep-sleep clocks (varrow_clock_control_multimedia.cpp): the
    // main PLL's clock over the DID in force. A set picks the DID and waits for the divider to
    // settle before and after writing it; for DCLK, VCLK, ECLK, ACLK and SAMCLK it then moves the
    // display driver's power states to the clock of that DID plus m_driverClockMargin.
    std::uint32_t QueryDCLK() override;
    std::uint32_t QueryVCLK() override;
    std::uint32_t QueryECLK() override;
    std::uint32_t QueryACLK() override;
    std::uint32_t QuerySAMCLK() override;
    std::uint32_t QueryDISPCLK() override;
    std::uint32_t QueryDPREFCLK() override;
    std::uint32_t QueryDEEPSLEEPSCLK() override;
    bool GetDCLK(std::uint32_t* clock) override;
    bool GetVCLK(std::uint32_t* clock) override;
    bool GetECLK(std::uint32_t* clock) override;
    bool GetACLK(std::uint32_t* clock) override;
    bool GetSAMCLK(std::uint32_t* clock) override;
    bool GetDISPCLK(std::uint32_t* clock) override;
    bool GetDPREFCLK(std::uint32_t* clock) override;
    bool SetDCLK(std::uint32_t clock, ClockFlags flags) override;
    bool SetVCLK(std::uint32_t clock, ClockFlags flags) override;
    bool SetECLK(std::uint32_t clock, ClockFlags flags) override;
    bool SetACLK(std::uint32_t clock, ClockFlags flags) override;
    bool SetSAMCLK(std::uint32_t clock, ClockFlags flags) override;
    bool SetDISPCLK(std::uint32_t clock, ClockFlags flags) override;
    bool SetDPREFCLK(std::uint32_t clock, ClockFlags flags) override;
    // The DID in force: the current-DID field when it matches the control register, else the
    // fallback register's; DISPCLK and DPREFCLK from dword 0x124.
    bool GetDCLKDivider(std::uint32_t* code, double* divisor) override;
    bool GetVCLKDivider(std::uint32_t* code, double* divisor) override;
    bool GetECLKDivider(std::uint32_t* code, double* divisor) override;
    bool GetACLKDivider(std::uint32_t* code, double* divisor) override;
    bool GetSAMCLKDivider(std::uint32_t* code, double* divisor) override;
    bool GetDISPCLKDivider(std::uint32_t* code, double* divisor) override;
    bool GetDPREFCLKDivider(std::uint32_t* code, double* divisor) override;
    bool SetDCLKDivider(double divisor, bool roundToNearest) override;
    bool SetVCLKDivider(double divisor, bool roundToNearest) override;
    bool SetECLKDivider(double divisor, bool roundToNearest) override;
    bool SetACLKDivider(double divisor, bool roundToNearest) override;
    bool SetSAMCLKDivider(double divisor, bool roundToNearest) override;
    bool SetDISPCLKDivider(double divisor, bool roundToNearest) override;
    // The engine clock over the deep-sleep divider; false, the engine clock left in the output,
    // while deep sleep is off (0xC0200080 bit 31).
    bool GetDEEPSLEEPSCLK(std::uint32_t* clock) override;
    // The divider code of 0xC0200088 while engine-clock DPM runs, else of 0xC0200080.
    bool GetDEEPSLEEPSCLKDivider(std::uint32_t* code, double* divisor) override;

    // The DID codec (did_divider_codec.h) with this class's lines.
    static bool DecodeDivider(std::uint32_t code, double* divisor);
    static bool FindDivider(double divisor, std::uint32_t* code, bool roundToNearest);
    static bool DecodeDeepSleepDivider(std::uint32_t code, double* divisor);
    // The engine clock to ask of the display driver so that it programs the DID that the target
    // gets from the main PLL's clock.
    bool FindSCLKTarget(std::uint32_t target, std::uint32_t* adjusted, bool roundToNearest);

    // A multimedia and a display clock's registers (varrow_clock_control_multimedia.cpp).
    struct MultimediaClock;
    struct DisplayClock;

    // A DPM information id of the firmware's tables: the address of level 0, the stride between
    // levels (0: one value for all) and the ConvertSMUReg kind of its value.
    struct DpmStateInfo {
        std::uint32_t id;
        std::uint32_t address;
        std::uint32_t stride;
        std::uint32_t conversion;
    };

protected:
    // The class the multimedia, display and deep-sleep clocks' lines name, its codec's walk
    // lines, and whether a multimedia divider change moves the display driver's power states
    // along (while the device has a driver-backed clock control).
    virtual const char* ClockClassName() const { return "CVarrowClockControl"; }
    virtual pravik::did::WalkLines DividerWalkLines() const
    {
        return pravik::did::WalkLines::kCurrentDivisor;
    }
    virtual bool FollowsDriverClocks();

    // GetDPMStatesInfo over the ids of a table, levels 0 to 7; the lines name the owner.
    bool ReadDpmStateInfo(std::span<const DpmStateInfo> infos, const char* owner,
                          std::uint32_t infoId, double* value, std::uint32_t level);
    // A DID clock's status word from its bypass bit, DID control and status registers.
    std::uint32_t StatusOf(const VarrowDidClock& clock);
    // The main PLL's clock over the clock to the divider setter, with UseNearest; the Debug line
    // names the class and the setter.
    bool SetThroughDivider(const char* name, std::uint32_t clock, ClockFlags flags,
                           bool (CVarrowClockControl::*setDivider)(double, bool));
    // The main PLL's clock over the divider the getter gives, truncated; the lines name the
    // owner and the getter.
    bool ClockOfDivider(const char* owner, const char* name, std::uint32_t* clock,
                        bool (CVarrowClockControl::*divider)(std::uint32_t*, double*));

    // Where a multimedia clock of the driver's power states is raised by (10 kHz units), and the
    // most status reads of one divider wait.
    std::uint32_t m_driverClockMargin = 5;
    std::uint32_t m_statusPollLimit = 1000;

private:
    bool GetMultimediaClock(const MultimediaClock& clock, std::uint32_t* value,
                            bool (CVarrowClockControl::*divider)(std::uint32_t*, double*));
    bool GetMultimediaDivider(const MultimediaClock& clock, std::uint32_t* code, double* divisor);
    bool SetMultimediaDivider(const MultimediaClock& clock, double divisor, bool roundToNearest);
    // Status reads back to back until bit 0 sets; false with the timeout line after the limit.
    bool WaitForDivider(const MultimediaClock& clock, const char* when);
    // The driver's power states moved to the clock the divisor gives, plus the margin.
    bool RetargetDriver(const MultimediaClock& clock, double divisor, bool roundToNearest);
    bool GetDisplayDivider(const DisplayClock& clock, std::uint32_t* code, double* divisor);
    // The code into the display clock's field of dword 0x124, with 0x131 programmed first.
    bool SetDisplayDivider(const DisplayClock& clock, std::uint32_t code);
    // Reads of dword 0x124 1 us apart until the done bit sets; false with the timeout line.
    bool WaitForDisplay(const DisplayClock& clock, std::uint32_t* value, const char* when);
    // The display clocks' status word from dword 0x124: the DID field and the done bit.
    std::uint32_t DisplayStatusOf(unsigned didShift, unsigned doneBit);
    // The SPLL's output, in bypass the bypass clock; false without a reference clock or with
    // the post divider on at 0.
    bool SpllClock(std::uint32_t* vco);
    // The driver's clock control when it is there and the domain's DPM runs; else null.
    CClockControl* DriverClockControlFor(std::uint32_t domain);
    // Step 1 of SetClocks: the clocks edited into the power-state table; false when nothing
    // was set.
    bool OverrideTableClocks(std::uint32_t engineClock, std::uint32_t memoryClock,
                             ClockFlags flags);
    // Both clocks read back into the outputs; false with its line for each that fails.
    bool ReadBack(std::uint32_t* engineClockOut, std::uint32_t* memoryClockOut);
};
