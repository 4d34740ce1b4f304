#pragma once

#include <array>
#include <cstdint>

#include "pravik/families/shared/apu/apu_gating_control.h"
#include "pravik/families/shared/apu/apu_power_levels.h"

// The power-management control of the Tezlin APUs: clock gating per block through MM registers,
// QVN/QVX power gating through SMC messages 0x10F/0x10E, GFX power gating through MM 0x3103,
// gating activity through the SMU's 16-bit event counters, the BAPM voltage parameters of
// entities 1 (0x3FEB0) and 2 (0x3FE8C), and power levels 0 to 100.
class CTezlinPowerManagementControl : public CApuPowerLevelControl<CApuGatingControl> {
public:
    explicit CTezlinPowerManagementControl(CGraphicsDevice* device);

    bool GetClockGatingStatus(std::uint32_t block) override;
    bool QueryPowerGating(std::uint32_t block) override;
    bool QueryPowerGatingControl(std::uint32_t block) override;
    bool QueryPowerGatingState(std::uint32_t block) override;
    bool GetPowerGatingStatus(std::uint32_t block) override;
    bool SetPowerGatingControl(std::uint32_t block, std::uint32_t enable) override;
    bool GetPowerGatingState(std::uint32_t block) override;
    // Type 0 as is, 1 / 32768, 2 and 3 / 256.
    double ConvertSMUReg(std::uint32_t value, std::uint32_t conversion) override;
    bool HasWattmodeControl() override;
    // Whether the block's event counter moved since its last reading; false on the first.
    virtual bool PowerGatingCounterChanged(std::uint32_t block);

private:
    void SetQvnClockGating(bool enable) override;
    void SetQvxClockGating(bool enable) override;
    // BIF light sleep (id 11).
    void SetOwnClockGating(bool enable) override;
    void SetVideoPowerGating(std::uint32_t block, bool enable);
    void SetGfxDynamicGating(bool enable);

    // Snapshots: MC, QVN, QVX, GFX coarse grain, GFX medium grain, SDMA, ACP.
    std::array<std::uint32_t, 7> m_counts{kNoCount, kNoCount, kNoCount, kNoCount,
                                          kNoCount, kNoCount, kNoCount};
};
