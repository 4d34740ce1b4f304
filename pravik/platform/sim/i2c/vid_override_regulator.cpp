/*
 * Keeps the output voltage as a number beside the registers: a register write recomputes it
 * through the derived chip's conversion function while the override bit is set, and SetVolts()
 * replaces it directly.
 */
#include "pravik/platform/sim/i2c/vid_override_regulator.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

VidOverrideRegulator::VidOverrideRegulator(const ChipSetup& setup, Layout layout,
                                           double (*voltsOfCode)(std::uint8_t))
    : RegisterPointerChip(setup, {"chip", "address", "registers", "volts"}),
      m_layout(layout),
      m_voltsOfCode(voltsOfCode),
      m_volts(RealOr(setup.description, "volts", setup.where, 1.0))
{
}

void VidOverrideRegulator::WriteRegister(std::uint8_t index, std::uint8_t value)
{
    // Stored first, because the check and the conversion below read the registers back.
    RegisterPointerChip::WriteRegister(index, value);
    if ((index == m_layout.vidRegister || index == m_layout.controlRegister) && Overridden()) {
        m_volts = m_voltsOfCode(Register(m_layout.vidRegister));
    }
}

}  // namespace pravik::sim
