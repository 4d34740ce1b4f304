#pragma once

#include <cstdint>
#include <optional>

#include "pravik/device/controls/current_control.h"

class CI2CControl;

// What the current controls of the regulators on I2C line 8 share: the line selected before
// each detection and reading, and register reads that report a failed transfer.
class CRegulatorCurrentControl : public CCurrentControl {
protected:
    static constexpr std::uint32_t kRegulatorLine = 8;

    explicit CRegulatorCurrentControl(CGraphicsDevice* device);

    void SelectLine();
    // The register's byte (or bytes) after a register write without STOP and a repeated
    // START; none when a transfer failed.
    std::optional<std::uint8_t> ReadRegister(std::uint8_t address, std::uint8_t reg);
    bool ReadRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t* bytes,
                      std::uint32_t count);
    // The Error line of a reading whose transfer failed, "<owner>() - a register read failed".
    static double ReadFailed(const char* owner);

    CI2CControl* m_pI2C;
};
