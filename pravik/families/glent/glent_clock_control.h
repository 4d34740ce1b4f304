#pragma once

#include <array>
#include <cstdint>

#include "pravik/device/controls/vantabios_clock_control.h"

// A GNB divider clock's registers (glent_clock_control.cpp).
struct GlentDidClock;

// The clock control of Glent and Hobrin APUs (10 kHz units). Every divider clock is the main
// PLL's clock (the reference clock times D18F3xD4's multiplier) over a 7-bit DID of the GNB's
// clock registers, changed between waits on its done bit; the north-bridge clock's DID lies in
// D18F6x90 or D18F3xDC. While the hardware DPM runs the engine clock, an engine-clock change goes
// into the display driver's power states (with the adjusted target + 5), and video-clock changes
// follow there too. The memory clock is not this control's: it reads 0.
class CGlentClockControl : public CVANTABIOSClockControl {
public:
    // The most status reads of one done-bit wait.
    static constexpr std::uint32_t kPollLimit = 1000;
    // What a clock of the driver's power states is raised by over the adjusted target.
    static constexpr std::uint32_t kDriverClockMargin = 5;

    explicit CGlentClockControl(CGraphicsDevice* device);

    // With SCLK DPM off SetSCLK; on, the driver-backed control's SetClocks. The engine clock
    // now running is read back; the memory clock out is 0.
    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override;
    bool currentSclkDPMStatus() override { return IsSCLKDPMEnabled(); }
    // MM 0x19B bits 11:9.
    std::uint32_t currentSclkDPMState() override;
    bool GetDPMMonitorStatus(std::uint32_t, std::uint32_t*) override { return true; }

    std::uint32_t QuerySCLK() override { return 0xAF; }
    bool SetSCLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetSCLK(std::uint32_t* clock) override;
    bool GetSCLKDivider(std::uint32_t* code, double* divisor) override;
    bool SetSCLKDivider(double divisor, bool useNearest) override;
    std::uint32_t QueryMCLK() override { return 0; }
    std::uint32_t QueryLCLK() override { return 0xEF; }
    // With LCLK DPM on the F-states are rewritten around the change, which needs the GNB DPM
    // control.
    bool SetLCLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetLCLK(std::uint32_t* clock) override;
    bool GetLCLKDivider(std::uint32_t* code, double* divisor) override;
    bool SetLCLKDivider(double divisor, bool useNearest) override;
    std::uint32_t QueryNCLK() override { return 0x0D; }
    bool GetNCLK(std::uint32_t* clock) override;
    // Throws std::runtime_error when a configuration read fails.
    bool GetNCLKDivider(std::uint32_t* code, double* divisor) override;
    std::uint32_t QueryDCLK() override { return 0x8F; }
    bool SetDCLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetDCLK(std::uint32_t* clock) override;
    bool GetDCLKDivider(std::uint32_t* code, double* divisor) override;
    bool SetDCLKDivider(double divisor, bool useNearest) override;
    std::uint32_t GetDCLKStatus() override;
    std::uint32_t QueryVCLK() override { return 0x8F; }
    bool SetVCLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetVCLK(std::uint32_t* clock) override;
    bool GetVCLKDivider(std::uint32_t* code, double* divisor) override;
    bool SetVCLKDivider(double divisor, bool useNearest) override;
    std::uint32_t GetVCLKStatus() override;
    std::uint32_t QueryDISPCLK() override { return 0x8F; }
    bool SetDISPCLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetDISPCLK(std::uint32_t* clock) override;
    bool GetDISPCLKDivider(std::uint32_t* code, double* divisor) override;
    bool SetDISPCLKDivider(double divisor, bool useNearest) override;
    std::uint32_t GetDISPCLKStatus() override;
    std::uint32_t QueryDPREFCLK() override { return 0x0F; }
    bool SetDPREFCLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetDPREFCLK(std::uint32_t* clock) override;
    bool GetDPREFCLKDivider(std::uint32_t* code, double* divisor) override;
    std::uint32_t GetDPREFCLKStatus() override;
    std::uint32_t QueryREFCLK() override { return kClockReadable; }
    // No clock generator is reached: an Error line and false.
    bool SetREFCLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetREFCLK(std::uint32_t* clock) override;
    std::uint32_t QueryMAINPLLCLK() override { return kClockReadable; }
    bool GetMAINPLLCLK(std::uint32_t* clock) override;
    std::uint32_t QueryDEEPSLEEPSCLK() override { return 0x0D; }
    bool GetDEEPSLEEPSCLK(std::uint32_t* clock) override;
    bool GetDEEPSLEEPSCLKDivider(std::uint32_t* code, double* divisor) override;
    std::uint32_t QuerySHALLOWSLEEPSCLK() override { return 0x0D; }
    bool GetSHALLOWSLEEPSCLK(std::uint32_t* clock) override;
    bool GetSHALLOWSLEEPSCLKDivider(std::uint32_t* code, double* divisor) override;
    // Clock 15: the LCLK deep-sleep clock.
    std::uint32_t QueryCLOCK15() override { return 0x0D; }
    bool GetCLOCK15(std::uint32_t* clock) override;
    bool GetCLOCK15Divider(std::uint32_t* code, double* divisor) override;

