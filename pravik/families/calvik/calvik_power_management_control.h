#pragma once

#include <cstdint>

#include "pravik/families/shared/apu/apu_power_levels.h"
#include "pravik/families/shared/apu/apu_qvn_clock_gating.h"

// The power-management control of the Calvik APUs: QVN clock gating (MM 0x23E/0x23F bit 26),
// QVN power gating through SMC messages, and power numbers 1 to 19 from the SMU and the host
// bridge's functions 4 and 5. The memory bus's register stays listed; this generation has no
// RCU pair, so reaching it is an export error. Power levels 0 to 100 map onto the power-state
// table's engine clocks and VDDNBs.
class CCalvikPowerManagementControl : public CApuPowerLevelControl<CApuQvnClockGatingControl> {
public:
    static constexpr ApuQvnClockGatingLayout kQvnClockGating{0x23E, 0x23F, 1u << 26};

    explicit CCalvikPowerManagementControl(CGraphicsDevice* device)
        : CApuPowerLevelControl(device, {"CCalvikPowerManagementControl", "wattmode"},
                                kQvnClockGating)
    {
    }

    bool QueryPowerGating(std::uint32_t block) override;
    bool QueryPowerGatingControl(std::uint32_t block) override;
    bool GetPowerGatingStatus(std::uint32_t block) override;
    bool SetPowerGatingControl(std::uint32_t block, std::uint32_t enable) override;
    bool QueryPowerNumber(std::uint32_t id) override;
    bool GetPowerNumber(std::uint32_t id, std::uint32_t* value) override;
    bool HasWattmodeControl() override;

private:
    // Sends both messages, the second only when the first was acknowledged.
    bool SendPair(std::uint32_t first, std::uint32_t second);
    std::uint32_t ReadPowerNumber(std::uint32_t id);
    std::uint32_t ReadHostBridge(std::uint32_t function, std::uint32_t reg);
    // SMU 0x1F850 bits 9:0 in 1/1024 steps.
    double Unit();
    // The power of a rail from its function-5 register: current times voltage, in milliwatts.
    std::uint32_t RailPower(std::uint32_t reg, float scale);
    void LoadScales();
    std::uint32_t ReadReportedPower();

    float m_scaleA = 65.0f;
    float m_scaleB = 65.0f;
    bool m_scalesLoaded = false;
    bool m_powerReportingEnabled = false;
};
