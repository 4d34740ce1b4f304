#pragma once

#include <cstdint>

#include "pravik/device/controls/power_management_control.h"

// The power-management control of the Glent APUs and the base of the later families' controls:
// the register list holds the memory bus's "MEMBUS" register; every operation answers as the
// interface does (nothing supported).
class CGlentPowerManagementControl : public CPowerManagementControl {
public:
    explicit CGlentPowerManagementControl(CGraphicsDevice* device);

protected:
    // An SMU register value as a number: type 0 as is, 1 / 32768, 2 and 3 / 256; other types
    // give 0.0 with the owner's Debug line.
    static double ConvertSmuValue(std::uint32_t value, std::uint32_t conversion, const char* owner);
    // SMC registers through the index/data pair at MM 0x80/0x81, without a lock.
    std::uint32_t ReadSmc(std::uint32_t address);
    void WriteSmc(std::uint32_t address, std::uint32_t value);
    // Read, keep the bits of keep, or in set, write back.
    void ChangeSmc(std::uint32_t address, std::uint32_t keep, std::uint32_t set);
};