    // Writes its one FIXME line to the file.
    virtual void DumpRegs(const char* path);
    // RCU 0x434 bit 0.
    virtual bool IsLCLKDPMEnabled();
    // MM 0x1B8 bit 18.
    virtual bool IsSCLKDPMEnabled();
    // The shared DID codec with this class's lines.
    virtual bool FindDivider(double divisor, std::uint32_t* code, bool roundToNearest);
    virtual bool DecodeDivider(std::uint32_t code, double* divisor);
    virtual bool FindSCLKTarget(std::uint32_t target, std::uint32_t* adjusted, bool roundUp);
    virtual bool DecodeDeepSleepDivider(std::uint32_t setting, double* divisor);
    bool DecodeNCLKDivider(std::uint32_t code, double* divisor);

protected:
    enum class DidClockId { kSclk, kLclk, kDclk, kVclk, kDispclk, kDprefclk };
    using DidClockTable = std::array<const GlentDidClock*, 6>;

    // Where the clocks' DIDs lie on this APU, in the order of DidClockId.
    virtual const DidClockTable& DidClocks() const;
    const GlentDidClock& DidClock(DidClockId id) const;
    // The class most texts name.
    virtual const char* ClassName() const { return "CGlentClockControl"; }
    using DividerRead = bool (CGlentClockControl::*)(std::uint32_t*, double*);
    // The main PLL over the clock's divider (read with the operation), the lines naming owner.
    bool ReadDividedClock(const GlentDidClock& clock, DividerRead readDivider, std::uint32_t* value,
                          const char* owner = "CGlentClockControl");
    bool ReadDid(const GlentDidClock& clock, std::uint32_t* code, double* divisor);
    // The register sequence of a DID change without DPM.
    bool WriteDid(const GlentDidClock& clock, double divisor, bool useNearest);
    // The display clocks' sequence on their register (0x127) and 0x131.
    bool WriteDisplayDid(const GlentDidClock& clock, double divisor, bool useNearest);
    // Reads the done register until the bit shows; the clock's text on Error after the bound.
    bool WaitForDone(const GlentDidClock& clock, const char* timeoutText, std::uint32_t* last);
    std::uint32_t StatusOf(const GlentDidClock& clock);
    // Clock 15: the link clock over its divider, 0 for setting 0.
    bool LinkClockOverClock15Divider(std::uint32_t lclk, std::uint32_t* clock);
    // Divisor = main PLL / clock, then the divider set operation.
    bool SetThroughDivider(std::uint32_t clock, ClockFlags flags,
                           bool (CGlentClockControl::*setDivider)(double, bool));

private:
    // After a video DID change with SCLK DPM on: the driver's power states follow.
    bool FollowInDriver(const char* owner, double divisor, bool useNearest, bool isDclk);
    // SetLCLK's steps with LCLK DPM on, for the DID found without rounding.
    bool SetLCLKUnderDPM(std::uint32_t code, double divisor, bool useNearest);
    // The engine clock with SCLK DPM on goes to the driver's power states.
    bool SetSCLKThroughDriver(double divisor, bool useNearest);
    std::uint32_t SleepSetting(std::uint32_t dpmRegister, std::uint32_t plain, unsigned plainShift);

    std::uint32_t m_referenceClock;
};
