/* pravik: the chipset's SMBus and a GPU that answers on it (smbus_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_SMBUS_H
#define PRAVIK_FRAME_PRAVIK_SMBUS_H

#include "pravik/frame/pravik_types.h"

/* Raw transfers on the southbridge's SMBus host controller bus (0 or 1); addresses are 8-bit
   address bytes (the transfer sets the read bit itself); blocks move count bytes (0 to 255)
   in chunks of nine. A bus, address, command, data byte or count above 0xFF is refused (result
   1, an Error line). Results: 0 when the transfer completed, 1 when it failed, when there is
   no host controller (no line), or for a bus the chipset does not have (an Error line with the
   export's name and the reason). */
PRAVIK_API ExportResult PRAVIK_SMBUS_BlockWrite(uint32_t bus, uint32_t address, uint32_t command,
                                                uint8_t* data, uint32_t count);
PRAVIK_API ExportResult PRAVIK_SMBUS_BlockRead(uint32_t bus, uint32_t address, uint32_t command,
                                               uint8_t* data, uint32_t count);
PRAVIK_API ExportResult PRAVIK_SMBUS_ByteWrite(uint32_t bus, uint32_t address, uint32_t data);
PRAVIK_API ExportResult PRAVIK_SMBUS_ByteRead(uint32_t bus, uint32_t address, uint8_t* data);
PRAVIK_API ExportResult PRAVIK_SMBUS_ByteDataWrite(uint32_t bus, uint32_t address,
                                                   uint32_t command, uint32_t data);
PRAVIK_API ExportResult PRAVIK_SMBUS_ByteDataRead(uint32_t bus, uint32_t address,
                                                  uint32_t command, uint8_t* data);

/* A GPU that answers as an SMBus slave at address. PRAVIK_SMBUS_DetectGPU probes controllers 0
   and 1 once per address and process (0 when a GPU answered); every later call answers from
   that result. The register exports need that detection first; registers are 24-bit (a
   larger one is refused) and values 32-bit. */
PRAVIK_API ExportResult PRAVIK_SMBUS_DetectGPU(uint32_t address);
PRAVIK_API ExportResult PRAVIK_SMBUS_MMRegRead32(uint32_t address, uint32_t reg, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_SMBUS_MMRegWrite32(uint32_t address, uint32_t reg, uint32_t value);

#endif /* PRAVIK_FRAME_PRAVIK_SMBUS_H */
