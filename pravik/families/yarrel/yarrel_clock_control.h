#pragma once

#include <cstdint>

#include "pravik/families/shared/clocks/apu_clock_set.h"
#include "pravik/families/shared/clocks/no_dpm_monitor.h"
#include "pravik/families/varrow/varrow_clock_control.h"

// The clock control of Yarrel APUs (10 kHz units). SCLK and LCLK are the Tezlin dividers behind
// the main PLL, programmed without ever touching their bypass bits; the multimedia, display and
// deep-sleep clocks are the Varrow machines under this class's name. A bypassed clock has no
// known clock: it reads 0 and false. There are no paths through the power-state table, the
// display driver's clocks or the GNB DPM, and no memory clock, shallow-sleep SCLK or settable
// PLL.
class CYarrelClockControl : public CNoDPMMonitor<CApuClockSet<CVarrowClockControl>> {
public:
    explicit CYarrelClockControl(CGraphicsDevice* device);

    // Byte 4 sets SCLK through the video BIOS, else SetSCLK; SCLK is read back at the end. The
    // memory clock and the other bytes are not used.
    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    // SCLK into the engine clock.
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override;
    // The interface's answers: no clock information, DPM tables, SMU conversions or bypass
    // clock.
    bool QueryClockInfo(std::uint32_t kind) override;
    bool GetClockInfo(std::uint32_t kind, double* value, std::uint32_t indexLow,
                      std::uint32_t indexHigh) override;
    bool GetDPMStatesInfo(std::uint32_t infoId, double* value, std::uint32_t level) override;
    bool GetDPMResidencyInfo(std::uint32_t infoId) override;
    double ConvertSMUReg(std::uint32_t kind, std::uint32_t raw) override;
    bool IsBypassClockKnown() override { return false; }
    std::uint32_t GetBypassClock() override { return 0; }

    bool SetSCLK(std::uint32_t clock, ClockFlags flags) override;
    // A bypassed SCLK is still computed from its divider.
    bool GetSCLK(std::uint32_t* clock) override;
    bool GetSCLKDivider(std::uint32_t* code, double* divisor) override;
    bool SetSCLKDivider(double divisor, bool roundToNearest) override;
    // From 0xC050008C and 0xC0500090 alone: no bypass bit.
    std::uint32_t GetSCLKStatus() override;
    bool SetLCLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetLCLK(std::uint32_t* clock) override;
    bool GetLCLKDivider(std::uint32_t* code, double* divisor) override;
    bool SetLCLKDivider(double divisor, bool roundToNearest) override;
    bool GetNCLK(std::uint32_t* clock) override;
    bool GetMAINPLLCLK(std::uint32_t* clock) override;
    bool SetDPREFCLKDivider(double divisor, bool roundToNearest) override;

    // The DID codec (did_divider_codec.h) with this class's lines.
    static bool FindDivider(double divisor, std::uint32_t* code, bool roundToNearest);
    static bool DecodeDivider(std::uint32_t code, double* divisor);
    static bool DecodeDeepSleepDivider(std::uint32_t code, double* divisor);

protected:
    const char* ClockClassName() const override { return "CYarrelClockControl"; }
    pravik::did::WalkLines DividerWalkLines() const override
    {
        return pravik::did::WalkLines::kPreviousDivisor;
    }
    bool FollowsDriverClocks() override { return false; }

private:
    // The main PLL's clock over the divider the getter gives; an Error line for a clock of 0.
    bool DividedClock(const char* name, std::uint32_t* clock,
                      bool (CVarrowClockControl::*divider)(std::uint32_t*, double*));
};
