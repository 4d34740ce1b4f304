#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "pravik/device/controls/power_management_control.h"

// Power gating of Gorvale-family GPUs, answered on Ostrel and Quarn only (every query of the
// other chips is false or 0 with no register read): the status bits of the blocks, the power
// states of the video blocks and display pipes, and for DRMDMA (3), MC (4) and GFX coarse
// grain (6) whether the block's power-gating counter behind 0x23C/0x23D moved since the last
// look. Building the control configures the counters on every chip; destroying it stops them.
// Power gating cannot be switched.
class CGVPowerManagementControl : public CPowerManagementControl {
public:
    explicit CGVPowerManagementControl(CGraphicsDevice* device);
    ~CGVPowerManagementControl() override;
    CGVPowerManagementControl(const CGVPowerManagementControl&) = delete;
    CGVPowerManagementControl& operator=(const CGVPowerManagementControl&) = delete;

    bool QueryPowerGating(std::uint32_t block) override;
    bool QueryPowerGatingState(std::uint32_t block) override;
    bool QueryPowerGatingCount(std::uint32_t block) override;
    bool GetPowerGatingStatus(std::uint32_t block) override;
    // Nothing is switched: false, with nothing written.
    bool SetPowerGatingControl(std::uint32_t /*block*/, std::uint32_t /*enable*/) override
    {
        return false;
    }
    // The first look at a counted block is false.
    bool GetPowerGatingState(std::uint32_t block) override;
    // The counter as the last state query of the block read it; 0 before one.
    std::uint32_t GetPowerGatingCount(std::uint32_t block) override;

private:
    static constexpr std::uint32_t kNotRead = 0xFFFFFFFF;

    bool Answers() const;
    // The block's counter among the snapshots; none for a block without one.
    static std::optional<std::size_t> CounterOf(std::uint32_t block);
    std::uint32_t ReadCounter(std::uint32_t index);
    void ChangeCounterWord(std::uint32_t index, std::uint32_t keep, std::uint32_t set);
    bool CounterMoved(std::size_t counter);

    // Of MC, DRMDMA and GFX coarse grain.
    std::array<std::uint32_t, 3> m_snapshots = {kNotRead, kNotRead, kNotRead};
};
