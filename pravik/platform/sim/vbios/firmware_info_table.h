#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/vbios/vbios_image_builder.h"

namespace pravik::sim {

// The fields of firmware information (data table 4) that the power-state manager reads beside
// the clocks of VbiosFirmwareInfo: its size (84 bytes by default, the clock controls' table;
// the power-state reader takes limits from format 1 tables of 89 bytes and more and format 2
// tables of 92 bytes and more), the Uprate clocks, the boot voltages, the highest VDDC word,
// the capability byte, the backlight level and the memory reference clock. Clocks in 10 kHz,
// voltages in mV.
struct FirmwareInfoPowerFields {
    std::uint16_t size = 0x54;
    std::uint32_t uprateEngineClock = 0;  // byte 36
    std::uint32_t uprateMemoryClock = 0;  // 40
    std::uint8_t backlightLevel = 0;      // 45
    std::uint16_t bootVddc = 0;           // 46
    std::uint32_t maxVddcWord = 0;        // 52, the highest VDDC in its low 11 bits
    std::uint16_t bootVddci = 0;          // 78
    std::uint8_t capabilityByte = 0;      // 80
    std::uint16_t memoryReferenceClock = 0;  // 84
};

// The table's bytes; fields the size leaves out are left out.
std::vector<std::uint8_t> FirmwareInfoTable(const VbiosFirmwareInfo& info,
                                            const FirmwareInfoPowerFields& power = {});

}  // namespace pravik::sim
