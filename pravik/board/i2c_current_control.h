#pragma once

#include <cstdint>
#include <optional>

#include "pravik/device/controls/current_control.h"

class CI2CControl;

// The current telemetry of a digital regulator found on any of the GPU's I2C lines by its
// device id (register 0x1A): id 7 reads its phase registers, ids 8 and 10 their telemetry
// registers, scaled by the board's sense resistors.
class CI2CCurrentControl : public CCurrentControl {
public:
    // The board whose telemetry needs no correction, and the code (its first four characters)
    // of the boards whose readings are corrected: configuration.
    static constexpr const char* kExemptBoardName = "C40101";
    static constexpr std::size_t kCorrectedBoardCodeLength = 4;

    explicit CI2CCurrentControl(CGraphicsDevice* device);

    // 0.0 (with an Error line) when a transfer fails or a divisor reads 0.
    double GetCurrent(std::uint32_t source) override;

private:
    struct BoardIdentity;

    void DetectAt(std::uint8_t address);
    bool VDDCIGuardPasses(std::uint32_t source);
    BoardIdentity ReadBoardIdentity();
    std::optional<double> PhaseCurrent();
    std::optional<double> TelemetryCurrent(std::uint32_t source, double scale);
    // {address, reg} with STOP, FreeBus, one byte from address | 1, FreeBus.
    std::optional<std::uint8_t> ReadSeparately(std::uint8_t address, std::uint8_t reg);
    // {address, reg} without STOP, then one byte after a repeated START.
    std::optional<std::uint8_t> ReadCombined(std::uint8_t address, std::uint8_t reg);

    CI2CControl* m_pI2C;
    std::uint32_t m_RegulatorLine = 0;
};
