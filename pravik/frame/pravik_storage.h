/* pravik: a device's storage and identity: the video BIOS flash and DDC EEPROM of its ROM
   control, parts on the display I2C lines, efuses and hardware identity (storage_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_STORAGE_H
#define PRAVIK_FRAME_PRAVIK_STORAGE_H

#include <stdbool.h>

#include "pravik/frame/pravik_types.h"

/* ROM storage. PRAVIK_ROM_Select clears the control's selection and sets it again when the
   storage is found: selector 1 the video BIOS flash (index 0), 2 an EEPROM at 0xA0 on a DDC
   line (index 0 to 2). Every other ROM export works on the selection and returns 1 without
   one. Information items: 1001 the category ("SPI" or "I2C"), 1002 the flash part's name (BIOS
   storage only), 1003 the size, 1004 to 1006 the read, write and erase units in bytes, 1007
   whether the part needs an erase before a write. A text is cut to PRAVIK_ROM_TEXT_SIZE bytes
   with its terminator, and text must have room for them. Offsets and lengths of a read, erase
   or write are multiples of the selection's unit; *length goes in as the bytes asked for and
   comes back as the bytes done, also when the export returns 1 (0 for a misaligned request).
   The DDC storage has no erase (1). PRAVIK_ROM_MiscFunc returns 1. A device without a ROM
   control returns 1. */
#define PRAVIK_ROM_TEXT_SIZE 32u
/* The selectors (1, 2), information items (1001 to 1007) and miscellaneous functions (2001 to
   2003) above, as data of the library: callers read the codes from it. */
