#pragma once

#include <optional>

#include "pravik/board/current_sensors/regulator_current_control.h"

// The output current of a VT1556 at 0xE0 (source 0) or 0xE2 (source 2), id 0x02 at 0x1A: the
// 10-bit IOUT reading of 0x34 over the ADC gain of 0x33 and the board's sense divisor.
class CVT1556CurrentControl : public CRegulatorCurrentControl {
public:
    static constexpr std::uint32_t kDefaultSenseDivisor = 549;

    explicit CVT1556CurrentControl(CGraphicsDevice* device,
                                   std::uint32_t senseDivisor = kDefaultSenseDivisor);

    // 0.0 with an Error line when a transfer fails, the ADC gain is one the chip does not
    // define or the sense divisor is 0.
    double GetCurrent(std::uint32_t source) override;

private:
    // The gain of the code in bits 2:0 of 0x33: 1, 2 or 4; none for the other codes.
    static std::optional<std::uint32_t> GainOf(std::uint8_t code);

    std::uint32_t m_SenseDivisor;
};
