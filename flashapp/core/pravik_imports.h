#pragma once

#include <cstdint>

#include "pravik/frame/pravik.h"

// The seven library exports the flash utility calls, as pointers with the exports' own
// signatures: the program binds them to the library, tests to a stand-in board.
struct PravikImports {
    ExportResult (*InitializePravik)(char* errorText);
    DeviceHandle (*EnumerateDevices)();
    ExportResult (*DCI2C_SetLine)(DeviceHandle handle, std::uint8_t line);
    ExportResult (*DCI2C_SetData)(DeviceHandle handle, std::uint32_t count, std::uint8_t* bytes,
                                  std::uint32_t mode, std::uint32_t* status);
    ExportResult (*DCI2C_GetData)(DeviceHandle handle, std::uint32_t address, std::uint32_t count,
                                  std::uint8_t* buffer, std::uint32_t mode, std::uint32_t* status);
    std::uint32_t (*GetI2CClock)(DeviceHandle handle);
    ExportResult (*SetI2CClock)(DeviceHandle handle, std::uint32_t clock);
};
