#include "pravik/platform/sim/vbios/gpio_pin_table.h"

#include <stdexcept>

#include "pravik/platform/sim/vbios/assembler_text.h"

namespace pravik::sim {

std::vector<std::uint8_t> GpioPinLookupTable(const std::vector<GpioPin>& pins)
{
    std::vector<std::uint8_t> table{0, 0, 2, 1};
    for (const GpioPin& pin : pins) {
        AppendLittleEndian(table, pin.registerIndex, 2);
        table.insert(table.end(), {pin.bitShift, pin.pinId});
    }
    if (table.size() > 0xFFFF) {
        throw std::length_error("a GPIO pin look-up table holds at most 64 KB");
    }
    StoreLittleEndian(table, 0, static_cast<std::uint32_t>(table.size()), 2);
    return table;
}

}  // namespace pravik::sim
