#pragma once

#include <array>
#include <cstdint>

#include "pravik/device/controls/glent_power_management_control.h"
#include "pravik/families/shared/apu_power_levels.h"

// The power-management control of the Tezlin APUs: clock gating per block through MM registers,
// QVN/QVX power gating through SMC messages 0x10F/0x10E, GFX power gating through MM 0x3103,
// gating activity through the SMU's 16-bit event counters, the BAPM voltage parameters of
// entities 1 and 2, and power levels 0 to 100. Construction prepares the event counters
// (0xC0200124, 0xC0200178, 0xC0200170); destruction stops them.
class CTezlinPowerManagementControl : public CApuPowerLevelControl<CGlentPowerManagementControl> {
public:
    explicit CTezlinPowerManagementControl(CGraphicsDevice* device);
    ~CTezlinPowerManagementControl() override;
    CTezlinPowerManagementControl(const CTezlinPowerManagementControl&) = delete;
    CTezlinPowerManagementControl& operator=(const CTezlinPowerManagementControl&) = delete;

    bool QueryClockGating(std::uint32_t block) override;
    bool QueryClockGatingControl(std::uint32_t block) override;
    bool GetClockGatingStatus(std::uint32_t block) override;
    void SetClockGatingControl(std::uint32_t block, std::uint32_t enable) override;
    bool QueryPowerGating(std::uint32_t block) override;
    bool QueryPowerGatingControl(std::uint32_t block) override;
    bool QueryPowerGatingState(std::uint32_t block) override;
    bool GetPowerGatingStatus(std::uint32_t block) override;
    bool SetPowerGatingControl(std::uint32_t block, std::uint32_t enable) override;
    bool GetPowerGatingState(std::uint32_t block) override;
    bool QueryBAPMEntity(std::uint32_t entity) override;
    bool QueryBAPMParameter(std::uint32_t parameter) override;
    double GetVoltBAPMParameter(std::uint32_t entity, std::uint32_t parameter) override;
    double ConvertSMUReg(std::uint32_t value, std::uint32_t conversion) override;
    bool HasWattmodeControl() override;
    // Whether the block's event counter moved since its last reading; false on the first.
    virtual bool PowerGatingCounterChanged(std::uint32_t block);

private:
    struct EventCounter;

    // Read, clear the bits of mask, or in set; written back only when it changed, or always.
    void ChangeMm(std::uint32_t reg, std::uint32_t mask, std::uint32_t set, bool always = false);
    void SetMcLightSleep(std::uint32_t bit, bool enable);
    void SetBifLightSleep(bool enable);
    void SetQvnClockGating(bool enable);
    void SetQvxClockGating(bool enable);
    void SetVideoPowerGating(std::uint32_t block, bool enable);
    void SetGfxDynamicGating(bool enable);
    void StartCounters();

    static constexpr std::uint32_t kNoCount = 0xFFFFFFFF;
    // Snapshots: MC, QVN, QVX, GFX coarse grain, GFX medium grain, SDMA, ACP.
    std::array<std::uint32_t, 7> m_counts{kNoCount, kNoCount, kNoCount, kNoCount,
                                          kNoCount, kNoCount, kNoCount};
};
