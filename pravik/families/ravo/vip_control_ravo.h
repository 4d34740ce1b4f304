#pragma once

#include <cstdint>

#include "pravik/device/controls/vip_control.h"

// The VIP host port of the Ravo chips: four channels with 12-bit register spaces. Init derives
// the port clock from the memory clock (the first even divider from 4 that brings it to 29 MHz
// or below) and programs the port's timing; RegRead and RegWrite run one register cycle each,
// every wait for the port bounded at 101 reads.
class CVIPControlRavo : public CVIPControl {
public:
    using CVIPControl::CVIPControl;

    bool Init() override;
    bool RegRead(std::uint8_t channel, std::uint32_t reg, std::uint32_t* value) override;
    bool RegWrite(std::uint8_t channel, std::uint32_t reg, std::uint32_t value) override;

private:
    bool WaitForPort();
    void ArmTimeout();

    std::uint32_t m_minimumDivider = 4;
    std::uint32_t m_maximumDivider = 254;
    std::uint32_t m_maximumClock = 29;
    std::uint32_t m_timing = 15;
    std::uint32_t m_options[4] = {};
    std::uint32_t m_register785 = 0x444400FF;
    std::uint32_t m_register646 = 337;
    std::uint32_t m_register647 = 0x01010101;
};
