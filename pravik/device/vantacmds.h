#pragma once

#include <cstdint>

#include "pravik/device/vbios_command_table.h"

class CGraphicsDevice;

// Runs command table tableIndex of the device's image on the device. The PCI command register gets
// I/O, memory and bus-master decode for the run and its old value back afterwards. True when the
// table ran to its end (or is absent).
bool VANTABIOS_ExecCMD(CGraphicsDevice* device, CommandTableContext& context,
                       std::uint8_t tableIndex);

// One command table each, with its parameter block; clocks in 10 kHz units.
bool VANTABIOS_ASIC_Init(CGraphicsDevice* device, std::uint32_t engineClock,
                         std::uint32_t memoryClock);
bool VANTABIOS_SetEngineClock(CGraphicsDevice* device, std::uint32_t clock);
bool VANTABIOS_SetMemoryClock(CGraphicsDevice* device, std::uint32_t clock);
bool VANTABIOS_GetMemoryClock(CGraphicsDevice* device, std::uint32_t* clock);
bool VANTABIOS_GetEngineClock(CGraphicsDevice* device, std::uint32_t* clock);
bool VANTABIOS_SpeedFanControlTable(CGraphicsDevice* device);
// Sets the regulator of voltageType to a level in millivolts, or to entry index of its table.
bool VANTABIOS_SetVoltage(CGraphicsDevice* device, std::uint8_t voltageType, std::uint16_t level);
bool VANTABIOS_SetVoltageByIndex(CGraphicsDevice* device, std::uint8_t voltageType,
                                 std::uint8_t index);
