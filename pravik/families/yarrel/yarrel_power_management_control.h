#pragma once

#include <cstdint>

#include "pravik/families/shared/apu/apu_gating_control.h"

// The power-management control of the Yarrel APUs: the Tezlin clock gating with the SDMA engines'
// medium-grain gating (id 21) in place of BIF light sleep, QVX power gating through its own
// registers (0x38F8/0x38FC, status 0x38FA/0x38FB), the QVX event counter, and the BAPM voltage
// parameters of entities 1 (0x3FE8C) and 2 (0x3FEB0) in units of 1/4000. No power levels.
class CYarrelPowerManagementControl : public CApuGatingControl {
public:
    explicit CYarrelPowerManagementControl(CGraphicsDevice* device);

    // QVN and QVX from their clock-gating bits alone.
    bool GetClockGatingStatus(std::uint32_t block) override;
    // QVX (id 2) only.
    bool QueryPowerGating(std::uint32_t block) override { return block == kQvx; }
    bool QueryPowerGatingControl(std::uint32_t block) override { return block == kQvx; }
    bool QueryPowerGatingState(std::uint32_t block) override { return block == kQvx; }
    bool SetPowerGatingControl(std::uint32_t block, std::uint32_t enable) override;
    bool GetPowerGatingState(std::uint32_t block) override;
    // Type 0 as is, 1 to 3 / 4000.
    double ConvertSMUReg(std::uint32_t value, std::uint32_t conversion) override;
    // Whether the QVX event counter moved since its last reading; false on the first and for
    // any other id, without a register access.
    virtual bool PowerGatingCounterChanged(std::uint32_t block);

    // Reads the MM dword up to 100 times, without a pause, until (value AND mask) is expected;
    // false with a Debug line when it never is.
    bool WaitFor(std::uint32_t reg, std::uint32_t mask, std::uint32_t expected);

private:
    void SetQvnClockGating(bool enable) override;
    void SetQvxClockGating(bool enable) override { SetQvxContextGating(enable); }
    // SDMA medium grain (id 21) on both engines.
    void SetOwnClockGating(bool enable) override;
    void SetQvxPowerGating(bool enable);

    std::uint32_t m_qvxCount = kNoCount;
};