PRAVIK_DATA_API const uint32_t ROM_SEL_BIOSSTORAGE;
PRAVIK_DATA_API const uint32_t ROM_SEL_DDCSTORAGE;
PRAVIK_DATA_API const uint32_t ROM_INFOS_CATEGORY;
PRAVIK_DATA_API const uint32_t ROM_INFOS_DEVTYPE;
PRAVIK_DATA_API const uint32_t ROM_INFOV_SIZE;
PRAVIK_DATA_API const uint32_t ROM_INFOV_MINREADSIZE;
PRAVIK_DATA_API const uint32_t ROM_INFOV_MINWRITESIZE;
PRAVIK_DATA_API const uint32_t ROM_INFOV_MINERASESIZE;
PRAVIK_DATA_API const uint32_t ROM_INFOV_ERASEREQUIRED;
PRAVIK_DATA_API const uint32_t ROM_MISC_FLASHREADID;
PRAVIK_DATA_API const uint32_t ROM_MISC_FLASHREADSTAT;
PRAVIK_DATA_API const uint32_t ROM_MISC_FLASHWRITESTAT;
PRAVIK_API ExportResult PRAVIK_ROM_Select(DeviceHandle handle, uint32_t selector, uint32_t index);
PRAVIK_API ExportResult PRAVIK_ROM_GetInfoStr(DeviceHandle handle, uint32_t item, char* text);
PRAVIK_API ExportResult PRAVIK_ROM_GetInfoVal(DeviceHandle handle, uint32_t item, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_ROM_Read(DeviceHandle handle, uint32_t offset, uint32_t* length,
                                        uint8_t* buffer);
PRAVIK_API ExportResult PRAVIK_ROM_Erase(DeviceHandle handle, uint32_t offset, uint32_t* length);
PRAVIK_API ExportResult PRAVIK_ROM_Write(DeviceHandle handle, uint32_t offset, uint32_t* length,
                                         const uint8_t* buffer);
PRAVIK_API ExportResult PRAVIK_ROM_MiscFunc(DeviceHandle handle, uint32_t function,
                                            uint32_t argument);
/* Writes the device's video BIOS image, its byte 2 times 512 bytes, to the file (replaced
   whole, or left as it was when the export returns 1). */
PRAVIK_API ExportResult PRAVIK_ROM_RompointerRead(DeviceHandle handle, const char* path);

/* A part on a display I2C line, byte by byte with a 5 ms write cycle: line numbers 0 to 8 as
   the I2C exports have them (another number returns 1 and sends nothing), the 8-bit write
   address, flags bit 0 for two-byte offsets (else one byte). A range that passes offset 256
   (one-byte offsets) or 65536 (two-byte offsets) returns 1 before anything is sent. Flash
   writes the input file from start on, erase writes 0xFF to count bytes, read writes count
   bytes to the output file. ToggleGPIO drives GPIO pad (pad mod 32) to the inverse of its
   level; extra has no effect. A device without the control returns 1. */
PRAVIK_API ExportResult PRAVIK_ROM_GenericI2CFlash(DeviceHandle handle, uint32_t line,
                                                   uint8_t address, uint32_t start,
                                                   const char* inputPath, uint32_t flags);
PRAVIK_API ExportResult PRAVIK_ROM_GenericI2CErase(DeviceHandle handle, uint32_t line,
                                                   uint8_t address, uint32_t start, uint32_t count,
                                                   uint32_t flags);
PRAVIK_API ExportResult PRAVIK_ROM_GenericI2CRead(DeviceHandle handle, uint32_t line,
                                                  uint8_t address, uint32_t start,
                                                  const char* outputPath, uint32_t count,
                                                  uint32_t flags);
PRAVIK_API ExportResult PRAVIK_ROM_ToggleGPIO(DeviceHandle handle, uint32_t pad, uint32_t extra);

/* Efuses: the fields of a description file compared with their expected values, or bits
   firstBit to lastBit (lastBit 0: firstBit alone) into *value; a range of more than 32 bits
   returns 1. A device without an efuse control returns 1. */
PRAVIK_API ExportResult PRAVIK_ReadEfuseByFile(DeviceHandle handle, const char* path,
                                               bool stopAtFirstMismatch);
PRAVIK_API ExportResult PRAVIK_ReadEfuseByIndexFile(DeviceHandle handle, const char* path,
                                                    bool stopAtFirstMismatch, bool secondFlag);
PRAVIK_API ExportResult PRAVIK_ReadEfuseByIndex(DeviceHandle handle, uint32_t firstBit,
                                                uint32_t lastBit, uint32_t* value);

/* Hardware identity. GetROMInfo copies the first count bytes (at most 24) of the image's PCI
   data structure and its vendor and device ids. A device without the control (the Sorlen, Ravo and
   Mekko families, Glent, Calvik and Moxen) returns 1. GetLeakageID writes the leakage id, then
   the current, and returns 0 when both were had:
   - Tamsel, Farvale, Gorvale: the device's values; an id of 0 is written and returns 1 with the
     current left as it was; a current of 0.0 is written and returns 1.
   - Varrow, Yarrel: the id fused into the chip (0 to 1023, 0 included) and the current
     0.05 x 1000^(id / 1023); a failed efuse read writes 0 and 0.0 and returns 1.
   - Tezlin: returns 1 and writes neither. */
PRAVIK_API ExportResult PRAVIK_GetBiosPN(DeviceHandle handle, char* text, uint32_t size);
PRAVIK_API ExportResult PRAVIK_GetROMInfo(DeviceHandle handle, uint8_t* buffer, uint32_t count,
                                          uint16_t* vendorId, uint16_t* deviceId);
PRAVIK_API ExportResult PRAVIK_GetShaderConfig(DeviceHandle handle, char* text, uint32_t size);
PRAVIK_API ExportResult PRAVIK_GetSIMDConfig(DeviceHandle handle, char* text, uint32_t size);
PRAVIK_API ExportResult PRAVIK_GetCUConfig(DeviceHandle handle, char* text, uint32_t size);
PRAVIK_API ExportResult PRAVIK_GetLeakageID(DeviceHandle handle, uint32_t* leakageId,
                                            float* leakageCurrent);

#endif /* PRAVIK_FRAME_PRAVIK_STORAGE_H */
