#pragma once

#include <cstdint>

#include "pravik/families/calvik/calvik_wattmode_control.h"
#include "pravik/families/shared/smc/smc_dpm_domains.h"

// The power-state (DPM) control of a Tezlin APU: the Calvik control's mode handling over the
// power-state manager, with DPM run by the SMC firmware over the domains 0 (SCLK), 2 (its
// voltage levels), 4 QVX, 5 QVN, 6 ACP and 7 SAMU (state in SMC space: enables and the forced
// bit 18 in 0x3F818, level counts 0x3F04C/0x3F050, active masks 0x3F924/0x3F928, current
// levels 0xC0200014 and 0xE0003028) and a 2560-word RLC image ("#32").
class CTezlinWattmodeControl : public CCalvikWattmodeControl {
public:
    static constexpr std::uint32_t kRLCImageWords = 2560;

    explicit CTezlinWattmodeControl(CGraphicsDevice* device);

    // A report of domains 0, 4, 5, 6 and 7: ON or OFF, then their levels.
    bool QueryDPMStatusReport(char* buffer, std::uint32_t size, std::uint32_t detail) override;
    // The level counted from the lowest enabled level; only SCLK levels are forced (2 for the
    // others).
    std::uint32_t ForceDPMState(std::uint32_t domain, std::uint32_t level) override;
    std::uint32_t UnForceDPMState(std::uint32_t domain) override;
    std::uint32_t IsForcedDPMState(std::uint32_t domain) override;
    std::uint32_t GetDPMStatus(std::uint32_t domain) override;
    bool IsDPMEnabled(std::uint32_t domain) override;
    bool EnableDPM(std::uint32_t domain, bool enable) override;
    // Of domain 2, the last level whose voltage is the current VID's (155000 - 625 x VID, in
    // 10 uV).
    std::uint32_t GetCurrentDPMState(std::uint32_t domain) override;
    std::uint32_t GetMaxNumDPMStates(std::uint32_t domain) override;
    bool IsDPMDomainSupported(std::uint32_t domain) override;
    // SCLK takes the new mask of levels 0-3; the others can only enable a level (that alone).
    bool SetDpmStateActive(std::uint32_t domain, std::uint32_t level, bool active) override;
    bool IsDpmStateActive(std::uint32_t domain, std::uint32_t level) override;
    // The level's clock in MHz ("%.02f"; QVX both its clocks), domain 2 its voltage in volts.
    bool GetDPMStateDescription(std::uint32_t domain, std::uint32_t level, char* buffer,
                                std::uint32_t size) override;
    // The RLC reset 50 us, loaded and read back; false on another device or a wrong word.
    bool LoadRLCMicroCode(bool force) override;

protected:
    const char* ModeOwner() const override { return "CTezlinWattmodeControl"; }
    // The scratch register is shared: a mode past the table is not this table's.
    bool UnknownModeIsBoot() const override { return true; }
    // The manager's rules applied to a second copy of the target entry.
    void AdjustTarget(ZYM_HwMgr* manager, pravik::sorlen::PowerStateRecords& records,
                      std::uint32_t target) override;
    // The manager stopped (its save file deleted).
    bool FinishAtBootMode() override;

private:
    CSmcDpmDomains m_dpm;
};
