#pragma once

#include <cstdint>

#include "pravik/families/calvik/calvik_wattmode_control.h"
#include "pravik/families/shared/smc/smc_dpm_wattmode_control.h"

// The power-state (DPM) control of a Tezlin APU: the Calvik control's mode handling over the
// power-state manager, with DPM run by the SMC firmware over the domains 0 (SCLK), 2 (its
// voltage levels), 4 QVX, 5 QVN, 6 ACP and 7 SAMU (state in SMC space: enables and the forced
// bit 18 in 0x3F818, level counts 0x3F04C/0x3F050, active masks 0x3F924/0x3F928, current
// levels 0xC0200014 and 0xE0003028) and a 2560-word RLC image ("#32"). Only SCLK levels are
// forced, the others activated one at a time; the voltage levels (155000 - 625 x VID, in 10 uV)
// are the SCLK levels' voltage words.
class CTezlinWattmodeControl : public CSmcDpmWattmodeControl<CCalvikWattmodeControl> {
public:
    static constexpr std::uint32_t kRLCImageWords = 2560;

    explicit CTezlinWattmodeControl(CGraphicsDevice* device);

    // The RLC reset 50 us, loaded and read back; false on another device or a wrong word.
    bool LoadRLCMicroCode(bool force) override;

protected:
    const char* ModeOwner() const override { return "CTezlinWattmodeControl"; }
    // The scratch register is shared: a mode past the table is not this table's.
    bool UnknownModeIsBoot() const override { return true; }
    // The manager's rules applied to a second copy of the target entry.
    void AdjustTarget(ZYM_HwMgr* manager, pravik::power_manager::PowerStateRecords& records,
                      std::uint32_t target) override;
    // The manager stopped (its save file deleted).
    bool FinishAtBootMode() override;
};
