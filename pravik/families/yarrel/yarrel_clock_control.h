#pragma once

#include <cstdint>

#include "pravik/families/shared/clocks/apu_main_pll_clock_control.h"
#include "pravik/families/varrow/varrow_clock_control.h"

// The clock control of Yarrel APUs (10 kHz units). SCLK and LCLK are the Tezlin dividers behind
// the main PLL, programmed without ever touching their bypass bits; the multimedia, display and
// deep-sleep clocks are the Varrow machines under this class's name. A bypassed clock has no
// known clock: it reads 0 and false. There are no paths through the power-state table, the
// display driver's clocks or the GNB DPM, and no memory clock, shallow-sleep SCLK or settable
// PLL.
class CYarrelClockControl
    : public CApuMainPllClockControl<CYarrelClockControl, CVarrowClockControl> {
public:
    explicit CYarrelClockControl(CGraphicsDevice* device);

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
    // From 0xC050008C and 0xC0500090 alone: no bypass bit.
    std::uint32_t GetSCLKStatus() override;
    bool SetLCLK(std::uint32_t clock, ClockFlags flags) override;
    bool GetLCLK(std::uint32_t* clock) override;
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
};
