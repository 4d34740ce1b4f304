#pragma once

#include <cstdint>

#include "pravik/device/controls/glent_power_management_control.h"

// Where an APU keeps its QVN clock-gating switch: a bit of an MM register that is set while the
// gating is off, reached directly or through an index register written 0 before each access.
struct ApuQvnClockGatingLayout {
    std::uint32_t index;  // 0: none
    std::uint32_t data;
    std::uint32_t offBit;
};

// The power-management control of an APU whose only clock-gating block is QVN (12).
class CApuQvnClockGatingControl : public CGlentPowerManagementControl {
public:
    CApuQvnClockGatingControl(CGraphicsDevice* device, const ApuQvnClockGatingLayout& layout);

    bool QueryClockGating(std::uint32_t block) override;
    bool QueryClockGatingControl(std::uint32_t block) override;
    bool GetClockGatingStatus(std::uint32_t block) override;
    void SetClockGatingControl(std::uint32_t block, std::uint32_t enable) override;

private:
    std::uint32_t ReadSwitch();
    void WriteSwitch(std::uint32_t value);

    ApuQvnClockGatingLayout m_layout;
};
