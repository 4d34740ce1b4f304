#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// A regulator whose output takes the VID code of its VID register while a bit of its control
// register is set; setting the bit applies the VID written last. The output voltage is the
// chip's quantity ("volts" in the machine file, 1.0 by default); how the chip reports it is
// the derived chip's. The other registers are plain bytes behind a register pointer.
class VidOverrideRegulator : public RegisterPointerChip {
public:
    double Volts() const { return m_volts; }
    void SetVolts(double volts) { m_volts = volts; }

protected:
    struct Layout {
        std::uint8_t vidRegister;
        std::uint8_t controlRegister;
        std::uint8_t controlBit;
    };
    VidOverrideRegulator(const ChipSetup& setup, Layout layout,
                         double (*voltsOfCode)(std::uint8_t));

    void WriteRegister(std::uint8_t index, std::uint8_t value) override;

private:
    bool Overridden() const
    {
        return (Register(m_layout.controlRegister) & m_layout.controlBit) != 0;
    }

    Layout m_layout;
    double (*m_voltsOfCode)(std::uint8_t);
    double m_volts;
};

}  // namespace pravik::sim
