#pragma once

#include <array>
#include <cstdint>

#include "pravik/families/shared/apu/apu_qvn_clock_gating.h"

// The power-management control of the Moxen APUs: QVN clock gating, power-gating status, control
// and state per block, polled SMC gating counters, placeholder BAPM voltage parameters and the
// SMU value conversions. Construction sets SMC gating bits (0xC0200124, 0xC0200178,
// 0xC0200170); destruction clears them again, leaving 0xC0200178 as set.
class CMoxenPowerManagementControl : public CApuQvnClockGatingControl {
public:
    explicit CMoxenPowerManagementControl(CGraphicsDevice* device);
    ~CMoxenPowerManagementControl() override;
    CMoxenPowerManagementControl(const CMoxenPowerManagementControl&) = delete;
    CMoxenPowerManagementControl& operator=(const CMoxenPowerManagementControl&) = delete;

    bool QueryPowerGating(std::uint32_t block) override;
    bool QueryPowerGatingControl(std::uint32_t block) override;
    bool GetPowerGatingStatus(std::uint32_t block) override;
    bool SetPowerGatingControl(std::uint32_t block, std::uint32_t enable) override;
    bool GetPowerGatingState(std::uint32_t block) override;
    bool QueryPowerNumber(std::uint32_t id) override;
    // False: the numbers are listed but not read on this device.
    bool GetPowerNumber(std::uint32_t id, std::uint32_t* value) override;
    bool QueryBAPMEntity(std::uint32_t entity) override;
    bool QueryBAPMParameter(std::uint32_t parameter) override;
    // 100 + parameter + entity / 100 for parameters 0 to 8.
    double GetVoltBAPMParameter(std::uint32_t entity, std::uint32_t parameter) override;
    double ConvertSMUReg(std::uint32_t value, std::uint32_t conversion) override;
    // Whether the 16-bit SMC gating counter of the block (1, 2, 4; 5 refreshes the counter at
    // 0xC0200188 and answers as 4) moved since the last poll; false on the first poll.
    virtual bool PollPowerGatingCounter(std::uint32_t block);

private:
    std::uint32_t ReadGatingStatus();
    // Bit 0 of the register set to enable.
    void SetBit(std::uint32_t reg, std::uint32_t bit, std::uint32_t enable);
    // Both registers' bit set to enable: A then B when enabling, B then A when disabling.
    void SetPair(std::uint32_t regA, std::uint32_t bitA, std::uint32_t regB, std::uint32_t enable);
    bool CounterMoved(std::uint32_t slot, std::uint32_t address);

    static constexpr std::uint32_t kNoCount = 0xFFFFFFFF;
    std::array<std::uint32_t, 4> m_lastCounts{kNoCount, kNoCount, kNoCount, kNoCount};
};
