#pragma once

#include <array>
#include <cstdint>

#include "pravik/device/controls/glent_power_management_control.h"

class CVarrowGraphicsDevice;

// Clock gating and light sleep of the Varrow GPU's blocks (status of GFX 1, 3, 4, QVN 12,
// QVX 13, XDMA 15, HDP 16 and 17; control of MC 8 and 9, BIF 11 and 12 to 17), no power gating,
// the BAPM voltage parameters 3 and 4 of entities 0 to 8 from SMC RAM, and four firmware
// counters polled for change. Register writes that would not change a value are left out where
// the hardware takes them so.
class CVarrowPowerManagementControl : public CGlentPowerManagementControl {
public:
    explicit CVarrowPowerManagementControl(CVarrowGraphicsDevice* device);

    bool QueryClockGating(std::uint32_t block) override;
    bool QueryClockGatingControl(std::uint32_t block) override;
    bool GetClockGatingStatus(std::uint32_t block) override;
    void SetClockGatingControl(std::uint32_t block, std::uint32_t enable) override;
    bool QueryBAPMEntity(std::uint32_t entity) override;
    bool QueryBAPMParameter(std::uint32_t parameter) override;
    double GetVoltBAPMParameter(std::uint32_t entity, std::uint32_t parameter) override;
    // Type 0 the value, 1 value / 32768, 2 and 3 value / 256; others 0.0 with a Debug line.
    double ConvertSMUReg(std::uint32_t value, std::uint32_t conversion) override;
    // Whether the 16-bit firmware counter of the id (1, 2, 4, 5) moved since the last call;
    // false on the first call and for other ids.
    virtual bool HasCounterChanged(std::uint32_t id);

private:
    // The register's bits set (or cleared); written only when that changes it.
    void ChangeBits(std::uint32_t reg, std::uint32_t bits, bool set);
    // The bit set or cleared in each MC register, each written back.
    void SetMcBit(std::uint32_t bit, bool set);
    void SetQvnGating(bool enable);
    void SetQvxGating(bool enable);
    std::uint32_t ReadSmc(std::uint32_t address);
    void WriteSmc(std::uint32_t address, std::uint32_t value);

    // The device with its PCIe-indirect writes.
    CVarrowGraphicsDevice* m_pVarrowDevice;
    static constexpr std::uint32_t kNoCount = 0xFFFFFFFF;
    std::array<std::uint32_t, 4> m_lastCounts{kNoCount, kNoCount, kNoCount, kNoCount};
};
