#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "pravik/platform/sim/blocks/gpio_pads.h"
#include "pravik/platform/sim/blocks/serial_flash_controller.h"
#include "pravik/platform/sim/spi/spi_flash.h"

namespace pravik::sim {

class GpuRegisterModel;
class Machine;

// The storage a GPU's ROM controller reaches, as the Ravo-family chips and their successors
// lay it out (dword indices): the serial flash behind the software-command engine (control
// 1414, status 1415, command 1416, 64 data words from 1417) and the read port (index 42, data
// 43); and up to three DDC lines of the display connector as open-drain general-purpose pads
// (line i: data 8081 + 4i, enable 8082 + 4i, input 8083 + 4i; SCL pad 0, SDA pad 8) with I2C
// chips such as an EEPROM on them. A DDC line's pads are an overlay: they read the line, not
// what another block makes of their registers.
//
// Parameters: "rom_flash" (a serial flash as in "gpio", MACHINE_FORMAT.md, without "pads") and
// "ddc_storage" ({line 0-2: {"chips": [...]}}).
class RomStorageBlocks {
public:
    static constexpr std::uint32_t kDdcLines = 3;

    // Adds the blocks the model's parameters name to it; throws MachineError naming the field
    // at fault.
    RomStorageBlocks(GpuRegisterModel& model, Machine& machine);

    // Null without them.
    SpiFlash* Flash() { return m_flash.get(); }
    SerialFlashController* Controller() { return m_controller; }
    GpioPads* DdcLine(std::uint32_t line) { return m_ddcLines.at(line); }

private:
    std::unique_ptr<SpiFlash> m_flash;
    SerialFlashController* m_controller = nullptr;
    std::array<GpioPads*, kDdcLines> m_ddcLines{};
};

}  // namespace pravik::sim
